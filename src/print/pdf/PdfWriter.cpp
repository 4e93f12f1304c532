/*
 * Joins Qt's paint device interface to the engine: document calls are passed on to it, and
 * metric() tells QPainter the page's size and resolution from pageSize_.
 */
#include "print/pdf/PdfWriter.h"
#include "print/pdf/PdfEngine.h"

#include <QtMath>

#include <climits>

namespace pdf {

PdfWriter::PdfWriter(QIODevice &out, const QSizeF &pageSize)
    : engine_(std::make_unique<PdfEngine>(out, pageSize)), pageSize_(pageSize)
{
}

// Defined here, where PdfEngine is a complete type: the unique_ptr cannot delete it from the
// header, which only declares it.
PdfWriter::~PdfWriter() = default;

void PdfWriter::setTitle(const QString &title)
{
    engine_->setTitle(title);
}

void PdfWriter::setPageSize(const QSizeF &points)
{
    // Kept here as well, because metric() answers from this copy.
    pageSize_ = points;
    engine_->setNextPageSize(points);
}

void PdfWriter::newPage()
{
    engine_->newPage();
}

bool PdfWriter::finish()
{
    return engine_->finish();
}

QString PdfWriter::errorString() const
{
    return engine_->errorString();
}

QPaintEngine *PdfWriter::paintEngine() const
{
    return engine_.get();
}

// Sizes are whole numbers: a page 595.28 points wide gives a width of 596 and, at 25.4 mm to 72
// points, 210 mm.
int PdfWriter::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return qCeil(pageSize_.width());
    case PdmHeight: return qCeil(pageSize_.height());
    case PdmWidthMM: return qRound(pageSize_.width() * 25.4 / 72);
    case PdmHeightMM: return qRound(pageSize_.height() * 25.4 / 72);
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    // At 72 dots to the inch one device unit is one point, so point sizes need no scaling.
    case PdmPhysicalDpiY: return 72;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    }
    return 0;
}

} // namespace pdf
