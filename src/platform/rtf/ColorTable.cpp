/*
 * Channel values gather in the members until a ';' closes the entry, so the setters must run
 * before the text() call that carries its separator.
 */
#include "ColorTable.h"

#include <algorithm>

namespace rtf {

void ColorTable::text(std::string_view bytes)
{
    for (char c : bytes) {
        if (c != ';')
            continue;
        // An entry with no channel set still takes a slot, which keeps later indices right.
        colors_.append(set_ ? QColor(std::clamp(red_, 0, 255), std::clamp(green_, 0, 255), std::clamp(blue_, 0, 255))
                            : QColor());
        red_ = green_ = blue_ = 0;
        set_ = false;
    }
}

QColor ColorTable::at(int index) const
{
    return index >= 0 && index < colors_.size() ? colors_.at(index) : QColor();
}

} // namespace rtf
