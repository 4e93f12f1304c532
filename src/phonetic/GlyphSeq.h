#pragma once
// A short run of glyph codes (at most three), as the tables write them.
#include "tamil/GlyphCodec.h"
#include <QString>
#include <cstdint>
#include <initializer_list>

namespace phonetic {

struct GlyphSeq {
    std::uint8_t size = 0;
    std::uint8_t glyph[3] = {0, 0, 0};

    constexpr GlyphSeq() = default;
    constexpr GlyphSeq(std::uint8_t a) : size(1), glyph{a, 0, 0} {}
    constexpr GlyphSeq(std::uint8_t a, std::uint8_t b) : size(2), glyph{a, b, 0} {}
    constexpr GlyphSeq(std::uint8_t a, std::uint8_t b, std::uint8_t c) : size(3), glyph{a, b, c} {}

    QString text() const
    {
        QString s;
        for (int i = 0; i < size; ++i)
            s.append(tamil::glyphToChar(glyph[i]));
        return s;
    }

    // True when `text` holds exactly these glyphs.
    bool matches(const QString &text) const
    {
        if (text.size() != size)
            return false;
        for (int i = 0; i < size; ++i) {
            if (tamil::charToGlyph(text.at(i)) != glyph[i])
                return false;
        }
        return true;
    }
};

} // namespace phonetic
