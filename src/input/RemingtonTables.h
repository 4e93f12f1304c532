#pragma once
#include <cstdint>

namespace remington {

// The glyph that replaces `before` when combining key `key` follows it, or 0.
std::uint8_t composedGlyph(int key, int before);
bool isCombiningKey(int key);
// The code a remapped key types, or `key` itself.
int remapped(int key);

} // namespace remington
