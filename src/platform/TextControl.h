#pragma once
// The document editor of a document window (`rtftext`).
#include "platform/EditControl.h"

namespace platform {

class TextControl : public EditControl {
    Q_OBJECT
public:
    explicit TextControl(QWidget *parent = nullptr);
};

} // namespace platform
