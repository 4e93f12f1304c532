#pragma once
// What a page can be: the bounds every page read from a file is brought
// within, so that whatever the file says, a page has room for text.
#include "Rtf.h"

namespace rtf {

// Paper from 2 to 22 inches a side (a label to a poster), in twips.
constexpr int kMinPaper = 2880;
constexpr int kMaxPaper = 31680;
// Margins never leave less than an inch of text area either way.
constexpr int kMinTextExtent = 1440;

// `page` within those bounds: a side of zero or less is the default paper's,
// a negative margin is none, and margins too wide for the paper shrink in
// proportion until the text area is an inch.
PageSetup fitted(const PageSetup &page);

} // namespace rtf
