/*
 * Describes the four rows of a Latin keyboard as constant tables and hands them out as one shared
 * list. A key either has two characters and no name, or has 0 for both and a name to show instead.
 * Position is not stored: a reader adds up the widths from the left, so the order within a row
 * matters.
 */
#include "keyboard/KeyboardRows.h"

namespace keyboard {
namespace {

// Thirteen keys of width 1 and a Backspace of 2 make 15. Each row has to reach this same total, or
// its right edge will not line up with the others.
constexpr PhysicalKey kNumberRow[] = {
    {u'`', u'~', 1, nullptr},  {u'1', u'!', 1, nullptr}, {u'2', u'@', 1, nullptr}, {u'3', u'#', 1, nullptr},
    {u'4', u'$', 1, nullptr},  {u'5', u'%', 1, nullptr}, {u'6', u'^', 1, nullptr}, {u'7', u'&', 1, nullptr},
    {u'8', u'*', 1, nullptr},  {u'9', u'(', 1, nullptr}, {u'0', u')', 1, nullptr}, {u'-', u'_', 1, nullptr},
    {u'=', u'+', 1, nullptr},  {0, 0, 2, "Backspace"},
};

constexpr PhysicalKey kTopRow[] = {
    {0, 0, 1.5f, "Tab"},       {u'q', u'Q', 1, nullptr}, {u'w', u'W', 1, nullptr}, {u'e', u'E', 1, nullptr},
    {u'r', u'R', 1, nullptr},  {u't', u'T', 1, nullptr}, {u'y', u'Y', 1, nullptr}, {u'u', u'U', 1, nullptr},
    {u'i', u'I', 1, nullptr},  {u'o', u'O', 1, nullptr}, {u'p', u'P', 1, nullptr}, {u'[', u'{', 1, nullptr},
    {u']', u'}', 1, nullptr},  {u'\\', u'|', 1.5f, nullptr},
};

// 1.75 + 11 + 2.25 = 15; quarter widths are exact in a float, so the sums carry no rounding.
constexpr PhysicalKey kHomeRow[] = {
    {0, 0, 1.75f, "Caps Lock"}, {u'a', u'A', 1, nullptr}, {u's', u'S', 1, nullptr}, {u'd', u'D', 1, nullptr},
    {u'f', u'F', 1, nullptr},   {u'g', u'G', 1, nullptr}, {u'h', u'H', 1, nullptr}, {u'j', u'J', 1, nullptr},
    {u'k', u'K', 1, nullptr},   {u'l', u'L', 1, nullptr}, {u';', u':', 1, nullptr}, {u'\'', u'"', 1, nullptr},
    {0, 0, 2.25f, "Enter"},
};

constexpr PhysicalKey kBottomRow[] = {
    {0, 0, 2.25f, "Shift"},    {u'z', u'Z', 1, nullptr}, {u'x', u'X', 1, nullptr}, {u'c', u'C', 1, nullptr},
    {u'v', u'V', 1, nullptr},  {u'b', u'B', 1, nullptr}, {u'n', u'N', 1, nullptr}, {u'm', u'M', 1, nullptr},
    {u',', u'<', 1, nullptr},  {u'.', u'>', 1, nullptr}, {u'/', u'?', 1, nullptr}, {0, 0, 2.75f, "Shift"},
};

template <int N>
KeyboardRow row(const PhysicalKey (&keys)[N])
{
    // N is deduced from the array, so the count follows when a key is added or removed.
    return {keys, N};
}

} // namespace

const QList<KeyboardRow> &keyboardRows()
{
    static const QList<KeyboardRow> rows = {row(kNumberRow), row(kTopRow), row(kHomeRow), row(kBottomRow)};
    return rows;
}

} // namespace keyboard
