#pragma once
// The phonetic layout as data: every key, every glyph class and every
// composition the routines look up. Each table reads like the written layout.
#include "phonetic/GlyphSeq.h"
#include <cstdint>

namespace phonetic {

// A consonant without vowel, with the forms the vowel keys make of it.
struct BareConsonant {
    std::uint8_t glyph;
    std::uint8_t aForm;   // "a": the consonant with its inherent vowel
    std::uint8_t iForm;   // "i"
    GlyphSeq uForm;       // "u"
};

const BareConsonant *findBareConsonant(int glyph);
bool isAForm(int glyph);

// A run of glyphs before the caret and what replaces it.
struct Composition {
    GlyphSeq before;
    GlyphSeq result;
};

// "a" after a 181 ("h") that follows another consonant glyph.
const Composition *findHaPair(const QString &lastTwo);
// "e" after the e sign and an a-form: the long i forms.
const Composition *findLongI(const QString &lastTwo);
// "o" after an o form: the long u forms.
const Composition *findLongU(const QString &lastThree);
// "h" after a single glyph.
const Composition *findHCluster(int glyph);

// What the backslash key does to the glyph before the caret.
enum class AltAction { Replace, Delete, AppendMark, AppendMarkAfterCaret, Keep };
// Sets *replacement for Replace and the append actions.
AltAction altActionFor(int glyph, std::uint8_t *replacement);

} // namespace phonetic
