#pragma once
// The \colortbl destination: entries separated by ';', an empty one automatic.
#include <QColor>
#include <QList>
#include <string_view>

namespace rtf {

class ColorTable {
public:
    void setRed(int v) { red_ = v; set_ = true; }
    void setGreen(int v) { green_ = v; set_ = true; }
    void setBlue(int v) { blue_ = v; set_ = true; }
    void text(std::string_view bytes);

    // An invalid colour for automatic or undefined entries.
    QColor at(int index) const;

private:
    QList<QColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool set_ = false;
};

} // namespace rtf
