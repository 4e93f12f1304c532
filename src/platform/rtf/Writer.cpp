/*
 * Two passes over a text document turn it into RTF bytes. The first gathers font families and
 * colours into numbered lists, because the header that holds these tables comes before the text
 * that refers to them by number. The second appends the body to out_, block by block, going from
 * frames to tables, cells, paragraphs and runs. Format bytes are cached under Qt's format indexes,
 * which works because the numbering no longer changes once the body begins. The lists, the caches
 * and out_ are not reset between calls, so one object serves a single write() or writeRange().
 */
#include "Writer.h"

#include "Charsets.h"
#include "FontFace.h"
#include "PageBounds.h"
#include "ParagraphProperties.h"
#include "Units.h"
#include "tamil/GlyphCodec.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <vector>

namespace rtf {
namespace {

constexpr char kHex[] = "0123456789abcdef";

} // namespace

// The document is held by reference and must outlive the writer.
Writer::Writer(const QTextDocument &document, const PageSetup &page, const WriteOptions &options)
    : document_(document), page_(page), options_(options)
{
    defaultFamily_ = document.defaultFont().family();
    // Font 0 needs a name even when the document's default font gives no family.
    if (defaultFamily_.isEmpty())
        defaultFamily_ = QStringLiteral("Times New Roman");
}

// Both collect() and fontIndex() take their key from here, so a family is looked up under the same
// name it was registered with.
QString Writer::familyOf(const QTextCharFormat &format) const
{
    return fontFace(format, defaultFamily_);
}

// A family seen for the first time gets the list's size before the append as its number. With the
// default family at 0, the next new one becomes 1. Repeats change nothing.
void Writer::collect(const QTextCharFormat &format)
{
    const QString family = familyOf(format);
    if (!fontIndexes_.contains(family)) {
        fontIndexes_.insert(family, int(fonts_.size()));
        fonts_.append(family);
    }
    // A format without the brush passes an invalid colour, which collectColor() drops, so unset
    // colours take no table entry.
    collectColor(format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor());
    collectColor(format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color() : QColor());
}

// The number is taken after the append and so counts from 1, since entry 0 of the table is the
// empty one written by writeHeader(). The key is rgb(), which leaves out alpha: two colours that
// differ only in transparency share an entry.
void Writer::collectColor(const QColor &color)
{
    if (color.isValid() && !colorIndexes_.contains(color.rgb())) {
        colors_.append(color);
        colorIndexes_.insert(color.rgb(), int(colors_.size()));
    }
}

void Writer::collectTables(const QTextFrame *root)
{
    // Cell backgrounds and border colours, over every table, frame by frame.
    QList<const QTextFrame *> frames{root};
    // Frames wait in a queue and add their children when taken out, so tables nested at any depth
    // are reached without recursion.
    while (!frames.isEmpty()) {
        const QTextFrame *frame = frames.takeFirst();
        for (const QTextFrame *child : frame->childFrames())
            frames.append(child);
        const auto *table = qobject_cast<const QTextTable *>(frame);
        if (!table)
            continue;
        // The walk goes over grid positions, so a merged cell comes up several times;
        // collectColor() ignores the repeats.
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCellFormat f = table->cellAt(r, c).format().toTableCellFormat();
                if (f.background().style() != Qt::NoBrush)
                    collectColor(f.background().color());
                for (const QBrush &b : {f.topBorderBrush(), f.leftBorderBrush(), f.bottomBorderBrush(),
                                        f.rightBorderBrush()}) {
                    // Black is left out because writeCellFormat() writes no colour word for it.
                    // The two conditions have to stay alike, or a border colour would be missing
                    // from the table.
                    if (b.style() != Qt::NoBrush && b.color() != Qt::black)
                        collectColor(b.color());
                }
            }
        }
    }
}

// A family that was not collected falls back to 0, the default font.
int Writer::fontIndex(const QTextCharFormat &format) const
{
    return fontIndexes_.value(familyOf(format), 0);
}

// Zero stands for an invalid or uncollected colour, and the callers then write no colour word.
int Writer::colorIndex(const QColor &color) const
{
    return color.isValid() ? colorIndexes_.value(color.rgb(), 0) : 0;
}

QByteArray Writer::write()
{
    // This has to come before collect(), so that the default family is font 0, the one \deff0
    // names and fontIndex() falls back to.
    fontIndexes_.insert(defaultFamily_, 0);
    fonts_.append(defaultFamily_);
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        // The block's own character format is collected as well, since writeParagraphStart()
        // writes it for the paragraph mark and it may differ from that of any fragment.
        collect(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it)
            collect(it.fragment().charFormat());
    }
    collectTables(document_.rootFrame());
    // Two bytes a character is an estimate that saves repeated growth, not a limit.
    out_.reserve(qsizetype(document_.characterCount()) * 2 + 1024);
    writeHeader();
    writeFrame(document_.rootFrame(), false);
    // Closes the group that writeHeader() left open.
    out_ += "}\n";
    return out_;
}

// The range takes in `from` and leaves out `to`. When `to` is the first position of a paragraph,
// that paragraph is still opened but gets no text: with paragraphs "ab" and "cd", the range 1 to 3
// gives "b", a \par and an empty start.
QByteArray Writer::writeRange(int from, int to)
{
    fontIndexes_.insert(defaultFamily_, 0);
    fonts_.append(defaultFamily_);
    const QTextBlock first = document_.findBlock(from);
    const QTextBlock last = document_.findBlock(to);
    // A copy of a selection starts with a plain paragraph unless it starts
    // the document: its first paragraph's format belongs to the paragraph
    // it is pasted into.
    const bool ownFirstFormat = from == 0;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        // The same condition is passed to writeParagraphStart() below, so the tables hold the
        // first paragraph's format only if it is written.
        if (block != first || ownFirstFormat)
            collect(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int position = fragment.position();
            // Overlap of half-open ranges: a fragment at 5 with length 3 covers 5 to 7, so it is
            // out when `to` is 5 or `from` is 8. writeFragments() clips by the same rule.
            if (position < to && position + fragment.length() > from)
                collect(fragment.charFormat());
        }
        if (block == last)
            break;
    }
    out_.reserve(qsizetype(to - from) * 2 + 1024);
    writeHeader();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        writeParagraphStart(block, block != first || ownFirstFormat, false);
        writeFragments(block, from, to);
        // Stopping before the \par puts marks between paragraphs only, so the last one stays open
        // and can join the text it is pasted into.
        if (block == last)
            break;
        out_ += "\\par\n";
    }
    out_ += "}\n";
    return out_;
}

// No delimiter follows the number. The caller must go on with a backslash, a brace, a line break
// or a space, because a digit coming next would be read as part of the value.
void Writer::writeNumber(const char *word, long long value)
{
    out_ += '\\';
    out_ += word;
    out_ += QByteArray::number(value);
}

// Needs the finished font and colour lists. The outer group opened here stays open for the body.
void Writer::writeHeader()
{
    out_ += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < fonts_.size(); ++i) {
        out_ += "{";
        writeNumber("f", i);
        // Glyph fonts are written as ordinary fonts with their bytes as \'xx,
        // which is how every word processor reads them back unchanged.
        out_ += "\\fnil\\fcharset0 ";
        writeText(fonts_.at(i), false);
        out_ += ";}";
    }
    // The semicolon right after \colortbl is the empty entry 0, which moves colors_ entry i to
    // number i + 1.
    out_ += "}\n{\\colortbl;";
    for (const QColor &color : colors_) {
        writeNumber("red", color.red());
        writeNumber("green", color.green());
        writeNumber("blue", color.blue());
        out_ += ';';
    }
    out_ += "}\n";
    // The page values go out unconverted, so PageSetup has to hold twips.
    writeNumber("paperw", page_.paperWidth);
    writeNumber("paperh", page_.paperHeight);
    writeNumber("margl", page_.marginLeft);
    writeNumber("margr", page_.marginRight);
    writeNumber("margt", page_.marginTop);
    writeNumber("margb", page_.marginBottom);
    if (page_.landscape)
        out_ += "\\landscape";
    out_ += "\n";
}

void Writer::writeFrame(const QTextFrame *frame, bool inTable)
{
    // Frames in frames (a nested table goes in flat) are walked with a stack
    // of places, not by recursion: a pasted page may nest them deeply.
    const QTextBlock last = document_.lastBlock();
    std::vector<QTextFrame::iterator> places{frame->begin()};
    while (!places.empty()) {
        if (places.back().atEnd()) {
            places.pop_back();
            continue;
        }
        // The place moves on before the child is handled. The parent then resumes behind the
        // child, and the push_back below, which may move the vector's storage, finds no reference
        // still in use.
        const QTextFrame::iterator it = places.back()++;
        if (const QTextFrame *child = it.currentFrame()) {
            const auto *table = qobject_cast<const QTextTable *>(child);
            if (table && !inTable)
                writeTable(table); // its cells come back here with inTable set
            else
                places.push_back(child->begin());
            continue;
        }
        const QTextBlock block = it.currentBlock();
        // The document's last block gets no \par, which would add an empty paragraph when the text
        // is read back.
        writeBlock(block, inTable, block == last ? "" : "\\par\n");
    }
}

// Each row is written as a definition with the right edges of its cells, followed by the cells'
// contents. Both column loops step through the same cells in the same way, so that every \cellx is
// matched by one \cell.
void Writer::writeTable(const QTextTable *table)
{
    const int rows = table->rows();
    const int columns = table->columns();
    const QList<QTextLength> constraints = table->format().columnWidthConstraints();
    const PageSetup page = fitted(page_);
    const int textWidth = std::max(page.paperWidth - page.marginLeft - page.marginRight, kMinTextExtent);
    QList<int> rights;
    int right = 0;
    for (int c = 0; c < columns; ++c) {
        // Columns share the text width equally unless a constraint says otherwise: 9000 twips over
        // 3 columns gives 3000 each. A fixed length is in pixels, and a percentage is of the text
        // width, so 25 percent of 9000 gives 2250.
        int width = textWidth / columns;
        if (c < constraints.size()) {
            const QTextLength &length = constraints.at(c);
            if (length.type() == QTextLength::FixedLength)
                width = pixelsToTwips(length.rawValue());
            else if (length.type() == QTextLength::PercentageLength)
                width = pixelsToTwips(twipsToPixels(textWidth) * std::clamp(length.rawValue(), 0.0, 100.0) / 100.0);
        }
        // No column is wider than the widest paper, so the sum of 64 of
        // them stays far inside an int.
        right += std::clamp(width, 1, kMaxPaper);
        // \cellx takes a position, not a width, so the running sum is kept: 3000, 6000, 9000. The
        // lower clamp of 1 makes each edge lie beyond the one before.
        rights.append(right);
    }

    const QTextTableFormat tableFormat = table->format();
    const int padding = pixelsToTwips(tableFormat.cellPadding());
    for (int r = 0; r < rows; ++r) {
        out_ += "\\trowd";
        writeNumber("trgaph", padding);
        out_ += "\\trleft0";
        // The same padding on every side, in twips (unit 3).
        for (const char *side : {"l", "t", "r", "b"}) {
            writeNumber((QByteArray("trpadd") + side).constData(), padding);
            out_ += "\\trpaddf";
            out_ += side;
            out_ += '3';
        }
        for (int c = 0; c < columns;) {
            // For a covered position cellAt() returns the cell that covers it, so a row() other
            // than r means the cell began in a row above.
            const QTextTableCell cell = table->cellAt(r, c);
            const int span = std::max(cell.column() == c ? cell.columnSpan() : 1, 1);
            if (cell.row() != r)
                out_ += "\\clvmrg";
            else if (cell.rowSpan() > 1)
                out_ += "\\clvmgf";
            writeCellFormat(cell.format().toTableCellFormat(), tableFormat.border());
            // The step comes first because the edge is that of the last column spanned: from c = 1
            // with a span of 2, c becomes 3 and rights.at(2) is written. The min keeps the index
            // inside the list.
            c = std::min(c + span, columns);
            writeNumber("cellx", rights.at(c - 1));
        }
        out_ += "\n";
        for (int c = 0; c < columns;) {
            const QTextTableCell cell = table->cellAt(r, c);
            const int span = std::max(cell.column() == c ? cell.columnSpan() : 1, 1);
            if (cell.row() != r) {
                out_ += "\\pard\\intbl\\cell\n"; // covered by the cell above
            } else {
                bool first = true;
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    if (const QTextFrame *child = it.currentFrame()) {
                        writeFrame(child, true);
                        continue;
                    }
                    // Looking one item ahead shows whether this paragraph is the cell's last. That
                    // one ends with \cell in place of \par, so the cell does not gain an empty
                    // paragraph.
                    QTextFrame::iterator next = it;
                    ++next;
                    writeBlock(it.currentBlock(), true, next.atEnd() ? "\\cell\n" : "\\par\n");
                    first = false;
                }
                // With no paragraph written, an empty cell is still needed to match the \cellx in
                // the row definition.
                if (first)
                    out_ += "\\pard\\intbl\\cell\n";
            }
            c += span;
        }
        out_ += "\\row\n";
    }
    // Drops the \intbl set by the last cell's paragraphs.
    out_ += "\\pard\n";
}

void Writer::writeCellFormat(const QTextTableCellFormat &f, double tableBorder)
{
    // A side the cell does not set takes the table's own border.
    const struct {
        const char *word;
        QTextFormat::Property width, style, brush;
    } sides[] = {
        {"\\clbrdrt", QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle, QTextFormat::TableCellTopBorderBrush},
        {"\\clbrdrl", QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle, QTextFormat::TableCellLeftBorderBrush},
        {"\\clbrdrb", QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle, QTextFormat::TableCellBottomBorderBrush},
        {"\\clbrdrr", QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle, QTextFormat::TableCellRightBorderBrush},
    };
    for (const auto &side : sides) {
        // Width and style are looked up separately. In a table with a border of 1 pixel, a cell
        // that sets neither gets a solid line of 15 twips; with a border of 0 it gets none.
        const double width = f.hasProperty(side.width) ? f.doubleProperty(side.width) : tableBorder;
        const int style = f.hasProperty(side.style) ? f.intProperty(side.style)
                                                    : (tableBorder > 0 ? int(QTextFrameFormat::BorderStyle_Solid)
                                                                       : int(QTextFrameFormat::BorderStyle_None));
        if (width <= 0 || style == QTextFrameFormat::BorderStyle_None)
            continue;
        out_ += side.word;
        // All styles other than none come out as a plain single line.
        out_ += "\\brdrs";
        // A very thin line can round to 0 twips, so 1 is the least: 0.02 pixels make 0.3 twips,
        // which rounds to 0 and is raised to 1.
        writeNumber("brdrw", std::max(1, pixelsToTwips(width)));
        const QBrush brush = f.brushProperty(side.brush);
        // Matches the filter in collectTables(): black was not collected there and is the colour a
        // reader assumes.
        if (brush.style() != Qt::NoBrush && brush.color() != Qt::black) {
            if (const int index = colorIndex(brush.color()))
                writeNumber("brdrcf", index);
        }
    }
    if (f.background().style() != Qt::NoBrush) {
        if (const int index = colorIndex(f.background().color()))
            writeNumber("clcbpat", index);
    }
}

// The caller picks the ending: \par between paragraphs, \cell at the end of a cell, or nothing
// after the document's last block.
void Writer::writeBlock(const QTextBlock &block, bool inTable, const char *ending)
{
    writeParagraphStart(block, true, inTable);
    // length() also counts the paragraph separator, so this range takes in all fragments uncut.
    writeFragments(block, block.position(), block.position() + block.length());
    out_ += ending;
}

// Appends what `write` appends, made once a key: a long text has many runs
// and paragraphs but few formats.
template <typename Write>
void Writer::appendCached(QHash<int, QByteArray> &cache, int key, Write write)
{
    if (const auto it = cache.constFind(key); it != cache.cend()) {
        out_ += *it;
        return;
    }
    // `write` appends straight to out_, and the bytes added since `start` are then copied into the
    // cache. It must therefore do nothing but append, and its result may depend on nothing beyond
    // the key and the finished tables.
    const qsizetype start = out_.size();
    write();
    cache.insert(key, out_.mid(start));
}

void Writer::writeParagraphStart(const QTextBlock &block, bool ownFormat, bool inTable)
{
    // \intbl is part of the cached bytes, so a format needs one key outside tables and one inside:
    // index 3 gives 6 and 7. The plain paragraph uses -2, which no real index produces.
    const int paragraphKey = ownFormat ? block.blockFormatIndex() * 2 + (inTable ? 1 : 0) : -2;
    appendCached(paragraphBytes_, paragraphKey, [&] {
        writeParagraphFormat(ownFormat ? block.blockFormat() : QTextBlockFormat(), inTable);
    });
    // The paragraph mark's own format, for empty paragraphs and for readers that size lines by it.
    out_ += "\\plain";
    appendCached(charBytes_, ownFormat ? block.charFormatIndex() : -1,
                 [&] { writeCharFormat(ownFormat ? block.charFormat() : QTextCharFormat()); });
    // Ends the last control word. A reader swallows this space, so it does not show up in the
    // text.
    out_ += ' ';
}

// Clips each fragment to the range. One at 10 with length 8, cut to 12 up to 15, gives start 12
// and end 15, so mid(2, 3) is written.
void Writer::writeFragments(const QTextBlock &block, int from, int to)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int position = fragment.position(), length = fragment.length(); // each a walk of Qt's tree
        const int start = std::max(from, position);
        const int end = std::min(to, position + length);
        if (start >= end)
            continue;
        const QTextCharFormat format = fragment.charFormat();
        QString text = fragment.text();
        if (start != position || end != position + length)
            text = text.mid(start - position, end - start);
        if (format.objectType() == QTextFormat::NoObject) {
            writeRun(text, format, fragment.charFormatIndex());
            continue;
        }
        // Neighbouring objects with equal formats can share one fragment, so an object is written
        // for each replacement character. Other characters in such a fragment are passed over.
        for (QChar ch : text) {
            if (ch == QChar::ObjectReplacementCharacter)
                writeObject(format);
        }
    }
}

void Writer::writeParagraphFormat(const QTextBlockFormat &format, bool inTable)
{
    // \pard resets the paragraph, which lets the code below leave out lengths of 0 and other
    // defaults.
    out_ += "\\pard";
    if (inTable)
        out_ += "\\intbl";
    else if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        out_ += "\\pagebb";
    // The mask removes vertical flags, and whatever is not right, centred or justified ends up as
    // \ql.
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignRight)
        out_ += "\\qr";
    else if (alignment & Qt::AlignHCenter)
        out_ += "\\qc";
    else if (alignment & Qt::AlignJustify)
        out_ += "\\qj";
    else
        out_ += "\\ql";
    const struct {
        const char *word;
        qreal value;
    } lengths[] = {
        {"li", format.leftMargin()}, {"ri", format.rightMargin()}, {"fi", format.textIndent()},
        {"sb", format.topMargin()},  {"sa", format.bottomMargin()},
    };
    for (const auto &length : lengths) {
        if (const int twips = pixelsToTwips(length.value); twips != 0)
            writeNumber(length.word, twips);
    }
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // A height of 100 percent is 240 here, so 150 percent becomes 360. \slmult1 marks the
        // value as a multiple of the line, \slmult0 as a length.
        writeNumber("sl", qRound(format.lineHeight() * 240 / 100));
        out_ += "\\slmult1";
        break;
    case QTextBlockFormat::FixedHeight: // negative: exactly this high
        writeNumber("sl", -pixelsToTwips(format.lineHeight()));
        out_ += "\\slmult0";
        break;
    case QTextBlockFormat::MinimumHeight:
        writeNumber("sl", pixelsToTwips(format.lineHeight()));
        out_ += "\\slmult0";
        break;
    // The remaining height types write nothing and keep the spacing \pard has set.
    default:
        break;
    }
    if (keepsLinesTogether(format))
        out_ += "\\keep";
    // Qt places stops from the left indent, RTF from the margin.
    for (const QTextOption::Tab &tab : format.tabPositions()) {
        // The word for the kind of stop has to precede its \tx; a left stop is the default and has
        // none.
        switch (tab.type) {
        case QTextOption::RightTab: out_ += "\\tqr"; break;
        case QTextOption::CenterTab: out_ += "\\tqc"; break;
        case QTextOption::DelimiterTab: out_ += "\\tqdec"; break;
        case QTextOption::LeftTab: break;
        }
        // With a left margin of 40 pixels, a stop at 60 is written as 100 pixels, or 1500 twips.
        writeNumber("tx", pixelsToTwips(format.leftMargin() + tab.position));
    }
}

// Attributes are written only when they are on, so the caller must put \plain in front, or those
// of the text before would carry over.
void Writer::writeCharFormat(const QTextCharFormat &format)
{
    writeNumber("f", fontIndex(format));
    // \fs counts half points: 10.5 points become 21. A format without a point size takes the
    // document's default. If that font is sized in pixels, pointSizeF() is -1 and 24, or 12
    // points, is used.
    const qreal size = format.fontPointSize() > 0 ? format.fontPointSize() : document_.defaultFont().pointSizeF();
    writeNumber("fs", size > 0 ? qRound(size * 2) : 24);
    // The word is simply on or off, so DemiBold and heavier weights all become bold.
    if (format.fontWeight() > QFont::Medium)
        out_ += "\\b";
    if (format.fontItalic())
        out_ += "\\i";
    if (format.fontUnderline())
        out_ += "\\ul";
    if (format.fontStrikeOut())
        out_ += "\\strike";
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        out_ += "\\super";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        out_ += "\\sub";
    if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        if (const int index = colorIndex(format.foreground().color()))
            writeNumber("cf", index);
    }
    if (format.hasProperty(QTextFormat::BackgroundBrush)) {
        if (const int index = colorIndex(format.background().color()))
            writeNumber("chcbpat", index);
    }
}

// Every run has its own group, so its format ends at the closing brace. For a link, that group is
// the visible result of a HYPERLINK field.
void Writer::writeRun(const QString &text, const QTextCharFormat &format, int formatIndex)
{
    const bool link = format.isAnchor() && !format.anchorHref().isEmpty();
    if (link) {
        out_ += "{\\field{\\*\\fldinst HYPERLINK \"";
        const QByteArray href = QUrl(format.anchorHref()).toEncoded();
        for (char c : href) {
            if (c == '\\' || c == '{' || c == '}' || c == '"')
                out_ += '\\';
            out_ += c;
        }
        out_ += "\"}{\\fldrslt ";
    }
    out_ += "{\\plain";
    // Shares its cache with the paragraph marks, under the same character format index.
    appendCached(charBytes_, formatIndex, [&] { writeCharFormat(format); });
    out_ += ' ';
    writeText(text, isGlyphFont(familyOf(format), 0));
    out_ += '}';
    if (link)
        out_ += "}}";
}

void Writer::writeText(const QString &text, bool glyphs)
{
    // Written through a pointer into room made for the longest form of
    // every character ("\\u-12345?"): appending a byte at a time costs
    // several times as much for a long text.
    constexpr qsizetype kLongest = 9;
    const qsizetype start = out_.size();
    // Nothing else may touch out_ until the final resize, because p points into its buffer.
    out_.resize(start + text.size() * kLongest);
    char *const begin = out_.data() + start;
    char *p = begin;
    const auto put = [&p](const char *s) {
        while (*s)
            *p++ = *s++;
    };
    for (QChar qc : text) {
        const char16_t ch = qc.unicode();
        if (ch == '\t') {
            put("\\tab ");
            continue;
        }
        // A line break inside a paragraph, so it becomes \line and not \par.
        if (ch == QChar::LineSeparator) {
            put("\\line ");
            continue;
        }
        if (ch == '\\' || ch == '{' || ch == '}') {
            *p++ = '\\';
            *p++ = char(ch);
            continue;
        }
        if (ch >= 0x20 && ch < 0x80) {
            *p++ = char(ch);
            continue;
        }
        const int glyph = glyphs ? tamil::charToGlyph(qc) : -1;
        if (glyph >= 0x20) {
            *p++ = '\\';
            *p++ = '\'';
            *p++ = kHex[glyph >> 4];
            *p++ = kHex[glyph & 15];
            continue;
        }
        if (ch < 0x20)
            continue; // no control characters in RTF text
        const int value = ch > 32767 ? int(ch) - 65536 : int(ch);
        p += std::snprintf(p, kLongest, "\\u%d", value);
        *p++ = '?';
    }
    // Cuts off the room that was not used.
    out_.resize(start + (p - begin));
}

void Writer::writeHex(const QByteArray &bytes)
{
    // Two digits a byte, 128 to a line.
    static const auto pairs = [] {
        std::array<char[2], 256> table{};
        for (int b = 0; b < 256; ++b) {
            table[std::size_t(b)][0] = kHex[b >> 4];
            table[std::size_t(b)][1] = kHex[b & 15];
        }
        return table;
    }();
    // Room for two digits a byte, a line break for every 64 bytes and a little over: 640 bytes
    // reserve 1280 + 10 + 2.
    out_.reserve(out_.size() + bytes.size() * 2 + bytes.size() / 64 + 2);
    // Read as unsigned, so that bytes from 0x80 up do not become negative indexes.
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // The pairs have no closing null, so the length is given.
        out_.append(pairs[data[i]], 2);
        if (i % 64 == 63)
            out_ += '\n';
    }
}

} // namespace rtf
