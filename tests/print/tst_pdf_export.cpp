// PDF of a document, from the editor and from `quillora convert`: its text
// reads back as the document's text with glyph runs as Unicode Tamil, its
// pages look as the text control draws them, and pages with no room for
// text are refused.
#include "print/Printing.h"
#include "platform/ApplicationFonts.h"
#include "platform/ControlError.h"
#include "platform/TextControl.h"
#include "support/Files.h"
#include "support/GlyphText.h"
#include "support/PagedText.h"

#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextTable>
#include <QtTest>

using platform::TextControl;

namespace {

// Runs a program, waiting up to 2 minutes for it, and returns its standard output read as UTF-8. A
// crash is reported through exitCode as -1, so it cannot pass for a success.
QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Splits at white space, so two texts are compared by their words and the order of these, whatever
// spaces, line ends or form feeds lie between. U+FEFF goes first: a byte order mark at the start
// of a file is not white space and would stick to the first word.
QStringList words(const QString &text)
{
    QString t = text;
    t.remove(QChar(0xFEFF));
    return t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The final "-" makes pdftotext write to standard output, where run() collects it.
QStringList pdfWords(const QString &pdf)
{
    // Physical layout: a table's cells read row by row, as the text file has them.
    return words(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
}

// Gives -1 when pdfinfo prints no page count, as for a file it cannot open, so the caller's
// comparison fails.
int pdfPages(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QTextCharFormat font(const QString &family, double points = 14)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(points);
    return f;
}

// வணக்கம் தமிழ் in glyph codes, as the layouts type it.
const QString kGreeting = glyphs(QStringLiteral("116 122 232 102 169 32 106 192 174"));
const QString kTamil = QStringLiteral("Quillora Tamil");
const QString kEnglish = QStringLiteral("Liberation Serif");

// fixedPictureIsOnItsPage() searches for this blue and relies on this size: 96 x 48 less the 30 x
// 20 patch is 4608 - 600 = 4008 blue pixels. A change here has to be made there too.
QImage picture()
{
    QImage image(96, 48, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 200));
    QPainter p(&image);
    p.fillRect(10, 10, 30, 20, Qt::yellow);
    return image;
}

// Glyph text, English, a table of both and an image, on one page.
void writeMixed(TextControl &control)
{
    QTextCursor c(control.document());
    c.insertText(kGreeting, font(kTamil));
    c.insertText(QStringLiteral(" and English words, coloured "), font(kEnglish));
    QTextCharFormat red = font(kEnglish);
    red.setForeground(Qt::darkRed);
    c.insertText(QStringLiteral("red."), red);
    c.insertBlock();
    QTextTable *table = c.insertTable(2, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(kGreeting, font(kTamil, 12));
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("Cell"), font(kEnglish, 12));
    table->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("Second"), font(kEnglish, 12));
    table->cellAt(1, 1).firstCursorPosition().insertText(glyphs(QStringLiteral("102 104 106 108")), font(kTamil, 12));
    // insertTable() leaves the cursor in the first cell. Without this move the picture would land
    // inside the table.
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    // The image format below carries a name and no pixels; the document looks them up under this
    // URL. fontsAsSubsetsImagesOnce() inserts the picture again by the same name.
    control.document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture.png")), picture());
    QTextImageFormat image;
    image.setName(QStringLiteral("picture.png"));
    c.insertImage(image);
    c.insertText(QStringLiteral(" after the picture"), font(kEnglish));
}

// Writes an English and a Tamil paragraph, each long enough to wrap over several lines. The last
// line of a justified paragraph is not stretched, so a single line would show nothing of the
// justification.
void writeJustified(TextControl &control)
{
    QTextCursor c(control.document());
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    c.setBlockFormat(justified);
    QString text;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("A justified paragraph stretches its spaces to reach the right margin. ");
    c.insertText(text, font(kEnglish, 12));
    c.insertBlock(justified);
    c.insertText((kGreeting + QLatin1Char(' ')).repeated(20), font(kTamil, 16));
}

// How far apart two pages look: the mean difference in darkness (0 to
// 255) over the pixels where either has ink, with `b` moved by (dx, dy).
double inkDifference(const QImage &a, const QImage &b, int dx, int dy)
{
    const QImage x = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage y = b.convertToFormat(QImage::Format_Grayscale8);
    // Pages of unequal size cannot be laid over each other, so they count as wholly different: 255
    // is the largest mean there can be.
    if (x.size() != y.size())
        return 255;
    double total = 0;
    qint64 inked = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar *p = x.constScanLine(row);
        // Moving b down by dy means that a row of a meets the row dy higher in b: with dy = 1, row
        // 10 meets row 9. Whatever falls outside b counts as white paper.
        const int other = row - dy;
        const uchar *q = other >= 0 && other < y.height() ? y.constScanLine(other) : nullptr;
        for (int col = 0; col < x.width(); ++col) {
            const int c = col - dx;
            const int v = q && c >= 0 && c < y.width() ? q[c] : 255;
            // Blank paper is left out, as it would pull the mean towards 0. With black against
            // white on 1% of a page, the mean over the whole page would be 2.55, but over the
            // inked pixels it is 255.
            if (std::min<int>(p[col], v) < 250) {
                total += std::abs(int(p[col]) - v);
                ++inked;
            }
        }
    }
    // Two blank pages have no inked pixels. They count as equal, and the division by zero is
    // avoided.
    return inked ? total / inked : 0;
}

} // namespace

// Builds a document in doc_, has it written as PDF and judges the file from outside with the
// pdftotext, pdfinfo, pdffonts, pdfimages and pdftoppm programs, which must be on the path. init()
// gives each row a new document, but dir_ lasts for the whole run, so a row can meet files that
// earlier rows left.
class TestPdfExport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void textReadsBackAsUnicodeTamil_data();
    void textReadsBackAsUnicodeTamil();
    void pageLooksAsTheControlDrawsIt_data();
    void pageLooksAsTheControlDrawsIt();
    void manyParagraphsManyPages();
    void fontsAsSubsetsImagesOnce();
    void fixedPictureIsOnItsPage_data();
    void fixedPictureIsOnItsPage();
    void oddTextIsWritten_data();
    void oddTextIsWritten();
    void pageWithNoRoomIsRefused_data();
    void pageWithNoRoomIsRefused();

private:
    QString path(const QString &name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
    std::unique_ptr<TextControl> doc_;
};

// Runs once, before any text is laid out. If a check here fails, QtTest skips the tests, which
// would otherwise fail for want of fonts or a directory.
void TestPdfExport::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(platform::registerBundledFonts());
}

void TestPdfExport::init()
{
    doc_ = std::make_unique<TextControl>();
    doc_->resize(700, 500);
    doc_->SetViewMode(1);
}

void TestPdfExport::textReadsBackAsUnicodeTamil_data()
{
    QTest::addColumn<bool>("fromEditor");
    QTest::newRow("File, Export as PDF") << true;
    QTest::newRow("quillora convert") << false;
}

void TestPdfExport::textReadsBackAsUnicodeTamil()
{
    QFETCH(bool, fromEditor);
    writeMixed(*doc_);
    const QString rtf = path(QStringLiteral("mixed.rtf"));
    doc_->RTFExport(rtf);
    const QString pdf = path(QStringLiteral("mixed.pdf"));
    // Both rows write mixed.pdf. With the first row's file left in place, a conversion that wrote
    // nothing could still pass.
    QFile::remove(pdf);
    int exitCode = 0;
    if (fromEditor) {
        print::ExportPdf(*doc_, pdf, QStringLiteral("mixed"));
    } else {
        run(QStringLiteral(QUILLORA_BINARY), {QStringLiteral("convert"), rtf, pdf}, &exitCode);
        QCOMPARE(exitCode, 0);
    }
    const QString txt = path(QStringLiteral("mixed.txt"));
    // In both rows the expected words come from converting the same RTF to text, so the PDF and
    // the text file are held to one reading of the glyph codes.
    run(QStringLiteral(QUILLORA_BINARY), {QStringLiteral("convert"), rtf, txt, QStringLiteral("--unicode")}, &exitCode);
    QCOMPARE(exitCode, 0);
    const QStringList expected = words(QString::fromUtf8(fileBytes(txt)));
    // Shows that the glyph codes did become Unicode. Without it, two empty or equally unconverted
    // lists would agree.
    QVERIFY(expected.contains(QStringLiteral("வணக்கம்")));
    QCOMPARE(pdfWords(pdf), expected);
}

void TestPdfExport::pageLooksAsTheControlDrawsIt_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("glyph text, English, a table and an image on Letter") << 0 << 12240 << 15840;
    QTest::newRow("justified English and Tamil on landscape A5") << 1 << 11906 << 8418;
}

void TestPdfExport::pageLooksAsTheControlDrawsIt()
{
    QFETCH(int, sample);
    QFETCH(int, width);
    QFETCH(int, height);
    doc_->SetPageWidth(width);
    doc_->SetPageHeight(height);
    // The side margins differ on purpose: swapping them in the PDF would shift the text by 300
    // twips, which is 20 pixels at 96 per inch.
    doc_->SetPageMarginL(1000);
    doc_->SetPageMarginR(700);
    sample == 0 ? writeMixed(*doc_) : writeJustified(*doc_);
    // A second page to tell a page from another.
    writePages(*doc_->document(), 2, QStringLiteral(" follows"));

    const QString pdf = path(QStringLiteral("look.pdf"));
    print::ExportPdf(*doc_, pdf, QStringLiteral("look"));
    const QString png = path(QStringLiteral("look"));
    // At 96 dots per inch a pixel is 1440 / 96 = 15 twips, so Letter is 12240 / 15 = 816 pixels
    // wide. -singlefile keeps the page number out of the file name, which gives look.png.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"),
                                     QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                     QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, png});
    const QImage fromPdf(png + QStringLiteral(".png"));
    QVERIFY(!fromPdf.isNull());

    // Prints a page of the control on an image as large as the PDF's page, since inkDifference()
    // gives up on unequal sizes. The control is handed a pointer to a local painter, so the
    // pointer is taken back before the painter goes out of scope.
    const auto drawn = [&](int page) {
        QImage image(fromPdf.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        doc_->SetPrintZoom(100);
        doc_->SetPrintDevice(&painter);
        doc_->PrintPage(page);
        doc_->SetPrintDevice(nullptr);
        return image;
    };
    // Anti-aliasing and hinting differ between the two renderers; where
    // the glyphs stand must not: the page fits best unmoved, and closely.
    const QImage page = drawn(1);
    QPoint best;
    // Above the 255 that inkDifference() returns at most, so the first shift tried takes its
    // place.
    double least = 256;
    // Tries 7 x 7 = 49 shifts. If the PDF's text stood one pixel to the right of the control's,
    // the best fit would be at dx = 1.
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            const double d = inkDifference(fromPdf, page, dx, dy);
            if (d < least) {
                least = d;
                best = QPoint(dx, dy);
            }
        }
    }
    QCOMPARE(best, QPoint(0, 0));
    // Seen at half size, anti-aliasing mostly gone, the two are close and
    // the next page is far off.
    const auto half = [](const QImage &i) {
        return i.scaled(i.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const double same = inkDifference(half(fromPdf), half(page), 0, 0);
    const double other = inkDifference(half(fromPdf), half(drawn(2)), 0, 0);
    // The limit of 60 alone would also be met if any two pages looked alike to this measure. So
    // the next page must differ by more than half as much again: with same at 40, other has to
    // exceed 60.
    QVERIFY2(same < 60 && other > 1.5 * same,
             qPrintable(QStringLiteral("the PDF's page differs by %1, the next page by %2").arg(same).arg(other)));
}

void TestPdfExport::manyParagraphsManyPages()
{
    QTextCursor c(doc_->document());
    for (int i = 0; i < 400; ++i) {
        // A new document already has one empty block. The first paragraph goes into it, so no
        // blank one leads the text.
        if (i > 0)
            c.insertBlock();
        c.insertText(QStringLiteral("Paragraph %1 of many.").arg(i), font(kEnglish, 12));
    }
    const int pages = doc_->CurrentPages();
    // Makes sure that the text really runs over several pages before the counts are compared.
    QVERIFY(pages > 5);
    const QString pdf = path(QStringLiteral("many.pdf"));
    print::ExportPdf(*doc_, pdf, QStringLiteral("many"));
    QCOMPARE(pdfPages(pdf), pages);
    const QStringList read = pdfWords(pdf);
    // "Paragraph 0 of many." is 4 words, so 400 paragraphs make 1600. Another number means text
    // lost or repeated, for instance at a page break.
    QCOMPARE(read.size(), 400 * 4);
    QCOMPARE(read.last(), QStringLiteral("many."));
    QVERIFY(read.contains(QStringLiteral("399")));
}

void TestPdfExport::fontsAsSubsetsImagesOnce()
{
    writeMixed(*doc_);
    // The same picture on two more pages.
    QTextCursor c(doc_->document());
    c.movePosition(QTextCursor::End);
    for (int i = 0; i < 2; ++i) {
        QTextBlockFormat breakBefore;
        // Each added picture starts a page of its own, which with the page from writeMixed() makes
        // the 3 expected below.
        breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        c.insertBlock(breakBefore);
        QTextImageFormat image;
        image.setName(QStringLiteral("picture.png"));
        c.insertImage(image);
    }
    const QString pdf = path(QStringLiteral("embedded.pdf"));
    print::ExportPdf(*doc_, pdf, QStringLiteral("embedded"));
    QCOMPARE(pdfPages(pdf), 3);

    // The first two lines that pdffonts prints are the headings and a rule, so they are skipped.
    const QStringList fonts = run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QVERIFY(fonts.size() >= 2);
    for (const QString &line : fonts) {
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // name, type…, encoding, emb, sub, uni, object, generation
        QVERIFY2(columns.size() >= 7, qPrintable(line));
        // Counted from the end, because a type such as "CID TrueType" splits into two columns. The
        // last five are emb, sub, uni, object and generation, so these two are emb and sub.
        QVERIFY2(columns.at(columns.size() - 5) == QLatin1String("yes") && columns.at(columns.size() - 4) == QLatin1String("yes"),
                 qPrintable(QStringLiteral("not an embedded subset: ") + line));
    }
    QVERIFY(fonts.join(QLatin1Char('\n')).contains(QStringLiteral("Lohit-Tamil")));

    // pdfimages lists the picture on every page, with the one object it is.
    const QStringList images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QCOMPARE(images.size(), 3);
    QSet<QString> objects;
    for (const QString &line : images) {
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        objects.insert(columns.at(columns.size() - 5));
    }
    QCOMPARE(objects.size(), 1);
}

void TestPdfExport::fixedPictureIsOnItsPage_data()
{
    QTest::addColumn<QString>("from");
    QTest::newRow("the page view") << "page view";
    QTest::newRow("the continuous view") << "continuous view";
    QTest::newRow("quillora convert") << "convert";
}

// A picture fixed on a page is printed over the text, where the page view
// puts it: an inch right of the text area's left edge.
void TestPdfExport::fixedPictureIsOnItsPage()
{
    QFETCH(QString, from);
    doc_->SetPageMarginL(1000);
    // 0 is the continuous view and 1 the page view. The view on screen must not change where the
    // picture lands in the PDF.
    doc_->SetViewMode(from == QLatin1String("continuous view") ? 0 : 1);
    QTextCursor c(doc_->document());
    c.insertText(QStringLiteral("Text under a fixed picture."), font(kEnglish));
    const QString file = path(QStringLiteral("fixed.png"));
    QVERIFY(picture().save(file));
    // The horizontal 1440 counts from the text area and not from the paper's edge, so on the page
    // the picture starts at 1000 + 1440 = 2440 twips.
    doc_->ObjectInsertFixed(0, file, 1440, 1440, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0);

    const QString pdf = path(QStringLiteral("fixed.pdf"));
    QFile::remove(pdf);
    if (from == QLatin1String("convert")) {
        const QString rtf = path(QStringLiteral("fixed.rtf"));
        doc_->RTFExport(rtf);
        int exitCode = -1;
        run(QStringLiteral(QUILLORA_BINARY), {QStringLiteral("convert"), rtf, pdf}, &exitCode);
        QCOMPARE(exitCode, 0);
    } else {
        print::ExportPdf(*doc_, pdf, QStringLiteral("fixed"));
    }
    const QString png = path(QStringLiteral("fixed"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, png});
    const QImage page(png + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    // Where the picture's blue is, and how much of it.
    QRect blue;
    int count = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor p = page.pixelColor(x, y);
            // Allowing 20 either way per channel accepts small colour shifts from rendering, yet
            // keeps out the yellow patch, black text and white paper.
            if (std::abs(p.red() - 30) < 20 && std::abs(p.green() - 90) < 20 && std::abs(p.blue() - 200) < 20) {
                // Uniting a null rectangle with another gives the other, so blue begins as the
                // first pixel found and grows into the bounding box.
                blue |= QRect(x, y, 1, 1);
                ++count;
            }
        }
    // 96 by 48 pixels, less the 30 by 20 yellow patch.
    QVERIFY2(count > 3500, qPrintable(QStringLiteral("%1 blue pixels").arg(count)));
    QVERIFY2(std::abs(blue.width() - 96) <= 2 && std::abs(blue.height() - 48) <= 2,
             qPrintable(QStringLiteral("the picture is %1 by %2").arg(blue.width()).arg(blue.height())));
    // 2440 twips / 15 is 162 in whole pixels. The 2 pixels either way allow for rounding at the
    // picture's edge.
    QVERIFY2(std::abs(blue.left() - (1000 + 1440) / 15) <= 2,
             qPrintable(QStringLiteral("the picture starts at x %1").arg(blue.left())));
}

// The read column holds the words joined by single spaces, so a tab or a line break is expected
// back as one space.
void TestPdfExport::oddTextIsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read");
    QTest::newRow("a tab between words") << QStringLiteral("left\tright") << QStringLiteral("left right");
    QTest::newRow("a line break inside a paragraph") << QStringLiteral("upper\u2028lower")
                                                     << QStringLiteral("upper lower");
    // A lone surrogate is not a character and has no valid encoding, so U+FFFD, the replacement
    // character, is expected in its place.
    QTest::newRow("half a surrogate pair") << QStringLiteral("odd ") + QChar(0xD800) + QStringLiteral(" end")
                                           << QStringLiteral("odd \uFFFD end");
    // This character takes two QChars, which must come through as one character and not as two
    // halves.
    QTest::newRow("a letter beyond the basic plane") << QStringLiteral("smile \U0001F600 end")
                                                     << QStringLiteral("smile \U0001F600 end");
    // pdftotext marks right-to-left text it reads with embedding marks.
    QTest::newRow("right to left") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD")
                                   << QStringLiteral("\u202B\u05E9\u05DC\u05D5\u05DD\u202C");
    QTest::newRow("a vowel sign with no letter before it") << QStringLiteral("\u0BBF\u0B95") << QStringLiteral("\u0BBF\u0B95");
    // No text must still give a PDF of exactly one page.
    QTest::newRow("an empty document") << QString() << QString();
}

void TestPdfExport::oddTextIsWritten()
{
    QFETCH(QString, text);
    QFETCH(QString, read);
    QTextCursor(doc_->document()).insertText(text, font(kEnglish));
    const QString pdf = path(QStringLiteral("odd.pdf"));
    print::ExportPdf(*doc_, pdf, QStringLiteral("odd"));
    QCOMPARE(pdfPages(pdf), 1);
    QCOMPARE(words(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})).join(QLatin1Char(' ')), read);
}

// The first two rows leave 12240 - 14000 = -1760 and 12240 - 12000 = 240 twips for text; the
// second is above zero but still too little. The third has ample room, so its paper size is what
// gets it refused: 288000 twips are 200 inches.
void TestPdfExport::pageWithNoRoomIsRefused_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("words");
    QTest::newRow("margins wider than the paper") << 12240 << 7000 << 7000 << "margins leave no room";
    QTest::newRow("margins leaving a sliver") << 12240 << 6000 << 6000 << "margins leave no room";
    QTest::newRow("paper wider than PDF allows") << 300000 << 1440 << 1440 << "a PDF page is 1 to 288000 twips";
}

void TestPdfExport::pageWithNoRoomIsRefused()
{
    QFETCH(int, width);
    QFETCH(int, left);
    QFETCH(int, right);
    // QFETCH names the variable after its column, so it hides the words() helper in this method.
    QFETCH(QString, words);
    writePages(*doc_->document(), 1);
    doc_->SetPageWidth(width);
    doc_->SetPageMarginL(left);
    doc_->SetPageMarginR(right);
    const QString pdf = path(QStringLiteral("refused.pdf"));
    // Plays the part of an earlier export at the same path. The refusal has to leave it as it was,
    // which the last line checks byte for byte.
    QVERIFY(writeBytes(pdf, "the old file"));
    try {
        print::ExportPdf(*doc_, pdf, QStringLiteral("refused"));
        QFAIL("a page with no room for text was written");
    } catch (const platform::ControlError &e) {
        QCOMPARE(e.number, int(platform::kInvalidProperty));
        QVERIFY2(e.description.contains(words), qPrintable(e.description));
    }
    QCOMPARE(fileBytes(pdf), QByteArray("the old file"));
}

QTEST_MAIN(TestPdfExport)
#include "tst_pdf_export.moc"
