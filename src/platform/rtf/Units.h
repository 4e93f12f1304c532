#pragma once
// Lengths in a QTextDocument (margins, indents, tab stops, column widths, image
// sizes) are device-independent pixels of 1/96 inch, the unit Qt lays out and
// prints in; RTF counts twips (1/1440 inch).
#include <QtGlobal>

namespace rtf {

constexpr qreal kTwipsPerPixel = 15.0;

inline qreal twipsToPixels(int twips) { return twips / kTwipsPerPixel; }
// Saturates far beyond any page instead of overflowing: a document built
// elsewhere (pasted HTML) may hold any length.
inline int pixelsToTwips(qreal pixels)
{
    constexpr qreal kLimit = 1e9;
    const qreal twips = pixels * kTwipsPerPixel;
    if (!(twips > -kLimit)) // NaN too
        return twips != twips ? 0 : int(-kLimit);
    return twips < kLimit ? qRound(twips) : int(kLimit);
}

} // namespace rtf
