#include "shell/FirstPlacement.h"

#include <algorithm>
#include <cmath>

namespace shell {

QRect firstStartGeometry(const QRect &available, const QSize &designed)
{
    if (available.isEmpty() || designed.isEmpty())
        return QRect(available.topLeft(), designed);
    // Most of the screen, leaving room for the window's frame and a glimpse
    // of the desktop.
    constexpr double kShare = 0.8;
    const double fitWidth = double(available.width()) / designed.width();
    const double fitHeight = double(available.height()) / designed.height();
    double scale = std::max(1.0, kShare * std::min(fitWidth, fitHeight));
    scale = std::min(scale, std::min(fitWidth, fitHeight));
    const QSize size(int(std::lround(designed.width() * scale)), int(std::lround(designed.height() * scale)));
    QRect placed(QPoint(0, 0), size.boundedTo(available.size()));
    placed.moveCenter(available.center());
    return placed;
}

} // namespace shell
