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

    // The language first: switching it shows that language's own size,
    // which the text's size then replaces.
    const QString name = format.fontName.isValid() ? format.fontName.toString() : QString();
    if (!name.isEmpty()) {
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
    if (format.fontSize.isValid() && !format.fontSize.toString().isEmpty())
        bars.setSizeText(QString::number(format.fontSize.toDouble()));
}

} // namespace caretsync
