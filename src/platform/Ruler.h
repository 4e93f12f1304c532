#pragma once
// The ruler under the bars: one for the main window, showing the page, the
// text area and the indents and tab stops of the paragraph at the caret of
// the document it follows, and editing them with the mouse.
#include "platform/TextControl.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace platform {

class Ruler : public QWidget {
    Q_OBJECT
public:
    // Where each kind of mark can be taken hold of, top to bottom: the
    // first-line marker hangs from the top, tab marks stand in the scale,
    // the indent triangles stand on its bottom edge with the left indent's
    // box under them.
    static constexpr int kFirstLineRow = 3;
    static constexpr int kTabRow = 15;
    static constexpr int kIndentRow = 17;
    static constexpr int kBoxRow = 23;
    // A tab stop let go this far above or below the ruler is removed.
    static constexpr int kRemoveDistance = 12;

    explicit Ruler(QWidget *parent = nullptr);
    ~Ruler() override;

    // The control the ruler follows; nullptr leaves it blank.
    void attach(TextControl *control);
    TextControl *attached() const { return control_; }

    // 1 inches, 2 centimetres; other units are ignored.
    void setUnit(int measurementUnit);
    int unit() const { return unit_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Part { None, FirstLine, LeftIndent, LeftBox, RightIndent, Tab, NewTab };

    // The control's ruler view in this widget's x, and twips both ways.
    struct Frame {
        double pageLeft = 0, pageRight = 0, textLeft = 0, textRight = 0;
        double shownLeft = 0, shownRight = 0; // the part the document's viewport shows
        double pixelsPerTwip = 1.0 / 15;
        double x(double twips) const { return textLeft + twips * pixelsPerTwip; }
        double twips(double x) const { return (x - textLeft) / pixelsPerTwip; }
        int textWidth() const;
    };

    struct Drag {
        Part part = Part::None;
        int tab = -1;          // index into start.tabs
        double pressX = 0;
        bool moved = false;
        bool off = false;      // a tab held away from the ruler
        TabStop stop;          // the tab stop held, where it would go
        ParagraphRuler start;  // as the press found it
        ParagraphRuler now;    // as it would be if let go here
    };

    Frame frame() const;
    // The part under `point`, and the tab's index for a tab stop.
    Part partAt(const QPointF &point, const ParagraphRuler &paragraph, int *tab) const;
    void follow(const QPointF &point);
    void apply();
    void watchWindowsOf(TextControl *control);
    void stopWatching();
    void controlDestroyed(QObject *control);

    void paintScale(QPainter &painter, const Frame &f) const;
    void paintMarkers(QPainter &painter, const Frame &f, const ParagraphRuler &paragraph) const;

    QPointer<TextControl> control_;
    // Controls linked to this ruler, unlinked when it goes.
    QList<QPointer<TextControl>> linked_;
    // The control's widgets and their ancestors: moving any moves the text.
    QList<QPointer<QWidget>> watched_;
    int unit_ = 1;
    Drag drag_;
};

} // namespace platform
