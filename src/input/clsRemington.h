#pragma once
// The "Enhanced Remington" layout: the typewriter arrangement that the font
// itself mirrors. Most keys are their own glyph code; six combining keys join
// the glyph just typed, and two keys are remapped.
#include "platform/EditTarget.h"
#include "platform/KeyCode.h"

#include <optional>

class clsRemington {
public:
    using EditTarget = platform::EditTarget;
    using KeyCode = platform::KeyCode;

    static clsRemington &instance();

    // Returns the code the control is to type, or nothing when the engine has
    // written the text itself and the key must be swallowed. Never changes `key`.
    std::optional<KeyCode> KeyPress(EditTarget &target, const KeyCode &key) const;
};
