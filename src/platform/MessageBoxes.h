#pragma once
namespace platform {
// Makes MsgBox show real message boxes (the editor calls this at start-up).
void installWidgetMessageBoxes();
}
