/*
 * Lays out, measures, hit-tests and draws a table by running the text layout of each paragraph in
 * it. layoutAll must come first: it fixes the column widths, fills a grid of slots naming the cell
 * that owns each place, lays out the cells' text and then sums row heights and tops. After an
 * edit, relayout redoes one paragraph, shifts those below it in the cell and resizes rows only if
 * the cell's text height changed. Drawing and hit-testing only read that state, so it must match
 * the table's present rows and columns. A paragraph stores its place within its cell's text; the
 * row's top and the vertical alignment are added when its box is asked for.
 */
#include "platform/layout/TableBox.h"

#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <numeric>

namespace platform::layout {
namespace {

// Room a line takes down the cell, as its paragraph's line spacing has it.
double advanceOf(const QTextLine &line, const QTextBlockFormat &format, double scaling)
{
    if (format.lineHeightType() == QTextBlockFormat::SingleHeight)
        return line.height();
    return format.lineHeight(line.height(), scaling);
}

// Height of a paragraph whose lines are laid out.
double heightOf(const QTextBlock &block, double scaling)
{
    // Lines are placed one under the other from 0, so the last line's top plus its advance is the
    // whole height, the same sum layoutBlock returns. Margins are not in it, and a paragraph
    // without lines counts as 0.
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return 0;
    const QTextLine last = layout->lineAt(layout->lineCount() - 1);
    return last.y() + advanceOf(last, block.blockFormat(), scaling);
}

// The paragraphs of a cell, first to last.
template <typename Visit>
void forEachBlock(const QTextTableCell &cell, Visit &&visit)
{
    // The last paragraph is visited before the loop stops, so a cell with one paragraph still gets
    // its visit. Without this stop the walk would run on into the next cell.
    const QTextBlock last = cell.lastCursorPosition().block();
    for (QTextBlock block = cell.firstCursorPosition().block(); block.isValid(); block = block.next()) {
        visit(block);
        if (block == last)
            break;
    }
}

} // namespace

// Nothing is measured here: until layoutAll runs, rows() and columns() are 0 and the height is 0.
TableBox::TableBox(QTextTable *table) : table_(table) {}

QTextBlock TableBox::firstBlock() const
{
    // Not by a cursor: making one asks the layout where the block is.
    return table_ ? table_->begin().currentBlock() : QTextBlock();
}

TableBox::Insets TableBox::insetsOf(const QTextTableCellFormat &format) const
{
    const double padding = table_->format().cellPadding();
    // A padding set on the cell wins over the table's, even when it is 0. With a border of 1, a
    // padding of 4 and a scaling of 2, the inset is (0.5 + 4) * 2 = 9.
    const auto pad = [&](QTextFormat::Property property) {
        return format.hasProperty(property) ? format.doubleProperty(property) : padding;
    };
    // Half of each border lies inside the cell.
    return {(format.leftBorder() / 2 + pad(QTextFormat::TableCellLeftPadding)) * scaling_,
            (format.topBorder() / 2 + pad(QTextFormat::TableCellTopPadding)) * scaling_,
            (format.rightBorder() / 2 + pad(QTextFormat::TableCellRightPadding)) * scaling_,
            (format.bottomBorder() / 2 + pad(QTextFormat::TableCellBottomPadding)) * scaling_};
}

void TableBox::layoutAll(double room, double scaling)
{
    // Set before any cell is measured, since insetsOf and layoutBlock both read it.
    scaling_ = scaling;
    const int columnCount = table_->columns();
    const int rowCount = table_->rows();
    const QList<QTextLength> constraints = table_->format().columnWidthConstraints();
    columnWidth_.assign(std::size_t(columnCount), 0);
    double taken = 0;
    int shared = 0;
    for (int c = 0; c < columnCount; ++c) {
        // A column past the end of the constraints gets a default length, which is variable, so it
        // joins those that share what is left.
        const QTextLength length = c < constraints.size() ? constraints[c] : QTextLength();
        if (length.type() == QTextLength::VariableLength) {
            ++shared;
            continue;
        }
        // Only fixed widths are scaled; a percentage is taken of the room as it was given.
        const double width = length.type() == QTextLength::FixedLength ? length.rawValue() * scaling : length.value(room);
        columnWidth_[std::size_t(c)] = width;
        taken += width;
    }
    // Variable columns were left at 0 above and split the rest evenly. In a room of 600 with a
    // fixed 100 and a column of 25% (150), two variable columns get (600 - 250) / 2 = 175 each; if
    // the others already fill the room, they get 0.
    for (double &width : columnWidth_) {
        if (width == 0 && shared > 0)
            width = std::max(0.0, room - taken) / shared;
    }
    // columns() is the size of this vector, and cellIndex multiplies by it, so it must have its
    // new size before any slot is stored or looked up.
    columnLeft_.assign(std::size_t(columnCount), 0);
    for (int c = 1; c < columnCount; ++c)
        columnLeft_[std::size_t(c)] = columnLeft_[std::size_t(c - 1)] + columnWidth_[std::size_t(c - 1)];

    textHeight_.assign(std::size_t(rowCount * columnCount), 0);
    slotOfBlock_.clear();
    slots_.assign(std::size_t(rowCount * columnCount), Slot{});
    // rows() is the size of this vector; sizeRows and holds count on it.
    rowTop_.assign(std::size_t(rowCount), 0);
    rowHeight_.assign(std::size_t(rowCount), 0);
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < columnCount; ++c) {
            const QTextTableCell cell = table_->cellAt(r, c);
            // For a place covered by a span, Qt returns the cell that covers it. Only the cell's
            // first place goes on, so each cell is laid out once.
            if (cell.row() != r || cell.column() != c)
                continue;
            const QTextTableCellFormat format = cell.format().toTableCellFormat();
            const Slot slot{r, c, cell.rowSpan(), cell.columnSpan(), insetsOf(format), format.verticalAlignment(),
                            format};
            // Every place a cell covers gets a copy of its slot, so a lookup at any of them leads
            // back to the cell's first row and column, where its text height is kept.
            for (int sr = r; sr < r + slot.rowSpan && sr < rowCount; ++sr) {
                for (int sc = c; sc < c + slot.columnSpan && sc < columnCount; ++sc)
                    slots_[std::size_t(cellIndex(sr, sc))] = slot;
            }
            textHeight_[std::size_t(cellIndex(r, c))] = layoutCell(cell, slot);
        }
    }
    // Needs the text height of every cell, so it comes after the whole grid is laid out.
    sizeRows(0);
}

double TableBox::textLeft(const Slot &slot) const
{
    return columnLeft_[std::size_t(slot.column)] + slot.insets.left;
}

// The right edge is that of the last column spanned, so a cell over columns 1 and 2 wraps its text
// at the end of column 2, less the inset.
double TableBox::textRight(const Slot &slot) const
{
    const std::size_t last = std::size_t(slot.column + slot.columnSpan - 1);
    return columnLeft_[last] + columnWidth_[last] - slot.insets.right;
}

double TableBox::layoutCell(const QTextTableCell &cell, const Slot &slot)
{
    const double left = textLeft(slot);
    const double right = textRight(slot);
    double y = 0;
    double bottomMargin = 0;
    bool first = true;
    const int index = cellIndex(slot.row, slot.column);
    forEachBlock(cell, [&](const QTextBlock &block) {
        // Recorded for each paragraph, since blockRect returns an empty box for one that is not in
        // the map.
        slotOfBlock_[block.fragmentIndex()] = index;
        const QTextBlockFormat format = block.blockFormat();
        // Neighbouring margins overlap rather than add up: a bottom margin of 6 followed by a top
        // margin of 10 leaves a gap of 10. The first top margin and the last bottom margin count
        // in full, and relayout has to follow the same rule for its heights to agree.
        y += first ? format.topMargin() : std::max(bottomMargin, format.topMargin());
        y += layoutBlock(block, left, y, right - left);
        bottomMargin = format.bottomMargin();
        first = false;
    });
    return y + bottomMargin;
}

double TableBox::layoutBlock(const QTextBlock &block, double left, double top, double width)
{
    const QTextDocument *document = block.document();
    const QTextBlockFormat format = block.blockFormat();
    QTextOption option = document->defaultTextOption();
    if (format.hasProperty(QTextFormat::BlockAlignment))
        option.setAlignment(format.alignment());
    option.setTabs(format.tabPositions());
    option.setWrapMode(format.nonBreakableLines() ? QTextOption::ManualWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout *layout = block.layout();
    layout->setTextOption(option);

    const double indent = format.leftMargin() + format.indent() * document->indentWidth();
    // At least 1, so that margins wider than a narrow cell still leave the lines a positive width.
    const double room = std::max(1.0, width - indent - format.rightMargin());
    double y = 0;
    layout->beginLayout();
    for (bool firstLine = true;; firstLine = false) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        // Only the first line is moved and narrowed by the text indent; a negative one starts it
        // further left and gives it more room.
        const double textIndent = firstLine ? format.textIndent() : 0;
        line.setLineWidth(std::max(1.0, room - textIndent));
        line.setPosition(QPointF(indent + textIndent, y));
        // The next line starts after the paragraph's line spacing, which can differ from the
        // line's own height.
        y += advanceOf(line, format, scaling_);
    }
    layout->endLayout();
    // x within the table, y within the cell's text: a row that moves leaves
    // its paragraphs where they are.
    layout->setPosition(QPointF(left, top));
    return y;
}

// Works from the grid laid out last, so a cell outside that grid is left alone and gives -1. The
// paragraphs above the edited one must have their lines and positions already, because its top is
// computed from the one before it.
int TableBox::relayout(const QTextBlock &block)
{
    const QTextTableCell cell = table_->cellAt(block.position());
    if (!holds(cell))
        return -1;
    const Slot &slot = slotAt(cell.row(), cell.column());
    const int index = cellIndex(slot.row, slot.column);
    const double left = textLeft(slot);
    const double width = textRight(slot) - left;
    // Where the paragraph starts: below the one before it in the cell (a
    // paragraph an edit made has no place yet).
    double top = block.blockFormat().topMargin();
    if (block.position() != cell.firstPosition()) {
        const QTextBlock previous = block.previous();
        top = previous.layout()->position().y() + heightOf(previous, scaling_)
              + std::max(previous.blockFormat().bottomMargin(), top);
    }
    slotOfBlock_[block.fragmentIndex()] = index;
    double bottom = top + layoutBlock(block, left, top, width);

    // The paragraphs below it in the cell move by what it grew.
    const QTextBlock last = cell.lastCursorPosition().block();
    double bottomMargin = block.blockFormat().bottomMargin();
    // The step to the next paragraph comes first inside the loop, so the cell's last paragraph is
    // handled too, and nothing runs when the edited one is itself the last.
    for (QTextBlock next = block; next != last;) {
        next = next.next();
        slotOfBlock_[next.fragmentIndex()] = index;
        const QTextBlockFormat format = next.blockFormat();
        QTextLayout *layout = next.layout();
        const double nextTop = bottom + std::max(bottomMargin, format.topMargin());
        // A paragraph without lines, such as one just split off, is laid out in full; the others
        // keep their lines and only get a new top.
        if (layout->lineCount() == 0) {
            bottom = nextTop + layoutBlock(next, left, nextTop, width);
        } else {
            layout->setPosition(QPointF(layout->position().x(), nextTop));
            bottom = nextTop + heightOf(next, scaling_);
        }
        bottomMargin = format.bottomMargin();
    }
    const double textHeight = bottom + bottomMargin;
    // With the same text height no row can change, so the row sums are skipped.
    if (textHeight == textHeight_[std::size_t(index)])
        return -1;
    textHeight_[std::size_t(index)] = textHeight;
    // sizeRows overwrites the heights, so the old ones are copied to find the first row that
    // differs.
    const std::vector<double> before = rowHeight_;
    // Starting at the cell's first row is enough: a cell counts in the last row it spans, so rows
    // above this one do not depend on it.
    sizeRows(slot.row);
    for (int row = slot.row; row < rows(); ++row) {
        if (rowHeight_[std::size_t(row)] != before[std::size_t(row)])
            return row;
    }
    // The rows kept their heights; the cell's text alone moved within it.
    return -1;
}

// Goes downwards, because each top is built from the row above and a spanning cell needs the final
// heights of its upper rows. Rows before `from` must already be right.
void TableBox::sizeRows(int from)
{
    for (int r = from; r < rows(); ++r) {
        double height = 0;
        for (int c = 0; c < columns(); ++c) {
            // Each cell counts in the last row it spans.
            const Slot &slot = slotAt(r, c);
            // The column test skips the copies of a slot in further columns, and the row test
            // waits for the cell's last row.
            if (slot.column != c || slot.row + slot.rowSpan - 1 != r)
                continue;
            double need = textHeight_[std::size_t(cellIndex(slot.row, c))] + slot.insets.top + slot.insets.bottom;
            // A cell over rows 0 and 1 that needs 80 in all, with row 0 at 30, asks 50 of row 1.
            // If the upper rows already hold it the need is negative, and the maximum, which
            // starts at 0, ignores it.
            for (int above = slot.row; above < r; ++above)
                need -= rowHeight_[std::size_t(above)];
            height = std::max(height, need);
        }
        rowHeight_[std::size_t(r)] = height;
        rowTop_[std::size_t(r)] = r == 0 ? 0 : rowTop_[std::size_t(r - 1)] + rowHeight_[std::size_t(r - 1)];
    }
}

double TableBox::width() const
{
    return columnLeft_.empty() ? 0 : columnLeft_.back() + columnWidth_.back();
}

double TableBox::height() const
{
    return rowTop_.empty() ? 0 : rowTop_.back() + rowHeight_.back();
}

QRectF TableBox::slotRect(const Slot &slot) const
{
    const std::size_t lastRow = std::size_t(slot.row + slot.rowSpan - 1);
    const std::size_t lastColumn = std::size_t(slot.column + slot.columnSpan - 1);
    const double left = columnLeft_[std::size_t(slot.column)];
    const double top = rowTop_[std::size_t(slot.row)];
    return QRectF(left, top, columnLeft_[lastColumn] + columnWidth_[lastColumn] - left,
                  rowTop_[lastRow] + rowHeight_[lastRow] - top);
}

// rows() and columns() are the counts of the last layout, not the table's present ones, so a cell
// in a row or column added since then is refused before it can index past the slots.
bool TableBox::holds(const QTextTableCell &cell) const
{
    return cell.isValid() && cell.row() < rows() && cell.column() < columns()
           && slots_.size() == std::size_t(rows() * columns());
}

QRectF TableBox::cellRect(const QTextTableCell &cell) const
{
    return holds(cell) ? slotRect(slotAt(cell.row(), cell.column())) : QRectF();
}

// Returns a null box for a paragraph the last layout did not record; draw relies on that to skip
// it.
QRectF TableBox::blockRect(const QTextBlock &block) const
{
    // Asked for every paragraph on every repaint and page count: found in
    // the map, not by asking Qt which cell holds it.
    const auto found = slotOfBlock_.find(block.fragmentIndex());
    const QTextLayout *layout = block.layout();
    if (found == slotOfBlock_.end() || !layout || std::size_t(found->second) >= slots_.size())
        return QRectF();
    const Slot &slot = slots_[std::size_t(found->second)];
    const Insets &in = slot.insets;
    const QRectF box = slotRect(slot);
    double textTop = box.top() + in.top;
    // What the row gives beyond the cell's own need. A box 100 high with insets of 5 and 5 and
    // text of 30 has 60 to spare: middle alignment moves the text down by 30, bottom alignment by
    // 60.
    const double spare = box.height() - in.top - in.bottom - textHeight_[std::size_t(found->second)];
    if (slot.verticalAlignment == QTextCharFormat::AlignMiddle)
        textTop += spare / 2;
    else if (slot.verticalAlignment == QTextCharFormat::AlignBottom)
        textTop += spare;
    const QPointF at = layout->position();
    return QRectF(at.x(), textTop + at.y(), box.right() - in.right - at.x(), heightOf(block, scaling_));
}

// Finds the last row whose top is not below `y`. With tops 0, 20 and 50, a `y` of 20 gives row 1,
// 60 gives row 2 and -5 gives row 0. With no rows it still gives 0, so callers check for an empty
// grid first.
int TableBox::rowAt(double y) const
{
    const auto it = std::upper_bound(rowTop_.begin(), rowTop_.end(), y);
    return std::max(0, int(it - rowTop_.begin()) - 1);
}

int TableBox::columnAt(double x) const
{
    const auto it = std::upper_bound(columnLeft_.begin(), columnLeft_.end(), x);
    return std::max(0, int(it - columnLeft_.begin()) - 1);
}

QList<QRectF> TableBox::cellRects(const QRectF &clip) const
{
    QList<QRectF> out;
    if (rows() == 0 || columns() == 0)
        return out;
    // Marked at the cell's first place, so a cell met in several rows or columns gives its whole
    // box once.
    std::vector<bool> seen(slots_.size(), false);
    for (int r = rowAt(clip.top()); r <= rowAt(clip.bottom()); ++r) {
        for (int c = 0; c < columns(); ++c) {
            const Slot &slot = slotAt(r, c);
            const std::size_t index = std::size_t(cellIndex(slot.row, slot.column));
            if (!seen[index]) {
                seen[index] = true;
                out.append(slotRect(slot));
            }
        }
    }
    return out;
}

int TableBox::hitTest(const QPointF &point) const
{
    if (rows() == 0 || columns() == 0)
        return table_->firstPosition();
    const QTextTableCell cell = table_->cellAt(rowAt(point.y()), columnAt(point.x()));
    int found = cell.firstPosition();
    forEachBlock(cell, [&](const QTextBlock &block) {
        const QRectF box = blockRect(block);
        // Each paragraph starting at or above the point replaces the earlier answer, so the lowest
        // such one wins and a point in a gap belongs to the paragraph above it. The first is never
        // skipped, which catches points above the text.
        if (point.y() < box.top() && block != cell.firstCursorPosition().block())
            return;
        const QTextLayout *layout = block.layout();
        const QPointF inside = point - box.topLeft();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // The last line takes whatever lies below it, so a point under the text still finds a
            // position near its `x`.
            if (inside.y() < line.y() + line.height() || i + 1 == layout->lineCount()) {
                found = block.position() + line.xToCursor(inside.x());
                break;
            }
        }
    });
    return found;
}

void TableBox::draw(QPainter *painter, const QPointF &origin, const QRectF &clip,
                    const QAbstractTextDocumentLayout::PaintContext &context) const
{
    if (rows() == 0 || columns() == 0)
        return;
    const int firstRow = rowAt(clip.top());
    const int lastRow = rowAt(clip.bottom());
    // Whole cells a selection takes in this table.
    struct CellSelection {
        int row, rows, column, columns;
        QTextCharFormat format;
    };
    std::vector<CellSelection> cellSelections;
    for (const QAbstractTextDocumentLayout::Selection &selection : context.selections) {
        // Only a selection of cells in this very table is turned into a range of rows and columns;
        // ordinary text selections are handled with the text below.
        if (selection.cursor.hasComplexSelection() && selection.cursor.currentTable() == table_) {
            CellSelection cells{0, 0, 0, 0, selection.format};
            selection.cursor.selectedTableCells(&cells.row, &cells.rows, &cells.column, &cells.columns);
            cellSelections.push_back(cells);
        }
    }

    painter->save();
    painter->translate(origin);
    // Shading and borders, a cell at a time; a cell spanning rows from above
    // the clip is drawn with its first row.
    int fromRow = firstRow;
    std::vector<bool> drawn(std::size_t(rows() * columns()), false);
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = 0; c < columns(); ++c) {
            const Slot &slot = slotAt(r, c);
            const int index = cellIndex(slot.row, slot.column);
            if (drawn[std::size_t(index)])
                continue;
            drawn[std::size_t(index)] = true;
            // With a cell over rows 2 to 5 and a clip starting in row 4, the text has to start
            // from row 2, or that cell's paragraphs would be missed.
            fromRow = std::min(fromRow, slot.row);
            const QRectF box = slotRect(slot);
            if (!box.intersects(clip))
                continue;
            const QTextTableCellFormat &format = slot.format;
            if (format.background().style() != Qt::NoBrush)
                painter->fillRect(box, format.background());
            // Painted over the cell's own shading but under its borders and text, which stay
            // visible.
            for (const CellSelection &s : cellSelections) {
                if (slot.row >= s.row && slot.row < s.row + s.rows && slot.column >= s.column
                    && slot.column < s.column + s.columns)
                    painter->fillRect(box, s.format.background());
            }
            const auto edge = [&](double width, const QBrush &brush, const QLineF &line) {
                if (width <= 0 || brush.style() == Qt::NoBrush)
                    return;
                // The pen is centred on the grid line, so half its width falls inside the cell,
                // the half that insetsOf leaves free.
                painter->setPen(QPen(brush, width * scaling_, Qt::SolidLine, Qt::FlatCap));
                painter->drawLine(line);
            };
            edge(format.topBorder(), format.topBorderBrush(), QLineF(box.topLeft(), box.topRight()));
            edge(format.bottomBorder(), format.bottomBorderBrush(), QLineF(box.bottomLeft(), box.bottomRight()));
            edge(format.leftBorder(), format.leftBorderBrush(), QLineF(box.topLeft(), box.bottomLeft()));
            edge(format.rightBorder(), format.rightBorderBrush(), QLineF(box.topRight(), box.bottomRight()));
        }
    }

    // The text: the rows' paragraphs come one after another in the document.
    const QTextDocument *document = table_->document();
    const int end = table_->cellAt(lastRow, columns() - 1).lastPosition();
    // Set after the borders, which leave their own pen in the painter.
    painter->setPen(context.palette.color(QPalette::Text));
    for (QTextBlock block = document->findBlock(table_->cellAt(fromRow, 0).firstPosition());
         block.isValid() && block.position() <= end; block = block.next()) {
        const QRectF at = blockRect(block);
        if (at.isNull() || at.top() > clip.bottom() || at.bottom() < clip.top())
            continue;
        QList<QTextLayout::FormatRange> ranges;
        for (const QAbstractTextDocumentLayout::Selection &selection : context.selections) {
            if (selection.cursor.hasComplexSelection())
                continue;
            const int start = std::max(selection.cursor.selectionStart(), block.position());
            // A block's length includes its separator, so a selection running past the paragraph's
            // end covers that place too.
            const int stop = std::min(selection.cursor.selectionEnd(), block.position() + block.length());
            if (start < stop)
                ranges.append({start - block.position(), stop - start, selection.format});
        }
        const Slot &slot = slots_[std::size_t(slotOfBlock_.at(block.fragmentIndex()))];
        // The layout adds its own position when it draws, so that is taken off first: a paragraph
        // at (5, 20) in its cell whose box starts at (5, 80) is drawn from (0, 60).
        block.layout()->draw(painter, at.topLeft() - block.layout()->position(), ranges, slotRect(slot));
    }
    painter->restore();
}

} // namespace platform::layout
