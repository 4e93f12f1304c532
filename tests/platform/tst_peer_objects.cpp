// Our RTF of tables, pictures, fixed pictures, page breaks and paragraph
// spacing, opened and saved again by LibreOffice, read back by us: the same
// structure; and LibreOffice lays it out on the same number of pages.
#include "platform/DocumentFiles.h"
#include "platform/rtf/DocumentObjects.h"
#include "support/Files.h"
#include "support/PeerOffice.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

namespace docs = platform::documents;

namespace {

// Encodes a one-colour image in memory. `format` is the name of Qt's image writer: "PNG" gives the
// pixels back exactly, while "JPEG" is lossy, so the checks on the JPEG picture need a tolerance.
QByteArray picture(const QColor &color, const char *format, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Looks only at the direct children of the root frame, in their order, so a table nested in
// another frame would not be found. Returns null when there is none; callers check that before
// using the pointer.
QTextTable *firstTable(const QTextDocument &document)
{
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return table;
    }
    return nullptr;
}

// Walks the blocks in document order and, within a block, its runs of equal character format. An
// object is one replacement character whose format carries the object's data, so ordinary text
// yields nothing. Qt puts neighbours of equal format in one fragment, so two identical objects
// side by side would count once; the two made here differ.
QList<rtf::DocumentObject> objectsOf(const QTextDocument &document)
{
    QList<rtf::DocumentObject> objects;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (const std::optional<rtf::DocumentObject> o = rtf::DocumentObject::from(it.fragment().charFormat()))
                objects.append(*o);
        }
    }
    return objects;
}

// Returns the first block containing `text`, or an invalid block, which the caller must test with
// isValid().
QTextBlock blockWith(const QTextDocument &document, const QString &text)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(text))
            return block;
    }
    return {};
}

// before; a 3 × 3 table with a title row across it, a cell two rows down,
// and one bordered, shaded cell; a picture in the line; a fixed picture; a
// page break; a paragraph at 1.5 lines.
void makeDocument(QTextDocument &document)
{
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("before the table"));
    cursor.insertBlock();
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderCollapse(true);
    format.setCellPadding(4);
    format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 144),
                                      QTextLength(QTextLength::FixedLength, 192),
                                      QTextLength(QTextLength::FixedLength, 144)});
    QTextTable *table = cursor.insertTable(3, 3, format);
    const char *texts[] = {"title", "", "", "left", "middle", "tall", "low left", "low middle", ""};
    // Fills the cells row by row: i = 5 is row 1, column 2 and gets "tall".
    for (int i = 0; i < 9; ++i)
        table->cellAt(i / 3, i % 3).firstCursorPosition().insertText(QString::fromLatin1(texts[i]));
    // Merging comes after filling, when each cell still has its own row and column. The cells
    // swallowed by the title and by "tall" are blank, so the merged cells hold those words alone.
    table->mergeCells(0, 0, 1, 3);
    table->mergeCells(1, 2, 2, 1);
    QTextTableCellFormat cell;
    cell.setBorder(1.5);
    // The four setters share one signature, so one loop over member pointers gives each side the
    // same solid style.
    for (auto setStyle : {&QTextTableCellFormat::setTopBorderStyle, &QTextTableCellFormat::setLeftBorderStyle,
                          &QTextTableCellFormat::setBottomBorderStyle, &QTextTableCellFormat::setRightBorderStyle})
        (cell.*setStyle)(QTextFrameFormat::BorderStyle_Solid);
    cell.setBorderBrush(Qt::black);
    cell.setBackground(QColor(255, 255, 0));
    table->cellAt(1, 0).setFormat(cell);

    // Inserting the table left the cursor in its first cell. Without this move the pictures would
    // go into the table.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("in the line "));
    // Shown at 80 × 60, twice the bitmap's 40 × 30, so a size taken from the pixels on the way
    // back would not pass.
    rtf::DocumentObject inLine;
    inLine.data = rtf::addPicture(document, picture(Qt::red, "PNG", QSize(40, 30)));
    inLine.size = QSizeF(80, 60);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), inLine.format());
    cursor.insertBlock();
    // The two offsets start from different origins, the margin across and the page down, so both
    // kinds of origin are written to the file.
    rtf::DocumentObject fixed;
    fixed.fixed = true;
    fixed.data = rtf::addPicture(document, picture(Qt::blue, "JPEG", QSize(64, 48)));
    fixed.size = QSizeF(128, 96);
    fixed.left = 3000;
    fixed.top = 9000;
    fixed.xFrom = rtf::Origin::Margin;
    fixed.yFrom = rtf::Origin::Page;
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), fixed.format());
    cursor.insertText(QStringLiteral("fixed picture's paragraph"));
    // The break and the line height belong to the block's format, so they must be given to the
    // block that starts the new page, not to the one before it.
    QTextBlockFormat nextPage;
    nextPage.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    nextPage.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    cursor.insertBlock(nextPage);
    cursor.insertText(QStringLiteral("on the next page, at one and a half lines"));
}

} // namespace

class TestPeerObjects : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void savedAgainByThePeer();
    void laidOutByThePeer();

private:
    // Removes its directory when the test object goes, so the file written in initTestCase() is
    // still there for both tests.
    QTemporaryDir dir_;
    QString ours_;
};

// Runs once, before the tests. Both of them convert the one file written here and do not change
// it, so they don't depend on each other's order.
void TestPeerObjects::initTestCase()
{
    QVERIFY(dir_.isValid());
    QTextDocument document;
    makeDocument(document);
    ours_ = dir_.filePath(QStringLiteral("ours.rtf"));
    docs::rtfExport(document, ours_);
}

// The full round trip: our export, LibreOffice's import and export, then our import. A difference
// can come from any of the three, and the checks look only at the final document.
void TestPeerObjects::savedAgainByThePeer()
{
    const PeerOffice peer(dir_.path());
    if (!peer.installed())
        QSKIP("LibreOffice (soffice) is not installed: scripts/install-deps installs libreoffice-writer-nogui");
    const QStringList theirs = peer.convert({ours_}, QStringLiteral("rtf"));
    QVERIFY2(!theirs.isEmpty() && QFileInfo::exists(theirs.first()), "LibreOffice wrote nothing");
    QTextDocument back;
    docs::load(back, theirs.first(), docs::kRtf);

    // The table: its size, its merged cells, its bordered and shaded cell.
    QTextTable *table = firstTable(back);
    QVERIFY(table);
    QCOMPARE(table->rows(), 3);
    QCOMPARE(table->columns(), 3);
    // Qt answers for a covered position with the cell that spans it, so asking for row 0, column 2
    // and getting column 0 proves the title crosses the row. The check of (2, 2) giving row 1 does
    // the same for the tall cell.
    QCOMPARE(table->cellAt(0, 2).column(), 0);
    QCOMPARE(table->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("title"));
    QCOMPARE(table->cellAt(2, 2).row(), 1);
    QCOMPARE(table->cellAt(1, 2).firstCursorPosition().block().text(), QStringLiteral("tall"));
    const QTextTableCellFormat shaded = table->cellAt(1, 0).format().toTableCellFormat();
    QCOMPARE(shaded.background().color(), QColor(255, 255, 0));
    // Only the presence of a border is required, not the 1.5 it was given, so a width rounded in
    // conversion still passes.
    QVERIFY(shaded.topBorder() > 0);
    QVERIFY(shaded.topBorderStyle() != QTextFrameFormat::BorderStyle_None);
    // The cell below the shaded one had no background and must still have none, which catches
    // shading that spreads down the column.
    QCOMPARE(table->cellAt(2, 0).format().toTableCellFormat().background().style(), Qt::NoBrush);

    // Both pictures, the fixed one still fixed, their pixels as they were.
    const QList<rtf::DocumentObject> objects = objectsOf(back);
    QCOMPARE(objects.size(), 2);
    int fixed = 0;
    for (const rtf::DocumentObject &o : objects) {
        const QImage image = rtf::decodePicture(rtf::pictureBytes(back, o.data));
        QVERIFY(!image.isNull());
        if (o.fixed) {
            ++fixed;
            QCOMPARE(o.size, QSizeF(128, 96));
            // JPEG may shift the colour, so the blue channel may be up to 39 off 255. The PNG
            // pixel below must be exact.
            QVERIFY(qAbs(QColor(image.pixel(2, 2)).blue() - 255) < 40);
        } else {
            QCOMPARE(o.size, QSizeF(80, 60));
            QCOMPARE(QColor(image.pixel(2, 2)), QColor(Qt::red));
        }
    }
    // Two objects alone would not show that they differ in kind; exactly one must have stayed
    // fixed.
    QCOMPARE(fixed, 1);

    // The page break and the line spacing.
    const QTextBlock next = blockWith(back, QStringLiteral("on the next page"));
    QVERIFY(next.isValid());
    // The policy is a set of flags, so the bit is tested and other flags are tolerated.
    QVERIFY(next.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    QCOMPARE(next.blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    QCOMPARE(next.blockFormat().lineHeight(), 150.0);
}

void TestPeerObjects::laidOutByThePeer()
{
    const PeerOffice peer(dir_.path());
    if (!peer.installed())
        QSKIP("LibreOffice (soffice) is not installed: scripts/install-deps installs libreoffice-writer-nogui");
    const QStringList pdf = peer.convert({ours_}, QStringLiteral("pdf"));
    QVERIFY2(!pdf.isEmpty() && QFileInfo::exists(pdf.first()), "LibreOffice wrote no PDF");
    // Two pages: the break starts the second; nothing else spills over.
    const QByteArray bytes = fileBytes(pdf.first());
    // Counts page objects in the raw PDF. The character after "Page" must not be "s", which leaves
    // out the /Pages nodes of the page tree. This works only while those dictionaries stand
    // uncompressed in the file.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    // Latin-1 maps each byte to one character, so the binary parts of the PDF cannot upset the
    // search.
    QCOMPARE(QString::fromLatin1(bytes).count(page), 2);
}

QTEST_MAIN(TestPeerObjects)
#include "tst_peer_objects.moc"
