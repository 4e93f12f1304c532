// Printing: one page at a time, at a zoom, on a painter the caller hands
// over — the preview's picture, the printer, a PDF.
#include "platform/ControlError.h"
#include "platform/TextControl.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>

namespace platform {

void TextControl::SetPrintZoom(int percent)
{
    if (percent < 1 || percent > 32767)
        throw ControlError(kInvalidProperty, QStringLiteral("Invalid property value"));
    printZoom_ = percent;
}

TextControl::PrintLayout TextControl::printLayout() const
{
    if (viewMode_ == 1)
        return {document(), geometry()};
    // The continuous view wraps at the window: pages come from a copy laid
    // out in the text area, made again once the document has changed.
    const QTextDocument &live = *document();
    const bool samePage = printCopyPage_.paperWidth == page_.paperWidth
                          && printCopyPage_.paperHeight == page_.paperHeight
                          && printCopyPage_.marginLeft == page_.marginLeft
                          && printCopyPage_.marginTop == page_.marginTop
                          && printCopyPage_.marginRight == page_.marginRight
                          && printCopyPage_.marginBottom == page_.marginBottom;
    if (!printPages_ || printCopyRevision_ != live.revision() || !samePage
        || printCopyFont_ != live.defaultFont()) {
        printPages_.reset();
        printCopy_.reset(live.clone());
        printPages_ = std::make_unique<PagedDocument>(*printCopy_, page_);
        printCopyRevision_ = live.revision();
        printCopyPage_ = page_;
        printCopyFont_ = live.defaultFont();
    }
    return {printCopy_.get(), printPages_->geometry()};
}

void TextControl::PrintPage(int page)
{
    if (!printDevice_ || !printDevice_->isActive())
        throw ControlError(kInvalidCall, QStringLiteral("There is no device to print on"));
    const PrintLayout layout = printLayout();
    if (page < 1 || page > layout.geometry.pages())
        throw ControlError(kInvalidProperty, QStringLiteral("Invalid property value"));
    QPainter &painter = *printDevice_;
    const QPaintDevice *device = painter.device();
    // Document pixels are 1/96 inch; the device counts its own dots.
    const double zoom = printZoom_ / 100.0;
    painter.save();
    painter.scale(zoom * device->logicalDpiX() / 96.0, zoom * device->logicalDpiY() / 96.0);
    if (printPages_ && layout.document == printCopy_.get()) {
        printPages_->drawPage(painter, page - 1);
    } else {
        const PageGeometry &g = layout.geometry;
        drawPageText(painter, *layout.document, g, page - 1, paperContext(), QRectF(0, 0, g.pageWidth, g.pageHeight));
        if (mayHaveFixed_)
            drawFixedObjects(painter, *document(), g, page - 1, *objects_, caretTop());
    }
    painter.restore();
}

} // namespace platform
