#pragma once
// The Latin keyboard the layouts are typed on, as data: four rows of keys,
// each with its unshifted and shifted character and its width.
#include <QList>

namespace keyboard {

struct PhysicalKey {
    char16_t lower;   // the unshifted character; 0 for a key that types none
    char16_t upper;   // the shifted character
    float width;      // in widths of a letter key
    const char *name; // for a key that types no character: Tab, Shift, ...
};

struct KeyboardRow {
    const PhysicalKey *keys;
    int count;
};

// Number row, top letter row, home row, bottom row; every row is 15 keys wide.
const QList<KeyboardRow> &keyboardRows();
constexpr float kRowWidth = 15.0f;

} // namespace keyboard
