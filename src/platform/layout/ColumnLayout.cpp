/*
 * Lays a document out in two coordinate systems: an inner Qt layout places the ordinary text in a
 * column of its own, while very long paragraphs and some tables are kept here as rooms in rooms_,
 * in document order. Each room adds its height to what lies below it, so a place in the real
 * column is Qt's place plus the sum of the rooms before it. A change first sorts paragraphs in or
 * out of rooms_, then goes to Qt's layout, and only then are repaints placed. Measuring, hit
 * testing and drawing all convert through the cached sums and anchors, which must be dropped
 * whenever either layout moves.
 */
#include "platform/layout/ColumnLayout.h"
#include "platform/layout/CellLines.h"
#include "platform/layout/LongParagraph.h"
#include "platform/layout/ParagraphText.h"
#include "platform/layout/QtLayout.h"
#include "platform/layout/TableBox.h"

#include <QPainter>
#include <QPaintDevice>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <limits>
#include <utility>

namespace platform::layout {
namespace {

// Stands for an unbounded extent: the page width without wrapping, the clip when none is given and
// a repaint down to the end. innerUpdated also takes a bottom this large as open and does not
// shift it.
constexpr double kEverywhere = 1e9;
// Less than anything drawn: a clip this much smaller misses only what touches it.
constexpr double kTouch = 1.0 / 256;

// False for text in table cells and nested frames, since frameAt gives the innermost frame around
// a position.
bool inRootFrame(const QTextDocument *document, const QTextBlock &block)
{
    return document->frameAt(block.position()) == document->rootFrame();
}

Qt::Alignment leftToRight(Qt::Alignment align)
{
    if (align & Qt::AlignLeading)
        align = (align & ~Qt::AlignLeading) | Qt::AlignLeft;
    if (align & Qt::AlignTrailing)
        align = (align & ~Qt::AlignTrailing) | Qt::AlignRight;
    return align;
}

} // namespace

ColumnLayout::ColumnLayout(QTextDocument *document)
    : QAbstractTextDocumentLayout(document), qt_(std::make_unique<QtLayout>(document))
{
    // Rectangles from Qt's layout are in its own column and must be shifted first; updateBlock
    // names a block rather than a place, so it passes on as it is.
    connect(qt_.get(), &QAbstractTextDocumentLayout::update, this, &ColumnLayout::innerUpdated);
    connect(qt_.get(), &QAbstractTextDocumentLayout::updateBlock, this, &QAbstractTextDocumentLayout::updateBlock);
    // Qt tells the size again after every change, moved or not; a layout
    // that moves lines does so in a change, or grows the document.
    connect(qt_.get(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] {
        // Dropped before the signal goes out, so that a listener asking for positions gets new
        // ones.
        anchors_.assign(anchors_.size(), -1);
        emit documentSizeChanged(documentSize());
    });
    connect(qt_.get(), &QAbstractTextDocumentLayout::pageCountChanged, this,
            &QAbstractTextDocumentLayout::pageCountChanged);
    // A QObject emits destroyed before it deletes its children, so a layout owned by the document
    // finds this flag set in its destructor.
    connect(document, &QObject::destroyed, this, [this] { documentGoing_ = true; });
}

ColumnLayout::~ColumnLayout()
{
    // Another layout must see every paragraph again; a document on its way
    // out has no other.
    for (const auto &box : tables_) {
        QTextTable *table = box->table();
        if (documentGoing_ || !table)
            continue;
        // Both kinds of room hide their blocks from Qt, and a block left hidden would stay without
        // lines in the next layout.
        for (QTextBlock b = box->firstBlock(); b.isValid() && b.position() <= table->lastPosition(); b = b.next())
            b.setVisible(true);
    }
    // Clearing a block's user data deletes the paragraph, which can lead to forget() and a change
    // of rooms_. The pointers are gathered and the list emptied first, so that no loop runs over a
    // list that shrinks under it.
    std::vector<LongParagraph *> paragraphs;
    for (Room *room : rooms_) {
        if (auto *paragraph = dynamic_cast<LongParagraph *>(room))
            paragraphs.push_back(paragraph);
    }
    rooms_.clear();
    for (LongParagraph *paragraph : paragraphs) {
        // A copy, because the paragraph that gave the block is gone once the user data is cleared.
        QTextBlock block = paragraph->block();
        block.setVisible(true);
        block.setUserData(nullptr);
    }
}

// The user data may be null, of another type, or belong to a paragraph that stands for a different
// block; all of these give null.
LongParagraph *ColumnLayout::longParagraph(const QTextBlock &block) const
{
    auto *paragraph = dynamic_cast<LongParagraph *>(block.userData());
    return paragraph && paragraph->block() == block ? paragraph : nullptr;
}

bool ColumnLayout::laysOut(const QTextBlock &block) const
{
    return longParagraph(block) != nullptr || tableOf(block) != nullptr;
}

// Takes the paragraph off the list without deleting it. It is looked up by address, and one that
// is not listed, as during the destructor, is no error.
void ColumnLayout::forget(LongParagraph *paragraph)
{
    const auto it = std::find(rooms_.begin(), rooms_.end(), paragraph);
    if (it != rooms_.end())
        rooms_.erase(it);
    roomDirty_ = true;
}

// The index of the first room that starts at or after the block. For a room's first block that is
// the room itself, for other text it is the number of rooms starting before it, which also indexes
// roomBefore_ and serves as the place to insert. With rooms starting at 10, 500 and 900, a block
// at 500 gives 1 and one at 600 gives 2.
int ColumnLayout::indexOf(const QTextBlock &block) const
{
    const int position = block.position();
    const auto it = std::lower_bound(rooms_.begin(), rooms_.end(), position,
                                     [](const Room *r, int pos) { return r->firstBlock().position() < pos; });
    return int(it - rooms_.begin());
}

int ColumnLayout::indexOf(const Room *room) const
{
    return indexOf(room->firstBlock());
}

// Gathers what the paragraph's lines depend on from the block format, the document's defaults, the
// root frame and the paint device, so that LongParagraph can be laid out without asking Qt's
// layout.
ParagraphStyle ColumnLayout::styleOf(const QTextBlock &block) const
{
    const QTextDocument *doc = document();
    const QTextBlockFormat format = block.blockFormat();
    ParagraphStyle style;
    style.font = doc->defaultFont();
    style.option = doc->defaultTextOption();
    style.option.setTextDirection(Qt::LeftToRight);
    style.option.setTabs(format.tabPositions());
    Qt::Alignment align = style.option.alignment();
    // An unset alignment reads as left from the format, which would override the document's
    // default; hence the test for the property itself.
    if (format.hasProperty(QTextFormat::BlockAlignment))
        align = format.alignment();
    style.option.setAlignment(leftToRight(align));
    // A negative page width means no wrapping: lines then break only at explicit line breaks.
    if (format.nonBreakableLines() || doc->pageSize().width() < 0)
        style.option.setWrapMode(QTextOption::ManualWrap);

    const QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    const double frameLeft = frame.leftMargin() + frame.border() + frame.padding();
    const double frameRight = frame.rightMargin() + frame.border() + frame.padding();
    const double pageWidth = doc->pageSize().width() < 0 ? kEverywhere : doc->pageSize().width();
    style.left = frameLeft + format.leftMargin() + format.indent() * doc->indentWidth();
    // With a page of 600, frame margins of 4 on both sides, a left margin of 10, one indent of 40
    // and a right margin of 6, left is 54 and width is 600 - 4 - 6 - 54 = 536.
    style.width = pageWidth - frameRight - format.rightMargin() - style.left;
    style.textIndent = format.textIndent();
    style.lineHeightType = format.lineHeightType();
    style.lineHeight = format.lineHeight();
    const QPaintDevice *device = paintDevice();
    // Relative to 96 dpi: a device of 120 dpi gives 1.25, no device gives 1.
    style.scaling = device && device->logicalDpiY() != 96 ? device->logicalDpiY() / 96.0 : 1.0;
    return style;
}

// With 8 below the previous paragraph and 12 above this one the distance is 12, or 15 on a device
// of 120 dpi. It depends on the previous block, so it must be worked out again when that one
// changes.
double ColumnLayout::spacingAbove(const QTextBlock &block) const
{
    // As Qt's layout keeps paragraphs apart: the larger of the two margins,
    // and none after a table or at the top.
    const QTextBlock previous = block.previous();
    if (!previous.isValid() || !inRootFrame(document(), previous))
        return 0;
    double margin = std::max(block.blockFormat().topMargin(), previous.blockFormat().bottomMargin());
    if (const QPaintDevice *device = paintDevice())
        margin *= device->logicalDpiY() / 96.0;
    return margin;
}

// Decides for one block touched by a change whether it stays, becomes or stops being a long
// paragraph, and lays it out if it is one. It runs before Qt's layout hears of the change, because
// it sets the visibility that layout goes by.
void ColumnLayout::review(const QTextBlock &block, int from, int oldLength, int length)
{
    QTextDocument *doc = document();
    const int position = block.position();
    // Without the paragraph separator, which length() counts.
    const int textLength = block.length() - 1;
    LongParagraph *paragraph = longParagraph(block);
    // The part of the change inside this block. For a block at 100 with 300 characters, a change
    // at 90 of length 30 becomes 0 to 20.
    const int changeFrom = std::clamp(from - position, 0, textLength);
    const int changeTo = std::clamp(from + length - position, 0, textLength);
    const bool root = inRootFrame(doc, block);

    if (paragraph) {
        // Only the inserted stretch is searched for objects: the whole text was searched when the
        // paragraph was taken in, and every later insertion here.
        const bool stays = root && textLength >= kShortAgain
                           && !(changeTo > changeFrom && holdsObject(block, changeFrom, changeTo));
        if (!stays) {
            QTextBlock b = block;
            // Shown again before Qt's layout is told of the change, so that the same change gives
            // the paragraph its lines there.
            b.setVisible(true);
            b.setUserData(nullptr); // lets it go from rooms_
            return;
        }
        // The document already holds the new text, so the old length is read from the last line,
        // which still describes the text before the edit. This must come before relayout.
        const int oldTextLength = paragraph->line(paragraph->lineCount() - 1).start
                                  + paragraph->line(paragraph->lineCount() - 1).length;
        // An edit wholly inside the paragraph is laid out from where it
        // happened; anything else from where the paragraph was touched on.
        int removed, added;
        // Both the inserted text must lie in the new paragraph and the removed text in the old
        // one; a split or join fails one of these.
        if (from >= position && from + length <= position + textLength
            && from + oldLength <= position + oldTextLength) {
            removed = oldLength;
            added = length;
        } else {
            // Everything from the first touched character on is replaced. With 5000 characters
            // before, 5200 now and the change at 100, that is 4900 removed and 5100 added. The
            // lower bound of 0 covers a change that starts past the old end.
            removed = std::max(0, oldTextLength - changeFrom);
            added = textLength - changeFrom;
        }
        const auto [top, bottom] = paragraph->relayout(styleOf(block), changeFrom, removed, added);
        paragraph->spacingAbove = spacingAbove(block);
        roomDirty_ = true;
        // Kept relative to the paragraph, since its place in the column is not known until Qt's
        // layout has run.
        repaints_.push_back({paragraph, top, bottom});
        return;
    }

    if (!root || textLength < kLongParagraph || holdsObject(block, 0, textLength))
        return;
    auto *created = new LongParagraph(this, block);
    // Inserted where indexOf points, which keeps rooms_ sorted; each binary search here relies on
    // that order.
    rooms_.insert(rooms_.begin() + indexOf(block), created);
    QTextBlock b = block;
    // The block now owns the paragraph and deletes it when its user data is replaced or the block
    // goes.
    b.setUserData(created);
    // A hidden block takes no room in Qt's column, so the text is not laid out twice.
    b.setVisible(false);
    created->layoutAll(styleOf(block));
    created->spacingAbove = spacingAbove(block);
    roomDirty_ = true;
}

// The cheap way for an edit inside one table cell. True means that nothing moved and the change is
// dealt with; false means that the ordinary layout must follow, since the attempt may have left
// the paragraph's lines unfinished.
bool ColumnLayout::relaidInPlace(const QTextBlock &block, int from, int length)
{
    // A paragraph split or joined changes the cell's lines whatever the
    // lines of the paragraph left do; a layout still under way in the
    // background has not placed every line yet.
    const int blocks = document()->blockCount();
    const bool sameParagraphs = blocks == blockCount_;
    blockCount_ = blocks;
    // The paragraph is tried last, as this test alone alters the lines; the others are mere
    // questions.
    if (!sameParagraphs || qt_->layoutStatus() < 100 || !block.isValid() || from < block.position()
        || from + length > block.position() + block.length() - 1 || !relayoutCellParagraph(block))
        return false;
    emit update(blockBoundingRect(block));
    return true;
}

// Takes each change of the document. The two short ways for edits in cells come first and return
// without counting a move; otherwise the blocks are reviewed, Qt's layout is told, the tables are
// laid out, and last the repaints are sent.
void ColumnLayout::documentChanged(int from, int oldLength, int length)
{
    QTextDocument *doc = document();
    // Qt's layout measures fonts against its own paint device, so it must have the same one before
    // it lays anything out.
    qt_->setPaintDevice(paintDevice());
    if (editedInCell(from, length))
        return;
    const QTextBlock first = doc->findBlock(from);
    if (relaidInPlace(first, from, length))
        return;
    ++moves_;
    // Taken before any block is reviewed, to tell at the end whether the rooms as a whole grew or
    // shrank.
    const double roomBeforeChange = roomBefore(int(rooms_.size()));

    const QTextBlock last = doc->findBlock(from + length);
    // Qt's layout has nothing to redraw for an edit inside one long paragraph.
    const bool insideOne = first == last && longParagraph(first);
    repaints_.clear();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        review(block, from, oldLength, length);
        if (block == last)
            break;
    }
    // The paragraph after the change keeps its distance from the last one.
    if (last.isValid()) {
        if (LongParagraph *next = longParagraph(last.next())) {
            next->spacingAbove = spacingAbove(last.next());
            roomDirty_ = true;
        }
    }
    tellQtOfTables();
    reviewTables(from, from + length);
    // Asked again because review may have let the paragraph go; Qt's layout then has to draw it
    // and must not be silenced.
    quietQt_ = insideOne && longParagraph(first);
    // While set, innerUpdated does not count a second move for a change already counted above.
    inChange_ = true;
    qt_->changed(from, oldLength, length);
    inChange_ = false;
    quietQt_ = false;
    // Qt's column may have moved without a signal, so all places are asked for anew.
    anchors_.assign(anchors_.size(), -1);
    layOutTables(from, from + length);

    // Only now does Qt's layout say where the long paragraphs go.
    const double room = roomBefore(int(rooms_.size()));
    const bool moved = room != roomBeforeChange;
    // The list is emptied before the first signal, so nothing that answers it finds stale entries.
    // If the rooms changed in sum, all below has shifted and the repaint is open downwards;
    // otherwise the relaid lines are enough.
    for (const Repaint &repaint : std::exchange(repaints_, {})) {
        const double origin = topOf(indexOf(repaint.paragraph->block())) + repaint.paragraph->spacingAbove;
        emit update(QRectF(0, origin + repaint.top, kEverywhere,
                           moved ? kEverywhere : repaint.bottom - repaint.top));
    }
    if (moved)
        emit documentSizeChanged(documentSize());
}

// Rebuilds the running sums when a room has changed. The list has one entry more than there are
// rooms, the last being the total.
void ColumnLayout::refreshRoom() const
{
    if (!roomDirty_ && roomBefore_.size() == rooms_.size() + 1)
        return;
    roomBefore_.assign(rooms_.size() + 1, 0);
    // What a room still takes in Qt's column is already counted there and is subtracted. Rooms
    // with spacing 10, height 500, inner height 0 and then 0, 300, 20 give 0, 510 and 790.
    for (std::size_t i = 0; i < rooms_.size(); ++i)
        roomBefore_[i + 1] = roomBefore_[i] + rooms_[i]->spacingAbove + rooms_[i]->height() - rooms_[i]->innerHeight;
    anchors_.assign(rooms_.size(), -1);
    roomDirty_ = false;
}

// Where in Qt's column a paragraph that Qt does not place would start: under the block before it,
// or at the inner top of the root frame for the first block.
double ColumnLayout::innerBottomBefore(const QTextBlock &block) const
{
    const QTextDocument *doc = document();
    const QTextBlock previous = block.previous();
    if (!previous.isValid()) {
        const QTextFrameFormat frame = doc->rootFrame()->frameFormat();
        return frame.topMargin() + frame.border() + frame.padding();
    }
    QTextFrame *frame = doc->frameAt(previous.position());
    if (frame == doc->rootFrame())
        return qt_->blockBoundingRect(previous).bottom();
    // Climbs from a nested table or frame to the one lying directly in the root frame, whose
    // bottom is what counts for the text after it.
    while (frame->parentFrame() && frame->parentFrame() != doc->rootFrame())
        frame = frame->parentFrame();
    // Qt reports a table's frame where its first cell's text is.
    if (auto *table = qobject_cast<QTextTable *>(frame))
        return qt_->tableBoundingRect(table).bottom();
    return qt_->frameBoundingRect(frame).bottom();
}

// The top of a room in the real column, with its spacing above still to be added to reach its
// text. The place in Qt's column is asked for once and kept in anchors_, where a negative value
// means not known yet.
double ColumnLayout::topOf(int i) const
{
    refreshRoom();
    double &anchor = anchors_[std::size_t(i)];
    if (anchor < 0) {
        if (auto *box = dynamic_cast<TableBox *>(rooms_[std::size_t(i)])) {
            // A table the document has just let go of stays until the change is told.
            anchor = box->table() ? qt_->tableBoundingRect(box->table()).top() : 0;
        } else {
            // Paragraphs laid out here one after another share one place in
            // Qt's column.
            const auto paragraph = [this](int k) { return dynamic_cast<LongParagraph *>(rooms_[std::size_t(k)]); };
            // Goes back to the first of a run of adjoining long paragraphs, since the block before
            // any later one is hidden and has no useful place in Qt's column. The run shares one
            // anchor, and the sums alone set its members apart.
            int first = i;
            while (first > 0 && paragraph(first - 1)
                   && paragraph(first - 1)->block() == paragraph(first)->block().previous())
                --first;
            anchor = innerBottomBefore(rooms_[std::size_t(first)]->firstBlock());
        }
    }
    return anchor + roomBefore_[std::size_t(i)];
}

// The height added by the rooms before i; i may equal the number of rooms and then gives the
// total.
double ColumnLayout::roomBefore(int i) const
{
    refreshRoom();
    return roomBefore_[std::size_t(i)];
}

// The full extent in the real column, unlike the sums, from which the inner height is taken off.
double ColumnLayout::roomOf(int i) const
{
    return rooms_[std::size_t(i)]->spacingAbove + rooms_[std::size_t(i)]->height();
}

// Turns a height in Qt's column into one in the real column by counting the rooms whose inner
// place ends at or above it. With a single room at 100, inner height 0 and 510 added, 99 stays 99
// and 100 becomes 610.
double ColumnLayout::innerToColumn(double y) const
{
    refreshRoom();
    // Everything at or below a long paragraph's place moves down by its room.
    int lo = 0, hi = int(rooms_.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (topOf(mid) - roomBefore_[std::size_t(mid)] + rooms_[std::size_t(mid)]->innerHeight <= y)
            lo = mid + 1;
        else
            hi = mid;
    }
    return y + roomBefore_[std::size_t(lo)];
}

void ColumnLayout::innerUpdated(const QRectF &rect)
{
    // Counted once for a change, before anyone hears of it.
    if (!inChange_)
        ++moves_;
    anchors_.assign(anchors_.size(), -1);
    if (quietQt_)
        return;
    if (rooms_.empty()) {
        emit update(rect);
        return;
    }
    const double top = innerToColumn(rect.top());
    // Top and bottom are shifted apart, so a rectangle that spans a room grows by that room.
    const double bottom = rect.bottom() >= kEverywhere ? rect.bottom() : innerToColumn(rect.bottom());
    emit update(QRectF(rect.left(), top, rect.width(), bottom - top));
}

QSizeF ColumnLayout::documentSize() const
{
    const QSizeF inner = qt_->documentSize();
    return QSizeF(inner.width(), inner.height() + roomBefore(int(rooms_.size())));
}

int ColumnLayout::pageCount() const
{
    return qt_->pageCount();
}

QRectF ColumnLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (LongParagraph *paragraph = longParagraph(block)) {
        const ParagraphStyle &style = paragraph->style();
        const double top = topOf(indexOf(block)) + paragraph->spacingAbove;
        return QRectF(style.left, top, style.width, paragraph->height());
    }
    // The index comes from the box, not the block: a block in a later cell sorts after the table's
    // start and would count the table's own room as lying above it.
    if (TableBox *box = tableOf(block))
        return box->blockRect(block).translated(box->left, topOf(indexOf(box)) + box->spacingAbove);
    return qt_->blockBoundingRect(block).translated(0, roomBefore(indexOf(block)));
}

QRectF ColumnLayout::frameBoundingRect(QTextFrame *frame) const
{
    const QRectF inner = qt_->frameBoundingRect(frame);
    if (TableBox *box = tableBox(frame))
        return QRectF(box->left, topOf(indexOf(box)) + box->spacingAbove, box->width(), box->height());
    // The root frame keeps its top and grows by all rooms; other frames keep their size and only
    // move.
    if (frame == document()->rootFrame())
        return QRectF(inner.topLeft(), QSizeF(inner.width(), inner.height() + roomBefore(int(rooms_.size()))));
    return inner.translated(0, roomBefore(indexOf(document()->findBlock(frame->firstPosition()))));
}

// The document position at a point. A point inside a room is answered by the room in its own
// coordinates, any other by Qt's layout after the rooms above are taken off. With one room at 100
// that is 510 high and has no inner height, a point at 700 is looked up at 190.
int ColumnLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    refreshRoom();
    // The last long paragraph whose room starts at or above the point.
    int lo = 0, hi = int(rooms_.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (topOf(mid) <= point.y())
            lo = mid + 1;
        else
            hi = mid;
    }
    const int i = lo - 1;
    if (i >= 0 && point.y() < topOf(i) + roomOf(i)) {
        const Room *room = rooms_[std::size_t(i)];
        return room->hitTest(QPointF(point.x() - room->left, point.y() - topOf(i) - room->spacingAbove));
    }
    return qt_->hitTest(QPointF(point.x(), point.y() - roomBefore_[std::size_t(lo)]), accuracy);
}

// Draws a horizontal band of Qt's column. The band is given in the real column, and shift is the
// room above it: the painter moves down by it while the clip moves up, so both meet at the same
// text.
void ColumnLayout::drawInner(QPainter *painter, const PaintContext &context, double top, double bottom,
                             double shift) const
{
    if (bottom <= top)
        return;
    PaintContext inner = context;
    inner.clip = QRectF(context.clip.left(), top - shift, context.clip.width(), bottom - top);
    painter->save();
    painter->translate(0, shift);
    // Qt's layout draws what only touches its clip: a table kept here, whose
    // emptied cells Qt still keeps in its column, must not be walked.
    const QRectF paintClip = inner.clip;
    // Only the clip handed to Qt's layout shrinks; the painter keeps the full band, so no gap is
    // cut between neighbouring bands.
    if (!tables_.empty())
        inner.clip.adjust(0, kTouch, 0, -kTouch);
    painter->setClipRect(paintClip, Qt::IntersectClip);
    qt_->draw(painter, inner);
    painter->restore();
}

// Draws from top to bottom, a band of Qt's column and a room by turns. With rooms at 100 to 610
// and 900 to 1200 and a clip of 0 to 800, it draws 0 to 100, the first room, then 610 to 800, and
// stops because the next room starts at 900.
void ColumnLayout::draw(QPainter *painter, const PaintContext &context)
{
    if (rooms_.empty()) {
        qt_->draw(painter, context);
        return;
    }
    refreshRoom();
    PaintContext everywhere = context;
    // An invalid clip asks for everything, but the bands need real bounds to be cut from.
    if (!everywhere.clip.isValid())
        everywhere.clip = QRectF(-kEverywhere, -kEverywhere, 2 * kEverywhere, 2 * kEverywhere);
    const QRectF &clip = everywhere.clip;
    const int n = int(rooms_.size());
    // The first long paragraph whose room ends below the clip's top.
    int lo = 0, hi = n;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (topOf(mid) + roomOf(mid) <= clip.top())
            lo = mid + 1;
        else
            hi = mid;
    }
    // Bands start at the end of the room before, even when that room itself lies above the clip.
    double bandTop = lo > 0 ? topOf(lo - 1) + roomOf(lo - 1) : -kEverywhere;
    for (int i = lo;; ++i) {
        const double bandBottom = i < n ? topOf(i) : kEverywhere;
        drawInner(painter, everywhere, std::max(bandTop, clip.top()), std::min(bandBottom, clip.bottom()),
                  roomBefore_[std::size_t(i)]);
        if (i >= n || bandBottom > clip.bottom())
            break;
        const Room *room = rooms_[std::size_t(i)];
        const QPointF origin(room->left, topOf(i) + room->spacingAbove);
        room->draw(painter, origin, clip.translated(-origin), everywhere);
        bandTop = topOf(i) + roomOf(i);
    }
}

QRectF ColumnLayout::caretRect(const QTextBlock &block, int positionInBlock) const
{
    if (LongParagraph *paragraph = longParagraph(block)) {
        const LongParagraph::Line &line = paragraph->line(paragraph->lineOfPosition(positionInBlock));
        const double top = topOf(indexOf(block)) + paragraph->spacingAbove + line.textTop();
        return QRectF(paragraph->cursorX(positionInBlock), top, 1, line.textHeight);
    }
    // Asked for before the lines are read, because it makes Qt's layout lay the paragraph out if
    // it has not done so yet.
    const QPointF origin = blockBoundingRect(block).topLeft();
    const QTextLayout *layout = block.layout();
    const QTextLine line = layout ? layout->lineForTextPosition(positionInBlock) : QTextLine();
    if (!line.isValid())
        return QRectF();
    return QRectF(origin.x() + line.cursorToX(positionInBlock), origin.y() + line.y(), 1, line.height());
}

void ColumnLayout::forEachLine(const QTextBlock &block, const std::function<void(const LineBox &)> &visit) const
{
    const QRectF box = blockBoundingRect(block);
    if (LongParagraph *paragraph = longParagraph(block)) {
        for (int i = 0; i < paragraph->lineCount(); ++i) {
            const LongParagraph::Line &line = paragraph->line(i);
            visit({box.top() + line.textTop(), line.textHeight, line.start, line.length});
        }
        return;
    }
    // Qt's paragraph box starts where its layout is placed, and a line's y
    // counts from there (a line with exact spacing may sit below it).
    const QTextLayout *lines = block.layout();
    for (int i = 0; lines && i < lines->lineCount(); ++i) {
        const QTextLine line = lines->lineAt(i);
        visit({box.top() + line.y(), line.height(), line.textStart(), line.textLength()});
    }
}

// Visits the lines whose bottom lies below fromY until the visitor returns false. A long paragraph
// goes straight to the right line, which saves walking the ones above. A line at 100 that is 20
// high is visited for 119 but not for 120.
void ColumnLayout::forEachLineFrom(const QTextBlock &block, double fromY,
                                   const std::function<bool(const LineBox &)> &visit) const
{
    if (LongParagraph *paragraph = longParagraph(block)) {
        const QRectF box = blockBoundingRect(block);
        for (int i = paragraph->lineAtY(fromY - box.top()); i < paragraph->lineCount(); ++i) {
            const LongParagraph::Line &line = paragraph->line(i);
            if (!visit({box.top() + line.textTop(), line.textHeight, line.start, line.length}))
                return;
        }
        return;
    }
    // forEachLine cannot be stopped, so after a refusal the remaining lines are passed over
    // without calling the visitor.
    bool going = true;
    forEachLine(block, [&](const LineBox &line) {
        if (going && line.top + line.height > fromY)
            going = visit(line);
    });
}

// Start and end of the line holding a position, counted within the block. When no line is found,
// the whole paragraph without its separator is given.
std::pair<int, int> ColumnLayout::lineBounds(const QTextBlock &block, int positionInBlock) const
{
    int start = 0, end = block.length() - 1;
    bool wrapped = false; // another line of the paragraph follows
    if (LongParagraph *paragraph = longParagraph(block)) {
        const int index = paragraph->lineOfPosition(positionInBlock);
        const LongParagraph::Line &line = paragraph->line(index);
        start = line.start;
        end = line.start + line.length;
        wrapped = index + 1 < paragraph->lineCount();
    } else {
        blockBoundingRect(block); // lays the paragraph out
        const QTextLayout *layout = block.layout();
        const QTextLine line = layout ? layout->lineForTextPosition(positionInBlock) : QTextLine();
        if (!line.isValid())
            return {start, end};
        start = line.textStart();
        end = line.textStart() + line.textLength();
        wrapped = line.lineNumber() + 1 < layout->lineCount();
    }
    // A wrapped line ends before the space it wrapped at.
    if (wrapped && end > start && document()->characterAt(block.position() + end - 1).isSpace())
        --end;
    return {start, end};
}

void ColumnLayout::resizeInlineObject(QTextInlineObject item, int position, const QTextFormat &format)
{
    // Objects with a handler of this layout's own go to it, the rest to Qt's.
    if (handlerForObject(format.objectType()))
        QAbstractTextDocumentLayout::resizeInlineObject(item, position, format);
    else
        qt_->resizeObject(item, position, format);
}

// The same choice as for resizing and drawing, so that one object is measured, placed and drawn by
// the same handler.
void ColumnLayout::positionInlineObject(QTextInlineObject item, int position, const QTextFormat &format)
{
    if (handlerForObject(format.objectType()))
        QAbstractTextDocumentLayout::positionInlineObject(item, position, format);
    else
        qt_->positionObject(item, position, format);
}

void ColumnLayout::drawInlineObject(QPainter *painter, const QRectF &rect, QTextInlineObject object, int position,
                                    const QTextFormat &format)
{
    if (handlerForObject(format.objectType()))
        QAbstractTextDocumentLayout::drawInlineObject(painter, rect, object, position, format);
    else
        qt_->drawObject(painter, rect, object, position, format);
}

} // namespace platform::layout
