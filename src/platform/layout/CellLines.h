#pragma once
// A key typed into a table cell. Qt's layout answers any edit inside a table
// by laying out every cell of it again, twice; in a big table that is far
// more than a key may cost. When the edited paragraph keeps its lines (as
// many, as high, as wide and where they were), nothing else in the table can
// move, and laying that one paragraph out again in place is the whole work.
#include <QTextBlock>

namespace platform::layout {

// Lays the paragraph of a table cell out again with each line where the
// line of the same number stood. False when that cannot stand for the
// table's own layout: the paragraph is not in a table whose column widths
// are fixed, holds objects, was not laid out yet, had a line widened for a
// word longer than the cell, or its lines now differ in number, height or
// extent. The paragraph must then be laid out again the ordinary way (its
// lines are left unfinished).
bool relayoutCellParagraph(const QTextBlock &block);

} // namespace platform::layout
