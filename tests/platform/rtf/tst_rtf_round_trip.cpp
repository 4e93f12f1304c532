// Documents written as RTF and read back: text, glyph bytes, formats, tables,
// pictures, tab stops and the page survive our own writer and reader.
#include "RtfTestSupport.h"
#include "platform/rtf/DocumentObjects.h"

#include <QImage>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QtTest>

using namespace rtftest;
// Qt Test carries row values in QVariant, so these types need a metatype before addColumn and
// QFETCH can use them. The macro has to stand outside any namespace and above the first use of the
// type as a column.
Q_DECLARE_METATYPE(rtf::PageSetup)
Q_DECLARE_METATYPE(QList<QTextOption::Tab>)

// Found by QCOMPARE through argument-dependent lookup, for readable failures.
char *toString(const QTextOption::Tab &tab)
{
    // Qt Test frees the returned string itself, which is why it must come from QTest::toString. A
    // left tab at 96 prints as "96 px, kind 0". The delimiter is not printed, so two tabs that
    // differ only there fail with the same text on both sides.
    return QTest::toString(QStringLiteral("%1 px, kind %2").arg(tab.position).arg(int(tab.type)));
}

// Most tests build a document in memory, send it through rtf::write and rtf::read into a second,
// fresh document, and compare the two; the tab stop rows start from RTF source instead. They share
// no state, so they can run singly or in another order. Text is compared before formats, because
// the format helpers find their run or paragraph by its text.
class TestRtfRoundTrip : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls the slot ending in _data once to fill a table, then calls the slot of the same
    // name without the ending once for each row. The two names must stay in step, or the body
    // finds no rows to fetch.
    void everyGlyphByteSurvives_data();
    void everyGlyphByteSurvives();
    void unicodeTextSurvives_data();
    void unicodeTextSurvives();
    void characterFormats_data();
    void characterFormats();
    void paragraphFormats_data();
    void paragraphFormats();
    void tabStopsKeepTheirKinds();
    void tabStopsKeepTheirPlaceOnThePage_data();
    void tabStopsKeepTheirPlaceOnThePage();
    void tableKeepsCellsAndWidths();
    void pictureComesBackAsTheSameImage();
    void pageSetupSurvives_data();
    void pageSetupSurvives();
    void pageIsToldBeforeTheText();
    void writingTwiceGivesTheSameFile();
    void insertPutsTheFileAtTheCursor();
};

namespace {

// The caller owns the returned document; the tests here put it straight into a unique_ptr. The
// copy starts empty, so what it holds afterwards came through the RTF bytes and not from the
// source document.
QTextDocument *roundTrip(const QTextDocument &document, rtf::ReadResult *result = nullptr)
{
    auto *copy = new QTextDocument;
    // A read error is not checked here. It shows only through what the caller compares, or through
    // the result if one was asked for.
    const rtf::ReadResult r = rtf::read(rtf::write(document), *copy);
    if (result)
        *result = r;
    return copy;
}

// A run format with both a glyph font and a size, so that a lost property shows up in the
// comparison. It is returned by value, and everyGlyphByteSurvives changes the family in its own
// copy.
QTextCharFormat glyphFormat()
{
    QTextCharFormat format;
    format.setFontFamilies({kTamilFont});
    format.setFontPointSize(24);
    return format;
}

} // namespace

void TestRtfRoundTrip::everyGlyphByteSurvives_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("Tamil font") << kTamilFont;
    // The first letter differs in case from the usual spelling. The font must still be treated as
    // a glyph font, yet come back spelled as it was given, since the test compares the family name
    // exactly.
    QTest::newRow("Tamil font named in lower case") << QStringLiteral("quillo Kambar");
}

void TestRtfRoundTrip::everyGlyphByteSurvives()
{
    QFETCH(QString, family);
    QByteArray bytes;
    // The counter is an int because an unsigned char could never pass 0xFF and the loop would not
    // end. It gives 224 bytes, 0x20 to 0xFF, among them the braces and the backslash that RTF must
    // escape. Control codes below 0x20 are left out.
    for (int b = 0x20; b <= 0xFF; ++b)
        bytes.append(char(b));
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat format = glyphFormat();
    format.setFontFamilies({family});
    // The document holds text, not bytes, so the codec turns the glyph bytes into characters here,
    // and textToGlyphs undoes that before the comparison below.
    cursor.insertText(tamil::glyphsToText(bytes), format);

    const QByteArray written = rtf::write(document);
    // Glyph bytes go out as bytes, never as \u, so that every reader sees them.
    QVERIFY(!written.contains("\\u8222"));
    // This is the other half of the check above: 8222 is U+201E, the character Windows-1252 gives
    // to byte 0x84. The same glyph must be present in its byte form, so a writer that simply
    // dropped it would fail here.
    QVERIFY(written.contains("\\'84"));
    QTextDocument back;
    const rtf::ReadResult result = rtf::read(written, back);
    QVERIFY(result.error.isEmpty());
    QCOMPARE(tamil::textToGlyphs(rawText(back)), bytes);
    // The search for ABC works because the loop wrote 0x41, 0x42 and 0x43 in a row. The list must
    // hold exactly the one family, so an added fallback font fails too.
    QCOMPARE(formatAt(back, QStringLiteral("ABC")).fontFamilies().toStringList(), QStringList{family});
}

void TestRtfRoundTrip::unicodeTextSurvives_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Unicode Tamil") << QStringLiteral("தமிழ் எழுத்து");
    // Braces and the backslash are RTF's own syntax. Written unescaped, they would open or close a
    // group or start a control word.
    QTest::newRow("braces and backslashes") << QStringLiteral("a{b}c\\d");
    QTest::newRow("characters above U+7FFF") << QStringLiteral("\uFB01 \uE000 \u9000");
    // U+1F600 takes two UTF-16 units, D83D and DE00, so this string is four units long. Both
    // halves must come back, in order and next to each other.
    QTest::newRow("a character outside the BMP") << QString::fromUcs4(U"x\U0001F600y");
    // U+2028 breaks the line inside a paragraph. It must not come back as a new paragraph.
    QTest::newRow("tab and line break") << QStringLiteral("one\ttwo\u2028three");
    // The accented e exists in Latin-1, but the dash, the curly quotes and the euro sign are only
    // in Windows-1252, in the range 0x80 to 0x9F. Reading those bytes as Latin-1 would give
    // control characters.
    QTest::newRow("Latin-1 and Windows-1252") << QStringLiteral("café – “quoted” €");
}

void TestRtfRoundTrip::unicodeTextSurvives()
{
    QFETCH(QString, text);
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("DejaVu Sans")});
    cursor.insertText(text, format);
    std::unique_ptr<QTextDocument> back(roundTrip(document));
    // QTextDocument::toPlainText would turn U+2028 into a newline and a no-break space into a
    // plain one. The row with the line break therefore needs the text as the document stores it.
    QCOMPARE(rawText(*back), text);
}

// Each row gives a property id and the value to set, so one body serves them all. The values are
// compared as QVariants, so the type matters too: enums go in as int and families as a string
// list, the way Qt stores them.
void TestRtfRoundTrip::characterFormats_data()
{
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("bold") << int(QTextFormat::FontWeight) << QVariant(int(QFont::Bold));
    QTest::newRow("italic") << int(QTextFormat::FontItalic) << QVariant(true);
    QTest::newRow("underline") << int(QTextFormat::TextUnderlineStyle) << QVariant(int(QTextCharFormat::SingleUnderline));
    QTest::newRow("strike") << int(QTextFormat::FontStrikeOut) << QVariant(true);
    // RTF counts type sizes in half points, so 13.5 is written as \\fs27. A size rounded to whole
    // points on the way would fail.
    QTest::newRow("size 13.5") << int(QTextFormat::FontPointSize) << QVariant(13.5);
    QTest::newRow("superscript") << int(QTextFormat::TextVerticalAlignment)
                                 << QVariant(int(QTextCharFormat::AlignSuperScript));
    QTest::newRow("subscript") << int(QTextFormat::TextVerticalAlignment)
                               << QVariant(int(QTextCharFormat::AlignSubScript));
    QTest::newRow("colour") << int(QTextFormat::ForegroundBrush) << QVariant(QBrush(QColor(200, 10, 30)));
    QTest::newRow("background") << int(QTextFormat::BackgroundBrush) << QVariant(QBrush(QColor(255, 255, 0)));
    QTest::newRow("hyperlink") << int(QTextFormat::AnchorHref) << QVariant(QStringLiteral("https://example.org/a?b=1"));
    QTest::newRow("font family") << int(QTextFormat::FontFamilies) << QVariant(QStringList{QStringLiteral("Liberation Serif")});
}

void TestRtfRoundTrip::characterFormats()
{
    QFETCH(int, property);
    QFETCH(QVariant, value);
    QTextDocument document;
    QTextCursor cursor(&document);
    // Plain text stands on both sides of the marked run, so the test also sees whether the format
    // stops where the run ends.
    cursor.insertText(QStringLiteral("before "), QTextCharFormat());
    QTextCharFormat format;
    format.setProperty(property, value);
    // An href alone does not make a run an anchor in Qt; the flag is a property of its own. It is
    // set here to make the run a complete link.
    if (property == QTextFormat::AnchorHref)
        format.setAnchor(true);
    cursor.insertText(QStringLiteral("marked"), format);
    cursor.insertText(QStringLiteral(" after"), QTextCharFormat());

    std::unique_ptr<QTextDocument> back(roundTrip(document));
    QCOMPARE(rawText(*back), QStringLiteral("before marked after"));
    QCOMPARE(formatAt(*back, QStringLiteral("marked")).property(property), value);
    // The property may be absent after the run or hold some default. It only must not equal the
    // marked run's value, which would mean the format had leaked onward.
    QVERIFY(formatAt(*back, QStringLiteral("after")).property(property) != value);
}

void TestRtfRoundTrip::paragraphFormats_data()
{
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("centred") << int(QTextFormat::BlockAlignment) << QVariant(int(Qt::AlignHCenter));
    QTest::newRow("right") << int(QTextFormat::BlockAlignment) << QVariant(int(Qt::AlignRight));
    QTest::newRow("justified") << int(QTextFormat::BlockAlignment) << QVariant(int(Qt::AlignJustify));
    // Lengths in this table are pixels at 96 to the inch, and RTF counts twips, 1440 to the inch,
    // so one pixel is 15 twips. 48 becomes 720, and the others also give whole twips, so exact
    // comparison works.
    QTest::newRow("left indent") << int(QTextFormat::BlockLeftMargin) << QVariant(qreal(48));
    QTest::newRow("right indent") << int(QTextFormat::BlockRightMargin) << QVariant(qreal(24));
    QTest::newRow("hanging first line") << int(QTextFormat::TextIndent) << QVariant(qreal(-12));
    QTest::newRow("space before") << int(QTextFormat::BlockTopMargin) << QVariant(qreal(8));
    QTest::newRow("space after") << int(QTextFormat::BlockBottomMargin) << QVariant(qreal(16));
    // RTF can state a page break as a property of the paragraph. It must come back as the policy
    // of the block it stands before, not as an extra empty paragraph.
    QTest::newRow("page break before") << int(QTextFormat::PageBreakPolicy)
                                       << QVariant(int(QTextFormat::PageBreak_AlwaysBefore));
}

void TestRtfRoundTrip::paragraphFormats()
{
    QFETCH(int, property);
    QFETCH(QVariant, value);
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("first"));
    QTextBlockFormat format;
    format.setProperty(property, value);
    // The formatted paragraph sits between two plain ones. The first shows that the format is not
    // applied too early, and the third that it ends with its own paragraph.
    cursor.insertBlock(format);
    cursor.insertText(QStringLiteral("second"));
    // The explicit empty format matters: insertBlock() without an argument would copy the format
    // of the second paragraph, and the last check could not hold.
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(QStringLiteral("third"));

    std::unique_ptr<QTextDocument> back(roundTrip(document));
    QCOMPARE(rawText(*back), QStringLiteral("first\nsecond\nthird"));
    QCOMPARE(blockFormatOf(*back, QStringLiteral("second")).property(property), value);
    QVERIFY(blockFormatOf(*back, QStringLiteral("third")).property(property) != value);
}

void TestRtfRoundTrip::tabStopsKeepTheirKinds()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextBlockFormat format;
    // No indent is set, so the stops need no shift: 48, 144, 240 and 336 px are 720, 2160, 3600
    // and 5040 twips. Comparing tabs covers position, kind and delimiter, so the decimal stop must
    // come back with its point.
    const QList<QTextOption::Tab> tabs = {
        QTextOption::Tab(48, QTextOption::LeftTab),
        QTextOption::Tab(144, QTextOption::CenterTab),
        QTextOption::Tab(240, QTextOption::RightTab),
        QTextOption::Tab(336, QTextOption::DelimiterTab, QLatin1Char('.')),
    };
    format.setTabPositions(tabs);
    cursor.setBlockFormat(format);
    cursor.insertText(QStringLiteral("a\tb\tc\td\t1.5"));

    std::unique_ptr<QTextDocument> back(roundTrip(document));
    QCOMPARE(rawText(*back), QStringLiteral("a\tb\tc\td\t1.5"));
    // The stops belong to the very first block, which exists before anything is read. The reader
    // must format that block too, not only those it inserts.
    QCOMPARE(back->begin().blockFormat().tabPositions(), tabs);
}

void TestRtfRoundTrip::tabStopsKeepTheirPlaceOnThePage_data()
{
    // RTF counts \tx from the margin; Qt counts its stops from the left
    // indent, so an indented paragraph's stops move by the indent on the way.
    QTest::addColumn<QByteArray>("paragraph");
    QTest::addColumn<qreal>("leftMargin");
    QTest::addColumn<QList<QTextOption::Tab>>("tabs");
    // This is a piece of the written file and is searched for as it stands. The order of the
    // control words in it therefore matters, not just their values.
    QTest::addColumn<QByteArray>("written");

    const auto left = [](qreal position) { return QTextOption::Tab(position, QTextOption::LeftTab); };
    // With no indent, 1440 twips are simply 1440 / 15 = 96 px.
    QTest::newRow("no indent: the stop where it is written")
        << QByteArray("\\tx1440") << qreal(0) << QList<QTextOption::Tab>{left(96)} << QByteArray("\\tx1440");
    // The stop at 1440 twips less the indent of 720 leaves 720 twips, or 48 px. Writing adds the
    // indent again and gives \\tx1440.
    QTest::newRow("half-inch indent: a one-inch stop lies half an inch past it")
        << QByteArray("\\li720\\tx1440") << qreal(48) << QList<QTextOption::Tab>{left(48)}
        << QByteArray("\\li720\\tx1440");
    // The stop is read while the indent is still unknown, so the shift can only be made once the
    // paragraph's properties are complete: (2880 - 720) / 15 = 144 px. The writer puts \\li before
    // the stops, so the output order differs from the input.
    QTest::newRow("indent given after the stops")
        << QByteArray("\\tqr\\tx2880\\li720") << qreal(48)
        << QList<QTextOption::Tab>{QTextOption::Tab(144, QTextOption::RightTab)} << QByteArray("\\li720\\tqr\\tx2880");
    // Only \\li enters the sum, not \\fi: (1440 - 720) / 15 = 48 and (2160 - 720) / 15 = 96.
    // Taking off the first-line offset as well would move both stops by 24 px.
    QTest::newRow("hanging first line leaves the stops alone")
        << QByteArray("\\fi-360\\li720\\tqc\\tx1440\\tqdec\\tx2160") << qreal(48)
        << QList<QTextOption::Tab>{QTextOption::Tab(48, QTextOption::CenterTab),
                                   QTextOption::Tab(96, QTextOption::DelimiterTab, QLatin1Char('.'))}
        << QByteArray("\\li720\\fi-360\\tqc\\tx1440\\tqdec\\tx2160");
    // Less the indent of 1440, the stops lie at -720, 0 and 720 twips. Only the last is past the
    // indent and stays, at 48 px, and the file written afterwards holds only \\tx2160.
    QTest::newRow("stops at and before the indent are dropped")
        << QByteArray("\\li1440\\tx720\\tx1440\\tx2160") << qreal(96) << QList<QTextOption::Tab>{left(48)}
        << QByteArray("\\li1440\\tx2160");
}

void TestRtfRoundTrip::tabStopsKeepTheirPlaceOnThePage()
{
    QFETCH(QByteArray, paragraph);
    QFETCH(qreal, leftMargin);
    QFETCH(QList<QTextOption::Tab>, tabs);
    QFETCH(QByteArray, written);

    QTextDocument document;
    // The row's control words follow \\pard, which clears earlier paragraph properties. The space
    // in front of the letter a ends the last control word and does not become text.
    const rtf::ReadResult result
        = rtf::read("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard" + paragraph + " a\\tab b\\par}", document);
    QVERIFY(result.error.isEmpty());
    const QTextBlockFormat format = blockFormatOf(document, QStringLiteral("a\tb"));
    QCOMPARE(format.leftMargin(), leftMargin);
    QCOMPARE(format.tabPositions(), tabs);

    const QByteArray out = rtf::write(document);
    QVERIFY2(out.contains(written), out.constData());
    // The second trip starts from the document just read, so an error in either direction of the
    // shift shows as stops that drift by the indent.
    std::unique_ptr<QTextDocument> back(roundTrip(document));
    QCOMPARE(blockFormatOf(*back, QStringLiteral("a\tb")).tabPositions(), tabs);
}

void TestRtfRoundTrip::tableKeepsCellsAndWidths()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("above"));
    cursor.insertBlock();
    QTextTableFormat tableFormat;
    // RTF gives each cell by its right edge in \\cellx, so a width has to be found as the
    // difference between two edges. Three unequal widths show a mixed-up order or an edge taken
    // for a width.
    tableFormat.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 96),
                                           QTextLength(QTextLength::FixedLength, 48),
                                           QTextLength(QTextLength::FixedLength, 144)});
    QTextTable *table = cursor.insertTable(2, 3, tableFormat);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            QTextCursor cell = table->cellAt(r, c).firstCursorPosition();
            cell.insertText(QStringLiteral("r%1c%2").arg(r).arg(c), glyphFormat());
        }
    }
    // A cell with two paragraphs, one of them bold.
    QTextCursor cell = table->cellAt(1, 1).lastCursorPosition();
    // Cell (1, 1) now holds "r1c1" and a second paragraph. The break inside the cell must not be
    // taken for the end of the cell.
    cell.insertBlock();
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cell.insertText(QStringLiteral("second line"), bold);
    // The table's last cursor position is inside its last cell. One block further is the paragraph
    // Qt keeps after a table, and that is where the closing text belongs.
    cursor = table->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
    cursor.insertText(QStringLiteral("below"));

    std::unique_ptr<QTextDocument> back(roundTrip(document));
    QCOMPARE(rawText(*back), rawText(document));
    QTextTable *copy = firstTable(*back);
    // QVERIFY leaves the test when no table came back, before the pointer is used below.
    QVERIFY(copy);
    QCOMPARE(copy->rows(), 2);
    QCOMPARE(copy->columns(), 3);
    QCOMPARE(copy->cellAt(1, 2).firstCursorPosition().block().text(), QStringLiteral("r1c2"));
    QCOMPARE(copy->format().columnWidthConstraints(), tableFormat.columnWidthConstraints());
    QCOMPARE(formatAt(*back, QStringLiteral("second line")).fontWeight(), int(QFont::Bold));
    // The block count catches empty paragraphs added around the table or in its cells.
    QCOMPARE(back->blockCount(), document.blockCount());
}

void TestRtfRoundTrip::pictureComesBackAsTheSameImage()
{
    // Width and height differ, so swapped dimensions show. The single pixel in another colour
    // makes the comparison depend on the picture's content, not only on its size and fill.
    QImage image(7, 5, QImage::Format_ARGB32);
    image.fill(QColor(10, 120, 240));
    image.setPixelColor(3, 2, QColor(250, 0, 0));
    QTextDocument document;
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("mem:pic")), image);
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("see "));
    QTextImageFormat format;
    format.setName(QStringLiteral("mem:pic"));
    // The picture is shown at ten times its 7 by 5 pixels. The shown size has to travel beside the
    // pixel data, since it cannot be worked out from the image alone.
    format.setWidth(70);
    format.setHeight(50);
    cursor.insertImage(format);
    cursor.insertText(QStringLiteral(" here"));

    std::unique_ptr<QTextDocument> back(roundTrip(document));
    // Qt stores a picture as the single character U+FFFC with an image format on it, so it is
    // searched for below like any other text.
    QCOMPARE(rawText(*back), QStringLiteral("see \uFFFC here"));
    const QTextImageFormat copy = formatAt(*back, QStringLiteral("\uFFFC")).toImageFormat();
    QVERIFY(copy.isValid());
    QCOMPARE(copy.width(), 70.0);
    QCOMPARE(copy.height(), 50.0);
    const QImage backImage = rtf::decodePicture(rtf::pictureBytes(*back, copy.name()));
    // The decoder may return another pixel format. Both images must share one before == can
    // compare their pixels.
    QCOMPARE(backImage.convertToFormat(QImage::Format_ARGB32), image);
}

void TestRtfRoundTrip::pageSetupSurvives_data()
{
    QTest::addColumn<rtf::PageSetup>("page");
    QTest::newRow("default letter") << rtf::PageSetup{};
    // The width is larger than the height because the page lies on its side, and the landscape
    // flag goes along as a value of its own. The values differ from the default page, so a reader
    // that kept its defaults fails here.
    QTest::newRow("A4 landscape, narrow margins") << rtf::PageSetup{16838, 11906, 567, 567, 720, 1080, true};
}

void TestRtfRoundTrip::pageSetupSurvives()
{
    QFETCH(rtf::PageSetup, page);
    QTextDocument document;
    document.setPlainText(QStringLiteral("x"));
    QTextDocument back;
    const rtf::ReadResult result = rtf::read(rtf::write(document, page), back);
    // The fields are compared one by one, so a failure names the value that was lost.
    QCOMPARE(result.page.paperWidth, page.paperWidth);
    QCOMPARE(result.page.paperHeight, page.paperHeight);
    QCOMPARE(result.page.marginLeft, page.marginLeft);
    QCOMPARE(result.page.marginRight, page.marginRight);
    QCOMPARE(result.page.marginTop, page.marginTop);
    QCOMPARE(result.page.marginBottom, page.marginBottom);
    QCOMPARE(result.page.landscape, page.landscape);
}

void TestRtfRoundTrip::pageIsToldBeforeTheText()
{
    // A view takes the page's width before any text arrives, so that the
    // text is laid out once, at that width.
    rtf::PageSetup page;
    page.paperWidth = 11906;
    page.marginLeft = 1134;
    QTextDocument document;
    document.setPlainText(QStringLiteral("x\ny"));
    QTextDocument back;
    int told = 0;
    rtf::PageSetup seen;
    bool emptyThen = false;
    rtf::ReadOptions options;
    // The callback runs inside rtf::read and looks at the target document at that moment. It
    // captures local variables by reference, which works because the read ends before they go out
    // of scope.
    options.pageBeforeText = [&](const rtf::PageSetup &p) {
        ++told;
        seen = p;
        emptyThen = back.isEmpty();
    };
    rtf::read(rtf::write(document, page), back, options);
    // One call is expected for the whole file, although it has two paragraphs. A second call would
    // make a view lay its text out again.
    QCOMPARE(told, 1);
    QVERIFY(emptyThen);
    QCOMPARE(seen.paperWidth, 11906);
    QCOMPARE(seen.marginLeft, 1134);
    QCOMPARE(back.toPlainText(), QStringLiteral("x\ny"));
}

void TestRtfRoundTrip::writingTwiceGivesTheSameFile()
{
    // A mixed document read from our own file writes back the same file: no
    // property is lost or invented on the way.
    QTextDocument document;
    QTextCursor cursor(&document);
    // 0xA0 and 0xAD are in the run because RTF has control symbols of its own for a no-break space
    // and an optional hyphen. Glyph bytes with those values must still be written the same way the
    // second time.
    cursor.insertText(tamil::glyphsToText("\x84\x81\xa0\xad\xe8\x66"), glyphFormat());
    QTextCharFormat english;
    english.setFontFamilies({QStringLiteral("Liberation Sans")});
    english.setFontPointSize(11);
    english.setFontItalic(true);
    cursor.insertText(QStringLiteral(" English"), english);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // The new paragraph stays empty, so its character format exists only on the paragraph itself.
    // It must be written and read although there is no text to carry it.
    cursor.insertBlock(centred, glyphFormat());
    cursor.insertTable(2, 2);

    const QByteArray first = rtf::write(document);
    QTextDocument back;
    // Reading our own file must give no warning: the reader has to know each construct the writer
    // produced here.
    QVERIFY(rtf::read(first, back).warnings.isEmpty());
    const QByteArray second = rtf::write(back);
    // On a difference both files go to the log in full, one above the other, where the place they
    // part can be found.
    if (second != first)
        qWarning("%s\n----\n%s", first.constData(), second.constData());
    QCOMPARE(QString::fromLatin1(second), QString::fromLatin1(first));
}

void TestRtfRoundTrip::insertPutsTheFileAtTheCursor()
{
    QTextDocument source;
    QTextCursor sourceCursor(&source);
    sourceCursor.insertText(QStringLiteral("inserted"), glyphFormat());
    QTextDocument document;
    document.setPlainText(QStringLiteral("before after"));
    QTextCursor cursor(&document);
    // Position 7 lies just behind "before ", which is seven characters long, so the inserted text
    // has to split an existing paragraph.
    cursor.setPosition(7);
    const rtf::ReadResult result = rtf::insert(rtf::write(source), cursor);
    QVERIFY(result.error.isEmpty());
    // No paragraph break may come in with the file: "after" must follow directly on the same line.
    QCOMPARE(rawText(document), QStringLiteral("before insertedafter"));
    // The cursor ends behind the inserted text: 7 plus the eight letters of "inserted" is 15.
    QCOMPARE(cursor.position(), 15);
    QCOMPARE(formatAt(document, QStringLiteral("inserted")).fontFamilies().toStringList(), QStringList{kTamilFont});
}

// The macro supplies main and creates the application object that fonts and text layout need. The
// class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestRtfRoundTrip)
#include "tst_rtf_round_trip.moc"
