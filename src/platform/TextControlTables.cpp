// Tables in the text control: inserting them, their rows, columns and merged
// cells, moving between cells with Tab, and their attributes.
#include "platform/TextControl.h"

#include "platform/ControlError.h"
#include "platform/ModalDialog.h"
#include "platform/TableAttributesDialog.h"
#include "platform/rtf/Units.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QSignalBlocker>

#include <optional>

#include <algorithm>

namespace platform {
namespace {

const QString kInvalidValue = QStringLiteral("Invalid property value");
const QString kNotInTable = QStringLiteral("The caret is not in a table");

// As many columns as the RTF reader takes in; rows are only limited by memory.
constexpr int kMaxColumns = 64;
constexpr int kMaxRows = 32767;
// The space between a cell's edge and its text in a new table.
constexpr double kNewCellPadding = 4;

// An edit that is one undo step.
struct EditBlock {
    explicit EditBlock(QTextDocument *document) : cursor(document) { cursor.beginEditBlock(); }
    ~EditBlock() { cursor.endEditBlock(); }
    QTextCursor cursor;
};

// The column widths in twips, whatever the table's constraints say.
QList<int> columnTwips(const QTextTable *table, int textWidthTwips)
{
    const int columns = table->columns();
    const QList<QTextLength> constraints = table->format().columnWidthConstraints();
    QList<int> widths;
    for (int c = 0; c < columns; ++c) {
        int width = textWidthTwips / std::max(1, columns);
        if (c < constraints.size()) {
            const QTextLength &length = constraints.at(c);
            if (length.type() == QTextLength::FixedLength)
                width = rtf::pixelsToTwips(length.rawValue());
            else if (length.type() == QTextLength::PercentageLength)
                width = int(textWidthTwips * length.rawValue() / 100.0);
        }
        widths.append(std::max(1, width));
    }
    return widths;
}

void setColumnTwips(QTextTable *table, const QList<int> &widths)
{
    QList<QTextLength> constraints;
    for (int w : widths)
        constraints.append(QTextLength(QTextLength::FixedLength, rtf::twipsToPixels(w)));
    QTextTableFormat format = table->format();
    format.setColumnWidthConstraints(constraints);
    table->setFormat(format);
}

bool isOrigin(const QTextTableCell &cell, int row, int column)
{
    return cell.row() == row && cell.column() == column;
}

void setBorders(QTextTableCellFormat &f, double width)
{
    const QTextFrameFormat::BorderStyle style =
        width > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None;
    f.setBorder(width);
    f.setTopBorderStyle(style);
    f.setLeftBorderStyle(style);
    f.setBottomBorderStyle(style);
    f.setRightBorderStyle(style);
    f.setBorderBrush(QBrush(Qt::black));
}

double widestBorder(const QTextTableCellFormat &f)
{
    double widest = 0;
    const struct {
        qreal width;
        QTextFrameFormat::BorderStyle style;
    } sides[] = {{f.topBorder(), f.topBorderStyle()},
                 {f.leftBorder(), f.leftBorderStyle()},
                 {f.bottomBorder(), f.bottomBorderStyle()},
                 {f.rightBorder(), f.rightBorderStyle()}};
    for (const auto &side : sides) {
        if (side.style != QTextFrameFormat::BorderStyle_None)
            widest = std::max(widest, double(side.width));
    }
    return widest;
}

} // namespace

void TextControl::TableInsert(int rows, int columns, int position)
{
    if (rows < 1 || rows > kMaxRows || columns < 1 || columns > kMaxColumns)
        throw ControlError(kInvalidProperty, kInvalidValue);
    if (position < -1 || position > textLength())
        throw ControlError(kInvalidCall, QStringLiteral("Invalid procedure call or argument"));
    QTextCursor c = textCursor();
    if (position >= 0) {
        c = QTextCursor(document());
        c.setPosition(position);
    } else if (!TableCanInsert()) {
        throw ControlError(kInvalidCall, QStringLiteral("A table cannot be inserted here"));
    }
    const int textWidth = std::max(1440, page_.paperWidth - page_.marginLeft - page_.marginRight);
    QTextTableFormat format;
    // No borders of its own: the grid lines show the cells on screen, and
    // the table prints as the user formats it.
    format.setBorder(0);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(kNewCellPadding);
    QList<int> widths;
    for (int i = 0; i < columns; ++i)
        widths.append(textWidth / columns);
    QList<QTextLength> constraints;
    for (int w : widths)
        constraints.append(QTextLength(QTextLength::FixedLength, rtf::twipsToPixels(w)));
    format.setColumnWidthConstraints(constraints);
    // Whoever follows the caret hears of it once, in the first cell: on its
    // way there the caret passes the paragraph after the table, which has
    // the document's default font.
    std::optional<QSignalBlocker> quiet;
    if (position < 0)
        quiet.emplace(this);
    c.beginEditBlock();
    c.removeSelectedText();
    // The cells type in the font at the caret, so that a table in Tamil
    // text takes Tamil.
    QTextCharFormat font;
    const QTextCharFormat here = c.charFormat();
    for (int property : {int(QTextFormat::FontFamilies), int(QTextFormat::FontFamily), int(QTextFormat::FontPointSize),
                         int(QTextFormat::ForegroundBrush)}) {
        if (here.hasProperty(property))
            font.setProperty(property, here.property(property));
    }
    QTextTable *table = c.insertTable(rows, columns, format);
    if (!font.properties().isEmpty()) {
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column)
                table->cellAt(row, column).firstCursorPosition().mergeBlockCharFormat(font);
        }
        // And the paragraph after it, where the text goes on.
        QTextCursor after = table->lastCursorPosition();
        if (after.movePosition(QTextCursor::NextBlock) && after.block().length() == 1)
            after.mergeBlockCharFormat(font);
    }
    c.endEditBlock();
    if (position < 0) {
        // The caret's own format says the font too: what reads it (the
        // font boxes) shows the table's, not the document's default.
        QTextCursor first = table->cellAt(0, 0).firstCursorPosition();
        if (!font.properties().isEmpty())
            first.setCharFormat(font);
        quiet.reset();
        setTextCursor(first);
        emit cursorPositionChanged(); // said once, even where the caret was already
    }
}

QTextTable *TextControl::tableAtSelection(int *firstRow, int *lastRow, int *firstColumn, int *lastColumn) const
{
    const QTextCursor c = textCursor();
    QTextCursor start(document());
    start.setPosition(c.selectionStart());
    QTextCursor end(document());
    end.setPosition(c.selectionEnd());
    QTextTable *table = start.currentTable();
    if (!table || end.currentTable() != table)
        return nullptr;
    int r0 = -1, rows = 0, c0 = -1, columns = 0;
    if (c.hasSelection())
        c.selectedTableCells(&r0, &rows, &c0, &columns);
    if (r0 < 0) {
        // One cell: the one the selection starts in, spans and all.
        const QTextTableCell cell = table->cellAt(start);
        r0 = cell.row();
        rows = cell.rowSpan();
        c0 = cell.column();
        columns = cell.columnSpan();
    }
    *firstRow = r0;
    *lastRow = r0 + std::max(1, rows) - 1;
    *firstColumn = c0;
    *lastColumn = c0 + std::max(1, columns) - 1;
    return table;
}

bool TextControl::TableCanDeleteLines() const
{
    int r0, r1, c0, c1;
    return tableAtSelection(&r0, &r1, &c0, &c1) != nullptr;
}

void TextControl::TableDeleteLines()
{
    int r0, r1, c0, c1;
    QTextTable *table = tableAtSelection(&r0, &r1, &c0, &c1);
    if (!table)
        return;
    const EditBlock edit(document());
    if (r0 == 0 && r1 == table->rows() - 1) {
        // Every row: the table goes, with nothing left of it.
        QTextCursor whole(document());
        whole.setPosition(table->firstPosition() - 1);
        whole.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
        whole.removeSelectedText();
        return;
    }
    table->removeRows(r0, r1 - r0 + 1);
}

void TextControl::TableInsertLines(bool below)
{
    int r0, r1, c0, c1;
    QTextTable *table = tableAtSelection(&r0, &r1, &c0, &c1);
    if (!table)
        throw ControlError(kInvalidCall, kNotInTable);
    const EditBlock edit(document());
    const int at = below ? r1 + 1 : r0;
    const int model = below ? r1 : r0 + 1; // the row beside the new one, after it is in
    table->insertRows(at, 1);
    // The new row's cells look like the ones beside them.
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell source = table->cellAt(model, column);
        QTextTableCell cell = table->cellAt(at, column);
        if (isOrigin(cell, at, column) && source.isValid())
            cell.setFormat(source.format().toTableCellFormat());
    }
}

void TextControl::TableInsertColumns(bool right)
{
    int r0, r1, c0, c1;
    QTextTable *table = tableAtSelection(&r0, &r1, &c0, &c1);
    if (!table)
        throw ControlError(kInvalidCall, kNotInTable);
    if (table->columns() >= kMaxColumns)
        throw ControlError(kInvalidProperty, kInvalidValue);
    const int textWidth = std::max(1440, page_.paperWidth - page_.marginLeft - page_.marginRight);
    QList<int> widths = columnTwips(table, textWidth);
    const int beside = right ? c1 : c0;
    const int at = right ? c1 + 1 : c0;
    // The new column takes half the width of the one beside it, so the table keeps its width.
    const int half = std::max(1, widths.at(beside) / 2);
    widths[beside] = std::max(1, widths.at(beside) - half);
    widths.insert(at, half);
    const EditBlock edit(document());
    table->insertColumns(at, 1);
    const int model = right ? c1 : c0 + 1;
    for (int row = 0; row < table->rows(); ++row) {
        const QTextTableCell source = table->cellAt(row, model);
        QTextTableCell cell = table->cellAt(row, at);
        if (isOrigin(cell, row, at) && source.isValid())
            cell.setFormat(source.format().toTableCellFormat());
    }
    setColumnTwips(table, widths);
}

void TextControl::TableDeleteColumns()
{
    int r0, r1, c0, c1;
    QTextTable *table = tableAtSelection(&r0, &r1, &c0, &c1);
    if (!table)
        throw ControlError(kInvalidCall, kNotInTable);
    const EditBlock edit(document());
    if (c0 == 0 && c1 == table->columns() - 1) {
        QTextCursor whole(document());
        whole.setPosition(table->firstPosition() - 1);
        whole.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
        whole.removeSelectedText();
        return;
    }
    const int textWidth = std::max(1440, page_.paperWidth - page_.marginLeft - page_.marginRight);
    QList<int> widths = columnTwips(table, textWidth);
    widths.remove(c0, c1 - c0 + 1);
    table->removeColumns(c0, c1 - c0 + 1);
    setColumnTwips(table, widths);
}

bool TextControl::TableCanMergeCells() const
{
    int r0, r1, c0, c1;
    const QTextTable *table = tableAtSelection(&r0, &r1, &c0, &c1);
    return table && textCursor().hasSelection() && (r1 > r0 || c1 > c0);
}

void TextControl::TableMergeCells()
{
    int r0, r1, c0, c1;
    QTextTable *table = tableAtSelection(&r0, &r1, &c0, &c1);
    if (!table || !(r1 > r0 || c1 > c0))
        throw ControlError(kInvalidCall, QStringLiteral("Select the cells to merge"));
    const EditBlock edit(document());
    table->mergeCells(r0, c0, r1 - r0 + 1, c1 - c0 + 1);
    setTextCursor(table->cellAt(r0, c0).firstCursorPosition());
}

bool TextControl::TableCanSplitCells() const
{
    const QTextTable *table = textCursor().currentTable();
    if (!table)
        return false;
    const QTextTableCell cell = table->cellAt(textCursor());
    return cell.rowSpan() > 1 || cell.columnSpan() > 1;
}

void TextControl::TableSplitCells()
{
    QTextTable *table = textCursor().currentTable();
    if (!table)
        throw ControlError(kInvalidCall, kNotInTable);
    const QTextTableCell cell = table->cellAt(textCursor());
    if (cell.rowSpan() == 1 && cell.columnSpan() == 1)
        return;
    const EditBlock edit(document());
    table->splitCell(cell.row(), cell.column(), 1, 1);
}

bool TextControl::moveBetweenCells(bool back)
{
    QTextTable *table = textCursor().currentTable();
    if (!table)
        return false;
    const QTextTableCell cell = table->cellAt(textCursor());
    int row = cell.row();
    int column = back ? cell.column() - 1 : cell.column() + cell.columnSpan();
    QTextTableCell target;
    while (!target.isValid()) {
        if (back && column < 0) {
            if (--row < 0)
                return true; // the first cell: Shift+Tab goes nowhere
            column = table->columns() - 1;
        } else if (!back && column >= table->columns()) {
            if (++row >= table->rows()) {
                // Tab in the last cell makes a new row, as in every word processor.
                TableInsertLines(true);
                table = textCursor().currentTable();
                target = table->cellAt(table->rows() - 1, 0);
                break;
            }
            column = 0;
        }
        const QTextTableCell candidate = table->cellAt(row, column);
        if (isOrigin(candidate, row, column))
            target = candidate;
        else
            column += back ? -1 : 1; // covered by a merged cell, passed already or to come
    }
    // The cell's text selected, so that typing replaces it.
    QTextCursor c = target.firstCursorPosition();
    c.setPosition(target.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    setTextCursor(c);
    return true;
}

TableAttributes TextControl::tableAttributes() const
{
    int r0, r1, c0, c1;
    const QTextTable *table = tableAtSelection(&r0, &r1, &c0, &c1);
    TableAttributes a;
    if (!table)
        return a;
    const int textWidth = std::max(1440, page_.paperWidth - page_.marginLeft - page_.marginRight);
    a.columnWidths = columnTwips(table, textWidth);
    a.firstColumn = c0;
    a.lastColumn = c1;
    a.cellPadding = rtf::pixelsToTwips(table->format().cellPadding());
    const QTextTableCellFormat first = table->cellAt(r0, c0).format().toTableCellFormat();
    const double border = std::max(widestBorder(first), double(table->format().border()));
    a.borders = border > 0;
    if (a.borders)
        a.borderWidth = rtf::pixelsToTwips(border);
    if (first.background().style() != Qt::NoBrush)
        a.background = first.background().color();
    return a;
}

void TextControl::SetTableAttributes(const TableAttributes &a, unsigned fields)
{
    int r0, r1, c0, c1;
    QTextTable *table = tableAtSelection(&r0, &r1, &c0, &c1);
    if (!table)
        throw ControlError(kInvalidCall, kNotInTable);
    if ((fields & kWidths) && a.columnWidths.size() != table->columns())
        throw ControlError(kInvalidProperty, kInvalidValue);
    for (int w : a.columnWidths) {
        if ((fields & kWidths) && w <= 0)
            throw ControlError(kInvalidProperty, kInvalidValue);
    }
    if (((fields & kPadding) && a.cellPadding < 0) || ((fields & kBorders) && a.borders && a.borderWidth <= 0))
        throw ControlError(kInvalidProperty, kInvalidValue);
    const EditBlock edit(document());
    if (fields & kWidths)
        setColumnTwips(table, a.columnWidths);
    if (fields & kPadding) {
        QTextTableFormat format = table->format();
        format.setCellPadding(rtf::twipsToPixels(a.cellPadding));
        table->setFormat(format);
    }
    if (fields & (kBorders | kBackground)) {
        if (fields & kBorders) {
            // The cells draw the borders; the table's own would frame it twice.
            QTextTableFormat format = table->format();
            format.setBorder(0);
            format.setBorderCollapse(true);
            table->setFormat(format);
        }
        for (int row = r0; row <= r1; ++row) {
            for (int column = c0; column <= c1; ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                if (!isOrigin(cell, row, column))
                    continue;
                QTextTableCellFormat f = cell.format().toTableCellFormat();
                if (fields & kBorders)
                    setBorders(f, a.borders ? rtf::twipsToPixels(a.borderWidth) : 0);
                if (fields & kBackground) {
                    if (a.background.isValid())
                        f.setBackground(a.background);
                    else
                        f.clearBackground();
                }
                cell.setFormat(f);
            }
        }
    }
}

void TextControl::TableAttrDialog()
{
    if (TableAtInputPos() == 0 || !TableCanDeleteLines())
        throw ControlError(kInvalidCall, kNotInTable);
    TableAttributesDialog dialog(tableAttributes(), this);
    if (runModal(dialog) != QDialog::Accepted)
        return;
    SetTableAttributes(dialog.attributes(), dialog.changedFields());
}

} // namespace platform
