#pragma once
#include <QIcon>

namespace shell {
// The desktop theme's icon `themeName`, or a picture of `glyph` drawn here so
// that every button shows something.
QIcon toolbarIcon(const char *themeName, const char *glyph);
}
