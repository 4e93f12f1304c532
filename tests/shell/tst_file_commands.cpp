// The File commands through the main window: open, recent files, save, save
// as, insert a file, and what a failure leaves behind.
#include "platform/CommonDialog.h"
#include "platform/DocumentFiles.h"
#include "platform/TextControl.h"
#include "shell/DocumentWindow.h"
#include "shell/MainWindow.h"
#include "support/Files.h"
#include "support/GlyphText.h"
#include "support/MessageRecorder.h"
#include "support/StartedEditor.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using platform::CommonDialog;
using platform::DialogKind;
using shell::MainWindow;

namespace {

using Started = StartedEditor;

// Runs the File commands in a whole started editor, with the user's part played by code:
// answerDialogs() supplies the file choice, MessageRecorder collects the messages and can answer
// them. Results are then read from the documents, the menu, the settings store and the disk. Files
// and settings that a test needs at start-up must be written before Started is constructed. init()
// removes the settings file before each test, but the files in dir_ stay for the whole run, so the
// tests use different file names.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // QVERIFY returns from this helper only: a failed write is recorded as a failure, but the
    // calling test goes on to its next line.
    QVERIFY(writeBytes(path, bytes));
}

// Answers the next file dialogs with `file` and `filterIndex`, or cancels.
void answerDialogs(const QString &file, int filterIndex = 1)
{
    // Both values are captured by copy because the responder outlives this call. It answers each
    // later dialog the same way until another is set, and an empty file means cancel, with the
    // dialog's fields left untouched.
    CommonDialog::setResponder([file, filterIndex](CommonDialog &d, DialogKind) {
        if (file.isEmpty())
            return false;
        d.FileName = file;
        d.FilterIndex = filterIndex;
        return true;
    });
}

} // namespace

class TestFileCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void openTakesTheFormatFromTheName_data();
    void openTakesTheFormatFromTheName();
    void cancelledOpenChangesNothing();
    void missingRecentFileSaysFileNotFound();
    void unreadableFileSaysWhyAndOpensNothing();
    void recentFilesMenuFollowsOpens();
    void saveWritesWhereTheDocumentCameFrom();
    void saveAsNamesANewDocument_data();
    void saveAsNamesANewDocument();
    void cancelledSaveAsWritesNothing();
    void failedSaveKeepsDocumentAndOldFile();
    void closePromptYesSavesAndCloses();
    void insertFileAtTheCaret();

private:
    // One folder for the whole run, removed when the test object is destroyed.
    QTemporaryDir dir_;
    QString path(const char *name) const { return dir_.filePath(QString::fromLatin1(name)); }
};

void TestFileCommands::initTestCase()
{
    // Comes before any test creates an editor or a settings store, since it switches the locations
    // QStandardPaths hands out to test ones.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dir_.isValid());
}

void TestFileCommands::init()
{
    QFile::remove(platform::SettingsStore().fileName());
}

void TestFileCommands::cleanup()
{
    // Runs after a failed test too. This matters because cancelledOpenChangesNothing() sets a
    // responder that refers to its own local variables and must not be called once they are gone.
    CommonDialog::setResponder(nullptr);
}

void TestFileCommands::openTakesTheFormatFromTheName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("savedFormat");

    QTest::newRow("Notes.Rtf is RTF whatever the case") << "Notes.Rtf" << QByteArray("{\\rtf1 Hello}") << 1 << "Hello" << "0";
    // RTF source under a .txt name must come through as typed, braces and all: the name decides
    // the reading, not the content.
    QTest::newRow("a .txt file") << "plain.txt" << QByteArray("{\\rtf1 x}") << 2 << "{\\rtf1 x}" << "1";
    // Reading and saving part ways here: the name makes it load as plain text, so the tags stay
    // visible, while filter 1 sets the saved format to 0 instead of the 1 the name would give.
    QTest::newRow("page.html ends in TML: plain text") << "page.html" << QByteArray("<b>x</b>") << 1 << "<b>x</b>" << "0";
    QTest::newRow(".htm is HTML, and the HTML filter keeps it HTML") << "page.htm" << QByteArray("<b>x</b>") << 3 << "x" << "3";
    QTest::newRow("no extension: plain text") << "README" << QByteArray("words") << 2 << "words" << "1";
}

void TestFileCommands::openTakesTheFormatFromTheName()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, filterIndex);
    QFETCH(QString, text);
    QFETCH(QString, savedFormat);
    const QString file = dir_.filePath(name);
    writeFile(file, content);
    Started s;
    answerDialogs(file, filterIndex);
    s.window.action("mnuFileOpen")->trigger();
    // The document the editor starts with counts as one, and the opened file gets a window of its
    // own.
    QCOMPARE(s.window.DocumentCount, 2);
    shell::DocumentWindow *doc = s.window.activeDocumentWindow();
    QCOMPARE(doc->windowTitle(), file);
    QCOMPARE(doc->SavedName, file);
    QCOMPARE(doc->SavedFormat, savedFormat);
    QCOMPARE(doc->rtftext()->Text(), text);
}

void TestFileCommands::cancelledOpenChangesNothing()
{
    Started s;
    shell::DocumentWindow *first = s.window.activeDocumentWindow();
    // A cancel can reach the caller in two ways, depending on CancelError, and both must end
    // without a message. The two passes share one editor, so the second also starts from what the
    // first left.
    for (bool cancelError : {false, true}) {
        s.window.dlgComm().CancelError = cancelError;
        // Cleared on each pass, so a flag seen by the responder was set by this call of
        // OpenDocument and not left over from the pass before.
        s.window.dlgComm().Flags = 0; // whatever the last use left
        int flagsShown = -1;
        CommonDialog::setResponder([&](CommonDialog &d, DialogKind) {
            flagsShown = d.Flags;
            return false;
        });
        MessageRecorder messages;
        // An empty path makes OpenDocument ask for the file through the dialog.
        s.window.OpenDocument(QString());
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(s.window.DocumentCount, 1);
        QCOMPARE(first->SavedName, QStringLiteral("%none%"));
        QCOMPARE(first->SavedFormat, QStringLiteral("%none%"));
        QVERIFY2(flagsShown & 0x1000, "the Open dialog must ask for an existing file every time");
    }
}

void TestFileCommands::missingRecentFileSaysFileNotFound()
{
    // Written before the editor is constructed, because the menu entry checked below is filled
    // from the store at start-up.
    platform::SettingsStore().SaveSetting(QStringLiteral("MRU0"), path("gone.rtf"));
    Started s;
    QAction *entry = s.window.action("MnuFilemru(0)");
    QCOMPARE(entry->text(), path("gone.rtf"));
    QVERIFY(entry->isEnabled());
    MessageRecorder messages;
    entry->trigger();
    QCOMPARE(messages.shown.size(), 1); // no close prompt for the failed window
    QCOMPARE(messages.shown.first().text, QStringLiteral("File Not Found"));
    QCOMPARE(s.window.DocumentCount, 1);
    QCOMPARE(s.window.documentWindows().size(), 1);
    QVERIFY(!s.window.SkipClosePrompt);
    // A failed open does not remove the entry: the path stays in the list.
    QCOMPARE(platform::SettingsStore().GetSetting(QStringLiteral("MRU0")), path("gone.rtf"));
}

void TestFileCommands::unreadableFileSaysWhyAndOpensNothing()
{
    // The length 32 covers the 31 bytes written out plus the literal's closing zero, so the file
    // also holds a null byte. Nothing in it looks like RTF except its name.
    writeFile(path("not-really.rtf"), QByteArray("\x89PNG\r\n\x1a\n binary, not a document", 32));
    Started s;
    MessageRecorder messages;
    s.window.OpenDocument(path("not-really.rtf"));
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY2(messages.shown.first().text.contains(path("not-really.rtf")), qPrintable(messages.shown.first().text));
    QCOMPARE(s.window.DocumentCount, 1);
    QCOMPARE(s.window.documentWindows().size(), 1);
    // Only a file that did open may enter the recent list, which was empty when this test began.
    QVERIFY(platform::SettingsStore().GetSetting(QStringLiteral("MRU0")).isEmpty());
}

void TestFileCommands::recentFilesMenuFollowsOpens()
{
    Started s;
    MainWindow &w = s.window;
    // First start: one empty, disabled entry.
    QVERIFY(w.action("MnuFilemru(0)")->isVisible());
    QVERIFY(!w.action("MnuFilemru(0)")->isEnabled());
    QVERIFY(!w.action("MnuFilemru(1)")->isVisible());
    // Five files for four entries, so that the first one opened, a.txt, has to drop out.
    const char *names[] = {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"};
    for (const char *name : names) {
        writeFile(path(name), name);
        w.OpenDocument(path(name));
    }
    for (int i = 0; i < 4; ++i) {
        QAction *entry = w.action(QStringLiteral("MnuFilemru(%1)").arg(i));
        // Newest first: entry 0 is names[4], e.txt, and entry 3 is names[1], b.txt.
        QCOMPARE(entry->text(), path(names[4 - i]));
        QVERIFY(entry->isVisible() && entry->isEnabled());
    }
    // Opening a listed file keeps the order.
    w.OpenDocument(path("c.txt"));
    // The order was e, d, c, b, so c.txt is at index 2 and must stay there. Had it moved to the
    // front, entry 0 would no longer be e.txt.
    QCOMPARE(w.action("MnuFilemru(2)")->text(), path("c.txt"));
    QCOMPARE(w.action("MnuFilemru(0)")->text(), path("e.txt"));
}

void TestFileCommands::saveWritesWhereTheDocumentCameFrom()
{
    const QString file = path("keep.txt");
    writeFile(file, "old");
    Started s;
    s.window.OpenDocument(file);
    platform::TextControl *doc = s.window.activeDocument();
    // Puts the caret at the end, so that the new text is appended to "old" and not placed before
    // it.
    doc->SetSelStart(doc->textLength());
    doc->SetSelText(glyphs(QStringLiteral("32 102 104")));
    s.window.action("mnuFileSave")->trigger();
    QVERIFY(s.window.SaveSucceeded);
    // Compares decoded text and not raw bytes, so the test fixes what was saved but not the
    // encoding used for it.
    QCOMPARE(platform::documents::decodeText(fileBytes(file)), QStringLiteral("old") + glyphs(QStringLiteral("32 102 104")));
}

void TestFileCommands::saveAsNamesANewDocument_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("savedFormat");
    QTest::newRow("RTF filter adds .rtf") << "new1" << 1 << "new1.rtf" << "0";
    QTest::newRow("text filter adds .txt") << "new2" << 2 << "new2.txt" << "1";
    QTest::newRow("HTML filter adds .htm") << "new3" << 3 << "new3.htm" << "3";
    // Here the name wins over the filter: with filter 1 the file becomes neither new4.txt.rtf nor
    // format 0. Opening works the other way round, as the page.html row above shows.
    QTest::newRow("a name with its own format keeps it") << "new4.txt" << 1 << "new4.txt" << "1";
}

void TestFileCommands::saveAsNamesANewDocument()
{
    QFETCH(QString, typed);
    QFETCH(int, filterIndex);
    QFETCH(QString, written);
    QFETCH(QString, savedFormat);
    Started s;
    s.window.activeDocument()->SetSelText(glyphs(QStringLiteral("232 102")));
    answerDialogs(dir_.filePath(typed), filterIndex);
    s.window.action("mnuFileSave")->trigger(); // no file yet: asks for a name
    QVERIFY(s.window.SaveSucceeded);
    const QString file = dir_.filePath(written);
    QVERIFY(QFile::exists(file));
    shell::DocumentWindow *doc = s.window.activeDocumentWindow();
    QCOMPARE(doc->SavedName, file);
    QCOMPARE(doc->SavedFormat, savedFormat);
    QCOMPARE(doc->windowTitle(), file);
    // What was written opens again as the same text.
    s.window.OpenDocument(file);
    // OpenDocument made the reopened file the active document, so this reads what came back from
    // disk and not the text still held in the first window.
    QCOMPARE(codesOf(s.window.activeDocument()->Text()), QStringLiteral("232 102"));
}

void TestFileCommands::cancelledSaveAsWritesNothing()
{
    const QString file = path("kept.txt");
    writeFile(file, "as it was");
    Started s;
    s.window.OpenDocument(file);
    s.window.activeDocument()->SetSelText(QStringLiteral("changed "));
    // With the error switched off, nothing but the dialog's own result tells FileSaveAs that the
    // user cancelled. Ignoring it could write over kept.txt, the file this document came from.
    s.window.dlgComm().CancelError = false; // a cancel that would not fail by itself
    answerDialogs(QString());
    s.window.FileSaveAs();
    QVERIFY(!s.window.SaveSucceeded);
    QCOMPARE(fileBytes(file), QByteArray("as it was"));
}

void TestFileCommands::failedSaveKeepsDocumentAndOldFile()
{
    const QString file = path("precious.rtf");
    writeFile(file, "{\\rtf1 precious}");
    Started s;
    s.window.OpenDocument(file);
    s.window.activeDocument()->SetSelText(QStringLiteral("more "));
    // A folder where a file should be makes every write fail, even as root.
    const QString blocked = path("blocked");
    QDir().mkpath(blocked + QStringLiteral("/x.rtf"));
    answerDialogs(blocked + QStringLiteral("/x.rtf"), 1);
    MessageRecorder messages;
    s.window.FileSaveAs();
    QVERIFY(!s.window.SaveSucceeded);
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY(messages.shown.first().text.startsWith(QStringLiteral("Can't save file: ")));
    QCOMPARE(s.window.activeDocumentWindow()->SavedName, file); // still where it came from
    QCOMPARE(fileBytes(file), QByteArray("{\\rtf1 precious}"));
    // The starting document and the opened one: the failed save must not close the window that
    // holds the only copy of the change.
    QCOMPARE(s.window.DocumentCount, 2);
}

void TestFileCommands::closePromptYesSavesAndCloses()
{
    Started s;
    s.window.activeDocument()->SetSelText(QStringLiteral("draft"));
    // The document has no file yet, so answering Yes to the close prompt leads on to the dialog.
    // The name "draft" with filter 2 is then written as draft.txt.
    answerDialogs(path("draft"), 2);
    MessageRecorder yes(platform::MsgResult::Yes);
    // close() returns true only if the window accepted the close, so a save that failed or was
    // cancelled on the way would show here.
    QVERIFY(s.window.documentArea()->activeSubWindow()->close());
    QCOMPARE(s.window.DocumentCount, 0);
    QCOMPARE(platform::documents::decodeText(fileBytes(path("draft.txt"))), QStringLiteral("draft"));
}

void TestFileCommands::insertFileAtTheCaret()
{
    writeFile(path("insert.txt"), "middle ");
    writeFile(path("insert.rtf"), "{\\rtf1 {\\b bold }}");
    Started s;
    platform::TextControl *doc = s.window.activeDocument();
    doc->SetSelText(QStringLiteral("start end"));
    // Position 6 is just after "start ", counting the space.
    doc->SetSelStart(6);
    answerDialogs(path("insert.txt"));
    s.window.action("mnuInsile")->trigger();
    QCOMPARE(doc->Text(), QStringLiteral("start middle end"));
    answerDialogs(path("insert.rtf"));
    // The caret is not set again: after the seven characters of "middle " it must stand at 13, or
    // "bold " would land elsewhere. The markup does not show in the text, so this file was read as
    // RTF, while insert.txt went in as plain text under the same filter index 1.
    s.window.action("mnuInsile")->trigger();
    QCOMPARE(doc->Text(), QStringLiteral("start middle bold end"));
    answerDialogs(QString()); // cancel
    s.window.action("mnuInsile")->trigger();
    QCOMPARE(doc->Text(), QStringLiteral("start middle bold end"));
    answerDialogs(path("nothing-here.txt"));
    // Created only now, so the count below covers this last insert alone.
    MessageRecorder messages;
    s.window.action("mnuInsile")->trigger();
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().text, QStringLiteral("Can't insert file: ") + path("nothing-here.txt"));
}

// These tests open real windows and therefore need the full application object that QTEST_MAIN
// creates.
QTEST_MAIN(TestFileCommands)
#include "tst_file_commands.moc"
