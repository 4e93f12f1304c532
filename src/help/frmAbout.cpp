/*
 * Shows a modal about box whose background is painted by hand, with real widgets for the tagline,
 * the version and the button on top. The constructor lays the widgets out near the bottom edge and
 * fixes the size; paintEvent derives its picture from the current width and height, leaving the
 * lower part to the widgets. Child widgets are painted after their parent, so the picture never
 * covers them.
 */
#include "help/frmAbout.h"
#include "platform/ApplicationFonts.h"
#include "tamil/GlyphCodec.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace help {
namespace {

const QColor kSkyTop(0x1d, 0x3a, 0x6e);
const QColor kSkyBottom(0x3c, 0x7a, 0xb8);
const QColor kGold(0xff, 0xd8, 0x6b);

// The text is white because it stands on the painted blue sky. Just the WindowText colour is
// changed in the label's own palette; the other colours stay as they were.
QLabel *whiteLabel(const QString &text, int pixels, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPixelSize(pixels);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    return label;
}

} // namespace

frmAbout::frmAbout(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(tr("About Quillora"));
    setModal(true);

    // One version for the whole program: the build's, as `quillora --version` prints it.
    lblVersion = whiteLabel(QStringLiteral("Ver. %1").arg(QStringLiteral(QUILLORA_VERSION)), 15, this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblTagline = whiteLabel(tr("Write Tamil as you speak"), 17, this);
    lblTagline->setObjectName(QStringLiteral("lblTagline"));
    cmdOK = new QPushButton(tr("O&K"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Enter presses the default button; Escape, as the cancel button does,
    // closes the box too (QDialog's reject).
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 0, 18, 16);
    // The two stretches share the spare height 15 to 2, which pushes the tagline down to just
    // above the bottom row and leaves the upper part free for the picture.
    layout->addStretch(15);
    layout->addWidget(lblTagline, 0, Qt::AlignHCenter);
    layout->addStretch(2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblVersion, 0, Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addWidget(cmdOK, 0, Qt::AlignBottom);
    layout->addLayout(bottom);
    setFixedSize(460, 290);
}

void frmAbout::paintEvent(QPaintEvent *)
{
    // The picture: a blue sky, a gold frame, the word "Tamil" in the
    // program's Tamil font above the name.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, kSkyTop);
    sky.setColorAt(1, kSkyBottom);
    p.fillRect(rect(), sky);
    p.setPen(QPen(kGold, 2));
    p.drawRoundedRect(QRectF(rect()).adjusted(6, 6, -6, -6), 6, 6);

    // A quill's stroke under the name.
    QPainterPath stroke;
    // The points are fractions of the window: at 460 by 290 the stroke runs from about (110, 186)
    // to (350, 174), around the lower edge of the title's band.
    stroke.moveTo(width() * 0.24, height() * 0.64);
    stroke.cubicTo(width() * 0.4, height() * 0.6, width() * 0.6, height() * 0.67, width() * 0.76, height() * 0.6);
    p.setPen(QPen(kGold, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stroke);

    const QString family = platform::tamilFontFamily();
    // The glyph codes drawn here make sense just in the Tamil font, so without one the word is
    // left out and the rest of the picture is still drawn.
    if (!family.isEmpty()) {
        QFont tamil(family);
        tamil.setPixelSize(height() / 4);
        p.setFont(tamil);
        p.setPen(Qt::white);
        p.drawText(QRect(0, height() / 14, width(), height() / 3), Qt::AlignCenter,
                   tamil::glyphsToText(QByteArray("\x6A\xC0\xAE", 3))); // the glyphs of "Tamil"
    }
    QFont title = font();
    title.setPixelSize(height() / 7);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    // Integer arithmetic places the band: at a height of 290 it starts at 120 and is 58 high, for
    // letters of 41 pixels.
    p.drawText(QRect(0, height() * 5 / 12, width(), height() / 5), Qt::AlignCenter, QStringLiteral("Quillora"));
}

} // namespace help
