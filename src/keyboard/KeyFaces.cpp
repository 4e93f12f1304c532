#include "keyboard/KeyFaces.h"
#include "keyboard/TypedText.h"
#include "keyboard/TypingGuide.h"
#include "tamil/GlyphCodec.h"
#include "tamil/GlyphInventory.h"
#include "tamil/UnicodeConversion.h"

namespace keyboard {
namespace {

constexpr char16_t kVirama = 0x0BCD;

bool isConsonant(QChar c) { return c.unicode() >= 0x0B95 && c.unicode() <= 0x0BB9; }

// The consonant a glyph text shows, with or without its pulli; empty when it
// shows anything else.
QString consonantOf(const QString &glyphs)
{
    QString shown = tamil::toUnicode(glyphs);
    if (shown.endsWith(QChar(kVirama)))
        shown.chop(1);
    const bool single = shown.size() == 1 && isConsonant(shown.at(0));
    const bool kssa = shown == QString::fromUtf16(u"க்ஷ");
    return single || kssa ? shown : QString();
}

struct Base {
    QChar key;
    QString glyph;     // one glyph
    QString consonant; // its consonant in Unicode
};

// The keys that type one consonant glyph, the one that types க first, then
// in the order a typist reaches for them.
QList<Base> consonantKeys(Layout layout)
{
    QString keys = preferredLetterKeys();
    for (char16_t c = 33; c <= 126; ++c) {
        if (!QChar(c).isLetterOrNumber())
            keys.append(QChar(c));
    }
    QList<Base> bases;
    for (QChar key : std::as_const(keys)) {
        const QString glyph = typeKeys(layout, QString(key));
        const QString consonant = consonantOf(glyph);
        if (glyph.size() != 1 || consonant.isEmpty())
            continue;
        if (consonant == QString::fromUtf16(u"க") && !bases.isEmpty() && bases.first().consonant != consonant)
            bases.prepend({key, glyph, consonant});
        else
            bases.append({key, glyph, consonant});
    }
    return bases;
}

const QList<Base> &consonantKeysOf(Layout layout)
{
    static const QList<Base> phonetic = consonantKeys(Layout::Phonetic);
    static const QList<Base> remington = consonantKeys(Layout::Remington);
    return layout == Layout::Remington ? remington : phonetic;
}

} // namespace

KeyFace keyFace(Layout layout, QChar key)
{
    KeyFace face;
    face.key = key;
    face.typed = typeKeys(layout, QString(key));
    for (QChar glyph : std::as_const(face.typed)) {
        const int code = tamil::charToGlyph(glyph);
        const tamil::GlyphKind kind = code < 0 ? tamil::GlyphKind::Unknown : tamil::glyphInfo(std::uint8_t(code)).kind;
        if (kind == tamil::GlyphKind::Tamil || kind == tamil::GlyphKind::PreBase || kind == tamil::GlyphKind::PostBase)
            face.tamil = true;
    }

    // The key joins when, after a consonant, it writes that consonant with
    // a sign rather than the consonant followed by what it types alone.
    for (const Base &base : consonantKeysOf(layout)) {
        const QString together = typeKeyAfter(layout, base.glyph, key);
        if (together == base.glyph + face.typed || together == base.glyph)
            continue;
        const QString shown = tamil::toUnicode(together);
        const bool inherentA = shown == base.consonant; // "k" "a": the pulli goes
        const bool signed_ = shown.size() == base.consonant.size() + 1 && shown.startsWith(base.consonant)
                             && shown.back().unicode() >= 0x0BBE && shown.back().unicode() <= 0x0BCD;
        if (!inherentA && !signed_)
            continue;
        face.joinKeys = QString(base.key) + key;
        face.joined = together;
        break;
    }
    return face;
}

QList<Spelling> multiKeySpellings(Layout layout)
{
    const TypingGuide guide(layout);
    const TamilLetters &letters = tamilLetters();
    QList<QString> wanted = letters.vowels;
    for (const QString &c : letters.consonants)
        wanted.append(syllable(c, letters.vowelSigns.back())); // the bare consonant
    wanted.append(letters.others);

    QList<Spelling> spellings;
    for (const QString &letter : std::as_const(wanted)) {
        const QString keys = guide.keysFor(letter);
        if (keys.size() > 1)
            spellings.append({keys, typeKeys(layout, keys)});
    }
    return spellings;
}

} // namespace keyboard
