#pragma once
// What each of the 256 glyph codes of the Tamil display font shows.
#include <QString>
#include <array>
#include <cstdint>

namespace tamil {

enum class GlyphKind : std::uint8_t {
    Unknown,  // no table of the layouts tells what the code shows
    Control,  // a control character of the text (tab, line feed, carriage return)
    Tamil,    // a Tamil letter, syllable or ligature
    PreBase,  // a vowel sign drawn before the consonant it belongs to
    PostBase, // a vowel sign, or part of one, drawn after the consonant
    Latin,    // the code shows its own Windows-1252 character
    Punctuation, // a punctuation mark other than the code's own character
};

struct GlyphInfo {
    std::uint8_t code;
    GlyphKind kind;
    // Unicode Tamil for Tamil codes and signs (a post-base part gives the
    // nearest Unicode sign), the mark for punctuation; empty for every other
    // kind.
    const char16_t *text;
    // Another code shows the same text; that other code is the one written
    // when Unicode Tamil is turned into glyphs.
    bool alternate;
};

// The inventory, indexed by glyph code.
const std::array<GlyphInfo, 256> &glyphInventory();
inline const GlyphInfo &glyphInfo(std::uint8_t code) { return glyphInventory()[code]; }

// The text a code shows: its Unicode Tamil for Tamil codes and signs, the
// mark for punctuation, its Windows-1252 character for Latin codes, empty
// otherwise.
QString glyphMeaning(std::uint8_t code);

// "tamil", "prebase", "postbase", "latin", "punctuation" or "unknown"
// (control codes are reported as "unknown": the font draws nothing for them).
const char *glyphKindName(GlyphKind kind);

} // namespace tamil
