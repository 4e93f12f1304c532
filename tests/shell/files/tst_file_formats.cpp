// How a file is opened and saved: by the last three letters of its name, then
// by the filter chosen in the Open dialog.
#include "shell/files/FileFormats.h"

#include <QtTest>

using namespace shell::files;

// Checks two mappings by table: formatForPath turns a path into a pair of numbers, load and saved,
// and savedFormatForFilterIndex combines a dialog's filter index with the saved number the name
// gave. Qt Test fills the rows from each _data slot, then runs the slot of the same name once per
// row, so the QFETCH names and types must match the columns.
class TestFileFormats : public QObject {
    Q_OBJECT

private slots:
    void byName_data();
    void byName();
    void byFilterIndex_data();
    void byFilterIndex();
};

void TestFileFormats::byName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("load");
    QTest::addColumn<int>("saved");

    QTest::newRow("rtf") << "/home/a/letter.rtf" << 5 << 0;
    QTest::newRow("Notes.Rtf: case is ignored") << "/home/a/Notes.Rtf" << 5 << 0;
    QTest::newRow("TXT") << "/home/a/LIST.TXT" << 1 << 1;
    QTest::newRow("htm") << "/home/a/page.htm" << 4 << 3;
    // The last three letters here are "tml", which match no format, so the result falls back to 1
    // and 1, while page.htm above gives 4 and 3.
    QTest::newRow("page.html ends in TML: plain text") << "/home/a/page.html" << 1 << 1;
    QTest::newRow("no extension: plain text") << "/home/a/README" << 1 << 1;
    QTest::newRow("rtf without a dot still counts") << "/home/a/artf" << 5 << 0;
    QTest::newRow("a folder named .rtf does not count") << "/home/a.rtf/notes" << 1 << 1;
    QTest::newRow("shorter than three letters") << "tx" << 1 << 1;
    QTest::newRow("empty") << "" << 1 << 1;
}

void TestFileFormats::byName()
{
    QFETCH(QString, path);
    QFETCH(int, load);
    QFETCH(int, saved);
    const FileFormat format = formatForPath(path);
    QCOMPARE(format.load, load);
    QCOMPARE(format.saved, saved);
}

void TestFileFormats::byFilterIndex_data()
{
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<int>("fromName");
    QTest::addColumn<int>("saved");

    // Filters count from 1, but the result is not the index less one: 1 gives 0, 2 gives 1 and 3
    // gives 3.
    QTest::newRow("Rich Text filter makes a .txt save as RTF") << 1 << 1 << 0;
    QTest::newRow("Text filter makes an .rtf save as text") << 2 << 0 << 1;
    QTest::newRow("HyperText filter saves an .htm as HTML, not RTF") << 3 << 3 << 3;
    QTest::newRow("HyperText filter on any file gives HTML") << 3 << 1 << 3;
    // This row and the next two use a different fromName each (3, 0 and 1), so a fixed fallback
    // value could not pass them all.
    QTest::newRow("no dialog shown yet keeps the name's value") << 0 << 3 << 3;
    QTest::newRow("an index no filter has keeps the name's value") << 4 << 0 << 0;
    QTest::newRow("negative index keeps the name's value") << -1 << 1 << 1;
}

void TestFileFormats::byFilterIndex()
{
    QFETCH(int, filterIndex);
    QFETCH(int, fromName);
    QFETCH(int, saved);
    QCOMPARE(savedFormatForFilterIndex(filterIndex, fromName), saved);
}

QTEST_GUILESS_MAIN(TestFileFormats)
#include "tst_file_formats.moc"
