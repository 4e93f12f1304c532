// The layout picture, the help page and the about box.
#include "help/HelpFile.h"
#include "help/frmAbout.h"
#include "keyboard/frmKeyb.h"
#include "shell/LanguageBar.h"
#include "shell/MainWindow.h"

namespace shell {

void MainWindow::wireHelp()
{
    const auto layoutPicture = [this] {
        // One picture at a time: asking again brings it to the front.
        auto *picture = findChild<keyboard::frmKeyb *>(QString(), Qt::FindDirectChildrenOnly);
        if (!picture) {
            picture = new keyboard::frmKeyb(this);
            picture->showLayout(language_->remingtonSelected() ? Layout::Remington : Layout::Phonetic);
        }
        picture->show();
        picture->raise();
        picture->activateWindow();
    };
    wire("mnuViewKeyB", layoutPicture);
    wireButton(mainButtons_, mainDispatch_, "KeyB", layoutPicture);

    wire("mnuHelpContents", [] { help::openHelpFile(); });
    wireButton(mainButtons_, mainDispatch_, "Help", [] { help::openHelpFile(); });
    wire("mnuHelpAbout", [this] {
        help::frmAbout about(this);
        about.exec();
    });
}

} // namespace shell
