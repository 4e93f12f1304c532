// Find and Find and Replace: the Edit entries, their pop-up twins and the
// "Find" and "FindR" buttons.
#include "find/FindCommands.h"
#include "shell/DocumentWindow.h"
#include "shell/LanguageBar.h"
#include "shell/MainWindow.h"

#include <QComboBox>

namespace shell {

// Creates the find object and points the menu entries, their pop-up twins and the toolbar buttons
// at its two commands. The active document and the Tamil font are looked up by callbacks when
// asked for, so the commands follow the user from window to window.
void MainWindow::wireFind()
{
    find_ = std::make_unique<find::FindCommands>(
        this, settings_,
        [this]() -> find::FindCommands::Document {
            DocumentWindow *window = activeDocumentWindow();
            // With no document open the callback hands back an empty Document.
            if (!window)
                return {};
            return {window, window->rtftext(), window->Text3()};
        },
        [this] { return language_->cmbFontTamil->currentText(); });

    const auto findCommand = [this] { find_->Find(); };
    const auto replaceCommand = [this] { find_->FindAndReplace(); };
    wire("mnuFind", findCommand);
    wire("mnuEditFind", replaceCommand);
    wire("mnuPopFind", findCommand);
    wire("mnuPopFindR", replaceCommand);
    wireButton(mainButtons_, mainDispatch_, "Find", findCommand);
    wireButton(mainButtons_, mainDispatch_, "FindR", replaceCommand);
}

} // namespace shell
