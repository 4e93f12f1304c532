#pragma once
// Every modal dialog of the program's own (not the common dialogs, which
// have theirs) runs through here, so that a test can work its controls.
#include <QDialog>
#include <functional>

class QLineEdit;

namespace platform {

// Runs `dialog` modally and returns its result (QDialog::Accepted or Rejected).
int runModal(QDialog &dialog);

// Test seam: when set, `responder` gets each dialog shown, in place of the
// user; it types and clicks as a user would. A dialog still open when it
// returns is cancelled. An empty function restores the real dialogs.
using DialogResponder = std::function<void(QDialog &dialog)>;
void setDialogResponder(DialogResponder responder);

// How the control's own dialogs show and read lengths. The program sets its
// measurement unit here; until it does, lengths are whole twips.
struct LengthUnits {
    std::function<QString(int twips)> toText;
    std::function<qint32(const QString &text)> toTwips;
    std::function<QString()> label;
};
void setLengthUnits(LengthUnits units);
const LengthUnits &lengthUnits();

// The length typed in `box`, in those units, when it lies from `least` to
// `most` twips; else the user is told what `what` may be and goes back to
// the box, and the answer is false.
bool readLengthBox(QLineEdit *box, int least, int most, const QString &what, int *twips);

} // namespace platform
