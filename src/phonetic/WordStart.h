#pragma once
// Glyph values the routines test the previous glyph against.
namespace phonetic {
constexpr int kNone = -1;      // no glyph before the caret
constexpr int kLineFeed = 10;
constexpr int kSpace = 32;

// Nothing to join with: the start of the text, a space or a line break.
inline bool startsWord(int glyph) { return glyph == kNone || glyph == kSpace || glyph == kLineFeed; }
} // namespace phonetic
