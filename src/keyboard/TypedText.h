#pragma once
// A layout's keys typed into an empty text, as the editor types them, away
// from any widget and from the shared input state.
#include "input/KeyRouting.h"

#include <QString>

namespace keyboard {

// The glyph text that `keys` type, one key per character, through `layout`
// with Tamil typing on. "\n" is Enter, "\b" Backspace.
QString typeKeys(Layout layout, const QString &keys);

// The glyph text that `key` types after `before` (glyph text, caret at its end).
QString typeKeyAfter(Layout layout, const QString &before, QChar key);

} // namespace keyboard
