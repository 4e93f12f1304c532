#pragma once
// Window measures in twips, at the screen's resolution.
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace print {

inline double screenDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

inline int twipsToPixels(double twips) { return int(std::lround(twips * screenDpi() / 1440.0)); }
inline int pixelsToTwips(double pixels) { return int(std::lround(pixels * 1440.0 / screenDpi())); }

} // namespace print
