/*
 * Converts Tamil between glyph codes, which are known only by the font of their run, and Unicode
 * Tamil, which is known by its characters. The document-wide functions work in two passes:
 * eachFragment() walks the text and gathers Rewrite entries, then rewriteRuns() applies them as
 * one edit. insertTamilText() finds stretches in the same way, but in a plain string, and inserts
 * them at a cursor as it goes. Fragments already in a Tamil glyph font are skipped wherever
 * Unicode Tamil is sought, because their characters are codes and not letters.
 */
#include "platform/TamilRuns.h"
#include "platform/rtf/FontFace.h"
#include "tamil/TamilFont.h"
#include "tamil/UnicodeConversion.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace platform::documents {
namespace {

bool isTamilLetter(QChar ch)
{
    // The Tamil block and the two zero-width joiners, which can stand inside a word and would
    // otherwise split it.
    const char16_t u = ch.unicode();
    return (u >= 0x0B80 && u <= 0x0BFF) || u == 0x200C || u == 0x200D;
}

// A mark that belongs to the Tamil beside it: a comma after a word, a
// bracket or quote before one.
bool isAttachedMark(QChar ch)
{
    return ch.isPunct() && tamil::glyphFontShows(ch);
}

// The first family named by the format, or an empty string when it names none.
QString runFamily(const QTextCharFormat &format)
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

void setFamily(QTextCharFormat &format, const QString &family)
{
    rtf::setFontFace(format, family);
}

// One run to rewrite: [position, position + length) becomes text in format.
struct Rewrite {
    // Counted in the document as it was before the first rewrite.
    int position, length;
    QString text;
    QTextCharFormat format;
};

// Calls found(start, end) for each stretch of Unicode Tamil in `text`.
template <typename Found>
void tamilStretches(const QString &text, Found found)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Marks before a letter are taken back to here at most, so stretches never overlap, as
    // rewriteRuns() needs.
    qsizetype floor = 0; // where the last stretch ended
    while (i < n) {
        if (!isTamilLetter(text.at(i))) {
            ++i;
            continue;
        }
        qsizetype start = i;
        while (start > floor && isAttachedMark(text.at(start - 1)))
            --start;
        qsizetype end = i + 1;
        // The end moves only on a Tamil letter, so characters the glyph font shows are taken in
        // between two letters but not after the last. In "(அ, ஆ) x", if the font shows the marks
        // and the space, the stretch runs from 0 to 5 here, and the loop below adds the closing
        // bracket.
        for (qsizetype j = end; j < n; ++j) {
            if (isTamilLetter(text.at(j)))
                end = j + 1;
            else if (!tamil::glyphFontShows(text.at(j)))
                break;
        }
        while (end < n && isAttachedMark(text.at(end)))
            ++end;
        found(start, end);
        i = floor = end;
    }
}

// Makes the rewrites from the end backwards, so that every position gathered
// stays true and each change costs the same however long the document is.
void rewriteRuns(QTextDocument &document, const std::vector<Rewrite> &rewrites)
{
    if (rewrites.empty())
        return;
    QTextCursor cursor(&document);
    // One edit block: one undo step, and the document settles (frames,
    // change signals) once at the end instead of after every run.
    cursor.beginEditBlock();
    // Relies on entries in ascending order. With runs at 2 and 10, changing the length of the one
    // at 10 leaves position 2 true; the other way round, 10 would be off.
    for (auto r = rewrites.rbegin(); r != rewrites.rend(); ++r) {
        cursor.setPosition(r->position);
        cursor.setPosition(r->position + r->length, QTextCursor::KeepAnchor);
        cursor.insertText(r->text, r->format);
    }
    cursor.endEditBlock();
}

// Visits each text fragment of the document, pictures and objects left out.
template <typename Visit>
void eachFragment(const QTextDocument &document, Visit visit)
{
    // The visitor may only gather: an edit during the walk would upset the block and fragment
    // iterators.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().objectType() == QTextFormat::NoObject) // pictures and objects have no text
                visit(fragment);
        }
    }
}

} // namespace

QString glyphTamilFace()
{
    return QStringLiteral("Quillora Tamil");
}

QString unicodeTamilFace()
{
    return tamil::unicodeTamilFaceName();
}

// Takes whole fragments, since the font alone marks them as glyph text. Returns how many were
// rewritten.
int glyphRunsToUnicode(QTextDocument &document)
{
    std::vector<Rewrite> rewrites;
    eachFragment(document, [&rewrites](const QTextFragment &fragment) {
        QTextCharFormat format = fragment.charFormat();
        if (!tamil::isTamilFontName(runFamily(format)))
            return;
        setFamily(format, unicodeTamilFace());
        rewrites.push_back({fragment.position(), fragment.length(), tamil::toUnicode(fragment.text()), format});
    });
    rewriteRuns(document, rewrites);
    return int(rewrites.size());
}

// Works inside one fragment at a time, so a word that is half bold becomes two rewrites and each
// half keeps its format.
GlyphRuns unicodeRunsToGlyphs(QTextDocument &document)
{
    std::vector<Rewrite> rewrites;
    GlyphRuns result;
    eachFragment(document, [&](const QTextFragment &fragment) {
        QTextCharFormat format = fragment.charFormat();
        if (tamil::isTamilFontName(runFamily(format)))
            return;
        setFamily(format, glyphTamilFace());
        const QString text = fragment.text();
        tamilStretches(text, [&](qsizetype start, qsizetype end) {
            int missing = 0;
            // Offsets in the fragment become document positions: a stretch from 5 to 9 in a
            // fragment at 40 is position 45, length 4.
            rewrites.push_back({fragment.position() + int(start), int(end - start),
                                tamil::fromUnicode(text.mid(start, end - start), &missing), format});
            result.unmapped += missing;
        });
    });
    rewriteRuns(document, rewrites);
    result.runs = int(rewrites.size());
    return result;
}

// Changes the font and leaves the characters as they are; runs already in the Unicode face are
// passed over.
int unicodeRunsToUnicodeFace(QTextDocument &document)
{
    std::vector<Rewrite> rewrites;
    eachFragment(document, [&](const QTextFragment &fragment) {
        QTextCharFormat format = fragment.charFormat();
        if (tamil::isTamilFontName(runFamily(format)) || runFamily(format) == unicodeTamilFace())
            return;
        setFamily(format, unicodeTamilFace());
        const QString text = fragment.text();
        tamilStretches(text, [&](qsizetype start, qsizetype end) {
            rewrites.push_back({fragment.position() + int(start), int(end - start), text.mid(start, end - start),
                                format});
        });
    });
    rewriteRuns(document, rewrites);
    return int(rewrites.size());
}

// Makes several insertions, so a caller that wants one undo step opens the edit block itself, as
// pastePlainText() does.
bool insertTamilText(QTextCursor &cursor, const QString &text, const QTextCharFormat &format, bool keepUnicode)
{
    QTextCharFormat tamilFormat = format;
    setFamily(tamilFormat, keepUnicode ? unicodeTamilFace() : glyphTamilFace());
    qsizetype done = 0;
    qsizetype lastTamilEnd = -1;
    // Inserts the text still waiting before `to`. Line breaks go in this way too, as no stretch
    // contains one.
    const auto plainUpTo = [&](qsizetype to) {
        if (to > done)
            cursor.insertText(text.mid(done, to - done), format);
        done = to;
    };
    // Stretches never reach over a paragraph's end, as in a document.
    const auto isBreak = [](QChar ch) { return ch == u'\n' || ch == u'\r' || ch == QChar::ParagraphSeparator; };
    const qsizetype n = text.size();
    for (qsizetype lineStart = 0; lineStart < n;) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < n && !isBreak(text.at(lineEnd)))
            ++lineEnd;
        tamilStretches(text.mid(lineStart, lineEnd - lineStart), [&](qsizetype start, qsizetype end) {
            plainUpTo(lineStart + start);
            const QString stretch = text.mid(lineStart + start, end - start);
            cursor.insertText(keepUnicode ? stretch : tamil::fromUnicode(stretch), tamilFormat);
            done = lineStart + end;
            lastTamilEnd = done;
        });
        lineStart = lineEnd + 1;
    }
    plainUpTo(n);
    // Trailing spaces are ignored in the answer. "வணக்கம் " has its stretch end at 7 and its last
    // letter end at 7, so it ends in Tamil; with "ok" after the space the last letter ends at 10,
    // and it does not. Blank text gives false.
    qsizetype lastLetter = n;
    while (lastLetter > 0 && text.at(lastLetter - 1).isSpace())
        --lastLetter;
    return lastLetter > 0 && lastLetter <= lastTamilEnd;
}

bool hasUnicodeTamil(const QTextDocument &document)
{
    // Walks the fragments itself because eachFragment() cannot stop at the first letter found.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (tamil::isTamilFontName(runFamily(fragment.charFormat())))
                continue;
            const QString text = fragment.text();
            for (QChar ch : text) {
                if (isTamilLetter(ch))
                    return true;
            }
        }
    }
    return false;
}

} // namespace platform::documents
