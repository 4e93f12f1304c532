#pragma once
// A pointer shape shown over the program while a command works, and taken
// back exactly once: when asked, or at the latest when the command ends.
#include <QCursor>
#include <QGuiApplication>

namespace shell {

class ScreenPointer {
public:
    ScreenPointer() = default;
    explicit ScreenPointer(Qt::CursorShape shape) { show(shape); }
    ~ScreenPointer() { restore(); }
    ScreenPointer(const ScreenPointer &) = delete;
    ScreenPointer &operator=(const ScreenPointer &) = delete;

    void show(Qt::CursorShape shape)
    {
        restore();
        QGuiApplication::setOverrideCursor(QCursor(shape));
        shown_ = true;
    }
    void restore()
    {
        if (shown_)
            QGuiApplication::restoreOverrideCursor();
        shown_ = false;
    }

private:
    bool shown_ = false;
};

} // namespace shell
