#pragma once
// The rich text box: a document window's hidden buffer (`Text3`), the find
// boxes and the mail body.
#include "platform/EditControl.h"

namespace platform {

class RichTextBox : public EditControl {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget *parent = nullptr);
};

} // namespace platform
