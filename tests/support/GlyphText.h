/*
 * Turns decimal glyph codes into text and back, so that tests can state and compare glyph text as
 * plain numbers.
 */
#pragma once
// Glyph text written as decimal codes ("232 180"), the way the layouts are read.
#include "tamil/GlyphCodec.h"
#include <QString>
#include <QStringList>

inline QString glyphs(const QString &codes)
{
    QString text;
    const QStringList parts = codes.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &part : parts)
        text.append(tamil::glyphToChar(std::uint8_t(part.toInt())));
    return text;
}

inline QString codesOf(const QString &text)
{
    QStringList codes;
    for (QChar ch : text) {
        const int g = tamil::charToGlyph(ch);
        // A character with no glyph is written as its Unicode value, so stray text stays visible
        // in a failed compare.
        codes.append(QString::number(g >= 0 ? g : int(ch.unicode())));
    }
    return codes.join(QLatin1Char(' '));
}
