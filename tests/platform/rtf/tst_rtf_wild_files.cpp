// Files shaped the way other word processors write them (one fixture per
// habit): glyph bytes in their many spellings, and structure that a reader
// of only our own files would lose.
#include "RtfTestSupport.h"
#include "platform/rtf/DocumentObjects.h"

#include <QTextCursor>
#include <QTextImageFormat>
#include <QtTest>

using namespace rtftest;

// Each test reads fixture files from disk into an empty document and checks the text first, then
// the formats, tables or pictures that came with it. Nothing is written back, so these tests hold
// the reader to other programs' spellings on their own. A row usually stands for one such
// spelling, and rows that share a body must give the same kind of result from different RTF. The
// tests share no state, and a new habit needs only a fixture and a row.
class TestRtfWildFiles : public QObject {
    Q_OBJECT

private slots:
    void glyphRunsComeBackAsBytes_data();
    void glyphRunsComeBackAsBytes();
    void textIsKept_data();
    void textIsKept();
    void pageBreaks_data();
    void pageBreaks();
    void highlightBecomesBackground_data();
    void highlightBecomesBackground();
    void hyperlinkKeepsTextAndTarget_data();
    void hyperlinkKeepsTextAndTarget();
    void tablesKeepTheirShape_data();
    void tablesKeepTheirShape();
    void pictures_data();
    void pictures();
    void unknownFontKeepsTextAndFollowingFonts();
};

void TestRtfWildFiles::glyphRunsComeBackAsBytes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("LibreOffice \\uN\\'xx, undefined bytes with ? fallback")
        << "lo-unicode-fallback.rtf" << codes({0x84, 0x81, 0x8D, 0x8F, 0x90, 0x9D, 0xE8, 0x20, 'a', 'b'});
    QTest::newRow("AbiWord \\uc1\\uN and bare \\'xx")
        << "abiword-uc1.rtf" << codes({0x84, 0x81, 0xA1, 0x80, 0xFF});
    // RTF's control symbols for a no-break space and an optional hyphen must come back as bytes
    // 0xA0 and 0xAD in a glyph font, where those codes are glyphs like the rest.
    QTest::newRow("control symbols stand for glyph bytes")
        << "glyph-control-symbols.rtf" << codes({'a', 0xA0, 'b', 0xAD, 'c', 0x7F, 'd', '-', 'e'});
    QTest::newRow("\\uc is scoped to its group")
        << "uc-scoped-to-group.rtf" << codes({0x84, 'x', 0x84, 'y'});
    QTest::newRow("\\fcharset2 font with U+F0xx")
        << "symbol-charset-glyphs.rtf" << codes({0x84, 0xE8, 'A', 0xE1});
}

void TestRtfWildFiles::glyphRunsComeBackAsBytes()
{
    QFETCH(QString, file);
    QFETCH(QList<int>, expected);
    QTextDocument document;
    const rtf::ReadResult result = rtf::read(fixture(file), document);
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    // Only the first paragraph is compared. Its codes are numbers, so a failure shows which glyph
    // went wrong even where the font has no readable letter.
    QCOMPARE(glyphCodes(document.begin().text()), expected);
}

void TestRtfWildFiles::textIsKept_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    // The expected texts end in a newline because the last \\par closes its paragraph and leaves
    // an empty one behind it. Header text must not appear, wherever the file keeps it.
    QTest::newRow("header inside {\\*\\pgdsctbl} and \\header stays out of the body")
        << "header-in-pgdsctbl.rtf" << "Body\n";
    // The number and its tab are kept as ordinary text, and the item held inside the same group
    // must not be thrown away with them.
    QTest::newRow("{\\listtext} holding the item's text and \\par")
        << "listtext-holds-item.rtf" << "1.\tfirst item\n2.\tsecond item\nafter\n";
    // One byte means different letters in different code pages: 0xE1 is alpha in Windows-1253 and
    // an accented a in Windows-1252. The reader must change code page with each font, not use one
    // for the whole file.
    QTest::newRow("code page chosen per font by \\fcharset")
        << "codepage-per-font.rtf" << QStringLiteral("café При α\n");
    // A table at the very start still has the document's first (empty) paragraph before it.
    QTest::newRow("nested table read flat, every cell's text kept")
        << "nested-table.rtf" << "\nouter1\ninner1\ninner2\n\nouter2\nafter\n";
}

void TestRtfWildFiles::textIsKept()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QTextDocument document;
    const rtf::ReadResult result = rtf::read(fixture(file), document);
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    // The whole text is compared, so extra paragraphs and stray words fail as well as lost ones.
    QCOMPARE(rawText(document), expected);
}

void TestRtfWildFiles::pageBreaks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("breakBefore");
    QTest::newRow("LibreOffice \\pagebb") << "page-break-before.rtf" << "first\nsecond\nthird\n"
                                          << QStringList{QStringLiteral("second")};
    // Qt can break a page only before a block. A \\page in the middle of a paragraph therefore has
    // to start a new block, and that block carries the break.
    QTest::newRow("AbiWord {\\page }, after a paragraph and inside one")
        << "abiword-page-group.rtf" << "first\nsecond one\nthird\n"
        << QStringList{QStringLiteral("second one"), QStringLiteral("third")};
}

void TestRtfWildFiles::pageBreaks()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QStringList, breakBefore);
    QTextDocument document;
    rtf::read(fixture(file), document);
    QCOMPARE(rawText(document), text);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The policy is a set of flags, so the bit is tested instead of comparing the whole value.
        const bool breaks = block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        // Each block is checked both ways. The empty one at the end is not in the list, so a break
        // that slides on to it fails.
        QCOMPARE(breaks, breakBefore.contains(block.text()));
    }
}

void TestRtfWildFiles::highlightBecomesBackground_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("LibreOffice \\chcbpat") << "highlight-chcbpat.rtf";
    QTest::newRow("AbiWord \\highlight") << "highlight-abiword.rtf";
}

void TestRtfWildFiles::highlightBecomesBackground()
{
    QFETCH(QString, file);
    QTextDocument document;
    rtf::read(fixture(file), document);
    QCOMPARE(rawText(document), QStringLiteral("marked plain\n"));
    QCOMPARE(formatAt(document, QStringLiteral("marked")).background().color(), QColor(255, 255, 0));
    // The property itself must be absent. Comparing colours would not do, since a white brush left
    // on plain text looks the same on paper but is still a background.
    QVERIFY(!formatAt(document, QStringLiteral("plain")).hasProperty(QTextFormat::BackgroundBrush));
}

void TestRtfWildFiles::hyperlinkKeepsTextAndTarget_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("href");
    // A star tells readers to skip a group they do not know. Here the group holds the visible link
    // text, so skipping it would lose words from the sentence.
    QTest::newRow("AbiWord starred \\fldrslt") << "hyperlink-starred-fldrslt.rtf" << "https://example.org/a";
    QTest::newRow("plain \\fldrslt") << "hyperlink-fldrslt.rtf" << "https://example.org/b";
}

void TestRtfWildFiles::hyperlinkKeepsTextAndTarget()
{
    QFETCH(QString, file);
    QFETCH(QString, href);
    QTextDocument document;
    rtf::read(fixture(file), document);
    // The target must not show up in the text: it belongs to the anchor format only.
    QCOMPARE(rawText(document), QStringLiteral("see link text.\n"));
    QCOMPARE(formatAt(document, QStringLiteral("link text")).anchorHref(), href);
    // The full stop comes straight after the link, so this catches an anchor that is not closed
    // with its field.
    QVERIFY(!formatAt(document, QStringLiteral(".")).isAnchor());
}

void TestRtfWildFiles::tablesKeepTheirShape_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("cells"); // row by row, paragraphs of a cell joined by '\n'
    QTest::addColumn<QString>("after");
    QTest::newRow("rows with \\trowd, \\cellx, \\cell, \\row")
        << "table-rows.rtf" << 2 << 2 << QStringList{"a1", "b1", "a2", "b2\nmore"} << "after";
    // A merged cell is the cell at each place it covers.
    QTest::newRow("merged cells stay merged, across and down")
        << "merged-cells.rtf" << 2 << 3 << QStringList{"a", "a", "b", "c", "d", "b"} << "after";
    // The nested table adds neither rows nor columns to the outer one. Its texts become paragraphs
    // of the first cell, and the newline at the end stands for an empty paragraph after them.
    QTest::newRow("nested table inside the outer cell")
        << "nested-table.rtf" << 1 << 2 << QStringList{"outer1\ninner1\ninner2\n", "outer2"} << "after";
}

void TestRtfWildFiles::tablesKeepTheirShape()
{
    QFETCH(QString, file);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QStringList, cells);
    QFETCH(QString, after);
    QTextDocument document;
    rtf::read(fixture(file), document);
    QTextTable *table = firstTable(document);
    QVERIFY(table);
    QCOMPARE(table->rows(), rows);
    QCOMPARE(table->columns(), columns);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            QTextCursor cursor = table->cellAt(r, c).firstCursorPosition();
            // The selection runs from the cell's first position to its last and so takes in each
            // of its paragraphs. Qt joins them with U+2029 in selectedText, which is changed to a
            // newline to match the rows.
            cursor.setPosition(table->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
            // The list is read row by row: in the merged table, row 1 and column 2 give index 1 *
            // 3 + 2 = 5, "b" again, because the cell from the row above reaches down to it.
            QCOMPARE(cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')),
                     cells.at(r * columns + c));
        }
    }
    QTextCursor below = table->lastCursorPosition();
    below.movePosition(QTextCursor::NextBlock);
    QCOMPARE(below.block().text(), after);
}

void TestRtfWildFiles::pictures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    // These are the stored pixels, while the next column is the size on the page. The two are
    // checked apart because a file may scale a picture.
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QSizeF>("shown");
    QTest::addColumn<bool>("placeholder");
    // The same picture is in the file twice, for newer and older readers. Just one U+FFFC is
    // expected, so taking both groups fails.
    QTest::newRow("{\\*\\shppict} taken, {\\nonshppict} skipped")
        << "shppict-and-nonshppict.rtf" << QStringLiteral("see \uFFFC here\n") << QSize(4, 2) << QSizeF(40, 20) << false;
    // After \\bin come raw bytes, as many as its number says. They may hold braces or backslashes,
    // so they have to be counted off and not parsed.
    QTest::newRow("picture data as \\bin") << "picture-bin.rtf" << QStringLiteral("see \uFFFC here\n") << QSize(4, 2)
                                            << QSizeF(40, 20) << false;
    QTest::newRow("metafile kept as a placeholder") << "metafile-placeholder.rtf" << QStringLiteral("see \uFFFChere\n")
                                                    << QSize(16, 16) << QSizeF(96, 48) << true;
}

void TestRtfWildFiles::pictures()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QSize, pixels);
    QFETCH(QSizeF, shown);
    QFETCH(bool, placeholder);
    QTextDocument document;
    const rtf::ReadResult result = rtf::read(fixture(file), document);
    QCOMPARE(rawText(document), text);
    const QTextImageFormat format = formatAt(document, QStringLiteral("\uFFFC")).toImageFormat();
    QVERIFY(format.isValid());
    QCOMPARE(QSizeF(format.width(), format.height()), shown);
    const QImage image = rtf::decodePicture(rtf::pictureBytes(document, format.name()));
    QCOMPARE(image.size(), pixels);
    // A placeholder has none of the file's own pixels, so the colour is checked only for pictures
    // that were really decoded.
    if (!placeholder)
        QCOMPARE(image.pixelColor(0, 0), QColor(200, 30, 30));
    // A warning must come with the placeholder and must not come with a decoded picture, so the
    // user hears of a loss exactly when there is one.
    QCOMPARE(!result.warnings.isEmpty(), placeholder);
}

void TestRtfWildFiles::unknownFontKeepsTextAndFollowingFonts()
{
    QTextDocument document;
    const rtf::ReadResult result = rtf::read(fixture(QStringLiteral("unknown-font-index.rtf")), document);
    QVERIFY(result.error.isEmpty());
    // The text set in the font that is missing from the table must stay, on both sides of the
    // glyph.
    QCOMPARE(glyphCodes(document.begin().text()), codes({'H', 'e', 'l', 'l', 'o', ' ', 0xE8, 'w', 'o', 'r', 'l', 'd'}));
    // The glyph after it must still get its own font: a missing index must not shift or spoil the
    // lookup of the fonts that follow.
    QCOMPARE(formatAt(document, tamil::glyphsToText("\xe8")).fontFamilies().toStringList(), QStringList{kTamilFont});
}

QTEST_MAIN(TestRtfWildFiles)
#include "tst_rtf_wild_files.moc"
