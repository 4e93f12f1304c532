#pragma once
// Where fixed objects show: each is anchored at a character but placed on
// a page, from the page, its margins or its paragraph. The page view, the
// printer and PDF all place them here.
#include "platform/PageGeometry.h"
#include "platform/rtf/DocumentObjects.h"

#include <QList>
#include <QRectF>
#include <functional>

class QTextDocument;

namespace platform {

struct FixedPlace {
    int position;
    rtf::DocumentObject object;
    int page;
    QRectF rect; // page view: paper pixels of `page`; continuous: document pixels
};

// The document y of the top of the line holding character `position`.
using LineTop = std::function<double(int position)>;

// Where the fixed object anchored at `position` shows.
FixedPlace placeFixedObject(const QTextDocument &document, int position, const rtf::DocumentObject &object,
                            const PageGeometry &g, const LineTop &lineTop);

// The fixed objects anchored from document y `top` to `bottom`, in document order.
QList<FixedPlace> fixedObjectsIn(const QTextDocument &document, double top, double bottom, const PageGeometry &g,
                                 const LineTop &lineTop);

// Line tops as Qt's own layout has them (a document without a view).
double layoutLineTop(const QTextDocument &document, int position);

} // namespace platform
