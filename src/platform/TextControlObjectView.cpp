// Objects on screen: where fixed objects show on their pages, drawing them
// over the text, the selected object's handles, and selecting, moving and
// resizing objects with the mouse.
#include "platform/TextControl.h"

#include "platform/FixedObjects.h"
#include "platform/ObjectPainter.h"
#include "platform/rtf/Units.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Tested on each axis separately, so a handle catches the mouse over a square of side 10, a little
// larger than the square of side 7 that is drawn.
constexpr double kHandleReach = 5; // viewport pixels round a handle's centre
constexpr double kHandleSide = 7;
constexpr double kSmallest = 4; // an object is never made smaller than this, in viewport pixels

// Handles go round the object from its top left corner: which edges each moves.
struct HandleEdges {
    // An edge that is false stays where it was when the drag began, so a corner handle moves two
    // edges and a side handle one.
    bool left, top, right, bottom;
};
// The index order is shared with the tables in handleCentre and handleCursor, so all three must
// change together: 0 is the top left corner, 4 the bottom right, 7 the middle of the left side. A
// drag also uses 8, which is outside this table and means moving the whole object.
constexpr HandleEdges kHandles[8] = {
    {true, true, false, false},  {false, true, false, false}, {false, true, true, false},
    {false, false, true, false}, {false, false, true, true},  {false, false, false, true},
    {true, false, false, true},  {true, false, false, false},
};

// Works for handles 0 to 7 only. Handle 3, for example, picks column 2 and row 1: the right edge
// at half height.
QPointF handleCentre(const QRectF &r, int handle)
{
    const double xs[] = {r.left(), r.center().x(), r.right()};
    const double ys[] = {r.top(), r.center().y(), r.bottom()};
    static constexpr int column[8] = {0, 1, 2, 2, 2, 1, 0, 0};
    static constexpr int row[8] = {0, 0, 0, 1, 2, 2, 2, 1};
    return QPointF(xs[column[handle]], ys[row[handle]]);
}

// Opposite handles share a shape, as they pull along the same line. Anything outside 0 to 7 gets
// the move cursor.
Qt::CursorShape handleCursor(int handle)
{
    static constexpr Qt::CursorShape kShapes[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                                   Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                   Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    return handle >= 0 && handle < 8 ? kShapes[handle] : Qt::SizeAllCursor;
}

} // namespace

FixedPlace TextControl::fixedPlace(int position, const rtf::DocumentObject &o, const PageGeometry &g) const
{
    return placeFixedObject(*document(), position, o, g, caretTop());
}

// While mayHaveFixed_ is false the document is not searched at all, so the flag has to be set
// whenever a fixed object comes in, or the object is neither painted nor found by the mouse.
QList<FixedPlace> TextControl::fixedObjectsIn(double top, double bottom, const PageGeometry &g) const
{
    if (!mayHaveFixed_)
        return {};
    return platform::fixedObjectsIn(*document(), top, bottom, g, caretTop());
}

// The returned function captures this control, so it must not outlive it. It works on a cursor of
// its own, which leaves the user's caret and selection alone.
LineTop TextControl::caretTop() const
{
    return [this](int position) {
        QTextCursor at(document());
        at.setPosition(position);
        return caretRectInDocument(at).top();
    };
}

// Gives document coordinates, unscaled and unscrolled. The object stands on its line's baseline,
// and its extent includes the distances kept clear around it, which are taken off at the end. With
// the baseline at 100, an extent 40 high and a top distance of 5, the result runs from 65 down to
// 100 less the bottom distance. Empty if the block has no layout or no line at that position.
QRectF TextControl::inlineObjectRect(int position, const rtf::DocumentObject &o) const
{
    const QTextBlock block = document()->findBlock(position);
    const QTextLayout *lines = block.layout();
    if (!lines)
        return {};
    const int inBlock = position - block.position();
    const QTextLine line = lines->lineForTextPosition(inBlock);
    if (!line.isValid())
        return {};
    const QPointF origin = document()->documentLayout()->blockBoundingRect(block).topLeft();
    const QSizeF extent = o.extent();
    const double baseline = origin.y() + line.y() + line.ascent();
    const QRectF outer(origin.x() + line.cursorToX(inBlock), baseline - extent.height(), extent.width(),
                       extent.height());
    const auto px = [&](rtf::Side s) { return rtf::twipsToPixels(o.distances[std::size_t(s)]); };
    return outer.adjusted(px(rtf::kLeft), px(rtf::kTop), -px(rtf::kRight), -px(rtf::kBottom));
}

// In page view the place is relative to its page's corner; otherwise it is already in document
// coordinates. A page corner at y 1000, a place at y 30 and a scale of 1.5 give 1045 on the
// canvas, and 145 in the viewport when scrolled down by 900.
QRectF TextControl::fixedViewRect(const FixedPlace &place, const PageGeometry &g) const
{
    if (!g.pageView)
        return g.toView(place.rect).translated(-scrollOffset());
    const QPointF corner = g.pageRect(place.page).topLeft() + place.rect.topLeft() * g.scale;
    return QRectF(corner, place.rect.size() * g.scale).translated(-scrollOffset());
}

QRectF TextControl::objectRectInView(int position) const
{
    if (position < 0 || position >= textLength())
        return {};
    const std::optional<rtf::DocumentObject> object = rtf::DocumentObject::from(formatOfCharAt(position));
    if (!object)
        return {};
    const PageGeometry g = geometry();
    if (object->fixed)
        return fixedViewRect(fixedPlace(position, *object, g), g);
    return g.toView(inlineObjectRect(position, *object)).translated(-scrollOffset());
}

// Fixed objects are tried before inline ones because they are painted over the text. Returns the
// object's text position, or -1 if there is none under the point.
int TextControl::objectAt(const QPoint &viewportPoint) const
{
    const PageGeometry g = geometry();
    const QPointF canvas = QPointF(viewportPoint) + scrollOffset();
    const QPointF documentPoint = g.toDocument(canvas);
    if (mayHaveFixed_) {
        const int page = g.pageAt(canvas.y());
        // The search in page view starts one page early, and the page test below drops places that
        // are not on the page under the mouse. Without pages it reaches one page height up from
        // the point.
        const QList<FixedPlace> places =
            g.pageView ? fixedObjectsIn(g.pageStart(std::max(0, page - 1)), g.pageEnd(page), g)
                       : fixedObjectsIn(documentPoint.y() - g.pageHeight, documentPoint.y(), g);
        // The one drawn last lies on top.
        for (auto it = places.crbegin(); it != places.crend(); ++it) {
            if ((!g.pageView || it->page == page) && fixedViewRect(*it, g).contains(viewportPoint))
                return it->position;
        }
    }
    // The hit is a caret position between characters. On the right half of an object at 12 it is
    // 13, so the character before is tried too. A fuzzy hit also answers for points beside the
    // text, hence the final test against the object's own rectangle.
    const int hit = document()->documentLayout()->hitTest(documentPoint, Qt::FuzzyHit);
    for (int position : {hit, hit - 1}) {
        if (position < 0 || position >= textLength()
            || document()->characterAt(position) != QChar::ObjectReplacementCharacter)
            continue;
        const std::optional<rtf::DocumentObject> object = rtf::DocumentObject::from(formatOfCharAt(position));
        if (object && !object->fixed && inlineObjectRect(position, *object).contains(documentPoint))
            return position;
    }
    return -1;
}

void TextControl::paintFixedObjects(QPainter &painter, int page, const PageGeometry &g, const QRectF &sheet)
{
    if (!mayHaveFixed_)
        return;
    for (const FixedPlace &place : fixedObjectsIn(g.pageStart(std::max(0, page - 1)), g.pageEnd(page), g)) {
        // The search takes in the previous page as well; without this test its objects would be
        // painted on this sheet too.
        if (place.page != page)
            continue;
        const QRectF rect(sheet.topLeft() + place.rect.topLeft() * g.scale, place.rect.size() * g.scale);
        objects_->drawContent(&painter, rect, *document(), place.object);
    }
}

// Only the selected object has handles. Where they overlap on a small object, the lowest index
// wins.
int TextControl::handleAt(const QPointF &viewportPoint) const
{
    const int selected = selectedObject();
    if (selected < 0)
        return -1;
    const QRectF r = objectRectInView(selected);
    for (int handle = 0; handle < 8; ++handle) {
        const QPointF d = viewportPoint - handleCentre(r, handle);
        if (std::abs(d.x()) <= kHandleReach && std::abs(d.y()) <= kHandleReach)
            return handle;
    }
    return -1;
}

void TextControl::paintObjectHandles(QPainter &painter)
{
    const bool dragging = drag_.position >= 0;
    const int selected = dragging ? drag_.position : selectedObject();
    if (selected < 0)
        return;
    // During a drag the document is still unchanged, so the frame follows the dragged rectangle
    // instead of the object's place.
    const QRectF r = dragging ? drag_.current : objectRectInView(selected);
    if (r.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(40, 40, 40), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    // Puts the one pixel frame just outside the object: for one covering pixels 10 to 29, the
    // lines fall on 9 and 30.
    painter.drawRect(r.adjusted(-1, -1, 0, 0));
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(QColor(20, 20, 20));
    for (int handle = 0; handle < 8; ++handle) {
        const QPointF c = handleCentre(r, handle);
        painter.drawRect(QRectF(c.x() - kHandleSide / 2, c.y() - kHandleSide / 2, kHandleSide, kHandleSide));
    }
    painter.restore();
}

bool TextControl::objectMousePress(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    const QPointF point = event->position();
    // Handles come first because they stick out beyond the object, where objectAt would miss them.
    int handle = handleAt(point);
    int position = handle >= 0 ? selectedObject() : objectAt(point.toPoint());
    if (position < 0)
        return false;
    // An object is a single character in the text, so selecting it means selecting from its
    // position to the next. An inline object is only selected by this press; resizing it takes
    // another press, on a handle.
    if (handle < 0) {
        QTextCursor c(document());
        c.setPosition(position);
        c.setPosition(position + 1, QTextCursor::KeepAnchor);
        holdView_ = true;
        setTextCursor(c);
        holdView_ = false;
        const std::optional<rtf::DocumentObject> object = rtf::DocumentObject::from(formatOfCharAt(position));
        if (object && object->fixed)
            handle = 8; // a fixed object moves with the mouse
    }
    if (handle >= 0) {
        drag_.position = position;
        drag_.handle = handle;
        drag_.original = drag_.current = objectRectInView(position);
        drag_.start = point;
    }
    viewport()->update();
    return true;
}

bool TextControl::objectMouseMove(QMouseEvent *event)
{
    const QPointF point = event->position();
    if (drag_.position < 0) {
        // A button held without an object drag belongs to something else, such as selecting text,
        // so the cursor shape is left alone.
        if (event->buttons() != Qt::NoButton)
            return false;
        const int handle = handleAt(point);
        if (handle >= 0)
            viewport()->setCursor(handleCursor(handle));
        else if (const int position = objectAt(point.toPoint()); position >= 0)
            viewport()->setCursor(rtf::DocumentObject::from(formatOfCharAt(position))->fixed ? Qt::SizeAllCursor
                                                                                             : Qt::ArrowCursor);
        else
            viewport()->setCursor(Qt::IBeamCursor);
        return false;
    }
    // Measured from the press and applied to the original rectangle, not step by step, so an
    // object held at its smallest size follows again as soon as the mouse comes back.
    const QPointF d = point - drag_.start;
    const QRectF o = drag_.original;
    QRectF r = o;
    if (drag_.handle == 8) {
        r.translate(d);
    } else {
        const HandleEdges e = kHandles[drag_.handle];
        // Each moving edge stops short of the opposite one. With edges at 100 and 160, pulling the
        // left one 80 to the right gives 156, not 180, so the rectangle never turns inside out.
        if (e.left)
            r.setLeft(std::min(o.left() + d.x(), o.right() - kSmallest));
        if (e.right)
            r.setRight(std::max(o.right() + d.x(), o.left() + kSmallest));
        if (e.top)
            r.setTop(std::min(o.top() + d.y(), o.bottom() - kSmallest));
        if (e.bottom)
            r.setBottom(std::max(o.bottom() + d.y(), o.top() + kSmallest));
        if ((event->modifiers() & Qt::ShiftModifier) && o.width() > 0 && o.height() > 0) {
            // Shift keeps the picture's proportions, growing from the handle's opposite side.
            const bool horizontal = e.left || e.right, vertical = e.top || e.bottom;
            double s = 1;
            // A corner follows the larger ratio: 100 by 50 pulled to 150 by 60 gives 1.5 and 1.2,
            // so the result is 150 by 75.
            if (horizontal && vertical)
                s = std::max(r.width() / o.width(), r.height() / o.height());
            else
                s = horizontal ? r.width() / o.width() : r.height() / o.height();
            const QSizeF size = o.size() * s;
            // Setting the size keeps the top left corner, so for a left or top handle the
            // rectangle is then moved back against its fixed edge.
            r.setSize(size);
            if (e.left)
                r.moveRight(o.right());
            if (e.top)
                r.moveBottom(o.bottom());
        }
    }
    drag_.current = r;
    viewport()->update();
    return true;
}

bool TextControl::objectMouseRelease(QMouseEvent *)
{
    if (drag_.position < 0)
        return false;
    const ObjectDrag drag = drag_;
    // The drag is ended before the document changes, so anything that runs during the replacement
    // finds no drag in progress.
    drag_ = ObjectDrag();
    // A click without movement leaves the document untouched.
    if (drag.current != drag.original) {
        std::optional<rtf::DocumentObject> object = rtf::DocumentObject::from(formatOfCharAt(drag.position));
        if (object) {
            const double scale = geometry().scale;
            // The drag was in viewport pixels, while the object keeps its size unscaled: 300 at a
            // scale of 1.5 is stored as 200.
            object->size = drag.current.size() / scale;
            if (object->fixed) {
                // Only the change is added, so the offset stays relative to whatever it was
                // measured from. Resizing by the left or top edge shifts it too, while the right
                // and bottom edges leave it as it was.
                object->left += rtf::pixelsToTwips((drag.current.left() - drag.original.left()) / scale);
                object->top += rtf::pixelsToTwips((drag.current.top() - drag.original.top()) / scale);
            }
            replaceObject(drag.position, *object);
        }
    }
    viewport()->update();
    return true;
}

} // namespace platform
