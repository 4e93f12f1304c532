#pragma once
// What the keys of a layout show on the layout picture: each read off the
// layout by typing the key, so the picture always tells what the editor does.
#include "input/KeyRouting.h"

#include <QChar>
#include <QList>
#include <QString>

namespace keyboard {

struct KeyFace {
    QChar key;
    // Glyph text the key types on an empty line; empty when it types nothing.
    QString typed;
    // True when what it types shows Tamil (a letter or a sign).
    bool tamil = false;
    // For a key that joins a consonant typed before it to a vowel sign or
    // its pulli (a vowel key, a combining key): the keys of an example and
    // the glyph text they type together.
    QString joinKeys;
    QString joined;
};

KeyFace keyFace(Layout layout, QChar key);

// A spelling of more than one key, for the picture's list of them.
struct Spelling {
    QString keys;
    QString glyphs;
};

// The vowels, bare consonants and other letters a layout types with two
// keys or more (ஆ, ழ், …), found by its typing guide, in the order of the
// alphabet chart. Backspace is "\b".
QList<Spelling> multiKeySpellings(Layout layout);

} // namespace keyboard
