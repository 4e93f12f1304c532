#pragma once
// Glyph codes travel through the program as QChars: byte b is the Windows-1252
// character of b. The five bytes Windows-1252 leaves undefined map to the C1
// control characters of the same value, so every byte has exactly one QChar.
#include <QChar>
#include <QString>
#include <QByteArray>
#include <cstdint>

namespace tamil {

// The character that stands for glyph code `glyph`.
QChar glyphToChar(std::uint8_t glyph);

// The glyph code of `ch`, or -1 when `ch` is no Windows-1252 character.
int charToGlyph(QChar ch);

// A string of glyph codes as text, and back. `glyphsToText` of a byte array is
// lossless; `textToGlyphs` sets *ok to false (when given) if a character has no
// glyph code, and writes '?' for it.
QString glyphsToText(const QByteArray &glyphs);
QByteArray textToGlyphs(const QString &text, bool *ok = nullptr);

} // namespace tamil
