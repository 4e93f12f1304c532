// The print preview: where the page picture goes for the page's shape, the
// zoom that fits it, paging with the buttons and the scroll bar, the
// picture drawn by the text control itself, and print setup.
#include "print/PrintPreview.h"
#include "print/Printing.h"
#include "print/Twips.h"
#include "platform/CommonDialog.h"
#include "platform/Printer.h"
#include "platform/TextControl.h"
#include "support/PagedText.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

using platform::CommonDialog;
using platform::TextControl;
using print::frmPrintView;

namespace {

// Installs an answer for the dialogs while the object lives. The destructor puts an empty one back
// even when a failed QCOMPARE returns early, so a lambda that captured a test's locals is not left
// installed after they are gone.
struct Responder {
    explicit Responder(CommonDialog::Responder r) { CommonDialog::setResponder(std::move(r)); }
    ~Responder() { CommonDialog::setResponder({}); }
};

} // namespace

class TestPrintPreview : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pictureFitsThePage_data();
    void pictureFitsThePage();
    void buttonsAtActivation_data();
    void buttonsAtActivation();
    void pagingWithButtonsAndScrollBar();
    void prevOnTheFirstPageOnlyDisablesItself();
    void pictureIsTheControlsOwnPage();
    void cancelledPrintKeepsThePreview();
    void theLastDocumentClosedBehindIt();
    void printSetupChangesOrientationOnly();
    void theRealPrintSetupOffersOrientationOnly();

private:
    frmPrintView *openPreview();
    std::unique_ptr<TextControl> doc_;
    // The preview asks for its document through a lambda that returns this pointer. Setting it to
    // null plays the closing of the last document while doc_ itself stays alive.
    TextControl *active_ = nullptr;
    CommonDialog dlgComm_;
    // Becomes null by itself when the window is deleted, so a test can tell whether the preview
    // survived, and cleanup() can delete it without knowing.
    QPointer<frmPrintView> preview_;
};

void TestPrintPreview::init()
{
    doc_ = std::make_unique<TextControl>();
    doc_->resize(600, 400);
    doc_->SetViewMode(1);
    active_ = doc_.get();
}

void TestPrintPreview::cleanup()
{
    // The window goes first, while the control its lambda returns still exists. Deleting a null
    // pointer does nothing, so a preview that is already gone is no special case.
    delete preview_;
    doc_.reset();
}

frmPrintView *TestPrintPreview::openPreview()
{
    // The lambda captures this and not the pointer's value: active_ is read at each call, so a
    // later change to it reaches a preview that is already open.
    preview_ = new frmPrintView(nullptr, [this] { return active_; }, dlgComm_);
    preview_->show();
    preview_->activate();
    return preview_;
}

void TestPrintPreview::pictureFitsThePage_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("portrait Letter fills the height less 1200 twips") << 12240 << 15840;
    QTest::newRow("landscape Letter fills the width less 300 twips") << 15840 << 12240;
    // Equal sides fail the strict height > width test below, so the width branch applies and the
    // picture is square as well.
    QTest::newRow("a square page goes by the width") << 12000 << 12000;
}

void TestPrintPreview::pictureFitsThePage()
{
    QFETCH(int, width);
    QFETCH(int, height);
    doc_->SetPageWidth(width);
    doc_->SetPageHeight(height);
    frmPrintView *preview = openPreview();
    const double windowWidth = print::pixelsToTwips(preview->width());
    const double windowHeight = print::pixelsToTwips(preview->height());
    double pictureWidth, pictureHeight;
    // Expected size in twips, worked out apart from the preview's own code. One side is the window
    // less a margin and the other follows from the page's proportions: for landscape Letter the
    // height is (window width - 300) * 12240 / 15840, about 0.77 of the width.
    if (height > width) {
        pictureHeight = windowHeight - 1200;
        pictureWidth = pictureHeight * width / height;
    } else {
        pictureWidth = windowWidth - 300;
        pictureHeight = pictureWidth * height / width;
    }
    const QRect picture = preview->picView->geometry();
    // Whole pixels cannot hit every twip value. At 96 dpi a pixel is 1440 / 96 = 15 twips, so the
    // tolerance allows one pixel of rounding.
    QVERIFY2(std::abs(print::pixelsToTwips(picture.width()) - pictureWidth) <= 15
                 && std::abs(print::pixelsToTwips(picture.height()) - pictureHeight) <= 15,
             qPrintable(QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height())));
    QCOMPARE(picture.top(), print::twipsToPixels(600));
    // Centred in the window's width less 300 twips. A picture that fills that width gives (w -
    // 300) / 2 - (w - 300) / 2 = 0 and so starts at the left edge.
    QVERIFY(std::abs(print::pixelsToTwips(picture.left()) - ((windowWidth - 300) / 2 - pictureWidth / 2)) <= 15);
    // The zoom that fits the picture both ways, in whole percent.
    const int zoom = int(std::min(std::nearbyint(print::pixelsToTwips(picture.height()) * 100.0 / height),
                                  std::nearbyint(print::pixelsToTwips(picture.width()) * 100.0 / width)));
    QVERIFY2(std::abs(doc_->PrintZoom() - zoom) <= 1, qPrintable(QString::number(doc_->PrintZoom())));
    QVERIFY(doc_->PrintZoom() < 100);
    // The scroll bar stands at the right edge, under the toolbar.
    const QRect bar = preview->VScroll1->geometry();
    // QRect::right() is the last column inside the rectangle, left + width - 1; the added 1 gives
    // the edge itself.
    QVERIFY(std::abs(print::pixelsToTwips(bar.right() + 1) - (windowWidth - 100)) <= 15);
    QVERIFY(std::abs(print::pixelsToTwips(bar.height()) - (windowHeight - 600)) <= 15);
}

void TestPrintPreview::buttonsAtActivation_data()
{
    QTest::addColumn<int>("pages");
    // The scroll bar counts pages from 0, so its maximum is the number of pages less one.
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("next");
    QTest::newRow("one page: range 0 to 0, both buttons off") << 1 << 0 << false;
    QTest::newRow("five pages: range 0 to 4, Next on") << 5 << 4 << true;
}

void TestPrintPreview::buttonsAtActivation()
{
    QFETCH(int, pages);
    QFETCH(int, maximum);
    QFETCH(bool, next);
    // The pages must be in the document before openPreview(), because the range and buttons
    // checked here are those set at activation.
    writePages(*doc_->document(), pages);
    frmPrintView *preview = openPreview();
    QCOMPARE(preview->windowTitle(), QStringLiteral("Print Preview"));
    QCOMPARE(preview->VScroll1->minimum(), 0);
    QCOMPARE(preview->VScroll1->maximum(), maximum);
    QCOMPARE(preview->VScroll1->value(), 0);
    QVERIFY(!preview->cmdPPage->isEnabled());
    QCOMPARE(preview->cmdNPage->isEnabled(), next);
}

void TestPrintPreview::pagingWithButtonsAndScrollBar()
{
    writePages(*doc_->document(), 5);
    frmPrintView *preview = openPreview();
    // From value 0 to 1, which is page 2: now there is a page to go back to.
    preview->cmdNPage->click();
    QCOMPARE(preview->VScroll1->value(), 1);
    QVERIFY(preview->cmdPPage->isEnabled());
    preview->VScroll1->setValue(4); // the scroll bar picks the page
    QVERIFY(!preview->cmdNPage->isEnabled());
    QVERIFY(preview->cmdPPage->isEnabled());
    preview->cmdPPage->click();
    QCOMPARE(preview->VScroll1->value(), 3);
    QVERIFY(preview->cmdNPage->isEnabled());
    // Activated again, it starts at page 1.
    preview->activate();
    QCOMPARE(preview->VScroll1->value(), 0);
    QVERIFY(!preview->cmdPPage->isEnabled());
}

void TestPrintPreview::prevOnTheFirstPageOnlyDisablesItself()
{
    writePages(*doc_->document(), 5);
    frmPrintView *preview = openPreview();
    // On the first page the button is off, and click() does nothing on a disabled button. Enabling
    // it by hand lets the click reach the preview's handler.
    preview->cmdPPage->setEnabled(true);
    QSignalSpy moved(preview->VScroll1, &QScrollBar::valueChanged);
    preview->cmdPPage->click();
    QVERIFY(!preview->cmdPPage->isEnabled());
    QVERIFY(preview->cmdNPage->isEnabled());
    QCOMPARE(preview->VScroll1->value(), 0);
    // The value alone could be 0 after moving away and back; the count shows the bar did not move
    // at all.
    QCOMPARE(moved.count(), 0);
}

void TestPrintPreview::pictureIsTheControlsOwnPage()
{
    writePages(*doc_->document(), 3, QStringLiteral(" of the preview"));
    frmPrintView *preview = openPreview();
    // Value 2 is the third page, drawn below as PrintPage(3): the bar counts from 0 and the
    // control from 1.
    preview->VScroll1->setValue(2);
    const QImage shown = preview->picView->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // What the control draws of page 3 at the preview's zoom on white.
    QImage expected(preview->picView->size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        // The inner block ends the painter before the image is compared. The control's print
        // device is taken away while the painter still exists, so the control keeps no pointer to
        // a destroyed one.
        QPainter painter(&expected);
        doc_->SetPrintDevice(&painter);
        doc_->PrintPage(3);
        doc_->SetPrintDevice(nullptr);
    }
    QCOMPARE(shown, expected);
    QImage blank(expected.size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    // Two empty pictures would also be equal, so the page must differ from plain white.
    QVERIFY(shown != blank);
}

void TestPrintPreview::cancelledPrintKeepsThePreview()
{
    writePages(*doc_->document(), 5);
    frmPrintView *preview = openPreview();
    const int zoom = doc_->PrintZoom();
    CommonDialog asked;
    // Returning false stands for Cancel. The dialog's values are copied first, so they can be
    // checked after the click.
    Responder cancel([&](CommonDialog &d, platform::DialogKind kind) {
        if (kind == platform::DialogKind::Print)
            asked = d;
        return false;
    });
    preview->cmdPrint->click();
    // The pointer is tested before the window is used: had the cancelled print closed and deleted
    // the preview, it would be null.
    QVERIFY(preview_ && preview->isVisible());
    QCOMPARE(doc_->PrintZoom(), zoom);
    // What the print dialog was offered.
    QCOMPARE(asked.Copies, 1);
    QCOMPARE(asked.FromPage, 1);
    QCOMPARE(asked.ToPage, 5);
    QCOMPARE(asked.Min, 1);
    QCOMPARE(asked.Max, 5);
    QCOMPARE(asked.Flags, 1048580);
    QVERIFY(asked.CancelError);
}

void TestPrintPreview::theLastDocumentClosedBehindIt()
{
    writePages(*doc_->document(), 5);
    frmPrintView *preview = openPreview();
    active_ = nullptr;
    preview->activate();
    QVERIFY(!preview->cmdPrint->isEnabled());
    QVERIFY(!preview->cmdNPage->isEnabled());
    preview->picView->grab(); // paints nothing, and does not fail
    // Called directly, since a click on the disabled Print button would never get here.
    preview->print();
    QVERIFY(preview_);
}

void TestPrintPreview::printSetupChangesOrientationOnly()
{
    platform::Printer &printer = platform::Printer::instance();
    // The printer object is shared by the whole process, so the test sets its own starting
    // orientation and does not rely on what ran before.
    printer.SetOrientation(1);
    const QPageSize paper = printer.device().pageLayout().pageSize();
    const int width = doc_->PageWidth();
    Responder landscape([](CommonDialog &d, platform::DialogKind kind) {
        if (kind != platform::DialogKind::PrintSetup)
            return false;
        d.Orientation = 2;
        d.Copies = 7; // nothing but the orientation is taken
        return true;
    });
    // Takes the dialog but no document; the page width compared below must therefore stay as it
    // was.
    print::PrintSetup(dlgComm_);
    QCOMPARE(printer.Orientation(), 2);
    QCOMPARE(printer.device().pageLayout().pageSize(), paper);
    QCOMPARE(printer.device().copyCount(), 1);
    QCOMPARE(doc_->PageWidth(), width);
    QCOMPARE(dlgComm_.Flags, CommonDialog::kPrintSetup);
}

void TestPrintPreview::theRealPrintSetupOffersOrientationOnly()
{
    platform::Printer &printer = platform::Printer::instance();
    printer.SetOrientation(1);
    QStringList open; // inputs the user could change besides the orientation
    int radios = 0;
    // With no responder set, ShowPrinter() opens a real modal dialog and blocks. The zero timer
    // fires inside that dialog's event loop, which is the chance to operate it. If no dialog is
    // found, radios stays 0 and the test fails.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        const auto collectOpen = [&] {
            open.clear();
            for (QComboBox *box : dialog->findChildren<QComboBox *>())
                if (box->isEnabled())
                    open << box->objectName();
            for (QAbstractSpinBox *box : dialog->findChildren<QAbstractSpinBox *>())
                if (box->isEnabled())
                    open << box->objectName();
        };
        QList<QRadioButton *> choices;
        // Only the choices the user would see count; hidden radio buttons of the dialog are passed
        // over.
        for (QRadioButton *choice : dialog->findChildren<QRadioButton *>())
            if (choice->isVisibleTo(dialog))
                choices << choice;
        radios = int(choices.size());
        // Turning the paper must not unlock what was locked.
        for (QRadioButton *choice : choices)
            if (choice->isEnabled() && !choice->isChecked()) {
                // Portrait was set at the start, so the first enabled, unchecked choice is
                // expected to be landscape, which the final check confirms as orientation 2.
                choice->click();
                break;
            }
        // Collected after the click and not before, so a box that the change of orientation
        // enabled shows up by name in the failure message.
        collectOpen();
        dialog->accept();
    });
    dlgComm_.Flags = CommonDialog::kPrintSetup;
    dlgComm_.ShowPrinter();
    QCOMPARE(radios, 2); // portrait and landscape
    QVERIFY2(open.isEmpty(), qPrintable(open.join(QLatin1String(", "))));
    QCOMPARE(dlgComm_.Orientation, 2);
}

QTEST_MAIN(TestPrintPreview)
#include "tst_print_preview.moc"
