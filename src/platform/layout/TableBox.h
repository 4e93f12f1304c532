#pragma once
// A table laid out by the column layout itself. Qt's layout answers a key in
// any cell by laying out every cell of the table again (twice); here a key
// lays out the paragraph it changed, and when that changes the height of its
// row, the rows below move down by a sum.
//
// Geometry, in table coordinates (0, 0 at the table's top-left): columns
// take the widths the table's format gives (fixed, or a share of the room);
// cell borders lie across the grid lines, half on each side; a cell's text
// starts inside its border and padding; a row is as high as its tallest
// cell, and a cell that spans rows makes the last of them taller if needed.
#include "platform/layout/Room.h"

#include <QAbstractTextDocumentLayout>
#include <QPointer>
#include <QTextBlock>
#include <QTextTable>

#include <unordered_map>
#include <vector>

namespace platform::layout {

class TableBox : public Room {
public:
    explicit TableBox(QTextTable *table);

    QTextTable *table() const { return table_; }
    QTextBlock firstBlock() const override;

    // Lays every cell out for a table `room` wide at most.
    void layoutAll(double room, double scaling = 1);
    // After an edit inside one paragraph of a cell: lays that paragraph out
    // again. Returns the first row whose top or height changed (the rows
    // below it moved), or -1 when only the paragraph itself was redrawn.
    int relayout(const QTextBlock &block);

    double width() const;
    double height() const override;
    int rows() const { return int(rowTop_.size()); }
    int columns() const { return int(columnLeft_.size()); }
    // Where a row starts and how high it is.
    double rowTop(int row) const { return rowTop_[std::size_t(row)]; }
    double rowHeight(int row) const { return rowHeight_[std::size_t(row)]; }
    // The cell's box, from grid line to grid line; spans included.
    QRectF cellRect(const QTextTableCell &cell) const;
    // Where a paragraph of a cell is laid out; its layout's lines count from
    // the top-left of this box.
    QRectF blockRect(const QTextBlock &block) const;
    // The boxes of the cells crossing `clip`, each once.
    QList<QRectF> cellRects(const QRectF &clip) const;
    // The position nearest to a point.
    int hitTest(const QPointF &point) const override;

    // Draws the cells crossing `clip` (table coordinates) with the table's
    // top-left at `origin`: shading, borders, text, and the selections of
    // `context` (a selection of whole cells shades them).
    void draw(QPainter *painter, const QPointF &origin, const QRectF &clip,
              const QAbstractTextDocumentLayout::PaintContext &context) const override;

private:
    struct Insets {
        double left, top, right, bottom;
    };
    // The cell each place of the grid belongs to (row * columns + column):
    // asking Qt a cell's row or span walks the document each time.
    struct Slot {
        int row, column, rowSpan, columnSpan;
        Insets insets;
        int verticalAlignment;
        QTextTableCellFormat format; // shading and borders
    };
    // Border and padding between a cell's box and its text.
    Insets insetsOf(const QTextTableCellFormat &format) const;
    // Lays out the paragraphs of one cell from its top; returns their height.
    double layoutCell(const QTextTableCell &cell, const Slot &slot);
    const Slot &slotAt(int row, int column) const { return slots_[std::size_t(cellIndex(row, column))]; }
    double textLeft(const Slot &slot) const;
    double textRight(const Slot &slot) const;
    QRectF slotRect(const Slot &slot) const;
    double layoutBlock(const QTextBlock &block, double left, double top, double width);
    // Whether the cell is one of the grid laid out last.
    bool holds(const QTextTableCell &cell) const;
    // Row heights from the cells' heights, and the rows' tops from them.
    void sizeRows(int from);
    int cellIndex(int row, int column) const { return row * columns() + column; }
    int rowAt(double y) const;
    int columnAt(double x) const;

    QPointer<QTextTable> table_;
    double scaling_ = 1;
    std::vector<double> columnLeft_, columnWidth_;
    std::vector<double> rowTop_, rowHeight_;
    std::vector<Slot> slots_; // one for each place of the grid (row * columns + column)
    // The cell of each paragraph, by the paragraph's place in Qt's block map
    // (it stays while the paragraph lives).
    std::unordered_map<int, int> slotOfBlock_;
    // Height of each cell's text, at the cell's first row and column.
    std::vector<double> textHeight_;
};

} // namespace platform::layout
