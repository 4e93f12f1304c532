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
    if (glyph >= 0x80 && glyph <= 0x9F)
        return QChar(kHighControlRange[glyph - 0x80]);
    return QChar(char16_t(glyph));
}

int charToGlyph(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (std::size_t i = 0; i < kHighControlRange.size(); ++i) {
        if (kHighControlRange[i] == u)
            return int(0x80 + i);
    }
    return -1;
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
        if (g < 0) {
            allMapped = false;
            glyphs.append('?');
        } else {
            glyphs.append(char(g));
        }
    }
    if (ok)
        *ok = allMapped;
    return glyphs;
}

} // namespace tamil
