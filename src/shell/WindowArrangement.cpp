/*
 * Lays out the windows of an MDI area: tiling shares the viewport among windows that are not
 * minimised, and arrangeIcons lines up the minimised ones. Both go by creation order, so
 * activating a window does not change its place.
 */
#include "shell/WindowArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace shell {
namespace {

QList<QMdiSubWindow *> openWindows(QMdiArea *area)
{
    QList<QMdiSubWindow *> windows;
    const auto all = area->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *w : all) {
        if (!w->isMinimized())
            windows.append(w);
    }
    return windows;
}

void tile(QMdiArea *area, bool rows)
{
    const QList<QMdiSubWindow *> windows = openWindows(area);
    if (windows.isEmpty())
        return;
    const QRect space = area->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *w = windows.at(i);
        // Brings a maximised window back to normal before it gets its tile.
        w->showNormal();
        if (rows) {
            // Taking each height as the difference of two rounded edges leaves no gap: 100 pixels
            // for 3 windows gives tops 0, 33, 66 and heights 33, 33, 34.
            const int top = space.height() * i / n;
            w->setGeometry(0, top, space.width(), space.height() * (i + 1) / n - top);
        } else {
            const int left = space.width() * i / n;
            w->setGeometry(left, 0, space.width() * (i + 1) / n - left, space.height());
        }
    }
}

} // namespace

void tileHorizontally(QMdiArea *area) { tile(area, true); }
void tileVertically(QMdiArea *area) { tile(area, false); }

void arrangeIcons(QMdiArea *area)
{
    const QRect space = area->viewport()->rect();
    int x = 0;
    int y = space.bottom();
    const auto all = area->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *w : all) {
        if (!w->isMinimized())
            continue;
        const QSize size = w->size();
        // The x > 0 test keeps a window wider than the viewport from leaving an empty row.
        if (x > 0 && x + size.width() > space.width()) {
            x = 0;
            y -= size.height();
        }
        // bottom() is the last pixel inside, hence the + 1: bottom 599 and height 30 give 570.
        w->move(x, y - size.height() + 1);
        x += size.width();
    }
}

} // namespace shell
