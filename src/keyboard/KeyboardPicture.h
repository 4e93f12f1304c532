#pragma once
// A layout drawn as a keyboard: on each key what it types, shifted above and
// unshifted below, in the Tamil glyph font; keys that join a consonant to a
// vowel sign carry an example; below the keys, the letters typed with more
// than one key. Everything shown is read off the layout itself.
#include "input/KeyRouting.h"
#include "keyboard/KeyFaces.h"
#include "keyboard/KeyboardRows.h"

#include <QList>
#include <QRectF>
#include <QWidget>

namespace keyboard {

class KeyboardPicture : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardPicture(Layout layout, QWidget *parent = nullptr);

    struct Cap {
        const PhysicalKey *key;
        QRectF place; // in key widths, from the keyboard's top-left corner
        KeyFace lower;
        KeyFace upper;
    };
    Layout layout() const { return layout_; }
    const QList<Cap> &caps() const { return caps_; }
    // The list under the keys: spellings of two keys or more, or for the
    // Remington layout the examples of its joining keys.
    const QList<Spelling> &legend() const { return legend_; }
    QString legendTitle() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawCap(QPainter &p, const Cap &cap, const QRectF &box, double unit) const;
    void drawLegend(QPainter &p, const QRectF &box, double unit) const;
    // Glyph text as drawn: in the Tamil glyph font, or as Unicode Tamil in
    // the ordinary font when no glyph font is installed.
    QString shown(const QString &glyphs) const;
    QFont tamilFont(double pixels) const;

    Layout layout_;
    QList<Cap> caps_;
    QList<Spelling> legend_;
    QString tamilFamily_;
};

} // namespace keyboard
