#include "keyboard/TypingGuide.h"
#include "keyboard/TypedText.h"
#include "tamil/GlyphCodec.h"
#include "tamil/GlyphInventory.h"
#include "tamil/UnicodeConversion.h"

#include <QSet>

namespace keyboard {
namespace {

constexpr char16_t kVirama = 0x0BCD;

// The keys tried, in the order of preference: the letters a typist reaches
// for first, then the other letters. A letter that letters alone cannot
// type is looked for again with the punctuation keys and Backspace too.
QString allKeys()
{
    QString keys = preferredLetterKeys();
    for (char16_t c = 33; c <= 126; ++c) {
        const QChar ch(c);
        if (!ch.isLetterOrNumber())
            keys.append(ch);
    }
    keys.append(QChar(u'\b'));
    return keys;
}

// Every letter is typed in at most this many keys ("kshau" is five), and
// shows in at most four glyphs.
constexpr int kMostKeys = 6;
constexpr int kMostGlyphs = 4;
// Up to this many keys every sequence is tried (three of letters, two of any
// keys); longer ones only go on from text that is already the start of a
// letter, a run of bare consonants or a sign waiting for its consonant,
// because the text a spelling passes through can be anything on its way
// ("ks" shows க்ஸ் on its way to க்ஷ், "Shr" ஷ்ர் on its way to ஸ்ரீ).
constexpr int kOpenLetterKeys = 3;
constexpr int kOpenAnyKeys = 2;

// Two bare consonants at most: no letter starts with more.
bool bareConsonants(const QString &unicode)
{
    if (unicode.isEmpty() || unicode.size() > 4 || unicode.size() % 2 != 0)
        return false;
    for (int i = 0; i < unicode.size(); i += 2) {
        if (unicode.at(i + 1) != QChar(kVirama) || unicode.at(i).unicode() < 0x0B95 || unicode.at(i).unicode() > 0x0BB9)
            return false;
    }
    return true;
}

bool endsInPreBaseSign(const QString &glyphs)
{
    const int last = glyphs.isEmpty() ? -1 : tamil::charToGlyph(glyphs.back());
    return last >= 0 && tamil::glyphInfo(std::uint8_t(last)).kind == tamil::GlyphKind::PreBase;
}

// Glyph text that shows `unicode` the way the font composes it: the glyphs
// the conversion writes, or codes that show the same (a layout may type an
// alternate code). A sign left over before or after a consonant it does not
// belong to converts to the same Unicode but is not the letter.
bool showsProperly(const QString &glyphs, const QString &unicode)
{
    // The stroke 125 after a one-glyph u form draws its long u, wherever
    // the font has a glyph of its own for that long u too.
    constexpr char16_t kU = 0x0BC1, kUU = 0x0BC2;
    const QChar stroke = tamil::glyphToChar(125);
    if (glyphs.size() == 2 && glyphs.back() == stroke && unicode.endsWith(QChar(kUU))) {
        QString shortU = unicode;
        shortU.back() = QChar(kU);
        if (tamil::fromUnicode(shortU).size() == 1)
            return showsProperly(glyphs.left(1), shortU);
    }
    const QString proper = tamil::fromUnicode(unicode);
    if (proper.size() != glyphs.size())
        return false;
    for (int i = 0; i < glyphs.size(); ++i) {
        if (glyphs.at(i) == proper.at(i))
            continue;
        const auto typed = std::uint8_t(tamil::charToGlyph(glyphs.at(i)));
        const auto wanted = std::uint8_t(tamil::charToGlyph(proper.at(i)));
        if (!tamil::glyphInfo(typed).alternate || tamil::glyphMeaning(typed) != tamil::glyphMeaning(wanted))
            return false;
    }
    return true;
}

} // namespace

const QString &preferredLetterKeys()
{
    static const QString keys = QStringLiteral("aeioukgnstdpmyrlvzhjbcfqwx"
                                               "AEIOUKGNSTDPMYRLVZHJBCFQWX");
    return keys;
}

const TamilLetters &tamilLetters()
{
    static const TamilLetters letters = [] {
        TamilLetters l;
        for (const char16_t *v : {u"அ", u"ஆ", u"இ", u"ஈ", u"உ", u"ஊ", u"எ", u"ஏ", u"ஐ", u"ஒ", u"ஓ", u"ஔ", u"ஃ"})
            l.vowels.append(QString::fromUtf16(v));
        for (const char16_t *c : {u"க", u"ங", u"ச", u"ஞ", u"ட", u"ண", u"த", u"ந", u"ப", u"ம", u"ய", u"ர",
                                  u"ல", u"வ", u"ழ", u"ள", u"ற", u"ன", u"ஜ", u"ஷ", u"ஸ", u"ஹ", u"க்ஷ"})
            l.consonants.append(QString::fromUtf16(c));
        l.vowelSigns.append(QString());
        for (const char16_t *s : {u"ா", u"ி", u"ீ", u"ு", u"ூ", u"ெ", u"ே", u"ை", u"ொ", u"ோ", u"ௌ", u"்"})
            l.vowelSigns.append(QString::fromUtf16(s));
        l.others.append(QString::fromUtf16(u"ஸ்ரீ"));
        return l;
    }();
    return letters;
}

TypingGuide::TypingGuide(Layout layout) : layout_(layout)
{
    const TamilLetters &letters = tamilLetters();
    QSet<QString> wanted(letters.vowels.begin(), letters.vowels.end());
    wanted.unite(QSet<QString>(letters.others.begin(), letters.others.end()));
    for (const QString &c : letters.consonants) {
        for (const QString &sign : letters.vowelSigns)
            wanted.insert(syllable(c, sign));
    }
    QSet<QString> starts;
    for (const QString &letter : std::as_const(wanted)) {
        for (int n = 1; n <= letter.size(); ++n)
            starts.insert(letter.left(n));
    }
    const auto startsALetter = [&](QString unicode) {
        if (unicode.endsWith(QChar(kVirama)))
            unicode.chop(1); // a bare consonant may yet take a vowel
        return unicode.isEmpty() || starts.contains(unicode);
    };

    search(preferredLetterKeys(), kOpenLetterKeys, wanted, startsALetter);
    if (keys_.size() < wanted.size())
        search(allKeys(), kOpenAnyKeys, wanted, startsALetter);
}

void TypingGuide::search(const QString &keys, int openKeys, const QSet<QString> &wanted,
                         const std::function<bool(const QString &)> &startsALetter)
{
    struct Node {
        QString glyphs;
        QString keys;
    };
    QList<Node> level{{QString(), QString()}};
    QSet<QString> seen{QString()};
    for (int depth = 1; depth <= kMostKeys && !level.isEmpty() && keys_.size() < wanted.size(); ++depth) {
        QList<Node> next;
        for (const Node &node : std::as_const(level)) {
            for (QChar key : keys) {
                const QString glyphs = typeKeyAfter(layout_, node.glyphs, key);
                if (glyphs.size() > kMostGlyphs || seen.contains(glyphs))
                    continue;
                seen.insert(glyphs);
                const QString unicode = tamil::toUnicode(glyphs);
                const QString spelled = node.keys + key;
                if (wanted.contains(unicode) && !keys_.contains(unicode) && showsProperly(glyphs, unicode))
                    keys_.insert(unicode, spelled);
                if (depth < openKeys || startsALetter(unicode) || bareConsonants(unicode)
                    || endsInPreBaseSign(glyphs))
                    next.append({glyphs, spelled});
            }
        }
        level = std::move(next);
    }
}

QString TypingGuide::keysFor(const QString &letter) const
{
    return keys_.value(letter);
}

} // namespace keyboard
