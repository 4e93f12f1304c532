#include "keyboard/frmKeyb.h"
#include "keyboard/KeyboardPicture.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace keyboard {

frmKeyb::frmKeyb(QWidget *owner)
    // Above every window, with a title and a close button but no minimise or
    // maximise button.
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmKeyb"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    tabs_ = new QTabWidget(this);
    tabs_->setDocumentMode(true);
    phonetic_ = new KeyboardPicture(Layout::Phonetic, tabs_);
    remington_ = new KeyboardPicture(Layout::Remington, tabs_);
    tabs_->addTab(phonetic_, tr("Type as you speak"));
    tabs_->addTab(remington_, tr("Enhanced Remington"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    connect(tabs_, &QTabWidget::currentChanged, this, &frmKeyb::showCaption);
    showCaption();

    // The picture at its natural size where the screen has room, centred.
    QSize size = sizeHint();
    if (const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        size = size.boundedTo(available.size() * 0.9);
        resize(size);
        move(available.center() - rect().center());
    } else {
        resize(size);
    }
}

KeyboardPicture *frmKeyb::picture(Layout layout) const
{
    return layout == Layout::Remington ? remington_ : phonetic_;
}

void frmKeyb::showLayout(Layout layout)
{
    tabs_->setCurrentWidget(picture(layout));
}

Layout frmKeyb::shownLayout() const
{
    return tabs_->currentWidget() == remington_ ? Layout::Remington : Layout::Phonetic;
}

void frmKeyb::showCaption()
{
    setWindowTitle(shownLayout() == Layout::Remington ? tr("'Enhanced Remington' layout")
                                                       : tr("'Type as you speak' layout"));
}

void frmKeyb::keyPressEvent(QKeyEvent *event)
{
    // Escape reaches here from wherever the focus is: no child takes it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    event->accept(); // other keys do nothing
}

} // namespace keyboard
