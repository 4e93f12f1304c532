#pragma once
// Where the main window opens the first time, with no placement stored.
#include <QRect>
#include <QSize>

namespace shell {

// The designed size scaled to fill most of the screen's available area, in
// the designed proportions, centred in it: never smaller than designed where
// the screen has room for that, never larger than the available area.
QRect firstStartGeometry(const QRect &available, const QSize &designed);

} // namespace shell
