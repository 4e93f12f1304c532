#include "PageBounds.h"

#include <algorithm>

namespace rtf {
namespace {

int side(int twips, int fallback)
{
    return twips > 0 ? std::clamp(twips, kMinPaper, kMaxPaper) : fallback;
}

// Two margins across one side of the paper, shrunk together when they leave
// less than the least text area.
void fitMargins(int paper, int &first, int &second)
{
    first = std::clamp(first, 0, paper);
    second = std::clamp(second, 0, paper);
    const long long room = paper - kMinTextExtent;
    const long long taken = (long long)first + second;
    if (taken > room) {
        first = int(first * room / taken);
        second = int(room - first);
    }
}

} // namespace

PageSetup fitted(const PageSetup &page)
{
    const PageSetup defaults;
    PageSetup result = page;
    result.paperWidth = side(page.paperWidth, defaults.paperWidth);
    result.paperHeight = side(page.paperHeight, defaults.paperHeight);
    fitMargins(result.paperWidth, result.marginLeft, result.marginRight);
    fitMargins(result.paperHeight, result.marginTop, result.marginBottom);
    return result;
}

} // namespace rtf
