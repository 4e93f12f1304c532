/*
 * Draws one page of a document that is laid out as a single long column, by shifting the painter
 * so that the page's slice lands inside the paper's margins and clipping away the rest.
 * PagedDocument does this without a widget: its constructor lays the document out, cuts it into
 * pages and gives the cuts to the geometry, and only then do page numbers mean anything. Drawing a
 * page then puts the text down first and the fixed objects over it.
 */
#include "platform/PageDrawing.h"
#include "platform/ObjectPainter.h"

#include <QPainter>
#include <QTextDocument>

#include <algorithm>

namespace platform {

void drawPageText(QPainter &painter, const QTextDocument &document, const PageGeometry &g, int page,
                  QAbstractTextDocumentLayout::PaintContext context, const QRectF &paperClip,
                  const std::function<void(QPainter &, const QRectF &)> &overlay)
{
    painter.save();
    // Puts the page's first line at the top margin: with a start of 860 and a margin of 96 the
    // shift is -764, so document y 860 is painted at paper y 96.
    painter.translate(g.marginLeft, g.marginTop - g.pageStart(page));
    // Only this page's text: a line at the head of the next page must not
    // show again in this page's bottom margin.
    const QRectF own = g.documentRectOfPage(page);
    painter.setClipRect(own, Qt::IntersectClip);
    const QRectF clip = paperClip.translated(-g.marginLeft, g.pageStart(page) - g.marginTop).intersected(own);
    // An empty clip would tell the layout to draw the whole document.
    if (!clip.isEmpty()) {
        context.clip = clip;
        document.documentLayout()->draw(&painter, context);
        if (overlay)
            overlay(painter, clip);
    }
    painter.restore();
}

QAbstractTextDocumentLayout::PaintContext paperContext()
{
    QAbstractTextDocumentLayout::PaintContext context;
    // The desktop's colours may be light text on dark: paper is white.
    context.palette.setColor(QPalette::Text, Qt::black);
    context.palette.setColor(QPalette::Base, Qt::white);
    context.cursorPosition = -1;
    return context;
}

PagedDocument::PagedDocument(QTextDocument &document, const rtf::PageSetup &page)
    : document_(document), objects_(std::make_unique<ObjectPainter>())
{
    // Comes before breaks_.update, which forces the layout, because the layout needs the painter
    // to size the document's objects.
    objects_->install(&document_);
    geometry_ = PageGeometry::fromTwips(true, 100, page.paperWidth, page.paperHeight, page.marginLeft,
                                        page.marginTop, page.marginRight, page.marginBottom);
    // With no margin of its own, document x 0 is the text area's left edge, as PageGeometry
    // expects. The height of -1 below keeps the layout one unbroken column for PageBreaks to cut.
    document_.setDocumentMargin(0);
    document_.setPageSize(QSizeF(geometry_.textWidth(), -1));
    breaks_.update(document_, geometry_.textHeight());
    geometry_.pageStarts = breaks_.starts();
}

void PagedDocument::drawPage(QPainter &painter, int page) const
{
    drawPageText(painter, document_, geometry_, page, paperContext(),
                 QRectF(0, 0, geometry_.pageWidth, geometry_.pageHeight));
    drawFixedObjects(painter, document_, geometry_, page, *objects_,
                     [this](int position) { return layoutLineTop(document_, position); });
}

PagedDocument::~PagedDocument() = default;

void drawFixedObjects(QPainter &painter, const QTextDocument &document, const PageGeometry &g, int page,
                      ObjectPainter &objects, const LineTop &lineTop)
{
    // The search begins one page early, so that an object found in the previous page's text is
    // still drawn if its place is on this page. On page 0 the max keeps the index from going
    // negative, which pageStart does not check.
    for (const FixedPlace &place :
         fixedObjectsIn(document, g.pageStart(std::max(0, page - 1)), g.pageEnd(page), g, lineTop)) {
        if (place.page == page)
            objects.drawContent(&painter, place.rect, document, place.object);
    }
}

} // namespace platform
