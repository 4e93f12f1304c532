/*
 * Routes the two search commands either to the text control's own dialog or to frmFind working on
 * a SearchCopy of the document. Both commands go through startFind, which returns a dialog just
 * when a new Tamil search has to be set up. TamilFindActive is set after that setup and cleared by
 * the dialog's unloaded signal, so a repeated command raises the existing dialog.
 */
#include "find/FindCommands.h"
#include "find/SearchCopy.h"
#include "find/frmFind.h"
#include "inputstate/clsCommon.h"
#include "platform/ControlError.h"
#include "platform/RichTextBox.h"
#include "platform/TextControl.h"

namespace find {

FindCommands::FindCommands(QWidget *owner, platform::SettingsStore &settings, std::function<Document()> active,
                           std::function<QString()> tamilFont)
    : owner_(owner), settings_(settings), active_(std::move(active)), tamilFont_(std::move(tamilFont))
{
}

FindCommands::~FindCommands() = default;

frmFind *FindCommands::dialog() const
{
    return frmFind_;
}

frmFind *FindCommands::startFind(int englishMode)
{
    // Tested before the typing language, so a running Tamil search is brought back even after a
    // switch to English typing.
    if (TamilFindActive) {
        showDialog();
        return nullptr;
    }
    const Document document = active_();
    if (!document.rtftext || !document.Text3)
        return nullptr;
    if (clsCommon::instance().LangFlag == clsCommon::kEnglish) {
        platform::skipOnFailure([&] { document.rtftext->FindReplace(englishMode); });
        return nullptr;
    }
    return loadDialog(document);
}

void FindCommands::Find()
{
    frmFind *dialog = startFind(1);
    if (!dialog)
        return;
    platform::skipOnFailure([&] { dialog->ShowFindOnly(); });
    platform::skipOnFailure([&] { dialog->copy().make(); });
    TamilFindActive = true;
}

void FindCommands::FindAndReplace()
{
    frmFind *dialog = startFind(2);
    if (!dialog)
        return;
    platform::skipOnFailure([&] { dialog->copy().make(); });
    // Set before the dialog is shown in its replace form; Find leaves this shared flag alone.
    clsCommon::instance().FindFlag = QStringLiteral("FindR");
    platform::skipOnFailure([&] { dialog->ShowFindAndReplace(); });
    TamilFindActive = true;
}

void FindCommands::closeDialog()
{
    if (frmFind_)
        frmFind_->close();
}

frmFind *FindCommands::loadDialog(const Document &document)
{
    auto copy = std::make_unique<SearchCopy>(document.window, document.rtftext, document.Text3);
    auto *dialog = new frmFind(std::move(copy), settings_, tamilFont_(), owner_);
    // The dialog's end is the one place here that clears the flag; without it, later commands
    // would keep trying to show a closed dialog.
    connect(dialog, &frmFind::unloaded, this, [this] { TamilFindActive = false; });
    frmFind_ = dialog;
    return dialog;
}

void FindCommands::showDialog()
{
    if (!frmFind_)
        return;
    frmFind_->show();
    frmFind_->raise();
    frmFind_->activateWindow();
}

} // namespace find
