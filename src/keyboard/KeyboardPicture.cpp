/*
 * Draws a layout as a keyboard with a legend below it. The constructor does all the typing: it
 * works out the face of each key and the legend once, and stores them in key widths or as glyph
 * text. Painting only reads that stored data and scales it by one unit, the pixel width of a
 * letter key, so a resize needs no new layout work. The font family found at construction decides
 * whether text is drawn as glyph codes or as Unicode.
 */
#include "keyboard/KeyboardPicture.h"
#include "platform/ApplicationFonts.h"
#include "tamil/UnicodeConversion.h"

#include <QPainter>
#include <QPainterPath>

namespace keyboard {
namespace {

// The picture in key widths: the keyboard, a gap, the legend, and a margin
// all round.
constexpr double kMargin = 0.2;
constexpr double kRows = 4.0;
constexpr double kLegendHeight = 1.0;
constexpr double kWidth = kRowWidth + 2 * kMargin;
// Comes to 5.55 key widths (4 + 0.15 + 1 + 0.4), against a width of 15.4. The 0.15 gap is written
// out again in paintEvent, so the two must change together.
constexpr double kHeight = kRows + 0.15 + kLegendHeight + 2 * kMargin;
// A letter key's width in pixels at the picture's natural size.
constexpr int kNaturalUnit = 58;

const QColor kTamilInk(0x12, 0x2a, 0x6b);
const QColor kLatinInk(0x70, 0x70, 0x70);
const QColor kJoinInk(0xb0, 0x1c, 0x1c);
const QColor kKeyFill(0xf6, 0xf6, 0xf4);
// Fills each cap that has a join example, which takes in combining keys as well as vowel keys.
const QColor kVowelFill(0xff, 0xf1, 0xc2);
const QColor kBlankFill(0xe2, 0xe2, 0xe2);
const QColor kKeyEdge(0xa0, 0xa0, 0xa0);

} // namespace

KeyboardPicture::KeyboardPicture(Layout layout, QWidget *parent)
    : QWidget(parent), layout_(layout), tamilFamily_(platform::tamilFontFamily())
{
    // paintEvent draws no background of its own; the white comes from this automatic fill with the
    // Window colour.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    double y = 0;
    for (const KeyboardRow &row : keyboardRows()) {
        double x = 0;
        for (int i = 0; i < row.count; ++i) {
            const PhysicalKey &key = row.keys[i];
            // The cap points into the static key tables, which last as long as the program, so the
            // pointer stays valid.
            Cap cap{&key, QRectF(x, y, key.width, 1.0), {}, {}};
            // A key without a character keeps two empty faces. Their empty joinKeys also keep it
            // out of the legend and away from the joining colour.
            if (key.lower) {
                cap.lower = keyFace(layout, QChar(key.lower));
                cap.upper = keyFace(layout, QChar(key.upper));
            }
            caps_.append(cap);
            x += key.width;
        }
        y += 1.0;
    }

    // The joining examples are taken in keyboard order, with the unshifted face of a key before
    // its shifted one. The caps must therefore be complete before this step.
    if (layout == Layout::Remington) {
        for (const Cap &cap : std::as_const(caps_)) {
            for (const KeyFace *face : {&cap.lower, &cap.upper}) {
                if (!face->joinKeys.isEmpty())
                    legend_.append({face->joinKeys, face->joined});
            }
        }
    } else {
        legend_ = multiKeySpellings(layout);
    }
}

QString KeyboardPicture::legendTitle() const
{
    return layout_ == Layout::Remington ? tr("Keys that join the letter before them:")
                                        : tr("Letters of two keys or more:");
}

QSize KeyboardPicture::sizeHint() const
{
    // At 58 pixels a unit this gives 893 by 321, with the fractions cut off.
    return QSize(int(kWidth * kNaturalUnit), int(kHeight * kNaturalUnit));
}

QString KeyboardPicture::shown(const QString &glyphs) const
{
    // Glyph codes are readable only in the glyph font, so without it the text is converted for the
    // ordinary font.
    return tamilFamily_.isEmpty() ? tamil::toUnicode(glyphs) : glyphs;
}

QFont KeyboardPicture::tamilFont(double pixels) const
{
    QFont f = tamilFamily_.isEmpty() ? font() : QFont(tamilFamily_);
    // Qt does not accept a pixel size of 0, which a very small window would otherwise produce.
    f.setPixelSize(std::max(1, int(pixels)));
    return f;
}

void KeyboardPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Keep the picture's proportions whatever the window's shape.
    const double unit = std::min(width() / kWidth, height() / kHeight);
    // Centres the picture, then steps inside the margin. In a window of 1540 by 1000 the unit is
    // min(100, 180.2) = 100, and the origin is at 20 across and (1000 - 555) / 2 + 20 = 242.5
    // down.
    const QPointF origin((width() - kWidth * unit) / 2 + kMargin * unit, (height() - kHeight * unit) / 2 + kMargin * unit);
    for (const Cap &cap : std::as_const(caps_)) {
        const QRectF box(origin.x() + cap.place.x() * unit, origin.y() + cap.place.y() * unit,
                         cap.place.width() * unit, cap.place.height() * unit);
        // Shrinking each side by 0.03 leaves a gap of 0.06 units between neighbouring caps.
        drawCap(p, cap, box.adjusted(unit * 0.03, unit * 0.03, -unit * 0.03, -unit * 0.03), unit);
    }
    drawLegend(p, QRectF(origin.x(), origin.y() + (kRows + 0.15) * unit, kRowWidth * unit, kLegendHeight * unit), unit);
}

void KeyboardPicture::drawCap(QPainter &p, const Cap &cap, const QRectF &box, double unit) const
{
    const bool joins = !cap.lower.joinKeys.isEmpty() || !cap.upper.joinKeys.isEmpty();
    QPainterPath outline;
    outline.addRoundedRect(box, unit * 0.08, unit * 0.08);
    // The missing character is tested first, so Tab or Shift gets the blank fill.
    p.fillPath(outline, !cap.key->lower ? kBlankFill : joins ? kVowelFill : kKeyFill);
    p.setPen(QPen(kKeyEdge, 1));
    p.drawPath(outline);

    QFont latin = font();
    latin.setPixelSize(std::max(1, int(unit * 0.19)));
    if (!cap.key->lower) {
        p.setFont(latin);
        p.setPen(kLatinInk);
        p.drawText(box.adjusted(unit * 0.08, 0, -unit * 0.05, -unit * 0.08), Qt::AlignLeft | Qt::AlignBottom,
                   tr(cap.key->name));
        return;
    }

    // Shifted above, unshifted below: the Latin key small on the left, what
    // it types on the right, and an example of its join in red.
    const double half = box.height() / 2;
    for (int shifted = 0; shifted < 2; ++shifted) {
        const KeyFace &face = shifted ? cap.upper : cap.lower;
        const QRectF band(box.x(), box.y() + (shifted ? 0 : half), box.width(), half);
        p.setFont(latin);
        p.setPen(kLatinInk);
        p.drawText(band.adjusted(unit * 0.07, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QString(face.key));

        const QRectF glyphArea = band.adjusted(unit * 0.27, 0, -unit * 0.04, 0);
        QRectF typedArea = glyphArea;
        if (!face.joinKeys.isEmpty()) {
            // The example takes the right half of the glyph area and the typed text is cut back to
            // the left half, so the two do not share space. A key without an example keeps the
            // full width.
            const QRectF joinArea = glyphArea.adjusted(glyphArea.width() * 0.5, 0, 0, 0);
            typedArea.setRight(joinArea.left());
            p.setFont(tamilFont(unit * 0.3));
            p.setPen(kJoinInk);
            p.drawText(joinArea, Qt::AlignRight | Qt::AlignVCenter, shown(face.joined));
        }
        p.setFont(tamilFont(unit * 0.36));
        p.setPen(face.tamil ? kTamilInk : kLatinInk);
        p.drawText(typedArea, Qt::AlignLeft | Qt::AlignVCenter, shown(face.typed));
    }
}

void KeyboardPicture::drawLegend(QPainter &p, const QRectF &box, double unit) const
{
    QFont title = font();
    title.setPixelSize(std::max(1, int(unit * 0.2)));
    title.setBold(true);
    p.setFont(title);
    p.setPen(kLatinInk);
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop, legendTitle());

    // The spellings in columns, read left to right: keys, then what they type.
    const double top = box.y() + unit * 0.3;
    // The title takes 0.3 of the legend's height of 1, which leaves 0.35 for each of two rows.
    const double rowHeight = (box.height() - unit * 0.3) / 2;
    // Half the entries, rounded up, always fit in two rows: 17 entries give 9 columns, filled with
    // 9 and 8. Short lists still get 7 columns, so their entries stay close together.
    const int perRow = std::max(7, int((legend_.size() + 1) / 2));
    const double column = perRow > 0 ? box.width() / perRow : box.width();
    QFont keys = font();
    keys.setPixelSize(std::max(1, int(unit * 0.2)));
    for (int i = 0; i < legend_.size(); ++i) {
        const QRectF cell(box.x() + (i % perRow) * column, top + (i / perRow) * rowHeight, column, rowHeight);
        QString spelled = legend_.at(i).keys;
        // Backspace is a control character with no shape of its own, so a visible symbol stands in
        // for it.
        spelled.replace(QChar(u'\b'), QChar(0x232B)); // Backspace
        p.setFont(keys);
        p.setPen(kLatinInk);
        p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, spelled);
        // The trailing space is measured too, which keeps the glyphs clear of the keys.
        const double keysWidth = QFontMetricsF(keys).horizontalAdvance(spelled + QLatin1Char(' '));
        p.setFont(tamilFont(unit * 0.3));
        p.setPen(layout_ == Layout::Remington ? kJoinInk : kTamilInk);
        p.drawText(cell.adjusted(keysWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, shown(legend_.at(i).glyphs));
    }
}

} // namespace keyboard
