/*
 * Holds the glyph compositions as constant arrays and answers lookups by scanning them from the
 * top, so the first matching row wins. Single glyphs are looked up by number, and runs of two or
 * three by the text before the caret. A miss is a normal answer, given as null, false or Keep, and
 * the key routines then fall through to their next rule. Pointers handed out refer to the static
 * tables, so they stay valid and are not to be freed.
 */
#include "phonetic/PhoneticTables.h"

#include <algorithm>
#include <array>

namespace phonetic {
namespace {

// Bare consonant, a-form, i form, u form.
constexpr std::array<BareConsonant, 26> kBareConsonants = {{
    {156, 102, 184, {102, 37}},
    {161, 39, 185, {134}},
    {162, 114, 186, {82}},
    {163, 147, 187, {61}},
    {164, 108, 111, {76}},
    {165, 122, 188, {38}},
    {166, 106, 189, {74}},
    {167, 101, 190, {69}},
    {168, 103, 191, {135}},
    {169, 107, 192, {75}},
    {170, 97, 193, {136}},
    {171, 117, 194, {85}},
    {172, 121, 195, {89}},
    {174, 72, 197, {71}},
    {175, 115, 198, {83}},
    {176, 119, 199, {87}},
    {177, 100, 200, {68}},
    {178, 36, 201, {36, 37}},
    {179, 92, 202, {92, 37}},
    {180, 33, 203, {33, 37}},
    {181, 81, 204, {81, 37}},
    {182, 124, 205, {124, 37}},
    {183, 102, 184, {70}},
    {231, 116, 196, {137}},
    {232, 102, 184, {70}},
    {238, 103, 191, {135}},
}};

// These are exactly the distinct a-forms of kBareConsonants. A new a-form there must be added here
// too, or a second "a" would no longer append 104 to it.
constexpr std::array<std::uint8_t, 23> kAForms = {
    33, 36, 39, 72, 81, 92, 97, 100, 101, 102, 103, 106,
    107, 108, 114, 115, 116, 117, 119, 121, 122, 124, 147,
};

// "a" after 181: the pair before the caret and what replaces both.
constexpr std::array<Composition, 8> kHaPairs = {{
    {{168, 181}, {103}},
    {{238, 181}, {96, 103}},
    {{164, 181}, {108}},
    {{183, 181}, {114}},
    {{232, 181}, {102}},
    {{180, 181}, {92}},
    {{178, 181}, {36}},
    {{162, 181}, {92}},
}};

// "e" after an e form: the long i forms.
constexpr std::array<Composition, 24> kLongI = {{
    {{98, 102}, {207}}, {{232, 102}, {207}}, {{98, 39}, {208}},  {{98, 114}, {209}},
    {{98, 147}, {210}}, {{98, 122}, {211}},  {{98, 106}, {212}}, {{98, 101}, {213}},
    {{98, 103}, {214}}, {{98, 108}, {79}},   {{98, 92}, {226}},  {{98, 81}, {228}},
    {{98, 107}, {215}}, {{98, 97}, {216}},   {{98, 117}, {217}}, {{98, 121}, {218}},
    {{98, 116}, {219}}, {{98, 72}, {220}},   {{98, 115}, {221}}, {{98, 119}, {222}},
    {{98, 100}, {223}}, {{98, 36}, {225}},   {{98, 33}, {227}},  {{98, 124}, {229}},
}};

// "o" after an o form: the long u forms.
constexpr std::array<Composition, 24> kLongU = {{
    {{98, 102, 104}, {84}},      {{98, 116, 104}, {150}},
    {{98, 39, 104}, {155}},      {{98, 72, 104}, {131}},
    {{98, 114, 104}, {78}},      {{110, 72, 104}, {131}},
    {{98, 147, 104}, {61, 125}}, {{98, 115, 104}, {132}},
    {{98, 122, 104}, {38, 125}}, {{98, 119, 104}, {87, 125}},
    {{98, 106, 104}, {74, 125}}, {{98, 100, 104}, {113}},
    {{98, 101, 104}, {69, 125}}, {{98, 108, 104}, {233}},
    {{98, 103, 104}, {152}},     {{98, 36, 104}, {36, 94}},
    {{98, 107, 104}, {234}},     {{98, 92, 104}, {92, 94}},
    {{98, 97, 104}, {153}},      {{98, 33, 104}, {33, 94}},
    {{98, 117, 104}, {130}},     {{98, 81, 104}, {81, 94}},
    {{98, 121, 104}, {89, 125}}, {{98, 124, 104}, {124, 94}},
}};

// "h" after one glyph (180 has its own rule with the glyph before it).
constexpr std::array<Composition, 6> kHClusters = {{
    {{162}, {179}},
    {{81}, {96, 168}},
    {{166}, {166}},
    {{183}, {162}},
    {{178}, {174}},
    {{167}, {177}},
}};

// One row of the backslash table. Replacements may themselves have rows, so repeated presses can
// step onward, as from 97 to 161 to 87.
struct AltGlyph {
    std::uint8_t glyph;
    AltAction action;
    // The new glyph for Replace, the mark to add for the append actions, and an unused 0 for
    // Delete.
    std::uint8_t replacement;
};

// The backslash key: the glyph before the caret and its alternative.
constexpr std::array<AltGlyph, 30> kAltGlyphs = {{
    {100, AltAction::Replace, 68},  {81, AltAction::Replace, 182},  {103, AltAction::Replace, 186},
    {121, AltAction::Replace, 89},  {112, AltAction::Replace, 80},  {59, AltAction::Replace, 184},
    {62, AltAction::Replace, 214},  {99, AltAction::Replace, 67},   {101, AltAction::Replace, 69},
    {108, AltAction::Replace, 76},  {105, AltAction::Replace, 73},  {111, AltAction::Replace, 79},
    {114, AltAction::Replace, 82},  {116, AltAction::Replace, 84},  {117, AltAction::Replace, 85},
    {120, AltAction::Replace, 88},  {131, AltAction::Replace, 63},  {168, AltAction::Replace, 131},
    {97, AltAction::Replace, 161},  {45, AltAction::Replace, 43},   {196, AltAction::Replace, 63},
    {161, AltAction::Replace, 87},  {61, AltAction::Replace, 171},  {107, AltAction::Delete, 0},
    {106, AltAction::AppendMarkAfterCaret, 126},
    {60, AltAction::AppendMark, 126}, {66, AltAction::AppendMark, 126}, {77, AltAction::AppendMark, 126},
    {86, AltAction::AppendMark, 126}, {110, AltAction::AppendMark, 126},
}};

// The run has to match in full, so callers must pass exactly as many characters as the table's
// rows hold; a longer text never matches on its ending.
template <std::size_t N>
const Composition *findRun(const std::array<Composition, N> &table, const QString &run)
{
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&](const Composition &c) { return c.before.matches(run); });
    return it == table.end() ? nullptr : &*it;
}

} // namespace

// The parameter is an int so that -1, for no usable glyph, can be passed; it equals no table
// entry.
const BareConsonant *findBareConsonant(int glyph)
{
    const auto it = std::find_if(kBareConsonants.begin(), kBareConsonants.end(),
                                 [glyph](const BareConsonant &c) { return c.glyph == glyph; });
    return it == kBareConsonants.end() ? nullptr : &*it;
}

bool isAForm(int glyph)
{
    return std::find(kAForms.begin(), kAForms.end(), glyph) != kAForms.end();
}

const Composition *findHaPair(const QString &lastTwo) { return findRun(kHaPairs, lastTwo); }
const Composition *findLongI(const QString &lastTwo) { return findRun(kLongI, lastTwo); }
const Composition *findLongU(const QString &lastThree) { return findRun(kLongU, lastThree); }

const Composition *findHCluster(int glyph)
{
    // Comparing the first glyph alone is enough because every row here has a one-glyph run.
    const auto it = std::find_if(kHClusters.begin(), kHClusters.end(),
                                 [glyph](const Composition &c) { return c.before.glyph[0] == glyph; });
    return it == kHClusters.end() ? nullptr : &*it;
}

// The pointer must not be null. On a miss the target value is left as the caller set it.
AltAction altActionFor(int glyph, std::uint8_t *replacement)
{
    const auto it = std::find_if(kAltGlyphs.begin(), kAltGlyphs.end(),
                                 [glyph](const AltGlyph &a) { return a.glyph == glyph; });
    if (it == kAltGlyphs.end())
        return AltAction::Keep;
    *replacement = it->replacement;
    return it->action;
}

} // namespace phonetic
