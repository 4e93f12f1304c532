// The recent-files list: its keys in the settings store and the submenu state
// the editor mirrors onto the File menu.
#include "platform/SettingsStore.h"
#include "shell/files/RecentFiles.h"

#include <QtTest>
#include <memory>

using shell::files::RecentFiles;

// Drives RecentFiles on a settings store kept in an ini file and checks both sides of it: the
// values under its keys and the menu entries it holds in memory. init() gives each test function
// and data row a fresh store. store() and stored() go to the keys directly, so a test can prepare
// or read the list without the loading and adding code it is testing.
class TestRecentFiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void adding_data();
    void adding();
    void firstStartShowsOneEmptyDisabledEntry();
    void firstOpenShowsOneFile();
    void entriesStayVisibleOnceShown();
    void aFileAddedByAnotherProcessIsKept();

private:
    // Declared before store_, so it is destroyed after it: the folder still exists while the store
    // is being torn down.
    QTemporaryDir dir_;
    std::unique_ptr<platform::SettingsStore> store_;
    QStringList stored() const;
    void store(const QStringList &paths);
};

void TestRecentFiles::init()
{
    QVERIFY(dir_.isValid());
    // One file per function and row, for example "adding" and "newest first" give "addingnewest
    // first.ini". A test without data has a null tag, which adds nothing to the name.
    const QString ini = dir_.filePath(QString::fromLatin1(QTest::currentTestFunction())
                                      + QString::fromLatin1(QTest::currentDataTag()) + ".ini");
    QFile::remove(ini);
    store_ = std::make_unique<platform::SettingsStore>(ini);
}

QStringList TestRecentFiles::stored() const
{
    QStringList paths;
    // Reads every slot, written or not, so the result has kCount elements and the expected lists
    // must spell out the empty ones at the end.
    for (int i = 0; i < RecentFiles::kCount; ++i)
        paths.append(store_->GetSetting(RecentFiles::key(i)));
    return paths;
}

void TestRecentFiles::store(const QStringList &paths)
{
    // Writes only as many slots as it is given and leaves the others alone. Emptying the list
    // therefore takes four empty strings, not an empty QStringList.
    for (int i = 0; i < paths.size(); ++i)
        store_->SaveSetting(RecentFiles::key(i), paths.at(i));
}

void TestRecentFiles::adding_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QStringList>("after");

    const QStringList four{"/d/a.rtf", "/d/b.rtf", "/d/c.rtf", "/d/d.rtf"};
    QTest::newRow("into an empty list") << QStringList{"", "", "", ""} << "/d/a.rtf"
                                        << QStringList{"/d/a.rtf", "", "", ""};
    QTest::newRow("newest first") << QStringList{"/d/a.rtf", "", "", ""} << "/d/b.rtf"
                                  << QStringList{"/d/b.rtf", "/d/a.rtf", "", ""};
    QTest::newRow("already third: order unchanged") << four << "/d/c.rtf" << four;
    QTest::newRow("already first: order unchanged") << four << "/d/a.rtf" << four;
    QTest::newRow("a fifth drops the fourth")
        << four << "/d/e.rtf" << QStringList{"/d/e.rtf", "/d/a.rtf", "/d/b.rtf", "/d/c.rtf"};
    QTest::newRow("case differs: a new entry")
        << QStringList{"C:\\A.RTF", "", "", ""} << "c:\\a.rtf" << QStringList{"c:\\a.rtf", "C:\\A.RTF", "", ""};
    // The shift goes by position and does not close gaps: the empty slot 1 moves to 2, /d/c.rtf
    // moves from 2 to 3, and the old slot 3 drops out.
    QTest::newRow("a gap in the list moves down with the rest")
        << QStringList{"/d/a.rtf", "", "/d/c.rtf", ""} << "/d/e.rtf"
        << QStringList{"/d/e.rtf", "/d/a.rtf", "", "/d/c.rtf"};
}

void TestRecentFiles::adding()
{
    QFETCH(QStringList, before);
    QFETCH(QString, added);
    QFETCH(QStringList, after);

    store(before);
    RecentFiles recent(*store_);
    recent.LoadRecentFiles();
    recent.AddRecentFile(added);
    QCOMPARE(stored(), after);
    // The entries must match the store straight after AddRecentFile, with no second load in
    // between.
    for (int i = 0; i < RecentFiles::kCount; ++i) {
        QCOMPARE(recent.entries()[i].caption, after.at(i));
        QCOMPARE(recent.entries()[i].enabled, !after.at(i).isEmpty());
    }
}

void TestRecentFiles::firstStartShowsOneEmptyDisabledEntry()
{
    RecentFiles recent(*store_);
    recent.LoadRecentFiles();
    QVERIFY(recent.submenuVisible());
    QVERIFY(recent.entries()[0].visible);
    QVERIFY(!recent.entries()[0].enabled);
    QCOMPARE(recent.entries()[0].caption, QString());
    for (int i = 1; i < RecentFiles::kCount; ++i)
        QVERIFY2(!recent.entries()[i].visible, qPrintable(QString::number(i)));
}

void TestRecentFiles::firstOpenShowsOneFile()
{
    RecentFiles recent(*store_);
    recent.LoadRecentFiles();
    recent.AddRecentFile(QStringLiteral("/d/a.rtf"));
    QCOMPARE(recent.entries()[0].caption, QStringLiteral("/d/a.rtf"));
    QVERIFY(recent.entries()[0].visible && recent.entries()[0].enabled);
    QVERIFY(!recent.entries()[1].visible);
    QVERIFY(recent.submenuVisible());
}

void TestRecentFiles::entriesStayVisibleOnceShown()
{
    store({"/d/a.rtf", "/d/b.rtf", "/d/c.rtf", "/d/d.rtf"});
    RecentFiles recent(*store_);
    recent.LoadRecentFiles();
    for (const auto &entry : recent.entries())
        QVERIFY(entry.visible && entry.enabled);

    // The list emptied behind the menu's back (the user cleared the settings).
    store({"", "", "", ""});
    // The same object loads again, which is the point: a new one on this empty store would show
    // only entry 0, as on a first start.
    recent.LoadRecentFiles();
    for (const auto &entry : recent.entries()) {
        QVERIFY(entry.visible);
        QVERIFY(!entry.enabled);
        QCOMPARE(entry.caption, QString());
    }
    QVERIFY(recent.submenuVisible());
}

void TestRecentFiles::aFileAddedByAnotherProcessIsKept()
{
    RecentFiles first(*store_), second(*store_);
    first.LoadRecentFiles();
    second.LoadRecentFiles();
    first.AddRecentFile(QStringLiteral("/d/a.rtf"));
    // The second object loaded while the list was still empty. If it added to that old copy, the
    // store would end as /d/b.rtf alone, so it has to take in what the store holds now.
    second.AddRecentFile(QStringLiteral("/d/b.rtf"));
    QCOMPARE(stored(), (QStringList{"/d/b.rtf", "/d/a.rtf", "", ""}));
}

QTEST_GUILESS_MAIN(TestRecentFiles)
#include "tst_recent_files.moc"
