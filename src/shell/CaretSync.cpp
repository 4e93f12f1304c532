#include "shell/CaretSync.h"
#include "tamil/TamilFont.h"

namespace caretsync {

void SyncCaretFormat(const CaretFormat &format, FormatBars &bars)
{
    // An empty value releases the button: only a true value presses it.
    const auto pressed = [](const QVariant &v) { return v.isValid() && v.toBool(); };
    bars.setBoldPressed(pressed(format.bold));
    bars.setItalicPressed(pressed(format.italic));
    bars.setUnderlinePressed(pressed(format.underline));
    bars.setStrikeThruPressed(pressed(format.strikeThru));

    bool known = false;
    const int alignment = format.alignment.toInt(&known);
    if (format.alignment.isValid() && known && alignment >= 0 && alignment <= 3)
        bars.pressAlignment(alignment);

    if (format.fontSize.isValid() && !format.fontSize.toString().isEmpty())
        bars.setSizeText(QString::number(format.fontSize.toDouble()));

    if (!format.fontName.isValid())
        return;
    const QString name = format.fontName.toString();
    if (name.isEmpty())
        return;
    if (tamil::isTamilFontName(name)) {
        bars.setTamilFontText(name);
        if (!bars.tamilSelected())
            bars.selectTamil();
    } else {
        bars.setEnglishFontText(name);
        if (!bars.englishSelected())
            bars.selectEnglish();
    }
}

} // namespace caretsync
