// The column layout's own table layout: where cells and their paragraphs go,
// and that laying out one edited paragraph leaves the table exactly as
// laying out the whole table again would.
#include "platform/layout/TableBox.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

#include <functional>

using platform::layout::TableBox;

namespace {

// Builds small tables in a text document, lays them out with a table box and checks the resulting
// rectangles and caret positions. TableDocument supplies the table and hides its paragraphs, and
// geometry() flattens a box's rows and paragraphs into one list that can be compared. A box has to
// run layoutAll() before it is asked for geometry or given an edited paragraph through relayout().
// This width is used both for the document's page and for the room given to layoutAll().
constexpr double kRoom = 600;

// A document holding one table whose paragraphs Qt's own layout passes over,
// as the column layout hides them.
struct TableDocument {
    // The document owns the table, so the pointer below is valid only as long as this object
    // lives.
    QTextDocument document;
    QTextTable *table = nullptr;

    TableDocument(int rows, int columns, double columnWidth)
    {
        document.setDocumentMargin(0);
        document.setPageSize(QSizeF(kRoom, -1));
        QTextCursor cursor(&document);
        // Text ahead of the table keeps its first cell away from the start of the document, so
        // document positions and positions within the table differ.
        cursor.insertText(QStringLiteral("Before"));
        QTextTableFormat format;
        format.setBorder(0);
        format.setBorderCollapse(true);
        format.setCellSpacing(0);
        format.setCellPadding(4);
        // Fixed widths make the expected column edges plain arithmetic, independent of the text in
        // the cells.
        format.setColumnWidthConstraints(
            QList<QTextLength>(columns, QTextLength(QTextLength::FixedLength, columnWidth)));
        table = cursor.insertTable(rows, columns, format);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                // The table's own border is 0 and borders collapse, so the lines come from the
                // cells. Each cell gives up half of this border, 0.5, on a side.
                cellFormat.setBorder(1);
                cellFormat.setBorderBrush(Qt::black);
                cell.setFormat(cellFormat);
            }
        }
        hide();
    }
    // Hides each paragraph from the table's first position to its last. An edit that inserts a
    // paragraph has to call this again, so that the new one is hidden as well.
    void hide()
    {
        for (QTextBlock b = document.findBlock(table->firstPosition()); b.isValid() && b.position() <= table->lastPosition();
             b = b.next())
            b.setVisible(false);
    }
    // The cursor sits at the end of the cell's last paragraph, so inserted text is appended there.
    // In a cell with two paragraphs, the first must be reached through previous().
    QTextCursor at(int row, int column) const { return table->cellAt(row, column).lastCursorPosition(); }
};

// Every paragraph's box and every row, as one table box sees them.
QList<QRectF> geometry(const TableBox &box, const QTextTable &table)
{
    QList<QRectF> out;
    for (int r = 0; r < box.rows(); ++r)
        out.append(QRectF(0, box.rowTop(r), box.width(), box.rowHeight(r)));
    const QTextDocument *document = table.document();
    for (QTextBlock b = document->findBlock(table.firstPosition()); b.isValid() && b.position() <= table.lastPosition();
         b = b.next())
        out.append(box.blockRect(b));
    return out;
}

} // namespace

class TestTableBox : public QObject {
    Q_OBJECT

private slots:
    void cellsSitOnTheGrid();
    void anEditLaysOutAsTheWholeTableWould_data();
    void anEditLaysOutAsTheWholeTableWould();
    void pointsFindTheirCell();
};

void TestTableBox::cellsSitOnTheGrid()
{
    // Three columns of 100 make a table 300 wide, though 600 is offered: the box must not stretch
    // to fill the room. The last column therefore starts at 200.
    TableDocument doc(2, 3, 100);
    doc.at(1, 2).insertText(QStringLiteral("x"));
    TableBox box(doc.table);
    box.layoutAll(kRoom);
    QCOMPARE(box.width(), 300.0);
    const QRectF cell = box.cellRect(doc.table->cellAt(1, 2));
    QCOMPARE(cell.left(), 200.0);
    QCOMPARE(cell.top(), box.rowHeight(0));
    // The text starts inside half the border and the padding.
    const QRectF text = box.blockRect(doc.at(1, 2).block());
    QCOMPARE(text.left(), 200.0 + 0.5 + 4);
    QCOMPARE(text.top(), cell.top() + 0.5 + 4);
    // The row is as tall as its text plus half a border and the padding at top and bottom: the
    // text height plus 9.
    QCOMPARE(box.rowHeight(1), text.height() + 2 * (0.5 + 4));
    QCOMPARE(box.height(), box.rowHeight(0) + box.rowHeight(1));
}

// Each row gives a step to prepare the table, an edit, and whether row geometry should change. The
// edit returns the paragraph to hand to relayout(); what the first step returns is not used.
// Inserting "" serves as a preparation that changes nothing.
void TestTableBox::anEditLaysOutAsTheWholeTableWould_data()
{
    using Step = std::function<QTextBlock(TableDocument &)>;
    QTest::addColumn<Step>("before"); // done before the table is laid out
    QTest::addColumn<Step>("edit");   // its paragraph is laid out again
    QTest::addColumn<bool>("rowsMove");
    const auto type = [](int row, int column, const char *text) {
        // Copies the pointer, not the characters, so the text passed in must outlive the step.
        // String literals do.
        return Step([=](TableDocument &d) {
            QTextCursor c = d.at(row, column);
            c.insertText(QString::fromLatin1(text));
            return c.block();
        });
    };
    const char *const longText = "many words that cannot fit on one line";
    QTest::newRow("a word that keeps its line") << type(0, 0, "") << type(1, 1, "ab") << false;
    QTest::newRow("words that wrap to new lines") << type(0, 0, "") << type(1, 1, longText) << true;
    // No row lies below this one, yet the change must still be reported, because the last row
    // itself grows.
    QTest::newRow("in the last cell") << type(0, 0, "") << type(3, 2, longText) << true;
    QTest::newRow("lines taken away") << type(2, 0, longText) << Step([](TableDocument &d) {
        QTextCursor c = d.at(2, 0);
        c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        return c.block();
    }) << true;
    // The long text in column 0 already sets the height of row 1. Two words in column 2 take fewer
    // lines, so nothing moves.
    QTest::newRow("a cell shorter than its row's tallest")
        << type(1, 0, longText) << type(1, 2, "two words") << false;
    QTest::newRow("a paragraph split in two") << type(0, 0, "first second") << Step([](TableDocument &d) {
        QTextCursor c = d.at(0, 0);
        // From the end of "first second" the cursor goes back to the start of "second", and the
        // split leaves "first " and "second". The first half is returned, so relayout() must also
        // place a following paragraph that it has never laid out.
        c.movePosition(QTextCursor::PreviousWord);
        c.insertBlock();
        d.hide();
        return c.block().previous();
    }) << true;
    QTest::newRow("the first of two paragraphs grows") << Step([](TableDocument &d) {
        QTextCursor c = d.at(3, 1);
        c.insertText(QStringLiteral("one"));
        c.insertBlock();
        c.insertText(QStringLiteral("two"));
        d.hide();
        return c.block();
    }) << Step([=](TableDocument &d) {
        // at() lands in "two", so previous() gives "one". When "one" grows, the paragraph below it
        // in the same cell has to move down as well.
        QTextCursor c(d.at(3, 1).block().previous());
        c.movePosition(QTextCursor::EndOfBlock);
        c.insertText(QString::fromLatin1(longText));
        return c.block();
    }) << true;
}

void TestTableBox::anEditLaysOutAsTheWholeTableWould()
{
    using Step = std::function<QTextBlock(TableDocument &)>;
    QFETCH(Step, before);
    QFETCH(Step, edit);
    QFETCH(bool, rowsMove);
    TableDocument doc(4, 3, 80);
    before(doc);
    TableBox box(doc.table);
    box.layoutAll(kRoom);
    const double heightBefore = box.height();
    // The edit runs as the argument, so it happens after the full layout and just before the
    // partial one. A result of 0 or more stands for changed rows, a negative one for none.
    const int moved = box.relayout(edit(doc));
    // Read before the whole layout: both lay out the same paragraphs.
    const QList<QRectF> incremental = geometry(box, *doc.table);
    TableBox whole(doc.table);
    whole.layoutAll(kRoom);
    QCOMPARE(incremental, geometry(whole, *doc.table));
    QCOMPARE(moved >= 0, rowsMove);
    // Checks the same expectation against the total height, so a wrong return value cannot be
    // hidden by correct geometry, or the reverse.
    QCOMPARE(box.height() != heightBefore, rowsMove);
}

void TestTableBox::pointsFindTheirCell()
{
    TableDocument doc(3, 3, 100);
    doc.at(2, 1).insertText(QStringLiteral("hello world"));
    TableBox box(doc.table);
    box.layoutAll(kRoom);
    const QTextBlock block = doc.at(2, 1).block();
    const QRectF text = box.blockRect(block);
    const QTextLine line = block.layout()->lineAt(0);
    // Just right of the sixth character's start: the caret goes before "w".
    const double x = text.left() + line.cursorToX(6) + 1;
    // hitTest() takes a point in the table's coordinates but answers with a position in the
    // document, hence the block's own position plus 6.
    QCOMPARE(box.hitTest(QPointF(x, text.center().y())), block.position() + 6);
    // Inside an empty cell's padding: that cell.
    const QRectF empty = box.cellRect(doc.table->cellAt(0, 2));
    QCOMPARE(box.hitTest(empty.center()), doc.table->cellAt(0, 2).firstPosition());
}

// Measuring text needs fonts, and so the application object that this macro creates before the
// tests run.
QTEST_MAIN(TestTableBox)
#include "tst_table_box.moc"
