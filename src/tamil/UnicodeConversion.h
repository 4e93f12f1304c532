#pragma once
// Glyph text of the Tamil display font <-> Unicode Tamil.
//
// In glyph order the e, long e and ai signs stand before their consonant and
// the o, long o and au vowels are split around it (98 C 104, 110 C 104,
// 98 C 115); Unicode keeps every sign after its consonant, in one code point.
// Two shapes are read by their place: 104 is the aa sign only right after a
// consonant with no sign yet and the letter ர anywhere else, and 115 is the au
// length mark only in those split forms and after ஒ, the letter ள elsewhere.
// A sign with no consonant of its own is written after a dotted circle where
// it would otherwise join the Tamil before it, so two vowel signs never stand
// together in the Unicode.
// The six punctuation codes the phonetic layout types (46 ",", 47 ".",
// 45 "/", 126 "-", 64 "'", 42 "!") become those marks and back; other codes
// that show no Tamil (digits, space, brackets, line breaks) keep their
// character both ways. Both directions take time linear in the text.
#include <QString>
#include <vector>

namespace tamil {

// A run of glyph text (Windows-1252 characters, one per glyph code) as Unicode
// Tamil. Characters that are no glyph code are copied unchanged.
QString toUnicode(const QString &glyphText);

// The same, telling for each code unit of the result the index of the first
// glyph of the syllable that wrote it (glyphOf has one entry per unit). The
// units of one syllable share an index, so a run of units that starts and ends
// on a change of index is exactly the glyphs between those indexes.
QString toUnicode(const QString &glyphText, std::vector<int> &glyphOf);

// Unicode Tamil as glyph text. A mark outside Tamil becomes the code that
// shows it; other characters keep their Windows-1252 code, so an English
// word comes out as the same characters. A character no glyph shows (a Tamil
// letter the font lacks, a character outside Windows-1252, a mark whose own
// code shows another mark, such as "*") becomes '?', and *unmapped (when
// given) counts them. Zero-width joiners and non-joiners only steer shaping
// and are dropped, and so is a dotted circle that holds up a sign.
QString fromUnicode(const QString &unicode, int *unmapped = nullptr);

// Whether the glyph font shows `c`, a character outside Tamil, as itself: a
// space, a digit, a bracket or a mark, which may stand inside a run of glyph
// text. Letters of the alphabet are no such characters (their codes hold
// Tamil glyphs).
bool glyphFontShows(QChar c);

} // namespace tamil
