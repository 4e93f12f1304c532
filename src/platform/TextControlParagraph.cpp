// The indents and tab stops of the paragraphs at the caret, as the ruler
// shows and edits them, and the link between a control and its ruler.
#include "platform/TextControl.h"

#include "platform/ControlError.h"
#include "platform/ModalDialog.h"
#include "platform/ParagraphFormatDialog.h"
#include "platform/Ruler.h"
#include "platform/rtf/ParagraphProperties.h"
#include "platform/rtf/Units.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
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

namespace {

constexpr Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};

int alignmentOf(const QTextBlockFormat &format)
{
    switch (format.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute) {
    case Qt::AlignRight: return 1;
    case Qt::AlignHCenter: return 2;
    case Qt::AlignJustify: return 3;
    default: return 0;
    }
}

// Qt's proportional spacing in percent for the named spacings.
constexpr qreal kOneAndHalf = 150, kDouble = 200;

} // namespace

ParagraphAttributes TextControl::paragraphAttributes() const
{
    const QTextBlockFormat f = document()->findBlock(textCursor().selectionStart()).blockFormat();
    ParagraphAttributes a;
    a.alignment = alignmentOf(f);
    a.leftIndent = twips(f.leftMargin());
    a.rightIndent = twips(f.rightMargin());
    a.firstIndent = twips(f.textIndent());
    a.spaceBefore = twips(f.topMargin());
    a.spaceAfter = twips(f.bottomMargin());
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // Other proportions (from other programs) show as the nearest named one.
        a.lineSpacing = f.lineHeight() >= 175 ? ParagraphAttributes::Double
            : f.lineHeight() >= 125           ? ParagraphAttributes::OneAndHalf
                                              : ParagraphAttributes::Single;
        break;
    case QTextBlockFormat::FixedHeight:
        a.lineSpacing = ParagraphAttributes::Exactly;
        a.lineHeight = twips(f.lineHeight());
        break;
    case QTextBlockFormat::MinimumHeight:
        a.lineSpacing = ParagraphAttributes::AtLeast;
        a.lineHeight = twips(f.lineHeight());
        break;
    default:
        break;
    }
    a.keepTogether = rtf::keepsLinesTogether(f);
    a.pageBreakBefore = f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    return a;
}

void TextControl::SetParagraphAttributes(const ParagraphAttributes &a, unsigned fields)
{
    using P = ParagraphAttributes;
    const bool badIndent = ((fields & P::kLeftIndent) && a.leftIndent < 0)
        || ((fields & P::kRightIndent) && a.rightIndent < 0);
    const bool badSpace = ((fields & P::kSpaceBefore) && a.spaceBefore < 0)
        || ((fields & P::kSpaceAfter) && a.spaceAfter < 0);
    const bool badLine = (fields & P::kLineSpacing)
        && (a.lineSpacing < P::Single || a.lineSpacing > P::AtLeast
            || ((a.lineSpacing == P::Exactly || a.lineSpacing == P::AtLeast) && a.lineHeight <= 0));
    const bool badAlignment = (fields & P::kAlignment) && (a.alignment < 0 || a.alignment > 3);
    if (badIndent || badSpace || badLine || badAlignment)
        throw ControlError(kInvalidProperty, kInvalidValue);
    changeParagraphs(document(), textCursor(), [&](QTextBlockFormat &f) {
        if (fields & P::kAlignment)
            f.setAlignment(kAlignments[a.alignment]);
        if (fields & P::kLeftIndent)
            f.setLeftMargin(rtf::twipsToPixels(a.leftIndent));
        if (fields & P::kRightIndent)
            f.setRightMargin(rtf::twipsToPixels(a.rightIndent));
        if (fields & P::kFirstIndent)
            f.setTextIndent(rtf::twipsToPixels(a.firstIndent));
        if (fields & P::kSpaceBefore)
            f.setTopMargin(rtf::twipsToPixels(a.spaceBefore));
        if (fields & P::kSpaceAfter)
            f.setBottomMargin(rtf::twipsToPixels(a.spaceAfter));
        if (fields & P::kLineSpacing) {
            switch (a.lineSpacing) {
            case P::Single: f.setLineHeight(0, QTextBlockFormat::SingleHeight); break;
            case P::OneAndHalf: f.setLineHeight(kOneAndHalf, QTextBlockFormat::ProportionalHeight); break;
            case P::Double: f.setLineHeight(kDouble, QTextBlockFormat::ProportionalHeight); break;
            case P::Exactly: f.setLineHeight(rtf::twipsToPixels(a.lineHeight), QTextBlockFormat::FixedHeight); break;
            case P::AtLeast: f.setLineHeight(rtf::twipsToPixels(a.lineHeight), QTextBlockFormat::MinimumHeight); break;
            }
        }
        if (fields & P::kKeepTogether)
            rtf::setKeepLinesTogether(f, a.keepTogether);
        if (fields & P::kPageBreakBefore) {
            const auto others = f.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore;
            f.setPageBreakPolicy(a.pageBreakBefore ? others | QTextFormat::PageBreak_AlwaysBefore : others);
        }
    });
}

void TextControl::ParagraphDialog()
{
    ParagraphFormatDialog dialog(paragraphAttributes(), this);
    if (runModal(dialog) != QDialog::Accepted || dialog.changedFields() == 0)
        return;
    SetParagraphAttributes(dialog.attributes(), dialog.changedFields());
}

void TextControl::InsertPageBreak()
{
    QTextCursor c = textCursor();
    // A page cannot start inside a table's cell.
    if (c.currentTable() || isReadOnly())
        return;
    c.beginEditBlock();
    c.removeSelectedText();
    c.insertBlock();
    QTextBlockFormat f = c.blockFormat();
    f.setPageBreakPolicy(f.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    c.setBlockFormat(f);
    c.endEditBlock();
    setTextCursor(c);
    ensureCursorVisible();
}

} // namespace platform
