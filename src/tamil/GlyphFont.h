#pragma once
// Which fonts hold glyph codes, and the Unicode face their glyphs come from.
#include <QString>

namespace tamil {

// Text in a face whose name starts with QUILLO, in any letter case, is glyph
// codes of the Tamil display font; a shorter name never is.
inline bool isGlyphFontFace(const QString &face)
{
    return face.size() >= 6 && face.left(6).compare(QLatin1String("QUILLO"), Qt::CaseInsensitive) == 0;
}

// The Unicode Tamil face the display font's glyphs are drawn from.
inline QString unicodeTamilFace()
{
    return QStringLiteral("Lohit Tamil");
}

} // namespace tamil
