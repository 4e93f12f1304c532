#pragma once
// Which fonts hold Tamil glyph text.
#include <QString>

namespace tamil {

// A Tamil glyph font's face name starts with QUILLO in any letter case; a
// name shorter than that never matches. Every other face is English.
bool isTamilFontName(const QString &faceName);

// The Unicode Tamil face the glyph font's outlines come from: where glyph
// text goes when it becomes Unicode Tamil, on the page or in a file.
QString unicodeTamilFaceName();

} // namespace tamil
