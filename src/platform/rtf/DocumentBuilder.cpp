#include "DocumentBuilder.h"

#include <utility>

#include "ColorTable.h"
#include "DocumentObjects.h"
#include "TableDefinition.h"
#include "Units.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>

namespace rtf {
namespace {

// Edges this close are one: writers round widths their own way.
constexpr int kEdgeTolerance = 8;

QTextTableCellFormat cellFormat(QTextTableCellFormat f, const CellDefinition &cell, const RowDefinition &row,
                                const ColorTable *colors)
{
    const auto color = [colors](int index) {
        const QColor c = colors && index > 0 ? colors->at(index) : QColor();
        return c.isValid() ? c : QColor(Qt::black);
    };
    const BorderSide &left = cell.borders[kLeft], &top = cell.borders[kTop], &right = cell.borders[kRight],
                     &bottom = cell.borders[kBottom];
    const auto width = [](const BorderSide &b) { return b.on ? std::max(0.5, twipsToPixels(b.width)) : 0.0; };
    const auto style = [](const BorderSide &b) {
        return b.on ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None;
    };
    f.setLeftBorder(width(left));
    f.setTopBorder(width(top));
    f.setRightBorder(width(right));
    f.setBottomBorder(width(bottom));
    f.setLeftBorderStyle(style(left));
    f.setTopBorderStyle(style(top));
    f.setRightBorderStyle(style(right));
    f.setBottomBorderStyle(style(bottom));
    f.setLeftBorderBrush(color(left.color));
    f.setTopBorderBrush(color(top.color));
    f.setRightBorderBrush(color(right.color));
    f.setBottomBorderBrush(color(bottom.color));
    if (cell.shading > 0 && colors && colors->at(cell.shading).isValid())
        f.setBackground(colors->at(cell.shading));
    else
        f.clearBackground();
    // Padding above and below a cell's text, where the row says so.
    if (row.padding[kTop] >= 0 && row.paddingUnit[kTop] == 3)
        f.setTopPadding(twipsToPixels(std::min(row.padding[kTop], 1440)));
    if (row.padding[kBottom] >= 0 && row.paddingUnit[kBottom] == 3)
        f.setBottomPadding(twipsToPixels(std::min(row.padding[kBottom], 1440)));
    return f;
}

} // namespace

DocumentBuilder::DocumentBuilder(const QTextCursor &cursor)
    : cursor_(cursor)
{
}

void DocumentBuilder::enter(bool inTable, bool content)
{
    if (beforeContent_)
        std::exchange(beforeContent_, {})();
    if (table_ && rowEnded_ && !inTable) {
        closeTable();
        return;
    }
    if (!table_ && inTable)
        openTable();
    if (table_)
        moveToCell(content);
}

void DocumentBuilder::openTable()
{
    // Qt puts a table after the paragraph the cursor is in, which stays. An
    // empty paragraph opened by the last \par is the place of the table
    // itself, so it goes, unless nothing precedes it in its frame.
    const QTextBlock block = cursor_.block();
    if (block.length() == 1 && block.previous().isValid()) {
        QTextCursor previous(block.previous());
        if (previous.currentFrame() == cursor_.currentFrame())
            cursor_.deletePreviousChar();
    }
    QTextTableFormat format;
    // The space between a cell's edge and its text, from the row that opens the table.
    double padding = 2;
    if (definition_ && definition_->padding[kLeft] >= 0 && definition_->paddingUnit[kLeft] == 3)
        padding = twipsToPixels(std::min(definition_->padding[kLeft], 1440));
    else if (definition_ && definition_->gap >= 0)
        padding = twipsToPixels(std::min(definition_->gap, 1440));
    format.setCellPadding(padding);
    format.setCellSpacing(0);
    // Borders belong to the cells, as the file gives them.
    format.setBorder(0);
    format.setBorderCollapse(true);
    table_ = cursor_.insertTable(1, 1, format);
    row_ = column_ = 0;
    cursorRow_ = cursorColumn_ = 0;
    rowEnded_ = rowHasCells_ = widthsSet_ = false;
    edges_.clear();
    cellColumns_.clear();
    cursor_ = table_->cellAt(0, 0).firstCursorPosition();
    startRow();
}

int DocumentBuilder::edgeIndex(int twips) const
{
    const auto it = std::lower_bound(edges_.begin(), edges_.end(), twips - kEdgeTolerance);
    if (it != edges_.end() && std::abs(*it - twips) <= kEdgeTolerance)
        return int(it - edges_.begin());
    return -1;
}

bool DocumentBuilder::addEdge(int twips)
{
    if (edgeIndex(twips) >= 0)
        return false;
    if (int(edges_.size()) >= kMaxColumns) {
        columnsCapped_ = true;
        return false;
    }
    const auto it = std::lower_bound(edges_.begin(), edges_.end(), twips);
    const int k = int(it - edges_.begin());
    edges_.insert(it, twips);
    if (k == int(edges_.size()) - 1) {
        // A new last column: the rows before end short of it.
        if (table_->columns() < int(edges_.size())) {
            table_->appendColumns(1);
            for (int r = 0; r < table_->rows(); ++r) {
                QTextTableCell cell = table_->cellAt(r, k);
                if (cell.row() == r && cell.column() == k)
                    cell.setFormat(QTextTableCellFormat());
            }
        }
        return true;
    }
    // The edge splits column k: the rows read so far keep one cell over both halves.
    table_->insertColumns(k + 1, 1);
    for (int r = 0; r < row_; ++r) {
        const QTextTableCell cell = table_->cellAt(r, k);
        if (cell.row() != r || cell.column() + cell.columnSpan() - 1 != k)
            continue; // spanned over the edge already, or its rows start above
        const QTextTableCell added = table_->cellAt(r, k + 1);
        if (added.row() == r && added.column() == k + 1)
            table_->mergeCells(r, cell.column(), cell.rowSpan(), cell.columnSpan() + 1);
    }
    return true;
}

void DocumentBuilder::applyWidths()
{
    QList<QTextLength> widths;
    int left = tableLeft_;
    for (int edge : edges_) {
        widths.append(QTextLength(QTextLength::FixedLength, twipsToPixels(std::max(edge - left, 1))));
        left = edge;
    }
    QTextTableFormat format = table_->format();
    format.setColumnWidthConstraints(widths);
    table_->setFormat(format);
    widthsSet_ = true;
}

void DocumentBuilder::startRow()
{
    cellColumns_.clear();
    if (!definition_ || definition_->cells.empty())
        return; // no definition yet: the cells go side by side as they come
    const RowDefinition &d = *definition_;
    // The row's cells as edges; a \clmrg cell widens the one before it.
    struct Span {
        int left, right, first;
    };
    std::vector<Span> spans;
    std::vector<int> spanOf(d.cells.size());
    int left = d.left;
    for (std::size_t i = 0; i < d.cells.size(); ++i) {
        // A cell that ends where the one before it does is still a cell of its own.
        const int right = std::max(d.cells[i].right, left + kEdgeTolerance + 1);
        if (d.cells[i].mergeNext && !spans.empty())
            spans.back().right = right;
        else
            spans.push_back({left, right, int(i)});
        spanOf[i] = int(spans.size()) - 1;
        left = right;
    }
    if (edges_.empty())
        tableLeft_ = d.left;
    bool changed = false;
    for (const Span &s : spans)
        changed |= addEdge(s.right);
    if (changed || !widthsSet_)
        applyWidths();

    const int columns = table_->columns();
    std::vector<int> startOf(spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const Span &s = spans[i];
        int before = s.left <= tableLeft_ + kEdgeTolerance ? -1 : edgeIndex(s.left);
        if (before < 0 && s.left > tableLeft_ + kEdgeTolerance)
            before = columns - 1; // past the last column there is room for: it takes the rest
        const int first = std::clamp(before + 1, 0, columns - 1);
        int last = edgeIndex(s.right);
        last = std::clamp(last < 0 ? columns - 1 : last, first, columns - 1);
        startOf[i] = first;
        QTextTableCell cell = table_->cellAt(row_, first);
        if (last > first && cell.row() == row_ && cell.columnSpan() < last - first + 1)
            table_->mergeCells(row_, first, 1, last - first + 1);
        cell = table_->cellAt(row_, first);
        if (cell.row() == row_ && cell.column() == first) {
            const QTextTableCellFormat current = cell.format().toTableCellFormat();
            const QTextTableCellFormat wanted = cellFormat(current, d.cells[std::size_t(s.first)], d, colors_);
            if (wanted != current)
                cell.setFormat(wanted);
        }
        // A cell that continues the one above joins it.
        if (d.cells[std::size_t(s.first)].verticalNext && row_ > 0) {
            const QTextTableCell above = table_->cellAt(row_ - 1, first);
            const QTextTableCell here = table_->cellAt(row_, first);
            if (above.column() == first && here.column() == first && above.columnSpan() == here.columnSpan())
                table_->mergeCells(above.row(), first, row_ - above.row() + 1, above.columnSpan());
        }
    }
    cellColumns_.resize(d.cells.size());
    for (std::size_t i = 0; i < d.cells.size(); ++i)
        cellColumns_[i] = startOf[std::size_t(spanOf[i])];
    // New cells and merges moved the text under the cursor: find the cell afresh.
    cursorRow_ = cursorColumn_ = -1;
}

void DocumentBuilder::trimSpareRows()
{
    const int used = row_ + 1;
    if (table_->rows() > used)
        table_->removeRows(used, table_->rows() - used);
}

void DocumentBuilder::closeTable()
{
    trimSpareRows();
    cursor_ = table_->lastCursorPosition();
    cursor_.movePosition(QTextCursor::NextBlock);
    table_ = nullptr;
    contentSinceParagraph_ = false;
}

void DocumentBuilder::moveToCell(bool content)
{
    if (rowEnded_ && row_ + 1 >= kMaxRows) {
        // Qt's tables slow down with size; a very long one goes on as a new table.
        rowsCapped_ = true;
        closeTable();
        openTable();
    }
    if (rowEnded_) {
        // Rows are added in ever larger batches: adding rows makes the table
        // re-index all its cells, which row by row would be quadratic. The
        // spare rows go when the table closes.
        if (row_ + 1 >= table_->rows())
            table_->appendRows(std::min(table_->rows(), kRowBatch));
        ++row_;
        column_ = 0;
        rowEnded_ = rowHasCells_ = false;
        startRow();
    }
    if (!cellColumns_.empty()) {
        // Cells past the definition go on in its last cell, each a paragraph of its own.
        const int target = cellColumns_[std::min<std::size_t>(std::size_t(column_), cellColumns_.size() - 1)];
        if (column_ >= int(cellColumns_.size()))
            columnsCapped_ = true;
        if (cursorRow_ == row_ && cursorColumn_ == target) {
            if (content && cursorCell_ != column_ && cursor_.block().length() > 1)
                cursor_.insertBlock();
        } else {
            cursor_ = table_->cellAt(row_, target).lastCursorPosition();
            cursorRow_ = row_;
            cursorColumn_ = target;
        }
        cursorCell_ = column_;
        return;
    }
    if (column_ >= table_->columns()) {
        if (column_ < kMaxColumns) {
            table_->appendColumns(column_ - table_->columns() + 1);
        } else {
            columnsCapped_ = true;
            column_ = table_->columns() - 1;
            if (cursorRow_ == row_ && cursorColumn_ == column_ && cursor_.block().length() > 1)
                cursor_.insertBlock();
            return;
        }
    }
    if (cursorRow_ != row_ || cursorColumn_ != column_) {
        cursor_ = table_->cellAt(row_, column_).lastCursorPosition();
        cursorRow_ = row_;
        cursorColumn_ = column_;
    }
}

void DocumentBuilder::applyBlock(const QTextBlockFormat &block, const QTextCharFormat &mark)
{
    QTextBlockFormat format = block;
    if (breakBefore_)
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    breakBefore_ = false;
    // A new paragraph starts with the formats of the one before, which is
    // most often what it ends with too; setting a format is not free.
    if (cursor_.blockFormat() != format)
        cursor_.setBlockFormat(format);
    QTextCharFormat wanted = mark;
    if (table_ && table_->cellAt(cursor_).firstPosition() == cursor_.block().position()) {
        // A cell's first paragraph mark is where Qt keeps the cell's own
        // format (borders, shading, spans): the mark takes it on.
        const QTextCharFormat cell = cursor_.blockCharFormat();
        const QMap<int, QVariant> properties = cell.properties();
        for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
            const int id = it.key();
            if ((id >= QTextFormat::TableCellRowSpan && id <= QTextFormat::TableCellRightBorderBrush)
                || id == QTextFormat::BackgroundBrush || id == QTextFormat::ObjectIndex)
                wanted.setProperty(id, it.value());
        }
    }
    if (cursor_.blockCharFormat() != wanted)
        cursor_.setBlockCharFormat(wanted);
}

void DocumentBuilder::text(const QString &text, const QTextCharFormat &format, bool inTable)
{
    enter(inTable);
    cursor_.insertText(text, format);
    contentSinceParagraph_ = true;
}

void DocumentBuilder::object(const QTextCharFormat &format, bool inTable)
{
    enter(inTable);
    cursor_.insertText(QString(QChar::ObjectReplacementCharacter), format);
    contentSinceParagraph_ = true;
}

void DocumentBuilder::paragraph(const QTextBlockFormat &block, const QTextCharFormat &mark, bool inTable)
{
    enter(inTable);
    applyBlock(block, mark);
    cursor_.insertBlock();
    contentSinceParagraph_ = false;
}

void DocumentBuilder::pageBreak(const QTextBlockFormat &block, const QTextCharFormat &mark, bool inTable)
{
    enter(inTable);
    if (table_) {
        paragraph(block, mark, inTable);
        return;
    }
    if (cursor_.block().length() > 1)
        paragraph(block, mark, inTable);
    breakBefore_ = true;
}

void DocumentBuilder::cell(const QTextBlockFormat &block, const QTextCharFormat &mark)
{
    enter(true, false);
    applyBlock(block, mark);
    ++column_;
    rowHasCells_ = true;
    contentSinceParagraph_ = false;
}

void DocumentBuilder::row(const std::vector<int> &cellRights)
{
    if (!table_ || !rowHasCells_)
        return;
    rowEnded_ = true;
    // A row defined after its cells (as some writers do) gives the widths at its end.
    if (widthsSet_ || cellRights.empty() || int(cellRights.size()) != table_->columns())
        return;
    QList<QTextLength> widths;
    int left = 0;
    for (int right : cellRights) {
        widths.append(QTextLength(QTextLength::FixedLength, twipsToPixels(std::max(right - left, 0))));
        left = right;
    }
    QTextTableFormat format = table_->format();
    format.setColumnWidthConstraints(widths);
    table_->setFormat(format);
    widthsSet_ = true;
}

void DocumentBuilder::finish(const QTextBlockFormat &block, const QTextCharFormat &mark, bool force)
{
    if (table_ && rowEnded_)
        closeTable();
    else if (table_)
        trimSpareRows();
    if (force || contentSinceParagraph_ || breakBefore_)
        applyBlock(block, mark);
}

} // namespace rtf
