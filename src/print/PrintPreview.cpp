/*
 * Shows the active document one page at a time in a window of its own and prints it from there.
 * The scroll bar's value is the only record of the page shown, counted from 0: the page buttons
 * just move it, and its valueChanged signal brings the repaint and the button states. Activation
 * resets it and calls placeControls(), which sizes the picture and sets the document's PrintZoom
 * to match. Painting lends the document a painter for one page at that zoom, so a change of layout
 * has to be followed by a repaint.
 */
#include "print/PrintPreview.h"
#include "print/Printing.h"
#include "print/Twips.h"
#include "platform/ControlError.h"
#include "platform/TextControl.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace print {

// The white picture box the page is drawn in.
class PagePicture : public QWidget {
public:
    explicit PagePicture(frmPrintView *view) : QWidget(view), view_(view)
    {
        setAutoFillBackground(true);
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        setPalette(white);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        view_->paintPage(painter);
    }

private:
    frmPrintView *view_;
};

namespace {

QPushButton *button(const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// Twips measures of the window: the toolbar's height and the gaps the
// picture keeps from the edges.
constexpr int kTop = 600;
// Width left free beside the picture; at 96 dpi, 300 twips are 300 * 96 / 1440 = 20 pixels.
constexpr int kSideGap = 300;
// Taken from the window's full height, so it covers the toolbar's 600 as well as 600 below the
// picture.
constexpr int kFootGap = 1200;
constexpr int kScrollGap = 100;

} // namespace

frmPrintView::frmPrintView(QWidget *mainWindow, ActiveDocument activeDocument, platform::CommonDialog &dlgComm)
    : QWidget(mainWindow, Qt::Window), activeDocument_(std::move(activeDocument)), dlgComm_(dlgComm)
{
    setObjectName(QStringLiteral("frmPrintView"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (mainWindow)
        setWindowIcon(mainWindow->windowIcon());
    setAutoFillBackground(true);
    QPalette shadow = palette();
    shadow.setColor(QPalette::Window, palette().color(QPalette::Dark));
    setPalette(shadow);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    cmdPrint = button(QStringLiteral("&Print..."), "cmdPrint");
    cmdPPage = button(QStringLiteral("&Prev Page"), "cmdPPage");
    cmdNPage = button(QStringLiteral("&Next Page"), "cmdNPage");
    Command3 = button(QStringLiteral("&Close"), "Command3");
    for (QPushButton *b : {cmdPrint, cmdPPage, cmdNPage, Command3})
        Toolbar1->addWidget(b);
    picView = new PagePicture(this);
    picView->setObjectName(QStringLiteral("picView"));
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setRange(0, 0);
    VScroll1->setPageStep(1);

    connect(cmdPrint, &QPushButton::clicked, this, &frmPrintView::print);
    connect(cmdNPage, &QPushButton::clicked, this, &frmPrintView::nextPage);
    connect(cmdPPage, &QPushButton::clicked, this, &frmPrintView::previousPage);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmPrintView::pageChange);

    // Shown at the screen's size even where no window manager maximises it.
    if (const QScreen *screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
}

bool frmPrintView::event(QEvent *event)
{
    // The base class handles the event first; activate() is extra work and does not change the
    // result returned.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        activate();
    return handled;
}

void frmPrintView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A maximised window may get its size only after it was activated.
    placeControls();
}

// Brings the window in line with the active document each time it is activated, since that
// document may have been switched, edited or closed meanwhile. With a document, it goes back to
// the first page.
void frmPrintView::activate()
{
    platform::TextControl *doc = activeDocument_ ? activeDocument_() : nullptr;
    if (!doc) {
        // The last document closed behind the preview: nothing to show or print.
        for (QPushButton *b : {cmdPrint, cmdPPage, cmdNPage})
            b->setEnabled(false);
        VScroll1->setRange(0, 0);
        picView->update();
        return;
    }
    cmdPrint->setEnabled(true);
    setWindowState(windowState() | Qt::WindowMaximized);
    const int pages = doc->CurrentPages();
    // Three pages give the range 0 to 2; a single page gives 0 to 0.
    VScroll1->setRange(0, pages > 1 ? pages - 1 : 0);
    VScroll1->setValue(0);
    placeControls();
    // Set directly, because setValue(0) emits nothing when the value is 0 already, and
    // pageChange() then does not run.
    cmdPPage->setEnabled(false);
    cmdNPage->setEnabled(pages > 1);
}

// Works in twips and converts to pixels for each setGeometry(). The page's longer side decides the
// fit: a tall page takes the height left, a wide or square one the width left, and the other side
// follows the page's shape. For a page of 12240 by 15840 in a window 15000 high, the picture is
// 13800 high and about 10664 wide, and the zoom is 13800 * 100 / 15840, rounded to 87 percent.
void frmPrintView::placeControls()
{
    platform::TextControl *doc = activeDocument_ ? activeDocument_() : nullptr;
    Toolbar1->setGeometry(0, 0, width(), twipsToPixels(kTop));
    const double windowWidth = pixelsToTwips(width());
    const double windowHeight = pixelsToTwips(height());
    const int scrollWidth = pixelsToTwips(VScroll1->sizeHint().width());
    VScroll1->setGeometry(twipsToPixels(windowWidth - scrollWidth - kScrollGap), twipsToPixels(kTop),
                          twipsToPixels(scrollWidth), twipsToPixels(std::max(0.0, windowHeight - kTop)));
    if (!doc)
        return;
    const double h = doc->PageHeight();
    const double w = doc->PageWidth();
    double pictureWidth, pictureHeight;
    if (h > w) {
        pictureHeight = windowHeight - kFootGap;
        pictureWidth = pictureHeight * w / h;
    } else {
        pictureWidth = windowWidth - kSideGap;
        pictureHeight = pictureWidth * h / w;
    }
    // A window smaller than the gaps would give a negative size; the picture is then empty
    // instead.
    pictureWidth = std::max(0.0, pictureWidth);
    pictureHeight = std::max(0.0, pictureHeight);
    const double left = (windowWidth - kSideGap) / 2 - pictureWidth / 2;
    picView->setGeometry(twipsToPixels(left), twipsToPixels(kTop), twipsToPixels(pictureWidth),
                         twipsToPixels(pictureHeight));

    // The zoom that fits the picture both ways, halves to the even percent.
    const double byHeight = std::nearbyint(pictureHeight * 100 / h);
    const double byWidth = std::nearbyint(pictureWidth * 100 / w);
    // Noted just once, before the first change; a later read would return the zoom the preview
    // itself had set.
    if (!zoomNoted_) {
        zoomBefore_ = doc->PrintZoom();
        zoomNoted_ = true;
    }
    platform::skipOnFailure([&] { doc->SetPrintZoom(int(std::int16_t(std::min(byHeight, byWidth)))); });
    picView->update();
}

void frmPrintView::paintPage(QPainter &painter)
{
    platform::TextControl *doc = activeDocument_ ? activeDocument_() : nullptr;
    if (!doc)
        return;
    const int page = VScroll1->value() + 1;
    // The document may have lost pages since the range was last set; the picture then stays blank.
    if (page > doc->CurrentPages())
        return;
    doc->SetPrintDevice(&painter);
    platform::skipOnFailure([&] { doc->PrintPage(page); });
    // The painter lives only as long as this paint event, so the document must let go of it even
    // when drawing the page failed.
    doc->SetPrintDevice(nullptr);
}

void frmPrintView::pageChange()
{
    // Reached through the scroll bar's signal, whether the user dragged the bar or pressed a page
    // button.
    picView->update();
    cmdNPage->setEnabled(VScroll1->value() != VScroll1->maximum());
    cmdPPage->setEnabled(VScroll1->value() != VScroll1->minimum());
}

void frmPrintView::nextPage()
{
    if (VScroll1->value() != VScroll1->maximum())
        VScroll1->setValue(VScroll1->value() + 1);
}

void frmPrintView::previousPage()
{
    if (VScroll1->value() == VScroll1->minimum()) {
        cmdPPage->setEnabled(false);
        return;
    }
    VScroll1->setValue(VScroll1->value() - 1);
}

void frmPrintView::print()
{
    platform::TextControl *doc = activeDocument_ ? activeDocument_() : nullptr;
    if (!doc)
        return;
    // The job is named after the document's window.
    const QString job = doc->parentWidget() ? doc->parentWidget()->windowTitle() : QString();
    // PrintDocument() prints at a zoom of 100 and then puts the preview's zoom back, so the
    // document's earlier zoom is restored separately below.
    if (!PrintDocument(*doc, dlgComm_, job.isEmpty() ? QStringLiteral("Quillora") : job))
        return; // cancelled: the preview stays as it was
    // Pages reached the printer at their true size; the document keeps the
    // zoom it had before the preview.
    if (zoomNoted_)
        platform::skipOnFailure([&] { doc->SetPrintZoom(zoomBefore_); });
    close();
}

} // namespace print
