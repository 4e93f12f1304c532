#pragma once
// frmFind: the find and replace dialog of Tamil typing. Its two boxes take
// Tamil through the layout the "Layout" setting names; it searches and edits
// the document's copy in Text3 (SearchCopy) and writes it back when it closes.
#include "platform/KeyCode.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace platform {
class EditTarget;
class RichTextBox;
class SettingsStore;
} // namespace platform

namespace find {

class SearchCopy;

class frmFind : public QDialog {
    Q_OBJECT
public:
    // Loads the dialog for `copy`; in Tamil typing the boxes take
    // `tamilFont` at 22 points for what is typed into them.
    frmFind(std::unique_ptr<SearchCopy> copy, platform::SettingsStore &settings, const QString &tamilFont,
            QWidget *parent = nullptr);
    ~frmFind() override;

    // Hides the replace box, its label and its two buttons, then shows the dialog.
    void ShowFindOnly();
    // Shows the dialog with all its controls.
    void ShowFindAndReplace();

    SearchCopy &copy() const { return *copy_; }

    // True once a Find Next has put the search position at the start of the
    // copy; false again after the search has come to the end.
    bool SearchStarted = false;

    QLabel *Label1;
    platform::RichTextBox *Text1;
    QLabel *Label2;
    platform::RichTextBox *Text2;
    QPushButton *FindNext;
    QPushButton *Close;
    QPushButton *ReplaceAll;
    QPushButton *Replace;
    // Off: glyph codes compare exactly. On: Tamil letters match whatever
    // glyph codes spell them.
    QCheckBox *chkMatchLetters;

    void FindNext_Click();
    void Replace_Click();
    void ReplaceAll_Click();

    // What the dialog says at the end of the document.
    static QString finishedText();
    static QString finishedTitle();

signals:
    // The dialog has closed, the copy written back or, with its document
    // gone, dropped.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void RouteFindKey(platform::EditTarget &target, platform::KeyCode &key);
    void showAt(bool withReplace);
    // The find box's text as it is compared: glyph codes, or letters.
    QString findText() const;
    int findOptions() const;

    std::unique_ptr<SearchCopy> copy_;
    platform::SettingsStore &settings_;
    bool unloaded_ = false;
};

} // namespace find
