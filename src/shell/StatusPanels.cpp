/*
 * Fills the status bar with seven labels and keeps the key states, date and time current by
 * polling on a timer. The array counts from 0 while panel() counts from 1, so panel(1) is
 * panels_[0], the remark.
 */
#include "shell/StatusPanels.h"
#include "platform/KeyboardState.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QTimer>

namespace shell {

// The bar owns this object and the labels, and this object owns the timer.
StatusPanels::StatusPanels(QStatusBar *bar, std::function<bool()> overwriting)
    : QObject(bar), overwriting_(std::move(overwriting)), timer_(new QTimer(this))
{
    const char *texts[7] = {"Press F1 To See Help", "Quillora", "CAPS", "NUM", "INS", "", ""};
    for (int i = 0; i < 7; ++i) {
        panels_[i] = new QLabel(QString::fromLatin1(texts[i]), bar);
        panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panels_[i]->setContentsMargins(4, 0, 4, 0);
        if (i == 0)
            bar->addWidget(panels_[i], 1);
        else
            bar->addPermanentWidget(panels_[i]);
    }
    // The tip is set once, so it keeps the help hint while setRemark changes the text.
    panels_[0]->setToolTip(panels_[0]->text());
    // A key state that is off shows its panel greyed, as a status bar does.
    timer_->setInterval(250);
    connect(timer_, &QTimer::timeout, this, &StatusPanels::refresh);
    timer_->start();
    // Fills the empty date and time panels at once instead of after the first 250 ms.
    refresh();
}

void StatusPanels::setRemark(const QString &text)
{
    panels_[0]->setText(text);
}

QString StatusPanels::remark() const
{
    return panels_[0]->text();
}

void StatusPanels::setStartupTips()
{
    const QDateTime now = QDateTime::currentDateTime();
    panels_[5]->setToolTip(now.toString(QStringLiteral("dd/MM/yyyy")));
    panels_[6]->setToolTip(QLocale().toString(now.time(), QLocale::LongFormat));
}

void StatusPanels::refresh()
{
    panels_[2]->setEnabled(platform::capsLockOn());
    panels_[3]->setEnabled(platform::numLockOn());
    // INS is greyed while typing overwrites; with no callback it stays enabled.
    panels_[4]->setEnabled(!(overwriting_ && overwriting_()));
    const QDateTime now = QDateTime::currentDateTime();
    panels_[5]->setText(QLocale().toString(now.date(), QLocale::ShortFormat));
    panels_[6]->setText(QLocale().toString(now.time(), QLocale::ShortFormat));
}

} // namespace shell
