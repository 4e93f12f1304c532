// The mail command: the main toolbar's "Email" button.
#include "mail/MailActiveDocument.h"
#include "shell/MainWindow.h"

namespace shell {

void MainWindow::wireMail()
{
    wireButton(mainButtons_, mainDispatch_, "Email", [this] { mail::MailActiveDocument(activeDocument(), this); });
}

} // namespace shell
