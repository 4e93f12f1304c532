/*
 * Works out window rectangles from screen areas by plain arithmetic, with no state and no window
 * touched. One function scales a designed size up or down to a screen; the other fits a stored
 * rectangle to the best of several.
 */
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
    // On 1920x1040, a design of 800x600 fits 1.73 times, so the scale is 1.39 and the window
    // 1109x832.
    double scale = std::max(1.0, kShare * std::min(fitWidth, fitHeight));
    scale = std::min(scale, std::min(fitWidth, fitHeight));
    const QSize size(int(std::lround(designed.width() * scale)), int(std::lround(designed.height() * scale)));
    QRect placed(QPoint(0, 0), size.boundedTo(available.size()));
    placed.moveCenter(available.center());
    return placed;
}

QRect onScreen(const QRect &stored, const QList<QRect> &available)
{
    const QRect *best = nullptr;
    // Below zero, so the first non-empty area wins even when it shows nothing.
    qint64 bestShown = -1;
    for (const QRect &area : available) {
        if (area.isEmpty())
            continue;
        if (area.contains(stored))
            return stored;
        const QRect shown = area.intersected(stored);
        const qint64 shownArea = shown.isEmpty() ? 0 : qint64(shown.width()) * shown.height();
        if (shownArea > bestShown) {
            best = &area;
            bestShown = shownArea;
        }
    }
    if (!best)
        return stored;
    QRect placed(stored.topLeft(), stored.size().boundedTo(best->size()));
    // QRect's right() is left + width - 1, hence the + 1.
    placed.moveLeft(std::clamp(placed.left(), best->left(), best->right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), best->top(), best->bottom() - placed.height() + 1));
    return placed;
}

} // namespace shell
