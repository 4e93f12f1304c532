#pragma once
#include <cstdint>

namespace platform {
// The character code of a key press: for typed text, the glyph code (a byte of
// the 8-bit font, as its Windows-1252 character); 13 is Enter, 8 Backspace.
// 0 means "swallowed".
using KeyCode = std::int16_t;
} // namespace platform
