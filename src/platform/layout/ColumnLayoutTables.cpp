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

} // namespace

TableBox *ColumnLayout::tableBox(const QTextFrame *frame) const
{
    if (!frame || boxOfFrame_.empty())
        return nullptr;
    const auto it = boxOfFrame_.find(frame);
    // A table gone from the document may leave its address to a new frame
    // until the next change lets its box go.
    return it != boxOfFrame_.end() && it->second->table() == frame ? it->second : nullptr;
}

TableBox *ColumnLayout::tableOf(const QTextBlock &block) const
{
    // The paragraphs of the tables laid out here are hidden from Qt's
    // layout: a shown one is in none of them, and needs no search.
    if (tables_.empty() || !block.isValid() || block.isVisible())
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

QList<QTextFrame *> ColumnLayout::framesReaching(const QTextDocument *document, int from, int to)
{
    QList<QTextFrame *> reaching;
    const QList<QTextFrame *> frames = document->rootFrame()->childFrames();
    // Frames go in document order: the first that may reach `from` is found
    // by a search, and the walk ends past `to`.
    auto it = std::lower_bound(frames.begin(), frames.end(), from,
                               [](const QTextFrame *f, int position) { return f->lastPosition() + 1 < position; });
    for (; it != frames.end() && (*it)->firstPosition() - 1 <= to; ++it)
        reaching.append(*it);
    return reaching;
}

QList<QTextTable *> ColumnLayout::tablesReaching(int from, int to) const
{
    QList<QTextTable *> reaching;
    for (QTextFrame *frame : framesReaching(document(), from, to)) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            reaching.append(table);
    }
    return reaching;
}

TableBox *ColumnLayout::takeOn(QTextTable *table)
{
    tables_.push_back(std::make_unique<TableBox>(table));
    TableBox *box = tables_.back().get();
    boxOfFrame_[table] = box;
    rooms_.insert(rooms_.begin() + indexOf(box->firstBlock()), box);
    return box;
}

void ColumnLayout::letGo(TableBox *box)
{
    rooms_.erase(std::find(rooms_.begin(), rooms_.end(), box));
    for (auto it = boxOfFrame_.begin(); it != boxOfFrame_.end(); ++it) {
        if (it->second == box) {
            boxOfFrame_.erase(it);
            break;
        }
    }
    tables_.erase(std::find_if(tables_.begin(), tables_.end(),
                               [box](const std::unique_ptr<TableBox> &b) { return b.get() == box; }));
}

void ColumnLayout::reviewTables(int from, int to)
{
    // Tables gone from the document (an undone insert) go from here.
    std::vector<TableBox *> gone;
    for (const auto &box : tables_) {
        if (!box->table())
            gone.push_back(box.get());
    }
    for (TableBox *box : gone)
        letGo(box);
    if (!gone.empty())
        roomDirty_ = true;
    for (QTextTable *table : tablesReaching(from, to)) {
        TableBox *box = tableBox(table);
        const bool wanted = ownable(table);
        if (wanted && !box) {
            box = takeOn(table);
        } else if (!wanted && box) {
            letGo(box);
            box = nullptr;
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
    std::vector<TableBox *> laid;
    for (QTextTable *table : tablesReaching(from, to)) {
        TableBox *box = tableBox(table);
        if (!box)
            continue;
        const QRectF inner = qt_->tableBoundingRect(table);
        box->left = inner.left();
        box->innerHeight = inner.height();
        box->layoutAll(roomWidth(), scaling());
        laid.push_back(box);
    }
    if (laid.empty())
        return;
    roomDirty_ = true;
    // One repaint for them all: each one told apart would have the views cut
    // the whole document into pages again, once a table.
    const auto topOfBox = [this](TableBox *box) { return topOf(indexOf(box)) + box->spacingAbove; };
    const double top = topOfBox(laid.front());
    const double bottom = topOfBox(laid.back()) + laid.back()->height();
    emit update(QRectF(0, top, kEverywhere, std::max(bottom, top + 1) - top));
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
