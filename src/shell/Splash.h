#pragma once
// frmSplash: the first window, shown while the main window loads.
#include <QWidget>
#include <functional>

class QTimer;

namespace shell {

class Splash : public QWidget {
    Q_OBJECT
public:
    // `loadMainWindow` runs at the timer's first tick, with the splash still on screen.
    explicit Splash(std::function<void()> loadMainWindow);
    QTimer *Timer1;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> loadMainWindow_;
};

} // namespace shell
