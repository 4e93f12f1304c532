#include "platform/ModalDialog.h"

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
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    responder()(dialog);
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

} // namespace platform
