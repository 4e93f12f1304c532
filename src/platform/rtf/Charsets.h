#pragma once
// Turning the bytes of a run into text: per font, by its character set, or
// as glyph codes for a Tamil font.
#include <QString>
#include <QStringDecoder>
#include <map>
#include <memory>
#include <string_view>

namespace rtf {

// The Windows code page of an RTF \fcharset, or 0 for "the document's".
int codePageOfCharset(int charset);

// Whether a run in this font holds glyph codes of a Tamil display font.
bool isGlyphFont(const QString &faceName, int charset);

// Decoders by code page, made on first use. Code page 1252 (and glyph runs)
// go through a table, the common case, without a codec.
class ByteDecoders {
public:
    // Appends `bytes` decoded in `codePage` to `out`; false when the code page
    // is unknown here (the bytes are then read as Windows-1252).
    bool decode(int codePage, std::string_view bytes, QString &out);

private:
    std::map<int, std::unique_ptr<QStringDecoder>> decoders_;
};

void appendWindows1252(std::string_view bytes, QString &out);

} // namespace rtf
