// Damaged and hostile document files: HTML, plain text, and the pages RTF
// files ask for. Each must give a document that fits its page, or a clear
// error, quickly; never crash, hang, or read a file it was not given.
#include "platform/ControlError.h"
#include "platform/DocumentFiles.h"
#include "platform/HtmlImport.h"
#include "platform/rtf/PageBounds.h"
#include "platform/rtf/Units.h"
#include "support/Files.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>
#include <QTextTable>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

namespace docs = platform::documents;

namespace {

// Not a measure of speed (bench/hostile_input_probe.cpp measures each row):
// these files take milliseconds, seconds under the sanitizers; a read that
// takes a minute has run away (nested tables took exponential time).
constexpr qint64 kRunawayMs = 60000;

QByteArray repeated(const char *piece, int times)
{
    return QByteArray(piece).repeated(times);
}

// All openings come first, then the inside, then all closings. An empty `close` leaves everything
// open: nested("<td>", "", 3) gives "<td><td><td>deep".
QByteArray nested(const char *open, const char *close, int depth, const char *inside = "deep")
{
    return repeated(open, depth) + inside + repeated(close, depth);
}

// The suffix alone picks the format, in lower case and matched to its last letter. "a.htm" is
// HTML, but "a.html" would be read as plain text, so a new row's file name has to end in one of
// these two suffixes to reach its reader.
int formatOf(const QString &name)
{
    if (name.endsWith(QLatin1String(".rtf")))
        return docs::kRtf;
    return name.endsWith(QLatin1String(".htm")) ? docs::kHtml : docs::kPlainText;
}

// What of `document`, laid out on `page`, a page cannot hold; empty when it
// all fits: every paragraph's spacing and first line within a page's height,
// every line starting on the paper with room to its right, every picture
// within the text area.
QString overflow(QTextDocument &document, const rtf::PageSetup &page)
{
    using rtf::twipsToPixels;
    // The page is measured in twips and the layout in pixels. The text area is what the margins
    // leave of the paper, and it can come out negative when they are wider than the paper.
    const qreal width = twipsToPixels(page.paperWidth - page.marginLeft - page.marginRight);
    const qreal height = twipsToPixels(page.paperHeight - page.marginTop - page.marginBottom);
    // Checked first, because every later comparison is against this width and height. A page that
    // kept a paper width of 0 would be reported here rather than as a fault of some paragraph.
    if (width < twipsToPixels(rtf::kMinTextExtent) || height < twipsToPixels(rtf::kMinTextExtent))
        return QStringLiteral("a text area of %1 x %2 pixels").arg(width).arg(height);
    // Positions count from the left edge of the text area, so the paper begins at minus the left
    // margin. In twips, paper 12240 wide with margins of 1800 has text 8640 wide, and a line may
    // lie between -1800 and 10440.
    const qreal left = -twipsToPixels(page.marginLeft);
    const qreal right = width + twipsToPixels(page.marginRight);
    document.setPageSize(QSizeF(width, height));
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    // The size itself is not wanted. Asking for it makes the layout finish the whole document, and
    // the lines examined below exist only after that.
    layout->documentSize();
    int number = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++number) {
        // An empty paragraph holds nothing to lose (and Qt does not place the
        // one after a table until something is typed into it).
        const QTextLayout *lines = block.layout();
        // A block's length counts its closing separator, so a length of 1 means a paragraph
        // without text. The paragraph number still goes up, since the loop header does the
        // counting.
        if (!lines || lines->lineCount() == 0 || block.length() == 1)
            continue;
        const QTextBlockFormat format = block.blockFormat();
        // Only the first line has to share a page with the spacing, as later lines can go on to
        // the next page. Spacing of 100,000 pixels fails here however small the type is.
        if (format.topMargin() + lines->lineAt(0).height() + format.bottomMargin() > height)
            return QStringLiteral("no room for the first line of paragraph %1").arg(number);
        // A line's x is relative to its paragraph, so the paragraph's own x is added to compare it
        // with the paper's edges.
        const qreal x = layout->blockBoundingRect(block).x();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            if (line.height() > height)
                return QStringLiteral("a line taller than the page in paragraph %1").arg(number);
            // One pixel of slack absorbs rounding between twips and pixels. A line's width is the
            // room it was given, not the length of its text, so zero or less means the indents
            // left it nowhere to go.
            if (x + line.x() < left - 1 || x + line.x() + line.width() > right + 1 || line.width() <= 0)
                return QStringLiteral("a line off the paper in paragraph %1 (%2 + %3)")
                    .arg(number).arg(x + line.x()).arg(line.width());
        }
        // A picture sits in the text as a character with an image format, so it turns up as a
        // fragment of its paragraph. It is judged by the size its format states, not by the pixels
        // of the file.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat chars = it.fragment().charFormat();
            if (chars.isImageFormat()
                && (chars.toImageFormat().width() > width || chars.toImageFormat().height() > height))
                return QStringLiteral("a picture larger than the page in paragraph %1").arg(number);
        }
    }
    return {};
}

// The one picture of `document`: its size as the document holds it.
QSize pictureSize(const QTextDocument &document)
{
    // Stops at the first picture in reading order. The tests that call this put a single img
    // element in the page.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                return document.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()))
                    .value<QImage>()
                    .size();
        }
    }
    // A default QSize is -1 x -1, which equals none of the sizes the tests expect. A document that
    // lost its picture altogether therefore fails the comparison too.
    return {};
}

// Opening a pipe for reading waits until somebody writes to it, and here nobody does, so a reader
// that opens one blindly hangs. mkfifo fails when the name is taken, so each pipe in a folder
// needs its own name.
bool makeFifo(const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

// Gives the number of the ControlError that `action` throws, or 0 when it returns normally.
// Exceptions of other types pass through to the test framework.
int failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const platform::ControlError &e) {
        return e.number;
    }
    return 0;
}

// The size a picture has in the document when its file was refused. It differs from the 5 x 2 and
// 7 x 3 pictures made in initTestCase(), so the size alone tells which of the three was used.
const QSize kPlaceholder(16, 16);

} // namespace

// Qt Test calls initTestCase() once before the tests, then runs each test once for every row its
// _data() partner adds. The tests share one temporary folder, so a file left by one row is still
// there for the next.
class TestHostileFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsWithinBounds_data();
    void readsWithinBounds();
    void refusesWhatIsNoDocument_data();
    void refusesWhatIsNoDocument();
    void picturesOnlyFromBesideThePage_data();
    void picturesOnlyFromBesideThePage();
    void largePagesReadInPieces_data();
    void largePagesReadInPieces();
    void crashersFoundByFuzzing_data();
    void crashersFoundByFuzzing();

private:
    // Removes the folder and its files when the test object goes.
    QTemporaryDir dir_;
    QString path(const QString &name) const { return dir_.filePath(name); }
    QString page_, elsewhere_; // the page's folder, and a folder beside it
};

// Lays out what the picture tests rely on: a page folder with one permitted picture, a sibling
// folder with pictures that must stay unread, and names inside the page folder that lead to a
// pipe, a device or out of the folder.
void TestHostileFiles::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("page/img")));
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("elsewhere/img")));
    page_ = path(QStringLiteral("page"));
    elsewhere_ = path(QStringLiteral("elsewhere"));
    // The sizes serve as identity: 5 x 2 is the permitted picture, and 7 x 3 in a result would
    // mean a file was read from the other folder.
    QImage green(5, 2, QImage::Format_RGB32);
    green.fill(Qt::green);
    QVERIFY(green.save(page_ + QStringLiteral("/img/p.png")));
    // Pictures of another size where the page must not look.
    QImage red(7, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(elsewhere_ + QStringLiteral("/secret.png")));
    // Has the same relative name as the page's own picture. If "img/p.png" were looked up from the
    // current folder, which the picture test sets to this one, the 7 x 3 picture would appear
    // instead of the 5 x 2 one.
    QVERIFY(red.save(elsewhere_ + QStringLiteral("/img/p.png")));
    QVERIFY(makeFifo(page_ + QStringLiteral("/pipe.png")));
    // /dev/zero yields zero bytes without end, so reading to the end of it never finishes. The
    // link gives it an ordinary picture name within the page's folder, which a check of the name
    // alone would accept.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), page_ + QStringLiteral("/zero.png")));
    QVERIFY(QFile::link(elsewhere_ + QStringLiteral("/secret.png"), page_ + QStringLiteral("/link.png")));
}

// Each row gives a file name, whose suffix chooses the reader, the bytes to put in it, and the
// words that must still be in the document afterwards. The words matter: without them an import
// that dropped everything would pass the size checks.
void TestHostileFiles::readsWithinBounds_data()
{
    QTest::addColumn<QString>("name");
    // Qt Test turns a bare string literal in a row into a QString, so literal contents for this
    // column have to be wrapped in QByteArray.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("kept");

    const QStringList deep{"deep"};
    QTest::newRow("div nested 100,000 deep") << "div.htm" << nested("<div>", "</div>", 100000) << deep;
    QTest::newRow("span nested 100,000 deep") << "span.htm" << nested("<span>", "</span>", 100000) << deep;
    QTest::newRow("b nested 100,000 deep, never closed") << "b.htm" << repeated("<b>", 100000) + "deep" << deep;
    QTest::newRow("tables nested 50 deep")
        << "t50.htm" << nested("<table><tr><td>", "</td></tr></table>", 50) << deep;
    QTest::newRow("tables nested 3,000 deep")
        << "t3000.htm" << nested("<table><tr><td>", "</td></tr></table>", 3000) << deep;
    QTest::newRow("cells without rows or tables, 3,000 deep") << "td.htm" << nested("<td>", "", 3000) << deep;
    // This style is Qt's own way of marking a text frame in HTML, so these divs ask for frames
    // within frames rather than plain paragraphs.
    QTest::newRow("frames nested 3,000 deep")
        << "frames.htm" << nested("<div style=\"-qt-table-type: frame\">", "</div>", 3000) << deep;
    QTest::newRow("lists nested 100,000 deep") << "ul.htm" << nested("<ul><li>", "</li></ul>", 100000) << deep;
    // In CSS \41 is an escape for the letter A, so this is a font name of 300,000 letters written
    // in 900,000 bytes. The next row puts the same value through the style sheet instead of an
    // attribute.
    QTest::newRow("a style of 300,000 escapes")
        << "escapes.htm" << "<p style=\"font-family:" + repeated("\\41", 300000) + "\">deep</p>" << deep;
    QTest::newRow("a style sheet of 300,000 escapes")
        << "sheet.htm" << "<style>p { font-family:" + repeated("\\41", 300000) + " }</style><p>deep</p>" << deep;
    QTest::newRow("spacing of 100,000 pixels")
        << "margin.htm" << QByteArray("<p style=\"margin-top:100000px; margin-bottom:100000px\">deep</p>") << deep;
    // Taken literally, the first line would start at 100,000 - 900,000 = -800,000 pixels, far left
    // of the paper, and the two margins would leave the other lines a negative width. overflow()
    // looks for both.
    QTest::newRow("indents wider than the page")
        << "indent.htm" << QByteArray("<p style=\"margin-left:100000px; margin-right:50000px; text-indent:-900000px\">deep</p>")
        << deep;
    // Both units are tried, as each has its own conversion: at 96 dots per inch 90,000 points are
    // 120,000 pixels.
    QTest::newRow("letters of 100,000 pixels")
        << "font.htm" << QByteArray("<p style=\"font-size:100000px\">deep</p><p style=\"font-size:90000pt\">er</p>")
        << QStringList{"deep", "er"};
    // One height is absolute and the other relative: 900,000% is 9,000 times the normal height of
    // the line.
    QTest::newRow("a line height of a million pixels")
        << "line.htm" << QByteArray("<p style=\"line-height:1000000px\">deep</p><p style=\"line-height:900000%\">er</p>")
        << QStringList{"deep", "er"};
    // A billion still fits a 32-bit int, which ends at 2,147,483,647, but a width plus padding on
    // both sides is three billion and does not. Any sum of these values has to be limited
    // beforehand.
    QTest::newRow("a table of a billion pixels, padded by as many")
        << "wide.htm"
        << QByteArray("<table width=1000000000 cellpadding=1000000000 cellspacing=1000000000 border=1000000000>"
                      "<tr><td width=1000000000 style=\"padding:1000000000px\">deep</td><td>er</td></tr></table>")
        << QStringList{"deep", "er"};
    QTest::newRow("a picture of a billion pixels")
        << "picture.htm" << QByteArray("<p>deep<img src=\"img/p.png\" width=1000000000 height=1000000000></p>") << deep;
    QTest::newRow("\\sb1000000000") << "sb9.rtf" << QByteArray("{\\rtf1\\sb1000000000 deep\\par}") << deep;
    // A twip is 1/1440 inch, so ten million of them are nearly 7,000 inches of space above the
    // paragraph.
    QTest::newRow("\\sb10000000") << "sb7.rtf" << QByteArray("{\\rtf1\\sb10000000 deep\\par}") << deep;
    QTest::newRow("\\paperw0") << "paperw.rtf" << QByteArray("{\\rtf1\\paperw0 deep\\par}") << deep;
    QTest::newRow("\\paperh-1") << "paperh.rtf" << QByteArray("{\\rtf1\\paperh-1 deep\\par}") << deep;
    // 20,000 twips of left margin are more than the whole width of a Letter page, 12,240, so such
    // a page would have no text area left.
    QTest::newRow("\\margl20000") << "margl.rtf" << QByteArray("{\\rtf1\\margl20000 deep\\par}") << deep;
    // 31,680 twips are 22 inches. The first line would start at 31,680 - 31,680 = 0, but the lines
    // after it would be squeezed between two indents of 22 inches each.
    QTest::newRow("\\li and \\ri of the widest paper, \\fi minus that")
        << "li.rtf" << QByteArray("{\\rtf1\\li31680\\ri31680\\fi-31680 deep\\par}") << deep;
    // \fs counts half points, so 3276 is type of 1,638 points, while paper of 2,880 twips is only
    // 144 points high. The letters would be over eleven times as tall as the page.
    QTest::newRow("\\fs of the largest size on a small page")
        << "fs.rtf" << QByteArray("{\\rtf1\\paperw2880\\paperh2880\\margl0\\margr0\\margt0\\margb0\\fs3276 deep\\par}") << deep;
    // \cellx gives the right edge of a cell, so a width is the difference between neighbours. The
    // second cell would be two billion twips less than nothing and the third two billion wide.
    QTest::newRow("\\cellx of plus and minus a billion")
        << "cellx.rtf" << QByteArray("{\\rtf1\\trowd\\cellx1000000000\\cellx-1000000000\\cellx1000000000"
                                     "\\intbl deep\\cell b\\cell c\\cell\\row}")
        << deep;
}

// Takes each file through the whole path: load, lay out, check the fit, check the words, then
// write as RTF, read that back and write as HTML. A document can look right after loading and
// still hold a value that the writers or the RTF reader cannot take.
void TestHostileFiles::readsWithinBounds()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, kept);
    // Written into the page's folder so that the row with a picture finds img/p.png beside it.
    const QString file = page_ + QLatin1Char('/') + name;
    QVERIFY(writeBytes(file, content));

    QElapsedTimer timer;
    timer.start();
    QTextDocument document;
    const docs::Loaded loaded = docs::load(document, file, formatOf(name));
    // Measured against the page that load() returned, not a fixed one, since an RTF file chooses
    // its own paper and margins.
    const QString problem = overflow(document, loaded.page);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QString text = docs::documentText(document);
    for (const QString &word : kept)
        QVERIFY2(text.contains(word), qPrintable(word));
    // What was read can be written and read again, as often as need be.
    QTextDocument again;
    QVERIFY(rtf::read(rtf::write(document, loaded.page), again).error.isEmpty());
    QVERIFY(!docs::documentHtml(document).isEmpty());
    // The limit covers loading, layout and both writers together. It is looked at only once the
    // work is done, so it catches reads that are far too slow. One that never ends is left to Qt
    // Test's own time limit.
    QVERIFY2(timer.elapsed() < kRunawayMs, qPrintable(QString::number(timer.elapsed())));
}

// `how` names the way the test makes the file and `operation` the call it makes. Both are matched
// as strings, and an unmatched value falls to the last branch: the large table, or the RTF import.
void TestHostileFiles::refusesWhatIsNoDocument_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("operation");

    // The same endless device under three suffixes, so that each format's reader has to refuse it.
    for (const char *name : {"zero.txt", "zero.htm", "zero.rtf"})
        QTest::newRow(qPrintable(QStringLiteral("%1 linked to /dev/zero").arg(name))) << name << "link to /dev/zero" << "load";
    QTest::newRow("a pipe named .txt") << "pipe.txt" << "pipe" << "load";
    QTest::newRow("a pipe named .rtf") << "pipe.rtf" << "pipe" << "load";
    // The imports need names other than pipe.txt and pipe.rtf, because the rows share one folder
    // and a pipe cannot be made twice.
    QTest::newRow("a pipe inserted as text") << "pipe2.txt" << "pipe" << "text import";
    QTest::newRow("a pipe inserted as RTF") << "pipe2.rtf" << "pipe" << "rtf import";
    QTest::newRow("/dev/zero inserted as text") << "zero2.txt" << "link to /dev/zero" << "text import";
    QTest::newRow("a text file over its limit") << "big.txt" << "too large" << "load";
    QTest::newRow("an RTF file over its limit") << "big.rtf" << "too large" << "load";
    QTest::newRow("an HTML table of 150 MB") << "table.htm" << "150 MB table" << "load";
}

// Every row must end in the same error and leave the document as it was, whether the file was to
// replace the document or to be inserted at a cursor.
void TestHostileFiles::refusesWhatIsNoDocument()
{
    QFETCH(QString, name);
    QFETCH(QString, how);
    QFETCH(QString, operation);
    const QString file = path(name);
    const int format = formatOf(name);
    if (how == QLatin1String("pipe")) {
        QVERIFY(makeFifo(file));
    } else if (how == QLatin1String("link to /dev/zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
    } else if (how == QLatin1String("too large")) {
        QFile big(file); // sparse: its size is what counts
        // One byte over the limit is the smallest size that must be refused. The limit depends on
        // the format, so each row is measured against its own.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(docs::maxFileBytes(format) + 1));
    } else {
        const QByteArray row = "<tr><td>cell</td><td>cell</td><td>cell</td><td>cell</td></tr>\n";
        // The file object lives only in this branch. Leaving it closes the file and flushes the
        // last bytes, so the whole table is on disk before it is loaded.
        QFile table(file);
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write("<table>");
        // A row is 62 bytes, so 16,912 whole rows make a block of 1,048,544 bytes, just under a
        // megabyte. Written 150 times, that is about 2.5 million rows with four cells each.
        const QByteArray rows = row.repeated((1 << 20) / row.size());
        for (int mb = 0; mb < 150; ++mb)
            table.write(rows);
        table.write("</table>");
    }

    QTextDocument document;
    // Known text, so that a load which clears the document or inserts part of a file before
    // failing is noticed at the end.
    document.setPlainText(QStringLiteral("unchanged"));
    QTextCursor cursor(&document);
    QElapsedTimer timer;
    timer.start();
    const int failure = failureOf([&] {
        if (operation == QLatin1String("load"))
            docs::load(document, file, format);
        else if (operation == QLatin1String("text import"))
            docs::textImport(cursor, file);
        else
            docs::rtfImport(cursor, file);
    });
    // A result of 0 would mean the file was accepted, and another number that it failed for a
    // reason the caller could not tell from a different fault.
    QCOMPARE(failure, int(platform::kNotADocumentFile));
    QVERIFY2(timer.elapsed() < kRunawayMs, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(document.toPlainText(), QStringLiteral("unchanged"));
}

// Each row is a piece of HTML and the size its picture must have: 5 x 2 for the page's own
// picture, the placeholder for a refused one.
void TestHostileFiles::picturesOnlyFromBesideThePage_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QSize>("picture");

    const QString secret = elsewhere_ + QStringLiteral("/secret.png");
    QTest::newRow("beside the page, by a relative path") << QByteArray("<img src=\"img/p.png\">") << QSize(5, 2);
    // An absolute path is not refused as such: what counts is where the file lies, and this one is
    // in the page's folder.
    QTest::newRow("beside the page, by its absolute path")
        << ("<img src=\"" + page_.toUtf8() + "/img/p.png\">") << QSize(5, 2);
    QTest::newRow("/dev/zero") << QByteArray("<img src=\"/dev/zero\">") << kPlaceholder;
    QTest::newRow("file:///dev/zero") << QByteArray("<img src=\"file:///dev/zero\">") << kPlaceholder;
    QTest::newRow("a pipe beside the page") << QByteArray("<img src=\"pipe.png\">") << kPlaceholder;
    QTest::newRow("a link beside the page to /dev/zero") << QByteArray("<img src=\"zero.png\">") << kPlaceholder;
    QTest::newRow("a picture elsewhere, by its absolute path") << ("<img src=\"" + secret.toUtf8() + "\">") << kPlaceholder;
    QTest::newRow("a picture elsewhere, as a file: URL")
        << ("<img src=\"" + QUrl::fromLocalFile(secret).toEncoded() + "\">") << kPlaceholder;
    // The name is within the folder but the file it leads to is not, so the link has to be
    // followed before deciding.
    QTest::newRow("a link beside the page to a picture elsewhere") << QByteArray("<img src=\"link.png\">") << kPlaceholder;
    QTest::newRow("out of the page's folder with ..") << QByteArray("<img src=\"../elsewhere/secret.png\">") << kPlaceholder;
    QTest::newRow("on the network") << QByteArray("<img src=\"http://example.org/p.png\">") << kPlaceholder;
    // The path leaves the page's folder, comes back into it, and ends at a folder instead of a
    // file.
    QTest::newRow("not a picture") << QByteArray("<img src=\"../page/img\">") << kPlaceholder;
    // Background pictures and style sheets are fetched while the page is read.
    QTest::newRow("a table's background of /dev/zero")
        << QByteArray("<table background=\"/dev/zero\"><tr><td background=\"pipe.png\">x</td></tr></table>"
                      "<img src=\"img/p.png\">")
        << QSize(5, 2);
    // In CSS \72 is an escape for r, so u\72l( means url( although a plain search for "url(" does
    // not find it.
    QTest::newRow("a style's background-image of /dev/zero")
        << QByteArray("<p style=\"background-image: url(/dev/zero)\">x</p><p style='background:u\\72l(\"pipe.png\")'>y</p>"
                      "<img src=\"img/p.png\">")
        << QSize(5, 2);
    // CSS keywords ignore case, so @IMPORT must be handled like @import.
    QTest::newRow("a style sheet that imports /dev/zero")
        << QByteArray("<style>@import \"/dev/zero\"; @IMPORT url(pipe.png); p { color: red }</style><img src=\"img/p.png\">")
        << QSize(5, 2);
    QTest::newRow("a linked style sheet of /dev/zero")
        << QByteArray("<link rel=\"stylesheet\" type=\"text/css\" href=\"/dev/zero\"><img src=\"img/p.png\">") << QSize(5, 2);
}

void TestHostileFiles::picturesOnlyFromBesideThePage()
{
    QFETCH(QByteArray, html);
    QFETCH(QSize, picture);
    const QString file = page_ + QStringLiteral("/picture.htm");
    QVERIFY(writeBytes(file, "<p>before " + html + " after</p>"));
    // A relative name must mean the page's folder, not the current one.
    const QString current = QDir::currentPath();
    // Moves to the folder whose img/p.png is the 7 x 3 picture, so a lookup from the wrong folder
    // gives a wrong size rather than no picture.
    QVERIFY(QDir::setCurrent(elsewhere_));

    QElapsedTimer timer;
    timer.start();
    QTextDocument document;
    docs::load(document, file, docs::kHtml);
    const QSize held = pictureSize(document);
    // Qt prints from a copy of the document, which knows nothing of the page's address.
    std::unique_ptr<QTextDocument> copy(document.clone());
    const QSize copied = pictureSize(*copy);
    // Laying out the copy makes it use its pictures, as printing would.
    copy->documentLayout()->documentSize();
    const QByteArray rtf = rtf::write(document);
    // Restored before the comparisons, because a QCOMPARE that fails returns from the function at
    // once and would leave later tests in the wrong folder. For the same reason the results are
    // gathered in variables first.
    QDir::setCurrent(current);

    QCOMPARE(held, picture);
    QCOMPARE(copied, picture);
    // The picture must also reach the RTF with its own size, so the permitted one is written as
    // \picw5\pich2.
    QVERIFY(rtf.contains("\\picw" + QByteArray::number(picture.width()) + "\\pich" + QByteArray::number(picture.height())));
    QVERIFY(docs::documentText(document).contains(QLatin1String("after")));
    QVERIFY2(timer.elapsed() < kRunawayMs, qPrintable(QString::number(timer.elapsed())));
}

// Both rows have a style sheet at the top, an element that stays open around everything, 20,000
// items, and the word "last" in a class of its own. Cutting such a page shows whether later pieces
// still know the styles and open elements from the first.
void TestHostileFiles::largePagesReadInPieces_data()
{
    QTest::addColumn<QByteArray>("html");
    const QByteArray sheet = "<html><head><style>.late { color: #ff0000 } td { font-style: italic }</style></head><body>";
    QByteArray paragraphs = sheet + "<font face=\"Liberation Serif\">";
    for (int i = 0; i < 20000; ++i)
        paragraphs += "<p align=right style=\"margin-left: 30px\">paragraph " + QByteArray::number(i) + " <b>bold</b></p>\n";
    QTest::newRow("a megabyte of paragraphs in a font") << paragraphs + "<p class=late>last</p></font></body></html>";
    QByteArray table = sheet + "<table border=1 cellpadding=3>";
    for (int i = 0; i < 20000; ++i)
        table += "<tr><td>row " + QByteArray::number(i) + "</td><td><b>x</b></td></tr>\n";
    QTest::newRow("a table of a megabyte") << table + "<tr><td class=late>last</td></tr></table></body></html>";
}

// Uses Qt's reading of the page in one go as the standard, and compares the document loaded in
// pieces with it.
void TestHostileFiles::largePagesReadInPieces()
{
    QFETCH(QByteArray, html);
    const QString file = path(QStringLiteral("large.htm"));
    QVERIFY(writeBytes(file, html));
    QTextDocument pieces;
    docs::load(pieces, file, docs::kHtml);
    QTextDocument whole;
    whole.setHtml(QString::fromUtf8(html));
    // Makes sure that the page really was cut. With a single piece the comparisons below would
    // hold without testing anything.
    QVERIFY(docs::tidyHtml(QString::fromUtf8(html), docs::kHtmlPieceChars).pieces.size() > 2);

    // The same text, but for empty paragraphs where a table was cut in two.
    const auto lines = [](const QTextDocument &document) {
        return docs::documentText(document).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    QCOMPARE(lines(pieces), lines(whole));
    // The same formats to the end: the style sheet, a paragraph's alignment
    // and margin, a font around it all, bold runs.
    const auto last = [](QTextDocument &document) {
        QTextCursor cursor = document.find(QStringLiteral("last"));
        return std::make_pair(cursor.charFormat(), cursor.blockFormat());
    };
    const auto [piecesChars, piecesBlock] = last(pieces);
    const auto [wholeChars, wholeBlock] = last(whole);
    // Red can only come from the class in the style sheet at the very start of the page, so it
    // proves that the sheet was still in force in the last piece.
    QCOMPARE(piecesChars.foreground().color(), QColor(Qt::red));
    QCOMPARE(piecesChars.fontItalic(), wholeChars.fontItalic());
    QCOMPARE(piecesChars.fontFamilies(), wholeChars.fontFamilies());
    QTextCursor bold = pieces.find(QStringLiteral("paragraph 19999"));
    // Only the row of paragraphs has this text. In the table row the cursor is null and these
    // checks do not apply.
    if (!bold.isNull()) {
        // Qt's HTML import stores align=right together with the absolute flag, so both have to be
        // expected.
        QCOMPARE(bold.blockFormat().alignment(), Qt::AlignRight | Qt::AlignAbsolute);
        QCOMPARE(bold.blockFormat().leftMargin(), 30.0);
        QCOMPARE(pieces.find(QStringLiteral("bold"), bold).charFormat().fontWeight(), int(QFont::Bold));
    }
}

// Adds a row for each file in the two crasher folders, so a new case needs only a file put there.
// The folder decides the format, not the suffix, and sorting by name keeps the order of rows
// steady.
void TestHostileFiles::crashersFoundByFuzzing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("format");
    int rows = 0;
    for (const auto &[folder, format] : {std::pair{"html", int(docs::kHtml)}, std::pair{"text", int(docs::kPlainText)}}) {
        const QDir dir(QStringLiteral(FUZZ_CRASHERS) + QLatin1Char('/') + QLatin1String(folder));
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
            QTest::newRow(qPrintable(QLatin1String(folder) + QLatin1Char('/') + name)) << dir.filePath(name) << format;
            ++rows;
        }
    }
    // An empty path marks that there was nothing to add, and the test turns it into a skip.
    if (rows == 0)
        QTest::newRow("no crasher found yet") << QString() << 0;
}

// Makes the same checks as readsWithinBounds(), except for the words kept, since nothing is known
// of what these files contain. They are read where they lie.
void TestHostileFiles::crashersFoundByFuzzing()
{
    QFETCH(QString, file);
    QFETCH(int, format);
    if (file.isEmpty())
        QSKIP("the fuzzers have not found a crasher");
    QElapsedTimer timer;
    timer.start();
    QTextDocument document;
    const docs::Loaded loaded = docs::load(document, file, format);
    const QString problem = overflow(document, loaded.page);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QTextDocument again;
    QVERIFY(rtf::read(rtf::write(document, loaded.page), again).error.isEmpty());
    QVERIFY2(timer.elapsed() < kRunawayMs, qPrintable(QString::number(timer.elapsed())));
}

// Creates the application object that fonts and text layout depend on.
QTEST_MAIN(TestHostileFiles)
#include "tst_hostile_files.moc"
