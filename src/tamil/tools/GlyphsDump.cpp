// Prints the glyph inventory, one line per code: <code>\t<kind>\t<text>, the
// text in UTF-8. The font build reads this to know what to draw for each code.
#include "tamil/GlyphInventory.h"

#include <QByteArray>
#include <cstdio>

int main()
{
    QByteArray out;
    for (int code = 0; code < 256; ++code) {
        const auto glyph = std::uint8_t(code);
        out += QByteArray::number(code);
        out += '\t';
        out += tamil::glyphKindName(tamil::glyphInfo(glyph).kind);
        out += '\t';
        out += tamil::glyphMeaning(glyph).toUtf8();
        out += '\n';
    }
    return std::fwrite(out.constData(), 1, size_t(out.size()), stdout) == size_t(out.size()) ? 0 : 1;
}
