/*
 * Converts between the document's one long column and the canvas it is shown on, where pages are
 * stacked with desk between them or the text runs on unbroken. The mappings rest on the list of
 * page starts, which must be ascending: a document y is first assigned to a page, then offset by
 * that page's start and position on the canvas. Without page starts there is one page beginning at
 * 0. Document distances grow with the zoom, while the desk and inset keep their size in screen
 * pixels.
 */
#include "platform/PageGeometry.h"
#include "platform/rtf/Units.h"

#include <algorithm>
#include <cmath>

namespace platform {

PageGeometry PageGeometry::fromTwips(bool pageView, int zoomPercent, int width, int height, int left,
                                     int top, int right, int bottom)
{
    PageGeometry g;
    g.pageView = pageView;
    g.scale = zoomPercent / 100.0;
    g.pageWidth = rtf::twipsToPixels(width);
    g.pageHeight = rtf::twipsToPixels(height);
    g.marginLeft = rtf::twipsToPixels(left);
    g.marginTop = rtf::twipsToPixels(top);
    g.marginRight = rtf::twipsToPixels(right);
    g.marginBottom = rtf::twipsToPixels(bottom);
    return g;
}

double PageGeometry::textWidth() const
{
    if (!pageView)
        return std::max(kMinTextExtent, continuousWidth);
    return std::max(kMinTextExtent, pageWidth - marginLeft - marginRight);
}

double PageGeometry::textHeight() const
{
    return std::max(kMinTextExtent, pageHeight - marginTop - marginBottom);
}

int PageGeometry::pages() const
{
    return pageView && pageStarts && !pageStarts->empty() ? int(pageStarts->size()) : 1;
}

double PageGeometry::pageStart(int page) const
{
    // A page past the last start gives 0. Only the upper end is checked, so callers must not pass
    // a negative page.
    return pageView && pageStarts && page < int(pageStarts->size()) ? (*pageStarts)[std::size_t(page)] : 0;
}

double PageGeometry::pageEnd(int page) const
{
    if (page + 1 < pages())
        return pageStart(page + 1);
    // No start follows the last page, so it is taken to be a full text area high. Earlier pages
    // may end sooner, where the next one was cut.
    return pageStart(page) + textHeight();
}

double PageGeometry::pageLeft() const
{
    if (!pageView)
        return kContinuousInset;
    // A page that fits is centred, with as much desk as is left beside it.
    if (pageWidth * scale <= viewportWidth)
        return (viewportWidth - pageWidth * scale) / 2;
    return kDesk;
}

double PageGeometry::pageTop(int page) const
{
    if (!pageView)
        return kContinuousInset;
    // At scale 1 with pages 1056 high, each step is 1072, so page 0 begins at 16 and page 1 at
    // 1088. pageAt inverts this and has to use the same step.
    return kDesk + page * (pageHeight * scale + kDesk);
}

QRectF PageGeometry::pageRect(int page) const
{
    return QRectF(pageLeft(), pageTop(page), pageWidth * scale, pageHeight * scale);
}

QSizeF PageGeometry::canvasSize(double documentHeight) const
{
    if (!pageView)
        return QSizeF(kContinuousInset + textWidth() * scale + kContinuousInset,
                      kContinuousInset + documentHeight * scale + kContinuousInset);
    const double width = pageWidth * scale <= viewportWidth ? viewportWidth : pageWidth * scale + 2 * kDesk;
    return QSizeF(width, kDesk + pages() * (pageHeight * scale + kDesk));
}

int PageGeometry::pageOf(double documentY) const
{
    if (!pageView || !pageStarts || pageStarts->empty())
        return 0;
    // Finds the first start beyond y and steps back one. With starts 0, 860 and 1720, y 860
    // belongs to page 1, and a y above the first start is held at page 0.
    const auto after = std::upper_bound(pageStarts->begin(), pageStarts->end(), documentY);
    return std::max(0, int(after - pageStarts->begin()) - 1);
}

QRectF PageGeometry::documentRectOfPage(int page) const
{
    if (!pageView)
        return QRectF(-kContinuousInset / scale, -kContinuousInset / scale, 1e9, 1e12);
    // The height runs only to the next page's start, so a page cut short does not show the lines
    // that moved to the next.
    return QRectF(-marginLeft, pageStart(page), pageWidth, pageEnd(page) - pageStart(page));
}

QPointF PageGeometry::toView(const QPointF &document) const
{
    if (!pageView)
        return QPointF(kContinuousInset, kContinuousInset) + document * scale;
    const int page = pageOf(document.y());
    return QPointF(pageLeft() + (marginLeft + document.x()) * scale,
                   pageTop(page) + (marginTop + document.y() - pageStart(page)) * scale);
}

QPointF PageGeometry::toDocument(const QPointF &view) const
{
    if (!pageView)
        return (view - QPointF(kContinuousInset, kContinuousInset)) / scale;
    // The page is chosen from the canvas first, and y is then clamped to that page's slice. The
    // 0.01 taken off matters because the slice's end is the next page's start, which pageOf would
    // assign to the next page.
    const int page = pageAt(view.y());
    // Just inside the text area, so that the foot of a page stays on that page.
    const double inside = std::clamp((view.y() - pageTop(page)) / scale - marginTop, 0.0,
                                     std::max(0.0, pageEnd(page) - pageStart(page) - 0.01));
    return QPointF((view.x() - pageLeft()) / scale - marginLeft, pageStart(page) + inside);
}

QRectF PageGeometry::toView(const QRectF &document) const
{
    // The layout asks for "everything below here" with sizes near INT_MAX.
    const double bottomLimit = pageView ? pageEnd(pages() - 1) : 1e7;
    const double sideLimit = 4 * std::max(pageWidth, textWidth());
    const double top = std::clamp(document.top(), 0.0, bottomLimit);
    const double bottom = std::clamp(document.bottom(), top, bottomLimit);
    const double left = std::clamp(document.left(), -sideLimit, sideLimit);
    const double right = std::clamp(document.right(), left, sideLimit);
    const QPointF topLeft = toView(QPointF(left, top));
    // With page 1 starting at 860, a rectangle from 800 to 860 would map its bottom to the head of
    // page 1. The correction below maps 859.999 instead and adds the 0.001 back at the zoom,
    // landing on the foot of page 0.
    QPointF bottomRight = toView(QPointF(right, bottom));
    // A rectangle ending exactly at a page's foot ends on that page, not at
    // the head of the next one.
    if (pageView && bottom > top && pageOf(bottom) > pageOf(top)
        && std::abs(bottom - pageStart(pageOf(bottom))) < 1e-6)
        bottomRight = toView(QPointF(right, bottom - 1e-3)) + QPointF(0, 1e-3 * scale);
    return QRectF(topLeft, bottomRight).normalized();
}

int PageGeometry::pageAt(double viewY) const
{
    if (!pageView)
        return 0;
    const double stride = pageHeight * scale + kDesk;
    // The desk below a page counts as part of that page's step, so a point there goes to the page
    // above it. Points before the first page or past the last are clamped to those.
    return std::clamp(int(std::floor((viewY - kDesk) / stride)), 0, pages() - 1);
}

} // namespace platform
