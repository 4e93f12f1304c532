// The page setup dialog: what it shows for a document's page, the paper
// list and its recognition, when OK may be pressed, and what OK writes.
#include "print/PageSetupDialog.h"
#include "print/Units.h"
#include "platform/ControlError.h"
#include "platform/TextControl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using platform::TextControl;
using print::frmPageDlg;

namespace {

// Sizes and margins are in twips, 1440 to the inch, so Letter is 12240 x 15840. The field order
// matters: pageOf(), setPage() and the brace lists in the tests rely on it, and since all six are
// plain ints the compiler would not notice a swap.
struct Page {
    int width, height, left, top, right, bottom;
};

Page pageOf(const TextControl &c)
{
    return {c.PageWidth(), c.PageHeight(), c.PageMarginL(), c.PageMarginT(), c.PageMarginR(), c.PageMarginB()};
}

bool operator==(const Page &a, const Page &b)
{
    return a.width == b.width && a.height == b.height && a.left == b.left && a.top == b.top && a.right == b.right
           && a.bottom == b.bottom;
}

// QCOMPARE prints a failed comparison through this. It frees the returned string with delete[], so
// the string has to come from QTest::toString() or new[].
char *toString(const Page &p)
{
    return QTest::toString(QStringLiteral("%1 x %2, margins %3 %4 %5 %6")
                               .arg(p.width).arg(p.height).arg(p.left).arg(p.top).arg(p.right).arg(p.bottom));
}

void setPage(TextControl &c, const Page &p)
{
    c.SetPageWidth(p.width);
    c.SetPageHeight(p.height);
    c.SetPageMarginL(p.left);
    c.SetPageMarginT(p.top);
    c.SetPageMarginR(p.right);
    c.SetPageMarginB(p.bottom);
}

// Picks a list entry as the user does.
void pick(frmPageDlg &dialog, const QString &name)
{
    const int index = dialog.cboPaperSize->findText(name);
    QVERIFY(index >= 0);
    dialog.cboPaperSize->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt sends for a user's choice, so the
    // signal is sent by hand.
    emit dialog.cboPaperSize->activated(index);
}

} // namespace

// Drives the dialog through its widgets: init() makes a fresh document, openDialog() loads a
// dialog from it, the test fills boxes or clicks, and pageOf() reads the document back. QtTest
// calls init() and cleanup() around each row of data, so no row sees a page that another has
// written.
class TestPageDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithTheDocumentsPage_data();
    void opensWithTheDocumentsPage();
    void unitsInCentimetres();
    void paperList_data();
    void paperList();
    void okFollowsTheValues_data();
    void okFollowsTheValues();
    void okWritesTheSixValuesInOrder();
    void okWritesToTheDocumentActiveThen();
    void okWithNoDocumentClosesQuietly();
    void cancelWritesNothing();
    void noDocumentNoDialog();
    void pageSurvivesRtf();

private:
    frmPageDlg *openDialog();
    std::unique_ptr<TextControl> doc_;
    // What the dialog is given when it asks for the active document. Not owned: it is doc_ unless
    // a test points it at another control or at nothing.
    TextControl *active_ = nullptr;
};

void TestPageDialog::init()
{
    // The unit is global state: 1 shows inches, 2 centimetres. The C locale below fixes the
    // decimal point, which expected texts such as "8.50" need on a machine with any locale.
    tx::MeasurementUnit = 1;
    QLocale::setDefault(QLocale::c());
    doc_ = std::make_unique<TextControl>();
    doc_->SetViewMode(1);
    active_ = doc_.get();
}

void TestPageDialog::cleanup()
{
    // Restored here and not at the end of unitsInCentimetres(), because a failed QCOMPARE there
    // returns early and would leave centimetres set for the next test.
    tx::MeasurementUnit = 1;
    doc_.reset();
}

frmPageDlg *TestPageDialog::openDialog()
{
    // The lambda reads active_ each time the dialog calls it, so a test can switch documents
    // between opening and OK. There is no parent, so the caller owns the dialog and keeps it in a
    // unique_ptr.
    auto *dialog = new frmPageDlg(nullptr, [this] { return active_; });
    dialog->load();
    return dialog;
}

void TestPageDialog::opensWithTheDocumentsPage_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QStringList>("boxes"); // width, height, left, top, right, bottom

    // The boxes show twips / 1440 with two decimals: 12240 gives 8.50 and 1800 gives 1.25.
    QTest::newRow("Letter") << Page{12240, 15840, 1800, 1440, 1800, 1440} << "Letter"
                            << QStringList{"8.50", "11.00", "1.25", "1.00", "1.25", "1.00"};
    // The list's A4 is 8.27 x 11.69 inches, which OK writes as 11909 x 16834 twips. This page is 3
    // twips away in both directions, so recognition must allow for rounding.
    QTest::newRow("A4, 3 twips off after the round trip, is A4")
        << Page{11906, 16837, 1134, 1134, 1134, 1134} << "A4"
        << QStringList{"8.27", "11.69", "0.79", "0.79", "0.79", "0.79"};
    QTest::newRow("an A5 page shows as User Defined") << Page{8418, 11906, 720, 720, 720, 720} << "User Defined"
                                                       << QStringList{"5.85", "8.27", "0.50", "0.50", "0.50", "0.50"};
    // Cut to 16 bits these sizes would be 12240 x 15840 and pass for Letter. The full width is
    // 77776 twips, or 54.01 inches.
    QTest::newRow("a page beyond 16 bits is User Defined")
        << Page{12240 + 65536, 15840 + 65536, 1440, 1440, 1440, 1440} << "User Defined"
        << QStringList{"54.01", "56.51", "1.00", "1.00", "1.00", "1.00"};
}

void TestPageDialog::opensWithTheDocumentsPage()
{
    QFETCH(Page, page);
    QFETCH(QString, paper);
    QFETCH(QStringList, boxes);
    setPage(*doc_, page);
    std::unique_ptr<frmPageDlg> dialog(openDialog());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Page Setup"));
    QCOMPARE(dialog->cboPaperSize->count(), 6);
    QCOMPARE(dialog->cboPaperSize->itemText(5), QStringLiteral("User Defined"));
    QCOMPARE(dialog->cboPaperSize->currentText(), paper);
    const QStringList shown{dialog->txtPaperWidth->text(),  dialog->txtPaperHeight->text(),
                            dialog->txtLeftMargin->text(),  dialog->txtTopMargin->text(),
                            dialog->txtRightMargin->text(), dialog->txtBottomMargin->text()};
    QCOMPARE(shown, boxes);
    for (QLabel *unit : dialog->lblMeasurement)
        QCOMPARE(unit->text(), QStringLiteral("inch"));
}

// Paper must be recognised whatever the unit: 11906 twips show as 21.00 cm here and as 8.27 in
// inches, and both are A4.
void TestPageDialog::unitsInCentimetres()
{
    tx::MeasurementUnit = 2;
    setPage(*doc_, {11906, 16837, 567, 567, 567, 567});
    std::unique_ptr<frmPageDlg> dialog(openDialog());
    QCOMPARE(dialog->lblMeasurement[0]->text(), QStringLiteral("cm"));
    QCOMPARE(dialog->txtPaperWidth->text(), QStringLiteral("21.00"));
    QCOMPARE(dialog->txtLeftMargin->text(), QStringLiteral("1.00"));
    QCOMPARE(dialog->cboPaperSize->currentText(), QStringLiteral("A4"));
}

// Each row starts from a Letter page. The width and height are those shown right after picking;
// the last column is the entry shown once the width box has been left and the paper is looked up
// again by its size.
void TestPageDialog::paperList_data()
{
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("afterLeavingWidth");

    QTest::newRow("A4 fills 8.27 x 11.69 and stays A4") << "A4" << "8.27" << "11.69" << "A4";
    QTest::newRow("A5 fills 5.85 x 8.27 and becomes User Defined") << "A5" << "5.85" << "8.27" << "User Defined";
    QTest::newRow("B5 stays B5") << "B5" << "6.93" << "9.84" << "B5";
    QTest::newRow("Legal fills 8.50 x 14.00") << "Legal" << "8.50" << "14.00" << "Legal";
    // The boxes keep 8.50 x 11.00, so the lookup on leaving the width box finds Letter again.
    QTest::newRow("User Defined changes nothing") << "User Defined" << "8.50" << "11.00" << "Letter";
}

void TestPageDialog::paperList()
{
    QFETCH(QString, picked);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, afterLeavingWidth);
    std::unique_ptr<frmPageDlg> dialog(openDialog()); // a Letter page
    pick(*dialog, picked);
    QCOMPARE(dialog->txtPaperWidth->text(), width);
    QCOMPARE(dialog->txtPaperHeight->text(), height);
    // Qt emits editingFinished() on Enter or loss of focus, neither of which happens here, so it
    // is sent by hand.
    emit dialog->txtPaperWidth->editingFinished(); // leaving the width box
    QCOMPARE(dialog->cboPaperSize->currentText(), afterLeavingWidth);
}

void TestPageDialog::okFollowsTheValues_data()
{
    QTest::addColumn<QStringList>("boxes"); // width, height, left, top, right, bottom
    QTest::addColumn<QString>("why"); // the start of what the dialog says; empty: OK is offered

    // Fixes the margins at 1 inch, so that the paper size decides the row.
    const auto margins = [](const QString &w, const QString &h) {
        return QStringList{w, h, "1", "1", "1", "1"};
    };
    const QString width = QStringLiteral("Width:"), height = QStringLiteral("Height:");
    const QString across = QStringLiteral("Left and Right:"), down = QStringLiteral("Top and Bottom:");
    QTest::newRow("Letter") << margins("8.5", "11") << QString();
    QTest::newRow("landscape Letter is accepted") << margins("11", "8.5") << QString();
    // 11.69 x 1440 is 16834 twips, past the 16383 allowed for a width. Landscape Letter, 15840
    // twips wide, stays within it.
    QTest::newRow("landscape A4 disables OK") << margins("11.69", "8.27") << width;
    QTest::newRow("the widest width, 16383 twips") << margins("11.377", "11") << QString();
    QTest::newRow("16384 twips wide is too wide") << margins("11.378", "11") << width;
    // 22.7549 x 1440 = 32767.06, a little over the limit as a fraction but 32767 in whole twips,
    // so the limit has to be applied to whole twips.
    QTest::newRow("the tallest height, 32767 twips") << margins("8.5", "22.7549") << QString();
    QTest::newRow("32768 twips tall is too tall") << margins("8.5", "22.756") << height;
    // Side margins of 0.2 still leave 1.5 inches for text, so the paper's width is the one rule
    // broken.
    QTest::newRow("paper under 2 inches is too small") << QStringList{"1.9", "11", "0.2", "1", "0.2", "1"} << width;
    QTest::newRow("a margin of 0 is invalid") << QStringList{"8.5", "11", "0", "1", "1", "1"} << "Left:";
    QTest::newRow("a negative margin is invalid") << QStringList{"8.5", "11", "1", "1", "-1", "1"} << "Right:";
    QTest::newRow("a left margin as wide as the paper leaves no text")
        << QStringList{"8.5", "11", "8.5", "1", "1", "1"} << across;
    QTest::newRow("a margin wider than the paper leaves no text")
        << QStringList{"8.5", "11", "1", "1", "8.51", "1"} << across;
    QTest::newRow("a bottom margin taller than the paper leaves no text")
        << QStringList{"8.5", "11", "1", "1", "1", "11.01"} << down;
    QTest::newRow("side margins together past the paper leave no text")
        << QStringList{"8.5", "11", "5", "1", "5", "1"} << across;
    QTest::newRow("5 + 5 cm on A4 leaves a quarter inch: too little")
        << QStringList{"8.27", "11.69", "3.94", "1", "3.94", "1"} << across;
    // 8.5 - 7.5 leaves exactly 1 inch, which is enough. The next row leaves 11 - 10.1 = 0.9 inch
    // and is refused.
    QTest::newRow("side margins leaving an inch are accepted")
        << QStringList{"8.5", "11", "3.75", "1", "3.75", "1"} << QString();
    QTest::newRow("top and bottom leaving less than an inch")
        << QStringList{"8.5", "11", "1", "5", "1", "5.1"} << down;
    QTest::newRow("an unreadable width is invalid") << margins("wide", "11") << width;
    QTest::newRow("a zero height is invalid") << margins("8.5", "0") << height;
    QTest::newRow("a comma is a point") << margins("8,5", "11") << QString();
}

void TestPageDialog::okFollowsTheValues()
{
    QFETCH(QStringList, boxes);
    QFETCH(QString, why);
    const bool valid = why.isEmpty();
    std::unique_ptr<frmPageDlg> dialog(openDialog());
    QVERIFY(dialog->btnOK->isEnabled());
    QLineEdit *order[] = {dialog->txtPaperWidth, dialog->txtPaperHeight, dialog->txtLeftMargin,
                          dialog->txtTopMargin,  dialog->txtRightMargin, dialog->txtBottomMargin};
    // Typed from the end, so that every change is judged on its own.
    for (int i = 5; i >= 0; --i)
        order[i]->setText(boxes.at(i));
    QCOMPARE(dialog->PageValuesValid(), valid);
    QCOMPARE(dialog->btnOK->isEnabled(), valid);
    // The dialog says why OK is not offered, naming the box.
    QCOMPARE(dialog->lblProblem->isVisibleTo(dialog.get()), !valid);
    // An empty string starts any text, so for valid rows this holds whatever the label contains.
    QVERIFY2(dialog->lblProblem->text().startsWith(why), qPrintable(dialog->lblProblem->text()));
    // Making it valid again enables OK at once.
    for (int i = 0; i < 6; ++i)
        order[i]->setText(QStringList{"8.5", "11", "1", "1", "1", "1"}.at(i));
    QVERIFY(dialog->btnOK->isEnabled());
    QVERIFY(!dialog->lblProblem->isVisibleTo(dialog.get()));
}

void TestPageDialog::okWritesTheSixValuesInOrder()
{
    // Each value reaches the document on its own; the document reports each.
    QList<Page> seen;
    // Takes a snapshot at each change, so the list shows the order in which the setters ran and
    // not just the final page.
    connect(doc_.get(), &TextControl::viewChanged, this, [&] { seen << pageOf(*doc_); });
    std::unique_ptr<frmPageDlg> dialog(openDialog());
    pick(*dialog, QStringLiteral("A4"));
    dialog->txtLeftMargin->setText(QStringLiteral("0.5"));
    dialog->txtTopMargin->setText(QStringLiteral("0.75"));
    dialog->txtRightMargin->setText(QStringLiteral("0.6"));
    dialog->txtBottomMargin->setText(QStringLiteral("0.7"));
    // Drops anything recorded before OK, which leaves OK's own writes.
    seen.clear();
    dialog->btnOK->click();
    // Inches are rounded to the nearest twip: 8.27 x 1440 = 11908.8 gives 11909, 11.69 x 1440 =
    // 16833.6 gives 16834, and 0.6 gives 864.
    QCOMPARE(pageOf(*doc_), (Page{11909, 16834, 720, 1080, 864, 1008}));
    // Margins first, in the order left, top, right, bottom, then the width and last the height.
    // Each entry differs from the one before in a single value.
    const QList<Page> expected{
        {12240, 15840, 720, 1440, 1800, 1440},   {12240, 15840, 720, 1080, 1800, 1440},
        {12240, 15840, 720, 1080, 864, 1440},    {12240, 15840, 720, 1080, 864, 1008},
        {11909, 15840, 720, 1080, 864, 1008},    {11909, 16834, 720, 1080, 864, 1008},
    };
    QCOMPARE(seen, expected);
    QVERIFY(dialog->isHidden());
}

void TestPageDialog::okWritesToTheDocumentActiveThen()
{
    std::unique_ptr<frmPageDlg> dialog(openDialog());
    TextControl other;
    const Page before = pageOf(*doc_);
    // The dialog was filled from doc_, but OK asks for the active document anew: Legal's 14.00
    // inches arrive in other as 20160 twips, and doc_ keeps its page.
    active_ = &other;
    pick(*dialog, QStringLiteral("Legal"));
    dialog->btnOK->click();
    QCOMPARE(pageOf(*doc_), before);
    QCOMPARE(other.PageHeight(), 20160);
}

void TestPageDialog::okWithNoDocumentClosesQuietly()
{
    std::unique_ptr<frmPageDlg> dialog(openDialog());
    // A window that was never shown already counts as hidden, so it is shown first to give the
    // check after OK a meaning.
    dialog->show();
    // Losing the document after load() is no error for OK, unlike load() itself, which throws in
    // noDocumentNoDialog().
    active_ = nullptr;
    dialog->btnOK->click();
    QVERIFY(dialog->isHidden());
}

void TestPageDialog::cancelWritesNothing()
{
    const Page before = pageOf(*doc_);
    std::unique_ptr<frmPageDlg> dialog(openDialog());
    dialog->show();
    // Makes the boxes differ from the document. With Letter still in them the last comparison
    // would hold even if Cancel wrote the page.
    pick(*dialog, QStringLiteral("A5"));
    dialog->btnCancel->click();
    QVERIFY(dialog->isHidden());
    QCOMPARE(pageOf(*doc_), before);
}

void TestPageDialog::noDocumentNoDialog()
{
    active_ = nullptr;
    // Built here and not by openDialog(), to show that the constructor accepts having no document
    // and that load() is the call that throws.
    frmPageDlg dialog(nullptr, [this] { return active_; });
    try {
        dialog.load();
        QFAIL("loaded without a document");
    } catch (const platform::ControlError &e) {
        QCOMPARE(e.number, int(platform::kObjectNotSet));
    }
}

void TestPageDialog::pageSurvivesRtf()
{
    std::unique_ptr<frmPageDlg> dialog(openDialog());
    pick(*dialog, QStringLiteral("B5"));
    dialog->txtLeftMargin->setText(QStringLiteral("0.5"));
    dialog->btnOK->click();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.rtf"));
    doc_->RTFExport(path);
    TextControl reread;
    reread.Load(path, 0, 5);
    QCOMPARE(pageOf(reread), pageOf(*doc_));
    // The two pages would also match if OK had written nothing, so the width is checked against B5
    // itself: 6.93 x 1440 = 9979.2, rounded to 9979.
    QCOMPARE(reread.PageWidth(), 9979);
}

// The moc file is included after this because the Q_OBJECT class is defined in a .cpp file and not
// in a header.
QTEST_MAIN(TestPageDialog)
#include "tst_page_dialog.moc"
