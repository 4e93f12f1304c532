// Autosave and crash recovery: a modified document is journalled a little
// after its changes, never into its own file; saving or closing lets the
// journal go; after an editor is killed the next start offers back what
// was typed.
#include "platform/ApplicationFonts.h"
#include "platform/TextControl.h"
#include "recovery/Journal.h"
#include "recovery/RecoveryWindow.h"
#include "shell/DocumentWindow.h"
#include "shell/MainWindow.h"
#include "support/Files.h"
#include "support/GlyphText.h"
#include "support/MessageRecorder.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using recovery::DocumentJournal;
using recovery::Session;

namespace {

// Short enough for a test, in the proportions of the real ones (2 s, 5 s).
constexpr int kIdleMs = 40;
constexpr int kLongestMs = 100;

QStringList journalFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*_*.rtf"), QStringLiteral("*_*.json")}, QDir::Files);
}

// The journal folder of this test, made afresh.
struct Folder {
    Folder()
    {
        qputenv("XDG_STATE_HOME", dir.path().toLocal8Bit());
        DocumentJournal::setTimings(kIdleMs, kLongestMs);
    }
    QString path() const { return recovery::journalFolder(); }
    QTemporaryDir dir;
};

// Run as a child: an editor that types `keys` into its document, waits for
// the journal and is killed as by kill -9, in the state folder it is given.
int typeThenDie(const QString &keys)
{
    DocumentJournal::setTimings(kIdleMs, kLongestMs);
    shell::MainWindow window;
    window.load();
    platform::TextControl *doc = window.activeDocument();
    for (QChar key : keys)
        doc->typeKey(platform::KeyCode(key.unicode()));
    (void)QTest::qWaitFor([&] { return !journalFiles(recovery::journalFolder()).isEmpty(); }, 5000);
    QTest::qWait(kLongestMs * 3);
    std::raise(SIGKILL);
    return 1;
}

// Leaves a lock as an editor that was killed leaves it: taken by a process
// that has ended since.
void lockedByEndedProcess(const QString &path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        QLockFile lock(path);
        ::_exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

int modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Starts this test program as such a child and waits for it to die.
bool childTypedAndKilled(const QString &keys)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--type-then-die"), keys});
    return child.waitForFinished(30000) && child.exitStatus() == QProcess::CrashExit;
}

// A journal an editor that is gone left behind: its session holds no lock.
const QString kGoneSession = QStringLiteral("0badc0ffee0000000000000000000000");

void leaveJournal(const QString &folder, const QByteArray &description, const QByteArray &rtf)
{
    QDir().mkpath(folder);
    const QString base = folder + QLatin1Char('/') + kGoneSession + QStringLiteral("_1");
    writeBytes(base + QStringLiteral(".json"), description);
    writeBytes(base + QStringLiteral(".rtf"), rtf);
}

// Run as a child: prints how many journals are offered, in the state
// folder it is given. A child, so that a journal that blocks the reading
// shows as a time-out, not as a test that never ends.
int listOrphans()
{
    std::printf("%d\n", int(Session().orphans().size()));
    return 0;
}

recovery::RecoveryWindow *offer(shell::MainWindow &window)
{
    return window.findChild<recovery::RecoveryWindow *>();
}

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void journalFollowsTheDocument_data();
    void journalFollowsTheDocument();
    void onlyEndedEditorsLeaveOrphans();
    void killedEditorsTextIsOffered_data();
    void killedEditorsTextIsOffered();
    void cleanCloseLeavesNoJournal_data();
    void cleanCloseLeavesNoJournal();
    void journalsAreTheUsersAlone();
    void strangeJournalsNeitherBlockNorStay_data();
    void strangeJournalsNeitherBlockNorStay();
    void recoveredDocumentAsksBeforeItsOldFile_data();
    void recoveredDocumentAsksBeforeItsOldFile();
};

void RecoveryTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(platform::registerBundledFonts());
}

void RecoveryTest::journalFollowsTheDocument_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("journalled");
    QTest::newRow("written after a pause in typing") << "pause" << true;
    QTest::newRow("written while typing goes on") << "typing on" << true;
    QTest::newRow("nothing while nothing changed") << "nothing" << false;
    QTest::newRow("saved, it goes") << "saved" << false;
    QTest::newRow("closed, it goes") << "closed" << false;
    QTest::newRow("every change undone, it goes") << "undone" << false;
}

void RecoveryTest::journalFollowsTheDocument()
{
    QFETCH(QString, what);
    QFETCH(bool, journalled);
    Folder folder;
    Session session;
    QTextDocument document;
    QTextCursor(&document).insertText(glyphs("102 104 32 232"));
    document.setModified(false);
    DocumentJournal journal(&document, session, [] { return recovery::Description{QStringLiteral("Doc"), {}, {}}; },
                            [] { return rtf::PageSetup{}; });
    QTextCursor c(&document);
    c.movePosition(QTextCursor::End);

    if (what == QLatin1String("pause")) {
        c.insertText(glyphs("166"));
        QTest::qWait(kIdleMs * 4);
    } else if (what == QLatin1String("typing on")) {
        // Keys closer together than the pause it waits for.
        QElapsedTimer typing;
        typing.start();
        while (typing.elapsed() < kLongestMs * 3) {
            c.insertText(QStringLiteral("x"));
            QTest::qWait(kIdleMs / 4);
        }
    } else if (what == QLatin1String("nothing")) {
        QTest::qWait(kLongestMs * 2);
    } else {
        c.insertText(glyphs("166"));
        QTest::qWait(kIdleMs * 4);
        session.flush();
        QVERIFY(!journalFiles(folder.path()).isEmpty());
        if (what == QLatin1String("saved"))
            document.setModified(false);
        else if (what == QLatin1String("closed"))
            journal.discard();
        else
            document.undo();
    }
    // Checked as the typing stops: a journal must not wait for a pause.
    session.flush();
    const QStringList files = journalFiles(folder.path());
    QCOMPARE(!files.isEmpty(), journalled);
    if (!journalled)
        return;
    QTextDocument back;
    back.setPlainText(QStringLiteral("-"));
    const QByteArray rtf = fileBytes(journal.path() + QStringLiteral(".rtf"));
    QCOMPARE(rtf::read(rtf, back).error, QString());
    if (what == QLatin1String("typing on")) {
        // At most the last moments of typing are not in it yet.
        QVERIFY(document.toPlainText().startsWith(back.toPlainText()));
        QVERIFY(back.toPlainText().size() > QStringLiteral("fh \u00E8x").size());
    } else {
        // What the journal holds is the document, glyph bytes and all.
        QCOMPARE(back.toPlainText(), document.toPlainText());
    }
}

void RecoveryTest::onlyEndedEditorsLeaveOrphans()
{
    Folder folder;
    // Another editor still running (here, in this process) keeps its own.
    Session running;
    QTextDocument document;
    DocumentJournal journal(&document, running, [] { return recovery::Description{}; }, [] { return rtf::PageSetup{}; });
    QTextCursor(&document).insertText(QStringLiteral("still open"));
    journal.writeNow();
    running.flush();
    QVERIFY(!journalFiles(folder.path()).isEmpty());
    QCOMPARE(Session().orphans().size(), 0);

    // One that was killed leaves its document for the next start.
    QVERIFY(childTypedAndKilled(QStringLiteral("vaNakkam")));
    const QList<recovery::JournalEntry> orphans = Session().orphans();
    QCOMPARE(orphans.size(), 1);
    QCOMPARE(orphans.first().description.caption, QStringLiteral("Document 1"));
}

void RecoveryTest::killedEditorsTextIsOffered_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("documents"); // open after the answer
    QTest::addColumn<int>("journalsLeft"); // of the killed editor
    QTest::newRow("recovered, it opens as a changed document") << "recover" << 2 << 0;
    QTest::newRow("unticked, it is let go") << "untick" << 1 << 0;
    QTest::newRow("later, it is kept for the next start") << "later" << 1 << 2;
}

void RecoveryTest::killedEditorsTextIsOffered()
{
    QFETCH(QString, answer);
    QFETCH(int, documents);
    QFETCH(int, journalsLeft);
    Folder folder;
    QVERIFY(childTypedAndKilled(QStringLiteral("vaNakkam")));
    const QStringList killed = journalFiles(folder.path());
    QCOMPARE(killed.size(), 2);

    shell::MainWindow window;
    window.load();
    recovery::RecoveryWindow *shown = offer(window);
    QVERIFY(shown);
    QCOMPARE(shown->list()->count(), 1);
    QVERIFY(shown->list()->item(0)->text().contains(QStringLiteral("Document 1 (never saved)")));
    // What will come back is shown before it does.
    QCOMPARE(codesOf(shown->preview()->toPlainText()), QStringLiteral("116 122 232 102 169"));

    if (answer == QLatin1String("untick"))
        shown->list()->item(0)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(answer == QLatin1String("later") ? shown->laterButton() : shown->recoverButton(),
                      Qt::LeftButton);
    QCOMPARE(window.documentWindows().size(), documents);
    if (answer == QLatin1String("recover")) {
        platform::TextControl *recovered = window.activeDocument();
        QCOMPARE(codesOf(recovered->Text()), QStringLiteral("116 122 232 102 169"));
        QVERIFY(recovered->document()->isModified());
        QCOMPARE(window.activeDocumentWindow()->SavedName, QStringLiteral("%none%"));
    }
    int left = 0;
    for (const QString &file : journalFiles(folder.path()))
        left += killed.contains(file) ? 1 : 0;
    QCOMPARE(left, journalsLeft);
    if (answer == QLatin1String("recover")) {
        // The recovered document has a journal of its own at once.
        QCOMPARE(journalFiles(folder.path()).size(), 2);
    }
    MessageRecorder no(platform::MsgResult::No);
    window.close();
}

void RecoveryTest::cleanCloseLeavesNoJournal_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("closed without saving") << int(platform::MsgResult::No);
    QTest::newRow("closed after saving") << int(platform::MsgResult::Yes);
}

void RecoveryTest::cleanCloseLeavesNoJournal()
{
    QFETCH(int, answer);
    Folder folder;
    QTemporaryDir files;
    const QString saved = files.filePath(QStringLiteral("letter.rtf"));
    {
        shell::MainWindow window;
        window.load();
        shell::DocumentWindow *doc = window.activeDocumentWindow();
        doc->SavedName = saved; // as if opened from there
        doc->SavedFormat = QStringLiteral("5");
        window.activeDocument()->typeKey('k');
        QVERIFY(QTest::qWaitFor([&] { return !journalFiles(folder.path()).isEmpty(); }, 5000));
        // The document's own file is not where the journal goes.
        QVERIFY(!QFileInfo::exists(saved));
        MessageRecorder reply{platform::MsgResult(answer)};
        window.close();
        QCOMPARE(QFileInfo::exists(saved), answer == int(platform::MsgResult::Yes));
    }
    QCOMPARE(journalFiles(folder.path()), QStringList());
    QCOMPARE(Session().orphans().size(), 0);
}

void RecoveryTest::journalsAreTheUsersAlone()
{
    Folder folder;
    Session session;
    QTextDocument document;
    DocumentJournal journal(&document, session, [] { return recovery::Description{}; }, [] { return rtf::PageSetup{}; });
    QTextCursor(&document).insertText(QStringLiteral("a private letter"));
    journal.writeNow();
    session.flush();
    const QStringList files = journalFiles(folder.path());
    QCOMPARE(files.size(), 2);
    QCOMPARE(modeOf(folder.path()), 0700);
    for (const QString &file : files)
        QCOMPARE(modeOf(QDir(folder.path()).filePath(file)), 0600);
}

void RecoveryTest::strangeJournalsNeitherBlockNorStay_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("offered");
    QTest::addColumn<QStringList>("left"); // of the gone editor's files
    const QString json = kGoneSession + QStringLiteral("_1.json");
    const QString rtf = kGoneSession + QStringLiteral("_1.rtf");
    const QString lock = kGoneSession + QStringLiteral(".lock");
    QTest::newRow("a journal as it should be is offered") << "sound" << 1 << QStringList{json, rtf};
    QTest::newRow("a description that is a link to a pipe") << "json to pipe" << 0 << QStringList{json, rtf};
    QTest::newRow("a lock that is a link to a pipe") << "lock to pipe" << 0 << QStringList{lock, json, rtf};
    QTest::newRow("a lock that is a link to an endless device") << "lock to zero" << 0 << QStringList{lock, json, rtf};
    QTest::newRow("an empty journal goes") << "empty" << 0 << QStringList();
    QTest::newRow("a description no editor writes goes") << "long description" << 0 << QStringList();
    QTest::newRow("the lock of a gone editor without journals goes") << "lock only" << 0 << QStringList();
}

void RecoveryTest::strangeJournalsNeitherBlockNorStay()
{
    QFETCH(QString, how);
    QFETCH(int, offered);
    QFETCH(QStringList, left);
    Folder folder;
    const QString f = folder.path();
    const QByteArray description = R"({"caption":"Document 1","savedName":"%none%","savedFormat":"%none%"})";
    const QByteArray document = "{\\rtf1\\ansi hello\\par}";
    const QString scratch = folder.dir.filePath(QStringLiteral("scratch"));
    QVERIFY(QDir().mkpath(scratch));
    const QByteArray fifo = QFile::encodeName(scratch + QStringLiteral("/fifo"));
    leaveJournal(f, description, document);
    const QString json = f + QLatin1Char('/') + kGoneSession + QStringLiteral("_1.json");
    const QString lock = f + QLatin1Char('/') + kGoneSession + QStringLiteral(".lock");
    if (how == QLatin1String("json to pipe")) {
        QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
        QVERIFY(QFile::remove(json) && QFile::link(QFile::decodeName(fifo), json));
    } else if (how == QLatin1String("lock to pipe")) {
        QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
        QVERIFY(QFile::link(QFile::decodeName(fifo), lock));
    } else if (how == QLatin1String("lock to zero")) {
        // A device of its own, the same as /dev/zero: the real one is never put at risk.
        const QString zero = scratch + QStringLiteral("/zero");
        if (::mknod(QFile::encodeName(zero).constData(), S_IFCHR | 0600, makedev(1, 5)) != 0)
            QSKIP("making a device node needs root");
        QVERIFY(QFile::link(zero, lock));
    } else if (how == QLatin1String("empty")) {
        leaveJournal(f, description, QByteArray());
    } else if (how == QLatin1String("long description")) {
        leaveJournal(f, QByteArray(70 * 1024, ' ') + description, document);
    } else if (how == QLatin1String("lock only")) {
        QVERIFY(QFile::remove(json) && QFile::remove(f + QLatin1Char('/') + kGoneSession + QStringLiteral("_1.rtf")));
        lockedByEndedProcess(lock);
    }

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--list-orphans")});
    const bool finished = child.waitForFinished(10000);
    if (!finished)
        child.kill();
    QVERIFY2(finished, "reading the journals blocked");
    QCOMPARE(child.readAllStandardOutput().trimmed().toInt(), offered);
    QStringList gone = QDir(f).entryList(QDir::Files | QDir::System | QDir::Hidden);
    gone.removeIf([](const QString &name) { return !name.startsWith(kGoneSession); });
    QCOMPARE(gone, left);
}

void RecoveryTest::recoveredDocumentAsksBeforeItsOldFile_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes: saved to the old file") << int(platform::MsgResult::Yes);
    QTest::newRow("cancel: nothing written") << int(platform::MsgResult::Cancel);
}

void RecoveryTest::recoveredDocumentAsksBeforeItsOldFile()
{
    QFETCH(int, answer);
    Folder folder;
    // Whoever wrote the journal named this file; the user has the last word.
    const QString old = folder.dir.filePath(QStringLiteral("letter.rtf"));
    leaveJournal(folder.path(),
                 QJsonDocument(QJsonObject{{"caption", "letter.rtf"}, {"savedName", old}, {"savedFormat", "5"}})
                     .toJson(QJsonDocument::Compact),
                 "{\\rtf1\\ansi recovered text\\par}");
    shell::MainWindow window;
    window.load();
    recovery::RecoveryWindow *shown = offer(window);
    QVERIFY(shown);
    QTest::mouseClick(shown->recoverButton(), Qt::LeftButton);
    shell::DocumentWindow *recovered = window.activeDocumentWindow();
    QVERIFY(recovered->rtftext()->Text().startsWith(QStringLiteral("recovered text")));
    QCOMPARE(recovered->SavedName, QStringLiteral("%none%"));
    QVERIFY(recovered->windowTitle().contains(QStringLiteral("letter.rtf")));

    {
        MessageRecorder reply{platform::MsgResult(answer)};
        window.FileSave();
        QCOMPARE(reply.shown.size(), 1);
        QVERIFY(reply.shown.first().text.contains(old)); // the path is shown before anything is written
    }
    const bool yes = answer == int(platform::MsgResult::Yes);
    QCOMPARE(QFileInfo::exists(old), yes);
    QCOMPARE(recovered->SavedName, yes ? old : QStringLiteral("%none%"));
    recovered->rtftext()->document()->setModified(false);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--list-orphans") == 0) {
        QStandardPaths::setTestModeEnabled(true);
        return listOrphans();
    }
    if (argc == 3 && qstrcmp(argv[1], "--type-then-die") == 0) {
        QStandardPaths::setTestModeEnabled(true);
        platform::registerBundledFonts();
        return typeThenDie(QString::fromLatin1(argv[2]));
    }
    RecoveryTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recovery.moc"
