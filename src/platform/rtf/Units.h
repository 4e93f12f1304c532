#pragma once
// Lengths in a QTextDocument (margins, indents, tab stops, column widths, image
// sizes) are device-independent pixels of 1/96 inch, the unit Qt lays out and
// prints in; RTF counts twips (1/1440 inch).
#include <QtGlobal>

namespace rtf {

constexpr qreal kTwipsPerPixel = 15.0;

inline qreal twipsToPixels(int twips) { return twips / kTwipsPerPixel; }
inline int pixelsToTwips(qreal pixels) { return qRound(pixels * kTwipsPerPixel); }

} // namespace rtf
