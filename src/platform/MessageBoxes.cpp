/*
 * Turns a MessageRequest into a modal QMessageBox and the button clicked back into a MsgResult.
 * None of it runs until installWidgetMessageBoxes has made showMessageBox the handler; from then
 * on MsgBox calls it and waits until the box is closed.
 */
#include "platform/MessageBoxes.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {
namespace {

QMessageBox::Icon iconOf(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK: return QMessageBox::Ok;
    case MsgButtons::OKCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

MsgResult resultOf(int button)
{
    switch (button) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    // Ok lands here, and so would a button not listed above.
    default: return MsgResult::OK;
    }
}

MsgResult showMessageBox(const MessageRequest &request)
{
    // The active window becomes the parent, which keeps the box in front of it; without one the
    // box stands alone.
    QMessageBox box(iconOf(request.icon), request.title, request.text, buttonsOf(request.buttons),
                    QApplication::activeWindow());
    return resultOf(box.exec());
}

} // namespace

void installWidgetMessageBoxes()
{
    setMessageHandler(showMessageBox);
}

} // namespace platform
