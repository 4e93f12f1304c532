#pragma once
// The measurement units of the page and image dialogs (`TX`): lengths are
// kept in twips and shown as short decimal texts in inches or centimetres,
// and the named paper sizes the page setup dialog offers and recognises.
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace tx {

// 1 inch, 2 centimetre. The main window sets it at start-up; any other
// value is an internal error of the conversions below.
extern std::int16_t MeasurementUnit;

// "inch" or "cm" for the unit in force, as the dialogs label their boxes.
QString unitLabel();

// The number at the start of a dialog text. The first comma of `text` is
// turned into a point (the text is changed); blanks, tabs and line feeds are
// skipped anywhere; an exponent and the &H and &O prefixes are understood;
// a text with no number reads as 0.
double DlgStringValue(QString &text);

// The dialog text in twips of the unit in force, rounded half to even;
// values beyond the 32-bit range stop at its ends.
std::int32_t DlgString2Twips(const QString &text);

// Twips as a dialog text in the unit in force: "###0.00" with the locale's
// decimal separator, halves away from zero.
QString Twips2DlgString(float twips);

// What an internal error (a unit other than 1 or 2) does after the
// conversion names itself: the editor shows the message, offers to save
// the documents and ends. The conversion then gives 0 or an empty text. An
// empty handler puts back the first one, which ends the program at once.
using InternalErrorHandler = std::function<void(const QString &message)>;
void setInternalErrorHandler(InternalErrorHandler handler);

struct PaperSize {
    const char *name;
    int width;   // twips
    int height;  // twips
};

// In the order of the page setup dialog's list; "User Defined" follows them.
inline constexpr std::array<PaperSize, 5> kPaperSizes{{
    {"A4", 11906, 16837},
    {"A5", 8418, 11906},
    {"B5", 9978, 14174},
    {"Letter", 12240, 15840},
    {"Legal", 12240, 20160},
}};
inline constexpr int kUserDefinedPaper = 5;
inline constexpr const char *kUserDefinedName = "User Defined";
// How far a width or height may be from a named size and still be it.
inline constexpr int kPaperTolerance = 4;

// The list index of the first named size that `width` × `height` (twips)
// matches within the tolerance, else kUserDefinedPaper.
int paperIndexFor(int width, int height);

// A 32-bit dialog value narrowed to the 16 bits the page and image values
// are stored in; false when it does not fit.
bool fitsInt16(std::int32_t twips);

} // namespace tx
