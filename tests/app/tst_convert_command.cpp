// `quillora convert` as a user runs it: exit codes, messages, and what each
// output format holds, with no display.
#include "support/GlyphText.h"

#include "support/Files.h"
#include "support/PdfText.h"
#include "support/Sanitizers.h"

#include <QtTest>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {


// An HTML page with one paragraph: a run in `font`, then English.
QByteArray page(const QString &font, const QString &text)
{
    // The font name goes into the style attribute as it is and so must hold no quote; the text is
    // escaped. " English" stands outside the span, so a conversion that goes by font has to change
    // the first run and leave the second.
    return ("<html><head><meta charset=\"utf-8\"></head><body><p><span style=\"font-family:'" + font + "'\">"
            + text.toHtmlEscaped() + "</span> English</p></body></html>")
        .toUtf8();
}

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
// க (ka) with the long aa sign, and the glyphs the Tamil font shows it with.
const QString kKaaUnicode = QStringLiteral("\u0B95\u0BBE");
// As Windows-1252 characters, codes 102 and 104 are f and h, which is why the tables below expect
// "fh" wherever glyph text stays glyph text.
const QString kKaaGlyphs = glyphs(QStringLiteral("102 104"));

} // namespace

// All tests share one folder, made once, and run in the order they are declared. A test therefore
// keeps to file names of its own or rewrites what it reads, in.txt must keep its content, and none
// that runs before usageErrors may create out.rtf, out.docx, out or a.rtf, which that test expects
// to be absent.
class TestConvertCommand : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void usageErrors_data();
    void usageErrors();
    void badInput_data();
    void badInput();
    void converts_data();
    void converts();
    void pdf_data();
    void pdf();
    void pdfHoldsEveryWord_data();
    void pdfHoldsEveryWord();
    void pdfTooTallIsAnError();
    void pdfManyParagraphsManyPages();
    void legacyWarnsOfLettersWithoutGlyph();
    void odtIsAnOpenDocument();
    void unwritableOutputFails();
    void outputThatIsNoFileIsRefused_data();
    void outputThatIsNoFileIsRefused();
    void fullDiskSaysSo_data();
    void fullDiskSaysSo();
    void readsANameThatIsNotUtf8();
    void pictureOfADeviceIsAPlaceholder_data();
    void pictureOfADeviceIsAPlaceholder();

private:
    struct Result {
        int exitCode;
        QByteArray out, err;
    };
    Result run(const QStringList &args);
    QTemporaryDir dir_;
    QString path(const QString &name) const { return dir_.filePath(name); }
};

// Runs convert and waits, up to a minute times kSanitizerSlowdown. A result of -1 is a timeout and
// -2 a crash, so neither can pass for the exit codes 1 and 2 that the tests expect of failed
// conversions and wrong usage.
TestConvertCommand::Result TestConvertCommand::run(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // it must work with no display of its own
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUILLORA_BINARY), QStringList{QStringLiteral("convert")} + args);
    if (!p.waitForFinished(60000 * kSanitizerSlowdown))
        return {-1, {}, "timed out"};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// in.txt is the one input that tests share: usageErrors names it on its command lines, and
// unwritableOutputFails uses it both as input and as a false folder.
void TestConvertCommand::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(writeBytes(path(QStringLiteral("in.txt")), "plain words"));
}

void TestConvertCommand::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("nothing") << QStringList();
    QTest::newRow("input only") << QStringList{"in.txt"};
    QTest::newRow("three files") << QStringList{"in.txt", "a.rtf", "b.rtf"};
    QTest::newRow("unknown option") << QStringList{"in.txt", "out.rtf", "--utf8"};
    QTest::newRow("both directions") << QStringList{"in.txt", "out.rtf", "--unicode", "--legacy"};
    // in.doc does not exist either, yet the expected exit code is 2 and not the 1 of a missing
    // file, so the kind, judged by name, has to be checked first.
    QTest::newRow("input of unknown kind") << QStringList{"in.doc", "out.rtf"};
    QTest::newRow("output of unknown kind") << QStringList{"in.txt", "out.docx"};
    QTest::newRow("output without extension") << QStringList{"in.txt", "out"};
}

void TestConvertCommand::usageErrors()
{
    QFETCH(QStringList, args);
    for (QString &arg : args) {
        if (!arg.startsWith(QLatin1String("--")))
            arg = path(arg);
    }
    const Result r = run(args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.startsWith("quillora: ") && r.err.count('\n') == 1, r.err.constData());
    for (const char *name : {"out.rtf", "out.docx", "out", "a.rtf"})
        QVERIFY2(!QFileInfo::exists(path(QLatin1String(name))), name);
}

void TestConvertCommand::badInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("content"); // "<dir>" makes a folder, empty nothing
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("missing file") << "missing.rtf" << QByteArray() << QByteArray("File not found");
    QTest::newRow("missing text file") << "missing.txt" << QByteArray() << QByteArray("File not found");
    QTest::newRow("a folder") << "folder.htm" << QByteArray("<dir>") << QByteArray("folder");
    QTest::newRow("not RTF at all") << "words.rtf" << QByteArray("no rtf here") << QByteArray("RTF");
    // Reading /dev/zero never reaches an end, and opening a pipe with no writer blocks. Both have
    // to be recognised before they are opened for reading, or the run ends in the timeout of
    // run().
    QTest::newRow("a .txt linked to /dev/zero") << "zero.txt" << QByteArray("<link to /dev/zero>") << QByteArray("device");
    QTest::newRow("a pipe named .txt") << "pipe.txt" << QByteArray("<pipe>") << QByteArray("pipe");
    QTest::newRow("an HTML file over its limit") << "big.htm" << QByteArray("<16 MB and a byte>") << QByteArray("larger than 16 MB");
}

void TestConvertCommand::badInput()
{
    QFETCH(QString, input);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, message);

    // Content in angle brackets asks for something other than a plain file with those bytes. The
    // missing-file rows have empty content and match no branch, so nothing is made for them.
    if (content == "<dir>")
        QVERIFY(QDir(dir_.path()).mkpath(input));
    else if (content == "<link to /dev/zero>")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path(input)));
    else if (content == "<pipe>")
        QVERIFY(::mkfifo(QFile::encodeName(path(input)).constData(), 0600) == 0);
    else if (content == "<16 MB and a byte>") {
        QFile big(path(input));
        // (16 << 20) + 1 is 16,777,217 bytes, one more than 16 MB. resize sets the length without
        // writing the bytes one by one, so the file is cheap to make.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize((16 << 20) + 1));
    } else if (!content.isEmpty())
        QVERIFY(writeBytes(path(input), content));

    // A new output is not created; an old one is left as it was.
    const QString fresh = path(QStringLiteral("fresh-") + input + QStringLiteral(".txt"));
    Result r = run({path(input), fresh});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith("quillora: ") && r.err.count('\n') == 1 && r.err.contains(message), r.err.constData());
    QVERIFY(!QFileInfo::exists(fresh));

    const QString old = path(QStringLiteral("old-") + input + QStringLiteral(".rtf"));
    QVERIFY(writeBytes(old, "old content"));
    r = run({path(input), old});
    QCOMPARE(r.exitCode, 1);
    // The old file has to survive the failure, so the command may not empty its output before the
    // input has been read.
    QCOMPARE(fileBytes(old), QByteArray("old content"));
}

// Three output kinds times three targets give nine rows. Each output is a symbolic link with a
// proper extension, so the refusal must come from what the link leads to and not from its name.
void TestConvertCommand::outputThatIsNoFileIsRefused_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("what"); // the output is a link to this
    for (const char *output : {"out.pdf", "out.txt", "out.rtf"}) {
        for (const char *what : {"pipe", "device", "nothing"})
            QTest::addRow("%s linked to %s", output, what) << QString::fromLatin1(output) << QString::fromLatin1(what);
    }
}

void TestConvertCommand::outputThatIsNoFileIsRefused()
{
    QFETCH(QString, output);
    QFETCH(QString, what);
    QTemporaryDir scratch;
    const QString target = scratch.filePath(QStringLiteral("target"));
    const QByteArray native = QFile::encodeName(target);
    if (what == QLatin1String("pipe")) {
        // Nobody reads this pipe: opening it for writing in the usual way would block, and run()
        // would report -1 instead of 1.
        QVERIFY(::mkfifo(native.constData(), 0600) == 0);
    } else if (what == QLatin1String("device")) {
        // A device of its own, the same as /dev/null: the real one is never put at risk.
        if (::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("making a device node needs root");
    }
    const QString linked = scratch.filePath(output);
    QVERIFY(QFile::link(target, linked));
    const QString input = scratch.filePath(QStringLiteral("in.txt"));
    QVERIFY(writeBytes(input, "a line"));

    const Result r = run({input, linked});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith("quillora: "), r.err.constData());
    struct stat st;
    if (what == QLatin1String("nothing")) {
        QVERIFY(!QFileInfo::exists(target)); // a link that leads nowhere makes no file there
    } else {
        // Asks the target itself what it is now. A command that replaced it with an ordinary file
        // would fail here.
        QVERIFY(::stat(native.constData(), &st) == 0);
        QVERIFY(what == QLatin1String("pipe") ? S_ISFIFO(st.st_mode) : S_ISCHR(st.st_mode));
    }
}

void TestConvertCommand::converts_data()
{
    QTest::addColumn<QString>("inputName");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("outputName");
    QTest::addColumn<QByteArray>("expected"); // the output, or text it must contain for HTML and RTF

    // 0xE8 followed by 0x66 is not valid UTF-8, so the text has to be taken as glyph codes. Every
    // byte must come back, even 0x81, which has no character in Windows-1252, and 0xA0, which is a
    // no-break space there.
    const QByteArray glyphBytes("\xE8\x66\x68\x80\x81\x9F\xA0\xFF");
    QTest::newRow("text to text keeps glyph bytes") << "g.txt" << glyphBytes << QStringList() << "g-out.txt"
                                                   << glyphBytes;
    // The input has no byte order mark and is known as UTF-8 from its bytes alone; the output gets
    // one.
    QTest::newRow("UTF-8 text stays UTF-8") << "u.txt" << kKaaUnicode.toUtf8() << QStringList() << "u-out.txt"
                                          << kUtf8Bom + kKaaUnicode.toUtf8();
    QTest::newRow("HTML to text") << "p.html" << page("Quillora Tamil", kKaaGlyphs) << QStringList() << "p-out.txt"
                                  << QByteArray("fh English");
    QTest::newRow("text to HTML") << "h.txt" << QByteArray("a < b") << QStringList() << "h-out.htm"
                                  << QByteArray("a &lt; b");
    QTest::newRow("HTML to RTF keeps the Tamil font") << "r.htm" << page("Quillora Tamil", kKaaGlyphs)
                                                      << QStringList() << "r-out.rtf"
                                                      << QByteArray("Quillora Tamil");
    QTest::newRow("--unicode: glyph run becomes Unicode Tamil")
        << "to-u.htm" << page("Quillora Tamil", kKaaGlyphs) << QStringList{"--unicode"} << "to-u.txt"
        << kUtf8Bom + (kKaaUnicode + " English").toUtf8();
    // The font name differs from Quillora Tamil in case only and still has to count as the glyph
    // font. The converted run then needs a font that has Unicode Tamil.
    QTest::newRow("--unicode: in a Unicode Tamil font")
        << "to-u2.htm" << page("QUILLORA Tamil", kKaaGlyphs) << QStringList{"--unicode"} << "to-u2.html"
        << QByteArray("Lohit Tamil");
    // The letters f and h are glyph codes only in the Tamil font. In this one they are English and
    // stay.
    QTest::newRow("--unicode leaves English fonts alone")
        << "eng.htm" << page("Liberation Serif", QStringLiteral("fh")) << QStringList{"--unicode"} << "eng.txt"
        << QByteArray("fh English");
    QTest::newRow("--legacy: Unicode Tamil becomes glyphs")
        << "to-g.htm" << page("Lohit Tamil", kKaaUnicode) << QStringList{"--legacy"} << "to-g.txt"
        << QByteArray("fh English");
    QTest::newRow("--legacy: in the Tamil font")
        << "to-g2.htm" << page("Lohit Tamil", kKaaUnicode + " " + kKaaUnicode) << QStringList{"--legacy"}
        << "to-g2.rtf" << QByteArray("Quillora Tamil");
    // Plain text has no fonts to go by: the Tamil letters are found by their code points, and x
    // and y stay as they are.
    QTest::newRow("--legacy from plain text") << "plain-u.txt" << ("x " + kKaaUnicode + " y").toUtf8()
                                              << QStringList{"--legacy"} << "plain-g.txt" << QByteArray("x fh y");
    // A hex escape takes exactly two digits, so \'e8fh is the byte E8 and then the letters f and
    // h. The space right after \f0 only ends the control word; the second one is text.
    const QByteArray rtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}{\\f1 Quillora Tamil;}}"
                         "{\\f1 \\'e8fh\\'81}{\\f0  English}}");
    QTest::newRow("RTF to text keeps glyph bytes") << "in.rtf" << rtf << QStringList() << "rtf-out.txt"
                                                  << QByteArray("\xE8\x66\x68\x81 English");
    // 232 is the bare k: க் then கா.
    QTest::newRow("RTF --unicode to text")
        << "in-u.rtf"
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}{\\f1 Quillora Tamil;}}"
                      "{\\f1 \\'e8fh}{\\f0  English}}")
        << QStringList{"--unicode"} << "rtf-u.txt"
        << kUtf8Bom + (QStringLiteral("\u0B95\u0BCD") + kKaaUnicode + " English").toUtf8();
    // converts() looks for this row by its name to put the options first, so the two must change
    // together.
    QTest::newRow("option before the files") << "opt.htm" << page("Quillora Tamil", kKaaGlyphs)
                                              << QStringList{"--unicode"} << "opt.txt"
                                              << kUtf8Bom + (kKaaUnicode + " English").toUtf8();
}

void TestConvertCommand::converts()
{
    QFETCH(QString, inputName);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, options);
    QFETCH(QString, outputName);
    QFETCH(QByteArray, expected);

    QVERIFY(writeBytes(path(inputName), input));
    const QStringList args = QTest::currentDataTag() == QLatin1String("option before the files")
                                 ? options + QStringList{path(inputName), path(outputName)}
                                 : QStringList{path(inputName), path(outputName)} + options;
    const Result r = run(args);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    const QByteArray output = fileBytes(path(outputName));
    if (outputName.endsWith(QLatin1String(".txt")))
        QCOMPARE(output, expected);
    else
        QVERIFY2(output.contains(expected), output.left(2000).constData());
}

void TestConvertCommand::pdf_data()
{
    QTest::addColumn<QString>("inputName");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("mediaBox");

    QTest::newRow("HTML on the default Letter page") << "pdf.htm" << page("Quillora Tamil", kKaaGlyphs)
                                                     << QByteArray("[ 0 0 612 792 ]");
    // RTF measures in twips, 20 to the point: 11906 / 20 = 595.3 and 16838 / 20 = 841.9.
    QTest::newRow("A4 from the RTF page setup")
        << "a4.rtf" << QByteArray("{\\rtf1\\ansi\\paperw11906\\paperh16838{\\fonttbl{\\f0 Quillora Tamil;}}\\f0 fh\\par}")
        << QByteArray("[ 0 0 595.3 841.9 ]");
    // The width is already the longer side, 15840 / 20 = 792 points, so \landscape must not swap
    // the two again.
    QTest::newRow("landscape Letter from the RTF page setup")
        << "land.rtf"
        << QByteArray("{\\rtf1\\ansi\\paperw15840\\paperh12240\\landscape{\\fonttbl{\\f0 Quillora Tamil;}}\\f0 fh\\par}")
        << QByteArray("[ 0 0 792 612 ]");
    // Margins do not change the page size, so the media box stays that of Letter; the text read
    // back shows that the paragraph was not lost with its margins of minus 1 and minus half an
    // inch.
    QTest::newRow("negative margins count as 0")
        << "negative.rtf"
        << QByteArray("{\\rtf1\\ansi\\margl-1440\\margt-720{\\fonttbl{\\f0 Quillora Tamil;}}\\f0 fh\\par}")
        << QByteArray("[ 0 0 612 792 ]");
}

void TestConvertCommand::pdf()
{
    QFETCH(QString, inputName);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, mediaBox);

    QVERIFY(writeBytes(path(inputName), input));
    const QString output = path(inputName + QStringLiteral(".pdf"));
    const Result r = run({path(inputName), output});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QByteArray pdf = fileBytes(output);
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.contains("/FontFile2")); // a TrueType font program inside, not a reference by name
    // This finds the page size only as long as the page entry stands uncompressed in the file and
    // is spaced as in the table.
    QVERIFY2(pdf.contains("/MediaBox " + mediaBox), pdf.left(3000).constData());
    // The glyph text reads back as the Tamil it shows.
    QCOMPARE(pdfText(output), kKaaUnicode + (inputName.endsWith(QLatin1String(".htm")) ? " English" : ""));
}

// 300 paragraphs of two words make 600 words, the last of them 299. A line lost or doubled at a
// page break changes the count, and so would a page number printed on each page.
void TestConvertCommand::pdfManyParagraphsManyPages()
{
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < 300; ++i)
        rtf += "Paragraph " + QByteArray::number(i) + "\\par ";
    rtf += "}";
    QVERIFY(writeBytes(path(QStringLiteral("many.rtf")), rtf));
    const QString output = path(QStringLiteral("many.pdf"));
    const Result r = run({path(QStringLiteral("many.rtf")), output});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {output});
    QVERIFY(info.waitForFinished(60000));
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
    QVERIFY(pages.hasMatch() && pages.captured(1).toInt() > 5);
    const QStringList words = pdfText(output).split(QLatin1Char(' '));
    QCOMPARE(words.size(), 600);
    QCOMPARE(words.last(), QStringLiteral("299"));
}

void TestConvertCommand::pdfHoldsEveryWord_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("minPages");

    // Words without letter pairs a font joins into one glyph (fi, fl, ff).
    const QStringList both{"alpha", "omega"};
    const QByteArray text = " alpha\\par omega\\par}";
    QTest::newRow("\\paperw0") << "{\\rtf1\\paperw0" + text << both << 1;
    QTest::newRow("\\paperh-1") << "{\\rtf1\\paperh-1" + text << both << 1;
    // 20000 twips are 1000 points, more than the 612 of a Letter page's width, so a margin taken
    // at its word leaves no room for text.
    QTest::newRow("\\margl20000") << "{\\rtf1\\margl20000" + text << both << 1;
    // This asks for 50,000,000 points of space before a paragraph, and the next row for 500,000,
    // about 631 Letter pages. Both words must come out all the same.
    QTest::newRow("\\sb1000000000") << "{\\rtf1\\sb1000000000" + text << both << 1;
    QTest::newRow("\\sb10000000") << "{\\rtf1\\sb10000000" + text << both << 1;
    // Qt's printing laid these out taller than its fixed point holds.
    QByteArray paragraphs = "{\\rtf1 ";
    for (int i = 0; i < 60000; ++i)
        paragraphs += "Paragraph " + QByteArray::number(i) + " holds a sentence of ordinary length.\\par\n";
    // At 60 lines to a page, 60,000 one-line paragraphs fill 1000 pages, so a lower count points
    // to text that was dropped or squeezed.
    QTest::newRow("60,000 paragraphs") << paragraphs + "}" << QStringList{"Paragraph 0 ", "Paragraph 59999 "} << 1000;
}

void TestConvertCommand::pdfHoldsEveryWord()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, words);
    QFETCH(int, minPages);
    QVERIFY(writeBytes(path(QStringLiteral("words.rtf")), rtf));
    const QString output = path(QStringLiteral("words.pdf"));
    // All rows write words.pdf, and the PDF of the row before must not be taken for this one's.
    QFile::remove(output);
    const Result r = run({path(QStringLiteral("words.rtf")), output});
    QVERIFY2(r.exitCode == 0, r.err.constData());

    QProcess text;
    // The dash sends the text to stdout, where pdftotext ends each page with a form feed. Counting
    // those gives the number of pages.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), output, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(60000 * kSanitizerSlowdown) && text.exitCode() == 0);
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    for (const QString &word : words)
        QVERIFY2(shown.contains(word), qPrintable(word));
    QVERIFY2(shown.count(QLatin1Char('\f')) >= minPages, qPrintable(QString::number(shown.count(QLatin1Char('\f')))));
}

void TestConvertCommand::pdfTooTallIsAnError()
{
    // Each paragraph takes a quarter of a page once its spacing is fitted:
    // 80,000 of them are about 22,000 pages, beyond what Qt's layout holds.
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 80000; ++i)
        rtf += "\\pard\\sb100000\\sa100000 x" + QByteArray::number(i) + "\\par\n";
    QVERIFY(writeBytes(path(QStringLiteral("tall.rtf")), rtf + "}"));
    const QString output = path(QStringLiteral("tall.pdf"));
    const Result r = run({path(QStringLiteral("tall.rtf")), output});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("too long for a PDF"), r.err.constData());
    QVERIFY(!QFile::exists(output));
}

void TestConvertCommand::legacyWarnsOfLettersWithoutGlyph()
{
    // U+0BFA, the Tamil number sign, has no glyph in the font.
    QVERIFY(writeBytes(path(QStringLiteral("sign.txt")), QStringLiteral("\u0BFA ").toUtf8() + kKaaUnicode.toUtf8()));
    const Result r = run({path(QStringLiteral("sign.txt")), path(QStringLiteral("sign-out.txt")), "--legacy"});
    // A letter without a glyph is a warning and no failure: the file is still written, with the
    // sign as ? and the syllable after it as fh.
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QByteArray("quillora: 1 character has no glyph in Quillora Tamil and became '?'\n"));
    QCOMPARE(fileBytes(path(QStringLiteral("sign-out.txt"))), QByteArray("? fh"));
}

void TestConvertCommand::odtIsAnOpenDocument()
{
    // The euro sign is byte 0x80 in Windows-1252; it has to reach the document as the character
    // U+20AC and not as a control character.
    QVERIFY(writeBytes(path(QStringLiteral("odt.htm")), page("Quillora Tamil", kKaaGlyphs + "\u20AC")));
    const Result r = run({path(QStringLiteral("odt.htm")), path(QStringLiteral("out.odt"))});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QByteArray odt = fileBytes(path(QStringLiteral("out.odt")));
    // PK and the bytes 3 and 4 open a zip archive. The media type can be found in the raw bytes
    // because OpenDocument stores its mimetype entry uncompressed, and content.xml because a zip
    // keeps its file names uncompressed.
    QVERIFY(odt.startsWith("PK\x03\x04"));
    QVERIFY(odt.contains("application/vnd.oasis.opendocument.text"));
    QVERIFY(odt.contains("content.xml"));

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed: the text inside the ODT file was not read back");
    QProcess lo;
    // A user profile inside the test's folder keeps LibreOffice away from the user's settings and
    // from an instance that is already running.
    lo.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + path(QStringLiteral("lo-profile")),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                       QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"),
                       path(QStringLiteral("lo")), path(QStringLiteral("out.odt"))});
    QVERIFY2(lo.waitForFinished(180000), "LibreOffice did not finish");
    QString text = QString::fromUtf8(fileBytes(path(QStringLiteral("lo/out.txt")))).remove(QChar(0xFEFF)).trimmed();
    QCOMPARE(text, kKaaGlyphs + QStringLiteral("\u20AC English"));
}

void TestConvertCommand::unwritableOutputFails()
{
    // An ordinary file in the place of a folder makes the path impossible for every user. A folder
    // without write permission would not stop root.
    const QString notAFolder = path(QStringLiteral("in.txt"));
    const Result r = run({path(QStringLiteral("in.txt")), notAFolder + QStringLiteral("/out.rtf")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith("quillora: ") && r.err.count('\n') == 1, r.err.constData());
    QCOMPARE(fileBytes(notAFolder), QByteArray("plain words"));
}

void TestConvertCommand::fullDiskSaysSo_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("diskSize"); // less than the output takes
    QTest::newRow("text") << "out.txt" << "64k";
    QTest::newRow("PDF") << "out.pdf" << "8k";
}

void TestConvertCommand::fullDiskSaysSo()
{
    QFETCH(QString, output);
    QFETCH(QString, diskSize);
    // A small disk of its own, in a mount namespace of the command's own.
    const QString disk = path(QStringLiteral("small-disk"));
    QVERIFY(QDir().mkpath(disk));
    // 17 bytes times 20,000 make 340,000, far more than the 65,536 of the 64k disk that the text
    // row writes to.
    QVERIFY(writeBytes(path(QStringLiteral("long.txt")), QByteArray("many plain words ").repeated(20000)));
    // The shell gets its words as $0, $1 and $2: the program, the disk and the input. Passed as
    // arguments, the paths need no escaping inside the command string, and arg() fills in only the
    // %1. In the trial runs below $0 is just sh.
    const QString mount = QStringLiteral("mount -t tmpfs -o size=%1 quillora-test \"$1\" && ").arg(diskSize);
    const QString command = QStringLiteral("exec \"$0\" convert \"$2\" \"$1/%1\"").arg(output);
    QProcess probe;
    QString unshare;
    // -m alone needs root; -r first makes the user root in a user namespace of its own. The first
    // choice that can really mount the disk is kept.
    for (const QString &options : {QStringLiteral("-m"), QStringLiteral("-rm")}) {
        probe.start(QStringLiteral("unshare"), {options, QStringLiteral("sh"), QStringLiteral("-c"),
                                                mount + QStringLiteral("true"), QStringLiteral("sh"), disk});
        if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) {
            unshare = options;
            break;
        }
    }
    if (unshare.isEmpty())
        QSKIP("no mount namespace here (unshare -m and -rm both failed): a full disk cannot be made");
    QProcess p;
    p.start(QStringLiteral("unshare"), {unshare, QStringLiteral("sh"), QStringLiteral("-c"), mount + command,
                                        QStringLiteral(QUILLORA_BINARY), disk, path(QStringLiteral("long.txt"))});
    QVERIFY(p.waitForFinished(60000));
    const QByteArray err = p.readAllStandardError();
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(err.startsWith("quillora: ") && err.contains("the disk is full"), err.constData());
}

void TestConvertCommand::readsANameThatIsNotUtf8()
{
    // "caf\xe9.txt", a Latin-1 name, made and named by the shell byte for byte.
    QProcess p;
    p.setWorkingDirectory(dir_.path());
    // Octal 351 is 0xE9, which is not valid UTF-8 on its own, so the name cannot be passed as
    // ordinary UTF-8 text and the shell has to make it. $0 is the converter, and its status is
    // saved before rm replaces it.
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"),
                                        QStringLiteral("name=$(printf 'caf\\351.txt') && printf 'plain words' > \"$name\" && "
                                                       "\"$0\" convert \"$name\" latin.rtf; status=$?; rm -f \"$name\"; exit $status"),
                                        QStringLiteral(QUILLORA_BINARY)});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    QVERIFY(fileBytes(path(QStringLiteral("latin.rtf"))).contains("plain words"));
}

void TestConvertCommand::pictureOfADeviceIsAPlaceholder_data()
{
    QTest::addColumn<QString>("output");
    QTest::newRow("to RTF") << "device.rtf";
    QTest::newRow("to ODT") << "device.odt";
    QTest::newRow("to PDF") << "device.pdf";
}

// A picture read from /dev/zero would never finish loading. The document has to be converted all
// the same, with exit code 0, a warning that names the source and a placeholder where the picture
// stood.
void TestConvertCommand::pictureOfADeviceIsAPlaceholder()
{
    QFETCH(QString, output);
    QVERIFY(writeBytes(path(QStringLiteral("device.htm")), "<p>before<img src=\"/dev/zero\">after</p>"));
    const Result r = run({path(QStringLiteral("device.htm")), path(output)});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QVERIFY2(r.err.startsWith("quillora: warning: Pictures") && r.err.contains("/dev/zero"), r.err.constData());
    // Only the RTF output is looked into, where the size of the placeholder, 16 by 16, stands as
    // text. For ODT and PDF the exit code and the warning are the whole test.
    if (output.endsWith(QLatin1String(".rtf")))
        QVERIFY(fileBytes(path(output)).contains("\\picw16\\pich16"));
}

QTEST_GUILESS_MAIN(TestConvertCommand)
#include "tst_convert_command.moc"
