/*
 * Cuts a paragraph's runs into words to check, each with its place in the paragraph. wordsOf()
 * picks a splitter for each run: one converts stretches of Tamil glyph codes to Unicode, the other
 * takes Unicode letters and tells Tamil from English. A word never crosses from one run into the
 * next.
 */
#include "spell/Words.h"

#include "tamil/GlyphCodec.h"
#include "tamil/GlyphInventory.h"
#include "tamil/UnicodeConversion.h"

namespace spell {
namespace {

bool isTamilGlyph(QChar ch)
{
    const int code = tamil::charToGlyph(ch);
    // Tested before the cast below, which would wrap a negative code into 0 to 255.
    if (code < 0)
        return false;
    const tamil::GlyphKind kind = tamil::glyphInfo(std::uint8_t(code)).kind;
    return kind == tamil::GlyphKind::Tamil || kind == tamil::GlyphKind::PreBase ||
           kind == tamil::GlyphKind::PostBase;
}

bool isUnicodeTamil(QChar ch)
{
    return ch.unicode() >= 0x0B80 && ch.unicode() <= 0x0BFF;
}

bool isApostrophe(QChar ch)
{
    return ch == QLatin1Char('\'') || ch.unicode() == 0x2019;
}

bool isLetter(QChar ch)
{
    // Combining accents are marks, not letters; without isMark() a decomposed word would split at
    // them.
    return ch.isLetterOrNumber() || ch.isMark() || isUnicodeTamil(ch);
}

void glyphWords(const QString &text, int offset, QList<Word> &out)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        if (!isTamilGlyph(text[i])) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n && isTamilGlyph(text[i]))
            ++i;
        // With offset 10, a stretch from 3 up to 7 gives start 13 and length 4.
        out.append({offset + start, i - start, Language::Tamil, true, tamil::toUnicode(text.mid(start, i - start))});
    }
}

void unicodeWords(const QString &text, int offset, QList<Word> &out)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        if (!isLetter(text[i])) {
            ++i;
            continue;
        }
        const int start = i;
        // An apostrophe belongs to the word only with letters on both sides.
        while (i < n && (isLetter(text[i]) || (isApostrophe(text[i]) && i + 1 < n && isLetter(text[i + 1]))))
            ++i;
        const QString word = text.mid(start, i - start);
        bool digits = false, tamilLetters = false;
        for (QChar ch : word) {
            digits = digits || ch.isDigit();
            tamilLetters = tamilLetters || isUnicodeTamil(ch);
        }
        // One digit drops the whole word ("mp3"); one Tamil character makes a mixed word Tamil.
        if (!digits)
            out.append({offset + start, i - start, tamilLetters ? Language::Tamil : Language::English, false, word});
    }
}

} // namespace

QList<Word> wordsOf(const QList<TextRun> &runs)
{
    QList<Word> out;
    int offset = 0;
    for (const TextRun &run : runs) {
        if (run.glyphs)
            glyphWords(run.text, offset, out);
        else
            unicodeWords(run.text, offset, out);
        // Moves on even when the run gave no words, so later positions stay right.
        offset += int(run.text.size());
    }
    return out;
}

} // namespace spell
