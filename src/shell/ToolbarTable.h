#pragma once
// The two toolbars as data: one row per button, separators included, in order.
#include <cstdint>

namespace shell {

struct ToolButtonRow {
    enum Style : std::uint8_t { Button, Separator, Check, Group, DropDown };
    const char *key;
    const char *tip;
    const char *iconName; // the desktop icon theme's name
    const char *glyph;    // the bundled picture: a few characters drawn on the button
    Style style;
};

struct DropDownRow {
    const char *caption;
    const char *key;
};

// tbToolbar: 33 buttons; tbBar2: 13 buttons.
const ToolButtonRow *mainToolbarRows(int *count);
const ToolButtonRow *secondToolbarRows(int *count);
// The drop-down of the main toolbar's "Table" button.
const DropDownRow *tableDropDownRows(int *count);

} // namespace shell
