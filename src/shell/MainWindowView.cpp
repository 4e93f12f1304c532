// View: the zoom box and zoom entries, the two view modes, and the ruler
// following the active document.
#include "shell/DocumentWindow.h"
#include "shell/LanguageBar.h"
#include "shell/MainWindow.h"
#include "shell/Twips.h"
#include "shell/Zoom.h"
#include "platform/ControlError.h"
#include "platform/Ruler.h"
#include "platform/TextControl.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QMdiSubWindow>

namespace shell {
namespace {

// The zoom entries of View, "&Zoom Level", and the zoom-box index each selects.
struct ZoomEntry {
    const char *name;
    int index;
};
constexpr ZoomEntry kZoomEntries[] = {
    {"mnuZoomTen", 0},     {"mnuZoomTwo5", 2}, {"mnuZoomFifty", 3},     {"mnuZoomHundred", 5},
    {"mnuZoom200", 7},     {"mnuZoom400", 10}, {"mnuZoomFitWidth", 11}, {"mnuZoomFitPage", 12},
};

// Keeps typing out of the zoom box: only a choice from its list changes it.
class DiscardTyping : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->text().isEmpty()) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Tab still moves the focus on; Enter and Escape still work the list.
            if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Return
                && key != Qt::Key_Enter && key != Qt::Key_Escape)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void MainWindow::wireView()
{
    QComboBox *zoomBox = language_->cmbZoom;
    zoomBox->setEnabled(true);
    zoomBox->installEventFilter(new DiscardTyping(zoomBox));
    connect(zoomBox, &QComboBox::activated, this, [this] { zoomBoxChoice(); });
    for (const ZoomEntry &entry : kZoomEntries) {
        wire(QString::fromLatin1(entry.name), [this, index = entry.index] {
            language_->cmbZoom->setCurrentIndex(index);
            zoomBoxChoice();
        });
    }

    // A click has flipped the entry's mark already: with no document to
    // act on, it goes back.
    for (const auto &[entry, mode] : {std::pair{"mnuViewEditor", 0}, std::pair{"mnuViewPageView", 1}}) {
        wire(entry, [this, entry = entry, mode = mode] {
            if (!activeDocument())
                action(QString::fromLatin1(entry))->toggle();
            setViewMode(mode);
        });
    }
    wireButton(secondButtons_, secondDispatch_, "PView",
               [this] { setViewMode(secondButton("PView")->isChecked() ? 1 : 0); });
}

void MainWindow::zoomBoxChoice()
{
    platform::TextControl *doc = activeDocument();
    if (!doc)
        return;
    const ZoomGeometry geometry{double(pixelsToTwips(doc->width())), double(pixelsToTwips(doc->height())),
                                double(doc->PageWidth()), double(doc->PageHeight())};
    const double zoom = zoomForChoice(language_->cmbZoom->currentText(), geometry);
    // Down to a whole percent, so that a fitted page never needs scrolling
    // for a fraction of a pixel; a zoom the control refuses is ignored.
    if (zoom > 0)
        platform::skipOnFailure([&] { doc->SetZoomFactor(int(zoom)); });
    if (DocumentWindow *window = activeDocumentWindow())
        window->ZoomChoice = language_->cmbZoom->currentText();
    doc->setFocus(Qt::OtherFocusReason);
}

void MainWindow::setViewMode(int mode)
{
    platform::TextControl *doc = activeDocument();
    if (!doc)
        return;
    platform::skipOnFailure([&] { doc->SetViewMode(mode); });
    action("mnuViewEditor")->setChecked(mode == 0);
    action("mnuViewPageView")->setChecked(mode == 1);
}

void MainWindow::showZoomMarks()
{
    const QString zoom = language_->cmbZoom->currentText();
    const ZoomEntry *marked = nullptr;
    for (const ZoomEntry &entry : kZoomEntries) {
        if (language_->cmbZoom->itemText(entry.index) == zoom)
            marked = &entry;
    }
    if (!marked)
        return; // a zoom without an entry of its own keeps the marks as they were
    for (const ZoomEntry &entry : kZoomEntries)
        action(QString::fromLatin1(entry.name))->setChecked(&entry == marked);
}

void MainWindow::linkRuler(DocumentWindow *window)
{
    if (linkedDocument_ && linkedDocument_ != window->rtftext())
        linkedDocument_->SetRuler(nullptr);
    linkedDocument_ = window->rtftext();
    linkedDocument_->SetRuler(ruler_);
}

} // namespace shell
