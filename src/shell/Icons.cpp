/*
 * Supplies toolbar icons: from the icon theme when it has the name, otherwise painted from a short
 * text in three sizes.
 */
#include "shell/Icons.h"

#include <QPainter>
#include <QPixmap>

namespace shell {
namespace {

QIcon drawnIcon(const QString &glyph)
{
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font;
        font.setBold(true);
        // Longer text gets a smaller font to fit the square: at 16 pixels, 9 instead of 12.
        font.setPixelSize(glyph.size() > 1 ? size * 9 / 16 : size * 3 / 4);
        painter.setFont(font);
        painter.setPen(QColor(0x30, 0x40, 0x60));
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
        // Painting has to end before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon toolbarIcon(const char *themeName, const char *glyph)
{
    // Desktops without an icon theme of their own still get real pictures.
    static const bool fallbackSet = [] {
        // The static initialiser runs once, at the first icon asked for, before the theme is
        // searched.
        QIcon::setFallbackThemeName(QStringLiteral("Tango"));
        return true;
    }();
    Q_UNUSED(fallbackSet);
    const QString name = QString::fromLatin1(themeName);
    if (!name.isEmpty() && QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return drawnIcon(QString::fromUtf8(glyph));
}

} // namespace shell
