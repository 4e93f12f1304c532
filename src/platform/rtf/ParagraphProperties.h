#pragma once
// Paragraph properties Qt has no way of its own to keep.
#include <QTextBlockFormat>

namespace rtf {

// The paragraph's lines stay on one page (RTF's \keep). Qt's own
// "non-breakable lines" means something else: no wrapping at all.
constexpr int kKeepLinesTogether = QTextFormat::UserProperty + 0x500;

inline bool keepsLinesTogether(const QTextBlockFormat &format)
{
    return format.boolProperty(kKeepLinesTogether);
}

inline void setKeepLinesTogether(QTextBlockFormat &format, bool on)
{
    if (on)
        format.setProperty(kKeepLinesTogether, true);
    else
        format.clearProperty(kKeepLinesTogether);
}

} // namespace rtf
