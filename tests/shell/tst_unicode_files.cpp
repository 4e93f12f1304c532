// File, Save As Unicode, and the bar that offers to turn an opened
// document's Unicode Tamil into glyph text.
#include "platform/CommonDialog.h"
#include "platform/DocumentFiles.h"
#include "platform/TamilRuns.h"
#include "platform/TextControl.h"
#include "platform/rtf/Rtf.h"
#include "shell/DocumentWindow.h"
#include "shell/MainWindow.h"
#include "support/Files.h"
#include "support/GlyphText.h"
#include "support/StartedEditor.h"
#include "tamil/TamilFont.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using platform::CommonDialog;
using platform::DialogKind;
using Started = StartedEditor;

namespace {

// வணக்கம், in glyph codes, and what it is in Unicode.
const QString kVanakkamCodes = QStringLiteral("116 122 232 102 169 46");
// "Dear " is five characters long, which is why the tests look for the Tamil from position 5 on.
const QString kDocumentUnicode = QStringLiteral("Dear வணக்கம்,");

// Answers file dialogs in the user's place with this name and filter, and accepts them. The values
// are captured by copy because the responder is called after this function has returned. It stays
// in force until cleanup() takes it out.
void answerDialogs(const QString &file, int filterIndex)
{
    CommonDialog::setResponder([file, filterIndex](CommonDialog &d, DialogKind) {
        d.FileName = file;
        d.FilterIndex = filterIndex;
        return true;
    });
}

// "Dear " in English and வணக்கம், in the glyph font, in the active document.
void writeMixedDocument(platform::TextControl &control)
{
    // Two formats make two runs, and the font of the second is what marks its characters as glyph
    // text and not Latin letters.
    QTextCursor c(control.document());
    QTextCharFormat english;
    english.setFontFamilies({QStringLiteral("Liberation Serif")});
    c.insertText(QStringLiteral("Dear "), english);
    QTextCharFormat glyph;
    glyph.setFontFamilies({platform::documents::glyphTamilFace()});
    c.insertText(glyphs(kVanakkamCodes), glyph);
}

// Returns what the program prints, read as UTF-8. If it cannot start, takes over a minute or ends
// with an error, the result is a marker such as "<pdffonts failed>", which then appears in the
// failing comparison.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text a file holds as another program reads it.
QString textOf(const QString &file)
{
    // The suffix picks the reader, and anything but txt, odt and htm is read as RTF. Trimming
    // drops the line end or empty paragraph that a format may add after the text.
    const QString suffix = QFileInfo(file).suffix();
    if (suffix == QLatin1String("txt"))
        return platform::documents::decodeText(fileBytes(file)).trimmed();
    // Python's own zip and XML modules open the ODT, so this check does not depend on the editor's
    // code. The text of each paragraph element is joined, with a line break between paragraphs.
    if (suffix == QLatin1String("odt"))
        return run(QStringLiteral("/usr/bin/python3"),
                   {"-c",
                    "import sys, zipfile, xml.etree.ElementTree as ET\n"
                    "root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('content.xml'))\n"
                    "p = '{urn:oasis:names:tc:opendocument:xmlns:text:1.0}p'\n"
                    "sys.stdout.buffer.write('\\n'.join(''.join(e.itertext()) for e in root.iter(p)).encode())\n",
                    file})
            .trimmed();
    QTextDocument document;
    if (suffix == QLatin1String("htm"))
        document.setHtml(platform::documents::decodeHtml(fileBytes(file)));
    else if (!rtf::read(fileBytes(file), document).error.isEmpty())
        return QStringLiteral("<unreadable RTF>");
    return document.toPlainText().trimmed();
}

} // namespace

// The tests go through the same menu actions and bar buttons as a user, with answerDialogs()
// choosing the file. Saving is judged by reading the result back with textOf() or a PDF tool,
// converting by the document's text, font and undo.
class TestUnicodeFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // Runs after a failed test too, so a leftover answer cannot reach the next test's dialogs.
    void cleanup() { CommonDialog::setResponder(nullptr); }
    void saveAsUnicodeWritesUnicodeTamil_data();
    void saveAsUnicodeWritesUnicodeTamil();
    void saveAsUnicodePdfShowsTamilInTheUnicodeFace();
    void failedSaveAsUnicodeSaysSoAndWritesNothing();
    void openingUnicodeTamilOffersToConvert_data();
    void openingUnicodeTamilOffersToConvert();
    void keepUnicodeLeavesTheDocumentAlone();

private:
    // Shared by all the tests and deleted with the object, so they use different names or
    // subfolders in it.
    QTemporaryDir dir_;
};

void TestUnicodeFiles::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dir_.isValid());
}

void TestUnicodeFiles::init()
{
    // Settings are read when an editor starts, so they are cleared before each test and each data
    // row.
    QFile::remove(platform::SettingsStore().fileName());
}

// The first two rows share filter 1 and yet give different formats: an extension that was typed
// decides, and the filter counts only when there is none.
void TestUnicodeFiles::saveAsUnicodeWritesUnicodeTamil_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QString>("written");
    QTest::newRow("letter.txt") << "letter.txt" << 1 << "letter.txt";
    QTest::newRow("letter.htm") << "letter.htm" << 1 << "letter.htm";
    QTest::newRow("letter.rtf") << "letter.rtf" << 2 << "letter.rtf";
    QTest::newRow("a name without extension takes the ODT filter's") << "letter" << 4 << "letter.odt";
}

void TestUnicodeFiles::saveAsUnicodeWritesUnicodeTamil()
{
    QFETCH(QString, typed);
    QFETCH(int, filterIndex);
    QFETCH(QString, written);
    Started s;
    platform::TextControl *doc = s.window.activeDocument();
    writeMixedDocument(*doc);
    // The row's name becomes a folder, so that no row can pass on a file that another one wrote.
    const QString file = dir_.filePath(QTest::currentDataTag() + QStringLiteral("/") + typed);
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    answerDialogs(file, filterIndex);
    s.window.action("mnuFileSaveUnicode")->trigger();

    const QString out = QFileInfo(file).path() + QLatin1Char('/') + written;
    QCOMPARE(textOf(out), kDocumentUnicode);
    // A copy was converted: the document keeps its glyph text and stays unsaved.
    QCOMPARE(codesOf(doc->Text().mid(5)), kVanakkamCodes);
    QCOMPARE(s.window.activeDocumentWindow()->SavedName, QStringLiteral("%none%"));
}

void TestUnicodeFiles::saveAsUnicodePdfShowsTamilInTheUnicodeFace()
{
    // The fonts tell that the Tamil is drawn in the Unicode face and the
    // glyph font is not used; the text layer reads as the words begin.
    Started s;
    writeMixedDocument(*s.window.activeDocument());
    const QString file = dir_.filePath(QStringLiteral("pdf/letter"));
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    // The name has no extension, so filter 5 supplies the ".pdf" that the commands below look for.
    answerDialogs(file, 5);
    s.window.action("mnuFileSaveUnicode")->trigger();
    const QString fonts = run(QStringLiteral("pdffonts"), {file + QStringLiteral(".pdf")});
    // This check also guards the next one: had pdffonts failed, its marker would hold no
    // "Quillora" either, but it lacks "Lohit" as well and stops the test here.
    QVERIFY2(fonts.contains(QStringLiteral("Lohit")), qPrintable(fonts));
    QVERIFY2(!fonts.contains(QStringLiteral("Quillora")), qPrintable(fonts));
    const QString text = run(QStringLiteral("pdftotext"), {file + QStringLiteral(".pdf"), "-"});
    QVERIFY2(text.startsWith(QStringLiteral("Dear வ")), qPrintable(text));
}

void TestUnicodeFiles::failedSaveAsUnicodeSaysSoAndWritesNothing()
{
    Started s;
    writeMixedDocument(*s.window.activeDocument());
    // The folder does not exist, so the file cannot be created whatever the format.
    const QString file = dir_.filePath(QStringLiteral("no-such-folder/letter.pdf"));
    answerDialogs(file, 1);
    MessageRecorder messages;
    s.window.action("mnuFileSaveUnicode")->trigger();
    QCOMPARE(messages.shown.size(), 1);
    // Only the start is compared, since a reason may follow the file name.
    QVERIFY2(messages.shown.first().text.startsWith(QStringLiteral("Can't save file: ") + file),
             qPrintable(messages.shown.first().text));
    QVERIFY(!QFile::exists(file));
}

void TestUnicodeFiles::openingUnicodeTamilOffersToConvert_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("offered");
    QTest::newRow("Unicode Tamil in a text file") << "u.txt" << QStringLiteral("Dear வணக்கம்,").toUtf8() << true;
    QTest::newRow("Unicode Tamil in HTML") << "u.htm" << QStringLiteral("<p>Dear வணக்கம்,</p>").toUtf8() << true;
    // The escapes are the same codes in hexadecimal: 74 is 116, 7a is 122, e8 is 232, 66 is 102,
    // a9 is 169 and 2e is 46. Tamil that is already glyph text gives nothing to convert.
    QTest::newRow("glyph text in RTF")
        << "g.rtf"
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}{\\f1 Quillora Tamil;}}"
                      "{\\f0 Dear }{\\f1 \\'74\\'7a\\'e8\\'66\\'a9\\'2e}\\par}")
        << false;
    QTest::newRow("English alone") << "e.txt" << QByteArray("Dear reader,") << false;
}

void TestUnicodeFiles::openingUnicodeTamilOffersToConvert()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, offered);
    const QString file = dir_.filePath(name);
    QVERIFY(writeBytes(file, content));
    Started s;
    s.window.OpenDocument(file);
    // Fetched after opening, when the opened document is the active one.
    shell::DocumentWindow *window = s.window.activeDocumentWindow();
    QCOMPARE(window->unicodeConversionOffered(), offered);
    if (!offered)
        return;
    platform::TextControl *doc = window->rtftext();
    // Kept to compare with after the undo, since the click changes the document in place.
    const QString before = doc->Text();
    window->findChild<QPushButton *>(QStringLiteral("unicodeBarConvert"))->click();
    QVERIFY(!window->unicodeConversionOffered());
    QCOMPARE(codesOf(doc->Text().mid(5)), kVanakkamCodes);
    QVERIFY(!platform::documents::hasUnicodeTamil(*doc->document()));
    QTextCursor at(doc->document());
    // The format belongs to the character before the cursor, so 6 asks about the one at index 5,
    // the first Tamil glyph. Converted codes in a font that is not Tamil would show as Latin
    // characters.
    at.setPosition(6);
    QVERIFY(tamil::isTamilFontName(at.charFormat().fontFamilies().toStringList().value(0)));
    // Undo takes the whole conversion back at once.
    s.window.action("mnuUndo")->trigger();
    QCOMPARE(doc->Text(), before);
}

void TestUnicodeFiles::keepUnicodeLeavesTheDocumentAlone()
{
    const QString file = dir_.filePath(QStringLiteral("keep.txt"));
    QVERIFY(writeBytes(file, kDocumentUnicode.toUtf8()));
    Started s;
    s.window.OpenDocument(file);
    shell::DocumentWindow *window = s.window.activeDocumentWindow();
    // The bar blocks nothing: typing goes on while it shows.
    window->rtftext()->SetSelStart(0);
    window->rtftext()->SetSelText(QStringLiteral("My "));
    QVERIFY(window->unicodeConversionOffered());
    window->findChild<QPushButton *>(QStringLiteral("unicodeBarKeep"))->click();
    QVERIFY(!window->unicodeConversionOffered());
    QCOMPARE(window->rtftext()->Text(), QStringLiteral("My ") + kDocumentUnicode);
}

QTEST_MAIN(TestUnicodeFiles)
#include "tst_unicode_files.moc"
