#pragma once
// The text control's own find and replace dialogs (FindReplace modes 1 and
// 2): modeless, one per control, working on the control's document.
#include "platform/TextSearch.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {

class TextControl;

class FindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    enum Mode { kFind = 1, kReplace = 2 };

    FindReplaceDialog(TextControl *control, QWidget *parent);

    // Shows the dialog for finding, or for finding and replacing, and gives
    // it the focus.
    void showMode(int mode);
    int mode() const { return mode_; }

    // The buttons. Find Next selects the next match in the direction chosen,
    // or says the search is finished, after which it starts over from the
    // top (the bottom, going up). Replace replaces the selection when it is
    // a match and finds the next. Replace All replaces every match in the
    // document as one undo step.
    bool findNext();
    void replace();
    int replaceAll();

    QLineEdit *findWhat;
    QLabel *replaceLabel;
    QLineEdit *replaceWith;
    QCheckBox *matchCase, *wholeWord, *matchLetters;
    QGroupBox *direction;
    QRadioButton *up, *down;
    QPushButton *findNextButton, *replaceButton, *replaceAllButton, *cancelButton;

private:
    int options() const;
    QString pattern() const;
    void findTextEdited(const QString &text);

    QPointer<TextControl> control_;
    DocumentSearch search_;
    int mode_ = kFind;
    // The last Find Next came to the end: the next one starts over.
    bool startOver_ = false;
    bool hadTamil_ = false;
};

// What the dialogs say when a search has gone through the document.
QString finishedSearchingTitle();

} // namespace platform
