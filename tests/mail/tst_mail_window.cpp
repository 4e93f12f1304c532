// The mail window without sending: the mail command's copy, the address
// check, Escape, and the mail settings dialog.
#include "mail/MailActiveDocument.h"
#include "mail/frmServSettings.h"
#include "platform/RichTextBox.h"
#include "mail/MailFixture.h"
#include "support/EndedProcess.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>


using mail::frmMail;

// Exercises the mail window and its settings dialog up to the point where a mail would leave, so
// no mail server is started. Tests that need a document go through StartedEditor, the others call
// MailActiveDocument with no document and a plain widget as owner. The settings are shared by the
// whole program, so init clears them before each row; the dialog test then stores its own values
// before it builds the dialog.
class TestMailWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void mailCommandLeavesTheDocument_data();
    void mailCommandLeavesTheDocument();
    void withoutADocumentTheBodyIsEmpty();
    void foldersOfKilledEditorsGo();
    void checkMailTo_data();
    void checkMailTo();
    void settingsButtonOpensTheDialog();
    void settingsDialog_data();
    void settingsDialog();
};

void TestMailWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestMailWindow::init()
{
    resetMailSettings();
}

void TestMailWindow::mailCommandLeavesTheDocument_data()
{
    QTest::addColumn<int>("caret");     // -1: at the end
    QTest::addColumn<int>("selection");
    QTest::newRow("caret at the start") << 0 << 0;
    QTest::newRow("caret in the middle") << 4 << 0;
    QTest::newRow("caret at the end") << -1 << 0;
    QTest::newRow("a selection stays selected") << 2 << 5;
}

void TestMailWindow::mailCommandLeavesTheDocument()
{
    QFETCH(int, caret);
    QFETCH(int, selection);
    StartedEditor editor;
    // The carriage return is typed like any other key and breaks the text in two, so the copy is
    // also checked with more than one paragraph.
    editor.type(QStringLiteral("vaNakkam\rnanpa"));
    platform::TextControl *doc = editor.document();
    const QString text = doc->Text();
    doc->SetSelStart(caret < 0 ? doc->textLength() : caret);
    doc->SetSelLength(selection);
    // Read back from the control and not taken from the row, where -1 only stands for the end of
    // the text.
    const int start = doc->SelStart();
    const bool modified = doc->document()->isModified();
    // Taken after the typing and selecting, just before the mail command. Changing the document
    // and then restoring it could leave the text equal and still add undo steps, so the count is
    // compared as well.
    const int undoSteps = doc->document()->availableUndoSteps();

    QPointer<frmMail> window = editor.openMail();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("E-Mail"));
    QCOMPARE(window->panel(1)->text(), QStringLiteral("E-mail"));
    QCOMPARE(doc->Text(), text);
    QCOMPARE(doc->SelStart(), start);
    QCOMPARE(doc->SelLength(), selection);
    QCOMPARE(doc->document()->isModified(), modified);
    QCOMPARE(doc->document()->availableUndoSteps(), undoSteps);
    // The body is the copy: one space more in front.
    QCOMPARE(window->rtftext->Text(), QStringLiteral(" ") + text);

    // The copy lives in a private folder, not beside the program, and goes with the window.
    const QString folder = window->workFolder();
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/EML00TMP.RTF")));
    QVERIFY(!folder.startsWith(QCoreApplication::applicationDirPath()));
    // Masks out everything but the read bits of group and others and expects nothing to remain, so
    // only the owner can read the letter's copy.
    QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    window->close();
    QTRY_VERIFY(!window);
    QVERIFY(!QFileInfo::exists(folder));
}

// A null document is a valid call: the window opens all the same, with an empty body.
void TestMailWindow::withoutADocumentTheBodyIsEmpty()
{
    QWidget owner;
    QPointer<frmMail> window = mail::MailActiveDocument(nullptr, &owner);
    QVERIFY(window);
    QVERIFY(window->rtftext->Text().isEmpty());
    window->close();
}

void TestMailWindow::foldersOfKilledEditorsGo()
{
    // One left by an editor that was killed, one of an editor still running (this one).
    const pid_t gone = endedProcessId();
    // The folder names carry the process number after "quillora-mail-", and that is how a leftover
    // is told from a folder in use. One folder here gets the number of an ended process, the other
    // the number of this test.
    const QDir temp(QDir::tempPath());
    const QString left = QStringLiteral("quillora-mail-%1-left").arg(gone);
    const QString running = QStringLiteral("quillora-mail-%1-open").arg(QCoreApplication::applicationPid());
    // The leftover holds a subfolder, and a file is added below, so removing it takes a recursive
    // delete; a plain rmdir would fail on it.
    QVERIFY(temp.mkpath(left + QStringLiteral("/inner")) && temp.mkpath(running));
    QFile copy(temp.filePath(left + QStringLiteral("/EML00TMP.RTF")));
    QVERIFY(copy.open(QIODevice::WriteOnly));
    copy.close();
    QWidget owner;
    // Opening a mail window is what sets off the clearing of old folders, so it comes after both
    // folders have been made.
    QPointer<frmMail> window = mail::MailActiveDocument(nullptr, &owner);
    QVERIFY(!temp.exists(left));
    QVERIFY(temp.exists(running));
    // Its owner is still running, so the folder was left alone and the test has to remove it
    // itself.
    QVERIFY(temp.rmdir(running));
    window->close();
}

void TestMailWindow::checkMailTo_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("refusal"); // the message, empty when the mail may go
    const QString address = QStringLiteral("Invalid 'Mail To:' Address");
    const QString subject = QStringLiteral("The subject must be one line: take the line break out of it.");
    QTest::newRow("blanks only are refused") << "   " << "" << address;
    QTest::newRow("an at sign without a dot is refused") << "name@host" << "" << address;
    QTest::newRow("a dot without an at sign is refused") << "name.host" << "" << address;
    // The check asks only that both characters are present, not that the address makes sense, so
    // the shortest text holding both gets through.
    QTest::newRow("at sign and dot alone are accepted") << "@." << "" << QString();
    QTest::newRow("an address is accepted") << "friend@example.org" << "Letter" << QString();
    // Header lines end at a line break, so what follows one could be taken for a header of its
    // own, here a hidden recipient. The address would otherwise pass, having both an at sign and a
    // dot.
    QTest::newRow("a line feed in the address is refused") << "friend@example.org\nBcc: x@y.z" << "" << address;
    QTest::newRow("a carriage return in the subject is said of the subject")
        << "friend@example.org" << "Hi\rBcc: x@y.z" << subject;
    QTest::newRow("a line feed in the subject is said of the subject")
        << "friend@example.org" << "Hi\nthere" << subject;
}

void TestMailWindow::checkMailTo()
{
    QFETCH(QString, to);
    QFETCH(QString, subject);
    QFETCH(QString, refusal);
    const bool refused = !refusal.isEmpty();
    QWidget owner;
    QPointer<frmMail> window = mail::MailActiveDocument(nullptr, &owner);
    window->txtTo->setText(to);
    window->txtSub->setText(subject);
    MessageRecorder messages;
    // Called directly first: the method does not return its verdict but leaves it in CancelMail,
    // true when the mail must not go.
    window->CheckMailTo();
    QCOMPARE(window->CancelMail, refused);
    QCOMPARE(messages.shown.size(), refused ? 1 : 0);
    if (refused) {
        QCOMPARE(messages.shown[0].text, refusal);
        QCOMPARE(messages.shown[0].buttons, platform::MsgButtons::OK);
        QCOMPARE(messages.shown[0].title, platform::appTitle());
        // "&Send Mail" reads and resets it, and the window stays for correction.
        window->CancelMail = false;
        // The click runs the check again, which sets CancelMail and shows a second message; the
        // button's code then puts the flag back to false. A flag left true could stop the next
        // attempt after the address had been corrected.
        window->cmdSendMail->click();
        QCOMPARE(window->CancelMail, false);
        QCOMPARE(messages.shown.size(), 2);
        QVERIFY(window->isVisible());
        QVERIFY(!window->sending());
    }
    window->close();
}

void TestMailWindow::settingsButtonOpensTheDialog()
{
    QWidget owner;
    QPointer<frmMail> window = mail::MailActiveDocument(nullptr, &owner);
    window->cmdCheckServers->click();
    // The dialog is found as a child of the mail window. It is modal, yet the click has already
    // returned, so it was shown without a nested event loop.
    auto *dialog = window->findChild<mail::frmServSettings *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("E Mail Settings"));
    QVERIFY(dialog->chkAttFont->isVisible());
    // These controls exist but are not shown. Their values still matter, since settingsDialog
    // expects OK to write them along with the visible one. The casts give the list a single
    // element type.
    for (QWidget *hidden : {static_cast<QWidget *>(dialog->chkFontInfo), static_cast<QWidget *>(dialog->optMAPI),
                            static_cast<QWidget *>(dialog->txtInServ), static_cast<QWidget *>(dialog->TxtUserID)})
        QVERIFY(!hidden->isVisible());
    dialog->Command1->click();
    // Command1 is the Cancel button. The dialog must be deleted and not just hidden, and the check
    // waits for that to happen.
    QTRY_VERIFY(!window->findChild<mail::frmServSettings *>());
    window->close();
}

void TestMailWindow::settingsDialog_data()
{
    using Values = QHash<QString, QString>;
    QTest::addColumn<Values>("stored");
    QTest::addColumn<bool>("loadedChecked");
    QTest::addColumn<QString>("action");
    QTest::addColumn<Values>("expected"); // "<none>": not stored
    // Expected after Cancel and Escape: with nothing stored beforehand, every key must still be
    // missing, defaults included.
    const Values none{{"AttachFnt", "<none>"}, {"FntInfo", "<none>"}, {"USEIE", "<none>"},
                      {"InServ", "<none>"}, {"OutServ", "<none>"}, {"UserID", "<none>"}};
    const Values mine{{"AttachFnt", "No"}, {"FntInfo", "No"}, {"USEIE", "No"},
                      {"InServ", "me@example.org"}, {"OutServ", "smtp.example.org"}, {"UserID", "me"}};
    Values mineChecked = mine;
    mineChecked["AttachFnt"] = "Yes";
    QTest::newRow("nothing stored: checked, OK with it cleared writes No and the defaults")
        << Values{} << true << "clear, OK"
        << Values{{"AttachFnt", "No"}, {"FntInfo", "Yes"}, {"USEIE", "Yes"},
                  {"InServ", "localhost"}, {"OutServ", "localhost"}, {"UserID", "xyz"}};
    // Only the font box is changed, so AttachFnt goes from "No" to "Yes" while the hidden values
    // come back as they were stored and are not replaced by defaults.
    QTest::newRow("stored values go back unchanged") << mine << false << "check, OK" << mineChecked;
    QTest::newRow("Cancel writes nothing") << Values{} << true << "clear, Cancel" << none;
    QTest::newRow("Escape writes nothing") << Values{} << true << "clear, Escape" << none;
    // The comparison is exact: a stored "yes" in small letters loads as unchecked, and OK then
    // writes "No" over it.
    QTest::newRow("only Yes itself is Yes") << Values{{"AttachFnt", "yes"}} << false << "OK"
        << Values{{"AttachFnt", "No"}, {"FntInfo", "Yes"}, {"USEIE", "Yes"},
                  {"InServ", "localhost"}, {"OutServ", "localhost"}, {"UserID", "xyz"}};
}

void TestMailWindow::settingsDialog()
{
    using Values = QHash<QString, QString>;
    // The short alias is needed because the preprocessor would split QHash<QString, QString> at
    // its comma into two macro arguments.
    QFETCH(Values, stored);
    QFETCH(bool, loadedChecked);
    QFETCH(QString, action);
    QFETCH(Values, expected);
    resetMailSettings(stored);
    // Built after the settings are stored, so that it loads this row's values.
    mail::frmServSettings dialog;
    dialog.show();
    QCOMPARE(dialog.chkAttFont->isChecked(), loadedChecked);
    // The action has two halves: its beginning says what to do with the box and its end how to
    // leave. "clear, OK" unchecks and presses Return, while a bare "OK" leaves the box as loaded.
    if (action.startsWith(QLatin1String("clear")))
        dialog.chkAttFont->setChecked(false);
    if (action.startsWith(QLatin1String("check")))
        dialog.chkAttFont->setChecked(true);
    if (action.endsWith(QLatin1String("OK")))
        QTest::keyClick(&dialog, Qt::Key_Return); // OK is the default button
    else if (action.endsWith(QLatin1String("Cancel")))
        dialog.Command1->click();
    else
        QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());

    const platform::SettingsStore settings;
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(settings.GetSetting(it.key(), QStringLiteral("<none>")), it.value());
}

QTEST_MAIN(TestMailWindow)
#include "tst_mail_window.moc"
