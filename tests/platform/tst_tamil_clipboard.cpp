// Copy and paste through the real clipboard: other programs read Unicode
// Tamil, Quillora reads its own glyph text back unchanged, and Unicode Tamil
// from elsewhere arrives as glyph text (or stays Unicode when asked).
#include "platform/TamilClipboard.h"
#include "platform/TamilRuns.h"
#include "platform/TextControl.h"
#include "support/GlyphText.h"
#include "support/TypingFixture.h"
#include "tamil/UnicodeConversion.h"
#include "tamil/TamilFont.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>
#include <QtTest>

namespace {

// வணக்கம், in glyph codes: the comma is the font's 46.
const QString kVanakkamCodes = QStringLiteral("116 122 232 102 169 46");
const QString kVanakkamUnicode = QStringLiteral("வணக்கம்,");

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
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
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
    void select(int from, int to)
    {
        QTextCursor c = control.textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        control.setTextCursor(c);
    }
    void caretAtEnd()
    {
        QTextCursor c = control.textCursor();
        c.movePosition(QTextCursor::End);
        control.setTextCursor(c);
    }
    platform::TextControl control;
};

void putOnClipboard(const QString &type, const QByteArray &bytes)
{
    auto *data = new QMimeData;
    data->setData(type, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

class TestTamilClipboard : public QObject {
    Q_OBJECT

private slots:
    void init() { QGuiApplication::clipboard()->clear(); }
    void copyGivesOtherProgramsUnicode_data();
    void copyGivesOtherProgramsUnicode();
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
    QTextDocument html;
    html.setHtml(data->html());
    QCOMPARE(html.toPlainText(), plain);
    // Quillora's own form keeps the glyph bytes in the glyph font.
    const QByteArray rtf = data->data(platform::documents::rtfMimeType());
    QVERIFY(rtf.startsWith("{\\rtf1"));
    QCOMPARE(rtf.contains("Quillora Tamil"), from < 9 && to > 3);
    // The original is not touched by the conversion.
    QCOMPARE(runs(*text.control.document()), QStringLiteral("-:Hi |G:") + kVanakkamCodes);
}

void TestTamilClipboard::cutTakesTheSelectionAndCopiesIt()
{
    MixedText text;
    text.select(3, 9);
    text.control.Cut();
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
    const QString glyphRuns = QStringLiteral("-:Hi |G:") + kVanakkamCodes + QStringLiteral("|-: OK");
    const QString unicodeRuns = QStringLiteral("-:Hi |U:") + kVanakkamUnicode + QStringLiteral("|-: OK");
    QTest::newRow("plain text becomes glyph text") << "text/plain" << plain << false << glyphRuns;
    QTest::newRow("HTML becomes glyph text")
        << "text/html" << QByteArray("<p>Hi " + QStringLiteral("வணக்கம்,").toUtf8() + " OK</p>") << false
        << glyphRuns;
    QTest::newRow("RTF in a Unicode font becomes glyph text")
        << "text/rtf"
        << QByteArray("{\\rtf1\\ansi\\uc1{\\fonttbl{\\f0 Noto Sans Tamil;}}\\f0 Hi "
                      "\\u2997?\\u2979?\\u2965?\\u3021?\\u2965?\\u2990?\\u3021?, OK\\par}")
        << false << glyphRuns;
    QTest::newRow("English alone stays as it is") << "text/plain" << QByteArray("just English") << false
                                                 << QStringLiteral("-:just English");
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
    QCOMPARE(control.textCursor().position(), control.document()->characterCount() - 1);
}

void TestTamilClipboard::pasteIsOneUndoStep()
{
    MixedText text;
    text.control.document()->clearUndoRedoStacks();
    text.select(0, 3); // pasted over "Hi "
    putOnClipboard(QStringLiteral("text/plain"), QStringLiteral("உலகம் ").toUtf8());
    text.control.Paste();
    QVERIFY(text.control.toPlainText() != QStringLiteral("Hi ") + glyphs(kVanakkamCodes));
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
    QVERIFY2(pieces.section(QLatin1Char('|'), -1).startsWith(QLatin1String("G:")), qPrintable(pieces));
}

QTEST_MAIN(TestTamilClipboard)
#include "tst_tamil_clipboard.moc"
