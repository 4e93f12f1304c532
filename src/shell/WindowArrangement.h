#pragma once
class QMdiArea;

namespace shell {
// The document windows one above the other, each the full width.
void tileHorizontally(QMdiArea *area);
// The document windows side by side, each the full height.
void tileVertically(QMdiArea *area);
// Minimised document windows lined up along the bottom edge.
void arrangeIcons(QMdiArea *area);
} // namespace shell
