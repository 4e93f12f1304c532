#pragma once
// One page of a document laid out in pages, drawn the same way for the page
// view, the preview, the printer and PDF.
#include "platform/FixedObjects.h"
#include "platform/PageBreaks.h"
#include "platform/PageGeometry.h"
#include "platform/rtf/Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <functional>
#include <memory>

class QPainter;
class QTextDocument;

namespace platform {

class ObjectPainter;

// Draws the text page `page` (from 0) shows, with the painter's origin at the
// paper's top-left corner and one unit a document pixel. Only `paperClip`
// (paper coordinates) is drawn. `overlay` draws over the text, in document
// coordinates, with the clip it was given (the screen's table grid lines).
void drawPageText(QPainter &painter, const QTextDocument &document, const PageGeometry &geometry, int page,
                  QAbstractTextDocumentLayout::PaintContext context, const QRectF &paperClip,
                  const std::function<void(QPainter &, const QRectF &)> &overlay = {});

// Draws the fixed objects that show on page `page` (from 0), painted as
// drawPageText paints, with `objects` and line tops from `lineTop`.
void drawFixedObjects(QPainter &painter, const QTextDocument &document, const PageGeometry &geometry, int page,
                      ObjectPainter &objects, const LineTop &lineTop);

// What paper gets: the document's own colours, black where it sets none.
QAbstractTextDocumentLayout::PaintContext paperContext();

// A document laid out in the pages of a page setup, without a widget: the
// text area's width, no document margin (margins belong to the page), and
// pages cut as the page view cuts them.
class PagedDocument {
public:
    PagedDocument(QTextDocument &document, const rtf::PageSetup &page);
    ~PagedDocument();
    PagedDocument(const PagedDocument &) = delete;
    PagedDocument &operator=(const PagedDocument &) = delete;

    int pages() const { return geometry_.pages(); }
    const PageGeometry &geometry() const { return geometry_; }
    const QTextDocument &document() const { return document_; }

    // Draws page `page` (from 0) as drawPageText does, the whole paper, with
    // the fixed objects on it.
    void drawPage(QPainter &painter, int page) const;

private:
    QTextDocument &document_;
    std::unique_ptr<ObjectPainter> objects_; // lays out and draws the document's objects
    PageBreaks breaks_;
    PageGeometry geometry_;
};

} // namespace platform
