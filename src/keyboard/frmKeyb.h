#pragma once
// The layout picture window: the phonetic layout's keyboard, and the
// Remington layout's on a second tab. It floats above every other window
// while open and closes with Escape.
#include "input/KeyRouting.h"

#include <QWidget>

class QTabWidget;

namespace keyboard {

class KeyboardPicture;

class frmKeyb : public QWidget {
    Q_OBJECT
public:
    // A top-level window owned by `owner`, which closes it when it goes.
    explicit frmKeyb(QWidget *owner = nullptr);

    KeyboardPicture *picture(Layout layout) const;
    // Shows the tab of `layout` (phonetic or Remington).
    void showLayout(Layout layout);
    Layout shownLayout() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showCaption();

    QTabWidget *tabs_ = nullptr;
    KeyboardPicture *phonetic_ = nullptr;
    KeyboardPicture *remington_ = nullptr;
};

} // namespace keyboard
