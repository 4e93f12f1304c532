#pragma once
// The zoom a choice of the zoom box gives, in percent: "Fit Width" and
// "Fit Page" from the page and the text control's size (all in twips), any
// other text by the number it starts with ("150 %" gives 150).
#include <QString>

namespace shell {

struct ZoomGeometry {
    double controlWidth, controlHeight; // the text control
    double pageWidth, pageHeight;       // the page
};

// The percentage, or a negative number for a text that names no zoom.
double zoomForChoice(const QString &choice, const ZoomGeometry &geometry);

} // namespace shell
