#pragma once
// Where the main window opens: the first time, with no placement stored, and
// when the stored placement is off the screens of today.
#include <QList>
#include <QRect>
#include <QSize>

namespace shell {

// The designed size scaled to fill most of the screen's available area, in
// the designed proportions, centred in it: never smaller than designed where
// the screen has room for that, never larger than the available area.
QRect firstStartGeometry(const QRect &available, const QSize &designed);

// A stored placement brought onto the screens' available areas: left as it is
// when one screen holds it whole; else put on the screen that shows the most
// of it (the first when none shows any), no larger than that screen's area,
// moved by the least that brings it inside. With no screen it stays as it is.
QRect onScreen(const QRect &stored, const QList<QRect> &available);

} // namespace shell
