// Spell checking as you type in the editor: the Edit menu's switch and its
// memory, the red wavy underline (drawn, never stored), and the pop-up
// menu's suggestions, Ignore and Add to Dictionary.
#include "platform/ApplicationFonts.h"
#include "platform/SettingsStore.h"
#include "platform/TextControl.h"
#include "shell/DocumentWindow.h"
#include "shell/MainWindow.h"
#include "spell/BackgroundSpelling.h"
#include "spell/WordLists.h"
#include "support/GlyphText.h"
#include "support/StartedEditor.h"

#include <QMenu>
#include <QTextBlock>
#include <QtTest>
#include <algorithm>
#include <functional>

using shell::MainWindow;

namespace {
// Both words are decimal glyph codes separated by spaces, not text. glyphs() turns such a list
// into the characters a document holds and codesOf() turns them back. One code is one character,
// so this word is 5 positions long and the misspelt one below is 6.
const char *const kVanakkam = "116 122 232 102 169";       // வணக்கம்
const char *const kVanakkamam = "116 122 232 102 107 169"; // வணக்கமம், no such word
const QString kTamilFont = QStringLiteral("Quillora Tamil");
const QString kEnglishFont = QStringLiteral("Liberation Serif");

// An editor with its window on screen, which the pixel counts and mouse presses need. Both helpers
// ask for the active document afresh on each call, so after mnuFileNew they answer for the new
// document. spelling() is null while checking is switched off.
struct Started : StartedEditor {
    Started() : StartedEditor(Shown::Yes) {}
    platform::TextControl *doc() const { return window.activeDocument(); }
    spell::BackgroundSpelling *spelling() const { return window.activeDocumentWindow()->spelling(); }
};

// Replaces the document with `text` in `font`, the caret at the start.
void write(platform::TextControl *doc, const QString &text, const QString &font)
{
    // The family and size go in with the text itself, so the checker meets characters that already
    // carry their font. A newline in the text starts a new paragraph.
    QTextCharFormat format;
    format.setFontFamilies({font});
    format.setFontPointSize(16);
    QTextCursor cursor(doc->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text, format);
    cursor.setPosition(0);
    doc->setTextCursor(cursor);
}

// Runs the event loop until the active document's checker is idle, for ten seconds at most. It
// also returns false when there is no checker at all, so a passing settle() proves that checking
// is on. Other open documents are not waited for.
bool settle(Started &e)
{
    return QTest::qWaitFor([&] { return e.spelling() && !e.spelling()->busy(); }, 10000);
}

// Reads the marks from the control's extra selections, where they lie over the text without being
// part of it. Selections in another style or colour are passed over. The words come back as glyph
// codes, so Tamil and English compare alike and a failed comparison can be read.
QStringList underlined(platform::TextControl *doc)
{
    QStringList out;
    for (const QTextEdit::ExtraSelection &s : doc->extraSelections()) {
        if (s.format.underlineStyle() == QTextCharFormat::WaveUnderline && s.format.underlineColor() == Qt::red)
            out.append(codesOf(s.cursor.selectedText()));
    }
    return out;
}

// Red pixels the control draws between two document positions on one line.
int redPixelsUnder(platform::TextControl *doc, int from, int to)
{
    // The far end is measured first, so that the caret finishes at `from` and the picture is taken
    // with that place in view. Both positions must be visible together: a scroll between the two
    // measurements would leave the first rectangle out of date.
    QTextCursor at = doc->textCursor();
    at.setPosition(to);
    doc->setTextCursor(at);
    doc->ensureCursorVisible();
    const QRect end = doc->caretRectInView();
    at.setPosition(from);
    doc->setTextCursor(at);
    const QRect start = doc->caretRectInView();
    const QImage shot = doc->viewport()->grab().toImage();
    int red = 0;
    // The wave lies below the letters, so the rows reach six pixels past the caret's bottom. The
    // columns stop short of `to`, which keeps a mark starting there out of the count.
    for (int y = start.top(); y <= start.bottom() + 6; ++y) {
        for (int x = start.left(); x < end.left(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The page is drawn scaled, so the thin wave is smoothed to pink.
            red += c.red() > 200 && c.red() - c.green() > 80 && c.red() - c.blue() > 80;
        }
    }
    return red;
}

// The pop-up menu as a right press on `position` opens it.
QMenu *rightPressOn(Started &e, int position)
{
    // The caret is moved only to find out where the position lies in the viewport. The press then
    // lands one pixel to its right, inside the character that follows. The menu stays open on
    // return, so callers hide it when done.
    QTextCursor at = e.doc()->textCursor();
    at.setPosition(position);
    e.doc()->setTextCursor(at);
    e.doc()->ensureCursorVisible();
    const QRect caret = e.doc()->caretRectInView();
    QTest::mousePress(e.doc()->viewport(), Qt::RightButton, {}, QPoint(caret.left() + 1, caret.center().y()));
    return e.window.menu(QStringLiteral("mnuPopUp"));
}

// The first entry of the menu that satisfies `which`, or null if none does. Tests use the null to
// show that an entry is absent.
QAction *entry(QMenu *menu, const std::function<bool(QAction *)> &which)
{
    for (QAction *a : menu->actions()) {
        if (which(a))
            return a;
    }
    return nullptr;
}
} // namespace

// Each test starts its own editor, writes text with write(), waits with settle() and then reads
// the marks with underlined(). Starting a second editor within a test plays the part of a restart,
// since the two share nothing but what was stored on disk.
class TestSpelling : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void offByDefaultAndRemembered();
    void misspeltWordsAreUnderlined_data();
    void misspeltWordsAreUnderlined();
    void underlinesStayOutOfTheFile();
    void underlinesFollowTheScreen();
    void suggestionReplacesTheWord_data();
    void suggestionReplacesTheWord();
    void acceptingAWord_data();
    void acceptingAWord();
};

void TestSpelling::initTestCase()
{
    // Test mode moves the QStandardPaths locations away from the user's own, so it has to be on
    // before a path is taken from them and a file removed.
    QStandardPaths::setTestModeEnabled(true);
    // Removed once for the whole run, not before each test: a word added by one test stays known
    // to those after it.
    QFile::remove(spell::WordLists::defaultPath());
    platform::registerBundledFonts();
}

// Runs before each test and each data row, so the switch set by one does not carry over into the
// next.
void TestSpelling::init()
{
    QFile::remove(platform::SettingsStore().fileName());
}

void TestSpelling::offByDefaultAndRemembered()
{
    {
        Started e;
        QAction *sw = e.window.action(QStringLiteral("mnuEditSpell"));
        QVERIFY(sw->isCheckable() && sw->isEnabled());
        QVERIFY(!sw->isChecked());
        // While the switch is off there is no checker object, not merely an idle one.
        QVERIFY(!e.spelling());
        sw->trigger();
        QVERIFY(e.spelling());
        // A store opened just for this line reads the setting, so the value has really been
        // written and is not just held by the window.
        QCOMPARE(platform::SettingsStore().GetSetting(QStringLiteral("SpellAsYouType")), QStringLiteral("True"));
        // A document opened now is checked too.
        e.window.action(QStringLiteral("mnuFileNew"))->trigger();
        QVERIFY(e.spelling());
    }
    // The first editor was destroyed at the end of the block above, so this one can know of the
    // switch only from the settings.
    Started again;
    QVERIFY(again.window.action(QStringLiteral("mnuEditSpell"))->isChecked());
    QVERIFY(again.spelling());
    write(again.doc(), QStringLiteral("A wrold"), kEnglishFont);
    QVERIFY(settle(again));
    QCOMPARE(underlined(again.doc()).size(), 1);
    // Off again: the checking stops and the underlines go.
    again.window.action(QStringLiteral("mnuEditSpell"))->trigger();
    QVERIFY(!again.spelling());
    // The whole list must be empty here, not only free of red waves.
    QVERIFY(again.doc()->extraSelections().isEmpty());
    QCOMPARE(platform::SettingsStore().GetSetting(QStringLiteral("SpellAsYouType")), QStringLiteral("False"));
}

// The Tamil rows give the misspelt word as codes, the English ones as plain text. The long rows
// pass a thousand characters before the last sentence begins: 17 characters 70 times make 1190,
// and 6 characters 200 times make 1200.
void TestSpelling::misspeltWordsAreUnderlined_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("misspelt");
    const QString tamil = glyphs(QStringLiteral("%1 32 %2 32 %1").arg(kVanakkam, kVanakkamam));
    QTest::newRow("English") << QStringLiteral("The wrold is round.") << kEnglishFont << QStringLiteral("wrold");
    QTest::newRow("Tamil glyph text") << tamil << kTamilFont << QString::fromLatin1(kVanakkamam);
    // Paragraphs of a thousand characters and more are laid out apart.
    QTest::newRow("English in a long paragraph")
        << QStringLiteral("Words and words. ").repeated(70) + QStringLiteral("The wrold is round.") << kEnglishFont
        << QStringLiteral("wrold");
    QTest::newRow("Tamil in a long paragraph")
        << glyphs(QStringLiteral("%1 32 ").arg(kVanakkam)).repeated(200) + tamil << kTamilFont
        << QString::fromLatin1(kVanakkamam);
}

void TestSpelling::misspeltWordsAreUnderlined()
{
    QFETCH(QString, text);
    QFETCH(QString, font);
    QFETCH(QString, misspelt);
    Started e;
    write(e.doc(), text, font);
    e.window.setSpellingAsYouType(true);
    QVERIFY(settle(e));
    // A space tells the two notations apart: "116 122 ..." is already a list of codes, while
    // "wrold" still has to be turned into one.
    const QString codes = misspelt.contains(QLatin1Char(' ')) ? misspelt : codesOf(misspelt);
    QCOMPARE(underlined(e.doc()), QStringList{codes});

    const QString word = misspelt.contains(QLatin1Char(' ')) ? glyphs(misspelt) : misspelt;
    const int at = int(text.lastIndexOf(word));
    // The list of marks alone would not show that anything is painted, so the picture is examined
    // as well.
    QVERIFY(redPixelsUnder(e.doc(), at, at + int(word.size())) > 5);
    // The known word just before it has no red under it.
    const int known = int(text.lastIndexOf(QLatin1Char(' '), at - 2)) + 1;
    QVERIFY(at - 1 > known);
    QCOMPARE(redPixelsUnder(e.doc(), known, at - 1), 0);
}

void TestSpelling::underlinesStayOutOfTheFile()
{
    Started e;
    write(e.doc(), QStringLiteral("The wrold is round."), kEnglishFont);
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.rtf"));
    const QString checked = dir.filePath(QStringLiteral("checked.rtf"));
    e.doc()->RTFExport(plain);
    // Writing the text left undo steps behind. With the stack emptied here, a step found at the
    // end could only have come from the checking.
    e.doc()->document()->clearUndoRedoStacks();
    e.window.setSpellingAsYouType(true);
    QVERIFY(settle(e));
    // Without a mark in place, the equal files below would prove nothing.
    QCOMPARE(underlined(e.doc()).size(), 1);
    e.doc()->RTFExport(checked);
    QFile a(plain), b(checked);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Compared byte for byte, so even formatting that leaves the text unchanged would show.
    QCOMPARE(b.readAll(), a.readAll());
    QVERIFY(!e.doc()->document()->isUndoAvailable());
}

void TestSpelling::underlinesFollowTheScreen()
{
    Started e;
    // The caret is left at the start, so the view shows the top while the misspelt word sits in
    // the last of 401 paragraphs.
    write(e.doc(), QStringLiteral("All is well.\n").repeated(400) + QStringLiteral("The wrold is round."), kEnglishFont);
    e.window.setSpellingAsYouType(true);
    QVERIFY(settle(e));
    // Marked, but pages away from the screen: the repaint is not handed it.
    QCOMPARE(e.spelling()->markedWords().size(), 1);
    QCOMPARE(underlined(e.doc()), QStringList());
    QTextCursor end = e.doc()->textCursor();
    end.movePosition(QTextCursor::End);
    e.doc()->setTextCursor(end);
    e.doc()->ensureCursorVisible();
    // There is no settle() after the scroll: the word was found earlier, and moving the view alone
    // must bring its mark in.
    QCOMPARE(underlined(e.doc()), QStringList{codesOf(QStringLiteral("wrold"))});
}

// `wordAt` is a document position: "The " takes 4 characters, and the Tamil word with its space
// takes 5 + 1 = 6.
void TestSpelling::suggestionReplacesTheWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("wordAt");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("after");
    const QString vanakkam = glyphs(QString::fromLatin1(kVanakkam));
    QTest::newRow("English") << QStringLiteral("The wrold is round.") << kEnglishFont << 4 << QStringLiteral("world")
                             << QStringLiteral("The world is round.");
    QTest::newRow("Tamil, back in glyph codes")
        << glyphs(QStringLiteral("%1 32 %2 32 %1").arg(kVanakkam, kVanakkamam)) << kTamilFont << 6 << vanakkam
        << vanakkam + QLatin1Char(' ') + vanakkam + QLatin1Char(' ') + vanakkam;
}

void TestSpelling::suggestionReplacesTheWord()
{
    QFETCH(QString, text);
    QFETCH(QString, font);
    QFETCH(int, wordAt);
    QFETCH(QString, replacement);
    QFETCH(QString, after);
    Started e;
    write(e.doc(), text, font);
    e.doc()->document()->clearUndoRedoStacks();
    e.window.setSpellingAsYouType(true);
    QVERIFY(settle(e));

    QMenu *menu = rightPressOn(e, wordAt + 2);
    // Found by the action's data, which holds the replacement as it goes into the document. For
    // Tamil that is glyph text.
    QAction *suggestion = entry(menu, [&](QAction *a) { return a->data().toString() == replacement; });
    QVERIFY2(suggestion, qPrintable(menu->actions().first()->text()));
    QVERIFY(entry(menu, [](QAction *a) { return a->text() == QLatin1String("Ignore"); }));
    QVERIFY(entry(menu, [](QAction *a) { return a->text() == QLatin1String("Add to Dictionary"); }));
    suggestion->trigger();
    menu->hide();

    QCOMPARE(codesOf(e.doc()->document()->firstBlock().text()), codesOf(after));
    QTextCursor inWord(e.doc()->document());
    // charFormat() describes the character before the cursor, so one past `wordAt` asks about the
    // first letter of the new word. It must keep the font of the word it replaced.
    inWord.setPosition(wordAt + 1);
    QCOMPARE(inWord.charFormat().fontFamilies().toStringList(), QStringList{font});
    // The replacement is an edit and may start the checker again, so the marks are read only once
    // it is idle.
    QVERIFY(settle(e));
    QCOMPARE(underlined(e.doc()), QStringList());
    // One undo takes the correction back.
    e.doc()->document()->undo();
    QCOMPARE(codesOf(e.doc()->document()->firstBlock().text()), codesOf(text));

    // A known word offers no spelling entries.
    menu = rightPressOn(e, 1);
    QVERIFY(!entry(menu, [](QAction *a) { return a->text() == QLatin1String("Ignore"); }));
    menu->hide();
}

void TestSpelling::acceptingAWord_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("remembered");
    QTest::newRow("Ignore lasts the session") << QStringLiteral("Ignore") << false;
    QTest::newRow("Add to Dictionary survives a restart") << QStringLiteral("Add to Dictionary") << true;
}

// The rows use different words because the dictionary outlives a row: a word added in one would no
// longer be marked in the other.
void TestSpelling::acceptingAWord()
{
    QFETCH(QString, command);
    QFETCH(bool, remembered);
    const QString word = remembered ? QStringLiteral("Quilloran") : QStringLiteral("Quillorish");
    const QString text = QStringLiteral("A %1 and a %1.").arg(word);
    {
        Started e;
        write(e.doc(), text, kEnglishFont);
        e.window.setSpellingAsYouType(true);
        // A second document with the word: accepting it clears both.
        e.window.action(QStringLiteral("mnuFileNew"))->trigger();
        write(e.doc(), text, kEnglishFont);
        QVERIFY(settle(e));
        QCOMPARE(underlined(e.doc()).size(), 2);
        // The text begins "A " and the word starts at 2, so 4 is inside its first occurrence.
        // Accepting it there has to clear the second one too.
        QMenu *menu = rightPressOn(e, 4);
        QAction *accept = entry(menu, [&](QAction *a) { return a->text() == command; });
        QVERIFY(accept);
        accept->trigger();
        menu->hide();
        for (shell::DocumentWindow *w : e.window.documentWindows())
            QCOMPARE(underlined(w->rtftext()), QStringList());
    }
    // Nothing switches checking on here. It comes back from the settings, and settle() would fail
    // if it did not. An ignored word is then marked twice again, an added one not at all.
    Started restarted;
    write(restarted.doc(), text, kEnglishFont);
    QVERIFY(settle(restarted));
    QCOMPARE(underlined(restarted.doc()).size(), remembered ? 0 : 2);
}

QTEST_MAIN(TestSpelling)
#include "tst_spelling.moc"
