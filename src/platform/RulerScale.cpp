#include "platform/RulerScale.h"

#include <QtGlobal>
#include <cmath>
#include <iterator>

namespace platform::ruler {
namespace {

struct UnitScale {
    int unit;
    double twipsPerUnit;
    int divisions[3]; // parts of a unit, coarse to fine, each dividing the next; 0 ends
    double snapTwips;
};

constexpr UnitScale kScales[] = {
    {kInch, 1440, {2, 4, 8}, 1440.0 / 16},
    {kCentimetre, 1440 / 2.54, {2, 0, 0}, 1440 / 2.54 / 4},
};

// Runs of whole units numbers and coarse ticks step by when units crowd.
constexpr int kSteps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500};

const UnitScale &scaleOf(int unit)
{
    for (const UnitScale &s : kScales) {
        if (s.unit == unit)
            return s;
    }
    return kScales[0];
}

// The fewest whole units, among those dividing `within`, that span `room` pixels.
int wholeStep(double pixelsPerUnit, double room, int within = 0)
{
    for (int step : kSteps) {
        if ((within == 0 || within % step == 0) && step * pixelsPerUnit >= room)
            return step;
    }
    return within ? within : kSteps[std::size(kSteps) - 1];
}

// The level of the tick `r` parts of `perUnit` into a unit (r > 0).
int levelOf(const UnitScale &s, long r, int perUnit)
{
    for (int i = 0; i < 3 && s.divisions[i] > 0; ++i) {
        if (r * s.divisions[i] % perUnit == 0)
            return i + 1;
    }
    return 3;
}

} // namespace

bool isUnit(int unit)
{
    for (const UnitScale &s : kScales) {
        if (s.unit == unit)
            return true;
    }
    return false;
}

Marks marks(int unit, double fromTwips, double toTwips, double pixelsPerTwip, double labelWidth)
{
    Marks out;
    if (!(pixelsPerTwip > 0) || !(toTwips >= fromTwips))
        return out;
    const UnitScale &s = scaleOf(unit);
    const double pixelsPerUnit = s.twipsPerUnit * pixelsPerTwip;
    const int labelEvery = wholeStep(pixelsPerUnit, labelWidth + kLabelGap);

    // The finest division whose ticks stay apart; when even whole units
    // crowd, every few units, landing on each number.
    int perUnit = 1;
    for (int d : s.divisions) {
        if (d > 0 && pixelsPerUnit / d >= kMinTickGap)
            perUnit = d;
    }
    const int unitsPerTick = perUnit > 1 ? 1 : wholeStep(pixelsPerUnit, kMinTickGap, labelEvery);
    const double step = s.twipsPerUnit * unitsPerTick / perUnit;
    const double labelStep = s.twipsPerUnit * labelEvery;
    // Ticks keep clear of the numbers, which stand where their ticks would.
    const double clear = (labelWidth / 2 + 2) / pixelsPerTwip;
    const long first = long(std::ceil(fromTwips / step));
    const long last = long(std::floor(toTwips / step));
    for (long i = first; i <= last; ++i) {
        const double twips = i * step;
        const long label = std::lround(twips / labelStep);
        if (label != 0 && std::abs(twips - label * labelStep) < clear)
            continue;
        const long r = ((i % perUnit) + perUnit) % perUnit;
        out.ticks.append(Tick{twips, r == 0 ? 0 : levelOf(s, r, perUnit)});
    }

    for (long i = long(std::ceil(fromTwips / labelStep)); i <= long(std::floor(toTwips / labelStep)); ++i) {
        if (i != 0)
            out.labels.append(Label{i * labelStep, int(i * labelEvery)});
    }
    return out;
}

int snap(int unit, double twips)
{
    const double step = scaleOf(unit).snapTwips;
    return qRound(qRound(twips / step) * step);
}

} // namespace platform::ruler
