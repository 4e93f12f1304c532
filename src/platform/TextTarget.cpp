/*
 * Edits a plain string through a caret and selection, where typed codes and replaced text all pass
 * through SetSelText, which leaves the caret after the new text.
 */
#include "platform/TextTarget.h"
#include "tamil/GlyphCodec.h"

#include <algorithm>

namespace platform {
namespace {
ControlError outOfRange()
{
    return ControlError(kInvalidCall, QStringLiteral("Invalid procedure call or argument"));
}
} // namespace

void TextTarget::SetSelStart(int position)
{
    if (position < 0 || position > textLength())
        throw outOfRange();
    start_ = position;
    length_ = 0;
}

void TextTarget::SetSelLength(int length)
{
    if (length < 0)
        throw outOfRange();
    // A length past the end is cut, not refused: 10 asked for at position 3 of 5 gives 2.
    length_ = std::min(length, textLength() - start_);
}

void TextTarget::SetSelText(const QString &text)
{
    text_.replace(start_, length_, text);
    start_ += int(text.size());
    length_ = 0;
}

QChar TextTarget::charAt(int position) const
{
    if (position < 0 || position >= textLength())
        throw outOfRange();
    return text_.at(position);
}

void TextTarget::typeCode(int code)
{
    if (code == 13) {
        SetSelText(QStringLiteral("\n"));
    } else if (code == 8) {
        // With nothing selected, Backspace selects the character before the caret, and the empty
        // replacement below deletes it; at position 0 nothing changes.
        if (length_ == 0 && start_ > 0) {
            --start_;
            length_ = 1;
        }
        SetSelText(QString());
    } else if (code == 9 || (code >= 32 && code <= 255)) {
        SetSelText(QString(tamil::glyphToChar(std::uint8_t(code))));
    }
}

} // namespace platform
