/*
 * Paints the start-up window and loads the main window behind it. Showing the splash starts a
 * one-shot timer; when it fires, the loader callback runs to its end and the splash then closes
 * and deletes itself.
 */
#include "shell/Splash.h"
#include "shell/Twips.h"
#include "tamil/GlyphCodec.h"
#include "platform/ApplicationFonts.h"

#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace shell {

Splash::Splash(std::function<void()> loadMainWindow)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), Timer1(new QTimer(this)),
      loadMainWindow_(std::move(loadMainWindow))
{
    // Closing deletes the object, so it must be created with new and the caller must not delete it
    // after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(twipsToPixels(5985), twipsToPixels(3390));
    // Without a primary screen the window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    Timer1->setInterval(400);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] {
        // Runs before close(), so the splash stays up during loading. The callback must not be
        // empty, as calling an empty std::function throws.
        loadMainWindow_();
        close();
    });
}

void Splash::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Counting starts at showing, not at construction, so a slow start does not use up the 400 ms.
    Timer1->start();
}

void Splash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x1d, 0x3a, 0x6e));
    sky.setColorAt(1, QColor(0x3c, 0x7a, 0xb8));
    p.fillRect(rect(), sky);
    p.setPen(QColor(0xff, 0xd8, 0x6b));
    p.drawRect(rect().adjusted(4, 4, -5, -5));

    // The product picture: the word "Tamil" in the program's own Tamil font.
    const QString family = platform::tamilFontFamily();
    // Without the Tamil font these glyph codes would not show as Tamil, so the word is left out.
    if (!family.isEmpty()) {
        QFont tamil(family);
        tamil.setPixelSize(height() / 4);
        p.setFont(tamil);
        p.setPen(Qt::white);
        p.drawText(QRect(0, height() / 12, width(), height() / 3), Qt::AlignCenter,
                   tamil::glyphsToText(QByteArray("\x6A\xC0\xAE", 3))); // the glyphs of "Tamil"

    }
    // Starts again from the widget's font, so the Tamil family set above does not carry over.
    QFont title = font();
    title.setPixelSize(height() / 7);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, height() * 5 / 12, width(), height() / 5), Qt::AlignCenter, QStringLiteral("Quillora"));
    QFont small = font();
    small.setPixelSize(height() / 16);
    p.setFont(small);
    p.drawText(QRect(0, height() * 39 / 60, width(), height() / 10), Qt::AlignCenter,
               QStringLiteral("Write Tamil as you speak"));
    p.drawText(QRect(16, height() * 46 / 60, width() / 2, height() / 10), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Ver. 1.0"));
    p.drawText(QRect(16, height() * 52 / 60, width() - 32, height() / 10), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Distributed By:"));
}

} // namespace shell
