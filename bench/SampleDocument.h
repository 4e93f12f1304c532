#pragma once
// The document the key-press benchmarks type into: Tamil glyph text in
// paragraphs of about 80 glyphs, `bytes` characters in all.
#include "tamil/GlyphCodec.h"
#include <QString>

inline QString sampleDocument(int bytes)
{
    const QByteArray line = QByteArray("\x66\x6B\x68\x20\xE8\xA9\x6D\x20\x76\x68\x79\x20\x70\x79\x68\x20", 16)
                                .repeated(5);
    QString text;
    text.reserve(bytes + line.size());
    while (text.size() < bytes) {
        text += tamil::glyphsToText(line);
        text += QChar(u'\n');
    }
    text.truncate(bytes);
    return text;
}
