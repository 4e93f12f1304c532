#include "platform/TextControl.h"
#include "platform/rtf/FontFace.h"

#include "platform/CommonDialog.h"
#include "platform/ControlError.h"
#include "platform/ObjectPainter.h"
#include "platform/layout/ColumnLayout.h"
#include "platform/TamilClipboard.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <limits>

namespace platform {
namespace {

const QString kInvalidValue = QStringLiteral("Invalid property value");

constexpr double kMinFontSize = 1;
constexpr double kMaxFontSize = 1638;

int alignmentCode(Qt::Alignment alignment)
{
    switch (alignment & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute) {
    case Qt::AlignRight: return 1;
    case Qt::AlignHCenter: return 2;
    case Qt::AlignJustify: return 3;
    default: return 0; // left, leading, or unset
    }
}

bool isObject(const QTextCharFormat &format)
{
    return format.objectType() != QTextFormat::NoObject || format.isImageFormat();
}

} // namespace

TextControl::TextControl(QWidget *parent) : EditControl(parent)
{
    // The view sets the document's page size itself; a fixed width keeps the
    // editor from resetting it on every resize.
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    // Margins belong to the page, drawn by the view, not to the document.
    document()->setDocumentMargin(0);
    document()->clearUndoRedoStacks();
    // Long paragraphs are laid out a line at a time, so that a key costs as
    // much at the end of a pasted page-long paragraph as in a short one.
    document()->setDocumentLayout(new layout::ColumnLayout(document()));
    // Pictures and files register with the layout just set, which draws them.
    objects_ = new ObjectPainter(this);
    objects_->install(document());
    // The pointer shows what a press on an object's handle would do.
    viewport()->setMouseTracking(true);
    takeOverViewSignals();
    applyPageToDocument();
    connect(this, &QTextEdit::cursorPositionChanged, this, &TextControl::notePosition);
    connect(this, &QTextEdit::textChanged, this, &TextControl::notePosition);
    connect(this, &TextControl::positionChanged, this, &TextControl::restartCaretBlink);
    // The editor repaints a changed selection by line rectangles of Qt's
    // layout, which has none for the long paragraphs.
    connect(this, &QTextEdit::selectionChanged, this, [this] {
        const QTextCursor c = textCursor();
        if (columnLayout()->laysOut(c.block()) || columnLayout()->laysOut(document()->findBlock(c.anchor())))
            viewport()->update();
    });
}

layout::ColumnLayout *TextControl::columnLayout() const
{
    return static_cast<layout::ColumnLayout *>(document()->documentLayout());
}

void TextControl::notePosition()
{
    // No copy of the caret is held while others hear of the move: one that
    // outlives the caret's own would be freed under a document being cleared.
    int position = 0, anchor = 0;
    {
        const QTextCursor c = textCursor();
        position = c.position();
        anchor = c.anchor();
    }
    const int revision = document()->revision();
    if (position == lastPosition_ && anchor == lastAnchor_ && revision == lastRevision_)
        return;
    lastPosition_ = position;
    lastAnchor_ = anchor;
    lastRevision_ = revision;
    emit positionChanged();
}

QFont TextControl::effectiveFont(const QTextCharFormat &format) const
{
    return format.font().resolve(document()->defaultFont());
}

QVariant TextControl::commonCharValue(
    const std::function<QVariant(const QTextCharFormat &)> &read) const
{
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return read(c.charFormat());

    // Walks the fragments of the paragraphs the selection touches; the
    // paragraph breaks themselves carry no text format of their own.
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    QVariant common;
    bool seen = false;
    for (QTextBlock block = document()->findBlock(start);
         block.isValid() && block.position() < end; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = fragment.position();
            if (from >= end)
                break;
            if (from + fragment.length() <= start)
                continue;
            const QVariant value = read(fragment.charFormat());
            if (!seen) {
                common = value;
                seen = true;
            } else if (value != common) {
                return QVariant();
            }
        }
    }
    if (seen)
        return common;
    // Only paragraph breaks are selected: report what typing there would use.
    QTextCursor at(document());
    at.setPosition(start);
    return read(at.charFormat());
}

void TextControl::mergeFormat(const QTextCharFormat &format)
{
    // With nothing selected this sets the format typing will use.
    mergeCurrentCharFormat(format);
}

QVariant TextControl::FontName() const
{
    const QString fallback = document()->defaultFont().family();
    return commonCharValue([&fallback](const QTextCharFormat &f) {
        const QStringList families = f.fontFamilies().toStringList();
        return QVariant(families.isEmpty() || families.first().isEmpty() ? fallback
                                                                       : families.first());
    });
}

bool TextControl::caretOnText() const
{
    int position = 0, anchor = 0, blockLength = 0;
    bool atBlockStart = false;
    {
        const QTextCursor c = textCursor();
        position = c.position();
        anchor = c.anchor();
        blockLength = c.block().length();
        atBlockStart = c.atBlockStart();
    }
    const QTextDocument *doc = document();
    if (position != anchor) {
        // Some character that is neither an object nor a paragraph's end;
        // a selection of text finds one at once.
        for (int at = std::min(position, anchor); at < std::max(position, anchor); ++at) {
            const QChar c = doc->characterAt(at);
            if (c != QChar::ObjectReplacementCharacter && c != QChar::ParagraphSeparator && c != u'\n')
                return true;
        }
        return false;
    }
    if (blockLength <= 1)
        return false;
    // Typing takes the format of the character before the caret; at a
    // paragraph's start, of the first one.
    return doc->characterAt(atBlockStart ? position : position - 1) != QChar::ObjectReplacementCharacter;
}

void TextControl::SetFontName(const QString &family)
{
    mergeFormat(rtf::fontFaceChange(family));
}

QVariant TextControl::FontSize() const
{
    return commonCharValue([this](const QTextCharFormat &f) {
        const double points = f.fontPointSize();
        return QVariant(points > 0 ? points : document()->defaultFont().pointSizeF());
    });
}

void TextControl::SetFontSize(const QString &points)
{
    bool ok = false;
    const double size = points.trimmed().toDouble(&ok);
    if (!ok || !(size >= kMinFontSize && size <= kMaxFontSize))
        throw ControlError(kInvalidProperty, kInvalidValue);
    QTextCharFormat f;
    f.setFontPointSize(size);
    mergeFormat(f);
}

QVariant TextControl::FontBold() const
{
    return commonCharValue([this](const QTextCharFormat &f) {
        return QVariant(effectiveFont(f).bold());
    });
}

void TextControl::SetFontBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeFormat(f);
}

QVariant TextControl::FontItalic() const
{
    return commonCharValue([this](const QTextCharFormat &f) {
        return QVariant(effectiveFont(f).italic());
    });
}

void TextControl::SetFontItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeFormat(f);
}

QVariant TextControl::FontUnderline() const
{
    return commonCharValue([this](const QTextCharFormat &f) {
        if (f.hasProperty(QTextFormat::TextUnderlineStyle))
            return QVariant(f.underlineStyle() != QTextCharFormat::NoUnderline);
        return QVariant(effectiveFont(f).underline());
    });
}

void TextControl::SetFontUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeFormat(f);
}

QVariant TextControl::FontStrikeThru() const
{
    return commonCharValue([this](const QTextCharFormat &f) {
        return QVariant(effectiveFont(f).strikeOut());
    });
}

void TextControl::SetFontStrikeThru(bool on)
{
    QTextCharFormat f;
    f.setFontStrikeOut(on);
    mergeFormat(f);
}

QVariant TextControl::ForeColor() const
{
    const QColor fallback = palette().color(QPalette::Text);
    return commonCharValue([&fallback](const QTextCharFormat &f) {
        const QBrush brush = f.foreground();
        return QVariant(brush.style() == Qt::NoBrush ? fallback : brush.color());
    });
}

void TextControl::SetForeColor(const QColor &c)
{
    QTextCharFormat f;
    f.setForeground(c);
    mergeFormat(f);
}

QVariant TextControl::TextBkColor() const
{
    // Text without a background of its own shows the page's colour.
    const QColor fallback = palette().color(QPalette::Base);
    return commonCharValue([&fallback](const QTextCharFormat &f) {
        const QBrush brush = f.background();
        return QVariant(brush.style() == Qt::NoBrush ? fallback : brush.color());
    });
}

void TextControl::SetTextBkColor(const QColor &c)
{
    QTextCharFormat f;
    f.setBackground(c);
    mergeFormat(f);
}

QVariant TextControl::Alignment() const
{
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return alignmentCode(c.blockFormat().alignment());
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    QTextBlock block = document()->findBlock(c.selectionStart());
    const int code = alignmentCode(block.blockFormat().alignment());
    while (block != last) {
        block = block.next();
        if (!block.isValid())
            break;
        if (alignmentCode(block.blockFormat().alignment()) != code)
            return QVariant();
    }
    return code;
}

void TextControl::SetAlignment(int code)
{
    static constexpr Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignRight,
                                                    Qt::AlignHCenter, Qt::AlignJustify};
    if (code < 0 || code > 3)
        throw ControlError(kInvalidProperty, kInvalidValue);
    QTextBlockFormat f;
    f.setAlignment(kAlignments[code]);
    QTextCursor c = textCursor();
    c.mergeBlockFormat(f);
}

void TextControl::SetTabType(int type)
{
    if (type < 1 || type > 4)
        throw ControlError(kInvalidProperty, kInvalidValue);
    tabType_ = type;
}

void TextControl::setPageLength(int rtf::PageSetup::*length, int twips, int least)
{
    if (twips < least)
        throw ControlError(kInvalidProperty, kInvalidValue);
    page_.*length = twips;
    applyPageToDocument();
}

void TextControl::SetPageWidth(int twips) { setPageLength(&rtf::PageSetup::paperWidth, twips, 1); }
void TextControl::SetPageHeight(int twips) { setPageLength(&rtf::PageSetup::paperHeight, twips, 1); }
void TextControl::SetPageMarginL(int twips) { setPageLength(&rtf::PageSetup::marginLeft, twips, 0); }
void TextControl::SetPageMarginT(int twips) { setPageLength(&rtf::PageSetup::marginTop, twips, 0); }
void TextControl::SetPageMarginR(int twips) { setPageLength(&rtf::PageSetup::marginRight, twips, 0); }
void TextControl::SetPageMarginB(int twips) { setPageLength(&rtf::PageSetup::marginBottom, twips, 0); }

void TextControl::SetRightMargin(int twips)
{
    if (twips <= 0)
        throw ControlError(kInvalidProperty, kInvalidValue);
    rightMargin_ = twips;
    applyPageToDocument();
}

void TextControl::SetViewMode(int mode)
{
    if (mode != 0 && mode != 1)
        throw ControlError(kInvalidProperty, kInvalidValue);
    if (mode == viewMode_)
        return;
    viewMode_ = mode;
    applyPageToDocument();
    ensureCursorVisible();
}

void TextControl::SetZoomFactor(int percent)
{
    if (percent < 10 || percent > 400)
        throw ControlError(kInvalidProperty, kInvalidValue);
    if (percent == zoom_)
        return;
    zoom_ = percent;
    applyPageToDocument();
    ensureCursorVisible();
}

void TextControl::SetTableGridLines(bool on)
{
    if (gridLines_ == on)
        return;
    gridLines_ = on;
    viewport()->update();
}

int TextControl::TableAtInputPos() const
{
    const QTextTable *table = textCursor().currentTable();
    return table ? table->objectIndex() + 1 : 0;
}

bool TextControl::TableCanInsert() const
{
    if (ObjectCurrent())
        return false;
    const QTextCursor c = textCursor();
    QTextCursor first(document());
    first.setPosition(c.selectionStart());
    QTextCursor last(document());
    last.setPosition(c.selectionEnd());
    // Not inside a table: a table in a cell would not survive saving, which
    // writes a cell's tables as its paragraphs.
    if (first.currentTable() || last.currentTable())
        return false;
    // A selection that starts and ends outside tables may still hold one.
    for (QTextBlock block = first.block(); block.isValid() && block.position() < last.position();
         block = block.next()) {
        if (QTextCursor(block).currentTable())
            return false;
    }
    return true;
}

bool TextControl::ObjectCurrent() const
{
    const QTextCursor c = textCursor();
    if (c.hasSelection()) {
        if (c.selectionEnd() - c.selectionStart() != 1)
            return false;
        QTextCursor at(document());
        at.setPosition(c.selectionEnd());
        return document()->characterAt(c.selectionStart()) == QChar::ObjectReplacementCharacter
            && isObject(at.charFormat());
    }
    if (c.position() == 0
        || document()->characterAt(c.position() - 1) != QChar::ObjectReplacementCharacter)
        return false;
    QTextCursor at(document());
    at.setPosition(c.position());
    return isObject(at.charFormat());
}

void TextControl::FontDialog()
{
    const QTextCursor c = textCursor();
    QTextCharFormat current = c.charFormat();
    if (c.hasSelection()) {
        // The dialog opens on the selection's first character.
        QTextCursor first(document());
        first.setPosition(c.selectionStart() + 1);
        current = first.charFormat();
    }
    CommonDialog dialog(this);
    dialog.CancelError = true;
    dialog.Font = effectiveFont(current);
    dialog.ShowFont(); // throws 32755 on cancel

    const QFont &font = dialog.Font;
    QTextCharFormat f = rtf::fontFaceChange(font.family());
    if (font.pointSizeF() > 0)
        f.setFontPointSize(font.pointSizeF());
    f.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(font.italic());
    f.setFontUnderline(font.underline());
    f.setFontStrikeOut(font.strikeOut());
    mergeFormat(f);
}

void TextControl::Undo()
{
    undo();
}

void TextControl::Cut()
{
    cut();
}

void TextControl::Copy()
{
    copy();
}

void TextControl::Paste()
{
    paste();
}

void TextControl::PasteAsUnicode()
{
    if (isReadOnly())
        return;
    if (const QMimeData *data = QGuiApplication::clipboard()->mimeData()) {
        QTextCursor c = textCursor();
        documents::pasteMimeData(c, *data, documents::PasteScript::Unicode);
        setTextCursor(c);
        ensureCursorVisible();
        emit positionChanged();
    }
}

QMimeData *TextControl::createMimeDataFromSelection() const
{
    QMimeData *data = documents::mimeDataFromSelection(textCursor());
    addObjectsToMimeData(*data);
    return data;
}

bool TextControl::canInsertFromMimeData(const QMimeData *source) const
{
    return source && documents::canPasteMimeData(*source); // objects travel as RTF too
}

void TextControl::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly() || pasteObjects(*source))
        return;
    QTextCursor c = textCursor();
    documents::pasteMimeData(c, *source, documents::PasteScript::Glyphs);
    setTextCursor(c);
    ensureCursorVisible();
    // The paste may leave the caret typing in another font than the last
    // character's, with the caret where it was last reported.
    emit positionChanged();
}

void TextControl::SelectAll()
{
    selectAll();
}

namespace {

// The top of a table row's text, as the layout places it.
qreal rowTop(QAbstractTextDocumentLayout *layout, QTextTable *table, int row)
{
    return layout->blockBoundingRect(table->cellAt(row, 0).firstCursorPosition().block()).top();
}

// The frames of the document's column whose text may show in `visible`:
// the paint asks about those alone, whatever the number of tables.
QList<QTextFrame *> framesIn(QTextDocument *document, const QRectF &visible)
{
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const int top = layout->hitTest(visible.topLeft(), Qt::FuzzyHit);
    const int foot = layout->hitTest(visible.bottomRight(), Qt::FuzzyHit);
    return layout::ColumnLayout::framesReaching(document, std::max(top, 0),
                                                foot < 0 ? std::numeric_limits<int>::max() - 1 : foot);
}

} // namespace

void TextControl::paintGridLines(QPainter &painter, const QRectF &visible)
{
    // The layout gives the table's outline and each cell's text; a cell's
    // edges lie half the cell spacing plus the padding outside its text.
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    painter.setPen(QPen(QColor(192, 192, 192), 0));

    QList<QTextFrame *> frames = framesIn(document(), visible);
    while (!frames.isEmpty()) {
        QTextFrame *frame = frames.takeFirst();
        frames += frame->childFrames();
        auto *table = qobject_cast<QTextTable *>(frame);
        if (!table)
            continue;
        const QRectF outline = layout->frameBoundingRect(table);
        if (!outline.intersects(visible))
            continue;
        // A table of the column layout's own knows its cells.
        if (const auto cells = columnLayout()->cellRects(table, visible)) {
            for (const QRectF &cell : *cells)
                painter.drawRect(cell);
            continue;
        }
        const QTextTableFormat format = table->format();
        const qreal gap = format.cellSpacing() / 2 + format.cellPadding() + format.border();
        // Only the rows in view are measured: the first whose next row starts
        // below the view's top, to the last that starts above its foot.
        const int rows = table->rows();
        const auto firstRowBelow = [&](int from, qreal y) {
            // Rows start in order down the page: a binary search.
            int lo = from, hi = rows;
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                if (rowTop(layout, table, mid) - gap <= y)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            return lo;
        };
        const int firstRow = firstRowBelow(1, visible.top()) - 1;
        const int endRow = std::max(firstRowBelow(firstRow, visible.bottom()), firstRow + 1);
        // Cells of one row share its top and bottom, whatever their text's height.
        QVector<qreal> top(rows, outline.bottom());
        QVector<qreal> bottom(rows, outline.top());
        QVector<QPair<QTextTableCell, QRectF>> cells;
        for (int row = firstRow; row < endRow; ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                // A spanning cell is taken at its own row, or at the first row
                // in view when it starts above it.
                if (cell.column() != column || (cell.row() != row && row != firstRow))
                    continue;
                QRectF text;
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    const QTextBlock block = it.currentBlock();
                    if (block.isValid())
                        text |= layout->blockBoundingRect(block);
                }
                if (text.isNull())
                    continue;
                const int last = std::min(rows, cell.row() + cell.rowSpan()) - 1;
                top[cell.row()] = std::min(top[cell.row()], text.top() - gap);
                bottom[last] = std::max(bottom[last], text.bottom() + gap);
                cells.append({cell, text});
            }
        }
        for (const auto &[cell, text] : cells) {
            const int last = std::min(rows, cell.row() + cell.rowSpan()) - 1;
            const QRectF edges(QPointF(text.left() - gap, top[cell.row()]),
                               QPointF(text.right() + gap, std::max(bottom[last], text.bottom())));
            painter.drawRect(edges.intersected(outline));
        }
    }
}

} // namespace platform
