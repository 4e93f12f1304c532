#pragma once
// sbMain: the seven panels of the status bar.
#include <QObject>
#include <functional>

class QLabel;
class QStatusBar;
class QTimer;

namespace shell {

class StatusPanels : public QObject {
    Q_OBJECT
public:
    // `overwriting` tells whether the focused document types over its text.
    StatusPanels(QStatusBar *bar, std::function<bool()> overwriting);

    // Panel 1: a remark, or the help hint again.
    void setRemark(const QString &text);
    QString remark() const;
    // Tips of the date and time panels, set once at start-up.
    void setStartupTips();
    // Reads the keyboard and the clock again.
    void refresh();

    QLabel *panel(int number) const { return panels_[number - 1]; }

private:
    QLabel *panels_[7];
    std::function<bool()> overwriting_;
    QTimer *timer_;
};

} // namespace shell
