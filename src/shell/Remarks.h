#pragma once
#include <QString>

namespace shell {
// The remark a right press on the main toolbar at (x, y) twips shows in the
// status bar, or an empty string where it shows none.
QString toolbarRemark(int xTwips, int yTwips);
}
