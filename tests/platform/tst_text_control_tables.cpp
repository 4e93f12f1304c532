// Tables in the text control: inserting them, rows and columns, merged
// cells, Tab between cells, typing in cells, and the attribute dialog.
#include "platform/ControlError.h"
#include "platform/TextControl.h"
#include "print/Units.h"
#include "support/DialogAnswers.h"
#include "support/GlyphText.h"
#include "support/LengthUnits.h"
#include "support/MessageRecorder.h"
#include "support/TypingFixture.h"

#include <QCheckBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

namespace {

const QString kTamilFont = QStringLiteral("Quillora Tamil");

// Looks at the root frame's direct children and returns the first table found there, so a table
// nested in a cell would be missed. Plain frames fail the cast and are skipped. Tests call it
// again after an edit that may remove the table, because a pointer kept from before could then be
// dangling.
QTextTable *tableOf(platform::TextControl &c)
{
    for (QTextFrame *frame : c.document()->rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return table;
    }
    return nullptr;
}

// Turns a refusal into a number that can be compared. 0 means the action ended without a
// ControlError, so expected error numbers must not be 0. Exceptions of other types pass through
// and fail the test.
int failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const platform::ControlError &e) {
        return e.number;
    }
    return 0;
}

// "before" + a table of `rows` × `columns` whose cells hold "r,c" + "after".
QTextTable *filled(platform::TextControl &c, int rows, int columns)
{
    // The line break closes the "before" paragraph, so the table goes in below it. That is why
    // deleteLines expects "before\nafter" once the whole table is gone.
    c.SetSelText(QStringLiteral("before\n"));
    c.TableInsert(rows, columns, -1);
    QTextTable *table = tableOf(c);
    // The cells are filled through document cursors, which leaves the control's own caret and
    // typing code out of the setup. Cell (1, 2) gets "1,2", so a test can tell from the text which
    // original cell has ended up at a given place.
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < columns; ++col)
            table->cellAt(r, col).firstCursorPosition().insertText(QStringLiteral("%1,%2").arg(r).arg(col));
    // Qt keeps a paragraph after a table, so the end of the document lies outside the last cell
    // and "after" cannot land in the table.
    QTextCursor end(c.document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("after"));
    return table;
}

// The new cursor has no selection, so this also drops whatever selection the control had.
void caretInCell(platform::TextControl &c, QTextTable *table, int row, int column)
{
    c.setTextCursor(table->cellAt(row, column).firstCursorPosition());
}

// The anchor sits in one corner cell and the position in the opposite one. When the two are in
// different cells, Qt treats the selection as a rectangle of whole cells, so the start of each
// corner cell is enough: (0, 1) to (1, 2) covers four cells. The same cell for both corners would
// leave a mere caret.
void selectCells(platform::TextControl &c, QTextTable *table, int r0, int c0, int r1, int c1)
{
    QTextCursor s = table->cellAt(r0, c0).firstCursorPosition();
    s.setPosition(table->cellAt(r1, c1).firstCursorPosition().position(), QTextCursor::KeepAnchor);
    c.setTextCursor(s);
}

// Reads from the cell's first to its last position. For a place covered by a merged cell, cellAt
// gives the merged cell and so its whole text. Paragraph breaks come back as U+2029, not as line
// feeds.
QString cellText(QTextTable *table, int row, int column)
{
    QTextCursor s = table->cellAt(row, column).firstCursorPosition();
    s.setPosition(table->cellAt(row, column).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return s.selectedText();
}

// Adds up the column widths in 1440ths of an inch. The raw widths count 96 to the inch, hence the
// factor 15: 6 inches are 576 raw and 8640 here. The rounding is done per column, so the sum may
// be off by up to half a unit for each column. The raw value means this only for fixed widths, not
// for percentages.
int widthSum(QTextTable *table)
{
    int sum = 0;
    for (const QTextLength &l : table->format().columnWidthConstraints())
        sum += qRound(l.rawValue() * 15);
    return sum;
}

} // namespace

// Qt Test runs the private slots as tests and calls a _data slot first to fill the rows for the
// test of the same name. The tests build their own control, so they share no document and can run
// in any order. Most go the same way: filled() makes a known table, caretInCell() or selectCells()
// sets the place, one command or key acts, and the table is read back through Qt's own classes.
class TestTextControlTables : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and each data row. The dialog tests read and
    // type widths as inches, so the unit must be set again whatever ran before.
    void init() { lengthsInInches(); }
    void insertMakesRowsByColumns_data();
    void insertMakesRowsByColumns();
    void insertRefusesSizesOutOfRange_data();
    void insertRefusesSizesOutOfRange();
    void newCellsTypeInTheFontAtTheCaret();
    void insertIsOneUndoStep();
    void deleteLines_data();
    void deleteLines();
    void rowsAndColumnsGoInBesideTheSelection_data();
    void rowsAndColumnsGoInBesideTheSelection();
    void mergeAndSplit();
    void tabMovesBetweenCells();
    void arrowsMoveWithinTheTable_data();
    void arrowsMoveWithinTheTable();
    void typingAtACellsStartStaysInTheCell_data();
    void typingAtACellsStartStaysInTheCell();
    void textTypedInAShadedCellHasNoBackgroundOfItsOwn();
    void attributesApplyToTheSelectedCells();
    void attributeDialogAppliesWhatChanged();
    void attributeDialogRefusesAWidthOutOfRange();
    void attributeDialogOutsideATableFails();
};

void TestTextControlTables::insertMakesRowsByColumns_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::newRow("1 by 1") << 1 << 1;
    QTest::newRow("3 rows of 2 columns") << 3 << 2;
    // The many columns put the rounding in widthSum to the test. Equal shares of 576 are 11.52, or
    // 172.8 after the factor 15, which rounds to 173; fifty of them make 8650, 10 off the exact
    // 8640 and within the allowance of one unit per column.
    QTest::newRow("50 by 50") << 50 << 50;
}

void TestTextControlTables::insertMakesRowsByColumns()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    platform::TextControl c;
    c.SetSelText(QStringLiteral("text"));
    c.TableInsert(rows, columns, -1);
    QTextTable *table = tableOf(c);
    QVERIFY(table);
    QCOMPARE(table->rows(), rows);
    QCOMPARE(table->columns(), columns);
    // Text was typed before the insertion, so these checks show that the caret has moved from that
    // text into the new table.
    QVERIFY(c.TableAtInputPos() != 0);
    QCOMPARE(table->cellAt(c.textCursor()).row(), 0); // the caret in the first cell
    QCOMPARE(table->cellAt(c.textCursor()).column(), 0);
    // The columns share the text area's width (6 inches on a letter page).
    QVERIFY(qAbs(widthSum(table) - 8640) <= columns);
}

// Two kinds of refusal are told apart by number: 380 for a row or column count out of range, 5 for
// a bad position. Each row has one bad value and keeps the others acceptable, so the number can be
// traced to that value.
void TestTextControlTables::insertRefusesSizesOutOfRange_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("failure");
    QTest::newRow("no rows") << 0 << 2 << -1 << 380;
    QTest::newRow("no columns") << 2 << 0 << -1 << 380;
    QTest::newRow("65 columns") << 2 << 65 << -1 << 380;
    // The document holds "text", four characters, so position 99 lies well beyond its end.
    QTest::newRow("a position past the text") << 2 << 2 << 99 << 5;
}

void TestTextControlTables::insertRefusesSizesOutOfRange()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, position);
    QFETCH(int, failure);
    platform::TextControl c;
    c.SetSelText(QStringLiteral("text"));
    QCOMPARE(failureOf([&] { c.TableInsert(rows, columns, position); }), failure);
    // A refused insertion must leave no table behind, not even a partly built one.
    QVERIFY(!tableOf(c));
}

void TestTextControlTables::newCellsTypeInTheFontAtTheCaret()
{
    platform::TextControl c;
    c.SetFontName(kTamilFont);
    c.SetFontSize(QStringLiteral("24"));
    // The line break leaves the caret in an empty paragraph. There is no letter beside it to copy
    // from, so the cells must get their font from the format set at the caret.
    c.SetSelText(glyphs(QStringLiteral("102 104")) + QStringLiteral("\n"));
    c.TableInsert(2, 2, -1);
    QTextTable *table = tableOf(c);
    for (int cell = 0; cell < 4; ++cell) {
        // Walks the 2 by 2 table row by row: cell 3 is row 3 / 2 = 1, column 3 % 2 = 1.
        caretInCell(c, table, cell / 2, cell % 2);
        QCOMPARE(c.FontName(), QVariant(kTamilFont));
        QCOMPARE(c.FontSize(), QVariant(24.0));
    }
    caretInCell(c, table, 0, 0);
    c.typeKey(232);
    QTextCursor typed(c.document());
    // A cursor's charFormat() describes the character before it. One past the cell's first
    // position is therefore the place from which the typed glyph's own format is read.
    typed.setPosition(table->cellAt(0, 0).firstPosition() + 1);
    QCOMPARE(typed.charFormat().fontPointSize(), 24.0);
}

void TestTextControlTables::insertIsOneUndoStep()
{
    platform::TextControl c;
    c.SetSelText(QStringLiteral("text"));
    // Drops the step that typed "text", so the single Undo below can act on nothing but the
    // insertion. If the insertion were recorded as several steps, one Undo would leave part of it
    // standing.
    c.document()->clearUndoRedoStacks();
    c.TableInsert(3, 2, -1);
    QVERIFY(tableOf(c));
    c.Undo();
    QVERIFY(!tableOf(c));
    QCOMPARE(c.Text(), QStringLiteral("text"));
}

void TestTextControlTables::deleteLines_data()
{
    QTest::addColumn<int>("fromRow");
    QTest::addColumn<int>("toRow"); // -1: caret only
    QTest::addColumn<int>("rowsLeft"); // 0: the table is gone
    QTest::addColumn<QString>("firstLeft");
    // Rows 0 and 2 remain, so the top left cell still reads "0,0". In the next case rows 0 and 1
    // go and the old row 2 moves up, which brings "2,0" to the top.
    QTest::newRow("caret in the middle row") << 1 << -1 << 2 << "0,0";
    QTest::newRow("selection over the first two rows") << 0 << 1 << 1 << "2,0";
    QTest::newRow("every row takes the table") << 0 << 2 << 0 << "";
}

void TestTextControlTables::deleteLines()
{
    QFETCH(int, fromRow);
    QFETCH(int, toRow);
    QFETCH(int, rowsLeft);
    QFETCH(QString, firstLeft);
    platform::TextControl c;
    QTextTable *table = filled(c, 3, 2);
    // A toRow of -1 picks the caret case. Otherwise the selection runs over both columns, from
    // fromRow to toRow inclusive.
    if (toRow < 0)
        caretInCell(c, table, fromRow, 1);
    else
        selectCells(c, table, fromRow, 0, toRow, 1);
    QVERIFY(c.TableCanDeleteLines());
    c.TableDeleteLines();
    // The table is looked up afresh because deleting all its rows destroys the QTextTable object;
    // the pointer from filled() must not be used after the command.
    QTextTable *after = tableOf(c);
    if (rowsLeft == 0) {
        QVERIFY(!after);
        QCOMPARE(c.Text(), QStringLiteral("before\nafter")); // the text round it stays
        return;
    }
    QCOMPARE(after->rows(), rowsLeft);
    QCOMPARE(cellText(after, 0, 0), firstLeft);
}

// The test starts from a 2 by 2 table with the caret in cell (1, 1). Going in before the caret's
// line gives the new one index 1, going in after it gives index 2. A newRow or newColumn of -1
// means there is no new line of that kind to look at.
void TestTextControlTables::rowsAndColumnsGoInBesideTheSelection_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("newRow"); // where the new, empty cells are
    QTest::addColumn<int>("newColumn");
    QTest::newRow("row above the caret's") << "row above" << 3 << 2 << 1 << -1;
    QTest::newRow("row below the caret's") << "row below" << 3 << 2 << 2 << -1;
    QTest::newRow("column left of the caret's") << "column left" << 2 << 3 << -1 << 1;
    QTest::newRow("column right of the caret's") << "column right" << 2 << 3 << -1 << 2;
    QTest::newRow("delete the caret's column") << "delete column" << 2 << 1 << -1 << -1;
}

void TestTextControlTables::rowsAndColumnsGoInBesideTheSelection()
{
    QFETCH(QString, command);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, newRow);
    QFETCH(int, newColumn);
    platform::TextControl c;
    QTextTable *table = filled(c, 2, 2);
    const int width = widthSum(table);
    caretInCell(c, table, 1, 1);
    // The data rows choose the command by name. A name that is not in this hash yields an empty
    // std::function, and calling that throws, so a new data row needs its entry here too.
    const QHash<QString, std::function<void()>> commands{
        {"row above", [&] { c.TableInsertLines(false); }},
        {"row below", [&] { c.TableInsertLines(true); }},
        {"column left", [&] { c.TableInsertColumns(false); }},
        {"column right", [&] { c.TableInsertColumns(true); }},
        {"delete column", [&] { c.TableDeleteColumns(); }},
    };
    commands.value(command)();
    QCOMPARE(table->rows(), rows);
    QCOMPARE(table->columns(), columns);
    // The format must hold one width per column. A list that did not follow the change would leave
    // columns without a width, or widths without a column.
    QCOMPARE(table->format().columnWidthConstraints().size(), columns);
    if (newRow >= 0)
        QCOMPARE(cellText(table, newRow, 0), QString());
    if (newColumn >= 0) {
        QCOMPARE(cellText(table, 0, newColumn), QString());
        QCOMPARE(widthSum(table), width); // the table keeps its width
    }
    // The caret is in the last row and column, so none of the commands may move or change the top
    // left cell.
    QCOMPARE(cellText(table, 0, 0), QStringLiteral("0,0"));
}

void TestTextControlTables::mergeAndSplit()
{
    platform::TextControl c;
    QTextTable *table = filled(c, 3, 3);
    caretInCell(c, table, 0, 0);
    QVERIFY(!c.TableCanMergeCells()); // one cell
    QVERIFY(!c.TableCanSplitCells());
    selectCells(c, table, 0, 0, 1, 1);
    QVERIFY(c.TableCanMergeCells());
    c.TableMergeCells();
    // Asks for the bottom right place of the merged block on purpose. Qt answers with the cell
    // that covers it, whose row and column are those of its top left corner, hence 0 and 0 with a
    // span of 2 by 2.
    const QTextTableCell merged = table->cellAt(1, 1);
    QCOMPARE(merged.row(), 0);
    QCOMPARE(merged.column(), 0);
    QCOMPARE(merged.rowSpan(), 2);
    QCOMPARE(merged.columnSpan(), 2);
    QVERIFY(cellText(table, 0, 0).contains(QStringLiteral("1,1"))); // nothing typed is lost
    caretInCell(c, table, 0, 0);
    QVERIFY(c.TableCanSplitCells());
    c.TableSplitCells();
    // After the split the same place must be a cell of its own again. It is asked for anew because
    // `merged` describes the table as it was before.
    QCOMPARE(table->cellAt(1, 1).row(), 1);
    QCOMPARE(table->cellAt(1, 1).columnSpan(), 1);
}

void TestTextControlTables::arrowsMoveWithinTheTable_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("steps"); // from the end of cell (1, 0); positive to the right
    QTest::addColumn<bool>("selects");
    // The keys and modifiers are cast to int because the columns are declared as int, and Qt Test
    // checks the type of the values streamed into a row.
    QTest::newRow("Left") << int(Qt::Key_Left) << int(Qt::NoModifier) << -1 << false;
    QTest::newRow("Shift+Left") << int(Qt::Key_Left) << int(Qt::ShiftModifier) << -1 << true;
    // The boundary between two neighbouring cells takes one position, so one step right from the
    // end of cell (1, 0) is the start of cell (1, 1).
    QTest::newRow("Right into the next cell") << int(Qt::Key_Right) << int(Qt::NoModifier) << 1 << false;
    // The cell reads "1,0" and the comma parts the two digits into separate words. The last word
    // is a single character, so its start is one step back.
    QTest::newRow("Ctrl+Left to the start of the word \"0\"") << int(Qt::Key_Left) << int(Qt::ControlModifier) << -1 << false;
}

void TestTextControlTables::arrowsMoveWithinTheTable()
{
    // A new table's cells are hidden from Qt's layout, whose editor would
    // otherwise take the caret to the table's first cell.
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, steps);
    QFETCH(bool, selects);
    platform::TextControl c;
    c.resize(800, 600);
    c.show();
    QTextTable *table = filled(c, 2, 3);
    // Kept as a plain number. The arrow keys insert nothing, so it still marks the same place
    // after the key.
    const int end = table->cellAt(1, 0).lastPosition();
    c.setTextCursor(table->cellAt(1, 0).lastCursorPosition());
    QTest::keyClick(&c, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(c.textCursor().position(), end + steps);
    QCOMPARE(c.textCursor().hasSelection(), selects);
    // A complex selection is one of whole cells. Shift+Left must select a character inside the
    // cell, and the caret must not be dragged across a cell boundary.
    QVERIFY(!c.textCursor().hasComplexSelection());
}

void TestTextControlTables::tabMovesBetweenCells()
{
    platform::TextControl c;
    QTextTable *table = filled(c, 2, 2);
    // Merged straight through the table, not by the control's command. Place (0, 1) is now covered
    // by the first cell, so Tab must go on to (1, 0) and not stop at the covered place.
    table->mergeCells(0, 0, 1, 2); // the first row is one cell
    caretInCell(c, table, 0, 0);
    QTest::keyClick(&c, Qt::Key_Tab);
    QCOMPARE(table->cellAt(c.textCursor()).row(), 1);
    QCOMPARE(table->cellAt(c.textCursor()).column(), 0);
    QCOMPARE(c.SelText(), QStringLiteral("1,0")); // the cell's text, ready to be typed over
    QTest::keyClick(&c, Qt::Key_Backtab);
    QCOMPARE(table->cellAt(c.textCursor()).row(), 0);
    QTest::keyClick(&c, Qt::Key_Backtab); // the first cell: nowhere further back
    QCOMPARE(table->cellAt(c.textCursor()).row(), 0);
    // Tab in the last cell makes a new row.
    caretInCell(c, table, 1, 1);
    QTest::keyClick(&c, Qt::Key_Tab);
    QCOMPARE(table->rows(), 3);
    QCOMPARE(table->cellAt(c.textCursor()).row(), 2);
    // Tab has to be used up as a movement. If it also reached the text as a character, it would
    // show here.
    QVERIFY(!c.Text().contains(QLatin1Char('\t')));
}

// There is no column for the expected glyphs: the test works them out by typing the same keys into
// an empty control. A new case therefore needs just a layout and two strings of keys.
void TestTextControlTables::typingAtACellsStartStaysInTheCell_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("before"); // typed in the first cell
    QTest::addColumn<QString>("typed");  // then typed at the start of the second
    QTest::newRow("k a after a cell ending in m") << int(Layout::Phonetic) << "pakkam" << "kalvi";
    QTest::newRow("a vowel after a cell ending in a consonant") << int(Layout::Phonetic) << "kaN" << "aam";
    QTest::newRow("a doubled consonant") << int(Layout::Phonetic) << "appaa" << "kka";
    QTest::newRow("i after a cell ending in h") << int(Layout::Phonetic) << "h" << "hi";
    QTest::newRow("remington, a sign key first") << int(Layout::Remington) << "kfl" << "L:kf";
}

// The layouts look at the glyphs before the caret; in a cell those of the
// cell before are not there to join with or to replace.
void TestTextControlTables::typingAtACellsStartStaysInTheCell()
{
    QFETCH(int, layout);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    const auto alone = [layout](const QString &keys) {
        // The braces matter: with parentheses this line would declare a function f with a
        // parameter named layout, not a fixture.
        TypingFixture f{Layout(layout)};
        f.type(keys);
        return f.codes();
    };
    TypingFixture f{Layout(layout)};
    f.control.TableInsert(1, 2, -1);
    QTextTable *table = tableOf(f.control);
    f.type(before);
    caretInCell(f.control, table, 0, 1);
    f.type(typed);
    const auto cellCodes = [&](int column) {
        const QTextTableCell cell = table->cellAt(0, column);
        QTextCursor text = cell.firstCursorPosition();
        text.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
        return codesOf(text.selectedText());
    };
    // Both cells are compared, since typing in the second could go wrong in either: a glyph of the
    // first cell might be replaced, or the second cell's first glyph might take a joined form.
    QCOMPARE(cellCodes(0), alone(before));
    QCOMPARE(cellCodes(1), alone(typed));
    // Outside the key the control's positions are the document's again.
    QCOMPARE(f.control.SelStart(), table->cellAt(0, 1).lastPosition());
}

void TestTextControlTables::textTypedInAShadedCellHasNoBackgroundOfItsOwn()
{
    platform::TextControl c;
    c.TableInsert(1, 2, -1);
    QTextTable *table = tableOf(c);
    platform::TableAttributes a = c.tableAttributes();
    a.background = QColor(255, 240, 200);
    // The flag limits the change to the background. TableInsert left the caret in the first cell,
    // so that is the cell that gets shaded.
    c.SetTableAttributes(a, platform::TextControl::kBackground);
    caretInCell(c, table, 0, 0);
    c.typeKey('x');
    QTextCursor typed(c.document());
    typed.setPosition(table->cellAt(0, 0).firstPosition() + 1);
    // A background held by the character itself would be a second copy of the colour, and would
    // stay on the letter when the cell's shading is changed later.
    QCOMPARE(typed.charFormat().background().style(), Qt::NoBrush);
    // The cell keeps its own shading.
    QCOMPARE(table->cellAt(0, 0).format().background().color(), QColor(255, 240, 200));
}

void TestTextControlTables::attributesApplyToTheSelectedCells()
{
    platform::TextControl c;
    QTextTable *table = filled(c, 2, 3);
    selectCells(c, table, 0, 1, 1, 2);
    platform::TableAttributes a = c.tableAttributes();
    // The selection runs from cell (0, 1) to (1, 2), so the columns reported are 1 to 2, counted
    // from 0 with the last one included.
    QCOMPARE(a.firstColumn, 1);
    QCOMPARE(a.lastColumn, 2);
    QVERIFY(!a.borders);
    a.borders = true;
    a.borderWidth = 30;
    a.background = Qt::yellow;
    a.cellPadding = 120;
    // The list covers all three columns of the table, although the selection touches two. The
    // widths are 1, 2 and 3 inches at 1440 to the inch.
    a.columnWidths = {1440, 2880, 4320};
    c.SetTableAttributes(a, platform::TextControl::kWidths | platform::TextControl::kPadding
                                | platform::TextControl::kBorders | platform::TextControl::kBackground);
    const platform::TableAttributes back = c.tableAttributes();
    QCOMPARE(back.columnWidths, (QList<int>{1440, 2880, 4320}));
    QCOMPARE(back.cellPadding, 120);
    QVERIFY(back.borders);
    QCOMPARE(back.borderWidth, 30);
    QCOMPARE(back.background, QColor(Qt::yellow));
    // Cells outside the selection are as they were.
    const QTextTableCellFormat outside = table->cellAt(0, 0).format().toTableCellFormat();
    QCOMPARE(outside.background().style(), Qt::NoBrush);
    QCOMPARE(outside.topBorder(), 0.0);
    // Undo takes it all back at once.
    c.Undo();
    QVERIFY(!c.tableAttributes().borders);
}

void TestTextControlTables::attributeDialogAppliesWhatChanged()
{
    platform::TextControl c;
    QTextTable *table = filled(c, 2, 2);
    caretInCell(c, table, 0, 1);
    // Taken before the dialog runs, to show afterwards that the column without the caret kept its
    // width.
    const QList<int> before = c.tableAttributes().columnWidths;
    // The answers must be in place before the command is called, because the dialog opens and
    // closes within that call.
    DialogAnswers answers([](QDialog &d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Table Attributes"));
        QCOMPARE(box(d, "txtColumnWidth")->text(), QStringLiteral("3.00")); // 6 inches over 2 columns
        typeInto(d, "txtColumnWidth", QStringLiteral("2"));
        d.findChild<QCheckBox *>(QStringLiteral("chkBorders"))->setChecked(true);
        click(d, "btnOK");
    });
    c.TableAttrDialog();
    QCOMPARE(answers.shown, 1);
    const platform::TableAttributes after = c.tableAttributes();
    // The 2 inches typed become 2 × 1440 = 2880, and they go to column 1, where the caret is.
    QCOMPARE(after.columnWidths, (QList<int>{before.at(0), 2880}));
    QVERIFY(after.borders);
    QVERIFY(!after.background.isValid()); // not touched
}

void TestTextControlTables::attributeDialogRefusesAWidthOutOfRange()
{
    platform::TextControl c;
    QTextTable *table = filled(c, 2, 2);
    caretInCell(c, table, 0, 0);
    const QList<int> before = c.tableAttributes().columnWidths;
    MessageRecorder messages;
    bool stayedOpen = false;
    DialogAnswers answers([&](QDialog &d) {
        typeInto(d, "txtColumnWidth", QStringLiteral("0"));
        click(d, "btnOK");
        // Read between the two clicks: after OK was refused and before Cancel closes the dialog.
        // The result is kept in a variable outside the lambda so it can be checked once the
        // command has returned.
        stayedOpen = d.isVisible();
        click(d, "btnCancel");
    });
    c.TableAttrDialog();
    QVERIFY(stayedOpen);
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().title, QStringLiteral("Invalid Value"));
    // The message alone is not enough: the refused 0 must not have reached the table either.
    QCOMPARE(c.tableAttributes().columnWidths, before);
}

void TestTextControlTables::attributeDialogOutsideATableFails()
{
    platform::TextControl c;
    c.SetSelText(QStringLiteral("no table"));
    // No dialog is expected here. Should one open all the same, this closes it, and the count of
    // dialogs shown gives it away.
    DialogAnswers answers([](QDialog &d) { click(d, "btnOK"); });
    QCOMPARE(failureOf([&] { c.TableAttrDialog(); }), 5);
    QCOMPARE(answers.shown, 0);
    // Outside a table the commands differ: the dialog raises error 5, while deleting rows is
    // reported as unavailable and does nothing when called.
    QVERIFY(!c.TableCanDeleteLines());
    const QString text = c.Text();
    c.TableDeleteLines(); // nothing to delete: nothing changes
    QCOMPARE(c.Text(), text);
}

// The class is defined in a .cpp file, so the moc output for it has to be included below; without
// that its meta-object code would be missing.
QTEST_MAIN(TestTextControlTables)
#include "tst_text_control_tables.moc"
