/*
 * Builds the find and replace dialog and runs its searches on one text control.
 * TextControl::FindReplace creates the dialog on first use and then only switches its mode. Each
 * button turns the fields into a pattern and option flags, points the shared search at the
 * control's current document, and shows the outcome through the control's text cursor or a message
 * box. The selection carries the search position from one press to the next, and startOver_
 * overrides it once after a search has run out.
 */
#include "platform/FindReplaceDialog.h"
#include "platform/ControlError.h"
#include "platform/Messages.h"
#include "platform/TextControl.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {
namespace {

// True from the first code unit in the Tamil block, U+0B80 to U+0BFF inclusive, so U+0B95 among
// Latin letters is enough. Empty text gives false.
bool hasTamilLetters(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar ch) { return ch.unicode() >= 0x0B80 && ch.unicode() <= 0x0BFF; });
}

} // namespace

QString finishedSearchingTitle()
{
    return QStringLiteral("Finished Searching");
}

void TextControl::FindReplace(int mode)
{
    // Checked before the dialog is built, so a bad mode throws without creating or showing
    // anything.
    if (mode != FindReplaceDialog::kFind && mode != FindReplaceDialog::kReplace)
        throw ControlError(kInvalidProperty, QStringLiteral("Invalid property value"));
    if (!findDialog_) {
        findDialog_ = new FindReplaceDialog(this, window());
        // The dialog lives with the main window but works on this control only.
        connect(this, &QObject::destroyed, findDialog_.data(), &QObject::deleteLater);
    }
    findDialog_->showMode(mode);
}

// The control must not be null: its document is taken here to set up the search.
FindReplaceDialog::FindReplaceDialog(TextControl *control, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), control_(control),
      search_(control->document())
{
    setModal(false);
    setSizeGripEnabled(false);

    auto *findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    findWhat = new QLineEdit(this);
    findLabel->setBuddy(findWhat);
    replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    replaceWith = new QLineEdit(this);
    replaceLabel->setBuddy(replaceWith);

    matchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    wholeWord = new QCheckBox(QStringLiteral("&Whole words only"), this);
    matchLetters = new QCheckBox(QStringLiteral("Match &letters"), this);
    matchLetters->setToolTip(QStringLiteral("Tamil letters match however their glyphs spell them"));

    direction = new QGroupBox(QStringLiteral("Direction"), this);
    // Both radio buttons have the group box as parent, which is what makes them exclude each
    // other.
    up = new QRadioButton(QStringLiteral("&Up"), direction);
    down = new QRadioButton(QStringLiteral("&Down"), direction);
    down->setChecked(true);
    auto *directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(up);
    directionLayout->addWidget(down);

    findNextButton = new QPushButton(QStringLiteral("&Find Next"), this);
    findNextButton->setDefault(true);
    replaceButton = new QPushButton(QStringLiteral("&Replace"), this);
    replaceAllButton = new QPushButton(QStringLiteral("Replace &All"), this);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);

    auto *fields = new QGridLayout;
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(findWhat, 0, 1);
    fields->addWidget(replaceLabel, 1, 0);
    fields->addWidget(replaceWith, 1, 1);
    auto *checks = new QVBoxLayout;
    checks->addWidget(matchCase);
    checks->addWidget(wholeWord);
    checks->addWidget(matchLetters);
    auto *optionsRow = new QHBoxLayout;
    optionsRow->addLayout(checks);
    optionsRow->addWidget(direction);
    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(optionsRow);
    left->addStretch();
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {findNextButton, replaceButton, replaceAllButton, cancelButton})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(findNextButton, &QPushButton::clicked, this, [this] { findNext(); });
    connect(replaceButton, &QPushButton::clicked, this, [this] { replace(); });
    connect(replaceAllButton, &QPushButton::clicked, this, [this] { replaceAll(); });
    // Rejecting only hides the dialog, so its texts and options are still there when it is next
    // shown.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(findWhat, &QLineEdit::textChanged, this, &FindReplaceDialog::findTextEdited);
    // No textChanged has fired yet; this call disables the three search buttons while the field is
    // empty.
    findTextEdited(QString());
}

void FindReplaceDialog::findTextEdited(const QString &text)
{
    // A changed text is a new search, so it goes on from the selection even if the last one had
    // run out.
    startOver_ = false;
    findNextButton->setEnabled(!text.isEmpty());
    replaceButton->setEnabled(!text.isEmpty());
    replaceAllButton->setEnabled(!text.isEmpty());
    // Unicode Tamil can only ever find the document's glyph text by its
    // letters: typing or pasting it turns letter matching on.
    const bool tamil = hasTamilLetters(text);
    // Acts only when Tamil first appears. Someone who unticks the box can go on typing Tamil
    // without it being ticked again, until the text has had none in between.
    if (tamil && !hadTamil_)
        matchLetters->setChecked(true);
    hadTamil_ = tamil;
}

void FindReplaceDialog::showMode(int mode)
{
    mode_ = mode;
    const bool replacing = mode == kReplace;
    setWindowTitle(replacing ? QStringLiteral("Replace") : QStringLiteral("Find"));
    replaceLabel->setVisible(replacing);
    replaceWith->setVisible(replacing);
    replaceButton->setVisible(replacing);
    replaceAllButton->setVisible(replacing);
    // Comes after the rows are shown or hidden, so that the size fits the widgets this mode has.
    adjustSize();
    show();
    raise();
    activateWindow();
    findWhat->setFocus(Qt::OtherFocusReason);
    findWhat->selectAll();
}

int FindReplaceDialog::options() const
{
    return (matchCase->isChecked() ? kFindMatchCase : 0) | (wholeWord->isChecked() ? kFindWholeWord : 0)
        | (matchLetters->isChecked() ? kFindMatchLetters : 0) | (up->isChecked() ? kFindBackward : 0);
}

QString FindReplaceDialog::pattern() const
{
    const QString text = findWhat->text();
    return matchLetters->isChecked() ? lettersOfUnicode(text) : text;
}

bool FindReplaceDialog::findNext()
{
    const QString what = pattern();
    // The control pointer clears itself when the control is destroyed, which covers the time until
    // the deferred deletion of the dialog. The pattern is tested rather than the field, since it
    // is what gets searched for.
    if (!control_ || what.isEmpty())
        return false;
    search_.setDocument(control_->document());
    const QTextCursor now = control_->textCursor();
    const int length = control_->textLength();
    // The range leaves out the current selection, or the same match would be found again: with 10
    // to 14 selected, going down searches from 14 to the end and going up searches 0 to 10.
    FoundText match;
    if (up->isChecked())
        match = search_.find(what, 0, startOver_ ? length : now.selectionStart(), options());
    else
        match = search_.find(what, startOver_ ? 0 : now.selectionEnd(), -1, options());
    startOver_ = false;
    if (!match.found()) {
        MsgBox(QStringLiteral("Finished searching the document."), MsgButtons::OK, MsgIcon::Information,
               finishedSearchingTitle());
        // The selection stays where it was, so this flag alone sends the next press to the other
        // end of the document.
        startOver_ = true;
        return false;
    }
    QTextCursor select(control_->document());
    select.setPosition(match.position);
    select.setPosition(match.end(), QTextCursor::KeepAnchor);
    control_->setTextCursor(select);
    return true;
}

void FindReplaceDialog::replace()
{
    const QString what = pattern();
    if (!control_ || what.isEmpty())
        return;
    search_.setDocument(control_->document());
    QTextCursor c = control_->textCursor();
    if (c.hasSelection()) {
        // Direction has no bearing on whether the selection itself is a match, so the backward
        // flag is dropped.
        const int options = this->options() & ~kFindBackward;
        const FoundText m = search_.find(what, c.selectionStart(), c.selectionEnd(), options);
        // The match must cover the selection exactly. With "cats" selected and "cat" sought, the
        // match ends one short, so nothing is replaced and the search just moves on.
        if (m.position == c.selectionStart() && m.end() == c.selectionEnd()) {
            // Inserting overwrites the selection and leaves the cursor after the new text. Going
            // down, findNext then starts beyond it, so replacing "a" with "aa" does not find its
            // own result.
            c.insertText(replaceWith->text());
            control_->setTextCursor(c);
        }
    }
    findNext();
}

int FindReplaceDialog::replaceAll()
{
    const QString what = pattern();
    if (!control_ || what.isEmpty())
        return 0;
    search_.setDocument(control_->document());
    // Collects the matches over the whole document before anything is edited, whatever the
    // selection, so replacement text is not searched in turn.
    const std::vector<FoundText> matches = search_.findAll(what, 0, -1, options());
    QTextCursor c = control_->textCursor();
    const int count = replaceMatches(c, matches, replaceWith->text());
    // With no replacements the user's cursor and selection are left alone.
    if (count > 0)
        control_->setTextCursor(c);
    startOver_ = false;
    MsgBox(QStringLiteral("Finished searching the document.\n%1")
               .arg(count == 1 ? QStringLiteral("1 replacement made.")
                               : QStringLiteral("%1 replacements made.").arg(count)),
           MsgButtons::OK, MsgIcon::Information, finishedSearchingTitle());
    return count;
}

} // namespace platform
