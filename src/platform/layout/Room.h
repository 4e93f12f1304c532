#pragma once
// Something the column layout lays out and draws itself, in room it keeps
// between the lines of Qt's layout: a long paragraph, or a table. Qt's
// layout passes over its paragraphs (they are hidden from it) and keeps
// `innerHeight` for it; everything below moves down by what it takes more.
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>

namespace platform::layout {

class Room {
public:
    virtual ~Room() = default;
    // The paragraph it starts with: rooms go in document order.
    virtual QTextBlock firstBlock() const = 0;
    virtual double height() const = 0;
    // The position nearest to a point given from the room's top-left (the
    // top of its first line, below `spacingAbove`).
    virtual int hitTest(const QPointF &point) const = 0;
    // Draws what crosses `clip` (room coordinates) with the room's top-left at `origin`.
    virtual void draw(QPainter *painter, const QPointF &origin, const QRectF &clip,
                      const QAbstractTextDocumentLayout::PaintContext &context) const = 0;

    // Kept by the owner: the space above it, and the left edge and height
    // of what Qt's layout keeps in its place.
    double spacingAbove = 0;
    double left = 0;
    double innerHeight = 0;
};

} // namespace platform::layout
