#pragma once
// Brings a document read from a file within what its page can hold, so that
// no paragraph, picture or table is too big for every page: spacing, indents,
// tab stops, line heights, character sizes, picture sizes, table columns,
// borders and padding that a file (or a hostile one) made huge or negative.
// Values that already fit are left exactly as they are.
#include "platform/rtf/Rtf.h"

class QTextDocument;

namespace platform::documents {

// `page` should be rtf::fitted already; the text area is what is left
// inside its margins.
void fitToPage(QTextDocument &document, const rtf::PageSetup &page);

} // namespace platform::documents
