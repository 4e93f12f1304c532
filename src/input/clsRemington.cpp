/*
 * Turns one Remington key press into text. A plain key comes back as a code for the caller to
 * type, while a combining key is written into the target here, over the glyph before the caret if
 * the two compose. The engine keeps no state of its own, so that glyph is read from the target at
 * each press.
 */
#include "input/clsRemington.h"
#include "input/RemingtonTables.h"
#include "tamil/GlyphCodec.h"

using platform::ControlError;
using platform::EditTarget;
using platform::KeyCode;

clsRemington &clsRemington::instance()
{
    static clsRemington engine;
    return engine;
}

std::optional<KeyCode> clsRemington::KeyPress(EditTarget &target, const KeyCode &key) const
{
    int caret = 0;
    try {
        caret = target.SelStart();
    } catch (const ControlError &) {
        return key; // no caret to compose at: the key types as it is
    }

    if (remington::isCombiningKey(key)) {
        // At the start of the text there is no glyph to compose with.
        std::uint8_t composed = 0;
        if (caret > 0) {
            // With the caret at 5 this selects the character at 4, so a composed glyph replaces
            // it: ; after t (116) writes 237 over the t.
            platform::skipOnFailure([&] { target.SetSelStart(caret - 1); });
            platform::skipOnFailure([&] { target.SetSelLength(1); });
            QString before;
            try {
                before = target.SelText();
            } catch (const ControlError &) {
                return std::nullopt;
            }
            if (before.size() == 1)
                composed = remington::composedGlyph(key, tamil::charToGlyph(before.at(0)));
        }
        if (composed != 0) {
            platform::skipOnFailure([&] { target.SetSelText(QString(tamil::glyphToChar(composed))); });
        } else {
            // The look-back moved the selection start, so it returns to the old caret before the
            // key is written as itself.
            platform::skipOnFailure([&] { target.SetSelStart(caret); });
            platform::skipOnFailure([&] { target.SetSelText(QString(QChar(char16_t(key)))); });
        }
        return std::nullopt;
    }
    return KeyCode(remington::remapped(key));
}
