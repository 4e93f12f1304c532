/*
 * Finds text by searching a flat string made from the document and mapping hits back to document
 * positions. The string is either the raw text, where index and position agree, or a letter
 * reading with a table of positions. DocumentSearch builds each on first use, keeps it in a cache
 * that an edit empties, and passes it to a forward or backward scan. Matches are plain numbers, so
 * replaceMatches can go on using them while its edits empty that cache.
 */
#include "platform/TextSearch.h"
#include "platform/rtf/FontFace.h"
#include "tamil/TamilFont.h"
#include "tamil/UnicodeConversion.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <algorithm>

namespace platform {
namespace {

constexpr char16_t kZwnj = 0x200C;
constexpr char16_t kZwj = 0x200D;

bool isBreak(QChar ch)
{
    return ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator;
}

bool isTamilLetter(QChar ch)
{
    return ch.unicode() >= 0x0B80 && ch.unicode() <= 0x0BFF;
}

// Marks count because Tamil vowel signs are combining marks, not letters; without them a word
// would seem to end between a consonant and its sign.
bool isWordChar(QChar ch)
{
    return ch.isLetterOrNumber() || ch.isMark() || ch == QChar(u'_');
}


// The text searched and how its units stand for document positions: unit k
// at position[k] (none: unit k is position k). A match must begin and end
// where a syllable does, or it would stand for part of a glyph.
struct Units {
    const QString &text;
    const std::vector<int> *position;

    // k may equal text.size(): the table has one entry more than the text, for a match that
    // reaches the end.
    int at(qsizetype k) const { return position ? (*position)[std::size_t(k)] : int(k); }
    // With positions 5, 5, 6 unit 1 shares its syllable with unit 0, so no match may start there;
    // unit 2 begins a new one.
    bool syllableStart(qsizetype k) const
    {
        return !position || k == 0 || (*position)[std::size_t(k - 1)] != (*position)[std::size_t(k)];
    }
    bool syllableEnd(qsizetype k) const
    {
        return !position || k == text.size() || (*position)[std::size_t(k)] != (*position)[std::size_t(k - 1)];
    }
    // The first unit at or after document position p.
    qsizetype firstFrom(int p) const
    {
        if (!position)
            return std::clamp<qsizetype>(p, 0, text.size());
        // The binary searches need the table in ascending order, repeats allowed. Past its last
        // entry the result would be text.size() + 1, hence the cap.
        const auto it = std::lower_bound(position->begin(), position->end(), p);
        return std::min<qsizetype>(it - position->begin(), text.size());
    }
    // The last unit boundary at or before document position p.
    qsizetype lastUpTo(int p) const
    {
        if (!position)
            return std::clamp<qsizetype>(p, 0, text.size());
        // For positions 4, 4, 5 and p = 4 upper_bound gives 2, so the boundary is 1. That lies
        // inside a syllable, and acceptable() turns down a match ending there.
        const auto it = std::upper_bound(position->begin(), position->end(), p);
        return std::clamp<qsizetype>((it - position->begin()) - 1, 0, text.size());
    }
    bool acceptable(qsizetype k, qsizetype e, bool wholeWord) const
    {
        if (!syllableStart(k) || !syllableEnd(e))
            return false;
        if (!wholeWord)
            return true;
        return (k == 0 || !isWordChar(text.at(k - 1))) && (e == text.size() || !isWordChar(text.at(e)));
    }
};

FoundText findForward(const Units &u, const QString &what, int start, int end, int options)
{
    const Qt::CaseSensitivity cs = options & kFindMatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype from = u.firstFrom(start);
    for (;;) {
        const qsizetype k = u.text.indexOf(what, from, cs);
        if (k < 0)
            return {};
        const qsizetype e = k + what.size();
        const int p = u.at(k);
        const int pe = u.at(e);
        if (pe > end)
            return {}; // every later match ends later still
        // The length is counted in document positions, not units: three letters read from two
        // glyphs give 2.
        if (u.acceptable(k, e, options & kFindWholeWord))
            return {p, pe - p};
        // Moving on by one unit, not by the whole length, keeps a candidate that overlaps the
        // rejected one.
        from = k + 1;
    }
}

FoundText findBackward(const Units &u, const QString &what, int start, int end, int options)
{
    const Qt::CaseSensitivity cs = options & kFindMatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // lastIndexOf takes the last index where a match may start: with the end at 10 and 3 units to
    // find, the scan begins at 7.
    qsizetype from = u.lastUpTo(end) - what.size();
    while (from >= 0) {
        const qsizetype k = u.text.lastIndexOf(what, from, cs);
        if (k < 0)
            return {};
        const int p = u.at(k);
        if (p < start)
            return {};
        const qsizetype e = k + what.size();
        if (u.acceptable(k, e, options & kFindWholeWord))
            return {p, u.at(e) - p};
        // A rejected hit at 0 makes this -1 and ends the loop; lastIndexOf would take -1 as the
        // last character and start over from the end.
        from = k - 1;
    }
    return {};
}

} // namespace

LetterText LetterText::of(const QTextDocument &document)
{
    LetterText t;
    const QString documentFamily = document.defaultFont().family();
    // Consecutive fragments in the Tamil font are converted together: a
    // syllable may straddle two fragments that differ only in, say, colour.
    QString run;
    int runStart = 0;
    std::vector<int> glyphOf;
    const auto flushRun = [&] {
        if (run.isEmpty())
            return;
        // glyphOf counts glyphs from the start of the run, so adding runStart gives document
        // positions.
        t.letters += tamil::toUnicode(run, glyphOf);
        for (int g : glyphOf)
            t.position.push_back(runStart + g);
        run.clear();
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QString text = fragment.text();
            if (tamil::isTamilFontName(rtf::fontFace(fragment.charFormat(), documentFamily))) {
                if (run.isEmpty())
                    runStart = fragment.position();
                run += text;
                continue;
            }
            // The pending glyphs stand earlier in the document, so they go first to keep the
            // positions ascending.
            flushRun();
            t.letters += text;
            for (qsizetype k = 0; k < text.size(); ++k)
                t.position.push_back(fragment.position() + int(k));
        }
        flushRun();
        // block.length() counts the paragraph separator, so the position stored is the separator's
        // own.
        if (block.next().isValid()) {
            t.letters += QChar(u'\n');
            t.position.push_back(block.position() + block.length() - 1);
        }
    }
    for (QChar &ch : t.letters) {
        if (isBreak(ch))
            ch = QChar(u'\n');
    }
    t.position.push_back(std::max(0, document.characterCount() - 1));
    return t;
}

QString lettersOfUnicode(const QString &text)
{
    // Each stretch of Tamil goes to glyphs and back, which writes it exactly
    // as a document's glyphs are read; a stretch the font cannot show stays
    // as it is, to be found in text that is Unicode already.
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar ch = text.at(i);
        if (ch == QChar(kZwnj) || ch == QChar(kZwj)) {
            ++i;
            continue;
        }
        if (!isTamilLetter(ch)) {
            result += isBreak(ch) ? QChar(u'\n') : ch;
            ++i;
            continue;
        }
        qsizetype j = i;
        // Joiners inside a stretch are taken along, since stopping at one would convert the two
        // halves apart.
        while (j < text.size() && (isTamilLetter(text.at(j)) || text.at(j) == QChar(kZwnj) || text.at(j) == QChar(kZwj)))
            ++j;
        const QString stretch = text.mid(i, j - i);
        int unmapped = 0;
        const QString glyphText = tamil::fromUnicode(stretch, &unmapped);
        // Composing joins split vowel signs: U+0BC6 followed by U+0BBE becomes U+0BCA.
        if (unmapped == 0)
            result += tamil::toUnicode(glyphText);
        else
            result += stretch.normalized(QString::NormalizationForm_C);
        i = j;
    }
    return result;
}

// Each reading has its own flag, because an empty string is a valid reading and a plain search
// needs no glyph conversion.
struct DocumentSearch::Cache {
    bool plainRead = false;
    QString plain;
    bool lettersRead = false;
    LetterText letters;
};

DocumentSearch::DocumentSearch(const QTextDocument *document)
{
    setDocument(document);
}

DocumentSearch::~DocumentSearch()
{
    QObject::disconnect(watch_);
}

void DocumentSearch::setDocument(const QTextDocument *document)
{
    // The test of cache_ lets the constructor's call through for a null document; otherwise no
    // cache would be made.
    if (document_ == document && cache_)
        return;
    QObject::disconnect(watch_);
    document_ = const_cast<QTextDocument *>(document);
    cache_ = std::make_shared<Cache>();
    if (!document_)
        return;
    // What was read goes stale with the next edit; the connection ends with
    // the document.
    watch_ = QObject::connect(document_, &QTextDocument::contentsChange, document_,
                              [cache = std::weak_ptr<Cache>(cache_)](int, int, int) {
                                  // The weak pointer does not keep the cache alive: once the
                                  // search is gone or follows another document, lock() gives null.
                                  if (const auto c = cache.lock()) {
                                      c->plainRead = false;
                                      c->lettersRead = false;
                                      c->plain.clear();
                                      c->letters = LetterText();
                                  }
                              });
}

// The reference points into the cache, and the next edit empties the string behind it. document_
// must not be null here.
const QString &DocumentSearch::plainText() const
{
    if (!cache_->plainRead) {
        cache_->plain = document_->toRawText();
        for (QChar &ch : cache_->plain) {
            if (isBreak(ch))
                ch = QChar(u'\n');
        }
        // The raw text ends with the document's closing paragraph mark,
        // which no position of the text stands for.
        cache_->plain.truncate(std::max(0, document_->characterCount() - 1));
        cache_->plainRead = true;
    }
    return cache_->plain;
}

const LetterText &DocumentSearch::letterText() const
{
    if (!cache_->lettersRead) {
        cache_->letters = LetterText::of(*document_);
        cache_->lettersRead = true;
    }
    return cache_->letters;
}

FoundText DocumentSearch::find(const QString &what, int start, int end, int options) const
{
    if (what.isEmpty() || !document_)
        return {};
    // characterCount() includes the closing paragraph mark: a document holding "abc" counts 4, and
    // its text ends at 3.
    const int length = std::max(0, document_->characterCount() - 1);
    if (end < 0 || end > length)
        end = length;
    start = std::clamp(start, 0, length);
    if (options & kFindMatchLetters) {
        const LetterText &t = letterText();
        const Units u{t.letters, &t.position};
        return options & kFindBackward ? findBackward(u, what, start, end, options)
                                       : findForward(u, what, start, end, options);
    }
    const Units u{plainText(), nullptr};
    return options & kFindBackward ? findBackward(u, what, start, end, options)
                                   : findForward(u, what, start, end, options);
}

std::vector<FoundText> DocumentSearch::findAll(const QString &what, int start, int end, int options) const
{
    std::vector<FoundText> matches;
    // The loop steps rightwards from m.end(); a backward search would give the last match first
    // and find nothing after it.
    options &= ~kFindBackward;
    // Looking for "aa" in "aaaa" gives 0 and then 2, as the second search starts at m.end().
    for (FoundText m = find(what, start, end, options); m.found(); m = find(what, m.end(), end, options)) {
        matches.push_back(m);
        if (m.length == 0)
            break; // cannot happen for a non-empty text; never loop on it
    }
    return matches;
}

int replaceMatches(QTextCursor &cursor, const std::vector<FoundText> &matches, const QString &replacement)
{
    if (matches.empty())
        return 0;
    QTextCursor c = cursor;
    c.beginEditBlock();
    // Each replacement moves the matches after it by the difference in length.
    long long shift = 0;
    // Replacing matches of length 3 at 2 and 10 with 5 characters makes shift 2 after the first,
    // so the second is edited at 12. This holds only for matches in ascending order.
    for (const FoundText &m : matches) {
        const int at = int(m.position + shift);
        c.setPosition(at);
        c.setPosition(at + m.length, QTextCursor::KeepAnchor);
        c.insertText(replacement);
        shift += replacement.size() - m.length;
    }
    c.endEditBlock();
    c.clearSelection();
    cursor = c;
    return int(matches.size());
}

} // namespace platform
