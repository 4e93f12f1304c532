#include "shell/ToolbarTable.h"

#include <iterator>

namespace shell {
namespace {
using T = ToolButtonRow;
// The texts are empty strings rather than null, so code that reads a row's fields meets no null
// pointer.
constexpr T kSep = {"", "", "", "", T::Separator};

// The 33 rows are 22 buttons and 11 separators. The tips write a single &, unlike menu captions,
// where it would mark an access key.
constexpr ToolButtonRow kMain[] = {
    {"New", "Make New Document", "document-new", "\u2750", T::Button},
    {"Open", "Open Document", "document-open", "\u25A4", T::Button},
    {"Save", "Save Document", "document-save", "\u25BC", T::Button},
    kSep,
    {"Print", "Print Document", "document-print", "\u2399", T::Button},
    kSep,
    {"Cut", "Cut Text", "edit-cut", "\u2702", T::Button},
    {"Copy", "Copy Text", "edit-copy", "\u2398", T::Button},
    {"Paste", "Paste Text", "edit-paste", "\u2397", T::Button},
    kSep,
    {"Undo", "Undo Last Action", "edit-undo", "\u21B6", T::Button},
    kSep,
    {"Bold", "Make Text Bold", "format-text-bold", "B", T::Check},
    {"Italic", "Make Text Italic", "format-text-italic", "I", T::Check},
    {"Underline", "Underline Text", "format-text-underline", "U", T::Check},
    kSep,
    {"Color", "Select Text Color", "format-text-color", "A", T::Button},
    kSep,
    {"Align Left", "Align Left", "format-justify-left", "\u2261L", T::Check},
    {"Align Centre", "Align Centre", "format-justify-center", "\u2261C", T::Check},
    {"Align Right", "Align Right", "format-justify-right", "\u2261R", T::Check},
    {"Justify", "Justify Text", "format-justify-fill", "\u2261J", T::Check},
    kSep,
    {"Find", "Find Text", "edit-find", "\u2315", T::Button},
    {"FindR", "Find & Replace", "edit-find-replace", "\u2315R", T::Button},
    kSep,
    {"Email", "Send E-mail", "mail-message-new", "\u2709", T::Button},
    kSep,
    {"Help", "See Help", "help-browser", "?", T::Button},
    kSep,
    {"KeyB", "View Key Map", "preferences-desktop-keyboard", "\u2328", T::Button},
    kSep,
    {"Table", "Insert Table", "insert-table", "\u25A6", T::DropDown},
};

// The tab rows have no icon name, so their glyph is their only picture. The closing separator
// counts too: 8 buttons and 5 separators make 13 rows.
constexpr ToolButtonRow kSecond[] = {
    {"HighLight", "Text Background", "format-fill-color", "\u25A7", T::Button},
    kSep,
    {"LTab", "Left-Aligned Tab", "", "\u2514", T::Group},
    {"RTab", "Right-Aligned Tab", "", "\u2518", T::Group},
    {"DTab", "Decimal Tab", "", "\u2534.", T::Group},
    {"CTab", "Center Tab", "", "\u2534", T::Group},
    kSep,
    {"PView", "Normal/Page View Toggle", "document-page-setup", "\u25AF", T::Check},
    kSep,
    {"StrikeThru", "Strike Thru", "format-text-strikethrough", "S\u0336", T::Check},
    kSep,
    {"PrintView", "Print Preview", "document-print-preview", "\u2399?", T::Button},
    kSep,
};

// Captions follow the menu rules, with & before the access key; the row captioned "-" stands
// between the fixed sizes and the custom one.
constexpr DropDownRow kTableDropDown[] = {
    {"&1 col. x 1 row.", "OneByOne"},
    {"&2 cols. x 2 rows.", "TwoByTwo"},
    {"&3 cols. x 2 rows.", "ThreebyThree"},
    {"-", "TableSep1"},
    {"&Custom....", "TableCustom"},
};

} // namespace

const ToolButtonRow *mainToolbarRows(int *count)
{
    *count = int(std::size(kMain));
    return kMain;
}

const ToolButtonRow *secondToolbarRows(int *count)
{
    *count = int(std::size(kSecond));
    return kSecond;
}

const DropDownRow *tableDropDownRows(int *count)
{
    *count = int(std::size(kTableDropDown));
    return kTableDropDown;
}

} // namespace shell
