// The paragraph's layout: indents, spacing, line spacing, keeping lines
// together and page breaks, through the control's operations and its own
// paragraph dialog.
#include "platform/ControlError.h"
#include "platform/TextControl.h"
#include "support/DialogAnswers.h"
#include "support/LengthUnits.h"
#include "support/MessageRecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using platform::ParagraphAttributes;
using P = platform::ParagraphAttributes;

// Lets Qt Test keep the struct in a data column and QFETCH read it back. It has to stand outside
// the namespaces and before the first such use.
Q_DECLARE_METATYPE(platform::ParagraphAttributes)

namespace {

// Runs the action and returns the number of the ControlError it throws, or 0 if it throws nothing.
// Other exceptions pass through and are not taken for a refusal.
int failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const platform::ControlError &e) {
        return e.number;
    }
    return 0;
}

// Compares the attributes field by field, so a test that changes one also notices if another
// moved. A field added to the struct has to be added here too, or the tests will not see it.
bool same(const ParagraphAttributes &a, const ParagraphAttributes &b)
{
    return a.alignment == b.alignment && a.leftIndent == b.leftIndent && a.rightIndent == b.rightIndent
        && a.firstIndent == b.firstIndent && a.spaceBefore == b.spaceBefore && a.spaceAfter == b.spaceAfter
        && a.lineSpacing == b.lineSpacing && a.lineHeight == b.lineHeight && a.keepTogether == b.keepTogether
        && a.pageBreakBefore == b.pageBreakBefore;
}

// Starts from default attributes and applies `change`, so a data row states just what differs. The
// untouched fields keep the values that a fresh paragraph is expected to report.
ParagraphAttributes with(const std::function<void(ParagraphAttributes &)> &change)
{
    ParagraphAttributes a;
    change(a);
    return a;
}

// Paragraphs of numbered words, enough to fill `pages` pages of a small page.
void fillPages(platform::TextControl &c, int paragraphs)
{
    // The argument counts paragraphs; how many pages they make follows from the layout. Size, view
    // and page height are set before the text goes in.
    c.resize(600, 500);
    c.SetViewMode(1);
    c.SetPageHeight(4320); // three inches: a few lines a page
    QStringList text;
    // Paragraphs of one to four lines, so that some page's foot cuts one.
    for (int i = 0; i < paragraphs; ++i)
        text << QStringLiteral("paragraph %1 ").arg(i)
                    + QStringLiteral("with words enough to fill a line of the narrow text area ").repeated(i % 4 + 1);
    c.setPlainText(text.join(QLatin1Char('\n')));
}

} // namespace

// Each test makes its own control. Those that open the dialog set up a DialogAnswers beforehand,
// which works the dialog from inside while ParagraphDialog() is running, and check the control
// once that call has returned.
class TestParagraphFormat : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test and each data row. Fixing the unit here makes the
    // numbers in the dialog's boxes, such as "0.00", mean the same on every machine.
    void init() { lengthsInInches(); }
    void attributesComeBackAsWritten_data();
    void attributesComeBackAsWritten();
    void badValuesChangeNothing_data();
    void badValuesChangeNothing();
    void dialogChangesOnlyWhatTheUserChanged();
    void dialogRefusesAValueOutOfRange();
    void dialogCancelChangesNothing();
    void ctrlEnterStartsANewPage();
    void enterAfterAPageBreakStaysOnItsPage_data();
    void enterAfterAPageBreakStaysOnItsPage();
    void noPageBreakInsideATable();
    void keptParagraphMovesToTheNextPageWhole();
    void pageBreakBeforeStartsAPage();
};

void TestParagraphFormat::attributesComeBackAsWritten_data()
{
    // The mask names the fields that SetParagraphAttributes() is to write. A row that changes two
    // fields needs both bits, joined with |.
    QTest::addColumn<unsigned>("field");
    QTest::addColumn<ParagraphAttributes>("attributes");
    QTest::newRow("centred") << unsigned(P::kAlignment) << with([](P &a) { a.alignment = 2; });
    QTest::newRow("half an inch from the left") << unsigned(P::kLeftIndent) << with([](P &a) { a.leftIndent = 720; });
    QTest::newRow("a quarter inch from the right") << unsigned(P::kRightIndent) << with([](P &a) { a.rightIndent = 360; });
    // The first line's indent counts from the left indent, so 720 and -360 put the first line at
    // 360 twips and the lines after it at 720.
    QTest::newRow("hanging first line") << unsigned(P::kLeftIndent | P::kFirstIndent)
                                        << with([](P &a) { a.leftIndent = 720; a.firstIndent = -360; });
    QTest::newRow("space before and after") << unsigned(P::kSpaceBefore | P::kSpaceAfter)
                                            << with([](P &a) { a.spaceBefore = 240; a.spaceAfter = 120; });
    QTest::newRow("1.5 lines") << unsigned(P::kLineSpacing) << with([](P &a) { a.lineSpacing = P::OneAndHalf; });
    QTest::newRow("double") << unsigned(P::kLineSpacing) << with([](P &a) { a.lineSpacing = P::Double; });
    // The height is in twips, 20 to the point: 15 points are 300, and the 20 points of the next
    // row are 400.
    QTest::newRow("exactly 15 points") << unsigned(P::kLineSpacing)
                                       << with([](P &a) { a.lineSpacing = P::Exactly; a.lineHeight = 300; });
    QTest::newRow("at least 20 points") << unsigned(P::kLineSpacing)
                                        << with([](P &a) { a.lineSpacing = P::AtLeast; a.lineHeight = 400; });
    QTest::newRow("lines kept together") << unsigned(P::kKeepTogether) << with([](P &a) { a.keepTogether = true; });
    QTest::newRow("page break before") << unsigned(P::kPageBreakBefore) << with([](P &a) { a.pageBreakBefore = true; });
}

void TestParagraphFormat::attributesComeBackAsWritten()
{
    QFETCH(unsigned, field);
    QFETCH(ParagraphAttributes, attributes);
    platform::TextControl c;
    c.SetSelText(QStringLiteral("one\ntwo"));
    c.SetSelStart(0);
    // "one" takes positions 0 to 2, the separator 3 and "two" 4 to 6. A selection of 5 from the
    // start reaches one letter into "two", which is enough for the whole second paragraph to be
    // formatted.
    c.SetSelLength(5); // both paragraphs
    c.SetParagraphAttributes(attributes, field);
    QVERIFY(same(c.paragraphAttributes(), attributes));
    // Position 6 lies in "two", so this reads the second paragraph by itself.
    c.SetSelStart(6);
    QVERIFY(same(c.paragraphAttributes(), attributes));
    c.Undo(); // one step
    QVERIFY(same(c.paragraphAttributes(), ParagraphAttributes()));
}

void TestParagraphFormat::badValuesChangeNothing_data()
{
    QTest::addColumn<unsigned>("field");
    QTest::addColumn<ParagraphAttributes>("attributes");
    QTest::newRow("negative left indent") << unsigned(P::kLeftIndent) << with([](P &a) { a.leftIndent = -1; });
    QTest::newRow("negative space after") << unsigned(P::kSpaceAfter) << with([](P &a) { a.spaceAfter = -20; });
    QTest::newRow("exactly no height") << unsigned(P::kLineSpacing)
                                       << with([](P &a) { a.lineSpacing = P::Exactly; a.lineHeight = 0; });
    // 3 is the highest alignment, so 4 is the first value past the end.
    QTest::newRow("alignment 4") << unsigned(P::kAlignment) << with([](P &a) { a.alignment = 4; });
}

void TestParagraphFormat::badValuesChangeNothing()
{
    QFETCH(unsigned, field);
    QFETCH(ParagraphAttributes, attributes);
    platform::TextControl c;
    c.SetSelText(QStringLiteral("text"));
    // The call must throw, and the check after it shows that the paragraph still has its defaults,
    // so the value was refused before anything was written.
    QCOMPARE(failureOf([&] { c.SetParagraphAttributes(attributes, field); }), 380);
    QVERIFY(same(c.paragraphAttributes(), ParagraphAttributes()));
}

void TestParagraphFormat::dialogChangesOnlyWhatTheUserChanged()
{
    // Two paragraphs of different indents: 1.5 lines for both, the indents as they were.
    platform::TextControl c;
    c.SetSelText(QStringLiteral("one\ntwo"));
    // Position 5 is inside "two", so the indent goes to the second paragraph and the first stays
    // at 0.
    c.SetSelStart(5);
    c.SetParagraphAttributes(with([](P &a) { a.leftIndent = 720; }), P::kLeftIndent);
    c.SetSelStart(0);
    c.SetSelLength(5);
    // Has to exist before ParagraphDialog() is called, since that call does not return until the
    // dialog has been closed from in here.
    DialogAnswers answers([](QDialog &d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Paragraph"));
        QCOMPARE(box(d, "txtLeftIndent")->text(), QStringLiteral("0.00")); // the first paragraph's
        // The enum value serves as the index, so the entries of the box must stand in the same
        // order as the enum.
        d.findChild<QComboBox *>(QStringLiteral("cboLineSpacing"))->setCurrentIndex(P::OneAndHalf);
        d.findChild<QCheckBox *>(QStringLiteral("chkKeepTogether"))->setChecked(true);
        click(d, "btnOK");
    });
    c.ParagraphDialog();
    QCOMPARE(answers.shown, 1);
    c.SetSelStart(0);
    QCOMPARE(c.paragraphAttributes().leftIndent, 0);
    QCOMPARE(c.paragraphAttributes().lineSpacing, P::OneAndHalf);
    QVERIFY(c.paragraphAttributes().keepTogether);
    c.SetSelStart(5);
    // The dialog showed the first paragraph's indent of 0. Had it written back all its boxes and
    // not just the changed ones, this paragraph would have lost its 720.
    QCOMPARE(c.paragraphAttributes().leftIndent, 720);
    QCOMPARE(c.paragraphAttributes().lineSpacing, P::OneAndHalf);
}

void TestParagraphFormat::dialogRefusesAValueOutOfRange()
{
    platform::TextControl c;
    c.SetSelText(QStringLiteral("text"));
    MessageRecorder messages;
    bool stayedOpen = false;
    bool focusInBox = false;
    DialogAnswers answers([&](QDialog &d) {
        typeInto(d, "txtLeftIndent", QStringLiteral("-1"));
        click(d, "btnOK");
        // Both states are read while the dialog is still up, after OK was refused. Cancel then
        // closes it, for otherwise ParagraphDialog() would not return.
        stayedOpen = d.isVisible();
        focusInBox = d.focusWidget() == box(d, "txtLeftIndent");
        click(d, "btnCancel");
    });
    c.ParagraphDialog();
    QVERIFY(stayedOpen);
    QVERIFY(focusInBox);
    // The refusal is told to the user exactly once; the recorder takes the message so that the
    // test need not answer it.
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(c.paragraphAttributes().leftIndent, 0);
}

void TestParagraphFormat::dialogCancelChangesNothing()
{
    platform::TextControl c;
    c.SetSelText(QStringLiteral("text"));
    // Inserting the text left an undo step of its own. Clearing it means that a step found at the
    // end can have come only from the dialog.
    c.document()->clearUndoRedoStacks();
    DialogAnswers answers([](QDialog &d) {
        typeInto(d, "txtSpaceBefore", QStringLiteral("1"));
        click(d, "btnCancel");
    });
    c.ParagraphDialog();
    QCOMPARE(c.paragraphAttributes().spaceBefore, 0);
    QVERIFY(!c.document()->isUndoAvailable());
}

void TestParagraphFormat::ctrlEnterStartsANewPage()
{
    platform::TextControl c;
    c.resize(600, 500);
    c.SetViewMode(1);
    c.SetSelText(QStringLiteral("first page"));
    QCOMPARE(c.CurrentPages(), 1);
    QTest::keyClick(&c, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(&c, QStringLiteral("second"));
    QCOMPARE(c.CurrentPages(), 2);
    QCOMPARE(c.pageOfPosition(c.SelStart()), 1);
    // The break is an attribute of the new paragraph and not a character, so the text shows
    // nothing but an ordinary line end.
    QCOMPARE(c.Text(), QStringLiteral("first page\nsecond"));
    QVERIFY(c.paragraphAttributes().pageBreakBefore);
    // Backspace at the new page's start joins the paragraphs, and the break goes.
    c.SetSelStart(11);
    QTest::keyClick(&c, Qt::Key_Backspace);
    QCOMPARE(c.CurrentPages(), 1);
}

void TestParagraphFormat::enterAfterAPageBreakStaysOnItsPage_data()
{
    QTest::addColumn<int>("caret");   // where Enter is pressed
    QTest::addColumn<bool>("typed");  // through typeKey, as the layouts and the command line type
    QTest::addColumn<QString>("text"); // afterwards
    QTest::addColumn<int>("breaking"); // the paragraph that starts page 2
    // The text before Enter is "first page\nsecond", 17 characters long. So 17 is its end, 11 the
    // start of "second" and 14 the place between "sec" and "ond".
    QTest::newRow("at the end of the new page's paragraph") << 17 << false << "first page\nsecond\n" << 1;
    QTest::newRow("at its end, typed") << 17 << true << "first page\nsecond\n" << 1;
    QTest::newRow("in its middle") << 14 << false << "first page\nsec\nond" << 1;
    // Enter at the start leaves an empty paragraph as number 1, with the break, and "second"
    // becomes number 2 without one.
    QTest::newRow("at its start: the empty paragraph keeps the break") << 11 << false << "first page\n\nsecond" << 1;
}

void TestParagraphFormat::enterAfterAPageBreakStaysOnItsPage()
{
    QFETCH(int, caret);
    QFETCH(bool, typed);
    QFETCH(QString, text);
    QFETCH(int, breaking);
    platform::TextControl c;
    c.resize(600, 500);
    c.SetViewMode(1);
    c.SetSelText(QStringLiteral("first page"));
    QTest::keyClick(&c, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(&c, QStringLiteral("second"));
    c.SetSelStart(caret);
    if (typed)
        c.typeKey(13);
    else
        QTest::keyClick(&c, Qt::Key_Return);
    QCOMPARE(c.Text(), text);
    // A split normally gives both halves the same paragraph format. If the break were copied
    // along, a second paragraph would carry it and the text after the Enter would land on page 3,
    // so each paragraph's flag is checked as well as the page count.
    for (QTextBlock b = c.document()->begin(); b.isValid(); b = b.next()) {
        const bool breaks = b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        QVERIFY2(breaks == (b.blockNumber() == breaking), qPrintable(QString::number(b.blockNumber())));
    }
    QCOMPARE(c.CurrentPages(), 2);
    // One undo takes the Enter back, the break where it was.
    c.Undo();
    QCOMPARE(c.Text(), QStringLiteral("first page\nsecond"));
    QCOMPARE(c.CurrentPages(), 2);
}

void TestParagraphFormat::noPageBreakInsideATable()
{
    platform::TextControl c;
    c.TableInsert(2, 2, -1);
    const QString text = c.Text();
    // The caret is where TableInsert() left it. Comparing the whole text shows that the key
    // neither split a cell's paragraph nor added one.
    QTest::keyClick(&c, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(c.Text(), text);
}

void TestParagraphFormat::keptParagraphMovesToTheNextPageWhole()
{
    platform::TextControl c;
    fillPages(c, 12);
    // Find a paragraph that the foot of a page cuts.
    int cut = -1;
    for (QTextBlock b = c.document()->begin(); b.isValid(); b = b.next()) {
        const int first = c.pageOfPosition(b.position());
        // length() counts the separator, so position + length - 1 is the end of the paragraph's
        // last line. If that is on a later page than the start, a page's foot runs through the
        // paragraph.
        const int last = c.pageOfPosition(b.position() + b.length() - 1);
        if (last > first) {
            cut = b.position();
            break;
        }
    }
    // The test proves nothing without such a paragraph, so it stops here if changed fonts or sizes
    // make the paragraphs fall exactly on the page ends.
    QVERIFY2(cut >= 0, "no paragraph runs over a page's foot");
    const int pageBefore = c.pageOfPosition(cut);
    c.SetSelStart(cut);
    c.SetParagraphAttributes(with([](P &a) { a.keepTogether = true; }), P::kKeepTogether);
    // Looked up again after the new layout. Formatting adds no characters, so the position found
    // before still leads to the same paragraph.
    const QTextBlock kept = c.document()->findBlock(cut);

    QCOMPARE(c.pageOfPosition(cut), pageBefore + 1);
    // Checking the end as well as the start shows that the paragraph moved as a whole and was not
    // pushed on to be cut by the next foot.
    QCOMPARE(c.pageOfPosition(kept.position() + kept.length() - 1), pageBefore + 1);
}

void TestParagraphFormat::pageBreakBeforeStartsAPage()
{
    platform::TextControl c;
    c.resize(600, 500);
    c.SetViewMode(1);
    c.SetSelText(QStringLiteral("one\ntwo\nthree"));
    // Position 5 is inside "two", which starts at 4. The break belongs to the whole paragraph, so
    // it falls before position 4 and not at the caret.
    c.SetSelStart(5);
    c.SetParagraphAttributes(with([](P &a) { a.pageBreakBefore = true; }), P::kPageBreakBefore);
    // Two pages and not three: "three" has no break of its own and follows "two" on the second
    // page.
    QCOMPARE(c.CurrentPages(), 2);
    QCOMPARE(c.pageOfPosition(4), 1);
    QCOMPARE(c.pageOfPosition(0), 0);
}

QTEST_MAIN(TestParagraphFormat)
#include "tst_paragraph_format.moc"
