// The text control's page drawing for printers, previews and PDF: one page
// at a zoom on any painter, as the page view lays it out, with nothing of
// the screen's (selection, caret, grid lines) and the same pages in either view.
#include "platform/ControlError.h"
#include "platform/TextControl.h"
#include "support/PagedText.h"

#include <QImage>
#include <QPainter>
#include <QTextTable>
#include <QtTest>

using platform::TextControl;

namespace {

// Page `page` drawn on white paper of the page's size at `zoom` and `dpi`.
QImage printed(TextControl &control, int page, int zoom = 100, int dpi = 96)
{
    // Pixels per twip, with 1440 twips to the inch: at 100 % and 96 dpi it is 1/15, so 1800 twips
    // make 120 pixels. Zoom and resolution multiply, so 50 % at 192 dpi gives the same scale as
    // 100 % at 96.
    const double scale = zoom / 100.0 * dpi / 1440.0;
    QImage image(qRound(control.PageWidth() * scale), qRound(control.PageHeight() * scale), QImage::Format_RGB32);
    // A painter takes its device's resolution from the image, which stores it in dots per metre:
    // 96 dpi becomes 3780 after rounding.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    control.SetPrintZoom(zoom);
    // The painter lives only until this function returns, so the control gets it just before
    // printing and is told to let go of it right after. Otherwise it would be left with a pointer
    // to a destroyed painter.
    control.SetPrintDevice(&painter);
    control.PrintPage(page);
    control.SetPrintDevice(nullptr);
    return image;
}

// The box around everything not white.
QRect ink(const QImage &image)
{
    // Starts as a null rectangle, and uniting with null gives the other rectangle, so the first
    // dark pixel becomes the box. A blank page returns it still null.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        // Reading the row as 32-bit pixels is valid because printed() makes its images in
        // Format_RGB32.
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Greys of 200 and more count as paper, so the faintest edges of smoothed letters do
            // not widen the box.
            if (qGray(row[x]) < 200)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Three pages; the second holds a table.
void writeSample(TextControl &control)
{
    writePages(*control.document(), 3, QStringLiteral(" of a printed letter, with words enough to wrap the line "
                                                      "once or twice across the page."));
    // Block 1 is the second paragraph. The table goes in at its end, so it follows that
    // paragraph's text instead of splitting it.
    QTextCursor cursor(control.document()->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    QTextTable *table = cursor.insertTable(2, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("cell"));
}

} // namespace

class TestPrintPage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void nothingOfTheScreen();
    void samePagesInEitherView();
    void longParagraphPrintsAlikeInEitherView();
    void scaleFollowsZoomAndDevice_data();
    void scaleFollowsZoomAndDevice();
    void refusals_data();
    void refusals();

private:
    std::unique_ptr<TextControl> control_;
};

// Runs before each test and each data row, so a view mode, selection or zoom set by one cannot
// reach the next. The sample must fill exactly three pages here, because the tests print pages 1
// to 3 and count page 4 as past the end.
void TestPrintPage::init()
{
    control_ = std::make_unique<TextControl>();
    control_->resize(700, 500);
    control_->SetViewMode(1);
    writeSample(*control_);
    QCOMPARE(control_->CurrentPages(), 3);
}

// Page 2 is printed first from an untouched control and again with a selection, grid lines and
// focus requested. Being the page with the table, it is the one where grid lines could show.
void TestPrintPage::nothingOfTheScreen()
{
    const QImage plain = printed(*control_, 2);
    // Two blank images would compare equal, so the page must first be shown to have something on
    // it.
    QVERIFY(!ink(plain).isNull());
    control_->SelectAll();
    control_->SetTableGridLines(true);
    control_->setFocus();
    QCOMPARE(printed(*control_, 2), plain);
}

void TestPrintPage::samePagesInEitherView()
{
    QList<QImage> pages;
    for (int page = 1; page <= 3; ++page)
        pages << printed(*control_, page);
    // If pages looked alike, the comparison below could not tell a wrong page number from the
    // right one.
    QVERIFY(pages[0] != pages[1]);
    control_->SetViewMode(0);
    QCOMPARE(control_->CurrentPages(), 3);
    for (int page = 1; page <= 3; ++page)
        QVERIFY2(printed(*control_, page) == pages[page - 1], qPrintable(QStringLiteral("page %1").arg(page)));
    // The copy the continuous view prints from follows the document.
    QTextCursor end(control_->document());
    end.movePosition(QTextCursor::End);
    QTextBlockFormat breakBefore;
    breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // Changes the document after pages have been printed in the continuous view, so a page count
    // kept from before would still say 3.
    end.insertBlock(breakBefore);
    end.insertText(QStringLiteral("Page 4"));
    QCOMPARE(control_->CurrentPages(), 4);
}

void TestPrintPage::longParagraphPrintsAlikeInEitherView()
{
    // The page view lays long paragraphs out itself; the copy the continuous
    // view prints from leaves them to Qt: the pages must not tell.
    TextControl control;
    control.resize(700, 500);
    control.SetViewMode(1);
    QTextCursor cursor(control.document());
    // A single block, so the pages divide inside a paragraph and the lines must break at the same
    // places in both views.
    cursor.insertText(QStringLiteral("A long paragraph of words that runs on and on across the page. ").repeated(150));
    const int pages = control.CurrentPages();
    // With a single page there would be no division inside the paragraph to compare.
    QVERIFY(pages >= 2);
    QList<QImage> inPageView;
    for (int page = 1; page <= pages; ++page)
        inPageView << printed(control, page);
    control.SetViewMode(0);
    QCOMPARE(control.CurrentPages(), pages);
    for (int page = 1; page <= pages; ++page)
        QVERIFY2(printed(control, page) == inPageView[page - 1], qPrintable(QStringLiteral("page %1").arg(page)));
}

// The expected scale is zoom / 100 × dpi / 96: 200 % at 96 dpi and 100 % at 192 dpi both give 2.
void TestPrintPage::scaleFollowsZoomAndDevice_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("scale");
    QTest::newRow("half size at 50 %") << 50 << 96 << 0.5;
    QTest::newRow("double size at 200 %") << 200 << 96 << 2.0;
    QTest::newRow("a device of twice the resolution at 100 %") << 100 << 192 << 2.0;
}

void TestPrintPage::scaleFollowsZoomAndDevice()
{
    QFETCH(int, zoom);
    QFETCH(int, dpi);
    QFETCH(double, scale);
    const QRect base = ink(printed(*control_, 1));
    const QRect scaled = ink(printed(*control_, 1, zoom, dpi));
    // The text starts at the margins, scaled: 1800 and 1440 twips at 96 dpi.
    QVERIFY2(std::abs(base.left() - 120) <= 2 && std::abs(base.top() - 96) <= 4,
             qPrintable(QStringLiteral("%1,%2").arg(base.left()).arg(base.top())));
    // The tolerances grow with the scale because the rounding in the base measurement is
    // multiplied with it. At 0.5 a left edge of 120 must come out at 60, give or take 1.
    QVERIFY(std::abs(scaled.left() - base.left() * scale) <= 2 * scale);
    QVERIFY(std::abs(scaled.width() - base.width() * scale) <= 3 * scale);
}

void TestPrintPage::refusals_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("withPainter");
    QTest::addColumn<int>("number");
    QTest::newRow("page 0") << 0 << 100 << true << int(platform::kInvalidProperty);
    QTest::newRow("a page past the last") << 4 << 100 << true << int(platform::kInvalidProperty);
    QTest::newRow("no painter to draw on") << 1 << 100 << false << int(platform::kInvalidCall);
    QTest::newRow("zoom 0") << 1 << 0 << true << int(platform::kInvalidProperty);
    QTest::newRow("zoom beyond 16 bits") << 1 << 32768 << true << int(platform::kInvalidProperty);
}

// Either call may throw, so both stand in the one block and only the error number tells the cases
// apart. Reaching QFAIL means that neither refused.
void TestPrintPage::refusals()
{
    QFETCH(int, page);
    QFETCH(int, zoom);
    QFETCH(bool, withPainter);
    QFETCH(int, number);
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    control_->SetPrintDevice(withPainter ? &painter : nullptr);
    try {
        control_->SetPrintZoom(zoom);
        control_->PrintPage(page);
        QFAIL("refused nothing");
    } catch (const platform::ControlError &e) {
        QCOMPARE(e.number, number);
    }
    // A refused zoom must leave the old value, which is 100 on the new control: 32768 gives 100.
    // Where only the page or the painter is refused, the zoom set before it stays.
    QCOMPARE(control_->PrintZoom(), zoom >= 1 && zoom <= 32767 ? zoom : 100);
}

QTEST_MAIN(TestPrintPage)
#include "tst_print_page.moc"
