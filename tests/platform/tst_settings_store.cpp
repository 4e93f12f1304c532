// The settings store: text values, defaults, key names in any case, and a
// settings file that is no file to read or replace.
#include "platform/SettingsStore.h"
#include "support/Files.h"

#include <QElapsedTimer>
#include <QtTest>
#include <sys/stat.h>

// Runs a settings store against real files and checks what comes back through it and what is left
// on disk. Qt Test calls initTestCase first, then the slots in the order they are declared. The
// first four tests share one settings file in Qt's test location, so the test for an empty store
// has to come before those that save "Layout". The tests for odd files and links pass the store a
// path inside a temporary folder of their own, so they neither read nor change that shared file.
class TestSettingsStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsDefaultWhenNothingStored();
    void keyNamesIgnoreCase();
    void valuesSurviveANewStore();
    void storesUnderTheApplicationAndSection();
    void settingsFileThatIsNoFile_data();
    void settingsFileThatIsNoFile();
    void settingsThroughALinkGoToItsFile();
};

// Test mode must be on before the store is asked for its path: in the other order, the removal
// would hit the settings of whoever runs the tests. Removing the file clears values left by an
// earlier run, which would otherwise defeat the test for defaults.
void TestSettingsStore::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QFile::remove(platform::SettingsStore().fileName());
}

void TestSettingsStore::readsDefaultWhenNothingStored()
{
    platform::SettingsStore store;
    QCOMPARE(store.GetSetting(QStringLiteral("Layout"), QStringLiteral("Rom")), QStringLiteral("Rom"));
    // With no default given, a missing key reads as an empty string; QCOMPARE treats null and
    // empty strings as equal.
    QCOMPARE(store.GetSetting(QStringLiteral("Layout")), QString());
}

void TestSettingsStore::keyNamesIgnoreCase()
{
    platform::SettingsStore store;
    store.SaveSetting(QStringLiteral("HinFontSize"), QStringLiteral("24"));
    QCOMPARE(store.GetSetting(QStringLiteral("hinfontsize")), QStringLiteral("24"));
    // A second spelling must overwrite the first entry. If it made a new one, the read below would
    // still find 24 instead of 28.
    store.SaveSetting(QStringLiteral("HINFONTSIZE"), QStringLiteral("28"));
    QCOMPARE(store.GetSetting(QStringLiteral("HinFontSize")), QStringLiteral("28"));
    // A third spelling deletes the entry. The default of 20 differs from both saved values, so
    // getting 20 shows that neither 24 nor 28 is left.
    store.DeleteSetting(QStringLiteral("hinFONTsize"));
    QCOMPARE(store.GetSetting(QStringLiteral("HinFontSize"), QStringLiteral("20")), QStringLiteral("20"));
}

void TestSettingsStore::valuesSurviveANewStore()
{
    {
        platform::SettingsStore store;
        store.SaveSetting(QStringLiteral("Layout"), QStringLiteral("Rem"));
    }
    // The first store is destroyed by now, so the value has to come from what it left behind. The
    // default "Rom" differs from the saved "Rem", so falling back to it fails the test.
    platform::SettingsStore again;
    QCOMPARE(again.GetSetting(QStringLiteral("LAYOUT"), QStringLiteral("Rom")), QStringLiteral("Rem"));
}

void TestSettingsStore::storesUnderTheApplicationAndSection()
{
    platform::SettingsStore store;
    store.SaveSetting(QStringLiteral("Layout"), QStringLiteral("Rem"));
    const QString file = store.fileName();
    QVERIFY2(file.contains(QLatin1String("/Quillora/")) && file.contains(QLatin1String(".qttest")),
             qPrintable(file)); // test mode keeps a real user's settings out of reach
    // Reads the file with plain QSettings to pin the layout on disk: INI format, group "Settings",
    // key spelled as it was saved. The store is still alive here, so the value must be visible
    // without waiting for its destructor.
    QSettings raw(file, QSettings::IniFormat);
    QCOMPARE(raw.value(QStringLiteral("Settings/Layout")).toString(), QStringLiteral("Rem"));
}

void TestSettingsStore::settingsFileThatIsNoFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a pipe") << "pipe";
    QTest::newRow("a link to a pipe") << "link to pipe";
    QTest::newRow("a link to /dev/zero") << "link to /dev/zero";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a file of 64 MB") << "too large";
}

void TestSettingsStore::settingsFileThatIsNoFile()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("Quillora.ini"));
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    // Matches both "pipe" and "link to pipe". The pipe is made under its own name, then either
    // renamed to the settings path or left in place as the link's target.
    if (how.contains(QLatin1String("pipe")))
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    if (how == QLatin1String("pipe"))
        QVERIFY(QFile::rename(pipe, ini));
    else if (how == QLatin1String("link to pipe"))
        QVERIFY(QFile::link(pipe, ini));
    else if (how == QLatin1String("link to /dev/zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), ini));
    else if (how == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Quillora.ini")));
    else {
        // The remaining row, "too large", lands here. Resizing gives a length of 64 << 20 =
        // 67108864 bytes without writing any content from the test.
        QFile big(ini);
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(64 << 20));
    }
    const QFileInfo before(ini);
    // Lists the folder afresh on each call. Hidden and System are needed to see dot files and
    // pipes, so a temporary or lock file left by the store would show up in the second listing.
    const auto entries = [&] {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const QStringList listed = entries();

    QElapsedTimer timer;
    timer.start();
    {
        // The inner scope puts the store's destructor inside the timed part too, so a late write
        // or a slow read there counts. Opening a pipe that has no writer can block, and /dev/zero
        // never reaches an end.
        platform::SettingsStore store(ini);
        QVERIFY(store.inMemoryOnly());
        // Without a usable file the store must still work for its own lifetime, including key
        // names in any case.
        store.SaveSetting(QStringLiteral("Layout"), QStringLiteral("Rem"));
        QCOMPARE(store.GetSetting(QStringLiteral("layout")), QStringLiteral("Rem"));
    }
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    // Whatever it was, it still is: the store wrote nothing in its place.
    const QFileInfo after(ini);
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(after.size(), before.size());
    struct stat st;
    // stat follows links, so this one check covers both the pipe itself and the link to it.
    if (how.contains(QLatin1String("pipe")))
        QVERIFY(::stat(QFile::encodeName(ini).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    QCOMPARE(entries(), listed);
}

void TestSettingsStore::settingsThroughALinkGoToItsFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString real = dir.filePath(QStringLiteral("real.ini"));
    const QString ini = dir.filePath(QStringLiteral("Quillora.ini"));
    QVERIFY(writeBytes(real, "[Settings]\nLayout=Rom\n"));
    // The settings path is only a link. A store that saved by putting a new file at that path
    // would replace the link and leave real.ini with "Rom"; the two checks at the end catch each
    // half of that.
    QVERIFY(QFile::link(real, ini));
    {
        platform::SettingsStore store(ini);
        QVERIFY(!store.inMemoryOnly());
        QCOMPARE(store.GetSetting(QStringLiteral("Layout")), QStringLiteral("Rom"));
        store.SaveSetting(QStringLiteral("Layout"), QStringLiteral("Rem"));
    }
    QVERIFY(QFileInfo(ini).isSymLink());
    QVERIFY(fileBytes(real).contains("Layout=Rem"));
}

// The class is declared in a .cpp file, so its generated meta-object code has to be included
// below.
QTEST_MAIN(TestSettingsStore)
#include "tst_settings_store.moc"
