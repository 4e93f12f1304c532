#include "platform/RichTextBox.h"

namespace platform {

RichTextBox::RichTextBox(QWidget *parent) : EditControl(parent) {}

} // namespace platform
