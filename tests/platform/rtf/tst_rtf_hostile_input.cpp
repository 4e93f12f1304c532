// Damaged and hostile files: each must give a document (or an error) quickly,
// never crash, hang or take memory out of proportion to the file.
#include "RtfTestSupport.h"
#include "platform/rtf/PageBounds.h"
#include "support/Sanitizers.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>
#include <cctype>

using namespace rtftest;

// The data slots mostly build their input in memory, and the tests then check what rtf::read()
// made of it. Several tests pass the document on to rtf::write(), because values accepted from a
// damaged file could still do harm when written out.
class TestRtfHostileInput : public QObject {
    Q_OBJECT

private slots:
    void finishesWithTheTextThatIsThere_data();
    void finishesWithTheTextThatIsThere();
    void somethingElseIsNotRtf_data();
    void somethingElseIsNotRtf();
    void manyColumnsKeepEveryCellsText();
    void writerNeverOverflows_data();
    void writerNeverOverflows();
    void pageAlwaysHasRoom_data();
    void pageAlwaysHasRoom();
    void crashersFoundByFuzzing_data();
    void crashersFoundByFuzzing();
    void readsAndWritesTenMegabytesInLinearTime();
};

namespace {

// Generous: these inputs take milliseconds; only runaway work comes near it.
constexpr qint64 kTimeLimitMs = 5000 * kSanitizerSlowdown;

QByteArray repeated(const char *piece, int times)
{
    return QByteArray(piece).repeated(times);
}

// The fixed seed gives the same bytes in each run, so a failure can be repeated.
QByteArray garbage(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    // Leaving the bytes uninitialized is fine because the loop below sets each one, with values
    // from 0 to 255.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

} // namespace

// "kept" lists pieces of text that must each be found somewhere in the document. For heavily
// damaged input it names just the part that has to survive, which is often the text before the
// damage.
void TestRtfHostileInput::finishesWithTheTextThatIsThere_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("kept");

    // A reader that called itself for each group would run out of stack at this depth. "after"
    // also shows that the groups are closed correctly on the way back.
    QTest::newRow("a million nested groups")
        << "{\\rtf1 before" + repeated("{", 1000000) + "deep" + repeated("}", 1000000) + " after}"
        << QStringList{"before", "deep", "after"};
    QTest::newRow("a million groups never closed")
        << "{\\rtf1 before" + repeated("{\\b ", 1000000) + "deep" << QStringList{"before", "deep"};
    // \* marks a destination that a reader may skip if it does not know it. The braces inside
    // still have to be counted, or "after" would be lost with the skipped part.
    QTest::newRow("a million nested groups in a skipped destination")
        << "{\\rtf1 before{\\*\\unknown" + repeated("{", 1000000) + "hidden" + repeated("}", 1000000) + "} after}"
        << QStringList{"before", "after"};
    // \bin announces how many raw bytes follow. The count here is about two billion with a few
    // bytes left, so it must be held to the end of the data before anything is copied or reserved.
    QTest::newRow("\\bin longer than the file, in a picture")
        << QByteArray("{\\rtf1 before{\\pict\\pngblip\\bin2000000000 abc}}") << QStringList{"before"};
    // The parameter has twenty digits and does not fit in 64 bits, so reading the number must not
    // overflow either.
    QTest::newRow("\\bin longer than the file, in the body")
        << QByteArray("{\\rtf1 before\\bin99999999999999999999 xyz}") << QStringList{"before"};
    // A negative count must not move the reading position backwards, which could read the same
    // bytes for ever.
    QTest::newRow("negative \\bin") << QByteArray("{\\rtf1 before\\bin-5 after}") << QStringList{"before", "after"};
    // Covers values outside 16 bits, zero, a missing number and -1. Each is followed by a "?" as
    // fallback, and the letters between them must survive.
    QTest::newRow("invalid \\u values")
        << QByteArray("{\\rtf1 a\\u99999999 ?b\\u-99999 ?c\\u0 ?d\\u ?e\\u-1 ?f}") << QStringList{"a", "b", "c", "d", "e", "f"};
    QTest::newRow("\\uc far larger than any fallback")
        << QByteArray("{\\rtf1 a\\uc999999999\\u8222 ?\\par after}") << QStringList{"a", "after"};
    // Some of these lie just outside 32 bits: 2147483648 is one above the largest int and
    // -2147483649 one below the smallest.
    QTest::newRow("enormous control word parameters")
        << QByteArray("{\\rtf1 \\fs99999999999999999999 \\li-99999999999999 \\sb2147483648 \\cellx9999999999999 "
                      "\\paperw99999999999999 \\cf999999999 \\highlight-2147483649 \\f2147483648 \\tx99999999999 text\\par}")
        << QStringList{"text"};
    QTest::newRow("control word of a million letters")
        << "{\\rtf1 before\\" + repeated("a", 1000000) + " after}" << QStringList{"before", "after"};
    QTest::newRow("cut off inside a picture")
        << QByteArray("{\\rtf1 before{\\pict\\pngblip 89504e470d0a1a0a0000000d4948") << QStringList{"before"};
    QTest::newRow("cut off after a backslash") << QByteArray("{\\rtf1 before\\") << QStringList{"before"};
    QTest::newRow("cut off inside \\'x") << QByteArray("{\\rtf1 before\\'4") << QStringList{"before"};
    // The first closing brace ends the document, so "after" is not listed as text that must be
    // kept.
    QTest::newRow("more closing braces than opening")
        << QByteArray("{\\rtf1 before}}}}}} after") << QStringList{"before"};
    // The valid header gets this past the format check, so the parser itself has to work through 1
    // MiB of random bytes.
    QTest::newRow("binary garbage after the header") << "{\\rtf1 before " + garbage(1 << 20, 7) << QStringList{"before"};
    // Each entry defines font 1 again, so the table is long but has one font number in it.
    QTest::newRow("a hundred thousand fonts")
        << "{\\rtf1{\\fonttbl" + repeated("{\\f1\\fcharset204 X;}", 100000) + "}text}" << QStringList{"text"};
    QTest::newRow("a hundred thousand table rows without \\cell")
        << "{\\rtf1 " + repeated("\\trowd\\cellx100\\intbl x\\row", 100000) + "\\pard end}" << QStringList{"end"};
    // rawText() puts "\n" between paragraphs, and each cell is one. Finding "last\ncell\nend"
    // therefore shows that the final row kept its order, with no empty paragraph between its cells
    // or after the table.
    QTest::newRow("twenty thousand table rows")
        << "{\\rtf1 " + repeated("\\trowd\\cellx100\\cellx200\\pard\\intbl a\\cell b\\cell\\row\n", 19999)
               + "\\trowd\\cellx100\\cellx200\\pard\\intbl last\\cell cell\\cell\\row\\pard end}"
        << QStringList{"last\ncell\nend"};
    QTest::newRow("ten thousand page breaks")
        << "{\\rtf1 a" + repeated("\\page", 10000) + " b}" << QStringList{"a", "b"};
    QTest::newRow("three hundred thousand broken \\' escapes")
        << "{\\rtf1 before" + repeated("\\'", 300000) + " after}" << QStringList{"before", "after"};
    // "azaz" can be found only if the two broken escapes between a and z leave nothing behind,
    // neither a character nor a swallowed letter.
    QTest::newRow("broken \\' escapes between every letter")
        << "{\\rtf1 " + repeated("a\\'\\'z", 200000) + "}" << QStringList{"azaz"};
    // The wanted size is enormous and the two data bytes are no PNG image, so no memory may be set
    // aside from the stated size alone.
    QTest::newRow("thousand pictures of garbage")
        << "{\\rtf1 a" + repeated("{\\pict\\pngblip\\picwgoal999999999\\pichgoal999999999 ffff}", 1000) + " b}"
        << QStringList{"a", "b"};
}

void TestRtfHostileInput::finishesWithTheTextThatIsThere()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, kept);
    QElapsedTimer timer;
    timer.start();
    QTextDocument document;
    const rtf::ReadResult result = rtf::read(data, document);
    // Checked right after reading, so the limit covers rtf::read() and not the round trip below.
    // On failure the message gives the time in milliseconds.
    QVERIFY2(timer.elapsed() < kTimeLimitMs, qPrintable(QString::number(timer.elapsed())));
    // Damage inside a file that starts as RTF is not an error; the error is for data that is not
    // RTF, as in somethingElseIsNotRtf().
    QVERIFY(result.error.isEmpty());
    const QString text = rawText(document);
    for (const QString &word : kept)
        QVERIFY2(text.contains(word), qPrintable(word));
    // What we read we can write, and read again.
    QTextDocument again;
    QVERIFY(rtf::read(rtf::write(document), again).error.isEmpty());
    QCOMPARE(rawText(again), text);
}

void TestRtfHostileInput::somethingElseIsNotRtf_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("plain text") << QByteArray("Hello {world}");
    QTest::newRow("binary garbage") << garbage(4096, 3);
    QTest::newRow("just a brace") << QByteArray("{");
}

// The document is filled first to show that a refused file leaves the old content in place.
void TestRtfHostileInput::somethingElseIsNotRtf()
{
    QFETCH(QByteArray, data);
    QTextDocument document;
    document.setPlainText(QStringLiteral("unchanged"));
    const rtf::ReadResult result = rtf::read(data, document);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(document.toPlainText(), QStringLiteral("unchanged"));
}

// Puts 10000 cells in one row. The table is held to 64 columns, but the text of the cells beyond
// that must not be dropped.
void TestRtfHostileInput::manyColumnsKeepEveryCellsText()
{
    QByteArray data = "{\\rtf1 \\trowd" + repeated("\\cellx100", 10000) + "\\pard\\intbl ";
    for (int i = 0; i < 10000; ++i)
        data += "c" + QByteArray::number(i) + "\\cell ";
    data += "\\row\\pard after}";
    QElapsedTimer timer;
    timer.start();
    QTextDocument document;
    const rtf::ReadResult result = rtf::read(data, document);
    QVERIFY(timer.elapsed() < kTimeLimitMs);
    QTextTable *table = firstTable(document);
    QVERIFY(table);
    QCOMPARE(table->columns(), 64);
    // The reader changed the table's shape, so it has to report a warning.
    QVERIFY(!result.warnings.isEmpty());
    // Empty paragraphs are left out, so the count is 10000 cell texts plus "after", 10001 in all.
    // Finding c9999 at index 9999 shows that no earlier text is missing or doubled.
    const QStringList words = rawText(document).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(words.size(), 10001);
    QCOMPARE(words.at(9999), QStringLiteral("c9999"));
    QCOMPARE(words.last(), QStringLiteral("after"));
}

namespace {

// Every number after the control word `word` in `rtf`.
QList<long long> numbersAfter(const QByteArray &rtf, const QByteArray &word)
{
    QList<long long> numbers;
    const QByteArray marker = "\\" + word;
    // Searching again from at + 1 finds each later marker, including those whose number is
    // skipped.
    for (qsizetype at = rtf.indexOf(marker); at >= 0; at = rtf.indexOf(marker, at + 1)) {
        qsizetype end = at + marker.size();
        // A digit or minus sign must follow the marker directly, so longer control words are
        // passed over: for "li", \li720 gives 720 while \line gives nothing. The cast to uchar is
        // needed because std::isdigit() is undefined for negative char values.
        if (end < rtf.size() && (rtf.at(end) == '-' || std::isdigit(uchar(rtf.at(end))))) {
            // The first character is already accepted and may be a minus sign, which the digit
            // loop would stop at.
            qsizetype stop = end + 1;
            while (stop < rtf.size() && std::isdigit(uchar(rtf.at(stop))))
                ++stop;
            numbers.append(rtf.mid(end, stop - end).toLongLong());
        }
    }
    return numbers;
}

} // namespace

// Each row names one control word and the lowest and highest number that the written file may
// carry after it, both included.
void TestRtfHostileInput::writerNeverOverflows_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<long long>("low");
    QTest::addColumn<long long>("high");

    // Twips: nothing the writer puts out is wider than 64 columns of the
    // widest paper, or reaches into a margin further than a page is wide.
    const long long widest = 64LL * rtf::kMaxPaper;
    // Copied as they are, these edges would jump from right to left and back. The lower limit of 1
    // also rules out a first cell without width.
    QTest::newRow("\\cellx of plus and minus a billion, alternating")
        << QByteArray("{\\rtf1\\trowd\\cellx1000000000\\cellx-1000000000\\cellx1000000000\\cellx-1000000000"
                      "\\intbl a\\cell b\\cell c\\cell d\\cell\\row}")
        << QByteArray("cellx") << 1LL << widest;
    QTest::newRow("\\cellx at the limits of a parameter")
        << QByteArray("{\\rtf1\\trowd\\cellx-99999999999\\cellx99999999999\\intbl a\\cell b\\cell\\row}")
        << QByteArray("cellx") << 1LL << widest;
    QTest::newRow("\\li of a billion") << QByteArray("{\\rtf1\\li1000000000 text\\par}") << QByteArray("li")
                                    << -1LL * rtf::kMaxPaper << 1LL * rtf::kMaxPaper;
    QTest::newRow("\\fi of minus a billion") << QByteArray("{\\rtf1\\fi-1000000000 text\\par}") << QByteArray("fi")
                                          << -1LL * rtf::kMaxPaper << 1LL * rtf::kMaxPaper;
    QTest::newRow("\\tx of a billion") << QByteArray("{\\rtf1\\tx1000000000 text\\par}") << QByteArray("tx")
                                    << 0LL << 1LL * rtf::kMaxPaper;
}

void TestRtfHostileInput::writerNeverOverflows()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, word);
    QFETCH(long long, low);
    QFETCH(long long, high);
    QTextDocument document;
    QVERIFY(rtf::read(data, document).error.isEmpty());
    const QByteArray written = rtf::write(document);
    const QList<long long> numbers = numbersAfter(written, word);
    // Without this check the loop below would pass with nothing to test if the writer left the
    // control word out.
    QVERIFY2(!numbers.isEmpty(), written.constData());
    for (long long n : numbers)
        QVERIFY2(n >= low && n <= high, qPrintable(QStringLiteral("\\%1%2").arg(QString::fromLatin1(word)).arg(n)));
    if (word == "cellx") {
        // Equal edges fail too, as they would make a column without width. The numbers come from
        // the whole file, so this holds only for input that gives a single table row, because the
        // edges start again from the left in the next one.
        for (qsizetype i = 1; i < numbers.size(); ++i)
            QVERIFY2(numbers.at(i) > numbers.at(i - 1), "cell edges go left to right");
    }
}

// The words go directly after the RTF header, and sizes a row does not set keep the reader's
// defaults.
void TestRtfHostileInput::pageAlwaysHasRoom_data()
{
    QTest::addColumn<QByteArray>("words");

    QTest::newRow("\\paperw0") << QByteArray("\\paperw0");
    QTest::newRow("\\paperh-1") << QByteArray("\\paperh-1");
    QTest::newRow("\\paperw of a billion") << QByteArray("\\paperw1000000000\\paperh1000000000");
    QTest::newRow("\\margl20000") << QByteArray("\\margl20000");
    // The side margins add up to 180000 on paper 3000 wide, so the margins have to shrink until
    // room for text is left.
    QTest::newRow("every margin larger than the paper")
        << QByteArray("\\paperw3000\\paperh3000\\margl90000\\margr90000\\margt90000\\margb90000");
    QTest::newRow("negative margins") << QByteArray("\\margl-5000\\margt-1");
}

void TestRtfHostileInput::pageAlwaysHasRoom()
{
    QFETCH(QByteArray, words);
    QTextDocument document;
    const rtf::ReadResult result = rtf::read("{\\rtf1" + words + " text\\par}", document);
    QVERIFY(result.error.isEmpty());
    const rtf::PageSetup &page = result.page;
    QVERIFY(page.paperWidth >= rtf::kMinPaper && page.paperWidth <= rtf::kMaxPaper);
    QVERIFY(page.paperHeight >= rtf::kMinPaper && page.paperHeight <= rtf::kMaxPaper);
    QVERIFY(page.marginLeft >= 0 && page.marginRight >= 0 && page.marginTop >= 0 && page.marginBottom >= 0);
    // Limits on paper and margins taken separately would not be enough: two valid margins can
    // still meet in the middle, so the space between them is checked as well.
    QVERIFY(page.paperWidth - page.marginLeft - page.marginRight >= rtf::kMinTextExtent);
    QVERIFY(page.paperHeight - page.marginTop - page.marginBottom >= rtf::kMinTextExtent);
    QVERIFY(rawText(document).contains(QLatin1String("text")));
}

// Makes a row for each file in the directory, so a new crasher becomes a test by being put there.
// Sorting by name keeps the order of the rows stable.
void TestRtfHostileInput::crashersFoundByFuzzing_data()
{
    QTest::addColumn<QString>("file");
    const QDir dir(QStringLiteral(FUZZ_CRASHERS "/rtf"));
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
    // The empty path stands for an empty directory, and crashersFoundByFuzzing() turns it into a
    // skip.
    if (dir.entryList(QDir::Files).isEmpty())
        QTest::newRow("no crasher found yet") << QString();
}

void TestRtfHostileInput::crashersFoundByFuzzing()
{
    QFETCH(QString, file);
    if (file.isEmpty())
        QSKIP("the fuzzer has not found a crasher");
    QTextDocument document;
    QElapsedTimer timer;
    timer.start();
    QFile crasher(file);
    QVERIFY(crasher.open(QIODevice::ReadOnly));
    // The result is not checked, since such a file may rightly end in an error. What counts is
    // that the call returns within the limit.
    rtf::read(crasher.readAll(), document);
    QVERIFY(timer.elapsed() < kTimeLimitMs);
    QTextDocument again;
    // Whatever the read left in the document must still be written as RTF that can be read again.
    QVERIFY(rtf::read(rtf::write(document), again).error.isEmpty());
}

void TestRtfHostileInput::readsAndWritesTenMegabytesInLinearTime()
{
    // Text-heavy, the way a long book is written: runs in a glyph font and in
    // an English font, formatting groups, a paragraph every few lines.
    QByteArray paragraph = "\\pard\\plain\\qj\\li720\\sa120{\\f1\\fs48 "
                           "\\'e8\\'66\\'84 \\'a1\\'b2\\'c3 glyph text of a Tamil novel, \\'e8\\'66 }"
                           "{\\f0\\fs24\\b English words} and {\\i some italic words} in the same paragraph,"
                           " \\u2972? with Unicode too.\\par\n";
    // The font numbers must match the paragraph above, which uses \f1 for the glyph runs and \f0
    // for the English ones.
    QByteArray data = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
                      "{\\f1\\fnil\\fcharset0 QUILLO Tamil;}}\n";
    // The division drops the remainder, so the repeated part is at most 10 MiB. The same
    // expression gives the expected number of paragraphs below.
    data += paragraph.repeated(10 * 1024 * 1024 / paragraph.size());
    data += "}";

    QElapsedTimer timer;
    timer.start();
    QTextDocument document;
    const rtf::ReadResult result = rtf::read(data, document);
    // restart() returns the time so far and sets the clock back to zero, so reading and writing
    // are measured apart. The minimum of 1 ms keeps the rates below from dividing by zero.
    const qint64 readMs = std::max<qint64>(timer.restart(), 1);
    const QByteArray written = rtf::write(document);
    const qint64 writeMs = std::max<qint64>(timer.elapsed(), 1);
    qInfo("read %.1f MB in %lld ms (%.1f MB/s); wrote %.1f MB in %lld ms (%.1f MB/s)", data.size() / 1048576.0,
          readMs, data.size() / 1048576.0 / (readMs / 1000.0), written.size() / 1048576.0, writeMs,
          written.size() / 1048576.0 / (writeMs / 1000.0));
    QVERIFY(result.warnings.isEmpty());
    // The last \par opens one more, empty paragraph, hence the + 1.
    QCOMPARE(document.blockCount(), int(10 * 1024 * 1024 / paragraph.size()) + 1);
    // Both steps get the limit used for the small inputs. Work that grew with the square of the
    // size would be expected to pass it at 10 MiB.
    QVERIFY2(readMs < kTimeLimitMs && writeMs < kTimeLimitMs, "reading or writing is not linear");
}

QTEST_MAIN(TestRtfHostileInput)
#include "tst_rtf_hostile_input.moc"
