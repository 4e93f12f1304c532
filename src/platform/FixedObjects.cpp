/*
 * Turns an anchor character and its twip offsets into a pixel rectangle, on one sheet of paper or
 * in the continuous document. The range search walks text blocks, reads objects from character
 * formats and passes each anchor to the placement code. Callers supply the line tops as a
 * callback, so the same arithmetic serves different sources of line positions.
 */
#include "platform/FixedObjects.h"
#include "platform/rtf/Units.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace platform {

FixedPlace placeFixedObject(const QTextDocument &document, int position, const rtf::DocumentObject &o,
                            const PageGeometry &g, const LineTop &lineTopOf)
{
    const double lineTop = lineTopOf(position);
    const double blockTop = document.documentLayout()->blockBoundingRect(document.findBlock(position)).top();
    const double left = rtf::twipsToPixels(o.left);
    const double top = rtf::twipsToPixels(o.top);
    if (!g.pageView) {
        // No pages: the object shows beside its anchor.
        const double x = o.xFrom == rtf::Origin::Page ? left - g.marginLeft : left;
        // Without pages only a paragraph origin keeps its vertical offset; the other origins sit
        // at the anchor's line top.
        const double y = o.yFrom == rtf::Origin::Paragraph ? blockTop + top : lineTop;
        return {position, o, 0, QRectF(QPointF(x, y), o.size)};
    }
    // The line's top decides, not the block's: a paragraph may begin on an earlier page, which
    // makes blockTop - pageStart negative below.
    const int anchorPage = g.pageOf(lineTop);
    const double x = o.xFrom == rtf::Origin::Page ? left : g.marginLeft + left;
    double y = top;
    if (o.yFrom == rtf::Origin::Margin)
        y = g.marginTop + top;
    else if (o.yFrom == rtf::Origin::Paragraph)
        y = g.marginTop + (blockTop - g.pageStart(anchorPage)) + top;
    // Measured past its anchor's page, it shows on the page it reaches.
    const int page = std::clamp(anchorPage + int(std::floor(y / g.pageHeight)), 0, g.pages() - 1);
    // With pages 1000 high and an anchor on page 2, y = 1150 becomes page 3, y = 150, and y = -50
    // becomes page 1, y = 950. If the clamp holds the page back, y stays off the paper.
    y -= (page - anchorPage) * g.pageHeight;
    return {position, o, page, QRectF(QPointF(x, y), o.size)};
}

QList<FixedPlace> fixedObjectsIn(const QTextDocument &document, double top, double bottom, const PageGeometry &g,
                                 const LineTop &lineTop)
{
    QList<FixedPlace> places;
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    // The whole block hit is scanned, so anchors slightly above `top` can be returned too.
    const int first = layout->hitTest(QPointF(0, std::max(0.0, top)), Qt::FuzzyHit);
    // A table's later columns start higher than its first column ends: a
    // page's worth of slack keeps them in.
    const double stop = bottom + g.textHeight();
    for (QTextBlock block = document.findBlock(std::max(0, first)); block.isValid(); block = block.next()) {
        if (layout->blockBoundingRect(block).top() > stop)
            break;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().objectType() != rtf::kFixedObject)
                continue;
            const std::optional<rtf::DocumentObject> object = rtf::DocumentObject::from(fragment.charFormat());
            // Neighbouring characters with equal formats share one fragment, so each character
            // counts as its own anchor.
            for (int i = 0; object && i < fragment.length(); ++i)
                places.append(placeFixedObject(document, fragment.position() + i, *object, g, lineTop));
        }
    }
    return places;
}

// Falls back to the block's top when no laid-out line holds the position.
double layoutLineTop(const QTextDocument &document, int position)
{
    const QTextBlock block = document.findBlock(position);
    double top = document.documentLayout()->blockBoundingRect(block).top();
    if (const QTextLayout *lines = block.layout()) {
        const QTextLine line = lines->lineForTextPosition(position - block.position());
        if (line.isValid())
            top += line.y();
    }
    return top;
}

} // namespace platform
