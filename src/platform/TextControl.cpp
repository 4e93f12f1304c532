#include "platform/TextControl.h"

namespace platform {

TextControl::TextControl(QWidget *parent) : EditControl(parent)
{
    // Page breaks and a continuous page come with the page view.
    setLineWrapMode(QTextEdit::WidgetWidth);
}

} // namespace platform
