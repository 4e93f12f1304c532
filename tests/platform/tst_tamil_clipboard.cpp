// Copy and paste through the real clipboard: other programs read Unicode
// Tamil, Quillora reads its own glyph text back unchanged, and Unicode Tamil
// from elsewhere arrives as glyph text (or stays Unicode when asked).
#include "platform/TamilClipboard.h"
#include "platform/TamilRuns.h"
#include "platform/TextControl.h"
#include "platform/DocumentFiles.h"
#include "platform/rtf/DocumentObjects.h"
#include "platform/rtf/Rtf.h"
#include "support/GlyphText.h"
#include "support/TypingFixture.h"
#include "tamil/UnicodeConversion.h"
#include "tamil/TamilFont.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QtTest>

namespace {

// வணக்கம், in glyph codes: the comma is the font's 46.
const QString kVanakkamCodes = QStringLiteral("116 122 232 102 169 46");
// Eight UTF-16 units here stand against six glyph codes in kVanakkamCodes, because க் and ம் take
// two units each but one code. Positions and lengths in the two forms therefore do not match, and
// a selection is always counted in glyph codes.
const QString kVanakkamUnicode = QStringLiteral("வணக்கம்,");

// A format may name several families or none. The first is the one compared, and an empty result
// means that the run names no font and shows in the document's default one.
QString family(const QTextCharFormat &format)
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

// The runs of the control's text as "font:text" pieces, the Tamil font
// shown as "G" (its text as codes), any other font as "-".
QString runs(const QTextDocument &document)
{
    QStringList pieces;
    // Walks every paragraph in document order. Paragraph breaks leave no mark in the result and an
    // empty paragraph adds nothing, so two texts that differ only in their breaks give the same
    // string.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Qt joins neighbouring characters of equal format into one fragment, so the number of
        // pieces also shows whether text that should share a format really does.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QString face = family(f.charFormat());
            if (tamil::isTamilFontName(face))
                pieces << QStringLiteral("G:") + codesOf(f.text());
            else if (face == platform::documents::unicodeTamilFace())
                pieces << QStringLiteral("U:") + f.text();
            else
                pieces << QStringLiteral("-:") + f.text();
        }
    }
    return pieces.join(QLatin1Char('|'));
}

// A control holding "Hi " in Liberation Serif and வணக்கம், in the glyph font.
struct MixedText {
    // Positions 0 to 3 hold "Hi " and 3 to 9 hold the six glyph codes. The tests below select by
    // these numbers, so a change of the text here means a change of their ranges too.
    MixedText()
    {
        QTextCursor c(control.document());
        QTextCharFormat english;
        english.setFontFamilies({QStringLiteral("Liberation Serif")});
        c.insertText(QStringLiteral("Hi "), english);
        QTextCharFormat glyph;
        glyph.setFontFamilies({platform::documents::glyphTamilFace()});
        c.insertText(glyphs(kVanakkamCodes), glyph);
    }
    // The anchor goes to the first position and the caret to the second. The cursor is a copy, so
    // nothing shows in the control until setTextCursor hands it back.
    void select(int from, int to)
    {
        QTextCursor c = control.textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        control.setTextCursor(c);
    }
    // Also drops the selection. After a copy the selected text is still selected, and a paste
    // would replace it instead of adding to it.
    void caretAtEnd()
    {
        QTextCursor c = control.textCursor();
        c.movePosition(QTextCursor::End);
        control.setTextCursor(c);
    }
    platform::TextControl control;
};

// Paragraphs of every kind a selection may start or end in, then a table and
// a paragraph after it.
struct FormattedDocument {
    // Builds paragraphs numbered 0 to 7, the numbers that the rows of
    // copyWritesWhatACopyOfTheSelectionGives use: 0 centred, 1 justified, 2 red with a link, 3
    // empty, 4 the picture, 5 and 6 the two table cells, 7 the text after the table. A paragraph
    // added in the middle shifts those rows.
    FormattedDocument()
    {
        QTextCursor c(&document);
        QTextCharFormat english;
        english.setFontFamilies({QStringLiteral("Liberation Serif")});
        QTextCharFormat glyph;
        glyph.setFontFamilies({platform::documents::glyphTamilFace()});
        QTextCharFormat boldGlyph = glyph;
        boldGlyph.setFontWeight(QFont::Bold);

        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        centred.setLeftMargin(20);
        centred.setBottomMargin(6);
        c.setBlockFormat(centred);
        c.insertText(QStringLiteral("Hi "), english);
        c.insertText(glyphs(QStringLiteral("116 122 232 102 169")), boldGlyph);
        c.insertText(QStringLiteral(" there"), english);

        QTextBlockFormat justified;
        justified.setAlignment(Qt::AlignJustify);
        justified.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        justified.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        c.insertBlock(justified);
        c.insertText(glyphs(QStringLiteral("98 102 32 116 122")), glyph); // the vowel sign of கெ first

        QTextCharFormat red = english;
        red.setForeground(Qt::red);
        red.setFontItalic(true);
        red.setFontPointSize(18);
        // An explicit empty format is needed, since insertBlock without one repeats the format of
        // the paragraph before it. Paragraph 2 would otherwise be justified and start a new page
        // as paragraph 1 does.
        c.insertBlock(QTextBlockFormat());
        c.insertText(QStringLiteral("a  b<&>") + QChar(QChar::LineSeparator) + QStringLiteral("c "), red);
        QTextCharFormat link = english;
        link.setAnchor(true);
        link.setAnchorHref(QStringLiteral("https://example.org/?a=1&b=2"));
        c.insertText(QStringLiteral("site"), link);

        c.insertBlock(); // empty
        c.insertBlock();
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The image format below carries only the name and the size. The pixels are found under
        // that name among the document's resources.
        document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic.png")), picture);
        QTextImageFormat image;
        image.setName(QStringLiteral("pic.png"));
        image.setWidth(4);
        image.setHeight(3);
        c.insertImage(image);
        c.insertText(glyphs(QStringLiteral("102")), glyph);

        QTextTable *table = c.insertTable(1, 2);
        table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("cell"), english);
        // insertTable leaves the cursor in the first cell, so it must move to the end before the
        // last paragraph is written, or "after" would land in the table.
        c.movePosition(QTextCursor::End);
        QTextCharFormat oddFace; // a name that HTML must escape
        oddFace.setFontFamilies({QStringLiteral("Odd \"Quoted\" & <Face>")});
        c.insertText(QStringLiteral("after"), oddFace);
    }
    // A position given as paragraph and place in it; -1 its end.
    int at(int paragraph, int offset) const
    {
        // The length of a block counts its closing separator, so the end is one less: an empty
        // paragraph has length 1 and its end is its start. The paragraph number must exist in the
        // document.
        const QTextBlock block = document.findBlockByNumber(paragraph);
        return block.position() + (offset < 0 ? block.length() - 1 : offset);
    }
    QTextDocument document;
};

// What the formats of a document that another program reads come to: a line
// per paragraph and per run, the run's face and size as they would show.
QStringList formsOf(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat f = block.blockFormat();
        // Only the horizontal part of the alignment is compared, and a line height that is not
        // proportional is written as 100, so an unset height and a plain 100 percent count as
        // equal.
        lines << QStringLiteral("paragraph align %1 left %2 bottom %3 height %4 break %5 %6")
                     .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                     .arg(f.leftMargin())
                     .arg(f.bottomMargin())
                     .arg(f.lineHeightType() == QTextBlockFormat::ProportionalHeight ? f.lineHeight() : 100)
                     .arg(int(f.pageBreakPolicy()))
                     .arg(QTextCursor(block).currentTable() ? QStringLiteral("in a table") : QString());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat c = it.fragment().charFormat();
            // A picture is compared by its name alone. Its size and pixels do not show up in these
            // lines.
            if (c.isImageFormat()) {
                lines << QStringLiteral("  picture ") + c.toImageFormat().name();
                continue;
            }
            // A face or size that is not set is replaced by the document's default, so a writer
            // that spells out the default matches one that leaves it out. Weights fold into 400
            // and 700. The colour is different: "none" keeps an unset colour apart from black
            // given outright.
            lines << QStringLiteral("  %1 %2pt weight %3 italic %4 colour %5 link %6: %7")
                         .arg(family(c).isEmpty() ? document.defaultFont().family() : family(c))
                         .arg(c.fontPointSize() > 0 ? c.fontPointSize() : document.defaultFont().pointSizeF())
                         .arg(c.fontWeight() > QFont::Medium ? 700 : 400)
                         .arg(c.fontItalic())
                         .arg(c.hasProperty(QTextFormat::ForegroundBrush) ? c.foreground().color().name()
                                                                          : QStringLiteral("none"))
                         .arg(c.anchorHref(), codesOf(it.fragment().text()));
        }
    }
    return lines;
}

// The first line where two documents' forms differ, or nothing.
QString firstDifference(const QTextDocument &written, const QTextDocument &expected)
{
    const QStringList a = formsOf(written), b = formsOf(expected);
    // Runs to the longer list. value() gives an empty string past the end, and no line from
    // formsOf is empty, so a missing paragraph or run is reported as a difference.
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (a.value(i) != b.value(i))
            return QStringLiteral("line %1: written \"%2\", expected \"%3\"").arg(i).arg(a.value(i), b.value(i));
    }
    return QString();
}

// Offers the bytes under one type only, so the paste has no other form to fall back on. The
// clipboard takes ownership of the data, which is why nothing deletes it here.
void putOnClipboard(const QString &type, const QByteArray &bytes)
{
    auto *data = new QMimeData;
    data->setData(type, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

// Every test works on the application's one clipboard, so the tests share state even though each
// builds its own control or document.
class TestTamilClipboard : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init before each test function and again before each data row, so no row can
    // pass on what an earlier one left on the clipboard.
    void init() { QGuiApplication::clipboard()->clear(); }
    void copyGivesOtherProgramsUnicode_data();
    void copyGivesOtherProgramsUnicode();
    void copyWritesWhatACopyOfTheSelectionGives_data();
    void copyWritesWhatACopyOfTheSelectionGives();
    void cutTakesTheSelectionAndCopiesIt();
    void copyThenPasteGivesTheSameGlyphText();
    void pasteFromOtherPrograms_data();
    void pasteFromOtherPrograms();
    void pasteIsOneUndoStep();
    void typingGoesOnAfterPastedTamil();
};

void TestTamilClipboard::copyGivesOtherProgramsUnicode_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("plain");
    // Nine positions in the control come out as eleven characters: three of "Hi " and eight of
    // Unicode Tamil.
    QTest::newRow("English and Tamil") << 0 << 9 << QStringLiteral("Hi ") + kVanakkamUnicode;
    QTest::newRow("Tamil alone") << 3 << 9 << kVanakkamUnicode;
    QTest::newRow("English alone") << 0 << 2 << QStringLiteral("Hi");
}

void TestTamilClipboard::copyGivesOtherProgramsUnicode()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, plain);
    MixedText text;
    text.select(from, to);
    text.control.Copy();

    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), plain);
    // The HTML is read back into a document and compared as text, so the test does not depend on
    // how the markup is spelled.
    QTextDocument html;
    html.setHtml(data->html());
    QCOMPARE(html.toPlainText(), plain);
    // Quillora's own form keeps the glyph bytes in the glyph font.
    const QByteArray rtf = data->data(platform::documents::rtfMimeType());
    QVERIFY(rtf.startsWith("{\\rtf1"));
    // The glyph text fills 3 up to 9, and this asks whether the selection overlaps it. The row
    // from 0 to 2 does not, so its RTF must not name the glyph font at all.
    QCOMPARE(rtf.contains("Quillora Tamil"), from < 9 && to > 3);
    // The original is not touched by the conversion.
    QCOMPARE(runs(*text.control.document()), QStringLiteral("-:Hi |G:") + kVanakkamCodes);
}

void TestTamilClipboard::copyWritesWhatACopyOfTheSelectionGives_data()
{
    QTest::addColumn<int>("fromParagraph");
    QTest::addColumn<int>("fromOffset");
    QTest::addColumn<int>("toParagraph");
    QTest::addColumn<int>("toOffset"); // -1: the paragraph's end
    QTest::newRow("the whole document, table and all") << 0 << 0 << 7 << -1;
    QTest::newRow("from the start to the picture's paragraph end") << 0 << 0 << 4 << -1;
    // Starts two glyphs into the bold Tamil word (3 + 2 = 5) and ends after "a  b" in the red
    // paragraph, so the first and last runs are both cut short.
    QTest::newRow("from mid-paragraph to mid-paragraph") << 0 << 5 << 2 << 4;
    QTest::newRow("a word inside one paragraph") << 0 << 3 << 0 << 8;
    // The glyph font puts this vowel sign before its consonant and Unicode stores it after, so the
    // conversion has to reorder and not just map code by code.
    QTest::newRow("the vowel sign and its consonant") << 1 << 0 << 1 << 2;
    QTest::newRow("from a paragraph's start, not the document's") << 1 << 0 << 2 << -1;
    // Takes the empty paragraph and the break after it, but nothing of the picture's paragraph.
    QTest::newRow("ending at a paragraph's start") << 2 << 0 << 4 << 0;
    QTest::newRow("line break, spaces, marks and a link") << 2 << 0 << 2 << -1;
    // Offset 1 in paragraph 4 is just past the picture, which takes up one position. The other end
    // is given as two characters into the first cell.
    QTest::newRow("into the table") << 4 << 1 << 5 << 2;
    QTest::newRow("the paragraph after the table") << 7 << 0 << 7 << -1;
}

void TestTamilClipboard::copyWritesWhatACopyOfTheSelectionGives()
{
    // What the clipboard carries is written straight from the document; a
    // copy of the selection, converted, is what it must come to.
    QFETCH(int, fromParagraph);
    QFETCH(int, fromOffset);
    QFETCH(int, toParagraph);
    QFETCH(int, toOffset);
    FormattedDocument fixture;
    QTextCursor selection(&fixture.document);
    selection.setPosition(fixture.at(fromParagraph, fromOffset));
    selection.setPosition(fixture.at(toParagraph, toOffset), QTextCursor::KeepAnchor);
    // The caller owns what mimeDataFromSelection returns, so the unique_ptr frees it at the end of
    // each row.
    const std::unique_ptr<QMimeData> data(platform::documents::mimeDataFromSelection(selection));

    QTextDocument copy;
    QTextCursor(&copy).insertFragment(selection.selection());
    // The inserted picture's format refers to its image by name, and the image itself is a
    // resource of the fixture. It is brought over before the copy is written as RTF.
    rtf::copyPictures(copy, 0, copy.characterCount(), fixture.document, copy);
    QTextDocument rtfExpected, rtfWritten;
    // Both sides go through the same reader, so whatever RTF cannot carry is missing from both,
    // and only a real difference between the two writers is left.
    QVERIFY(rtf::read(rtf::write(copy), rtfExpected).error.isEmpty());
    QVERIFY(rtf::read(data->data(platform::documents::rtfMimeType()), rtfWritten).error.isEmpty());
    const QString rtfDifference = firstDifference(rtfWritten, rtfExpected);
    QVERIFY2(rtfDifference.isEmpty(), qPrintable(rtfDifference));

    // This changes the copy in place and so has to follow the RTF comparison: RTF keeps glyph
    // text, while the plain text and the HTML below are compared as Unicode.
    platform::documents::glyphRunsToUnicode(copy);
    QCOMPARE(data->text(), platform::documents::documentText(copy));
    QTextDocument htmlExpected, htmlWritten;
    // The expected side also makes the trip through HTML, so that losses of Qt's own HTML writer
    // and reader do not count as differences.
    htmlExpected.setHtml(copy.toHtml());
    htmlWritten.setHtml(data->html());
    const QString htmlDifference = firstDifference(htmlWritten, htmlExpected);
    QVERIFY2(htmlDifference.isEmpty(), qPrintable(htmlDifference));
}

void TestTamilClipboard::cutTakesTheSelectionAndCopiesIt()
{
    MixedText text;
    text.select(3, 9);
    text.control.Cut();
    // The space before the Tamil word lies outside the selection and must stay.
    QCOMPARE(text.control.toPlainText(), QStringLiteral("Hi "));
    QCOMPARE(QGuiApplication::clipboard()->text(), kVanakkamUnicode);
}

void TestTamilClipboard::copyThenPasteGivesTheSameGlyphText()
{
    MixedText text;
    text.select(0, 9);
    text.control.Copy();
    text.caretAtEnd();
    text.control.Paste();
    const QString once = QStringLiteral("-:Hi |G:") + kVanakkamCodes;
    QCOMPARE(runs(*text.control.document()), once + QStringLiteral("|") + once);

    // Paste as Unicode turns Quillora's own glyph text into Unicode.
    text.control.PasteAsUnicode();
    // The first paste left the clipboard as it was and the caret after the pasted text, so the
    // same content is added a third time, now with its Tamil in the Unicode face.
    QCOMPARE(runs(*text.control.document()),
             once + QStringLiteral("|") + once + QStringLiteral("|-:Hi |U:") + kVanakkamUnicode);
}

void TestTamilClipboard::pasteFromOtherPrograms_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("asUnicode");
    QTest::addColumn<QString>("expected");
    const QByteArray plain = QStringLiteral("Hi வணக்கம், OK").toUtf8();
    // The comma belongs to the Tamil run, as code 46, while the space after it goes back to the
    // outside font with "OK".
    const QString glyphRuns = QStringLiteral("-:Hi |G:") + kVanakkamCodes + QStringLiteral("|-: OK");
    const QString unicodeRuns = QStringLiteral("-:Hi |U:") + kVanakkamUnicode + QStringLiteral("|-: OK");
    QTest::newRow("plain text becomes glyph text") << "text/plain" << plain << false << glyphRuns;
    QTest::newRow("HTML becomes glyph text")
        << "text/html" << QByteArray("<p>Hi " + QStringLiteral("வணக்கம்,").toUtf8() + " OK</p>") << false
        << glyphRuns;
    // The numbers are the decimal code points of the seven letters and signs, and uc1 says that
    // one substitute character, the question mark, follows each and is to be skipped.
    QTest::newRow("RTF in a Unicode font becomes glyph text")
        << "text/rtf"
        << QByteArray("{\\rtf1\\ansi\\uc1{\\fonttbl{\\f0 Noto Sans Tamil;}}\\f0 Hi "
                      "\\u2997?\\u2979?\\u2965?\\u3021?\\u2965?\\u2990?\\u3021?, OK\\par}")
        << false << glyphRuns;
    QTest::newRow("English alone stays as it is") << "text/plain" << QByteArray("just English") << false
                                                 << QStringLiteral("-:just English");
    // The bytes are those of the first row. Only the flag differs, so the row shows what the
    // choice of command alone changes.
    QTest::newRow("paste as Unicode keeps Unicode, in the Unicode face")
        << "text/plain" << plain << true << unicodeRuns;
}

void TestTamilClipboard::pasteFromOtherPrograms()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, asUnicode);
    QFETCH(QString, expected);
    putOnClipboard(type, bytes);
    platform::TextControl control;
    if (asUnicode)
        control.PasteAsUnicode();
    else
        control.Paste();
    QCOMPARE(runs(*control.document()), expected);
    // characterCount includes the final paragraph separator, so the last place a caret can stand
    // is one less. The caret must end up behind the pasted text.
    QCOMPARE(control.textCursor().position(), control.document()->characterCount() - 1);
}

void TestTamilClipboard::pasteIsOneUndoStep()
{
    MixedText text;
    // Drops the steps that built the text, so the single Undo below can only take back the paste.
    text.control.document()->clearUndoRedoStacks();
    text.select(0, 3); // pasted over "Hi "
    putOnClipboard(QStringLiteral("text/plain"), QStringLiteral("உலகம் ").toUtf8());
    text.control.Paste();
    QVERIFY(text.control.toPlainText() != QStringLiteral("Hi ") + glyphs(kVanakkamCodes));
    // One step has to cover the removal of "Hi ", the insertion and the change to glyph text. If
    // any of these were a step of its own, the runs would not be back as they were.
    text.control.Undo();
    QCOMPARE(runs(*text.control.document()), QStringLiteral("-:Hi |G:") + kVanakkamCodes);
}

void TestTamilClipboard::typingGoesOnAfterPastedTamil()
{
    // Pasted Tamil is glyph text in the glyph font, so the caret after it
    // types on in that font and the phonetic keys join what is there.
    putOnClipboard(QStringLiteral("text/plain"), QStringLiteral("வணக்கம் ").toUtf8());
    TypingFixture typing(Layout::Phonetic);
    typing.control.Paste();
    typing.type(QStringLiteral("ulakam."));
    QCOMPARE(tamil::toUnicode(typing.control.toPlainText()), QStringLiteral("வணக்கம் உலகம்."));
    // The space after the pasted word keeps the outside font; what is typed
    // after it is glyph text.
    const QString pieces = runs(*typing.control.document());
    // Section -1 is the last piece, the one that ends with the typed word.
    QVERIFY2(pieces.section(QLatin1Char('|'), -1).startsWith(QLatin1String("G:")), qPrintable(pieces));
}

// Supplies main and the application object that the clipboard and the controls need. The moc
// include below it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestTamilClipboard)
#include "tst_tamil_clipboard.moc"
