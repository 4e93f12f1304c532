/*
 * Runs dialogs and checks typed lengths through two replaceable hooks, each kept in a function's
 * static: the responder that answers in place of the user, and the unit conversions.
 */
#include "platform/ModalDialog.h"
#include "platform/Messages.h"

#include <QLineEdit>

namespace platform {
namespace {

DialogResponder &responder()
{
    static DialogResponder instance;
    return instance;
}

LengthUnits &units()
{
    static LengthUnits instance{
        [](int twips) { return QString::number(twips); },
        [](const QString &text) { return qint32(text.trimmed().toInt()); },
        [] { return QStringLiteral("twips"); },
    };
    return instance;
}

} // namespace

void setDialogResponder(DialogResponder r)
{
    responder() = std::move(r);
}

int runModal(QDialog &dialog)
{
    if (!responder())
        return dialog.exec();
    // exec() resets the result itself; on this path a dialog used before would otherwise keep its
    // last answer.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    responder()(dialog);
    // Accepting or rejecting hides a dialog, so one still visible was left unanswered.
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

void setLengthUnits(LengthUnits u)
{
    units() = std::move(u);
}

const LengthUnits &lengthUnits()
{
    return units();
}

bool readLengthBox(QLineEdit *box, int least, int most, const QString &what, int *twips)
{
    const LengthUnits &u = lengthUnits();
    const qint32 value = u.toTwips(box->text());
    // Both bounds are allowed, and twips is written only on success.
    if (value >= least && value <= most) {
        *twips = value;
        return true;
    }
    MsgBox(QStringLiteral("Please enter a %1 between %2 and %3 %4")
               .arg(what, u.toText(least), u.toText(most), u.label()),
           MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Invalid Value"));
    box->setFocus();
    box->selectAll();
    return false;
}

} // namespace platform
