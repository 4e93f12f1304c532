#pragma once
// Glyph text of the Tamil display font <-> Unicode Tamil.
//
// In glyph order the e, long e and ai signs stand before their consonant and
// the o, long o and au vowels are split around it (98 C 104, 110 C 104,
// 98 C 115); Unicode keeps every sign after its consonant, in one code point.
// Codes that show no Tamil (digits, space, punctuation, line breaks) keep their
// character both ways. Both directions take time linear in the text.
#include <QString>

namespace tamil {

// A run of glyph text (Windows-1252 characters, one per glyph code) as Unicode
// Tamil. Characters that are no glyph code are copied unchanged.
QString toUnicode(const QString &glyphText);

// Unicode Tamil as glyph text. Characters outside Tamil keep their
// Windows-1252 code, so an English word comes out as the same characters.
// A character no glyph shows (a Tamil letter the font lacks, a character
// outside Windows-1252) becomes '?', and *unmapped (when given) counts them.
// Zero-width joiners and non-joiners only steer shaping and are dropped.
QString fromUnicode(const QString &unicode, int *unmapped = nullptr);

} // namespace tamil
