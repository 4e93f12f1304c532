#pragma once
// The face of a run of text. Glyph faces (QUILLO...) are laid out without
// text shaping: each code is one glyph, and these fonts carry no tables for
// shaping to apply, so it only costs time (about a third of laying out
// glyph text). Every other face is shaped as usual.
#include <QString>
#include <QTextCharFormat>

namespace rtf {

// The face a format names (its first family, or the older single family
// property), or `fallback` when it names none.
QString fontFace(const QTextCharFormat &format, const QString &fallback);

// Gives a format being made for a run the face `family`.
void setFontFace(QTextCharFormat &format, const QString &family);

// A format that, merged into runs, gives them the face `family`, shaped or
// not as the face needs whatever face they had.
QTextCharFormat fontFaceChange(const QString &family);

} // namespace rtf
