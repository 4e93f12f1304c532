// Saving and reading on the disk: a save through a symbolic link writes the
// regular file it leads to and refuses anything else; file names that are not
// UTF-8 reach their file however Qt shows them.
#include "platform/ControlError.h"
#include "platform/DocumentFiles.h"
#include "platform/FileSystem.h"
#include "support/EndedProcess.h"
#include "support/Files.h"

#include <QDir>
#include <QTextDocument>
#include <QtTest>
#include <functional>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = platform::filesystem;
namespace docs = platform::documents;

namespace {

// Saves and reads files in temporary folders, then checks the bytes, permissions, links and folder
// entries left on the disk, and that path bytes survive being held in a QString. In the save tests
// the column how names an arrangement of files: the test builds it, makes one save through
// failureOf and inspects the folder. failureOf turns a ControlError into its number and a normal
// return into 0, so a row states success or refusal as one int. Other exceptions pass through it.
int failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const platform::ControlError &e) {
        return e.number;
    }
    return 0;
}

// Callers use the result as a temporary, which lives to the end of the full expression, so its
// constData() can be passed to a call but not kept.
QByteArray native(const QString &path) { return QFile::encodeName(path); }

// stat follows links, so a link to a pipe counts as one. A path that leads nowhere gives false.
bool isFifo(const QString &path)
{
    struct stat st;
    return ::stat(native(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A folder's entries as the disk has them (QDir leaves out names that are not UTF-8).
QList<QByteArray> rawEntries(const QString &folder)
{
    // A folder that cannot be opened gives an empty list. The names come in the order readdir
    // hands them out, not sorted.
    QList<QByteArray> names;
    if (DIR *dir = ::opendir(native(folder).constData())) {
        // The entry's memory may be reused by the next readdir, so each name is copied into a
        // QByteArray.
        while (const dirent *entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.append(QByteArray(entry->d_name));
        }
        ::closedir(dir);
    }
    return names;
}

// lstat looks at the link itself, so this also holds for a link that dangles or loops.
bool isLink(const QString &path)
{
    struct stat st;
    return ::lstat(native(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

} // namespace

// Each test that touches the disk makes its own QTemporaryDir, so rows can reuse the same file
// names without meeting each other's files.
class TestFileSystem : public QObject {
    Q_OBJECT

private slots:
    void savesWhatALinkLeadsToAndNothingElse_data();
    void savesWhatALinkLeadsToAndNothingElse();
    void savesKeepOthersOut_data();
    void savesKeepOthersOut();
    void namesThatAreNotUtf8_data();
    void namesThatAreNotUtf8();
    void pathBytesSurviveAQString_data();
    void pathBytesSurviveAQString();
};

void TestFileSystem::savesWhatALinkLeadsToAndNothingElse_data()
{
    // The value picks one branch that arranges the folder and one that checks it. In the
    // arrangement the last else stands for the loop; in the checks it covers both the loop and the
    // dangling link.
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("failure");

    QTest::newRow("a link to a regular file: the file is written") << "link to file" << 0;
    QTest::newRow("a link to a link to a regular file") << "link to link to file" << 0;
    QTest::newRow("a regular file keeps its permissions") << "file 0640" << 0;
    QTest::newRow("a link to a pipe is refused") << "link to pipe" << int(platform::kFileAccess);
    QTest::newRow("a pipe is refused") << "pipe" << int(platform::kFileAccess);
    QTest::newRow("a link to a device is refused") << "link to device" << int(platform::kFileAccess);
    QTest::newRow("a link to a folder is refused") << "link to folder" << int(platform::kFileAccess);
    QTest::newRow("a link that leads nowhere is refused") << "dangling link" << int(platform::kFileAccess);
    QTest::newRow("links in a loop are refused") << "loop" << int(platform::kFileAccess);
}

void TestFileSystem::savesWhatALinkLeadsToAndNothingElse()
{
    QFETCH(QString, how);
    QFETCH(int, failure);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString saved = dir.filePath(QStringLiteral("doc.rtf"));
    const QString target = dir.filePath(QStringLiteral("target"));
    if (how == QLatin1String("link to file") || how == QLatin1String("link to link to file")) {
        QVERIFY(writeBytes(target, "old"));
        if (how == QLatin1String("link to file")) {
            // A relative link counts from the folder it lies in. A save that opened the link's
            // text as it stands would look in the working directory.
            QVERIFY(QFile::link(QStringLiteral("target"), saved)); // relative, as people make them
        } else {
            // The chain is doc.rtf to middle to target, with one relative and one absolute step,
            // so following a single link is not enough.
            QVERIFY(QFile::link(target, dir.filePath(QStringLiteral("middle"))));
            QVERIFY(QFile::link(QStringLiteral("middle"), saved));
        }
    } else if (how == QLatin1String("file 0640")) {
        QVERIFY(writeBytes(saved, "old"));
        // 0640 is neither the 0600 of a typical temporary file nor the 0644 a umask of 022 leaves,
        // so losing the old permissions either way would show.
        QVERIFY(::chmod(native(saved).constData(), 0640) == 0);
    } else if (how == QLatin1String("link to pipe") || how == QLatin1String("pipe")) {
        QVERIFY(::mkfifo(native(target).constData(), 0600) == 0);
        // Renaming puts the pipe itself at the saved path, with no link in between.
        if (how == QLatin1String("pipe"))
            QVERIFY(QFile::rename(target, saved));
        else
            QVERIFY(QFile::link(target, saved));
    } else if (how == QLatin1String("link to device")) {
        // A device of its own, the same as /dev/null: the real one is never put at risk.
        if (::mknod(native(target).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("making a device node needs root");
        QVERIFY(QFile::link(target, saved));
    } else if (how == QLatin1String("link to folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("target")));
        QVERIFY(QFile::link(target, saved));
    } else if (how == QLatin1String("dangling link")) {
        QVERIFY(QFile::link(target, saved));
    } else {
        // doc.rtf leads to other and other back to doc.rtf, so resolving the path never reaches a
        // file.
        QVERIFY(QFile::link(QStringLiteral("other"), saved));
        QVERIFY(QFile::link(QStringLiteral("doc.rtf"), dir.filePath(QStringLiteral("other"))));
    }
    // Hidden is needed to see temporary files that start with a dot, and System to see pipes,
    // devices and broken links. Without them leftovers would go unnoticed.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    QCOMPARE(failureOf([&] { docs::writeFileAtomically(saved, "new"); }), failure);

    // Nothing new is left in the folder: no temporary file, no file in place of a link.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), before);
    // The bytes must arrive at the end of the chain while doc.rtf stays a link. Renaming a new
    // file onto doc.rtf would replace the link and leave the target old.
    if (how.startsWith(QLatin1String("link to link")) || how == QLatin1String("link to file")) {
        QVERIFY(isLink(saved));
        QCOMPARE(fileBytes(target), QByteArray("new"));
    } else if (how == QLatin1String("file 0640")) {
        QCOMPARE(fileBytes(saved), QByteArray("new"));
        struct stat st;
        QVERIFY(::stat(native(saved).constData(), &st) == 0);
        // The mask drops the file type bits and keeps the permissions with the setuid, setgid and
        // sticky bits.
        QCOMPARE(int(st.st_mode & 07777), 0640);
    } else if (how == QLatin1String("link to pipe")) {
        QVERIFY(isLink(saved));
        QVERIFY(isFifo(target));
    } else if (how == QLatin1String("pipe")) {
        QVERIFY(isFifo(saved));
    } else if (how == QLatin1String("link to device")) {
        QVERIFY(isLink(saved));
        struct stat st;
        QVERIFY(::stat(native(target).constData(), &st) == 0 && S_ISCHR(st.st_mode));
    } else if (how == QLatin1String("link to folder")) {
        QVERIFY(QFileInfo(target).isDir());
    } else {
        QVERIFY(isLink(saved));
    }
}

// Gives the permissions of the path itself, without following a link. 0 also stands for a path
// that cannot be examined, so compare it with a mode that is not 0.
static mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(native(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void TestFileSystem::savesKeepOthersOut_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("failure");
    QTest::newRow("a link another user left in a shared sticky folder is not followed")
        << "planted link" << int(platform::kFileAccess);
    QTest::newRow("the user's own link in a shared sticky folder is followed") << "own link" << 0;
    QTest::newRow("a killed save's temporary file goes at the next save") << "stale temporary" << 0;
    QTest::newRow("a running save's temporary file is left alone") << "live temporary" << 0;
    QTest::newRow("a new file has the permissions the umask leaves") << "new file" << 0;
    QTest::newRow("a private file is the owner's alone, whatever it was") << "owner only" << 0;
}

void TestFileSystem::savesKeepOthersOut()
{
    QFETCH(QString, how);
    QFETCH(int, failure);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString shared = dir.filePath(QStringLiteral("shared"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("shared")));
    // Writable by all and sticky, as /tmp usually is. The mode is set by chmod because the umask
    // limits what mkdir grants.
    QVERIFY(::chmod(native(shared).constData(), 01777) == 0);
    const QString target = dir.filePath(QStringLiteral("private.txt"));
    // This file lies outside the shared folder, so its bytes tell whether a save went through the
    // link.
    QVERIFY(writeBytes(target, "private"));
    const QString saved = shared + QStringLiteral("/good1.txt");
    // The pattern of a temporary file's name: the saved file's name after a dot, then a process id
    // in place of %1.
    const QString temporary = shared + QStringLiteral("/.good1.txt.~quillora-%1-x");
    fs::Access access = fs::Access::Kept;
    if (how == QLatin1String("planted link") || how == QLatin1String("own link")) {
        QVERIFY(QFile::link(target, saved));
        if (how == QLatin1String("planted link")) {
            if (::geteuid() != 0)
                QSKIP("a link of another user's can only be made by root");
            // lchown changes the owner of the link and leaves the file it leads to alone, so only
            // the link's owner sets this row apart from the own link.
            QVERIFY(::lchown(native(saved).constData(), 65534, 65534) == 0); // nobody's
        }
    } else if (how == QLatin1String("stale temporary")) {
        QVERIFY(writeBytes(temporary.arg(endedProcessId()), "half a save"));
    } else if (how == QLatin1String("live temporary")) {
        // The id in the name is what separates this row from the stale one: this process is still
        // running, so its file must stay.
        QVERIFY(writeBytes(temporary.arg(::getpid()), "a save under way"));
    } else if (how == QLatin1String("owner only")) {
        QVERIFY(writeBytes(saved, "old"));
        // The file starts out readable by others, so a save that kept the old permissions would
        // fail the check for 0600.
        QVERIFY(::chmod(native(saved).constData(), 0644) == 0);
        access = fs::Access::OwnerOnly;
    }
    // The umask can only be read by setting one, so the old value is put back at once.
    const mode_t mask = ::umask(022);
    ::umask(mask);

    QCOMPARE(failureOf([&] { fs::replaceFile(saved, "new", access); }), failure);

    // Only the user's own link lets the save reach the outside file. With the planted link the
    // save fails and the file keeps its bytes.
    QCOMPARE(fileBytes(target), QByteArray(how == QLatin1String("own link") ? "new" : "private"));
    // The names come sorted, so the temporary file with its leading dot stands before good1.txt.
    const QStringList left = QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (how == QLatin1String("live temporary"))
        QCOMPARE(left, QStringList({QStringLiteral(".good1.txt.~quillora-%1-x").arg(::getpid()), QStringLiteral("good1.txt")}));
    else
        QCOMPARE(left, QStringList({QStringLiteral("good1.txt")}));
    if (how == QLatin1String("planted link") || how == QLatin1String("own link"))
        QVERIFY(isLink(saved));
    else
        QCOMPARE(fileBytes(saved), QByteArray("new"));
    // No good1.txt existed in these rows, so the umask alone decides: with 022, 0666 becomes 0644.
    // A leftover temporary file must not change that.
    if (how == QLatin1String("new file") || how == QLatin1String("stale temporary"))
        QCOMPARE(int(modeOf(saved)), int(0666 & ~mask));
    if (how == QLatin1String("owner only"))
        QCOMPARE(int(modeOf(saved)), 0600);
}

void TestFileSystem::namesThatAreNotUtf8_data()
{
    QTest::addColumn<bool>("asShown");
    QTest::newRow("as the command line gives it, byte for byte") << false;
    QTest::newRow("as a file dialog or the recent list shows it") << true;
}

void TestFileSystem::namesThatAreNotUtf8()
{
    QFETCH(bool, asShown);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // "caf\xe9.txt": Latin-1, as old files and old USB sticks name them.
    const QByteArray raw = native(dir.path()) + "/caf\xe9.txt";
    {
        // fopen takes the bytes as they are, while QFile would need the name as a QString first.
        FILE *handle = std::fopen(raw.constData(), "wb");
        QVERIFY(handle);
        std::fputs("plain words", handle);
        std::fclose(handle);
    }
    // Read as UTF-8, the byte e9 becomes a replacement character in decodeName and is lost, so
    // load and save have to find the file from the folder. decodePath keeps the byte.
    const QString name = asShown ? QFile::decodeName(raw) : fs::decodePath(raw);

    QTextDocument document;
    docs::load(document, name, docs::kPlainText);
    QCOMPARE(document.toPlainText(), QStringLiteral("plain words"));
    docs::saveText(document, name);
    // The same file is written, and no other made beside it.
    QCOMPARE(rawEntries(dir.path()), QList<QByteArray>{raw.mid(raw.lastIndexOf('/') + 1)});
    // The same eleven bytes come back, so saving adds no line end and no byte order mark.
    QCOMPARE(fs::readRegularFile(name, 100), QByteArray("plain words"));
    ::unlink(raw.constData()); // QTemporaryDir cannot see it to remove it
}

void TestFileSystem::pathBytesSurviveAQString_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << QByteArray("/tmp/plain.txt");
    QTest::newRow("UTF-8 Tamil") << QByteArray("/tmp/\xe0\xae\x95.txt");
    QTest::newRow("a Latin-1 byte") << QByteArray("/tmp/caf\xe9.txt");
    // c0 af is a slash written in two bytes, which UTF-8 forbids; a lenient decoder would add a
    // folder level. The literal is split because b would otherwise be read as a digit of the hex
    // escape.
    QTest::newRow("an overlong slash") << QByteArray("/tmp/a\xc0\xaf" "b");
    // UTF-8 has no place for surrogates, so these three bytes must come back as they were and not
    // as a replacement character.
    QTest::newRow("an encoded surrogate") << QByteArray("/tmp/\xed\xb2\x80");
    // The first two bytes of a three-byte sequence, like the Tamil letter above without its last
    // byte.
    QTest::newRow("a sequence cut short") << QByteArray("/tmp/\xe0\xae");
    QTest::newRow("every high byte") << [] {
        QByteArray all;
        // The counter is an int because a char could not count up to 0xFF where char is signed.
        for (int b = 0x80; b <= 0xFF; ++b)
            all.append(char(b));
        return all;
    }();
}

void TestFileSystem::pathBytesSurviveAQString()
{
    QFETCH(QByteArray, bytes);
    const QString path = fs::decodePath(bytes);
    // Encoding must undo decoding for every row, valid UTF-8 or not.
    QCOMPARE(fs::encodePath(path), bytes);
    // Qt puts replacement characters for invalid bytes, so a round trip through it that changes
    // nothing means the bytes were valid.
    if (QString::fromUtf8(bytes).toUtf8() == bytes)
        QCOMPARE(path, QString::fromUtf8(bytes)); // valid UTF-8 reads as Qt reads it
}

QTEST_MAIN(TestFileSystem)
#include "tst_file_system.moc"
