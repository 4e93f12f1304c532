// Document files: loading, saving and inserting RTF, plain text and HTML, the
// failures a user meets (a missing file, a bad file, a folder that refuses the
// save), and LibreOffice as a second reader and writer of our files.
#include "platform/ControlError.h"
#include "platform/DocumentFiles.h"
#include "platform/rtf/DocumentObjects.h"
#include "support/GlyphText.h"
#include "tamil/GlyphCodec.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include "support/Files.h"
#include "support/PeerOffice.h"

#include <QtTest>
#include <functional>
#include <unistd.h>

namespace docs = platform::documents;

namespace {

// The font name marks a glyph run: textInFont finds the run again by it after a round trip. The
// HTML fixture in peerRtfReadsBack spells the same name out by hand, so the two must change
// together.
const QString kTamilFont = QStringLiteral("Quillora Tamil");

// Every glyph byte from 0x20 to 0xFF as glyph text, the five bytes
// Windows-1252 leaves undefined included.
QString allGlyphs()
{
    QByteArray bytes;
    // The counter is an int because an unsigned char could not pass 0xFF and the loop would not
    // end.
    for (int b = 0x20; b <= 0xFF; ++b)
        bytes.append(char(b));
    return tamil::glyphsToText(bytes);
}

// Glyph bytes 0x80 to 0x9F only: the range a careless codec turns into C1
// control characters or question marks.
QString glyphs80to9F()
{
    QByteArray bytes;
    for (int b = 0x80; b <= 0x9F; ++b)
        bytes.append(char(b));
    return tamil::glyphsToText(bytes);
}

// The first font family of the format, or an empty string when the format names none, so a run
// without a font matches no named font in textInFont.
QString family(const QTextCharFormat &format)
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

QTextCharFormat fontFormat(const QString &fontFamily)
{
    QTextCharFormat format;
    format.setFontFamilies({fontFamily});
    return format;
}

// The text of every fragment in the given font, joined.
QString textInFont(const QTextDocument &document, const QString &fontFamily)
{
    // Walks the blocks in document order, those inside table cells included, and joins the
    // matching runs without a separator. It does not matter whether a reader split a run into
    // several fragments, but a glyph that came back in another font is missing from the result.
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (family(it.fragment().charFormat()) == fontFamily)
                text += it.fragment().text();
        }
    }
    return text;
}

// "<glyphs in the Tamil font> English" in one paragraph.
void writeTamilAndEnglish(QTextDocument &document, const QString &glyphText)
{
    QTextCursor cursor(&document);
    // The space before "English" belongs to the second run. Tests that pick out the Liberation
    // Serif text therefore expect " English" with its leading space, and the glyph run ends
    // exactly at the last glyph.
    cursor.insertText(glyphText, fontFormat(kTamilFont));
    cursor.insertText(QStringLiteral(" English"), fontFormat(QStringLiteral("Liberation Serif")));
}


// The number of the ControlError `action` throws, or 0 when it throws none.
int failureOf(const std::function<void()> &action)
{
    // An exception of another type passes through and fails the test by itself instead of being
    // reported as a number.
    try {
        action();
    } catch (const platform::ControlError &e) {
        return e.number;
    }
    return 0;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data fills
// the table for the slot of the same name, which then runs once for each row.
class TestDocumentFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void failedOperationsChangeNothing_data();
    void failedOperationsChangeNothing();

    void decodesPlainText_data();
    void decodesPlainText();
    void encodesPlainText_data();
    void encodesPlainText();
    void plainTextRoundTrip_data();
    void plainTextRoundTrip();
    void loadReplacesTheDocument();
    void textImportInsertsAtTheCaret();
    void textOfTablesAndPictures();

    void htmlKeepsGlyphRuns_data();
    void htmlKeepsGlyphRuns();
    void decodesHtmlByItsCharset_data();
    void decodesHtmlByItsCharset();
    void htmlFindsPicturesBesideIt();

    void rtfRoundTrip();
    void rtfImportInsertsAtTheCaret();
    void richTextBoxFiles();

    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();

    // LibreOffice as the second reader and writer.
    void peerRtfReadsBack_data();
    void peerRtfReadsBack();
    void peerReadsOurRtf();

private:
    // One folder serves the whole run and goes away with the test object. File names are thus
    // shared between tests: a row may overwrite the file of the row before it, but the "gone"
    // names in failedOperationsChangeNothing_data must stay unused everywhere else.
    QTemporaryDir dir_;
    QString path(const QString &name) const { return dir_.filePath(name); }
    // Empty when LibreOffice is not installed; the two peer tests then skip themselves.
    QString soffice_;
    // Converts `files` into `format` with LibreOffice; returns the new paths.
    QStringList peerConvert(const QStringList &files, const QString &format, const QString &inFilter = {});
};

void TestDocumentFiles::initTestCase()
{
    // A failure here stops the run before the first test, so the others can rely on the folder.
    QVERIFY(dir_.isValid());
    soffice_ = QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

void TestDocumentFiles::failedOperationsChangeNothing_data()
{
    QTest::addColumn<QString>("file");     // created in the temporary folder when it has content
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("operation");
    // The expected ControlError number: 75 when the file cannot be read, 321 when the content is
    // not RTF, 380 when the format number is unknown.
    QTest::addColumn<int>("failure");

    // Empty content tells the test not to create the file, which is how the "missing" rows get
    // their missing file.
    const QByteArray none;
    QTest::newRow("missing RTF file") << "gone.rtf" << none << "load rtf" << 75;
    QTest::newRow("missing text file") << "gone.txt" << none << "load text" << 75;
    QTest::newRow("missing HTML file") << "gone.htm" << none << "load html" << 75;
    QTest::newRow("missing file inserted as RTF") << "gone.rtf" << none << "rtf import" << 75;
    QTest::newRow("missing file inserted as text") << "gone.txt" << none << "text import" << 75;
    QTest::newRow("rich text box: missing file") << "gone.rtf" << none << "load file" << 75;
    // "<dir>" is a marker, not file content: the test makes a folder of that name instead of
    // writing a file.
    QTest::newRow("a folder is no file") << "folder" << QByteArray("<dir>") << "load text" << 75;
    QTest::newRow("not RTF at all") << "plain.rtf" << QByteArray("just words") << "load rtf" << 321;
    QTest::newRow("not RTF, inserted") << "plain2.rtf" << QByteArray("just words") << "rtf import" << 321;
    // The file exists and is plain text, so the format number is the one thing left that can make
    // the load fail.
    QTest::newRow("unknown format number") << "ok.txt" << QByteArray("text") << "load format 2" << 380;
}

void TestDocumentFiles::failedOperationsChangeNothing()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, operation);
    QFETCH(int, failure);

    const QString filePath = path(file);
    if (content == "<dir>")
        QVERIFY(QDir(dir_.path()).mkpath(file));
    else if (!content.isEmpty())
        QVERIFY(writeBytes(filePath, content));

    QTextDocument document;
    writeTamilAndEnglish(document, glyphs(QStringLiteral("102 104")));
    // A successful load clears this flag, as loadReplacesTheDocument shows, so finding it still
    // set at the end proves that the failed operation did not get that far.
    document.setModified(true);
    // HTML is compared rather than plain text so that a lost font counts as a change too.
    const QString before = document.toHtml();
    QTextCursor cursor(&document);
    // Between the two glyphs: replacing the content or inserting at the caret would move the
    // cursor away from 1.
    cursor.setPosition(1);

    // The table only builds the operations; the one named by the row is called below. The lambdas
    // capture by reference and so work on this document and this cursor.
    const QHash<QString, std::function<void()>> operations{
        {"load rtf", [&] { docs::load(document, filePath, docs::kRtf); }},
        {"load text", [&] { docs::load(document, filePath, docs::kPlainText); }},
        {"load html", [&] { docs::load(document, filePath, docs::kHtml); }},
        {"load format 2", [&] { docs::load(document, filePath, 2); }},
        {"rtf import", [&] { docs::rtfImport(cursor, filePath); }},
        {"text import", [&] { docs::textImport(cursor, filePath); }},
        {"load file", [&] { docs::loadFile(document, filePath); }},
    };
    // Catches a misspelt operation in the data table. Without it value() would return an empty
    // function, and calling that throws std::bad_function_call.
    QVERIFY(operations.contains(operation));
    QCOMPARE(failureOf(operations.value(operation)), failure);
    QCOMPARE(document.toHtml(), before);
    QVERIFY(document.isModified());
    QCOMPARE(cursor.position(), 1);
}

void TestDocumentFiles::decodesPlainText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    const QString tamil = QStringLiteral("\u0B95\u0BBE \u0BA4\u0BAE\u0BBF\u0BB4\u0BCD");
    QTest::newRow("ASCII") << QByteArray("one\ntwo") << "one\ntwo";
    QTest::newRow("UTF-8 without BOM") << tamil.toUtf8() << tamil;
    QTest::newRow("UTF-8 with BOM: the mark is dropped") << QByteArray("\xEF\xBB\xBF") + tamil.toUtf8() << tamil;
    // 0xE8 would open a three-byte UTF-8 sequence, but 0x66 cannot continue it. The whole text is
    // then read as Windows-1252: 0xE8 gives U+00E8, 0x80 gives U+20AC and 0x9F gives U+0178.
    QTest::newRow("glyph bytes are not UTF-8: Windows-1252")
        << QByteArray("\xE8\x66\x68 \x80\x9F") << QStringLiteral("\u00E8fh \u20AC\u0178");
    // Each of the five bytes becomes the code point of the same value, 0x81 becoming U+0081, so
    // that it can be turned back into the same byte. A replacement character would lose the glyph.
    QTest::newRow("undefined Windows-1252 bytes keep their value")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
    // 0xE0 0xAE are the first two bytes of a three-byte Tamil letter. An unfinished sequence at
    // the end counts as invalid just like one in the middle.
    QTest::newRow("UTF-8 cut short at the end: Windows-1252")
        << QByteArray("ab\xE0\xAE") << QStringLiteral("ab\u00E0\u00AE");
    // The mark alone does not make a file UTF-8. When the rest is invalid, the three bytes of the
    // mark are ordinary text as well and come out as three characters.
    QTest::newRow("BOM then invalid bytes: all Windows-1252")
        << QByteArray("\xEF\xBB\xBF\xE8") << QStringLiteral("\u00EF\u00BB\u00BF\u00E8");
    // This cannot pass for UTF-8: after 0x7F comes 0x80, a continuation byte with no lead byte
    // before it.
    QTest::newRow("every glyph byte") << tamil::textToGlyphs(allGlyphs()) << allGlyphs();
}

void TestDocumentFiles::decodesPlainText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(docs::decodeText(bytes), text);
}

void TestDocumentFiles::encodesPlainText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    const QString tamil = QStringLiteral("\u0B95\u0BBE");
    QTest::newRow("ASCII as it is") << "plain words" << QByteArray("plain words");
    // The decimal numbers are the glyph bytes: 232 is 0xE8, 128 is 0x80, 173 is 0xAD. No mark is
    // needed, since 0xE8 followed by 0x66 is invalid UTF-8 and the reader falls back to
    // Windows-1252.
    QTest::newRow("glyph text in Windows-1252")
        << glyphs(QStringLiteral("232 102 104 128 129 160 173")) << QByteArray("\xE8\x66\x68\x80\x81\xA0\xAD");
    QTest::newRow("Unicode Tamil: UTF-8 with BOM") << tamil << QByteArray("\xEF\xBB\xBF") + tamil.toUtf8();
    // The encoding is chosen for the text as a whole. U+0B95 has no Windows-1252 byte, so U+00E8,
    // which has one, goes out as the two bytes C3 A8 too.
    QTest::newRow("one character outside Windows-1252: all UTF-8")
        << QStringLiteral("\u00E8 \u0B95") << QByteArray("\xEF\xBB\xBF\xC3\xA8 \xE0\xAE\x95");
    // As Windows-1252 these glyphs would be the bytes C3 A9, which a reader that tries UTF-8 first
    // takes for the single character U+00E9. Written as UTF-8 with the mark, each glyph takes two
    // bytes and both come back.
    QTest::newRow("glyph text that reads as UTF-8 goes out as UTF-8")
        << glyphs(QStringLiteral("195 169")) << QByteArray("\xEF\xBB\xBF\xC3\x83\xC2\xA9");
}

void TestDocumentFiles::encodesPlainText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(docs::encodeText(text), bytes);
    // The other half of the rule: whichever encoding was chosen, decodeText must find it from the
    // bytes alone.
    QCOMPARE(docs::decodeText(bytes), text);
}

void TestDocumentFiles::plainTextRoundTrip_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("every glyph byte") << allGlyphs();
    // Four paragraphs, the second and the last of them empty. Dropping the final line break on
    // saving or adding one on loading would change the count.
    QTest::newRow("paragraphs and an empty last line") << QStringLiteral("one\n\ntwo\n");
    // QTextDocument::toPlainText turns U+00A0 into an ordinary space, which would replace glyph
    // 160 with glyph 32. The text has to be taken from the document without that change.
    QTest::newRow("non-breaking space and soft hyphen stay glyphs") << glyphs(QStringLiteral("160 173 160"));
    QTest::newRow("Unicode Tamil and glyphs together")
        << QStringLiteral("\u0B95\u0BBE ") + glyphs(QStringLiteral("102 104 129"));
    QTest::newRow("empty") << QString();
}

void TestDocumentFiles::plainTextRoundTrip()
{
    QFETCH(QString, text);
    QTextDocument document;
    document.setPlainText(text);
    const QString file = path(QStringLiteral("round.txt"));
    docs::saveText(document, file);
    QTextDocument again;
    docs::load(again, file, docs::kPlainText);
    QCOMPARE(docs::documentText(again), text);
}

void TestDocumentFiles::loadReplacesTheDocument()
{
    const QString file = path(QStringLiteral("crlf.txt"));
    // The CR and LF together are one paragraph break: two blocks are expected, with no stray
    // character at the end of "first".
    QVERIFY(writeBytes(file, "first\r\nsecond"));
    QTextDocument document;
    document.setPlainText(QStringLiteral("old text"));
    document.setModified(true);
    docs::load(document, file, docs::kPlainText);
    QCOMPARE(document.blockCount(), 2);
    QCOMPARE(docs::documentText(document), QStringLiteral("first\nsecond"));
    QVERIFY(!document.isModified());
    // Undo must not lead back to "old text", which belonged to another document.
    QVERIFY(!document.isUndoAvailable());
}

void TestDocumentFiles::textImportInsertsAtTheCaret()
{
    const QString file = path(QStringLiteral("insert.txt"));
    QVERIFY(writeBytes(file, "X\nY"));
    QTextDocument document;
    document.setPlainText(QStringLiteral("ab"));
    QTextCursor cursor(&document);
    cursor.setPosition(1);
    // The caret at 1 splits "ab", so "X\nY" lands between the letters. The cursor ends behind the
    // insertion: 1 plus three characters, the line break counting as one, gives 4.
    docs::textImport(cursor, file);
    QCOMPARE(docs::documentText(document), QStringLiteral("aX\nYb"));
    QCOMPARE(cursor.position(), 4);
}

void TestDocumentFiles::textOfTablesAndPictures()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(glyphs(QStringLiteral("102 160 104")));
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic")), picture);
    // An inline picture occupies one object replacement character in the document. The expected
    // first line holds the three glyphs alone, so documentText has to leave that character out.
    cursor.insertImage(QStringLiteral("pic"));
    QTextTable *table = cursor.insertTable(1, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("a1"));
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("b1"));
    // The end of the document is the paragraph after the table, so "after" stays out of the cells.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("after"));

    // Empty lines are dropped before comparing, so the test fixes the order of the texts and one
    // line for each cell, but not the blank lines around the table.
    const QStringList lines = docs::documentText(document).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines, (QStringList{glyphs(QStringLiteral("102 160 104")), "a1", "b1", "after"}));
}

void TestDocumentFiles::htmlKeepsGlyphRuns_data()
{
    QTest::addColumn<QString>("glyphText");

    QTest::newRow("every glyph byte") << allGlyphs();
    QTest::newRow("0x80 to 0x9F") << glyphs80to9F();
    // HTML collapses a run of ordinary spaces into one, so the two 32s would come back as a single
    // glyph unless the writer protects them. The 160s and the 173 must not be turned into anything
    // else on the way.
    QTest::newRow("spaces between glyphs stay") << glyphs(QStringLiteral("102 32 32 104 160 160 173"));
    // The characters must come back literally: "&amp;" is five characters of text here, not an
    // escaped ampersand.
    QTest::newRow("markup characters") << QStringLiteral("<b>&amp;\"'</b>");
}

void TestDocumentFiles::htmlKeepsGlyphRuns()
{
    QFETCH(QString, glyphText);
    QTextDocument document;
    writeTamilAndEnglish(document, glyphText);
    const QString file = path(QStringLiteral("glyphs.htm"));
    docs::saveHtml(document, file);

    QTextDocument again;
    docs::load(again, file, docs::kHtml);
    QCOMPARE(textInFont(again, kTamilFont), glyphText);
    QCOMPARE(textInFont(again, QStringLiteral("Liberation Serif")), QStringLiteral(" English"));
}

void TestDocumentFiles::decodesHtmlByItsCharset_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QString>("text");

    // HTML readers by convention treat the label iso-8859-1 as Windows-1252. Taken literally, 0x80
    // would become the control character U+0080 instead of U+20AC.
    QTest::newRow("iso-8859-1 means Windows-1252: 0x80 is the euro glyph")
        << QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"
                      "</head><body><p>\x80\x81\xE8</p></body></html>")
        << QStringLiteral("\u20AC\u0081\u00E8");
    // The charset has to be found in single quotes too, and without a head element around the meta
    // tag.
    QTest::newRow("windows-1252 named")
        << QByteArray("<meta charset='windows-1252'><p>\x9F</p>") << QStringLiteral("\u0178");
    QTest::newRow("utf-8 named") << QByteArray("<meta charset=\"utf-8\"><p>\xE0\xAE\x95</p>")
                                << QStringLiteral("\u0B95");
    // With no charset named, the rule is that of plain text: UTF-8 if the bytes are valid,
    // otherwise Windows-1252, as the next row shows.
    QTest::newRow("no charset, valid UTF-8") << QByteArray("<p>\xE0\xAE\x95</p>") << QStringLiteral("\u0B95");
    QTest::newRow("no charset, glyph bytes") << QByteArray("<p>\xE8\x80</p>") << QStringLiteral("\u00E8\u20AC");
}

void TestDocumentFiles::decodesHtmlByItsCharset()
{
    QFETCH(QByteArray, html);
    QFETCH(QString, text);
    const QString file = path(QStringLiteral("charset.htm"));
    QVERIFY(writeBytes(file, html));
    QTextDocument document;
    docs::load(document, file, docs::kHtml);
    // The raw text keeps the characters as they are stored, while toPlainText would replace some
    // of them. Each page has a single paragraph, so no separator appears in it.
    QCOMPARE(document.toRawText(), text);
}

void TestDocumentFiles::htmlFindsPicturesBesideIt()
{
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("site/img")));
    QImage picture(5, 2, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(path(QStringLiteral("site/img/p.png"))));
    const QString file = path(QStringLiteral("site/page.htm"));
    // The picture is named relative to the page's own folder, site, which is neither the temporary
    // folder nor the working directory of the test.
    QVERIFY(writeBytes(file, "<p>a<img src=\"img/p.png\">b</p>"));

    QTextDocument document;
    docs::load(document, file, docs::kHtml);
    const QImage image =
        document.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("img/p.png"))).value<QImage>();
    // A picture that was not found gives a null image of size 0 by 0, so the size also proves that
    // it was loaded.
    QCOMPARE(image.size(), QSize(5, 2));
}

void TestDocumentFiles::rtfRoundTrip()
{
    QTextDocument document;
    writeTamilAndEnglish(document, allGlyphs());
    rtf::PageSetup page;
    // Three different values, so that mixed-up fields would show. They travel in the file and come
    // back in the page of the Loaded result, not in the document.
    page.paperWidth = 11906;
    page.paperHeight = 16838;
    page.marginLeft = 1134;
    const QString file = path(QStringLiteral("round.rtf"));
    docs::rtfExport(document, file, page);

    QTextDocument again;
    // Old content that the load has to replace; the check for "replaced" below would find it if
    // the RTF were merely added.
    again.setPlainText(QStringLiteral("replaced"));
    const docs::Loaded loaded = docs::load(again, file, docs::kRtf);
    QCOMPARE(textInFont(again, kTamilFont), allGlyphs());
    QVERIFY(docs::documentText(again).endsWith(QLatin1String(" English")));
    QVERIFY(!docs::documentText(again).contains(QLatin1String("replaced")));
    QCOMPARE(loaded.page.paperWidth, 11906);
    QCOMPARE(loaded.page.paperHeight, 16838);
    QCOMPARE(loaded.page.marginLeft, 1134);
    QVERIFY(!again.isModified());
}

void TestDocumentFiles::rtfImportInsertsAtTheCaret()
{
    QTextDocument inserted;
    writeTamilAndEnglish(inserted, glyphs(QStringLiteral("102 104")));
    const QString file = path(QStringLiteral("insert.rtf"));
    docs::rtfExport(inserted, file);

    QTextDocument document;
    document.setPlainText(QStringLiteral("<>"));
    QTextCursor cursor(&document);
    // Between "<" and ">", so each sign shows that the text on its side of the caret survived.
    cursor.setPosition(1);
    docs::rtfImport(cursor, file);
    const QString text = docs::documentText(document);
    // Only the start and the end are fixed. What stands between the imported text and ">", such as
    // a paragraph break, is left open.
    QVERIFY2(text.startsWith(QLatin1String("<") + glyphs(QStringLiteral("102 104")) + " English"), qPrintable(text));
    QVERIFY2(text.endsWith(QLatin1String(">")), qPrintable(text));
    QCOMPARE(textInFont(document, kTamilFont), glyphs(QStringLiteral("102 104")));
}

void TestDocumentFiles::richTextBoxFiles()
{
    QTextDocument document;
    writeTamilAndEnglish(document, glyphs80to9F());
    const QString file = path(QStringLiteral("box.rtf"));
    docs::saveFile(document, file);
    // saveFile takes no format, so the signature at the start of the file is what shows that it
    // writes RTF.
    QVERIFY(fileBytes(file).startsWith("{\\rtf"));
    QTextDocument again;
    docs::loadFile(again, file);
    QCOMPARE(textInFont(again, kTamilFont), glyphs80to9F());
}

void TestDocumentFiles::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("format");

    // Three formats times four ways to fail give twelve rows. Each way must hold for every writer,
    // as each format has its own save function.
    for (const char *format : {"text", "html", "rtf"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 into a read-only folder").arg(format))) << "read-only folder" << format;
        QTest::newRow(qPrintable(QStringLiteral("%1 over a read-only file").arg(format))) << "read-only file" << format;
        QTest::newRow(qPrintable(QStringLiteral("%1 under a path whose folder is a file").arg(format)))
            << "parent is a file" << format;
        QTest::newRow(qPrintable(QStringLiteral("%1 over a folder").arg(format))) << "over a folder" << format;
    }
}

void TestDocumentFiles::failedSaveKeepsTheOldFile()
{
    QFETCH(QString, how);
    QFETCH(QString, format);

    // A folder of its own rather than dir_, because this test takes permissions away and later
    // expects exactly one file beside the old one.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray old("the old file");
    QString target;
    QString keeps; // the file that must come through unchanged
    if (how == QLatin1String("read-only folder") || how == QLatin1String("read-only file")) {
        const bool folder = how == QLatin1String("read-only folder");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        const QString locked = dir.filePath(QStringLiteral("locked"));
        target = keeps = locked + QStringLiteral("/doc");
        QVERIFY(writeBytes(target, old));
        // Without its write bit the folder accepts no new file. A read-only file is the subtler
        // case: its folder is still writable, so renaming a finished temporary file over it would
        // succeed, and the save has to refuse by looking at the file itself.
        QFile::setPermissions(folder ? locked : target, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Whoever may write anyway (root) would see the save succeed; this row
        // then has nothing to show, and the rows below fail the save for anyone.
        const QString probe = locked + QStringLiteral("/probe");
        // The folder is probed by really writing a file into it. For the file the system is merely
        // asked, since a trial write would destroy the old content the test wants to compare.
        const bool canWrite = folder ? writeBytes(probe, "x") : ::access(QFile::encodeName(target), W_OK) == 0;
        if (canWrite) {
            QFile::remove(probe);
            // QSKIP leaves the function at once, so the folder has to be made writable before it;
            // otherwise the temporary folder could not be emptied.
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("this user may write where permissions say no (root); other rows fail the save");
        }
    } else if (how == QLatin1String("parent is a file")) {
        // A path that leads through an ordinary file cannot be opened by anyone, root included, so
        // this row works where the permission rows are skipped.
        keeps = dir.filePath(QStringLiteral("notafolder"));
        QVERIFY(writeBytes(keeps, old));
        target = keeps + QStringLiteral("/doc");
    } else {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        // The target is itself a folder. The file inside it stands for what a save that cleared
        // the way first would destroy.
        target = dir.filePath(QStringLiteral("folder"));
        keeps = target + QStringLiteral("/inside");
        QVERIFY(writeBytes(keeps, old));
    }

    QTextDocument document;
    writeTamilAndEnglish(document, allGlyphs());
    int failure = 0;
    if (format == QLatin1String("text"))
        failure = failureOf([&] { docs::saveText(document, target); });
    else if (format == QLatin1String("html"))
        failure = failureOf([&] { docs::saveHtml(document, target); });
    else
        failure = failureOf([&] { docs::rtfExport(document, target); });
    // 0 here would mean that the save claimed success.
    QCOMPARE(failure, 75);
    QCOMPARE(fileBytes(keeps), old);
    // Gives the write bit back so that QTemporaryDir can delete the content. In the rows that made
    // no "locked" folder the call fails without effect.
    QFile::setPermissions(dir.filePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // No temporary file of the save is left behind either.
    const QStringList left = QDir(QFileInfo(keeps).path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, QStringList{QFileInfo(keeps).fileName()});
}

// Callers take an empty list as a failed run, and they rely on the results standing in the same
// order as the files passed in.
QStringList TestDocumentFiles::peerConvert(const QStringList &files, const QString &format, const QString &inFilter)
{
    return PeerOffice(dir_.path()).convert(files, format, inFilter);
}

void TestDocumentFiles::peerRtfReadsBack_data()
{
    // The value is both the key of the converted file and the choice of checks further down, so a
    // new row needs a fixture and a branch of the same name.
    QTest::addColumn<QString>("check");
    QTest::newRow("glyph bytes and their font") << "glyphs";
    QTest::newRow("table cell texts") << "table";
    QTest::newRow("colour of a run") << "colour";
    QTest::newRow("picture") << "picture";
    QTest::newRow("tab stops") << "tabs";
}

// Documents LibreOffice writes as RTF, read by our reader.
void TestDocumentFiles::peerRtfReadsBack()
{
    if (soffice_.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed: scripts/install-deps installs libreoffice-writer-nogui");
    QFETCH(QString, check);

    // One LibreOffice run converts every fixture; the rows share its output.
    static QHash<QString, QString> converted;
    if (converted.isEmpty()) {
        QByteArray glyphBytes;
        // Starts after the space, which HTML drops at the start of a paragraph. Bytes 0xA0 and
        // 0xAD are left out here besides the five undefined ones, while peerReadsOurRtf does write
        // them.
        for (int b = 0x21; b <= 0xFF; ++b) {
            // LibreOffice itself turns the five bytes Windows-1252 leaves
            // undefined into private-use characters; it cannot be our oracle there.
            if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D && b != 0xA0 && b != 0xAD)
                glyphBytes.append(char(b));
        }
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The format is named because a buffer has no file suffix to take it from.
        picture.save(&buffer, "PNG");
        // The run contains the characters <, > and &, which would otherwise be read as markup.
        const QString glyphRun = tamil::glyphsToText(glyphBytes).toHtmlEscaped();
        // A QMap iterates in key order, so the loop that writes the files and the loop that
        // collects the results visit the entries in the same order. That is what pairs each key
        // with its file.
        const QMap<QString, QString> html{
            {"glyphs", "<p><span style=\"font-family:'Quillora Tamil'\">" + glyphRun + "</span> English</p>"},
            {"table", "<table border=1><tr><td>a1</td><td>b1</td></tr><tr><td>a2</td><td>b2</td></tr></table>"},
            {"colour", "<p>plain <span style=\"color:#ff0000\">red</span></p>"},
            {"picture", "<p>before<img src=\"data:image/png;base64," + QString::fromLatin1(png.toBase64())
                            + "\" width=4 height=3>after</p>"},
        };
        QStringList files;
        for (auto it = html.begin(); it != html.end(); ++it) {
            const QString file = path(it.key() + QStringLiteral(".html"));
            QVERIFY(writeBytes(file, "<html><head><meta charset=\"utf-8\"></head><body>" + it.value().toUtf8()
                                         + "</body></html>"));
            files << file;
        }
        // Tab stops have no HTML: they go to LibreOffice in our own RTF.
        QTextDocument tabs;
        QTextBlockFormat block;
        // Tab positions are pixels at 96 to the inch and RTF counts twips, 20 to the point. 1440 /
        // 20 is 72 points, times 96 / 72 is 96 pixels; 2880 gives 192 in the same way.
        block.setTabPositions({QTextOption::Tab(1440 / 20.0 * 96 / 72, QTextOption::LeftTab),
                               QTextOption::Tab(2880 / 20.0 * 96 / 72, QTextOption::LeftTab)});
        // Formats the one paragraph the empty document has; the text inserted next stays in it and
        // so gets the tab stops.
        QTextCursor(&tabs).setBlockFormat(block);
        QTextCursor(&tabs).insertText(QStringLiteral("a\tb\tc"));
        const QString tabFile = path(QStringLiteral("tabs.rtf"));
        docs::rtfExport(tabs, tabFile);

        // The named filter opens the HTML as a Writer document, which can be saved as RTF. Our own
        // RTF below needs no such hint.
        const QStringList fromHtml = peerConvert(files, QStringLiteral("rtf"), QStringLiteral("HTML (StarWriter)"));
        const QStringList fromRtf = peerConvert({tabFile}, QStringLiteral("rtf"));
        QVERIFY2(!fromHtml.isEmpty() && !fromRtf.isEmpty(), "LibreOffice did not finish in time");
        int i = 0;
        for (auto it = html.begin(); it != html.end(); ++it)
            converted.insert(it.key(), fromHtml.at(i++));
        converted.insert(QStringLiteral("tabs"), fromRtf.first());
        // The later rows skip this block and have no glyphBytes of their own, so the bytes are
        // kept with the paths, as hex because the hash holds strings. The key has a space in it
        // and is the name of no check.
        converted.insert(QStringLiteral("glyph bytes"), QString::fromLatin1(glyphBytes.toHex()));
    }

    const QString file = converted.value(check);
    QVERIFY2(QFileInfo::exists(file), qPrintable(file + " was not written by LibreOffice"));
    QTextDocument document;
    docs::load(document, file, docs::kRtf);

    if (check == QLatin1String("glyphs")) {
        const QByteArray expected = QByteArray::fromHex(converted.value(QStringLiteral("glyph bytes")).toLatin1());
        // Compared as spaced hex so that a failure shows the differing bytes instead of unreadable
        // glyphs. Since textInFont picks the run, a glyph that lost its font fails here as well.
        QCOMPARE(tamil::textToGlyphs(textInFont(document, kTamilFont)).toHex(' '), expected.toHex(' '));
        QVERIFY(docs::documentText(document).contains(QLatin1String(" English")));
    } else if (check == QLatin1String("table")) {
        QTextTable *table = nullptr;
        // Looks at the frames directly under the root and takes the first that is a table; the
        // assignment inside the condition is intended.
        for (QTextFrame *frame : document.rootFrame()->childFrames()) {
            if ((table = qobject_cast<QTextTable *>(frame)))
                break;
        }
        QVERIFY2(table, "no table read");
        QCOMPARE(table->rows(), 2);
        QCOMPARE(table->columns(), 2);
        // Selects from the first to the last position of the cell. A cell read with an extra
        // paragraph would carry a separator in its text and fail the comparison.
        const auto cellText = [&](int r, int c) {
            QTextCursor cell = table->cellAt(r, c).firstCursorPosition();
            cell.setPosition(table->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
            return cell.selectedText();
        };
        QCOMPARE(cellText(0, 0), QStringLiteral("a1"));
        QCOMPARE(cellText(0, 1), QStringLiteral("b1"));
        QCOMPARE(cellText(1, 0), QStringLiteral("a2"));
        QCOMPARE(cellText(1, 1), QStringLiteral("b2"));
    } else if (check == QLatin1String("colour")) {
        // Invalid colours until a fragment is found, so a missing "red" run fails the comparison
        // with Qt::red.
        QColor red, plain;
        for (auto it = document.begin().begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(QLatin1String("red")))
                red = it.fragment().charFormat().foreground().color();
            if (it.fragment().text().contains(QLatin1String("plain")))
                plain = it.fragment().charFormat().foreground().color();
        }
        QCOMPARE(red, QColor(Qt::red));
        QVERIFY(plain != QColor(Qt::red));
    } else if (check == QLatin1String("picture")) {
        QImage image;
        // The break leaves the inner loop, and the null test then ends the outer one. A picture
        // that cannot be decoded leaves the image null and the search goes on in the next block.
        for (QTextBlock block = document.begin(); block.isValid() && image.isNull(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.isImageFormat()) {
                    image = rtf::decodePicture(rtf::pictureBytes(document, format.toImageFormat().name()));
                    break;
                }
            }
        }
        QVERIFY2(!image.isNull(), "no picture read");
        QCOMPARE(image.size(), QSize(4, 3));
        // PNG loses nothing, so the pixel must be exactly the blue that was filled in.
        QCOMPARE(QColor(image.pixel(1, 1)), QColor(Qt::blue));
        // The picture adds no character to the text, so the words on either side of it meet.
        QVERIFY(docs::documentText(document).contains(QLatin1String("beforeafter")));
    } else if (check == QLatin1String("tabs")) {
        const QList<QTextOption::Tab> tabs = document.begin().blockFormat().tabPositions();
        QCOMPARE(tabs.size(), 2);
        // The positions written, within the rounding of twips either way.
        QVERIFY2(qAbs(tabs.at(0).position - 96.0) < 1.0, qPrintable(QString::number(tabs.at(0).position)));
        // A twip is 96 / 1440, or one fifteenth of a pixel, so a tolerance of one pixel allows
        // fifteen twips of rounding.
        QVERIFY2(qAbs(tabs.at(1).position - 192.0) < 1.0, qPrintable(QString::number(tabs.at(1).position)));
        QCOMPARE(document.begin().text(), QStringLiteral("a\tb\tc"));
    }
}

// Our RTF read by LibreOffice: its text export must be our text.
void TestDocumentFiles::peerReadsOurRtf()
{
    if (soffice_.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed: scripts/install-deps installs libreoffice-writer-nogui");

    QByteArray glyphBytes;
    for (int b = 0x21; b <= 0xFF; ++b) {
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D) // see peerRtfReadsBack
            glyphBytes.append(char(b));
    }
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(tamil::glyphsToText(glyphBytes), fontFormat(kTamilFont));
    // The trailing space separates this run from "red", which follows in the same paragraph with
    // the same font and another colour.
    cursor.insertText(QStringLiteral(" English "), fontFormat(QStringLiteral("Liberation Serif")));
    QTextCharFormat red = fontFormat(QStringLiteral("Liberation Serif"));
    red.setForeground(Qt::red);
    cursor.insertText(QStringLiteral("red"), red);
    cursor.insertBlock();
    cursor.insertText(glyphs(QStringLiteral("102 104 32 232")), fontFormat(kTamilFont));
    cursor.insertBlock();
    QTextTable *table = cursor.insertTable(2, 2);
    const QStringList cells{glyphs(QStringLiteral("102 104")), "b1", "a2", glyphs(QStringLiteral("232"))};
    // The cells are filled row by row: i = 2 goes to row 1, column 0. The glyph texts are at 0 and
    // 3, the values for which i % 3 is 0, so they get the Tamil font and "b1" and "a2" the other.
    for (int i = 0; i < 4; ++i) {
        QTextCursor cell = table->cellAt(i / 2, i % 2).firstCursorPosition();
        cell.insertText(cells.at(i), fontFormat(i % 3 == 0 ? kTamilFont : QStringLiteral("Liberation Serif")));
    }
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("last line"));
    const QString file = path(QStringLiteral("ours.rtf"));
    docs::rtfExport(document, file);

    // The part after the colon names the export filter and its encoding; it has to be UTF-8
    // because the result is decoded as such below.
    const QStringList text = peerConvert({file}, QStringLiteral("txt:Text (encoded):UTF8"));
    QVERIFY2(!text.isEmpty() && QFileInfo::exists(text.first()), "LibreOffice wrote no text");
    QString theirs = QString::fromUtf8(fileBytes(text.first()));
    // A byte order mark would otherwise count as part of the first line, and the comparison would
    // fail on a character that is not text.
    theirs.remove(QChar(0xFEFF));
    theirs.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Both put each paragraph and each table cell on a line of its own; they
    // differ only in the empty lines around a table.
    const auto lines = [](const QString &text) { return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts); };
    // The lists are compared whole, so a line that is missing, added or out of order fails the
    // test as surely as a wrong glyph.
    QCOMPARE(lines(theirs), lines(docs::documentText(document)));
}

// Supplies main() with the application object that Qt needs before documents and fonts can be
// used. As the class is declared in this source file, its moc output has to be included below it.
QTEST_MAIN(TestDocumentFiles)
#include "tst_document_files.moc"
