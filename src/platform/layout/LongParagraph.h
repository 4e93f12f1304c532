#pragma once
// A long paragraph laid out by the column layout itself, a line at a time.
// Qt lays a paragraph out whole after every edit, so a key at the end of a
// paragraph of 50,000 characters shaped all of them again; here an edit lays
// out the line it touches and the one before, and stops as soon as a new
// line ends where an old line after the edit begins.
#include "platform/layout/Room.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPointer>
#include <QTextBlockFormat>
#include <QTextBlockUserData>
#include <QTextLayout>
#include <QTextOption>

#include <memory>
#include <vector>

namespace platform::layout {

class ColumnLayout;

// What the lines of a paragraph are laid out with; a change of any of it
// lays the paragraph out again from its start.
struct ParagraphStyle {
    QFont font;
    QTextOption option;
    double left = 0;        // where lines start, from the column's left edge
    double width = 0;       // room for a line's text
    double textIndent = 0;  // more (or less) room taken by the first line
    int lineHeightType = QTextBlockFormat::SingleHeight;
    double lineHeight = 0;
    double scaling = 1;
    bool operator==(const ParagraphStyle &o) const;
    bool operator!=(const ParagraphStyle &o) const { return !(*this == o); }
};

class LongParagraph : public QTextBlockUserData, public Room {
public:
    struct Line {
        int start = 0;         // in the paragraph
        int length = 0;        // characters, trailing spaces included
        int span = 0;          // characters the line was measured with
        double y = 0;          // top of the room it takes, from the paragraph's top
        double advance = 0;    // room it takes down the page
        double reach = 0;      // how far below y its text may reach
        double textOffset = 0; // where its text is drawn, from y
        double textHeight = 0; // height of its text
        double textTop() const { return y + textOffset; }
        mutable std::unique_ptr<QTextLayout> layout; // kept for the lines in use
        mutable quint64 used = 0;
    };

    LongParagraph(ColumnLayout *owner, const QTextBlock &block);
    ~LongParagraph() override;

    QTextBlock block() const { return block_; }
    QTextBlock firstBlock() const override { return block_; }
    int hitTest(const QPointF &point) const override { return block_.position() + positionAt(point); }

    // Lays every line out again.
    void layoutAll(const ParagraphStyle &style);
    // After an edit inside the paragraph: `added` characters at `from`
    // (in the paragraph) took the place of `removed`. Returns the stretch of
    // the paragraph, top and bottom from its top, whose drawing changed.
    std::pair<double, double> relayout(const ParagraphStyle &style, int from, int removed, int added);

    const ParagraphStyle &style() const { return style_; }
    double height() const override;
    int lineCount() const { return int(lines_.size()); }
    const Line &line(int i) const { return lines_[std::size_t(i)]; }
    // The line that holds a position in the paragraph (a position between
    // two lines belongs to the later one), or that lies at `y`.
    int lineOfPosition(int position) const;
    int lineAtY(double y) const;
    // The x of a position, from the column's left edge.
    double cursorX(int position) const;
    // The position nearest to a point given from the paragraph's top-left.
    int positionAt(const QPointF &point) const;

    // Draws the lines crossing `clip` (paragraph coordinates) with the top
    // of the paragraph at `origin`, with the selections of `context`.
    void draw(QPainter *painter, const QPointF &origin, const QRectF &clip,
              const QAbstractTextDocumentLayout::PaintContext &context) const override;

private:
    int textLength() const;
    // Measures the line that starts at `start`; its layout stays with it.
    Line measure(int start) const;
    // Places the lines from `index` up to `end` (all that follow by default)
    // one under the other.
    void placeFrom(int index, std::size_t end = std::size_t(-1));
    QTextLayout *layoutOf(const Line &line) const;
    std::unique_ptr<QTextLayout> lineLayout(int start, int span, bool first) const;
    void keepLayout(const Line &line) const;

    QPointer<ColumnLayout> owner_;
    QTextBlock block_;
    ParagraphStyle style_;
    std::vector<Line> lines_;
    int typicalLine_ = 80; // characters, to guess how much text a line needs
    mutable quint64 clock_ = 0;
    mutable int layoutsKept_ = 0;
};

} // namespace platform::layout
