// Help, the about box and the layout picture as the main window runs them.
#include "help/HelpFile.h"
#include "help/frmAbout.h"
#include "keyboard/frmKeyb.h"
#include "platform/ApplicationFonts.h"
#include "platform/ShellOpen.h"
#include "platform/TextControl.h"
#include "shell/LanguageBar.h"
#include "shell/MainWindow.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/StartedEditor.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using shell::MainWindow;

namespace {

// Shows the window, because the tests here wait for it to become active and send it keys.
struct Started : StartedEditor {
    Started() : StartedEditor(Shown::Yes) {}
};

// Records what the desktop was asked to open, and opens nothing.
struct ShellRecorder {
    // The handler captures `this`, so the recorder has to stay in place while it is installed.
    // `opens` is the answer handed back to the caller: false plays a desktop that could not open
    // the page.
    explicit ShellRecorder(bool opens = true)
    {
        previous = platform::setShellOpenHandler([this, opens](const QUrl &url) {
            opened.append(url);
            return opens;
        });
    }
    // Puts back the handler found at construction, so nested recorders unwind correctly when they
    // end in reverse order.
    ~ShellRecorder() { platform::setShellOpenHandler(std::move(previous)); }
    QList<QUrl> opened;
    platform::ShellOpenHandler previous;
};

// Runs `answer` on the modal dialog `command` opens, once it is up.
void answerModal(const std::function<void(QDialog *)> &answer, const std::function<void()> &command)
{
    bool answered = false;
    // Queued before the command runs, because the command blocks inside the modal dialog's own
    // event loop, and that loop is what fires the timer.
    QTimer::singleShot(0, [&] {
        // Keeps handling events until a modal dialog is up. On a timeout it leaves only this
        // lambda, so `answered` stays false.
        QTRY_VERIFY(qobject_cast<QDialog *>(QApplication::activeModalWidget()));
        answer(qobject_cast<QDialog *>(QApplication::activeModalWidget()));
        answered = true;
    });
    command();
    // Catches a command that returned without opening a modal dialog: the timer then had no loop
    // to fire in.
    QVERIFY(answered);
}

// Searches the main window's children, so it finds the picture only while the main window owns it,
// and gives null when there is none.
keyboard::frmKeyb *layoutPicture(MainWindow &w)
{
    return w.findChild<keyboard::frmKeyb *>();
}

} // namespace

// Each test starts its own editor, gives a command by action name, toolbar key or key press, and
// reads the outcome from the recorders or the window tree. What would outlast a test is reset
// around it: the settings file before, the help folder after.
class TestHelpCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void helpOpensThePageInTheBrowser_data();
    void helpOpensThePageInTheBrowser();
    void noHelpFolderDoesNothingVisible();
    void aBrowserThatFailsShowsNothing();
    void aboutBoxCloses_data();
    void aboutBoxCloses();
    void aboutBoxAsLaidOut();
    void layoutPictureOpensOnceAndComesToTheFront_data();
    void layoutPictureOpensOnceAndComesToTheFront();
    void layoutPictureShowsTheLayoutInForce();

private:
    // Shared by the tests that need a help page. A HELP folder made by one test is still there for
    // the next, which is harmless as mkpath also succeeds on an existing folder.
    QTemporaryDir folder_;
};

void TestHelpCommands::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(platform::registerBundledFonts());
    QVERIFY(folder_.isValid());
}

void TestHelpCommands::init()
{
    // Every test starts without saved settings. A missing file only makes remove return false,
    // which is ignored.
    QFile::remove(platform::SettingsStore().fileName());
}

void TestHelpCommands::cleanup()
{
    // The help folder is set outside any editor, so it would carry over to the next test. Qt Test
    // runs this after a failed test too.
    help::setHelpFolder(QString());
}

void TestHelpCommands::helpOpensThePageInTheBrowser_data()
{
    // Picks the branch in the test: F1 and menu are matched by name, and any other value clicks
    // the toolbar.
    QTest::addColumn<QString>("how");
    QTest::newRow("F1") << "F1";
    QTest::newRow("Help, Contents") << "menu";
    QTest::newRow("the toolbar's Help") << "button";
}

void TestHelpCommands::helpOpensThePageInTheBrowser()
{
    QFETCH(QString, how);
    const QString help = folder_.path() + QStringLiteral("/HELP");
    QVERIFY(QDir().mkpath(help));
    QVERIFY(writeBytes(help + QStringLiteral("/REDUZIV.htm"), "<html></html>"));
    help::setHelpFolder(help);
    Started s;
    MainWindow &w = s.window;
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Installed after the editor has started, so that only requests made by the command are
    // counted.
    ShellRecorder shell;
    MessageRecorder messages;
    if (how == QLatin1String("F1"))
        QTest::keyClick(w.activeDocument(), Qt::Key_F1);
    else if (how == QLatin1String("menu"))
        w.action("mnuHelpContents")->trigger();
    else
        w.tbToolbarClick(QStringLiteral("Help"));
    // Comparing the whole list also proves that the page was asked for exactly once.
    QCOMPARE(shell.opened, QList<QUrl>{QUrl::fromLocalFile(help + QStringLiteral("/REDUZIV.htm"))});
    QVERIFY(messages.shown.isEmpty());
}

void TestHelpCommands::noHelpFolderDoesNothingVisible()
{
    help::setHelpFolder(folder_.path() + QStringLiteral("/no such folder"));
    Started s;
    MainWindow &w = s.window;
    QVERIFY(QTest::qWaitForWindowActive(&w));
    ShellRecorder shell;
    MessageRecorder messages;
    platform::TextControl *doc = w.activeDocument();
    doc->setFocus();
    QTest::keyClick(doc, Qt::Key_F1);
    QVERIFY(shell.opened.isEmpty());
    QVERIFY(messages.shown.isEmpty());
    // Covers a dialog that came up without passing through the message recorder.
    QVERIFY(!QApplication::activeModalWidget());
    // The editor goes on: typing still reaches the document.
    w.languageBar().selectEnglish();
    QTest::keyClicks(doc, QStringLiteral("go on"));
    // The text is exactly what was typed, so the F1 before it left nothing in the document.
    QCOMPARE(doc->Text(), QStringLiteral("go on"));
}

void TestHelpCommands::aBrowserThatFailsShowsNothing()
{
    const QString help = folder_.path() + QStringLiteral("/HELP");
    QVERIFY(QDir().mkpath(help));
    QVERIFY(writeBytes(help + QStringLiteral("/REDUZIV.htm"), "<html></html>"));
    help::setHelpFolder(help);
    Started s;
    ShellRecorder shell(false);
    MessageRecorder messages;
    s.window.action("mnuHelpContents")->trigger();
    // The page exists and was asked for once, so the silence checked next is about the failed
    // opening and not about a missing file.
    QCOMPARE(shell.opened.size(), 1);
    QVERIFY(messages.shown.isEmpty());
}

void TestHelpCommands::aboutBoxCloses_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("Esc, as the cancel button") << int(Qt::Key_Escape) << int(QDialog::Rejected);
    QTest::newRow("Enter, as the default button") << int(Qt::Key_Return) << int(QDialog::Accepted);
}

void TestHelpCommands::aboutBoxCloses()
{
    QFETCH(int, key);
    QFETCH(int, result);
    Started s;
    // Neither Rejected (0) nor Accepted (1), so a dialog that never reports its end fails the
    // comparison below.
    int closedWith = -1;
    answerModal(
        [&](QDialog *about) {
            QCOMPARE(about->objectName(), QStringLiteral("frmAbout"));
            QObject::connect(about, &QDialog::finished, [&](int r) { closedWith = r; });
            QTest::keyClick(about, Qt::Key(key));
        },
        [&] { s.window.action("mnuHelpAbout")->trigger(); });
    QCOMPARE(closedWith, result);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestHelpCommands::aboutBoxAsLaidOut()
{
    Started s;
    answerModal(
        [&](QDialog *box) {
            auto *about = qobject_cast<help::frmAbout *>(box);
            QVERIFY(about);
            QCOMPARE(about->windowTitle(), QStringLiteral("About Quillora"));
            QCOMPARE(about->parentWidget(), &s.window);
            QVERIFY(about->isModal());
            // The version `quillora --version` prints, not one of its own.
            QCOMPARE(about->lblVersion->text(), QStringLiteral("Ver. " QUILLORA_VERSION));
            QVERIFY(!about->lblTagline->text().isEmpty());
            QCOMPARE(about->cmdOK->text(), QStringLiteral("O&K"));
            QVERIFY(about->cmdOK->isDefault());
            QVERIFY(!(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
            QCOMPARE(about->minimumSize(), about->maximumSize()); // fixed
            const QPoint offset = about->geometry().center() - s.window.geometry().center();
            // The distance adds both axes: an offset of (1, -1) gives 2 and passes, (2, 1) gives 3
            // and fails. The slack absorbs the rounding of centres to whole pixels.
            QVERIFY2(offset.manhattanLength() <= 2, "centred on the main window");
            // Closes the dialog, which lets the blocked command return to answerModal.
            about->cmdOK->click();
        },
        [&] { s.window.action("mnuHelpAbout")->trigger(); });
}

void TestHelpCommands::layoutPictureOpensOnceAndComesToTheFront_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("View, Romanised Keyboard Layout") << false;
    QTest::newRow("the toolbar's KeyB") << true;
}

void TestHelpCommands::layoutPictureOpensOnceAndComesToTheFront()
{
    QFETCH(bool, byButton);
    Started s;
    MainWindow &w = s.window;
    const auto open = [&] {
        if (byButton)
            w.tbToolbarClick(QStringLiteral("KeyB"));
        else
            w.action("mnuViewKeyB")->trigger();
    };
    QVERIFY(w.action("mnuViewKeyB")->isEnabled());
    QVERIFY(w.mainButton("KeyB")->isEnabled());
    open();
    // A QPointer turns null when its window is destroyed, which is how the Escape step below tells
    // deletion from mere hiding.
    QPointer<keyboard::frmKeyb> picture = layoutPicture(w);
    QVERIFY(picture);
    QVERIFY(picture->isVisible());
    QVERIFY(picture->isWindow());
    QVERIFY(!picture->isModal()); // modeless: the editor takes keys meanwhile
    QTRY_COMPARE(QApplication::activeWindow(), picture.data());

    // Back to the editor, then asked again: the same window, in front.
    w.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &w);
    open();
    // findChild would return one picture and hide a second, so all of them are counted.
    QCOMPARE(w.findChildren<keyboard::frmKeyb *>().size(), 1);
    QCOMPARE(layoutPicture(w), picture.data());
    QTRY_COMPARE(QApplication::activeWindow(), picture.data());

    QTest::keyClick(picture, Qt::Key_Escape);
    // Retried, since the window may be deleted only when the event loop next runs.
    QTRY_VERIFY(picture.isNull());
    open();
    QVERIFY(layoutPicture(w));
}

void TestHelpCommands::layoutPictureShowsTheLayoutInForce()
{
    Started s;
    MainWindow &w = s.window;
    // Chosen before the picture opens, so this test covers the layout read at opening, not a
    // change made while it is up.
    w.languageBar().selectRemington();
    w.action("mnuViewKeyB")->trigger();
    QCOMPARE(layoutPicture(w)->shownLayout(), Layout::Remington);
    QCOMPARE(layoutPicture(w)->windowTitle(), QStringLiteral("'Enhanced Remington' layout"));
}

QTEST_MAIN(TestHelpCommands)
#include "tst_help_commands.moc"
