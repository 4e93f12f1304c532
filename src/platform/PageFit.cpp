/*
 * Walks a whole document and pulls each oversized or negative format value back to a limit derived
 * from the page's text area. The limits are worked out once in a Room, and the helpers each take a
 * copy of a format, bound its values and report whether anything moved, so that a format is
 * written back only when it changed. Paragraphs go first, then the character runs gathered during
 * that walk, then lists, and last the frames, tables and cells. All the writes share one edit
 * block.
 */
#include "platform/PageFit.h"
#include "platform/rtf/Units.h"

#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::documents {
namespace {

// How much of the text area one thing may take, in document pixels.
struct Room {
    qreal width = 0, height = 0;             // the text area
    qreal marginLeft = 0, marginRight = 0;   // indents may reach into these
    qreal paperWidth = 0;

    // Space before or after a paragraph: a quarter of the text height each,
    // so that half a page is always left for a line.
    qreal spacing() const { return height / 4; }
    // Left and right indents together leave a quarter of the line.
    qreal indents() const { return width * 3 / 4; }
    // A line of this size, with its leading, fits twice on a page.
    qreal fontPixels() const { return height / 2.4; }
    // Borders, padding, cell spacing, letter and word spacing.
    qreal trim() const { return width / 16; }
};

// `value` within [low, high]; true when it had to move. Not-a-number is low.
bool bound(qreal &value, qreal low, qreal high)
{
    // Not-a-number is tested first because std::clamp would hand it back unchanged. It then
    // compares unequal to `low`, so it is replaced and reported as moved. `low` must not exceed
    // `high`, which std::clamp requires.
    const qreal fitted = std::isnan(value) ? low : std::clamp(value, low, high);
    if (fitted == value)
        return false;
    value = fitted;
    return true;
}

// Bounds each indent by itself, then the two together, and last the first line, whose range
// depends on the final left and right. On a text area 624 wide the indents may take 468: left 400
// and right 224 exceed that by 156, which is shared in proportion, giving 300 and 168.
bool fitIndents(QTextBlockFormat &format, const Room &room)
{
    qreal left = format.leftMargin(), right = format.rightMargin();
    bool changed = bound(left, -room.marginLeft, room.indents());
    changed |= bound(right, -room.marginRight, room.indents());
    const qreal excess = left + right - room.indents();
    if (excess > 0) {
        // Only a positive indent narrows the line; take the excess from those.
        const qreal positive = std::max<qreal>(left, 0) + std::max<qreal>(right, 0);
        if (left > 0)
            left -= excess * left / positive;
        if (right > 0)
            right -= excess * right / positive;
        changed = true;
    }
    // The first line starts on the paper and leaves a quarter of the line.
    qreal first = format.textIndent();
    // Left plus first-line indent may reach back to the paper's edge but no further. Since left is
    // already at least -marginLeft, the lower limit is never above 0, and the max keeps the upper
    // one from falling below 0, so the range stays valid.
    changed |= bound(first, -room.marginLeft - left, std::max<qreal>(room.width - room.width / 4 - right - left, 0));
    if (changed) {
        format.setLeftMargin(left);
        format.setRightMargin(right);
        format.setTextIndent(first);
    }
    return changed;
}

bool fitBlockFormat(QTextBlockFormat &format, qreal indentWidth, const Room &room)
{
    bool changed = fitIndents(format, room);
    qreal top = format.topMargin(), bottom = format.bottomMargin();
    // The single | is deliberate: || would skip bounding the bottom margin whenever the top one
    // had moved, and both are written back together.
    if (bound(top, 0, room.spacing()) | bound(bottom, 0, room.spacing())) {
        format.setTopMargin(top);
        format.setBottomMargin(bottom);
        changed = true;
    }
    // Indent levels (lists, -qt-block-indent) step by the document's indent width.
    const int maxLevel = int(room.indents() / std::max<qreal>(indentWidth, 1));
    if (format.indent() > maxLevel || format.indent() < 0) {
        format.setIndent(std::clamp(format.indent(), 0, maxLevel));
        changed = true;
    }
    qreal lineHeight = format.lineHeight();
    // The unit of lineHeight depends on its type, so each has its own limit: pixels for a whole
    // line, pixels added between lines, or a percentage. Other types are left alone.
    switch (format.lineHeightType()) {
    case QTextBlockFormat::FixedHeight:
    case QTextBlockFormat::MinimumHeight:
        if (bound(lineHeight, 0, room.height / 2)) {
            format.setLineHeight(lineHeight, format.lineHeightType());
            changed = true;
        }
        break;
    case QTextBlockFormat::LineDistanceHeight:
        if (bound(lineHeight, 0, room.spacing())) {
            format.setLineHeight(lineHeight, format.lineHeightType());
            changed = true;
        }
        break;
    case QTextBlockFormat::ProportionalHeight:
        if (bound(lineHeight, 0, 400)) { // percent of the line
            format.setLineHeight(lineHeight, format.lineHeightType());
            changed = true;
        }
        break;
    default:
        break;
    }
    // tabPositions returns a copy, so moved tabs take effect only through setTabPositions.
    // Positions are bounded by the paper's width rather than the text area's.
    QList<QTextOption::Tab> tabs = format.tabPositions();
    bool tabsMoved = false;
    for (QTextOption::Tab &tab : tabs)
        tabsMoved |= bound(tab.position, 0, room.paperWidth);
    if (tabsMoved) {
        format.setTabPositions(tabs);
        changed = true;
    }
    return changed;
}

// The size a picture without one of its own is shown at: the picture's.
QSizeF pictureSize(const QTextDocument &document, const QTextImageFormat &format)
{
    // A resource that is neither an image nor a pixmap leaves the size at Qt's invalid -1 by -1.
    // If the format sets no size either, the picture passes the size test in fitCharFormat
    // untouched.
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    QSizeF size;
    if (resource.userType() == QMetaType::QImage)
        size = resource.value<QImage>().size();
    else if (resource.userType() == QMetaType::QPixmap)
        size = resource.value<QPixmap>().size();
    // A width or height set in the format replaces the picture's own, each side separately.
    if (format.width() > 0)
        size.setWidth(format.width());
    if (format.height() > 0)
        size.setHeight(format.height());
    return size;
}

// Only properties the format actually sets are looked at, so a run that inherits its size or
// spacing does not gain an explicit one here. Returns true when the caller has to write the format
// back.
bool fitCharFormat(QTextCharFormat &format, const QTextDocument &document, const Room &room)
{
    bool changed = false;
    if (format.hasProperty(QTextFormat::FontPointSize)) {
        qreal points = format.fontPointSize();
        // The limit is in pixels and the property in points, hence 72/96: a text area 864 high
        // allows 360 pixels, which is 270 points. A negative size comes back from bound as 0 and
        // is stored as 1, because a font size must be above 0.
        if (bound(points, 0, room.fontPixels() * 72 / 96)) {
            format.setFontPointSize(points > 0 ? points : 1);
            changed = true;
        }
    }
    if (format.hasProperty(QTextFormat::FontPixelSize)) {
        const int pixels = format.intProperty(QTextFormat::FontPixelSize);
        if (pixels > room.fontPixels() || pixels < 0) {
            // One clamp serves both cases. With a limit of 360, a size of 900 becomes 360, while a
            // negative size makes the upper end 1 and so becomes 1.
            format.setProperty(QTextFormat::FontPixelSize, std::clamp(int(room.fontPixels()), 1, pixels > 0 ? pixels : 1));
            changed = true;
        }
    }
    // Letter spacing is either a distance in pixels, which may be negative to tighten the text, or
    // a percentage. The type decides which range applies.
    if (format.hasProperty(QTextFormat::FontLetterSpacing)
        && format.fontLetterSpacingType() == QFont::AbsoluteSpacing) {
        qreal spacing = format.fontLetterSpacing();
        if (bound(spacing, -room.trim(), room.trim())) {
            format.setFontLetterSpacing(spacing);
            changed = true;
        }
    } else if (format.hasProperty(QTextFormat::FontLetterSpacing)) {
        qreal percent = format.fontLetterSpacing();
        if (bound(percent, 0, 400)) {
            format.setFontLetterSpacing(percent);
            changed = true;
        }
    }
    if (format.hasProperty(QTextFormat::FontWordSpacing)) {
        qreal spacing = format.fontWordSpacing();
        if (bound(spacing, -room.trim(), room.trim())) {
            format.setFontWordSpacing(spacing);
            changed = true;
        }
    }
    if (format.isImageFormat()) {
        // This copy already carries the font and spacing changes made above, so assigning it back
        // to `format` keeps them.
        QTextImageFormat image = format.toImageFormat();
        const QSizeF size = pictureSize(document, image);
        if (size.width() > room.width || size.height() > room.height) {
            // The smaller ratio makes both sides fit and keeps the proportions: 1248 by 900 in a
            // text area of 624 by 864 gives ratios of 0.5 and 0.96, so the picture becomes 624 by
            // 450.
            const qreal scale = std::min(room.width / size.width(), room.height / size.height());
            image.setWidth(size.width() * scale);
            image.setHeight(size.height() * scale);
            format = image;
            changed = true;
        }
    }
    return changed;
}

// `changed` is only ever set to true here, never cleared, so that fitFrames can pass the same flag
// on to fitTableFormat and write the table's format once.
void fitFrameFormat(QTextFrameFormat &format, const Room &room, bool &changed)
{
    for (auto [get, set] : {std::pair{&QTextFrameFormat::border, &QTextFrameFormat::setBorder},
                            std::pair{&QTextFrameFormat::leftMargin, &QTextFrameFormat::setLeftMargin},
                            std::pair{&QTextFrameFormat::rightMargin, &QTextFrameFormat::setRightMargin},
                            std::pair{&QTextFrameFormat::topMargin, &QTextFrameFormat::setTopMargin},
                            std::pair{&QTextFrameFormat::bottomMargin, &QTextFrameFormat::setBottomMargin},
                            std::pair{&QTextFrameFormat::padding, &QTextFrameFormat::setPadding}}) {
        qreal value = (format.*get)();
        if (bound(value, 0, room.trim())) {
            (format.*set)(value);
            changed = true;
        }
    }
    const QTextLength width = format.width();
    // Written as !(a <= b) rather than a > b so that a not-a-number width also counts as too wide.
    // The percentage and height tests below do the same.
    if (width.type() == QTextLength::FixedLength && !(width.rawValue() <= room.width)) {
        format.setWidth(QTextLength(QTextLength::FixedLength, room.width));
        changed = true;
    } else if (width.type() == QTextLength::PercentageLength && !(width.rawValue() <= 100)) {
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        changed = true;
    }
    const QTextLength height = format.height();
    if (height.type() == QTextLength::FixedLength && !(height.rawValue() <= room.height)) {
        format.setHeight(QTextLength(QTextLength::FixedLength, room.height));
        changed = true;
    }
}

// Must run after fitFrameFormat on the same format, because the border, margins and padding summed
// into `extra` have to be bounded already.
void fitTableFormat(QTextTableFormat &format, int columnCount, const Room &room, bool &changed)
{
    qreal spacing = format.cellSpacing(), padding = format.cellPadding();
    // Again | rather than ||, so that both values are bounded. They are used further down for the
    // space the cells add.
    if (bound(spacing, 0, room.trim()) | bound(padding, 0, room.trim())) {
        format.setCellSpacing(spacing);
        format.setCellPadding(padding);
        changed = true;
    }
    QList<QTextLength> columns = format.columnWidthConstraints();
    qreal fixed = 0;
    bool columnsChanged = false;
    for (QTextLength &column : columns) {
        if (column.type() == QTextLength::FixedLength) {
            qreal value = column.rawValue();
            columnsChanged |= bound(value, 0, room.width);
            column = QTextLength(QTextLength::FixedLength, value);
            // Only fixed columns are summed. Percentage columns are bounded to 0 to 100 but take
            // no part in the narrowing.
            fixed += value;
        } else if (column.type() == QTextLength::PercentageLength && !(column.rawValue() >= 0 && column.rawValue() <= 100)) {
            column = QTextLength(QTextLength::PercentageLength, std::isnan(column.rawValue()) ? 0 : std::clamp(column.rawValue(), 0.0, 100.0));
            columnsChanged = true;
        }
    }
    // What the table adds around and between its columns.
    const qreal extra = 2 * (format.border() + format.leftMargin() + format.rightMargin() + format.padding())
        + (columnCount + 1) * spacing + columnCount * 2 * padding;
    // A row may run into the right margin, as word processors let it; one
    // that would run off the paper is narrowed to the text area.
    if (fixed > 0 && fixed + extra > room.width + room.marginRight) {
        // Two columns of 400 with an `extra` of 24 need 824, more than a text area of 624 plus a
        // right margin of 96. The scale is (624 - 24) / 800 = 0.75, so each becomes 300 and the
        // table is exactly 624 wide. The max prevents a negative scale when `extra` alone exceeds
        // the text area.
        const qreal scale = std::max<qreal>(room.width - extra, 0) / fixed;
        for (QTextLength &column : columns) {
            if (column.type() == QTextLength::FixedLength)
                column = QTextLength(QTextLength::FixedLength, column.rawValue() * scale);
        }
        columnsChanged = true;
    }
    if (columnsChanged) {
        format.setColumnWidthConstraints(columns);
        changed = true;
    }
}

void fitCells(QTextTable &table, const Room &room)
{
    for (int row = 0; row < table.rows(); ++row) {
        for (int column = 0; column < table.columns(); ++column) {
            QTextTableCell cell = table.cellAt(row, column);
            // cellAt returns the spanning cell for every slot it covers, so only the slot matching
            // its own row and column is handled. A cell spanning rows 0 and 1 is fitted at row 0
            // and skipped at row 1.
            if (cell.row() != row || cell.column() != column)
                continue; // covered by a spanning cell
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            bool changed = false;
            for (auto [get, set] : {std::pair{&QTextTableCellFormat::leftPadding, &QTextTableCellFormat::setLeftPadding},
                                    std::pair{&QTextTableCellFormat::rightPadding, &QTextTableCellFormat::setRightPadding},
                                    std::pair{&QTextTableCellFormat::topPadding, &QTextTableCellFormat::setTopPadding},
                                    std::pair{&QTextTableCellFormat::bottomPadding, &QTextTableCellFormat::setBottomPadding},
                                    std::pair{&QTextTableCellFormat::leftBorder, &QTextTableCellFormat::setLeftBorder},
                                    std::pair{&QTextTableCellFormat::rightBorder, &QTextTableCellFormat::setRightBorder},
                                    std::pair{&QTextTableCellFormat::topBorder, &QTextTableCellFormat::setTopBorder},
                                    std::pair{&QTextTableCellFormat::bottomBorder, &QTextTableCellFormat::setBottomBorder}}) {
                qreal value = (format.*get)();
                if (bound(value, 0, room.trim())) {
                    (format.*set)(value);
                    changed = true;
                }
            }
            if (changed)
                cell.setFormat(format);
        }
    }
}

// Every frame below the root, by a stack rather than recursion.
void fitFrames(QTextDocument &document, const Room &room)
{
    // The walk starts with the root frame itself, so its format is bounded too. Children are
    // pushed before their parent is changed, and the order of visits does not matter.
    std::vector<QTextFrame *> frames{document.rootFrame()};
    while (!frames.empty()) {
        QTextFrame *frame = frames.back();
        frames.pop_back();
        const QList<QTextFrame *> children = frame->childFrames();
        frames.insert(frames.end(), children.begin(), children.end());
        bool changed = false;
        // A table is also a frame, so the cast picks out the frames that need their column and
        // cell formats fitted as well.
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            QTextTableFormat format = table->format();
            fitFrameFormat(format, room, changed);
            fitTableFormat(format, table->columns(), room, changed);
            if (changed)
                table->setFormat(format);
            fitCells(*table, room);
        } else {
            QTextFrameFormat format = frame->frameFormat();
            fitFrameFormat(format, room, changed);
            if (changed)
                frame->setFrameFormat(format);
        }
    }
}

void fitLists(QTextDocument &document, const Room &room)
{
    // Each list is met at its first item; the rest share its format.
    QTextList *last = nullptr;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextList *list = block.textList();
        // Remembering just the last list is enough: a list met again after another one is merely
        // checked again, and its indent already fits by then.
        if (!list || list == last)
            continue;
        last = list;
        QTextListFormat format = list->format();
        const int maxLevel = int(room.indents() / std::max<qreal>(document.indentWidth(), 1));
        if (format.indent() > maxLevel || format.indent() < 0) {
            format.setIndent(std::clamp(format.indent(), 0, maxLevel));
            list->setFormat(format);
        }
    }
}

} // namespace

// The text area must not come out negative, since its parts serve as the upper limits in bound.
// For paper 816 pixels wide with side margins of 96, the room is 624 wide.
void fitToPage(QTextDocument &document, const rtf::PageSetup &page)
{
    Room room;
    room.paperWidth = rtf::twipsToPixels(page.paperWidth);
    room.marginLeft = rtf::twipsToPixels(page.marginLeft);
    room.marginRight = rtf::twipsToPixels(page.marginRight);
    room.width = room.paperWidth - room.marginLeft - room.marginRight;
    room.height = rtf::twipsToPixels(page.paperHeight - page.marginTop - page.marginBottom);

    // Formats are changed after the walk: a changed run may merge with its
    // neighbours, which would upset the walk's place.
    struct Run {
        int position, length;
        QTextCharFormat format;
    };
    std::vector<Run> runs;
    QTextCursor cursor(&document);
    // Groups every change below, including those of fitLists and fitFrames, into one operation for
    // undo, and must be matched by endEditBlock.
    cursor.beginEditBlock();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        // Paragraph formats can be changed during the walk because that neither merges nor splits
        // the character runs being visited.
        if (fitBlockFormat(format, document.indentWidth(), room)) {
            cursor.setPosition(block.position());
            cursor.setBlockFormat(format);
        }
        // The block's own character format sets the line height of an empty paragraph, which has
        // no fragments for the loop below to find.
        QTextCharFormat mark = block.charFormat();
        if (fitCharFormat(mark, document, room)) {
            cursor.setPosition(block.position());
            cursor.setBlockCharFormat(mark);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat chars = fragment.charFormat();
            if (fitCharFormat(chars, document, room))
                runs.push_back({fragment.position(), fragment.length(), chars});
        }
    }
    // The stored positions still hold, because changing formats adds and removes no text. Each
    // stored format is a full copy of the run's own, so replacing it loses no other property.
    for (const Run &run : runs) {
        cursor.setPosition(run.position);
        cursor.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(run.format);
    }
    fitLists(document, room);
    fitFrames(document, room);
    cursor.endEditBlock();
}

} // namespace platform::documents
