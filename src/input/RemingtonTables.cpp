/*
 * Holds the Remington layout as lookup data: which glyph a combining key makes with the one before
 * it, and which plain keys type another code. clsRemington::KeyPress asks isCombiningKey first and
 * then either composedGlyph or remapped, so a key never takes both paths. The lookups are linear
 * scans that keep no state.
 */
#include "input/RemingtonTables.h"

#include <algorithm>
#include <iterator>

namespace remington {
namespace {

// Key and before are matched together, so one glyph can take several combining keys: after t
// (116), the key : gives 173, ; gives 237 and P gives 219. Results start at 130 while the highest
// before is | (124), so a composed glyph does not compose again.
struct Composition {
    char16_t key;
    char16_t before;
    std::uint8_t composed;
};

// Read by column: the combining key, the glyph before the caret, the result.
constexpr Composition kCompositions[] = {
    {u':', u'L', 233}, {u':', u'S', 132}, {u':', u'K', 234}, {u':', u'U', 130},
    {u':', u'G', 131}, {u':', u'j', 236}, {u':', u't', 173},

    {u';', u'j', 236}, {u';', u't', 237}, {u';', u'f', 156}, {u';', u'\'', 161},
    {u';', u'r', 162}, {u';', u'"', 163}, {u';', u'l', 164}, {u';', u'z', 165},
    {u';', u'e', 167}, {u';', u'g', 168}, {u';', u'k', 169}, {u';', u'a', 170},
    {u';', u'h', 171}, {u';', u'y', 172}, {u';', u'H', 174}, {u';', u's', 175},
    {u';', u'w', 176}, {u';', u'd', 177}, {u';', u'$', 178}, {u';', u'\\', 179},
    {u';', u'!', 180}, {u';', u'Q', 181}, {u';', u'|', 182},

    {u'P', u'j', 212}, {u'P', u't', 219}, {u'P', u'f', 207}, {u'P', u'\'', 208},
    {u'P', u'r', 209}, {u'P', u'"', 210}, {u'P', u'z', 211}, {u'P', u'e', 213},
    {u'P', u'g', 214}, {u'P', u'k', 215}, {u'P', u'a', 216}, {u'P', u'h', 217},
    {u'P', u'y', 218}, {u'P', u'H', 220}, {u'P', u's', 221}, {u'P', u'w', 222},
    {u'P', u'd', 223}, {u'P', u'$', 224}, {u'P', u'\\', 226}, {u'P', u'!', 227},
    {u'P', u'Q', 228}, {u'P', u'|', 229},

    {u'p', u'j', 189}, {u'p', u't', 196}, {u'p', u'f', 184}, {u'p', u'\'', 185},
    {u'p', u'r', 186}, {u'p', u'"', 187}, {u'p', u'z', 188}, {u'p', u'e', 190},
    {u'p', u'g', 191}, {u'p', u'k', 192}, {u'p', u'a', 193}, {u'p', u'h', 194},
    {u'p', u'y', 195}, {u'p', u'H', 197}, {u'p', u's', 198}, {u'p', u'w', 199},
    {u'p', u'd', 200}, {u'p', u'$', 201}, {u'p', u'\\', 202}, {u'p', u'!', 203},
    {u'p', u'Q', 204}, {u'p', u'|', 205},

    {u'[', u't', 137}, {u'[', u'\'', 134}, {u'[', u'g', 135}, {u'[', u'a', 136},

    {u'{', u't', 154}, {u'{', u'\'', 155}, {u'{', u'g', 152}, {u'{', u'a', 153},
};

// Must name each key used in the table above, because KeyPress looks for a composition only when
// the key is found here.
constexpr char16_t kCombiningKeys[] = {u':', u';', u'P', u'p', u'[', u'{'};

struct Remap {
    char16_t key;
    char16_t code;
};
// Applied once, not as a chain: q types 81, the code of Q, and is not sent on to 61.
constexpr Remap kRemaps[] = {{u'Q', 61}, {u'q', 81}};

} // namespace

std::uint8_t composedGlyph(int key, int before)
{
    const auto it = std::find_if(std::begin(kCompositions), std::end(kCompositions),
                                 [&](const Composition &c) { return c.key == key && c.before == before; });
    // No entry composes to 0, so 0 is free to mean that the pair does not join.
    return it == std::end(kCompositions) ? 0 : it->composed;
}

bool isCombiningKey(int key)
{
    return std::find(std::begin(kCombiningKeys), std::end(kCombiningKeys), key) != std::end(kCombiningKeys);
}

int remapped(int key)
{
    const auto it = std::find_if(std::begin(kRemaps), std::end(kRemaps),
                                 [key](const Remap &r) { return r.key == key; });
    return it == std::end(kRemaps) ? key : it->code;
}

} // namespace remington
