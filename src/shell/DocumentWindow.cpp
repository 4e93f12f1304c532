#include "shell/DocumentWindow.h"
#include "platform/ControlError.h"
#include "platform/RichTextBox.h"
#include "platform/TextControl.h"
#include "shell/Twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QMouseEvent>

namespace shell {

DocumentWindow::DocumentWindow(QWidget *parent)
    : QWidget(parent), rtftext_(new platform::TextControl(this)), Text3_(new platform::RichTextBox(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    resize(twipsToPixels(8520), twipsToPixels(7005));

    Text3_->hide(); // shown only while searching in Tamil
    rtftext_->setContextMenuPolicy(Qt::PreventContextMenu);
    rtftext_->viewport()->installEventFilter(this);

    // A new window's page; a missing printer never stops the window loading.
    platform::skipOnFailure([this] { rtftext_->SetViewMode(1); });
    rtftext_->SetPageWidth(12240);
    rtftext_->SetPageHeight(15840);
}

void DocumentWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

void DocumentWindow::applyLayout()
{
    const int w = pixelsToTwips(width());
    const int h = pixelsToTwips(height());
    const int controlWidth = std::max(0, w - 240);
    rtftext_->setGeometry(twipsToPixels(120), 0, twipsToPixels(controlWidth),
                          twipsToPixels(std::max(0, h - 400)));
    // Lines of the continuous view wrap a little inside the control.
    platform::skipOnFailure([&] { rtftext_->SetRightMargin(controlWidth - 1200); });
    Text3_->setGeometry(0, 0, width(), height());
}

void DocumentWindow::closeEvent(QCloseEvent *event)
{
    if (closeRequested && !closeRequested(this))
        event->ignore();
    else
        event->accept();
}

bool DocumentWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == rtftext_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton && popUpRequested) {
            popUpRequested(this, mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DocumentWindow::PopUpEditMenu(const PopUpEntries &e) const
{
    const bool selected = rtftext_->SelLength() != 0;
    e.enable(e.cut, selected);
    e.enable(e.copy, selected);
    e.enable(e.erase, selected);
}

void DocumentWindow::PopUpTableMenu(const PopUpEntries &e) const
{
    const bool inTable = rtftext_->TableAtInputPos() != 0;
    e.enable(e.tableAttributes, inTable);
    e.enable(e.tableDeleteLine, inTable);
    e.enable(e.tableInsert, rtftext_->TableCanInsert());
    e.enable(e.gridLines, true);
}

void DocumentWindow::GeneralCheck(const PopUpEntries &e) const
{
    const QVariant alignment = rtftext_->Alignment();
    if (!alignment.isValid())
        return;
    QAction *const byCode[] = {e.left, e.right, e.center, e.justify}; // codes 0 left, 1 right, 2 centre, 3 justify
    const int code = alignment.toInt();
    if (code < 0 || code > 3)
        return;
    for (int i = 0; i < 4; ++i)
        byCode[i]->setChecked(i == code);
}

} // namespace shell
