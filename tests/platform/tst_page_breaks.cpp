// Where pages begin in a document laid out as one long column: between lines,
// at paragraphs that ask for a new page, and after edits the same as a fresh
// count would put them.
#include "platform/PageBreaks.h"
#include "platform/layout/ColumnLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

using platform::PageBreaks;

namespace {

// The height of text on a page, in pixels. The running count and the fresh one must both use it,
// or their results could not be compared.
constexpr double kTextHeight = 300;

// A document of `paragraphs` paragraphs of a few lines each, in type of five
// sizes so that pages do not end on a regular grid, laid out 400 pixels
// wide, with its page breaks following every edit. With `longOnes`, every
// tenth paragraph is long and laid out by the text control's column layout.
struct Column {
    explicit Column(int paragraphs, bool longOnes = false)
    {
        // Set before any text goes in, so the whole document is laid out by the one layout.
        if (longOnes)
            document.setDocumentLayout(new platform::layout::ColumnLayout(&document));
        // Without a margin the first paragraph starts at 0, as the first page does. The height of
        // -1 on the next line keeps Qt from breaking pages itself, which leaves one continuous
        // column.
        document.setDocumentMargin(0);
        document.setPageSize(QSizeF(400, -1));
        QTextCursor c(&document);
        for (int i = 0; i < paragraphs; ++i) {
            // A new document already holds one empty paragraph. Adding a block only from the
            // second on gives exactly `paragraphs` of them, so that number 59 is the last of 60.
            if (i > 0)
                c.insertBlock();
            QTextCharFormat size;
            // Gives 9, 11, 13, 15 and 17 points in turn, then 9 again.
            size.setFontPointSize(9 + (i % 5) * 2);
            c.setCharFormat(size);
            const QString text = QStringLiteral("Paragraph %1 has words enough to wrap over two or three lines "
                                                "of the column, and a few more. ")
                                     .arg(i);
            c.insertText(longOnes && i % 10 == 0 ? text.repeated(20) : text);
        }
        // Connected only after the text is in, so the first update counts the whole document and
        // later ones have just the noted edits to go by. The range is in positions after the edit:
        // ten characters added at 100 are noted as 100 to 110, and a pure removal as an empty
        // range.
        QObject::connect(&document, &QTextDocument::contentsChange,
                         [this](int from, int, int added) { breaks.noteChange(from, from + added); });
        breaks.update(document, kTextHeight);
    }

    // Brings the running count up to date and returns a copy of the page starts, measured down
    // from the top of the column. Being a copy, a result taken before an edit stays as it was for
    // comparison. Edits made between two calls are handled by one update.
    std::vector<double> starts()
    {
        breaks.update(document, kTextHeight);
        return *breaks.starts();
    }

    // What a count from scratch gives for the document as it is now.
    std::vector<double> freshStarts()
    {
        // A new counter has been told of no edits and has no earlier result to lean on, so it
        // works from the document alone.
        PageBreaks fresh;
        fresh.update(document, kTextHeight);
        return *fresh.starts();
    }

    QTextDocument document;
    PageBreaks breaks;
};

// Lists the page starts in a failure message, so that the first cut that differs can be found.
QString describe(const std::vector<double> &starts)
{
    QStringList parts;
    for (double s : starts)
        parts.append(QString::number(s));
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Most of these tests edit a document and hold the updated count against a fresh one. The first
// checks the cuts directly, line by line, since two counts that agree could both be wrong.
class PageBreaksTest : public QObject {
    Q_OBJECT
private slots:
    void linesNeverCrossAPageFoot();
    void paragraphsAskingForANewPage_data();
    void paragraphsAskingForANewPage();
    void aLineTallerThanAPageHasAPageOfItsOwn();
    void editsCutPagesAsAFreshCountWould_data();
    void editsCutPagesAsAFreshCountWould();
    void cellEditsCutPagesAsAFreshCountWould_data();
    void cellEditsCutPagesAsAFreshCountWould();
};

// Finds the page each line begins on and checks that the line also ends there. The last loop
// guards the other side: cutting after every line would pass the first check, so consecutive
// starts must be more than 150 pixels apart.
void PageBreaksTest::linesNeverCrossAPageFoot()
{
    Column column(60);
    // Lines of several heights, so that pages do not all end alike.
    QTextCursor c(column.document.findBlockByNumber(20));
    QTextCharFormat big;
    big.setFontPointSize(30);
    // From the start of the paragraph to its end, leaving out the separator, so only this
    // paragraph's text grows.
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.mergeCharFormat(big);

    const std::vector<double> starts = column.starts();
    QVERIFY(starts.size() > 3);
    QTextDocument &doc = column.document;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QRectF box = doc.documentLayout()->blockBoundingRect(b);
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            const QTextLine line = b.layout()->lineAt(i);
            const double top = box.top() + line.y();
            // Finds the first page start below the line's top, so the one before it is the page
            // the line is on. With starts 0, 290 and 580, a line at 290 belongs to the page at 290
            // and must end by 590. The slack keeps a line lying exactly on a start from being
            // counted to the previous page through rounding.
            const auto after = std::upper_bound(starts.begin(), starts.end(), top + 1e-3);
            const double pageStart = *(after - 1);
            QVERIFY2(top + line.height() <= pageStart + kTextHeight + 1e-3,
                     qPrintable(QStringLiteral("paragraph %1 line %2").arg(b.blockNumber()).arg(i)));
        }
    }
    // Every page is filled as far as its next line allows.
    for (std::size_t k = 1; k < starts.size(); ++k)
        QVERIFY(starts[k] - starts[k - 1] > kTextHeight / 2);
}

// Paragraphs count from 0, so a break before number 2 and a break after number 1 must open the
// same page. The other two rows are the ends of the document, where a break before the first adds
// nothing and a break after the last adds a page without text.
void PageBreaksTest::paragraphsAskingForANewPage_data()
{
    QTest::addColumn<int>("paragraph");
    QTest::addColumn<int>("policy");
    QTest::addColumn<int>("pageStartingAt"); // the paragraph that starts a page, or -1 for an empty last page
    QTest::addColumn<int>("pages");
    QTest::newRow("a break before the third") << 2 << int(QTextFormat::PageBreak_AlwaysBefore) << 2 << 2;
    QTest::newRow("a break after the second") << 1 << int(QTextFormat::PageBreak_AlwaysAfter) << 2 << 2;
    QTest::newRow("a break before the first opens no empty page")
        << 0 << int(QTextFormat::PageBreak_AlwaysBefore) << 0 << 1;
    QTest::newRow("a break after the last opens an empty page")
        << 3 << int(QTextFormat::PageBreak_AlwaysAfter) << -1 << 2;
}

void PageBreaksTest::paragraphsAskingForANewPage()
{
    QFETCH(int, paragraph);
    QFETCH(int, policy);
    QFETCH(int, pageStartingAt);
    QFETCH(int, pages);
    Column column(4); // one page's worth
    // Everything fits on one page to begin with, so a second page can only come from the break
    // asked for.
    QCOMPARE(column.starts().size(), std::size_t(1));
    QTextCursor c(column.document.findBlockByNumber(paragraph));
    QTextBlockFormat format;
    format.setPageBreakPolicy(QTextFormat::PageBreakFlags(policy));
    c.mergeBlockFormat(format);

    const std::vector<double> starts = column.starts();
    QCOMPARE(int(starts.size()), pages);
    QCOMPARE(starts, column.freshStarts());
    if (pageStartingAt >= 0) {
        const QTextBlock block = column.document.findBlockByNumber(pageStartingAt);
        // The new page must start exactly at the top of the paragraph, not at some height that
        // merely falls before it.
        QCOMPARE(starts.back(), column.document.documentLayout()->blockBoundingRect(block).top());
    } else {
        // An empty last page has no paragraph to start at, so it begins where the text ends.
        QCOMPARE(starts.back(), column.document.documentLayout()->documentSize().height());
    }
}

void PageBreaksTest::aLineTallerThanAPageHasAPageOfItsOwn()
{
    Column column(3);
    QTextCursor c(column.document.findBlockByNumber(1));
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat huge;
    // 300 points are 400 pixels at 96 dots per inch, more than the 300 pixels of a page.
    huge.setFontPointSize(300);
    c.mergeCharFormat(huge);
    const std::vector<double> starts = column.starts();
    const QTextBlock tall = column.document.findBlockByNumber(1);
    const double tallTop = column.document.documentLayout()->blockBoundingRect(tall).top();
    // The tall line cannot fit on any page, so the rule that lines do not cross a page's foot
    // gives way here. It must still begin a page rather than start partway down one.
    QVERIFY(std::find(starts.begin(), starts.end(), tallTop) != starts.end());
    // The page after it starts with the next line, not inside the tall one.
    QVERIFY(tall.layout()->lineAt(0).height() > kTextHeight);
    QCOMPARE(starts, column.freshStarts());
}

// Covers edits at the start, middle and end of 60 paragraphs, each with Qt's layout and again with
// the column layout. `movesPages` is false where the cuts may or may not move; the test then
// demands only that both counts agree.
void PageBreaksTest::editsCutPagesAsAFreshCountWould_data()
{
    QTest::addColumn<bool>("longOnes");
    QTest::addColumn<int>("paragraph");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("movesPages"); // so the test shows the cuts were made again
    for (const bool longOnes : {false, true}) {
        // Paragraphs 0, 10, 20 ... are the long ones.
        const QByteArray with = longOnes ? ", long paragraphs among them" : "";
        QTest::newRow("a letter in the middle" + with) << longOnes << 30 << "letter" << false;
        QTest::newRow("Enter in the middle" + with) << longOnes << 30 << "enter" << true;
        QTest::newRow("Backspace joining two paragraphs" + with) << longOnes << 30 << "join" << false;
        QTest::newRow("a paragraph removed" + with) << longOnes << 12 << "remove" << true;
        QTest::newRow("larger type in the middle" + with) << longOnes << 25 << "bigger" << true;
        QTest::newRow("larger type in a long paragraph" + with) << longOnes << 20 << "bigger" << true;
        QTest::newRow("a break before a paragraph" + with) << longOnes << 40 << "break" << true;
        QTest::newRow("a letter at the start" + with) << longOnes << 0 << "letter" << false;
        QTest::newRow("Enter at the end" + with) << longOnes << 59 << "enter" << false;
        QTest::newRow("two edits far apart" + with) << longOnes << 10 << "two" << true;
    }
}

// Takes the starts, makes one edit through a cursor, and compares the updated starts with a fresh
// count. No update happens in between, so everything the counter knows of the edit comes from the
// change signal.
void PageBreaksTest::editsCutPagesAsAFreshCountWould()
{
    QFETCH(bool, longOnes);
    QFETCH(int, paragraph);
    QFETCH(QString, edit);
    QFETCH(bool, movesPages);
    Column column(60, longOnes);
    const std::vector<double> before = column.starts();
    QTextCursor c(column.document.findBlockByNumber(paragraph));
    // Moves past the first word, so the edits that do not move the cursor again fall inside the
    // paragraph.
    c.movePosition(QTextCursor::EndOfWord);
    if (edit == QLatin1String("letter")) {
        c.insertText(QStringLiteral("x"));
    } else if (edit == QLatin1String("enter")) {
        c.movePosition(QTextCursor::EndOfBlock);
        c.insertBlock();
    } else if (edit == QLatin1String("join")) {
        c.movePosition(QTextCursor::StartOfBlock);
        // At the start of a paragraph the previous character is the separator, so deleting it
        // joins this paragraph to the one above.
        c.deletePreviousChar();
    } else if (edit == QLatin1String("remove")) {
        c.movePosition(QTextCursor::StartOfBlock);
        // The selection runs to the start of the next paragraph and so includes the separator.
        // Without that an empty paragraph would remain.
        c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    } else if (edit == QLatin1String("bigger")) {
        // Selects from the end of the first word, so "Paragraph" keeps its size and the first line
        // mixes two.
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat big;
        big.setFontPointSize(40);
        c.mergeCharFormat(big);
    } else if (edit == QLatin1String("break")) {
        QTextBlockFormat breakBefore;
        breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        c.mergeBlockFormat(breakBefore);
    } else if (edit == QLatin1String("two")) {
        c.insertText(QStringLiteral("some more words to add a line, perhaps two, to this paragraph"));
        // The first edit adds no paragraph, so number 50 is still the same one. Both edits are
        // noted before the next update, which has to honour the early one as well as the late one.
        QTextCursor far(column.document.findBlockByNumber(50));
        far.insertBlock();
    }
    const std::vector<double> after = column.starts();
    // The numbers must be equal to the last digit. An updated count that merely came close would
    // drift with further edits.
    QVERIFY2(after == column.freshStarts(),
             qPrintable(describe(after) + QStringLiteral(" vs ") + describe(column.freshStarts())));
    if (movesPages)
        QVERIFY(after != before);
}

// Here `movesPages` is checked both ways: a letter must leave the cuts where they were, and the
// other two edits must move them.
void PageBreaksTest::cellEditsCutPagesAsAFreshCountWould_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("movesPages");
    QTest::newRow("a letter in a cell") << "letter" << false;
    QTest::newRow("a cell that grows a line") << "grow" << true;
    QTest::newRow("a break before a cell's paragraph") << "break" << true;
}

void PageBreaksTest::cellEditsCutPagesAsAFreshCountWould()
{
    QFETCH(QString, edit);
    QFETCH(bool, movesPages);
    // A table over several pages, in the text control's layout, which lays a
    // cell's paragraph out in place when its lines stay where they were.
    Column column(2, true);
    QTextCursor c(&column.document);
    c.movePosition(QTextCursor::End);
    QTextTableFormat format;
    // Fixed widths, 390 of the 400 pixels together, keep the columns from changing with their
    // contents, so an edit can alter the height of a row but not the wrapping of other cells.
    format.setColumnWidthConstraints(QList<QTextLength>(3, QTextLength(QTextLength::FixedLength, 130)));
    QTextTable *table = c.insertTable(40, 3, format);
    for (int r = 0; r < 40; ++r) {
        // Texts are cut to between 20 and 36 characters so that cells differ in length. The cell
        // edited below, row 20 and column 1, gets 20 + 141 % 17 = 25: "Row 20 cell 1 holds a few".
        for (int col = 0; col < 3; ++col)
            table->cellAt(r, col).firstCursorPosition().insertText(
                QStringLiteral("Row %1 cell %2 holds a few words").arg(r).arg(col).left(20 + (r * 7 + col) % 17));
    }
    const std::vector<double> before = column.starts();
    // With more than three pages there are cuts both above and below the edited row.
    QVERIFY(before.size() > 3);

    const QTextTableCell cell = table->cellAt(20, 1);
    QTextCursor e(&column.document);
    // Two characters into the cell, after "Ro", so the edit is within the text and not at the
    // cell's border.
    e.setPosition(cell.firstPosition() + 2);
    if (edit == QLatin1String("letter")) {
        // A narrow letter, which should leave the cell's lines and the row's height as they are.
        e.insertText(QStringLiteral("i"));
    } else if (edit == QLatin1String("grow")) {
        e.insertText(QStringLiteral("a good many more words to wrap "));
    } else if (edit == QLatin1String("break")) {
        QTextBlockFormat breakBefore;
        breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        e.mergeBlockFormat(breakBefore);
    }
    const std::vector<double> after = column.starts();
    QVERIFY2(after == column.freshStarts(),
             qPrintable(describe(after) + QStringLiteral(" vs ") + describe(column.freshStarts())));
    QCOMPARE(after != before, movesPages);
}

QTEST_MAIN(PageBreaksTest)
#include "tst_page_breaks.moc"
