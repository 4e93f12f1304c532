// RTF round trips of what the Insert and Table commands and the paragraph
// and image dialogs make: pictures with their own data or linked to their
// file, fixed objects as shapes, embedded files, tables with widths,
// borders, shading and merged cells, and paragraph spacing and breaks; and
// the same structures as other writers put them.
#include "RtfTestSupport.h"
#include "support/Files.h"
#include "platform/rtf/DocumentObjects.h"
#include "platform/rtf/PackageObject.h"
#include "platform/rtf/ParagraphProperties.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextTable>
#include <QtTest>

using namespace rtftest;
using rtf::DocumentObject;

namespace {

// Encodes the image into memory in the named format. The buffer writes straight into bytes, so
// bytes must be declared first and outlive it.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Makes a 12 by 8 picture of one flat colour. Several tests call it again to get the bytes they
// expect, so two calls with the same format must give identical data; anything that varies between
// calls would break those comparisons.
QByteArray redPicture(const char *format)
{
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(QColor(220, 20, 20));
    return encoded(image, format);
}

// Every object of the document, in order, with its position.
QList<QPair<int, DocumentObject>> objectsOf(const QTextDocument &document)
{
    QList<QPair<int, DocumentObject>> objects;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Only fragments whose format describes an object yield an entry; for ordinary text the
        // optional is empty and the loop below does not run.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const std::optional<DocumentObject> o = DocumentObject::from(it.fragment().charFormat());
            // Neighbouring characters with equal formats share one fragment, so two identical
            // objects side by side arrive as one. Counting per character keeps them apart: a
            // fragment at position 4 of length 2 gives entries at 4 and 5.
            for (int i = 0; o && i < it.fragment().length(); ++i)
                objects.append({it.fragment().position() + i, *o});
        }
    }
    return objects;
}

// Reads RTF into a new document that the caller owns; the tests wrap it in a unique_ptr at once.
// The result is copied out only when asked for. Without a folder the reader has no place from
// which linked pictures may come, as with pasted text.
QTextDocument *readBack(const QByteArray &rtf, rtf::ReadResult *result = nullptr, const QString &folder = {})
{
    auto *document = new QTextDocument;
    rtf::ReadOptions options;
    options.folder = folder;
    const rtf::ReadResult r = rtf::read(rtf, *document, options);
    if (result)
        *result = r;
    return document;
}

// Puts the object at the very start of the document, since a new cursor stands at position 0. The
// object is one replacement character whose format carries all its properties, so the two must be
// inserted together.
void insertObject(QTextDocument &document, const DocumentObject &object)
{
    QTextCursor(&document).insertText(QString(QChar::ObjectReplacementCharacter), object.format());
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table of rows,
// and the slot of the same name without that ending then runs once per row, fetching the columns
// by name. A column renamed in one must be renamed in the other.
class TestRtfObjects : public QObject {
    Q_OBJECT

private slots:
    void picturesKeepTheirBytes_data();
    void picturesKeepTheirBytes();
    void fixedObjectsBecomeShapes_data();
    void fixedObjectsBecomeShapes();
    void embeddedFilesComeBack_data();
    void embeddedFilesComeBack();
    void linkedPicturesPointToTheirFile();
    void linkedPicturesOnlyFromTheDocumentsFolder_data();
    void linkedPicturesOnlyFromTheDocumentsFolder();
    void linkedPicturesShareOneBudget();
    void aMissingLinkKeepsTheResult();
    void packageObjectsAreCheckedToTheirEnd_data();
    void packageObjectsAreCheckedToTheirEnd();
    void tablesKeepWidthsBordersShadingAndMerges();
    void rowsOfDifferentEdgesMakeMergedCells();
    void paragraphLayoutSurvives_data();
    void paragraphLayoutSurvives();
    void shapesOfOtherWriters_data();
    void shapesOfOtherWriters();
};

void TestRtfObjects::picturesKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("word");
    QTest::newRow("PNG as \\pngblip") << redPicture("PNG") << QByteArray("\\pngblip");
    QTest::newRow("JPEG as \\jpegblip") << redPicture("JPEG") << QByteArray("\\jpegblip");
}

// Writes a picture between two pieces of text and reads it back, checking first that the file uses
// the control word of the picture's own format, then that the bytes, size and distances are
// unchanged.
void TestRtfObjects::picturesKeepTheirBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, word);
    QTextDocument document;
    DocumentObject picture;
    picture.data = rtf::addPicture(document, bytes);
    // Four times the pixel size of 12 by 8, so the size read back must come from what the file
    // states and not from the picture's own dimensions.
    picture.size = QSizeF(48, 32);
    // Four different values, one of them zero, so that a side swapped with another or left out
    // shows in the comparison.
    picture.distances = {1440, 0, 360, 15};
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("see "));
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), picture.format());
    cursor.insertText(QStringLiteral(" here"));
    const QByteArray rtf = rtf::write(document);
    QVERIFY(rtf.contains(word));
    std::unique_ptr<QTextDocument> back(readBack(rtf));
    QCOMPARE(rawText(*back), QStringLiteral("see \uFFFC here"));
    const auto objects = objectsOf(*back);
    // A failed QCOMPARE leaves the test function, so first() below is never called on an empty
    // list. The other tests count before they look for the same reason.
    QCOMPARE(objects.size(), 1);
    const DocumentObject &copy = objects.first().second;
    QVERIFY(!copy.fixed);
    QCOMPARE(rtf::pictureBytes(*back, copy.data), bytes); // byte for byte: never decoded and encoded again
    QCOMPARE(copy.size, QSizeF(48, 32));
    QCOMPARE(copy.distances, picture.distances);
}

// The origins travel as int and are cast back in the test. In every row the two differ, so a
// mix-up between across and down cannot pass unnoticed.
void TestRtfObjects::fixedObjectsBecomeShapes_data()
{
    QTest::addColumn<int>("xFrom");
    QTest::addColumn<int>("yFrom");
    QTest::newRow("from the margin across, the page down") << int(rtf::Origin::Margin) << int(rtf::Origin::Page);
    QTest::newRow("from the page across, the margin down") << int(rtf::Origin::Page) << int(rtf::Origin::Margin);
    QTest::newRow("down from its paragraph") << int(rtf::Origin::Margin) << int(rtf::Origin::Paragraph);
}

// Sends a picture fixed on the page through a write and a read. It must come out as a shape group
// and come back at the same place, with the same origins, size, distances and bytes, and still at
// its own point in the text.
void TestRtfObjects::fixedObjectsBecomeShapes()
{
    QFETCH(int, xFrom);
    QFETCH(int, yFrom);
    QTextDocument document;
    QTextCursor cursor(&document);
    // The line break starts a second paragraph, so the object stands at the start of a paragraph
    // that is not the first; the raw text below shows whether it stayed there.
    cursor.insertText(QStringLiteral("first\n"));
    DocumentObject fixed;
    fixed.fixed = true;
    fixed.data = rtf::addPicture(document, redPicture("PNG"));
    fixed.size = QSizeF(120, 80);
    fixed.left = 1000;
    fixed.top = 2345;
    // Position and origin belong together: the same left and top mean another place when measured
    // from another origin, which is why both are compared after reading.
    fixed.xFrom = rtf::Origin(xFrom);
    fixed.yFrom = rtf::Origin(yFrom);
    fixed.distances = {0, 100, 0, 200};
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), fixed.format());
    cursor.insertText(QStringLiteral("second"));
    const QByteArray rtf = rtf::write(document);
    QVERIFY(rtf.contains("{\\shp{\\*\\shpinst"));
    std::unique_ptr<QTextDocument> back(readBack(rtf));
    QCOMPARE(rawText(*back), QStringLiteral("first\n\uFFFCsecond"));
    const auto objects = objectsOf(*back);
    QCOMPARE(objects.size(), 1);
    const DocumentObject &copy = objects.first().second;
    QVERIFY(copy.fixed);
    QCOMPARE(copy.left, 1000);
    QCOMPARE(copy.top, 2345);
    QCOMPARE(copy.size, QSizeF(120, 80));
    QCOMPARE(int(copy.xFrom), xFrom);
    QCOMPARE(int(copy.yFrom), yFrom);
    QCOMPARE(copy.distances, fixed.distances);
    QCOMPARE(rtf::pictureBytes(*back, copy.data), redPicture("PNG"));
}

// Covers both ways of writing a file object, and a name outside Latin script, which has to survive
// although RTF is largely an ASCII format.
void TestRtfObjects::embeddedFilesComeBack_data()
{
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QString>("name");
    QTest::newRow("in the line") << false << QStringLiteral("accounts.ods");
    QTest::newRow("fixed on the page") << true << QStringLiteral("notes.txt");
    QTest::newRow("a Tamil name") << false << QStringLiteral("\u0B95\u0BA3\u0B95\u0BCD\u0B95\u0BC1.pdf");
}

// Embeds a file and reads it back, in the line or fixed according to the row. Kind, placement,
// name and contents must all return.
void TestRtfObjects::embeddedFilesComeBack()
{
    QFETCH(bool, fixed);
    QFETCH(QString, name);
    // The values step by 7 and wrap at 256: 0, 7, 14 up to 252, then 3. As 7 and 256 share no
    // factor, 3000 steps meet every byte value, including zero and those above 127, so a reader
    // that stops at a null or mangles high bytes fails.
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i)
        bytes.append(char(i * 7));
    QTextDocument document;
    DocumentObject file;
    file.kind = rtf::ObjectKind::File;
    file.fixed = fixed;
    file.data = rtf::addFile(document, bytes);
    file.fileName = name;
    file.size = rtf::filePresentationSize();
    file.left = 500;
    file.top = 700;
    insertObject(document, file);
    const QByteArray rtf = rtf::write(document);
    // The two placements take different forms in the file: a fixed one is marked by \quilloraobj,
    // one in the line is an ordinary embedded object group.
    QVERIFY(rtf.contains(fixed ? "\\quilloraobj" : "{\\object\\objemb"));
    std::unique_ptr<QTextDocument> back(readBack(rtf));
    const auto objects = objectsOf(*back);
    QCOMPARE(objects.size(), 1); // the picture that stands for it elsewhere is not read as well
    const DocumentObject &copy = objects.first().second;
    QCOMPARE(copy.kind, rtf::ObjectKind::File);
    QCOMPARE(copy.fixed, fixed);
    QCOMPARE(copy.fileName, name);
    QCOMPARE(rtf::fileBytes(*back, copy.data), bytes);
}

// Writes the same document twice, once with the picture's data and once as a link, then reads the
// linked form with the file's folder given and expects the picture to be loaded from disk.
void TestRtfObjects::linkedPicturesPointToTheirFile()
{
    QTemporaryDir dir;
    // Besides the script, the name holds a space, so the field has to keep the whole path as one
    // argument.
    const QString path = dir.filePath(QStringLiteral("\u0BAA\u0B9F\u0BAE\u0BCD photo.jpg")); // a Tamil name
    {
        // The inner block closes the file at its end, which flushes the data before anything reads
        // it from disk.
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(redPicture("JPEG"));
    }
    QTextDocument document;
    DocumentObject picture;
    // The picture has both its data and a file name. The name alone does not make it a link: the
    // write with default options still stores the data, and only linkPictures below changes that.
    picture.data = rtf::addPicture(document, redPicture("JPEG"));
    picture.fileName = path;
    picture.size = QSizeF(24, 16);
    insertObject(document, picture);
    // Saved as data: the data is in the file.
    QVERIFY(rtf::write(document).contains("\\jpegblip"));
    rtf::WriteOptions link;
    link.linkPictures = true;
    const QByteArray rtf = rtf::write(document, {}, link);
    QVERIFY(rtf.contains("INCLUDEPICTURE"));
    QVERIFY(rtf.size() < 1000); // the picture's data is not there
    rtf::ReadResult result;
    std::unique_ptr<QTextDocument> back(readBack(rtf, &result, dir.path())); // read as a file in that folder
    // The flag tells the caller that the document took in pictures from files, not merely that it
    // contains pictures.
    QVERIFY(result.linkedPictures);
    const auto objects = objectsOf(*back);
    QCOMPARE(objects.size(), 1);
    QCOMPARE(objects.first().second.fileName, path);
    QCOMPARE(objects.first().second.size, QSizeF(24, 16));
    QCOMPARE(rtf::pictureBytes(*back, objects.first().second.data), redPicture("JPEG"));
}

// The first four rows name files inside the document's folder in different ways and must be read;
// the others lead elsewhere or have no folder to start from and must be refused.
void TestRtfObjects::linkedPicturesOnlyFromTheDocumentsFolder_data()
{
    QTest::addColumn<QString>("target"); // as the field names it; FOLDER and OUTSIDE are replaced
    QTest::addColumn<bool>("read");
    QTest::newRow("a name beside the document") << "beside.png" << true;
    QTest::newRow("a name in a folder below it") << "pictures/below.png" << true;
    QTest::newRow("the full path of a file inside") << "FOLDER/beside.png" << true;
    QTest::newRow("a file: address inside") << "file://FOLDER/beside.png" << true;
    QTest::newRow("up and out of the folder") << "../OUTSIDE/private.png" << false;
    QTest::newRow("the full path of a file elsewhere") << "OUTSIDEPATH/private.png" << false;
    QTest::newRow("a file: address elsewhere") << "file://OUTSIDEPATH/private.png" << false;
    QTest::newRow("a link inside that leads out") << "leads-out.png" << false;
    QTest::newRow("pasted: no folder, no name is read") << "PASTED" << false;
}

// Builds a documents folder and a private one side by side, then reads a document whose only
// content is a field naming one target. Whether it is read must depend on where the target really
// lies.
void TestRtfObjects::linkedPicturesOnlyFromTheDocumentsFolder()
{
    QFETCH(QString, target);
    QFETCH(bool, read);
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("documents"));
    const QString outside = root.filePath(QStringLiteral("private"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/pictures")) && QDir().mkpath(outside));
    // The same valid picture goes into all three places, so a refusal can only come from the
    // location and not from the contents.
    const QByteArray png = redPicture("PNG");
    for (const QString &file : {folder + QStringLiteral("/beside.png"), folder + QStringLiteral("/pictures/below.png"),
                                outside + QStringLiteral("/private.png")})
        QVERIFY(writeBytes(file, png));
    // The link's own path lies inside the folder, but the file it leads to does not. Comparing the
    // path as written would let it through; it has to be resolved first.
    QVERIFY(QFile::link(outside + QStringLiteral("/private.png"), folder + QStringLiteral("/leads-out.png")));
    // The pasted row names beside.png by its full path, a file other rows do read, and takes away
    // only the folder. The missing folder is thus the sole cause of the refusal.
    const bool pasted = target == QLatin1String("PASTED");
    if (pasted)
        target = folder + QStringLiteral("/beside.png");
    // The longer word must go first. If OUTSIDE were replaced before it, OUTSIDEPATH would turn
    // into privatePATH. With this order "../OUTSIDE/private.png" becomes "../private/private.png",
    // which from the documents folder reaches the private one.
    target.replace(QLatin1String("OUTSIDEPATH"), outside)
        .replace(QLatin1String("OUTSIDE"), QStringLiteral("private"))
        .replace(QLatin1String("FOLDER"), folder);
    // Four backslashes here are two in the RTF, which stand for one, so the field's switch reads
    // \d. The field's result is left empty: with no picture to fall back on, a refused link leaves
    // no object at all.
    const QByteArray rtf = "{\\rtf1 {\\field{\\*\\fldinst INCLUDEPICTURE \"" + target.toUtf8() + "\" \\\\d}{\\fldrslt }}}";
    rtf::ReadResult result;
    std::unique_ptr<QTextDocument> back(readBack(rtf, &result, pasted ? QString() : folder));
    // One expectation drives three checks: a picture that is read sets the flag, gives one object
    // and no warning; a refused one leaves the flag unset, gives no object and does warn.
    QCOMPARE(result.linkedPictures, read);
    QCOMPARE(objectsOf(*back).size(), read ? 1 : 0);
    QCOMPARE(result.warnings.isEmpty(), read);
}

// Checks that the limit on linked pictures is counted over the whole document and not only for
// each file.
void TestRtfObjects::linkedPicturesShareOneBudget()
{
    // Each file within its own bound, together far past what a document may take.
    QTemporaryDir folder;
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 3; ++i) {
        QFile big(folder.filePath(QStringLiteral("big%1.png").arg(i)));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // A real picture comes first, so the file still begins as a PNG when it is stretched
        // below.
        big.write(redPicture("PNG"));
        // Each file is 100 MB. Two make 200 MB and stay under the 256 MB of the warning; the third
        // brings the sum to 300 MB and goes over.
        QVERIFY(big.resize(100LL << 20)); // sparse: no disk taken
        rtf += "{\\field{\\*\\fldinst INCLUDEPICTURE \"big" + QByteArray::number(i) + ".png\" \\\\d}{\\fldrslt }}";
    }
    rtf += "}";
    rtf::ReadResult result;
    std::unique_ptr<QTextDocument> back(readBack(rtf, &result, folder.path()));
    // The test looks for this wording, so a change to the warning's text has to be made here too.
    // On failure all warnings are printed.
    QVERIFY2(result.warnings.join(QLatin1Char('\n')).contains(QStringLiteral("more than 256 MB")),
             qPrintable(result.warnings.join(QLatin1Char('\n'))));
}

// The result inside a field is what its writer last showed there, so it serves as the fallback.
// The reader must still warn, and must not count the fallback as a linked picture.
void TestRtfObjects::aMissingLinkKeepsTheResult()
{
    // A field whose file is gone shows its result's picture; a web address is never fetched.
    const QByteArray png = redPicture("PNG");
    for (const QByteArray &target : {QByteArray("/nowhere/gone.png"), QByteArray("http://example.invalid/p.png")}) {
        // Unlike in the folder test, the field's result here holds a picture as hex data; that is
        // the one object expected below.
        const QByteArray rtf = "{\\rtf1 {\\field{\\*\\fldinst INCLUDEPICTURE \"" + target
            + "\" \\\\d}{\\fldrslt {\\pict\\pngblip\\picwgoal300\\pichgoal300 " + png.toHex() + "}}}}";
        rtf::ReadResult result;
        std::unique_ptr<QTextDocument> back(readBack(rtf, &result));
        QVERIFY(!result.warnings.isEmpty());
        QVERIFY(!result.linkedPictures);
        const auto objects = objectsOf(*back);
        QCOMPARE(objects.size(), 1);
        QCOMPARE(rtf::pictureBytes(*back, objects.first().second.data), png);
    }
}

// The cuts fall at different depths, down to an empty input, so each stage of the parser meets
// data that ends too early.
void TestRtfObjects::packageObjectsAreCheckedToTheirEnd_data()
{
    QTest::addColumn<int>("keep"); // bytes of a good object kept; -1 all
    QTest::addColumn<bool>("read");
    QTest::newRow("whole") << -1 << true;
    QTest::newRow("cut in the header") << 10 << false;
    QTest::newRow("cut in the class name") << 16 << false;
    QTest::newRow("cut in the file") << 80 << false;
    QTest::newRow("nothing") << 0 << false;
}

// Builds one good object, cuts it to the row's length and expects the reader to accept only the
// whole one.
void TestRtfObjects::packageObjectsAreCheckedToTheirEnd()
{
    QFETCH(int, keep);
    QFETCH(bool, read);
    // The contents alone are 100 bytes, so the longest cut, at 80, must lose part of them. A
    // reader that trusted the stated length without checking what remains would run past the end.
    const QByteArray whole = rtf::packageObject(QStringLiteral("a.txt"), QByteArray(100, 'x'));
    QString name;
    QByteArray bytes;
    QCOMPARE(rtf::readPackageObject(keep < 0 ? whole : whole.left(keep), &name, &bytes), read);
    // Name and contents are looked at only after a successful read; what a failed read leaves in
    // them is not part of the test.
    if (read) {
        QCOMPARE(name, QStringLiteral("a.txt"));
        QCOMPARE(bytes, QByteArray(100, 'x'));
    }
}

// Makes a 3 by 3 table with two merges and one decorated cell, and checks that structure, widths
// and decoration return in the right cells and do not spread to others.
void TestRtfObjects::tablesKeepWidthsBordersShadingAndMerges()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderCollapse(true);
    format.setCellPadding(6);
    // Three different widths, so exchanged columns are noticed. Each is a whole number of twips at
    // 15 to the pixel (1440, 2880 and 2160), so the exact comparison after reading is not upset by
    // rounding.
    format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 96),
                                      QTextLength(QTextLength::FixedLength, 192),
                                      QTextLength(QTextLength::FixedLength, 144)});
    QTextTable *table = cursor.insertTable(3, 3, format);
    // The cells are filled before they are merged, each with its row and column: row 1, column 2
    // holds "12". Merging joins the texts in the remaining cell, so lost or moved text shows in
    // the last check.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            table->cellAt(r, c).firstCursorPosition().insertText(QStringLiteral("%1%2").arg(r).arg(c));
    table->mergeCells(0, 0, 1, 3);  // a title row across the table
    table->mergeCells(1, 2, 2, 1);  // a cell down two rows
    QTextTableCellFormat bordered;
    // This sets the width on all four sides; the styles still have to be set side by side.
    bordered.setBorder(2);
    bordered.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    bordered.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    bordered.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    bordered.setRightBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    bordered.setBorderBrush(Qt::black);
    bordered.setBackground(QColor(255, 255, 160));
    // This cell takes no part in either merge, so its format belongs to one grid position alone.
    table->cellAt(1, 0).setFormat(bordered);

    std::unique_ptr<QTextDocument> back(readBack(rtf::write(document)));
    QTextTable *copy = firstTable(*back);
    // Everything below goes through this pointer, so the test must stop here if no table was read.
    QVERIFY(copy);
    QCOMPARE(copy->rows(), 3);
    QCOMPARE(copy->columns(), 3);
    QCOMPARE(copy->format().columnWidthConstraints(), format.columnWidthConstraints());
    QCOMPARE(copy->format().cellPadding(), 6.0);
    // A grid position covered by a merge answers with the cell that covers it. Asking at column 2
    // and getting column 0 therefore proves the merge, where a column count alone would not.
    QCOMPARE(copy->cellAt(0, 2).column(), 0); // the title row is one cell
    QCOMPARE(copy->cellAt(0, 0).columnSpan(), 3);
    QCOMPARE(copy->cellAt(2, 2).row(), 1); // the tall cell goes down two rows
    QCOMPARE(copy->cellAt(1, 2).rowSpan(), 2);
    const QTextTableCellFormat cell = copy->cellAt(1, 0).format().toTableCellFormat();
    QCOMPARE(cell.background().color(), QColor(255, 255, 160));
    QCOMPARE(cell.topBorder(), 2.0);
    QCOMPARE(cell.leftBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    // The cell directly below the decorated one must have neither shading nor border, which shows
    // that cell properties are reset between rows.
    const QTextTableCellFormat plain = copy->cellAt(2, 0).format().toTableCellFormat();
    QCOMPARE(plain.background().style(), Qt::NoBrush);
    QCOMPARE(plain.topBorderStyle(), QTextFrameFormat::BorderStyle_None);
    // No text lost or moved.
    QCOMPARE(rawText(*back).remove(QLatin1Char('\n')), rawText(document).remove(QLatin1Char('\n')));
}

// RTF rows give only the right edges of their cells and no common grid. The edges of all rows
// together, 2000, 4000 and 6000, make three columns, and a cell that passes over an edge becomes a
// merged one.
void TestRtfObjects::rowsOfDifferentEdgesMakeMergedCells()
{
    // A first row of one wide cell, then rows of three: the wide cell spans them.
    const QByteArray rtf = "{\\rtf1 \\trowd\\cellx6000\\pard\\intbl title\\cell\\row"
                           "\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl a\\cell b\\cell c\\cell\\row"
                           "\\trowd\\cellx2000\\cellx6000\\pard\\intbl d\\cell e\\cell\\row\\pard after\\par}";
    std::unique_ptr<QTextDocument> back(readBack(rtf));
    QTextTable *table = firstTable(*back);
    QVERIFY(table);
    QCOMPARE(table->columns(), 3);
    QCOMPARE(table->cellAt(0, 0).columnSpan(), 3);
    QCOMPARE(table->cellAt(1, 1).firstCursorPosition().block().text(), QStringLiteral("b"));
    // The last row has edges at 2000 and 6000 only. Its second cell starts in column 1 and passes
    // over 4000, so it spans two columns.
    QCOMPARE(table->cellAt(2, 1).column(), 1);
    QCOMPARE(table->cellAt(2, 1).columnSpan(), 2);
    // Column 2 of this row is covered by the same cell, so it gives the same text.
    QCOMPARE(table->cellAt(2, 2).firstCursorPosition().block().text(), QStringLiteral("e"));
    QCOMPARE(table->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("title"));
}

// Each row gives the control words and the block format they should become. With \slmult1 the
// value counts in 240ths of a line, otherwise it is a height in twips.
void TestRtfObjects::paragraphLayoutSurvives_data()
{
    QTest::addColumn<QByteArray>("word"); // what the file says
    QTest::addColumn<int>("lineType");
    QTest::addColumn<qreal>("lineHeight");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<bool>("pageBreak");
    // 360 / 240 is 1.5 lines, which Qt holds as 150 per cent.
    QTest::newRow("1.5 lines") << QByteArray("\\sl360\\slmult1") << int(QTextBlockFormat::ProportionalHeight) << 150.0 << false << false;
    QTest::newRow("double") << QByteArray("\\sl480\\slmult1") << int(QTextBlockFormat::ProportionalHeight) << 200.0 << false << false;
    // The minus sign asks for an exact height. 400 twips are 20 points, and at 15 twips to the
    // pixel about 26.67 pixels.
    QTest::newRow("exactly 20 points") << QByteArray("\\sl-400\\slmult0") << int(QTextBlockFormat::FixedHeight) << 400 / 15.0 << false << false;
    // A positive value without the multiple is a lower bound: 240 twips are 12 points, or 16
    // pixels.
    QTest::newRow("at least 12 points") << QByteArray("\\sl240\\slmult0") << int(QTextBlockFormat::MinimumHeight) << 16.0 << false << false;
    QTest::newRow("kept together") << QByteArray("\\keep") << int(QTextBlockFormat::SingleHeight) << 0.0 << true << false;
    QTest::newRow("a new page") << QByteArray("\\pagebb") << int(QTextBlockFormat::SingleHeight) << 0.0 << false << true;
}

// Puts the properties on the middle of three paragraphs and checks them after the first reading
// and again after a write and second reading, so faults of the reader and of the writer can be
// told apart.
void TestRtfObjects::paragraphLayoutSurvives()
{
    QFETCH(QByteArray, word);
    QFETCH(int, lineType);
    QFETCH(qreal, lineHeight);
    QFETCH(bool, keep);
    QFETCH(bool, pageBreak);
    // The \pard before the third paragraph resets the layout; without it the spacing would carry
    // on. The space before "second" ends the control word and is not text.
    const QByteArray rtf = "{\\rtf1 \\pard first\\par\\pard\\sb240\\sa120" + word + " second\\par\\pard third}";
    std::unique_ptr<QTextDocument> read(readBack(rtf));
    // Read, written, and read again: the same.
    std::unique_ptr<QTextDocument> back(readBack(rtf::write(*read)));
    for (QTextDocument *document : {read.get(), back.get()}) {
        const QTextBlockFormat f = document->findBlockByNumber(1).blockFormat();
        // 240 twips before and 120 after, at 15 to the pixel, are 16 and 8 pixels.
        QCOMPARE(f.topMargin(), 16.0);
        QCOMPARE(f.bottomMargin(), 8.0);
        QCOMPARE(f.lineHeightType(), lineType);
        // With single spacing the height has no meaning, so the 0.0 in those rows is only a
        // filler.
        if (lineType != QTextBlockFormat::SingleHeight)
            QCOMPARE(f.lineHeight(), lineHeight);
        QCOMPARE(rtf::keepsLinesTogether(f), keep);
        // The policy is a set of flags, so the one bit is masked out before it is compared with a
        // bool.
        QCOMPARE(bool(f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore), pageBreak);
        // The paragraphs round it keep none of it.
        QCOMPARE(document->findBlockByNumber(2).blockFormat().lineHeightType(), int(QTextBlockFormat::SingleHeight));
        // The paragraph before must not be touched either: the property applies from where it is
        // set and does not reach back.
        QVERIFY(!rtf::keepsLinesTogether(document->findBlockByNumber(0).blockFormat()));
    }
}

// Each row puts one group between the letters x and y and holds its picture in a different place:
// a shape property, the same marked as in the line, a shape's result, or an object's result.
void TestRtfObjects::shapesOfOtherWriters_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<int>("objects");
    const QByteArray pict = "{\\pict\\pngblip\\picwgoal600\\pichgoal400 " + redPicture("PNG").toHex() + "}";
    // The position is in the shape's own words, while the origins come from the properties posrelh
    // and posrelv. The metafile in \shprslt is a substitute for the same picture and must not
    // count as a second object.
    QTest::newRow("a picture shape placed by its properties")
        << "{\\rtf1 x{\\shp{\\*\\shpinst\\shpleft100\\shptop200\\shpright700\\shpbottom600\\shpbxignore\\shpbyignore"
           "{\\sp{\\sn posrelh}{\\sv 1}}{\\sp{\\sn posrelv}{\\sv 1}}{\\sp{\\sn pib}{\\sv " + pict + "}}}"
           "{\\shprslt {\\pict\\wmetafile8 00}}}y}"
        << true << 1;
    QTest::newRow("a picture written as a shape in the line")
        << "{\\rtf1 x{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright600\\shpbottom400{\\sp{\\sn fPseudoInline}{\\sv 1}}"
           "{\\sp{\\sn pib}{\\sv " + pict + "}}}}y}"
        << false << 1;
    // The picture is only in the result, and the box's own text must not reach the document.
    QTest::newRow("a text box shape: its result is read")
        << "{\\rtf1 x{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright600\\shpbottom400{\\sp{\\sn shapeType}{\\sv 202}}"
           "{\\shptxt box text}}{\\shprslt " + pict + "}}y}"
        << false << 1;
    QTest::newRow("an object not read here shows its result")
        << "{\\rtf1 x{\\object\\objemb{\\*\\objclass Equation.3}{\\*\\objdata 0105000002000000}{\\result " + pict + "}}y}"
        << false << 1;
}

// Reads each group and checks how many objects came of it, whether the first is fixed, and that
// the surrounding text is intact.
void TestRtfObjects::shapesOfOtherWriters()
{
    QFETCH(QByteArray, rtf);
    QFETCH(bool, fixed);
    QFETCH(int, objects);
    std::unique_ptr<QTextDocument> back(readBack(rtf));
    const auto found = objectsOf(*back);
    QCOMPARE(found.size(), objects);
    QCOMPARE(found.first().second.fixed, fixed);
    // Only the letters round the group may remain. Property names, values or box text leaking out
    // of it would appear between them.
    QCOMPARE(rawText(*back).remove(QChar::ObjectReplacementCharacter), QStringLiteral("xy"));
    // Origin and position are checked only for fixed objects, as one in the line is placed by the
    // text.
    if (fixed) {
        QCOMPARE(found.first().second.xFrom, rtf::Origin::Page);
        QCOMPARE(found.first().second.yFrom, rtf::Origin::Page);
        QCOMPARE(found.first().second.left, 100);
    }
}

// Supplies main, which creates the application object and runs the slots. The generated file
// included after it is needed because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(TestRtfObjects)
#include "tst_rtf_objects.moc"
