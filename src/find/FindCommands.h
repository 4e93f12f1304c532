#pragma once
// The Find and Find and Replace commands: the text control's own dialogs in
// English typing, frmFind over a copy of the document in Tamil typing.
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace platform {
class RichTextBox;
class SettingsStore;
class TextControl;
} // namespace platform

namespace find {

class frmFind;

class FindCommands : public QObject {
    Q_OBJECT
public:
    // The active document window and its two controls (all null with none).
    struct Document {
        QWidget *window = nullptr;
        platform::TextControl *rtftext = nullptr;
        platform::RichTextBox *Text3 = nullptr;
    };

    // `owner` is the main window; `active` gives the active document window;
    // `tamilFont` the Tamil font box's text.
    FindCommands(QWidget *owner, platform::SettingsStore &settings, std::function<Document()> active,
                 std::function<QString()> tamilFont);
    ~FindCommands() override;

    // Edit, "&Find..." (Ctrl+F).
    void Find();
    // Edit, "Find && &Replace..." (Ctrl+H).
    void FindAndReplace();
    // Closes frmFind as its Close button does, if it is open (File, Exit).
    void closeDialog();

    // True while a document's copy is shown in its Text3 for a Tamil search.
    bool TamilFindActive = false;
    // The open Tamil find dialog, if any.
    frmFind *dialog() const;

private:
    // Tamil typing: the dialog loaded for the active document. None when it
    // is already searching (it is shown again), no document is open, or
    // English typing opens the text control's own dialog in `englishMode`.
    frmFind *startFind(int englishMode);
    // Loads frmFind over a new copy of the active document.
    frmFind *loadDialog(const Document &document);
    void showDialog();

    QWidget *owner_;
    platform::SettingsStore &settings_;
    std::function<Document()> active_;
    std::function<QString()> tamilFont_;
    QPointer<frmFind> frmFind_;
};

} // namespace find
