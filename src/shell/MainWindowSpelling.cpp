// Spell checking as you type: the Edit menu's switch, and the suggestions,
// Ignore and Add to Dictionary at the head of the pop-up menu.
#include "shell/DocumentWindow.h"
#include "shell/MainWindow.h"
#include "platform/Messages.h"
#include "platform/TextControl.h"
#include "spell/BackgroundSpelling.h"
#include "spell/SpellChecker.h"
#include "spell/WordLists.h"
#include "tamil/UnicodeConversion.h"

#include <QAction>
#include <QMenu>
#include <QTextCursor>

namespace shell {
namespace {
// A longer list is cut from its end: of 12 suggestions the first 8 are shown.
constexpr int kMostSuggestions = 8;

// Qt reads a single ampersand in a menu text as the shortcut marker, so "R&D" must be passed as
// "R&&D" to show as written.
QString menuText(const QString &text)
{
    QString out = text;
    return out.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
} // namespace

bool MainWindow::spellingAsYouType() const
{
    return action("mnuEditSpell")->isChecked();
}

// Brings the menu mark, the stored setting and every open window to the same state. If the checker
// is unusable, "on" is turned into "off" before any of them is touched, so "False" is also what
// gets stored.
void MainWindow::setSpellingAsYouType(bool on)
{
    // The order of the test matters: switching off never builds the checker.
    if (on && !suggester().usable()) {
        platform::MsgBox(QStringLiteral("Spell checking is not available:\n") + suggester().problems());
        on = false;
    }
    action("mnuEditSpell")->setChecked(on);
    settings_.SaveSetting(QStringLiteral("SpellAsYouType"), on ? QStringLiteral("True") : QStringLiteral("False"));
    const QList<DocumentWindow *> windows = documentWindows();
    for (DocumentWindow *window : windows) {
        // A window already in the wanted state is left alone, so repeating a call does not restart
        // its checking.
        if (on != (window->spelling() != nullptr))
            window->setSpelling(on ? wordLists() : nullptr);
    }
}

// Built on first use and shared by the windows and the suggester, so a word accepted in one
// document counts in the others.
std::shared_ptr<spell::WordLists> MainWindow::wordLists()
{
    if (!wordLists_)
        wordLists_ = std::make_shared<spell::WordLists>(spell::WordLists::defaultPath());
    return wordLists_;
}

spell::SpellChecker &MainWindow::suggester()
{
    if (!suggester_)
        suggester_ = std::make_unique<spell::SpellChecker>(wordLists());
    return *suggester_;
}

void MainWindow::addSpellingEntries(DocumentWindow *window, QPoint globalPosition)
{
    // Entries of the previous pop-up go first, even if nothing replaces them; otherwise they would
    // offer corrections for another word. deleteLater waits for the event loop, in case one of
    // them is still handling its click.
    for (QAction *entry : std::as_const(spellingEntries_)) {
        popUp_->removeAction(entry);
        entry->deleteLater();
    }
    spellingEntries_.clear();
    spell::BackgroundSpelling *spelling = window->spelling();
    if (!spelling)
        return;
    platform::TextControl *text = window->rtftext();
    const std::optional<spell::Mark> mark =
        spelling->markAt(text->positionAt(text->viewport()->mapFromGlobal(globalPosition)));
    if (!mark)
        return;

    // Taken before anything is added: inserting each entry before this same action keeps them in
    // the order of the add calls. In an empty menu it is null, and insertAction then appends.
    QAction *head = popUp_->actions().value(0);
    const auto add = [&](QAction *entry) {
        popUp_->insertAction(head, entry);
        spellingEntries_.append(entry);
    };
    // Glyph codes read as Tamil only in the word's own font.
    QFont font = popUp_->font();
    if (mark->word.glyphs) {
        // charFormat() describes the character before the cursor, so for a word starting at 10 the
        // cursor must stand at 11 to give its first letter's font.
        QTextCursor at = mark->cursor;
        at.setPosition(mark->cursor.selectionStart() + 1);
        font.setFamilies(at.charFormat().font().families());
    }
    const QStringList suggestions = suggester().suggestions(mark->word).mid(0, kMostSuggestions);
    for (const QString &suggestion : suggestions) {
        auto *entry = new QAction(menuText(suggestion), popUp_);
        entry->setFont(font);
        entry->setData(suggestion);
        // The mark is copied into the handler, because the local one is gone by the time the entry
        // is clicked.
        connect(entry, &QAction::triggered, this,
                [this, window, mark = *mark, suggestion] { replaceWord(window, mark, suggestion); });
        add(entry);
    }
    if (suggestions.isEmpty()) {
        auto *none = new QAction(QStringLiteral("(No Suggestions)"), popUp_);
        none->setEnabled(false);
        add(none);
    }
    auto *ignore = new QAction(QStringLiteral("Ignore"), popUp_);
    ignore->setObjectName(QStringLiteral("mnuPopSpellIgnore"));
    connect(ignore, &QAction::triggered, this, [this, mark = *mark] { acceptWord(mark, false); });
    auto *remember = new QAction(QStringLiteral("Add to Dictionary"), popUp_);
    remember->setObjectName(QStringLiteral("mnuPopSpellAdd"));
    connect(remember, &QAction::triggered, this, [this, mark = *mark] { acceptWord(mark, true); });
    auto *separator = new QAction(popUp_);
    separator->setSeparator(true);
    add(ignore);
    add(remember);
    add(separator);
}

void MainWindow::replaceWord(DocumentWindow *window, const spell::Mark &mark, const QString &replacement)
{
    QTextCursor word = mark.cursor;
    // The word may have changed since the menu opened.
    const QString now = word.selectedText();
    // The checked form of a glyph-coded word is Unicode, so the current text is converted before
    // comparing. If the word was edited or deleted meanwhile, nothing is replaced.
    if (!word.hasSelection() || (mark.word.glyphs ? tamil::toUnicode(now) : now) != mark.word.checked)
        return;
    // The whole replacement takes the format of the old word's first letter, even if the rest was
    // formatted differently.
    QTextCursor first = word;
    first.setPosition(word.selectionStart() + 1);
    const QTextCharFormat format = first.charFormat();
    // Removing the old word and inserting the new one become a single undo step.
    word.beginEditBlock();
    word.insertText(replacement, format);
    word.endEditBlock();
    window->rtftext()->setTextCursor(word);
}

void MainWindow::acceptWord(const spell::Mark &mark, bool remember)
{
    if (remember) {
        if (!wordLists()->add(mark.word.checked))
            platform::MsgBox(QStringLiteral("Can't write the personal word list: ") + wordLists()->path());
    } else {
        wordLists()->ignore(mark.word.checked);
    }
    // The word lists are shared, so the marks on this word are dropped in every window that checks
    // spelling, even when writing the personal list failed.
    const QList<DocumentWindow *> windows = documentWindows();
    for (DocumentWindow *window : windows) {
        if (window->spelling())
            window->spelling()->forget(mark.word.checked);
    }
}

} // namespace shell
