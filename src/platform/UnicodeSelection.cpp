/*
 * Writes a range of a document as plain text and as HTML in one walk, with runs in the Tamil glyph
 * font turned into Unicode. unicodeSelection goes through the blocks the range touches and gives
 * each to a Writer, which clips the fragments to the range and appends to both outputs. Paragraph
 * and run styles are cached by Qt's format index, so a style string is built once per format.
 * Pictures reach only the HTML.
 */
#include "platform/UnicodeSelection.h"
#include "platform/TamilRuns.h"
#include "platform/rtf/FontFace.h"
#include "tamil/TamilFont.h"
#include "tamil/UnicodeConversion.h"

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace platform::documents {
namespace {

// For "a<b" the loop copies "a", adds the entity and sets plain to 2; the call after the loop then
// copies "b". The default case continues the loop itself, so ordinary characters cost no append.
void appendEscaped(QString &html, QStringView text)
{
    // Plain stretches go in whole: most text has nothing to escape.
    qsizetype plain = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        QLatin1String escaped;
        switch (ch) {
        case u'&': escaped = QLatin1String("&amp;"); break;
        case u'<': escaped = QLatin1String("&lt;"); break;
        case u'>': escaped = QLatin1String("&gt;"); break;
        case u'"': escaped = QLatin1String("&quot;"); break;
        case QChar::LineSeparator: escaped = QLatin1String("<br />"); break;
        default: continue;
        }
        html += text.mid(plain, i - plain);
        html += escaped;
        plain = i + 1;
    }
    html += text.mid(plain);
}

QString escaped(const QString &text)
{
    QString html;
    appendEscaped(html, text);
    return html;
}

QString px(qreal value)
{
    return QString::number(value, 'g', 6) + QLatin1String("px");
}

QString paragraphStyle(const QTextBlockFormat &format)
{
    // Margins are written even when zero, because a browser gives a paragraph margins of its own
    // where none are stated.
    QString style = QLatin1String("margin-top:") + px(format.topMargin()) + QLatin1String("; margin-bottom:") +
                    px(format.bottomMargin()) + QLatin1String("; margin-left:") + px(format.leftMargin()) +
                    QLatin1String("; margin-right:") + px(format.rightMargin()) + QLatin1String("; text-indent:") +
                    px(format.textIndent()) + u';';
    // Only proportional heights are written; with the other line height types the reader uses its
    // own spacing.
    if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        style += QLatin1String(" line-height:") + QString::number(format.lineHeight()) + QLatin1String("%;");
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        style += QLatin1String(" page-break-before:always;");
    return style;
}

// The attributes of a <p>: alignment as an attribute, which every reader
// takes (Qt's own takes "justify" only so), the rest as its style.
QString paragraphAttributes(const QTextBlockFormat &format)
{
    QString attributes;
    // The mask drops the vertical bits. Left alignment matches none of the tests below and gets no
    // attribute.
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignRight)
        attributes += QLatin1String(" align=\"right\"");
    else if (alignment & Qt::AlignHCenter)
        attributes += QLatin1String(" align=\"center\"");
    else if (alignment & Qt::AlignJustify)
        attributes += QLatin1String(" align=\"justify\"");
    return attributes + QLatin1String(" style=\"") + paragraphStyle(format); // the quote left open
}

// A run's style, escaped for the attribute it stands in.
QString characterStyle(const QTextCharFormat &format, const QString &family, qreal defaultSize)
{
    // A single quote in the name would end the quoted CSS family early, so it is removed; the rest
    // is escaped because the style stands inside a double-quoted attribute.
    QString style = QLatin1String("font-family:'") + escaped(QString(family).remove(u'\'')) + QLatin1String("';");
    // fontPointSize() is 0 when the format sets none. The default can be -1, for a font sized in
    // pixels, and then no size is written.
    const qreal size = format.fontPointSize() > 0 ? format.fontPointSize() : defaultSize;
    if (size > 0)
        style += QLatin1String(" font-size:") + QString::number(size) + QLatin1String("pt;");
    // Weights collapse to two: anything above Medium, such as DemiBold, comes out as 700.
    if (format.fontWeight() > QFont::Medium)
        style += QLatin1String(" font-weight:700;");
    if (format.fontItalic())
        style += QLatin1String(" font-style:italic;");
    // Both lines go into one declaration, since a second text-decoration would override the first.
    if (format.fontUnderline() || format.fontStrikeOut()) {
        style += QLatin1String(" text-decoration:");
        if (format.fontUnderline())
            style += QLatin1String(" underline");
        if (format.fontStrikeOut())
            style += QLatin1String(" line-through");
        style += u';';
    }
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        style += QLatin1String(" vertical-align:super;");
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        style += QLatin1String(" vertical-align:sub;");
    // The property test tells a colour that was set from the default brush, so unset text keeps
    // the reader's own colour.
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        style += QLatin1String(" color:") + format.foreground().color().name() + u';';
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        style += QLatin1String(" background-color:") + format.background().color().name() + u';';
    return style;
}

// Writes paragraphs one at a time into the text and the HTML.
class Writer {
public:
    Writer(const QTextDocument &document, UnicodeSelection &out)
        : out_(out), defaultFamily_(document.defaultFont().family()),
          defaultSize_(document.defaultFont().pointSizeF())
    {
    }

    // `ownFormat` false: the paragraph is written plain, as a copy's first one.
    void paragraph(const QTextBlock &block, bool ownFormat, int from, int to)
    {
        // Styles are made once a format: a long text has few of them.
        const int formatIndex = ownFormat ? block.blockFormatIndex() : -1;
        // Key -1 stands for the plain style, which cannot clash with a real block's index, as
        // those start at 0.
        auto style = paragraphStyles_.find(formatIndex);
        if (style == paragraphStyles_.end())
            style = paragraphStyles_.insert(
                formatIndex, paragraphAttributes(ownFormat ? block.blockFormat() : QTextBlockFormat()));
        // The block's length includes its separator, hence the -1. A block at 10 with length 6 has
        // its text end at 15, so a range starting at 15 finds it empty.
        const bool empty = std::max(from, block.position()) >= std::min(to, block.position() + block.length() - 1);
        out_.html += QLatin1String("<p");
        out_.html += *style;
        // An empty paragraph holds a line break, which keeps its height in a
        // browser; Qt's own reader is told it stands for nothing.
        out_.html += empty ? QLatin1String(" -qt-paragraph-type:empty;\"><br />") : QLatin1String("\">");
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // Qt's fragments here run as far as the format does, so a glyph
            // word converts whole.
            const QTextFragment fragment = it.fragment();
            const int position = fragment.position(); // a walk of Qt's tree
            const int start = std::max(from, position);
            const int end = std::min(to, position + fragment.length());
            if (start >= end)
                continue;
            // writeText, runStyle and writePictures read these two members, so both must be set
            // before either writer is called.
            format_ = fragment.charFormat();
            formatIndex_ = fragment.charFormatIndex();
            const QString text = fragment.text();
            // Offsets are relative to the fragment: one at 10, cut to the range 12 to 15, gives
            // mid(2, 3).
            const QStringView run = QStringView(text).mid(start - position, end - start);
            if (format_.objectType() == QTextFormat::NoObject)
                writeText(run);
            else
                writePictures(run);
        }
        out_.html += QLatin1String("</p>");
    }

private:
    // Whether the run needs glyph conversion is kept beside its CSS, so the font name is tested
    // once per format.
    struct RunStyle {
        bool glyphs;
        QString css;
    };

    // The reference points into the hash, and a later insertion may move it; use it before asking
    // for another style.
    const RunStyle &runStyle()
    {
        auto style = runStyles_.find(formatIndex_);
        if (style == runStyles_.end()) {
            const QString family = rtf::fontFace(format_, defaultFamily_);
            const bool glyphs = tamil::isTamilFontName(family);
            // A glyph run is given the Unicode Tamil face, because its converted text no longer
            // holds the glyph font's codes.
            style = runStyles_.insert(
                formatIndex_, {glyphs, characterStyle(format_, glyphs ? unicodeTamilFace() : family, defaultSize_)});
        }
        return *style;
    }

    void writeText(QStringView run)
    {
        const RunStyle &style = runStyle();
        const QString unicode = style.glyphs ? tamil::toUnicode(run.toString()) : run.toString();
        // Only the part just added is searched for line separators. The string unicode keeps its
        // own, so that appendEscaped can still write them as line breaks in the HTML.
        const qsizetype textStart = out_.text.size();
        out_.text += unicode;
        if (unicode.contains(QChar::LineSeparator))
            std::replace(out_.text.begin() + textStart, out_.text.end(), QChar(QChar::LineSeparator), QChar(u'\n'));

        // An anchor without an address is only a named place, so it is written as ordinary text.
        const bool link = format_.isAnchor() && !format_.anchorHref().isEmpty();
        if (link) {
            out_.html += QLatin1String("<a href=\"");
            appendEscaped(out_.html, format_.anchorHref());
            out_.html += QLatin1String("\">");
        }
        out_.html += QLatin1String("<span style=\"");
        out_.html += style.css;
        out_.html += QLatin1String("\">");
        appendEscaped(out_.html, unicode);
        out_.html += QLatin1String("</span>");
        if (link)
            out_.html += QLatin1String("</a>");
    }

    // Pictures show by name, as in any HTML a document writes; embedded
    // files have no HTML form.
    void writePictures(QStringView run)
    {
        if (!format_.isImageFormat())
            return;
        const QTextImageFormat image = format_.toImageFormat();
        // Neighbouring pictures of equal format can share one fragment, so each object character
        // gets its own tag.
        for (QChar ch : run) {
            if (ch != QChar::ObjectReplacementCharacter)
                continue;
            out_.html += QLatin1String("<img src=\"");
            appendEscaped(out_.html, image.name());
            out_.html += u'"';
            // A width or height that was never set reads as 0 and is left out.
            if (image.width() > 0)
                out_.html += QLatin1String(" width=\"") + QString::number(qRound(image.width())) + u'"';
            if (image.height() > 0)
                out_.html += QLatin1String(" height=\"") + QString::number(qRound(image.height())) + u'"';
            out_.html += QLatin1String(" />");
        }
    }

    UnicodeSelection &out_;
    QString defaultFamily_;
    qreal defaultSize_;
    QHash<int, QString> paragraphStyles_;
    QHash<int, RunStyle> runStyles_;
    QTextCharFormat format_;
    int formatIndex_ = -1;
};

} // namespace

// Expects from <= to. If to is the first position of a block, that block still counts: the text
// ends in a line feed and the HTML in an empty paragraph.
UnicodeSelection unicodeSelection(const QTextDocument &document, int from, int to)
{
    UnicodeSelection out;
    out.text.reserve(to - from);
    out.html.reserve(qsizetype(to - from) * 2 + 256);
    // Without pre-wrap a browser would collapse runs of spaces and tabs into one space.
    out.html += QLatin1String("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\" />"
                              "<style>p { white-space:pre-wrap; }</style></head><body>");
    Writer writer(document, out);
    const QTextBlock first = document.findBlock(from);
    const QTextBlock last = document.findBlock(to);
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        // The first paragraph keeps its own format only when the range starts at position 0; later
        // ones always keep theirs.
        writer.paragraph(block, block != first || from == 0, from, to);
        if (block == last)
            break;
        // Reached only when another block is to follow, so the line feed separates paragraphs and
        // does not close the last.
        out.text += u'\n';
    }
    out.html += QLatin1String("</body></html>");
    return out;
}

} // namespace platform::documents
