#pragma once
// The ruler's measuring scale: which ticks and numbers fit at a zoom, and
// where a dragged position snaps, in inches or centimetres. Positions are
// twips from the text area's left edge, the scale's zero.
#include <QList>

namespace platform::ruler {

enum Unit : int { kInch = 1, kCentimetre = 2 };

// Whether `unit` is one the scale knows.
bool isUnit(int unit);

// Closer ticks than this blur into a grey band, in screen pixels.
constexpr double kMinTickGap = 4;
// Room between two numbers, beyond the widest number's width.
constexpr double kLabelGap = 6;

struct Tick {
    double twips = 0;
    // 0 a whole unit, then ever finer divisions (1 half, 2 quarter, 3 eighth).
    int level = 0;
};

struct Label {
    double twips = 0;
    int number = 0; // whole units from zero, negative into the left margin
};

struct Marks {
    QList<Tick> ticks;   // none on or beside a number
    QList<Label> labels; // never at zero, where the indents start
};

// The ticks and numbers between `fromTwips` and `toTwips`, thinned so that
// ticks stay kMinTickGap apart and numbers `labelWidth` + kLabelGap apart.
Marks marks(int unit, double fromTwips, double toTwips, double pixelsPerTwip, double labelWidth);

// `twips` moved to the nearest snapping step: 1/16 inch or 1/4 centimetre.
int snap(int unit, double twips);

} // namespace platform::ruler
