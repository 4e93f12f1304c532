/*
 * Maps a font's charset number to a code page and turns bytes in that code page into UTF-16
 * appended to a QString. Code pages 1252 and 0 go through a 256-entry table built from the Tamil
 * glyph codec; others use a QStringDecoder looked up by name and cached per ByteDecoders object. A
 * code page without a decoder falls back to the table, so the bytes still yield text.
 */
#include "Charsets.h"

#include "tamil/GlyphCodec.h"
#include "tamil/TamilFont.h"

#include <array>

namespace rtf {
namespace {

struct CharsetCodePage {
    int charset;
    int codePage;
};

constexpr CharsetCodePage kCharsets[] = {
    {77, 10000},  {128, 932}, {129, 949}, {130, 1361}, {134, 936}, {136, 950},
    {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257},
    {204, 1251}, {222, 874},  {238, 1250}, {254, 437},  {255, 850},
};

struct CodePageName {
    int codePage;
    const char *name;
};

constexpr CodePageName kCodePageNames[] = {
    {437, "IBM437"},        {850, "IBM850"},        {874, "windows-874"},  {932, "Shift_JIS"},
    {936, "GBK"},           {949, "windows-949"},   {950, "Big5"},         {1250, "windows-1250"},
    {1251, "windows-1251"}, {1253, "windows-1253"}, {1254, "windows-1254"}, {1255, "windows-1255"},
    {1256, "windows-1256"}, {1257, "windows-1257"}, {1258, "windows-1258"}, {1361, "Johab"},
    {10000, "macintosh"},   {20127, "US-ASCII"},    {28591, "ISO-8859-1"},  {65001, "UTF-8"},
};

std::array<char16_t, 256> makeWindows1252()
{
    std::array<char16_t, 256> table{};
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b)
        table[b] = tamil::glyphToChar(std::uint8_t(b)).unicode();
    return table;
}

} // namespace

int codePageOfCharset(int charset)
{
    for (const auto &entry : kCharsets) {
        if (entry.charset == charset)
            return entry.codePage;
    }
    // Charsets not listed, such as 0 or 2, give 0, which decode() reads through the Windows-1252
    // table.
    return 0;
}

bool isGlyphFont(const QString &faceName, int charset)
{
    return charset == 2 || tamil::isTamilFontName(faceName);
}

void appendWindows1252(std::string_view bytes, QString &out)
{
    // Glyph codes are Windows-1252 characters, so the same table serves both.
    static const std::array<char16_t, 256> table = makeWindows1252();
    // One byte gives one UTF-16 unit, so the final size is known before writing.
    const qsizetype start = out.size();
    out.resize(start + qsizetype(bytes.size()));
    QChar *dst = out.data() + start;
    for (char b : bytes)
        *dst++ = QChar(table[static_cast<unsigned char>(b)]);
}

bool ByteDecoders::decode(int codePage, std::string_view bytes, QString &out)
{
    if (codePage == 1252 || codePage == 0) {
        appendWindows1252(bytes, out);
        return true;
    }
    auto it = decoders_.find(codePage);
    if (it == decoders_.end()) {
        std::unique_ptr<QStringDecoder> decoder;
        for (const auto &entry : kCodePageNames) {
            if (entry.codePage == codePage) {
                // Stateless keeps a lead byte cut off at the end of one call from being joined to
                // the next call's bytes.
                decoder = std::make_unique<QStringDecoder>(entry.name, QStringDecoder::Flag::Stateless);
                if (!decoder->isValid())
                    decoder.reset();
                break;
            }
        }
        // A null decoder is stored too, so an unknown code page is searched for once and later
        // calls go straight to the fallback.
        it = decoders_.emplace(codePage, std::move(decoder)).first;
    }
    if (!it->second) {
        appendWindows1252(bytes, out);
        return false;
    }
    out.append(it->second->decode(QByteArrayView(bytes.data(), qsizetype(bytes.size()))));
    return true;
}

} // namespace rtf
