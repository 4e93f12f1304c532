// The column layout's tables: which it lays out itself, and how an edit
// inside one reaches it without Qt's layout laying the whole table out.
#include "platform/layout/ColumnLayout.h"
#include "platform/layout/ParagraphText.h"
#include "platform/layout/QtLayout.h"
#include "platform/layout/TableBox.h"

#include <QPaintDevice>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace platform::layout {
namespace {

constexpr double kEverywhere = 1e9;

void setTableVisible(QTextTable *table, bool visible)
{
    const QTextDocument *document = table->document();
    for (QTextBlock b = document->findBlock(table->firstPosition()); b.isValid() && b.position() <= table->lastPosition();
         b = b.next())
        b.setVisible(visible);
}

bool overlaps(const QTextTable *table, int from, int to)
{
    return table->firstPosition() - 1 <= to && table->lastPosition() + 1 >= from;
}

} // namespace

TableBox *ColumnLayout::tableBox(const QTextFrame *frame) const
{
    if (!frame || tables_.empty())
        return nullptr;
    for (const auto &box : tables_) {
        if (box->table() == frame)
            return box.get();
    }
    return nullptr;
}

TableBox *ColumnLayout::tableOf(const QTextBlock &block) const
{
    if (tables_.empty() || !block.isValid())
        return nullptr;
    return tableBox(document()->frameAt(block.position()));
}

bool ColumnLayout::ownable(QTextTable *table) const
{
    if (!table || table->parentFrame() != document()->rootFrame() || !table->childFrames().isEmpty())
        return false;
    const QTextTableFormat format = table->format();
    if (!format.borderCollapse() || format.border() != 0 || format.cellSpacing() != 0)
        return false;
    const QTextDocument *doc = document();
    for (QTextBlock b = doc->findBlock(table->firstPosition()); b.isValid() && b.position() <= table->lastPosition();
         b = b.next()) {
        if (holdsObject(b, 0, b.length() - 1))
            return false;
    }
    return true;
}

std::optional<QList<QRectF>> ColumnLayout::cellRects(QTextTable *table, const QRectF &visible) const
{
    TableBox *box = tableBox(table);
    if (!box)
        return std::nullopt;
    const QPointF origin(box->left, topOf(indexOf(box)) + box->spacingAbove);
    QList<QRectF> out = box->cellRects(visible.translated(-origin));
    for (QRectF &cell : out)
        cell.translate(origin);
    return out;
}

double ColumnLayout::roomWidth() const
{
    const QTextDocument *doc = document();
    const QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    const double margins = frame.leftMargin() + frame.rightMargin() + 2 * (frame.border() + frame.padding());
    return doc->pageSize().width() < 0 ? kEverywhere : doc->pageSize().width() - margins;
}

double ColumnLayout::scaling() const
{
    const QPaintDevice *device = paintDevice();
    return device && device->logicalDpiY() != 96 ? device->logicalDpiY() / 96.0 : 1.0;
}

void ColumnLayout::reviewTables(int from, int to)
{
    // Tables gone from the document (an undone insert) go from here.
    const auto gone = std::remove_if(tables_.begin(), tables_.end(), [this](const std::unique_ptr<TableBox> &box) {
        if (box->table())
            return false;
        rooms_.erase(std::find(rooms_.begin(), rooms_.end(), box.get()));
        return true;
    });
    if (gone != tables_.end()) {
        tables_.erase(gone, tables_.end());
        roomDirty_ = true;
    }
    for (QTextFrame *frame : document()->rootFrame()->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(frame);
        if (!table || !overlaps(table, from, to))
            continue;
        TableBox *box = tableBox(table);
        const bool wanted = ownable(table);
        if (wanted && !box) {
            tables_.push_back(std::make_unique<TableBox>(table));
            box = tables_.back().get();
            rooms_.insert(rooms_.begin() + indexOf(box->firstBlock()), box);
        } else if (!wanted && box) {
            rooms_.erase(std::find(rooms_.begin(), rooms_.end(), box));
            tables_.erase(std::find_if(tables_.begin(), tables_.end(),
                                       [box](const std::unique_ptr<TableBox> &b) { return b.get() == box; }));
        }
        // New paragraphs of a table kept here are hidden from Qt's layout too.
        setTableVisible(table, !wanted);
        // Laid out now, so that whoever Qt's layout tells of the change meanwhile
        // finds every cell; again once Qt's layout has caught up, as it drops
        // the lines of the paragraphs a change reaches.
        if (wanted)
            box->layoutAll(roomWidth(), scaling());
        roomDirty_ = true;
    }
}

void ColumnLayout::layOutTables(int from, int to)
{
    for (const auto &box : tables_) {
        QTextTable *table = box->table();
        if (!overlaps(table, from, to))
            continue;
        const QRectF inner = qt_->tableBoundingRect(table);
        box->left = inner.left();
        box->innerHeight = inner.height();
        box->layoutAll(roomWidth(), scaling());
        roomDirty_ = true;
        emit update(QRectF(0, topOf(indexOf(box.get())) + box->spacingAbove, kEverywhere, box->height()));
    }
}

void ColumnLayout::tellQtOfTables()
{
    if (tablesEditedFrom_ < 0)
        return;
    // Qt's layout keeps where the paragraphs after a table start: told of an
    // empty change before the table, it counts them again.
    const int from = std::exchange(tablesEditedFrom_, -1);
    inChange_ = true;
    qt_->changed(from, 0, 0);
    inChange_ = false;
}

bool ColumnLayout::editedInCell(int from, int length)
{
    QTextDocument *doc = document();
    auto *table = qobject_cast<QTextTable *>(doc->frameAt(from));
    TableBox *box = tableBox(table);
    if (!box || table->rows() != box->rows() || table->columns() != box->columns())
        return false;
    const QTextTableCell cell = table->cellAt(from);
    // What an edit took away went from the same cell: the cells around it
    // are still there.
    if (!cell.isValid() || from < cell.firstPosition() || from + length > cell.lastPosition())
        return false;
    blockCount_ = doc->blockCount();
    const QTextBlock last = doc->findBlock(from + length);
    int moved = -1;
    for (QTextBlock b = doc->findBlock(from); b.isValid(); b = b.next()) {
        b.setVisible(false);
        const int row = box->relayout(b);
        if (row >= 0 && (moved < 0 || row < moved))
            moved = row;
        if (b == last)
            break;
    }
    tablesEditedFrom_ = tablesEditedFrom_ < 0 ? table->firstPosition() - 1
                                              : std::min(tablesEditedFrom_, table->firstPosition() - 1);
    const double top = topOf(indexOf(box)) + box->spacingAbove;
    if (moved < 0) {
        emit update(box->cellRect(cell).translated(box->left, top));
        return true;
    }
    ++moves_;
    roomDirty_ = true;
    emit update(QRectF(0, top + box->rowTop(moved), kEverywhere, kEverywhere));
    emit documentSizeChanged(documentSize());
    return true;
}

} // namespace platform::layout
