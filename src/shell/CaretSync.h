#pragma once
// Module1: the bars and the typing language follow the text at the caret.
#include <QString>
#include <QVariant>

namespace caretsync {

// The format of the text at the caret, as the document reports it; an empty
// value means the selection mixes values.
struct CaretFormat {
    QVariant bold, italic, underline, strikeThru, alignment, fontSize, fontName;
};

// What the synchronisation writes to: the bars of the main window.
class FormatBars {
public:
    virtual ~FormatBars() = default;
    virtual void setBoldPressed(bool) = 0;
    virtual void setItalicPressed(bool) = 0;
    virtual void setUnderlinePressed(bool) = 0;
    virtual void setStrikeThruPressed(bool) = 0;
    // Presses the button of `alignment` (0 left, 1 right, 2 centre, 3 justify), releases the rest.
    virtual void pressAlignment(int alignment) = 0;
    virtual void setSizeText(const QString &) = 0;
    virtual void setTamilFontText(const QString &) = 0;
    virtual void setEnglishFontText(const QString &) = 0;
    virtual bool tamilSelected() const = 0;
    virtual bool englishSelected() const = 0;
    // The bar follows the caret into that language's text; nothing is
    // stored, and the document is left as it is.
    virtual void selectTamil() = 0;
    virtual void selectEnglish() = 0;
};

void SyncCaretFormat(const CaretFormat &format, FormatBars &bars);

} // namespace caretsync
