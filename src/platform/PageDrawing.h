#pragma once
// One page of a document laid out in pages, drawn the same way for the page
// view, the preview, the printer and PDF.
#include "platform/PageBreaks.h"
#include "platform/PageGeometry.h"
#include "platform/rtf/Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <functional>

class QPainter;
class QTextDocument;

namespace platform {

// Draws the text page `page` (from 0) shows, with the painter's origin at the
// paper's top-left corner and one unit a document pixel. Only `paperClip`
// (paper coordinates) is drawn. `overlay` draws over the text, in document
// coordinates, with the clip it was given (the screen's table grid lines).
void drawPageText(QPainter &painter, const QTextDocument &document, const PageGeometry &geometry, int page,
                  QAbstractTextDocumentLayout::PaintContext context, const QRectF &paperClip,
                  const std::function<void(QPainter &, const QRectF &)> &overlay = {});

// What paper gets: the document's own colours, black where it sets none.
QAbstractTextDocumentLayout::PaintContext paperContext();

// A document laid out in the pages of a page setup, without a widget: the
// text area's width, no document margin (margins belong to the page), and
// pages cut as the page view cuts them.
class PagedDocument {
public:
    PagedDocument(QTextDocument &document, const rtf::PageSetup &page);
    PagedDocument(const PagedDocument &) = delete;
    PagedDocument &operator=(const PagedDocument &) = delete;

    int pages() const { return geometry_.pages(); }
    const PageGeometry &geometry() const { return geometry_; }
    const QTextDocument &document() const { return document_; }

    // Draws page `page` (from 0) as drawPageText does, the whole paper.
    void drawPage(QPainter &painter, int page) const;

private:
    QTextDocument &document_;
    PageBreaks breaks_;
    PageGeometry geometry_;
};

} // namespace platform
