#pragma once
// The only door between a layout engine and a text control: a caret, a
// selection and the text around them. Positions count characters from 0;
// every paragraph break counts as one line feed (10).
#include "platform/ControlError.h"
#include <QChar>
#include <QString>

namespace platform {

class EditTarget {
public:
    virtual ~EditTarget() = default;

    // Caret, or start of the selection. Writing moves the caret and clears
    // the selection; a position outside the text throws kInvalidCall.
    virtual int SelStart() const = 0;
    virtual void SetSelStart(int position) = 0;

    // Characters selected from SelStart. Writing selects forward from
    // SelStart; a negative length throws, one past the end stops at the end.
    virtual int SelLength() const = 0;
    virtual void SetSelLength(int length) = 0;

    // Writing replaces the selection (or inserts at the caret) and leaves the
    // caret after the new text with nothing selected.
    virtual QString SelText() const = 0;
    virtual void SetSelText(const QString &text) = 0;

    // The whole text; costs the size of the document.
    virtual QString Text() const = 0;

    // One character, cheaply; throws kInvalidCall outside 0..textLength()-1.
    virtual QChar charAt(int position) const = 0;
    virtual int textLength() const = 0;
};

} // namespace platform
