// Find and replace as a user meets it, through the started editor: the
// commands, frmFind over the document's copy in Text3, keys through the
// layouts, and the copy written back into its own document.
#include "find/FindCommands.h"
#include "find/SearchCopy.h"
#include "find/frmFind.h"
#include "inputstate/clsCommon.h"
#include "platform/ApplicationFonts.h"
#include "platform/FindReplaceDialog.h"
#include "platform/RichTextBox.h"
#include "platform/TextControl.h"
#include "platform/TextSearch.h"
#include "platform/rtf/Rtf.h"
#include "shell/DocumentWindow.h"
#include "shell/LanguageBar.h"
#include "shell/MainWindow.h"
#include "support/Files.h"
#include "support/GlyphText.h"
#include "support/MessageRecorder.h"
#include "support/StartedEditor.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextTable>
#include <QtTest>

using find::frmFind;
using shell::MainWindow;

namespace {

// The started editor with a search at hand.
struct Editor {
    // The window has to be really shown, since many tests ask whether the document, the copy or
    // the dialog is visible, and isVisible() is false for a child of a hidden window.
    Editor() : started(StartedEditor::Shown::Yes), w(started.window) {}

    platform::TextControl *doc() const { return w.activeDocument(); }
    shell::DocumentWindow *window() const { return w.activeDocumentWindow(); }
    find::FindCommands &commands() const { return w.findCommands(); }
    // Null while no search is open. The tests use this to tell that a search has ended.
    frmFind *dialog() const { return commands().dialog(); }
    // Goes through the dialog, so it may be called only while a search is open. A test that needs
    // the copy after closing must take the pointer beforehand.
    platform::RichTextBox *text3() const { return dialog()->copy().Text3(); }

    // Types into the document as the keyboard does, or sets text as it is
    // ("=" first).
    void write(const QString &keys) const
    {
        // Setting the text bypasses the layout: "=A b A" puts in the Latin letters themselves,
        // where key clicks would be turned into Tamil glyphs. "=" alone sets an empty text.
        if (keys.startsWith(QLatin1Char('=')))
            doc()->SetSelText(keys.mid(1));
        else
            QTest::keyClicks(doc(), keys);
    }
    // Types into a find box as the keyboard does, or sets text as it is.
    static void write(platform::RichTextBox *box, const QString &keys)
    {
        if (keys.startsWith(QLatin1Char('=')))
            box->SetSelText(keys.mid(1));
        else
            QTest::keyClicks(box, keys);
    }
    // Opens the dialog with both boxes filled but searches nothing yet, so Replace and Replace All
    // are still disabled when this returns. An empty `with` leaves the replace box empty.
    void findAndReplace(const QString &what, const QString &with) const
    {
        w.action("mnuEditFind")->trigger();
        write(dialog()->Text1, what);
        write(dialog()->Text2, with);
    }

    // Must stay declared before w: members are initialised in the order of their declaration, and
    // w is bound to a window that belongs to this one.
    StartedEditor started;
    MainWindow &w;
};

// Writes a selection as "start:length", the form used in the test tables; five glyphs selected
// from position 4 give "4:5".
QString selection(const platform::EditTarget &target)
{
    return QStringLiteral("%1:%2").arg(target.SelStart()).arg(target.SelLength());
}

// Takes in formats and page setup as well as text, so comparing two results finds a lost font or
// alignment that comparing Text() would miss.
QByteArray rtfOf(const platform::TextControl &control)
{
    return rtf::write(*control.document(), control.pageSetup());
}

// Paragraphs of several alignments, fonts, sizes and colours, Tamil glyphs
// and English, and a table, saved as RTF.
QByteArray richDocument()
{
    // The words are spread on purpose: "naan" stands in two paragraphs before the table, in its
    // first cell and in the paragraph after it, while "vaNakkam" stands in the first two
    // paragraphs and in the last cell. One Replace All thus has to cross paragraph and cell
    // borders. "kaathal", "paadal" and "thamizh" occur once each.
    QTextDocument document;
    QTextCursor c(&document);
    QTextCharFormat tamil;
    tamil.setFontFamilies({QStringLiteral("Quillora Tamil")});
    tamil.setFontPointSize(24);
    QTextCharFormat english;
    english.setFontFamilies({QStringLiteral("DejaVu Sans")});
    english.setFontPointSize(12);
    QTextCharFormat boldRed = english;
    boldRed.setFontWeight(QFont::Bold);
    boldRed.setForeground(Qt::red);
    QTextCharFormat bigTamil = tamil;
    bigTamil.setFontPointSize(32);
    bigTamil.setFontItalic(true);

    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    c.insertText(QStringLiteral("Title "), boldRed);
    c.insertText(glyphs("101 104 167 32 116 122 232 102 169"), tamil); // naan vaNakkam
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    justified.setLeftMargin(30);
    // The first paragraph holds 6 characters of "Title " and 9 glyphs, positions 0 to 14, with its
    // end at 15. This paragraph therefore starts at 16, and copyComesBackByteForByte_data() counts
    // on that.
    c.insertBlock(justified);
    c.insertText(glyphs("116 122 232 102 169 32"), bigTamil);
    c.insertText(glyphs("101 104 167"), tamil);
    c.insertText(QStringLiteral(" end"), english);
    // A plain format, so that the justified alignment and the left margin don't carry over to what
    // follows.
    c.insertBlock(QTextBlockFormat());
    QTextTable *table = c.insertTable(2, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(glyphs("101 104 167"), tamil);
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("cell"), english);
    table->cellAt(1, 0).firstCursorPosition().insertText(glyphs("102 104 106 172"), tamil); // kaathal
    table->cellAt(1, 1).firstCursorPosition().insertText(glyphs("116 122 232 102 169"), bigTamil);
    // insertTable() leaves the cursor inside the table, so it has to be moved out before the next
    // text, which would otherwise land in a cell.
    c.movePosition(QTextCursor::End);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    // Qt keeps a paragraph after a table, so this one exists already and only needs its format
    // set; inserting a block would add an empty paragraph.
    c.setBlockFormat(right);
    c.insertText(glyphs("101 104 167 32 103 104 106 172"), tamil); // naan paadal
    QTextBlockFormat indented;
    indented.setTextIndent(40);
    indented.setTopMargin(12);
    c.insertBlock(indented);
    c.insertText(glyphs("106 192 174"), bigTamil); // thamizh
    c.insertText(QStringLiteral(" last"), english);
    return rtf::write(document);
}

} // namespace

// Each test builds its own Editor, so windows and documents don't outlive a test. What does
// outlive it is the settings file, which init() removes, and the clsCommon instance, whose
// FindFlag is cleared by the test that reads it.
class TestTamilFind : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void commandsOpenTheirForm_data();
    void commandsOpenTheirForm();
    void findNext_data();
    void findNext();
    void replaceAll_data();
    void replaceAll();
    void replaceAfterReplaceIsDisabled();
    void altOfADisabledButtonTypesNothing();
    void enterAgainFindsAgain();
    void closingWritesBackAndRefocuses_data();
    void closingWritesBackAndRefocuses();
    void keysFollowTheLayoutSetting_data();
    void keysFollowTheLayoutSetting();
    void matchLetters_data();
    void matchLetters();
    void secondFindOnlyShowsTheDialog();
    void englishTypingOpensTheControlsDialogs_data();
    void englishTypingOpensTheControlsDialogs();
    void commandsNeedADocument();

    // Where the copy goes back.
    void noSpaceIsAddedHoweverManySearches();
    void writingBackIsOneUndoStep();
    void copyComesBackByteForByte_data();
    void copyComesBackByteForByte();
    void copyGoesOnlyIntoItsOwnDocument();
    void closingTheSearchedDocumentWritesNothing();
    void exitEndsTheSearchFirst();
};

void TestTamilFind::initTestCase()
{
    // Moves the QStandardPaths locations to test directories, and has to come before the first use
    // of the settings so that the user's own are left alone.
    QStandardPaths::setTestModeEnabled(true);
    // A failure in initTestCase() stops the whole run, so no test goes on without the fonts.
    QVERIFY(platform::registerBundledFonts());
}

void TestTamilFind::init()
{
    // QtTest calls init() before every test and every data row, so a layout stored by one row
    // can't decide how the keys of the next are read. A file that doesn't exist yet is no error:
    // the result is ignored.
    QFile::remove(platform::SettingsStore().fileName());
}

void TestTamilFind::commandsOpenTheirForm_data()
{
    QTest::addColumn<QString>("command"); // a menu entry, or a toolbar key after "button:"
    QTest::addColumn<bool>("replacing");

    QTest::newRow("Edit, Find: no replace box") << "mnuFind" << false;
    QTest::newRow("Edit, Find and Replace: every control") << "mnuEditFind" << true;
    QTest::newRow("the Find button") << "button:Find" << false;
    QTest::newRow("the FindR button") << "button:FindR" << true;
    QTest::newRow("the pop-up's Find") << "mnuPopFind" << false;
    QTest::newRow("the pop-up's Find and Replace") << "mnuPopFindR" << true;
}

void TestTamilFind::commandsOpenTheirForm()
{
    QFETCH(QString, command);
    QFETCH(bool, replacing);
    Editor e;
    // The flag belongs to a single shared instance, so a row that opened Find and Replace may have
    // left "FindR" in it, and the rows for plain Find expect it empty.
    clsCommon::instance().FindFlag.clear();
    e.write(QStringLiteral("naan"));
    // The prefix is 7 characters long, so "button:FindR" leaves the key "FindR".
    if (command.startsWith(QLatin1String("button:")))
        e.w.tbToolbarClick(command.mid(7));
    else
        e.w.action(command)->trigger();

    frmFind *f = e.dialog();
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QVERIFY(e.commands().TamilFindActive);
    QCOMPARE(f->windowTitle(), QStringLiteral("Find & Replace Text"));
    QCOMPARE(f->Label1->text(), QStringLiteral("F&ind What:"));
    QCOMPARE(f->FindNext->text(), QStringLiteral("&Find Next"));
    QVERIFY(f->FindNext->isDefault());
    QVERIFY(f->Text1->isVisible());
    // The casts give the labels, boxes and buttons one common type, which the braced list needs.
    for (QWidget *control : {static_cast<QWidget *>(f->Label2), static_cast<QWidget *>(f->Text2),
                             static_cast<QWidget *>(f->Replace), static_cast<QWidget *>(f->ReplaceAll)})
        QCOMPARE(control->isVisible(), replacing);
    // Replace and Replace All wait for a match: both stay disabled until Find Next has found one,
    // even when the dialog opens with the replace controls.
    QVERIFY(!f->Replace->isEnabled());
    QVERIFY(!f->ReplaceAll->isEnabled());
    QVERIFY(!f->chkMatchLetters->isChecked());
    QCOMPARE(clsCommon::instance().FindFlag.toString(), replacing ? QStringLiteral("FindR") : QString());
    // The copy stands in for the document.
    QVERIFY(e.text3()->isVisible());
    QVERIFY(!e.doc()->isVisible());
    QCOMPARE(e.text3()->Text(), e.doc()->Text());
}

void TestTamilFind::findNext_data()
{
    QTest::addColumn<QString>("document"); // typed in Tamil, or "=" and the text as it is
    QTest::addColumn<QString>("what");     // typed into the find box, the same way
    QTest::addColumn<QString>("presses");  // after each Find Next: "position:length", "finished" or "nothing"

    // Positions count glyphs, not keys. "naan" is 3 glyphs (0 to 2), a space stands at 3, and the
    // 8 keys of "vaNakkam" make 5 glyphs from 4 on, hence "4:5". The press after the only match
    // reports the end, and the one after that begins again at the top.
    QTest::newRow("a word typed through the phonetic layout is found")
        << "naan vaNakkam naan" << "vaNakkam" << "4:5 finished 4:5";
    // The second "naan" starts at 10: 3 glyphs, a space, 5 glyphs and a space come before it.
    // Passing the last match doesn't wrap round by itself; it takes one press for the message and
    // another to start over.
    QTest::newRow("after the last match finished, then the first from the top")
        << "naan vaNakkam naan" << "naan" << "0:3 10:3 finished 0:3";
    QTest::newRow("case-exact: a does not find A") << "=A b A" << "=a" << "finished finished";
    QTest::newRow("case-exact: A finds A only") << "=a A" << "=A" << "2:1 finished";
    QTest::newRow("an empty find box shows nothing and changes nothing") << "naan" << "" << "nothing nothing";
}

void TestTamilFind::findNext()
{
    QFETCH(QString, document);
    QFETCH(QString, what);
    QFETCH(QString, presses);
    Editor e;
    MessageRecorder messages;
    e.write(document);
    e.w.action("mnuFind")->trigger();
    frmFind *f = e.dialog();
    Editor::write(f->Text1, what);
    const QString before = selection(*e.text3());

    for (const QString &expected : presses.split(QLatin1Char(' '))) {
        // Counted afresh before each press, so that a message is charged to the press that caused
        // it and not to an earlier one.
        const qsizetype shown = messages.shown.size();
        f->FindNext->click();
        if (expected == QLatin1String("finished")) {
            QCOMPARE(messages.shown.size(), shown + 1);
            QCOMPARE(messages.shown.last().text, QStringLiteral("Marvoth Has Finished Searching The Document"));
            QCOMPARE(messages.shown.last().title, QStringLiteral("Finished Searching"));
            QCOMPARE(messages.shown.last().icon, platform::MsgIcon::Information);
            // Reaching the end also ends the search: SearchStarted falls back to false and Replace
            // All is disabled until the next match.
            QVERIFY(!f->SearchStarted);
            QVERIFY(!f->ReplaceAll->isEnabled());
        } else if (expected == QLatin1String("nothing")) {
            QCOMPARE(messages.shown.size(), shown);
            QCOMPARE(selection(*e.text3()), before);
            QVERIFY(!f->SearchStarted);
        } else {
            QCOMPARE(messages.shown.size(), shown);
            QCOMPARE(selection(*e.text3()), expected);
            // The search is case-exact and by glyphs here, so the selected text must equal the
            // find box exactly and not just have its length.
            QCOMPARE(e.text3()->SelText(), f->Text1->Text());
            QVERIFY(f->SearchStarted);
            QVERIFY(f->ReplaceAll->isEnabled());
        }
    }
}

void TestTamilFind::replaceAll_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("with");
    QTest::addColumn<int>("findNexts");   // before Replace All
    QTest::addColumn<bool>("emptyTheBox"); // the find box emptied before Replace All
    QTest::addColumn<QString>("result");   // glyph codes of the copy

    // The matches are at 0, 10 and 20. Two presses of Find Next select the one at 10, and Replace
    // All begins there: the first stays 101 104 167, while the other two become 103 104 106 172.
    QTest::newRow("from the selection to the end, none before")
        << "naan vaNakkam naan vaNakkam naan" << "naan" << "paadal" << 2 << false
        << "101 104 167 32 116 122 232 102 169 32 103 104 106 172 32 116 122 232 102 169 32 103 104 106 172";
    // Each of the two matches becomes two words, which makes four. Text just put in must not be
    // searched again, or every replacement would supply the next match and the loop would have no
    // end.
    QTest::newRow("a replacement holding the find text ends") << "naan naan" << "naan" << "naan naan" << 1 << false
                                                              << "101 104 167 32 101 104 167 32 101 104 167 32 101 104 167";
    QTest::newRow("an emptied find box ends and changes nothing")
        << "naan naan" << "naan" << "paadal" << 1 << true << "101 104 167 32 101 104 167";
}

void TestTamilFind::replaceAll()
{
    QFETCH(QString, document);
    QFETCH(QString, what);
    QFETCH(QString, with);
    QFETCH(int, findNexts);
    QFETCH(bool, emptyTheBox);
    QFETCH(QString, result);
    Editor e;
    MessageRecorder messages;
    e.write(document);
    e.findAndReplace(what, with);
    frmFind *f = e.dialog();
    for (int i = 0; i < findNexts; ++i)
        f->FindNext->click();
    // Emptied only after a match was found, because an empty box finds nothing and Replace All
    // would then not be enabled at all.
    if (emptyTheBox)
        f->Text1->clear();
    QVERIFY(f->ReplaceAll->isEnabled());
    f->ReplaceAll->click();
    QCOMPARE(codesOf(e.text3()->Text()), result);
    // Unlike Find Next at the end of the text, Replace All reports nothing.
    QVERIFY(messages.shown.isEmpty());
    QVERIFY(f->ReplaceAll->isEnabled()); // the buttons stay as they were
}

void TestTamilFind::replaceAfterReplaceIsDisabled()
{
    Editor e;
    e.write(QStringLiteral("naan naan naan"));
    e.findAndReplace(QStringLiteral("naan"), QStringLiteral("ka"));
    frmFind *f = e.dialog();
    f->FindNext->click();
    QVERIFY(f->Replace->isEnabled());
    f->Replace->click();
    QCOMPARE(codesOf(e.text3()->Text()), QStringLiteral("102 32 101 104 167 32 101 104 167"));
    QVERIFY(!f->Replace->isEnabled());
    QVERIFY(!f->ReplaceAll->isEnabled());
    // After the first replacement the text is 102, a space, then "naan" at 2 to 4. The selection
    // made here by hand is thus exactly the text searched for, and only the disabled button stops
    // it from being replaced.
    e.text3()->SetSelStart(2);
    e.text3()->SetSelLength(3);
    f->Replace->click(); // disabled: nothing, even with text selected
    QCOMPARE(codesOf(e.text3()->Text()), QStringLiteral("102 32 101 104 167 32 101 104 167"));
    // The search goes on behind the selection made by hand at 2 to 4, so the match it finds is the
    // last "naan", at 6. That is why the middle one is still there at the end.
    f->FindNext->click();
    QVERIFY(f->Replace->isEnabled());
    f->Replace->click();
    QCOMPARE(codesOf(e.text3()->Text()), QStringLiteral("102 32 101 104 167 32 102"));
}

void TestTamilFind::altOfADisabledButtonTypesNothing()
{
    Editor e;
    e.write(QStringLiteral("naan"));
    e.findAndReplace(QStringLiteral("naan"), QStringLiteral("ka"));
    frmFind *f = e.dialog();
    QVERIFY(!f->ReplaceAll->isEnabled());
    f->Text2->setFocus();
    // A disabled button doesn't take its shortcut, so the key reaches the box that has the focus.
    // The phonetic layout must not read it as a plain a, which after "ka" would add 104 to the
    // 102.
    QTest::keyClick(f->Text2, Qt::Key_A, Qt::AltModifier); // Replace &All, not yet enabled
    QCOMPARE(codesOf(f->Text2->Text()), QStringLiteral("102"));
    QCOMPARE(codesOf(e.text3()->Text()), QStringLiteral("101 104 167"));
}

void TestTamilFind::enterAgainFindsAgain()
{
    // Enter, Enter, Enter in the find box: each finds the next match, and
    // none types into the copy.
    Editor e;
    // Focus is checked below, and QApplication::focusWidget() is null as long as no window of the
    // program is active.
    QVERIFY(QTest::qWaitForWindowActive(&e.w));
    e.write(QStringLiteral("naan vaNakkam naan vaNakkam naan"));
    e.findAndReplace(QStringLiteral("vaNakkam"), QStringLiteral("paadal"));
    frmFind *f = e.dialog();
    const QString before = e.text3()->Text();
    QTest::keyClick(f->Text1, Qt::Key_Return);
    // The focus must come back to the find box after a match is shown. The macro keeps processing
    // events while it waits, as the change may not be immediate.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->Text1));
    const int first = e.text3()->SelStart();
    QVERIFY(e.text3()->SelLength() > 0);
    // Sent to whichever widget has the focus, as a real keyboard would. Were that the copy, Enter
    // would break a paragraph there and the comparison with `before` would fail.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(e.text3()->SelStart() > first);
    QCOMPARE(e.text3()->Text(), before);
    // Created only now, so its single message can come from no press but the third.
    MessageRecorder finished;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // no third match: said so
    QCOMPARE(e.text3()->Text(), before);
    QCOMPARE(finished.shown.size(), 1);
    f->close();
}

void TestTamilFind::closingWritesBackAndRefocuses_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the Close button") << "button";
    QTest::newRow("Escape in the find box") << "escape";
    QTest::newRow("Escape on Find Next") << "escape-button";
    QTest::newRow("the window's close box") << "close";
}

void TestTamilFind::closingWritesBackAndRefocuses()
{
    QFETCH(QString, how);
    Editor e;
    QVERIFY(QTest::qWaitForWindowActive(&e.w));
    e.write(QStringLiteral("naan vaNakkam naan"));
    e.findAndReplace(QStringLiteral("vaNakkam"), QStringLiteral("paadal"));
    frmFind *f = e.dialog();
    f->FindNext->click();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->Text1)); // the match is shown in the copy
    f->Replace->click();
    const QString copy = e.text3()->Text();
    // The replaced word has 4 glyphs from position 4 on, so this selects exactly "paadal". The
    // document must show the same "4:4" after the dialog has closed.
    e.text3()->SetSelStart(4);
    e.text3()->SetSelLength(4);
    // Kept now because text3() goes through the dialog, which is gone by the time the copy is
    // checked for being hidden and empty.
    platform::RichTextBox *text3 = e.text3();

    if (how == QLatin1String("button"))
        f->Close->click();
    else if (how == QLatin1String("escape"))
        QTest::keyClick(f->Text1, Qt::Key_Escape);
    else if (how == QLatin1String("escape-button"))
        QTest::keyClick(f->FindNext, Qt::Key_Escape);
    else
        f->close();

    // The dialog may disappear only once events have been processed, so the test waits instead of
    // asking once.
    QTRY_VERIFY(!e.dialog());
    QVERIFY(!e.commands().TamilFindActive);
    QCOMPARE(e.doc()->Text(), copy);
    QCOMPARE(codesOf(copy), QStringLiteral("101 104 167 32 103 104 106 172 32 101 104 167"));
    QVERIFY(e.doc()->isVisible());
    QVERIFY(!text3->isVisible());
    QVERIFY(text3->Text().isEmpty());
    // The document keeps the selection made in the copy, and has the focus.
    QCOMPARE(selection(*e.doc()), QStringLiteral("4:4"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e.doc()));
}

void TestTamilFind::keysFollowTheLayoutSetting_data()
{
    QTest::addColumn<QString>("stored"); // "-" for nothing stored
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("codes");

    QTest::newRow("nothing stored: phonetic") << "-" << "ka" << "102";
    QTest::newRow("Rom: phonetic") << "Rom" << "naan" << "101 104 167";
    QTest::newRow("Rem: Remington composes") << "Rem" << "L:" << "233";
    // With a value that names neither layout the letters arrive as they are: k is 107 and a is 97.
    QTest::newRow("another value: keys pass") << "Other" << "ka" << "107 97";
}

void TestTamilFind::keysFollowTheLayoutSetting()
{
    QFETCH(QString, stored);
    QFETCH(QString, keys);
    QFETCH(QString, codes);
    Editor e;
    // Leaves the document empty, so the copy starts empty as well and its whole text can be
    // compared with the codes typed.
    e.write(QStringLiteral("="));
    e.w.action("mnuEditFind")->trigger();
    // The setting is read at each key, so a change made now holds.
    platform::SettingsStore settings;
    if (stored == QLatin1String("-"))
        settings.DeleteSetting(QStringLiteral("Layout"));
    else
        settings.SaveSetting(QStringLiteral("Layout"), stored);
    frmFind *f = e.dialog();
    // The two boxes and the copy are all empty at first and must all turn the same keys into the
    // same codes.
    for (platform::RichTextBox *target : {f->Text1, f->Text2, e.text3()}) {
        QTest::keyClicks(target, keys);
        QCOMPARE(codesOf(target->Text()), codes);
    }
}

void TestTamilFind::matchLetters_data()
{
    QTest::addColumn<bool>("remington"); // the document typed in the Remington layout
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("what"); // typed into the find box in the phonetic layout
    QTest::addColumn<bool>("letters");
    QTest::addColumn<QString>("found"); // "position:length" or "finished"

    // One letter can be written with different glyph codes, here because the two layouts write
    // different ones. By glyphs such spellings differ; with the box ticked they match, and the
    // selection covers the glyph that stands in the document, not the one typed into the find box.
    QTest::newRow("ja-ii as 224 is not 225 by glyphs") << true << "$P" << "jee" << false << "finished";
    QTest::newRow("ja-ii as 224 is 225 by letters") << true << "$P" << "jee" << true << "0:1";
    QTest::newRow("va-uu as 154 is not 150 by glyphs") << true << "t{" << "voo" << false << "finished";
    QTest::newRow("va-uu as 154 is 150 by letters") << true << "t{" << "voo" << true << "0:1";
    QTest::newRow("k as 156 and 183 is not 232 by glyphs") << false << "K c" << "k" << false << "finished";
    // The capital K stands at 0 and c at 2, and both count as the k searched for, so the first
    // press selects "0:1".
    QTest::newRow("k as 156 and 183 is 232 by letters") << false << "K c" << "k" << true << "0:1";
}

void TestTamilFind::matchLetters()
{
    QFETCH(bool, remington);
    QFETCH(QString, document);
    QFETCH(QString, what);
    QFETCH(bool, letters);
    QFETCH(QString, found);
    Editor e;
    MessageRecorder messages;
    if (remington)
        e.w.languageBar().optLayRemington->click();
    e.write(document);
    // Back to the phonetic layout before the find box is filled, since its keys follow the layout
    // in force when they are typed. The document keeps the glyphs it was given.
    e.w.languageBar().optLayTypeSpeak->click();
    e.w.action("mnuFind")->trigger();
    frmFind *f = e.dialog();
    f->chkMatchLetters->setChecked(letters);
    Editor::write(f->Text1, what);
    f->FindNext->click();
    if (found == QLatin1String("finished")) {
        QCOMPARE(messages.shown.size(), 1);
    } else {
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(selection(*e.text3()), found);
    }
}

void TestTamilFind::secondFindOnlyShowsTheDialog()
{
    Editor e;
    e.write(QStringLiteral("naan vaNakkam"));
    e.findAndReplace(QStringLiteral("naan"), QStringLiteral("ka"));
    frmFind *f = e.dialog();
    // One replacement makes the copy differ from the document. If a second Find copied the
    // document again, this edit would be lost, and the comparison with `edited` would show it.
    f->FindNext->click();
    f->Replace->click();
    const QString edited = e.text3()->Text();
    // With English chosen and no search open, the same commands open the control's own dialogs, as
    // englishTypingOpensTheControlsDialogs() shows. A search already running takes precedence.
    e.w.languageBar().selectEnglish(); // the search goes on whatever the language
    for (const char *command : {"mnuFind", "mnuEditFind"}) {
        e.w.action(QString::fromLatin1(command))->trigger();
        QCOMPARE(e.dialog(), f);
        QVERIFY(f->isVisible());
        QVERIFY(f->Text2->isVisible()); // unchanged: not made find-only
        QCOMPARE(e.text3()->Text(), edited);
    }
    QVERIFY(!e.w.findChild<platform::FindReplaceDialog *>());
}

void TestTamilFind::englishTypingOpensTheControlsDialogs_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("mode");
    QTest::newRow("Find: the control's find dialog") << "mnuFind" << 1;
    QTest::newRow("Find and Replace: the control's replace dialog") << "mnuEditFind" << 2;
}

void TestTamilFind::englishTypingOpensTheControlsDialogs()
{
    QFETCH(QString, command);
    QFETCH(int, mode);
    Editor e;
    e.w.languageBar().selectEnglish();
    e.w.action(command)->trigger();
    // Looked up by type among the window's children, because frmFind is not involved here and
    // commands().dialog() must stay null.
    auto *dialog = e.w.findChild<platform::FindReplaceDialog *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->mode(), mode);
    QCOMPARE(dialog->replaceWith->isVisible(), mode == 2);
    QVERIFY(!e.dialog());
    QVERIFY(!e.commands().TamilFindActive);
    QVERIFY(e.doc()->isVisible());
}

void TestTamilFind::commandsNeedADocument()
{
    Editor e;
    {
        // The answer No lets the changed or new document close without being saved. The recorder
        // lives only in this block, so it is out of the way afterwards.
        MessageRecorder no(platform::MsgResult::No);
        QVERIFY(e.w.documentArea()->activeSubWindow()->close());
    }
    for (const char *entry : {"mnuFind", "mnuEditFind"})
        QVERIFY2(!e.w.action(QString::fromLatin1(entry))->isEnabled(), entry);
    for (const char *key : {"Find", "FindR"})
        QVERIFY2(!e.w.mainButton(QString::fromLatin1(key))->isEnabled(), key);
    // With a document open again, the same entries and buttons must come back to life by
    // themselves.
    e.w.action("mnuFileNew")->trigger();
    for (const char *entry : {"mnuFind", "mnuEditFind"})
        QVERIFY2(e.w.action(QString::fromLatin1(entry))->isEnabled(), entry);
    for (const char *key : {"Find", "FindR"})
        QVERIFY2(e.w.mainButton(QString::fromLatin1(key))->isEnabled(), key);
}

void TestTamilFind::noSpaceIsAddedHoweverManySearches()
{
    Editor e;
    MessageRecorder messages;
    e.write(QStringLiteral("naan vaNakkam"));
    for (int search = 0; search < 3; ++search) {
        // The searches alternate between plain Find and Find and Replace, so that both ways of
        // closing are covered: with a copy that was only searched and with one that was edited.
        e.w.action(search == 1 ? "mnuEditFind" : "mnuFind")->trigger();
        Editor::write(e.dialog()->Text1, QStringLiteral("naan"));
        e.dialog()->FindNext->click();
        if (search == 1) {
            // Replacing the word with itself edits the copy but leaves its glyphs equal, so the
            // same expected text holds for all three rounds.
            Editor::write(e.dialog()->Text2, QStringLiteral("naan"));
            e.dialog()->Replace->click();
        }
        e.dialog()->Close->click();
        // The next round needs a new dialog. While the old one is open, the command would merely
        // show it again, with the old text in its find box.
        QTRY_VERIFY(!e.dialog());
        QCOMPARE(codesOf(e.doc()->Text()), QStringLiteral("101 104 167 32 116 122 232 102 169"));
    }
}

void TestTamilFind::writingBackIsOneUndoStep()
{
    Editor e;
    e.write(QStringLiteral("naan vaNakkam naan"));
    const QString typed = e.doc()->Text();
    // The formats are kept along with the text, because an undo could restore the letters and
    // still lose fonts or alignment.
    const QByteArray rtfBefore = rtfOf(*e.doc());
    e.findAndReplace(QStringLiteral("naan"), QStringLiteral("paadal"));
    // Selects the first match, at 0, so that Replace All starts there and takes in both.
    e.dialog()->FindNext->click();
    e.dialog()->ReplaceAll->click();
    e.dialog()->Close->click();
    QTRY_VERIFY(!e.dialog());
    QCOMPARE(codesOf(e.doc()->Text()), QStringLiteral("103 104 106 172 32 116 122 232 102 169 32 103 104 106 172"));
    // Undo is triggered once only, though two words were replaced: writing the copy back has to
    // count as a single step.
    e.w.action("mnuUndo")->trigger();
    QCOMPARE(e.doc()->Text(), typed);
    QCOMPARE(rtfOf(*e.doc()), rtfBefore);
}

void TestTamilFind::copyComesBackByteForByte_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("typed"); // keys typed into the copy afterwards
    QTest::addColumn<int>("at"); // -1: inside the English table cell
    QTest::addColumn<int>("selecting"); // characters selected from `at` first
    // What the keys write: glyph codes, "break" or "erase"; or "image" (an
    // image pasted at `at`), "bold document" (a menu command made the
    // hidden document bold: the copy wins).
    QTest::addColumn<QString>("codes");

    QTest::newRow("searched and closed unchanged") << "naan" << "" << "" << 0 << 0 << "";
    QTest::newRow("replaced across paragraphs and a table") << "naan" << "paadal" << "" << 0 << 0 << "";
    QTest::newRow("replaced from a paragraph into a table cell") << "vaNakkam" << "ka" << "" << 0 << 0 << "";
    QTest::newRow("replaced in one table cell") << "kaathal" << "naan" << "" << 0 << 0 << "";
    QTest::newRow("replaced at a paragraph's start") << "thamizh" << "vaNakkam" << "" << 0 << 0 << "";
    QTest::newRow("replaced at the document's end, longer") << "paadal" << "vaNakkam" << "" << 0 << 0 << "";
    // Position 1 is inside "Title", ahead of every match, so the replacements don't shift it.
    QTest::newRow("typed into the copy too") << "naan" << "ka" << "ka" << 1 << 0 << "102";
    // The second paragraph starts at 16, so 18 lies after the first two glyphs of its "vaNakkam"
    // and Enter splits the word.
    QTest::newRow("a paragraph broken in the copy") << "naan" << "" << "\n" << 18 << 0 << "break";
    // 16 is the very start of the second paragraph, where Backspace takes away the paragraph's end
    // and joins it to the one before.
    QTest::newRow("paragraphs joined in the copy") << "naan" << "" << "\b" << 16 << 0 << "erase";
    // The replaced word is in the second row of the table and the typed one in the first, so two
    // separate cells of one table have changed when the copy is written back.
    QTest::newRow("edits in two cells of one table") << "kaathal" << "naan" << "ka" << -1 << 0 << "102";
    // The "-" in this row and the next is not typed. It only makes the field non-empty, so that
    // the step chosen by `codes` is carried out.
    QTest::newRow("an image pasted into the copy") << "naan" << "" << "-" << 3 << 0 << "image";
    QTest::newRow("the hidden document changed: the copy wins") << "naan" << "paadal" << "-" << 0 << 0
                                                                 << "bold document";
    // Each "vaNakkam" has shrunk from 5 glyphs to 3 by then, so the 30 characters from 20 run from
    // the second paragraph over the whole table into the paragraph behind it.
    QTest::newRow("a table erased in the copy after a replacement")
        << "vaNakkam" << "naan" << "\b" << 20 << 30 << "erase";
}

void TestTamilFind::copyComesBackByteForByte()
{
    QFETCH(QString, what);
    QFETCH(QString, with);
    QFETCH(QString, typed);
    QFETCH(int, at);
    QFETCH(int, selecting);
    QFETCH(QString, codes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rich.rtf"));
    QVERIFY(writeBytes(path, richDocument()));
    Editor e;
    e.doc()->Load(path, 0, 5);
    // Needed because with English chosen the command would open the control's own replace dialog
    // instead of frmFind.
    e.w.languageBar().selectTamil(); // the caret stands in English text
    const QByteArray before = rtfOf(*e.doc());
    // What the same edits make of the document when made in it directly.
    QTextDocument oracle;
    // Read from the same file as the document, so both start out equal and any later difference
    // comes from the edits.
    QVERIFY(rtf::read(fileBytes(path), oracle).error.isEmpty());

    e.findAndReplace(what, with);
    frmFind *f = e.dialog();
    // Enables Replace All and selects the first match, so that Replace All, which begins at the
    // selection, reaches every match. The oracle's search runs from 0 to the end to do the same.
    f->FindNext->click();
    QVERIFY(f->ReplaceAll->isEnabled());
    if (!with.isEmpty()) {
        const QString findText = f->Text1->Text();
        f->ReplaceAll->click();
        QTextCursor c(&oracle);
        platform::DocumentSearch search(&oracle);
        platform::replaceMatches(c, search.findAll(findText, 0, -1, platform::kFindMatchCase), f->Text2->Text());
    }
    if (!typed.isEmpty()) {
        // Looked up after the replacements, as these may move the text. The copy and the oracle
        // hold the same characters at this point, so one position serves both. Adding 1 puts the
        // caret behind the c of "cell".
        if (at < 0)
            at = oracle.find(QStringLiteral("cell")).selectionStart() + 1;
        e.text3()->SetSelStart(at);
        e.text3()->SetSelLength(selecting);
        QTextCursor c(&oracle);
        c.setPosition(at);
        c.setPosition(at + selecting, QTextCursor::KeepAnchor);
        if (codes == QLatin1String("image")) {
            const QUrl name(QStringLiteral("pasted.png"));
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::blue);
            QTextCursor pasting = e.text3()->textCursor();
            // Image data belongs to one document, so the copy and the oracle each need it under
            // the same name before the image is inserted.
            e.text3()->document()->addResource(QTextDocument::ImageResource, name, image);
            pasting.insertImage(name.toString());
            oracle.addResource(QTextDocument::ImageResource, name, image);
            c.insertImage(name.toString());
        } else if (codes == QLatin1String("bold document")) {
            // Only the hidden document changes, and the oracle deliberately does not: the bold has
            // to be gone once the copy is written back.
            e.doc()->SelectAll();
            e.w.action("mnuFormBol")->trigger();
        } else if (codes == QLatin1String("break")) {
            QTest::keyClick(e.text3(), Qt::Key_Return);
            // Without arguments the new block takes over the current paragraph's format, which is
            // also what Enter has to do in the copy.
            c.insertBlock();
        } else if (codes == QLatin1String("erase")) {
            QTest::keyClick(e.text3(), Qt::Key_Backspace);
            // Backspace removes a selection if there is one, and otherwise the character before
            // the caret. The oracle needs both cases, for the erased table and for the joined
            // paragraphs.
            if (c.hasSelection())
                c.removeSelectedText();
            else
                c.deletePreviousChar();
        } else {
            QTest::keyClicks(e.text3(), typed);
            // Inserted without a format of its own, so the text takes the one at the caret, and
            // the copy is expected to do likewise.
            c.insertText(glyphs(codes));
        }
    }
    f->Close->click();
    QTRY_VERIFY(!e.dialog());
    // With no edit at all the document must equal its own former RTF. In the other cases the
    // oracle is written with the document's page setup, which is passed to the writer separately
    // and isn't part of the oracle.
    if (with.isEmpty() && typed.isEmpty())
        QCOMPARE(rtfOf(*e.doc()), before);
    else
        QCOMPARE(rtfOf(*e.doc()), rtf::write(oracle, e.doc()->pageSetup()));
}

void TestTamilFind::copyGoesOnlyIntoItsOwnDocument()
{
    Editor e;
    e.write(QStringLiteral("naan vaNakkam"));
    // Kept as a pointer, since doc() returns the active document and that changes with the new one
    // below.
    platform::TextControl *searched = e.doc();
    e.findAndReplace(QStringLiteral("naan"), QStringLiteral("paadal"));
    frmFind *f = e.dialog();
    e.w.action("mnuFileNew")->trigger();
    platform::TextControl *other = e.doc();
    QVERIFY(other != searched);
    e.write(QStringLiteral("naan"));
    // The buttons go on working on the copy of the first document.
    f->FindNext->click();
    QCOMPARE(selection(*f->copy().Text3()), QStringLiteral("0:3"));
    f->ReplaceAll->click();
    // Closed while the other document is the active one. Writing back must go by the document the
    // copy was taken from, not by the one in front.
    f->Close->click();
    QTRY_VERIFY(!e.dialog());
    QCOMPARE(codesOf(searched->Text()), QStringLiteral("103 104 106 172 32 116 122 232 102 169"));
    QCOMPARE(codesOf(other->Text()), QStringLiteral("101 104 167"));
    // With the dialog gone, the copy's box is reached through the parent it shares with the
    // document.
    QVERIFY(searched->parentWidget()->findChild<platform::RichTextBox *>()->isHidden());
}

void TestTamilFind::closingTheSearchedDocumentWritesNothing()
{
    Editor e;
    e.write(QStringLiteral("naan vaNakkam"));
    QMdiSubWindow *searched = e.w.documentArea()->activeSubWindow();
    e.findAndReplace(QStringLiteral("naan"), QStringLiteral("paadal"));
    e.dialog()->FindNext->click();
    // The copy now differs from its document, so writing it into the wrong place would show in the
    // other text.
    e.dialog()->Replace->click();
    e.w.action("mnuFileNew")->trigger();
    platform::TextControl *other = e.doc();
    e.write(QStringLiteral("naan"));
    {
        // Answers the question about saving with No, so that the window really closes and the
        // search loses its document.
        MessageRecorder no(platform::MsgResult::No);
        QVERIFY(searched->close());
    }
    QTRY_VERIFY(!e.dialog());
    QVERIFY(!e.commands().TamilFindActive);
    QCOMPARE(codesOf(other->Text()), QStringLiteral("101 104 167"));
    // The editor starts with one document and the new one made two; closing the searched one
    // leaves one.
    QCOMPARE(e.w.DocumentCount, 1);
    // A new search starts afresh.
    e.w.action("mnuFind")->trigger();
    QVERIFY(e.dialog());
    QCOMPARE(e.text3()->Text(), other->Text());
}

void TestTamilFind::exitEndsTheSearchFirst()
{
    Editor e;
    e.write(QStringLiteral("naan vaNakkam"));
    e.findAndReplace(QStringLiteral("naan"), QStringLiteral("paadal"));
    e.dialog()->FindNext->click();
    e.dialog()->Replace->click();
    // Cancel stops the exit at the prompt, so the window stays open and the document can still be
    // examined.
    MessageRecorder cancel(platform::MsgResult::Cancel);
    e.w.action("mnuFileExit")->trigger();
    // The save prompt came with the searched copy already in the document.
    QCOMPARE(cancel.shown.size(), 1);
    QCOMPARE(cancel.shown.first().text, QStringLiteral("Save Before Closing?"));
    QTRY_VERIFY(!e.dialog());
    // Cancelling doesn't take the replacement back: the search has ended and the document keeps
    // the text of the copy.
    QCOMPARE(codesOf(e.doc()->Text()), QStringLiteral("103 104 106 172 32 116 122 232 102 169"));
    QVERIFY(e.w.isVisible());
}

QTEST_MAIN(TestTamilFind)
#include "tst_tamil_find.moc"
