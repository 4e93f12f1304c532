#pragma once
// An edit target over a string, with the text control's own selection rules,
// for tools and pictures that run a layout engine away from any widget.
#include "platform/EditTarget.h"

namespace platform {

class TextTarget : public EditTarget {
public:
    TextTarget() = default;
    // The caret goes to the end of `text`.
    explicit TextTarget(const QString &text) : text_(text), start_(int(text.size())) {}

    int SelStart() const override { return start_; }
    void SetSelStart(int position) override;
    int SelLength() const override { return length_; }
    void SetSelLength(int length) override;
    QString SelText() const override { return text_.mid(start_, length_); }
    void SetSelText(const QString &text) override;
    QString Text() const override { return text_; }
    QChar charAt(int position) const override;
    int textLength() const override { return int(text_.size()); }

    // A key as the control types it: the engine's code, Enter (13) as a line
    // feed, Backspace (8) deleting; 0 and other control codes type nothing.
    void typeCode(int code);

private:
    QString text_;
    int start_ = 0;
    int length_ = 0;
};

} // namespace platform
