#pragma once
// The menu bar and the pop-up menu as data: one row per entry, in order.
#include <cstdint>

namespace shell {

struct MenuRow {
    enum Flag : std::uint8_t {
        None = 0,
        Checkable = 1,      // carries a check mark when on
        Checked = 2 | 1,    // on as designed
        SeparatorAfter = 4,
        Submenu = 8,        // opens the menu named `submenu`
    };
    const char *name;
    const char *caption;
    const char *shortcut; // empty for none
    std::uint8_t flags;
    const char *submenu = nullptr;
};

struct MenuDefinition {
    const char *name;
    const char *caption;
    const MenuRow *rows;
    int count;
};

// The menus of the menu bar, left to right, and the submenus they open.
const MenuDefinition *menuBarMenus(int *count);
const MenuDefinition *submenus(int *count);
// The document pop-up menu, never shown in the menu bar.
const MenuDefinition &popUpMenu();

} // namespace shell
