/*
 * Translates between glyph bytes and QChars one unit at a time. A table indexed from 0x80 serves
 * one direction and a switch the other, so the two must stay exact inverses: a changed entry in
 * one needs the matching change in the other. The string functions apply these to each element, so
 * length and positions are kept both ways.
 */
#include "GlyphCodec.h"

#include <array>

namespace tamil {
namespace {

// Bytes 0x80..0x9F of Windows-1252. The undefined five keep their own value.
constexpr std::array<char16_t, 32> kHighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QChar glyphToChar(std::uint8_t glyph)
{
    // Only this range differs from Latin-1: 0x80 reads entry 0 and gives U+20AC, while 0xE0 passes
    // straight through as U+00E0.
    if (glyph >= 0x80 && glyph <= 0x9F)
        return QChar(kHighControlRange[glyph - 0x80]);
    return QChar(char16_t(glyph));
}

int charToGlyph(QChar ch)
{
    const char16_t u = ch.unicode();
    // U+0080 is left out and ends at -1, because byte 0x80 already belongs to U+20AC.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // Called for every character of a text being converted, so the 32
    // characters of 0x80..0x9F are found by a switch, not a search.
    switch (u) {
    case 0x20AC: return 0x80;
    case 0x0081: return 0x81;
    case 0x201A: return 0x82;
    case 0x0192: return 0x83;
    case 0x201E: return 0x84;
    case 0x2026: return 0x85;
    case 0x2020: return 0x86;
    case 0x2021: return 0x87;
    case 0x02C6: return 0x88;
    case 0x2030: return 0x89;
    case 0x0160: return 0x8A;
    case 0x2039: return 0x8B;
    case 0x0152: return 0x8C;
    case 0x008D: return 0x8D;
    case 0x017D: return 0x8E;
    case 0x008F: return 0x8F;
    case 0x0090: return 0x90;
    case 0x2018: return 0x91;
    case 0x2019: return 0x92;
    case 0x201C: return 0x93;
    case 0x201D: return 0x94;
    case 0x2022: return 0x95;
    case 0x2013: return 0x96;
    case 0x2014: return 0x97;
    case 0x02DC: return 0x98;
    case 0x2122: return 0x99;
    case 0x0161: return 0x9A;
    case 0x203A: return 0x9B;
    case 0x0153: return 0x9C;
    case 0x009D: return 0x9D;
    case 0x017E: return 0x9E;
    case 0x0178: return 0x9F;
    default: return -1;
    }
}

QString glyphsToText(const QByteArray &glyphs)
{
    QString text;
    text.reserve(glyphs.size());
    for (char b : glyphs)
        text.append(glyphToChar(std::uint8_t(b)));
    return text;
}

QByteArray textToGlyphs(const QString &text, bool *ok)
{
    QByteArray glyphs;
    glyphs.reserve(text.size());
    bool allMapped = true;
    for (QChar ch : text) {
        const int g = charToGlyph(ch);
        // The '?' keeps later glyphs at their character's index; only the flag tells it from a
        // question mark in the text.
        if (g < 0) {
            allMapped = false;
            glyphs.append('?');
        } else {
            glyphs.append(char(g));
        }
    }
    // Empty text reports true, as nothing failed to map.
    if (ok)
        *ok = allMapped;
    return glyphs;
}

} // namespace tamil
