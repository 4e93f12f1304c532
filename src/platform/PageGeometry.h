#pragma once
// Where a document laid out in pages sits on the screen, in either view.
//
// Document coordinates are the layout's pixels (1/96 inch): x from the left
// edge of the text area, y down the one long column the text is laid out in;
// page k shows the part of it from its start to the next page's start.
// View coordinates are pixels of the whole scrollable canvas at the zoom: the
// pages one under another on a desk, or, in the continuous view, the text on
// one white sheet with no page gaps.
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <memory>
#include <vector>

namespace platform {

struct PageGeometry {
    // Desk shown around and between pages, in screen pixels at any zoom.
    static constexpr double kDesk = 16;
    // White space before the text in the continuous view, in screen pixels.
    static constexpr double kContinuousInset = 8;
    // The narrowest text area a page lays out, whatever its margins say.
    static constexpr double kMinTextExtent = 24;

    bool pageView = true;
    double scale = 1.0;                       // zoom ÷ 100
    double pageWidth = 816, pageHeight = 1056; // document pixels
    double marginLeft = 96, marginTop = 96, marginRight = 96, marginBottom = 96;
    double viewportWidth = 0;                 // screen pixels, to centre the pages
    double continuousWidth = 600;             // where lines wrap in the continuous view
    // Document y where each page begins (page view only); one page at 0 when unset.
    std::shared_ptr<const std::vector<double>> pageStarts;

    static PageGeometry fromTwips(bool pageView, int zoomPercent, int width, int height, int left,
                                  int top, int right, int bottom);

    // The text area's width: where lines wrap.
    double textWidth() const;
    double textHeight() const;
    int pages() const;
    // Where page k's part of the column begins and ends.
    double pageStart(int page) const;
    double pageEnd(int page) const;

    // Canvas x of every page's left edge and y of page k's top edge.
    double pageLeft() const;
    double pageTop(int page) const;
    QRectF pageRect(int page) const;
    QSizeF canvasSize(double documentHeight) const;

    // The page a document y lies on (0 in the continuous view).
    int pageOf(double documentY) const;
    // The document rectangle page k shows: its text area, widened to the
    // paper's edges so that text running into a margin is still drawn.
    QRectF documentRectOfPage(int page) const;

    QPointF toView(const QPointF &document) const;
    // The document point under a canvas point; points in a margin or in the
    // desk go to the nearest edge of the nearest page's text area.
    QPointF toDocument(const QPointF &view) const;
    // The canvas rectangle covering a document rectangle, spanning pages.
    QRectF toView(const QRectF &document) const;
    // The page nearest a canvas y (0 in the continuous view).
    int pageAt(double viewY) const;
};

} // namespace platform
