// The indents and tab stops of the paragraphs at the caret, as the ruler
// shows and edits them, and the link between a control and its ruler.
#include "platform/TextControl.h"

#include "platform/ControlError.h"
#include "platform/Ruler.h"
#include "platform/rtf/Units.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <iterator>

namespace platform {
namespace {

const QString kInvalidValue = QStringLiteral("Invalid property value");

// Qt's kinds of stop in the order TabType numbers them from 1.
constexpr QTextOption::TabType kTabKinds[] = {QTextOption::LeftTab, QTextOption::RightTab,
                                              QTextOption::CenterTab, QTextOption::DelimiterTab};

int tabTypeOf(const QTextOption::Tab &tab)
{
    const auto *kind = std::find(std::begin(kTabKinds), std::end(kTabKinds), tab.type);
    return kind == std::end(kTabKinds) ? 1 : int(kind - std::begin(kTabKinds)) + 1;
}

int twips(qreal pixels) { return rtf::pixelsToTwips(pixels); }

// Qt counts a paragraph's stops from its left indent; the ruler counts them
// from the text area's edge.
int stopTwips(const QTextOption::Tab &tab, const QTextBlockFormat &format)
{
    return twips(format.leftMargin() + tab.position);
}

QTextOption::Tab qtStop(int position, int type, int leftIndent)
{
    const QTextOption::TabType kind = kTabKinds[type - 1];
    return QTextOption::Tab(rtf::twipsToPixels(position - leftIndent), kind,
                            kind == QTextOption::DelimiterTab ? QChar(u'.') : QChar());
}

void setStops(QTextBlockFormat &format, QList<QTextOption::Tab> stops)
{
    std::sort(stops.begin(), stops.end(),
              [](const QTextOption::Tab &a, const QTextOption::Tab &b) { return a.position < b.position; });
    if (stops.isEmpty())
        format.clearProperty(QTextFormat::TabPositions);
    else
        format.setTabPositions(stops);
}

// Every paragraph the selection touches (the caret's when nothing is
// selected) gets `change` made to its format, all as one undo step.
template <typename Change>
void changeParagraphs(QTextDocument *document, const QTextCursor &selection, Change change)
{
    // Undo puts the caret back where the edit block began: at the caret.
    QTextCursor edit(document);
    edit.setPosition(selection.position());
    edit.beginEditBlock();
    const QTextBlock last = document->findBlock(selection.selectionEnd());
    for (QTextBlock block = document->findBlock(selection.selectionStart()); block.isValid();
         block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        change(format);
        // Unchanged paragraphs stay out of the undo step.
        if (format != block.blockFormat()) {
            edit.setPosition(block.position());
            edit.setBlockFormat(format);
        }
        if (block == last)
            break;
    }
    edit.endEditBlock();
}

} // namespace

void TextControl::SetRuler(Ruler *ruler)
{
    // A ruler shows one control at a time: let go of the old one only if it
    // is still showing this control.
    if (ruler_ && ruler_ != ruler && ruler_->attached() == this)
        ruler_->attach(nullptr);
    ruler_ = ruler;
    if (ruler_)
        ruler_->attach(this);
}

ParagraphRuler TextControl::paragraphRuler() const
{
    const QTextBlockFormat format = document()->findBlock(textCursor().selectionStart()).blockFormat();
    ParagraphRuler paragraph;
    paragraph.leftIndent = twips(format.leftMargin());
    paragraph.rightIndent = twips(format.rightMargin());
    paragraph.firstLineIndent = twips(format.textIndent());
    for (const QTextOption::Tab &tab : format.tabPositions())
        paragraph.tabs.append(TabStop{stopTwips(tab, format), tabTypeOf(tab)});
    std::sort(paragraph.tabs.begin(), paragraph.tabs.end(),
              [](const TabStop &a, const TabStop &b) { return a.position < b.position; });
    return paragraph;
}

void TextControl::SetParagraphIndents(int left, int firstLine, int right)
{
    if (left < 0 || right < 0 || left + firstLine < 0)
        throw ControlError(kInvalidProperty, kInvalidValue);
    changeParagraphs(document(), textCursor(), [&](QTextBlockFormat &format) {
        if (twips(format.leftMargin()) != left) {
            // Stops stay where they are on the page, so their distance from
            // the indent changes; those the indent passes over go with it.
            QList<QTextOption::Tab> stops;
            for (const QTextOption::Tab &tab : format.tabPositions()) {
                const int position = stopTwips(tab, format);
                if (position > left)
                    stops.append(qtStop(position, tabTypeOf(tab), left));
            }
            if (format.hasProperty(QTextFormat::TabPositions))
                setStops(format, stops);
            format.setLeftMargin(rtf::twipsToPixels(left));
        }
        if (twips(format.textIndent()) != firstLine)
            format.setTextIndent(rtf::twipsToPixels(firstLine));
        if (twips(format.rightMargin()) != right)
            format.setRightMargin(rtf::twipsToPixels(right));
    });
}

void TextControl::AddTabStop(int position, int type)
{
    if (position < 0 || type < 1 || type > 4)
        throw ControlError(kInvalidProperty, kInvalidValue);
    changeParagraphs(document(), textCursor(), [&](QTextBlockFormat &format) {
        const int left = twips(format.leftMargin());
        // Qt counts stops from the left indent, so one at or before it is
        // never reached: that paragraph goes without.
        if (position <= left)
            return;
        QList<QTextOption::Tab> stops = format.tabPositions();
        stops.removeIf([&](const QTextOption::Tab &tab) { return stopTwips(tab, format) == position; });
        stops.append(qtStop(position, type, left));
        setStops(format, stops);
    });
}

void TextControl::RemoveTabStop(int position)
{
    changeParagraphs(document(), textCursor(), [&](QTextBlockFormat &format) {
        QList<QTextOption::Tab> stops = format.tabPositions();
        if (stops.removeIf([&](const QTextOption::Tab &tab) { return stopTwips(tab, format) == position; }) > 0)
            setStops(format, stops);
    });
}

} // namespace platform
