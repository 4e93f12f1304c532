#include "tamil/UnicodeConversion.h"
#include "tamil/GlyphCodec.h"
#include "tamil/GlyphInventory.h"

#include <array>
#include <cstring>

namespace tamil {
namespace {

// Code points of Tamil used by name below.
constexpr char16_t kKa = 0x0B95;
constexpr char16_t kSsa = 0x0BB7;
constexpr char16_t kSa = 0x0BB8;
constexpr char16_t kRa = 0x0BB0;
constexpr char16_t kAa = 0x0BBE;
constexpr char16_t kII = 0x0BC0;
constexpr char16_t kU = 0x0BC1;
constexpr char16_t kUU = 0x0BC2;
constexpr char16_t kE = 0x0BC6;
constexpr char16_t kEE = 0x0BC7;
constexpr char16_t kO = 0x0BCA;
constexpr char16_t kOO = 0x0BCB;
constexpr char16_t kAU = 0x0BCC;
constexpr char16_t kVirama = 0x0BCD;
constexpr char16_t kAuMark = 0x0BD7;
constexpr char16_t kLetterO = 0x0B92;
constexpr char16_t kLetterAU = 0x0B94;
constexpr char16_t kRaLetter = 0x0BB0;
constexpr char16_t kZwnj = 0x200C;
constexpr char16_t kZwj = 0x200D;
// Written before a sign that has no letter of its own, so that it cannot join
// the Tamil letter or sign before it.
constexpr char16_t kDottedCircle = 0x25CC;

// Glyph codes the conversion reads by their place.
constexpr std::uint8_t kESign = 98;
constexpr std::uint8_t kLongESign = 110;
constexpr std::uint8_t kAaSign = 104;
constexpr std::uint8_t kAuMarkGlyph = 115;
constexpr std::uint8_t kUSign = 37;
constexpr std::uint8_t kLongUSign = 94;
constexpr std::uint8_t kLongUStroke = 125;
constexpr std::uint8_t kVowelO = 120;

bool isConsonant(char16_t c) { return c >= kKa && c <= 0x0BB9; }
bool isVowelSign(char16_t c) { return (c >= kAa && c <= kVirama) || c == kAuMark; }
bool isTamil(char16_t c) { return c >= 0x0B80 && c <= 0x0BFF; }

// Up to three glyphs.
struct Run {
    std::uint8_t size = 0;
    std::uint8_t glyph[3] = {0, 0, 0};
};

Run run(std::initializer_list<std::uint8_t> glyphs)
{
    Run r;
    for (std::uint8_t g : glyphs)
        r.glyph[r.size++] = g;
    return r;
}

// The vowels a consonant can carry, in the order of the syllable table.
enum Vowel { VNone, VAa, VI, VII, VU, VUU, VE, VEE, VAi, VO, VOO, VAu, VVirama, VowelCount };
constexpr char16_t kVowelSigns[VowelCount] = {0, kAa, 0x0BBF, kII, kU, kUU, kE, kEE, 0x0BC8, kO, kOO, kAU, kVirama};

int vowelOf(char16_t sign)
{
    for (int v = VAa; v < VowelCount; ++v) {
        if (kVowelSigns[v] == sign)
            return v;
    }
    return -1;
}

// Consonants by code point, and one more slot for the conjunct க்ஷ.
constexpr int kConsonantSlots = 0x0BB9 - kKa + 2;
constexpr int kKssaSlot = kConsonantSlots - 1;

struct Tables {
    // Glyph text to Unicode: what each code writes, padded to four code
    // units so that every code is copied with one fixed-size store.
    // A Base is a consonant with no sign yet, which a post-base sign joins;
    // AaOrRa is 104, the aa sign after a Base and the letter ர elsewhere.
    enum Role : std::uint8_t { PassThrough, Text, PreBaseSign, PostBaseSign, Base, AaOrRa };
    struct Shown {
        char16_t unit[4];
        std::uint8_t length;
        Role role;
    };
    std::array<Shown, 256> shown;
    std::array<QChar, 256> glyphChar;

    // Unicode to glyph text.
    // For a character outside Tamil with a Windows-1252 byte b: the code
    // that shows it, or b itself when b shows no other mark, or -1.
    std::array<std::int16_t, 256> markCode;
    std::array<std::array<Run, VowelCount>, kConsonantSlots> syllable;
    std::array<Run, 0x0B94 - 0x0B85 + 1> vowel;  // the stand-alone vowels
    std::array<Run, 0x0BD7 - kAa + 1> loneSign;   // a sign with no consonant
    std::uint8_t aytham = 0;
    std::uint8_t sri = 0;

    Tables();
};

std::u16string consonantText(int slot)
{
    if (slot == kKssaSlot)
        return {kKa, kVirama, kSsa};
    return {char16_t(kKa + slot)};
}

// The code that shows exactly `text`, preferring a code that is no alternate.
int codeShowing(const std::u16string &text, GlyphKind kind)
{
    for (const GlyphInfo &info : glyphInventory()) {
        if (info.kind == kind && !info.alternate && text == info.text)
            return info.code;
    }
    return -1;
}

Tables::Tables()
{
    for (int g = 0; g < 256; ++g) {
        const GlyphInfo &info = glyphInfo(std::uint8_t(g));
        glyphChar[g] = glyphToChar(std::uint8_t(g));
        const bool shows = info.kind == GlyphKind::Tamil || info.kind == GlyphKind::PreBase
                           || info.kind == GlyphKind::PostBase || info.kind == GlyphKind::Punctuation;
        Shown &entry = shown[g];
        entry = Shown{{0, 0, 0, 0}, 0, PassThrough};
        if (shows) {
            entry.length = std::uint8_t(std::char_traits<char16_t>::length(info.text));
            Q_ASSERT(entry.length <= 4);
            std::char_traits<char16_t>::copy(entry.unit, info.text, entry.length);
            entry.role = info.kind == GlyphKind::PreBase    ? PreBaseSign
                         : info.kind == GlyphKind::PostBase ? PostBaseSign
                                                            : Text;
        }
    }
    shown[kAaSign].role = AaOrRa;

    // Marks outside Tamil: the code that shows each one.
    for (int b = 0; b < 256; ++b)
        markCode[b] = std::int16_t(b);
    for (const GlyphInfo &info : glyphInventory()) {
        if (info.kind == GlyphKind::Punctuation) {
            // The code's own character now names another mark.
            if (markCode[info.code] == info.code)
                markCode[info.code] = -1;
            markCode[charToGlyph(QChar(info.text[0]))] = std::int16_t(info.code);
        }
    }

    // Each syllable is the single glyph that shows it, or is put together the
    // way the phonetic layout writes it.
    for (int slot = 0; slot < kConsonantSlots; ++slot) {
        const std::u16string letter = consonantText(slot);
        const int a = codeShowing(letter, GlyphKind::Tamil);
        if (a < 0)
            continue; // the font has no such consonant
        shown[a].role = Base;
        auto &forms = syllable[slot];
        for (int v = VNone; v < VowelCount; ++v) {
            const int single = v == VNone ? a : codeShowing(letter + kVowelSigns[v], GlyphKind::Tamil);
            if (single >= 0) {
                forms[v] = run({std::uint8_t(single)});
                continue;
            }
            const auto base = std::uint8_t(a);
            switch (v) {
            case VAa: forms[v] = run({base, kAaSign}); break;
            case VE: forms[v] = run({kESign, base}); break;
            case VEE: forms[v] = run({kLongESign, base}); break;
            case VAi: forms[v] = run({105, base}); break;
            case VO: forms[v] = run({kESign, base, kAaSign}); break;
            case VOO: forms[v] = run({kLongESign, base, kAaSign}); break;
            case VAu: forms[v] = run({kESign, base, kAuMarkGlyph}); break;
            case VU: forms[v] = run({base, kUSign}); break;
            case VUU:
                // After a one-glyph u form the stroke lengthens it; the
                // consonants whose u takes the separate sign take the long u sign.
                if (forms[VU].size == 1)
                    forms[v] = run({forms[VU].glyph[0], kLongUStroke});
                else
                    forms[v] = run({base, kLongUSign});
                break;
            default: break; // no i, long i or bare form: left empty
            }
        }
    }
    // Extra a-forms (alternates) still take the signs around them.
    for (const GlyphInfo &info : glyphInventory()) {
        if (info.kind != GlyphKind::Tamil || !info.alternate)
            continue;
        const std::u16string t(info.text);
        if ((t.size() == 1 && isConsonant(t[0])) || t == consonantText(kKssaSlot))
            shown[info.code].role = Base;
    }

    for (std::size_t i = 0; i < vowel.size(); ++i) {
        const int code = codeShowing(std::u16string(1, char16_t(0x0B85 + i)), GlyphKind::Tamil);
        if (code >= 0)
            vowel[i] = run({std::uint8_t(code)});
    }
    vowel[kLetterAU - 0x0B85] = run({kVowelO, kAuMarkGlyph});

    // A sign with nothing to join: the code that shows it.
    for (std::size_t i = 0; i < loneSign.size(); ++i) {
        const char16_t sign = char16_t(kAa + i);
        for (const GlyphInfo &info : glyphInventory()) {
            const bool isSign = info.kind == GlyphKind::PreBase || info.kind == GlyphKind::PostBase;
            if (isSign && !info.alternate && info.text[0] == sign && info.text[1] == 0) {
                loneSign[i] = run({info.code});
                break;
            }
        }
    }
    loneSign[kO - kAa] = run({kESign, kAaSign});
    loneSign[kOO - kAa] = run({kLongESign, kAaSign});
    loneSign[kAU - kAa] = run({kESign, kAuMarkGlyph});
    loneSign[kAuMark - kAa] = run({kAuMarkGlyph});

    aytham = std::uint8_t(codeShowing(u"\u0B83", GlyphKind::Tamil));
    sri = std::uint8_t(codeShowing(u"\u0BB8\u0BCD\u0BB0\u0BC0", GlyphKind::Tamil));
}

const Tables &tables()
{
    static const Tables t;
    return t;
}

int codeAt(const QChar *in, qsizetype i, qsizetype n)
{
    return i < n ? charToGlyph(in[i]) : -1;
}

// The conversion loop; `record(glyphIndex, units)` hears of every code unit
// written, with the index of the glyph whose syllable wrote it. A glyph that
// only changes the unit before it (the long u stroke) records nothing.
template <typename Record>
QString convertToUnicode(const QString &glyphText, Record record)
{
    const Tables &t = tables();
    const qsizetype n = glyphText.size();
    const QChar *in = glyphText.constData();
    QString result;
    // Tamil text grows by about a third; the buffer starts a little larger
    // and doubles when fewer than eight code units (the most one step
    // writes) are left, so the fixed-size copy below never runs past the end.
    result.resize(n + n / 2 + 8);
    char16_t *begin = reinterpret_cast<char16_t *>(result.data());
    char16_t *limit = begin + result.size();
    char16_t *out = begin;
    const auto write = [&out](const Tables::Shown &s) {
        std::memcpy(out, s.unit, sizeof s.unit);
        out += s.length;
    };
    // A sign with no letter of its own stands on a dotted circle where it
    // would otherwise join the Tamil before it: two signs never touch, and a
    // stray sign never changes the letter before it.
    const auto writeLoneSign = [&out, begin](char16_t sign) {
        if (out > begin && isTamil(out[-1]))
            *out++ = kDottedCircle;
        *out++ = sign;
    };
    // The last thing written is a consonant with no sign yet.
    bool open = false;

    qsizetype i = 0;
    while (i < n) {
        if (limit - out < 8) {
            const qsizetype used = out - begin;
            result.resize(result.size() * 2);
            begin = reinterpret_cast<char16_t *>(result.data());
            limit = begin + result.size();
            out = begin + used;
        }
        const qsizetype start = i;
        char16_t *const before = out;
        const int g = charToGlyph(in[i]);
        const Tables::Role role = g < 0 ? Tables::PassThrough : t.shown[g].role;
        if (role == Tables::PassThrough) {
            *out++ = in[i++].unicode();
            open = false;
        } else if (role == Tables::PreBaseSign) {
            const Tables::Shown &entry = t.shown[g];
            const int base = codeAt(in, i + 1, n);
            const Tables::Role baseRole = base < 0 ? Tables::PassThrough : t.shown[base].role;
            if (baseRole != Tables::Base && baseRole != Tables::AaOrRa) {
                writeLoneSign(entry.unit[0]); // a sign with no consonant after it
                ++i;
            } else {
                // Right after a sign, 104 is the letter ர, never the aa sign.
                if (baseRole == Tables::AaOrRa)
                    *out++ = kRaLetter;
                else
                    write(t.shown[base]);
                const int after = codeAt(in, i + 2, n);
                char16_t sign = entry.unit[0];
                qsizetype used = 2;
                if (g == kESign && after == kAaSign) {
                    sign = kO;
                    used = 3;
                } else if (g == kLongESign && after == kAaSign) {
                    sign = kOO;
                    used = 3;
                } else if (g == kESign && after == kAuMarkGlyph) {
                    sign = kAU;
                    used = 3;
                }
                *out++ = sign;
                i += used;
            }
            open = false;
        } else if (role == Tables::AaOrRa) {
            *out++ = open ? kAa : kRaLetter;
            open = !open;
            ++i;
        } else if (role == Tables::PostBaseSign) {
            if (open)
                write(t.shown[g]);
            else if (g == kLongUStroke && out > begin && out[-1] == kU)
                out[-1] = kUU; // the stroke lengthens the u form before it
            else
                writeLoneSign(t.shown[g].unit[0]);
            open = false;
            ++i;
        } else if (g == kVowelO && codeAt(in, i + 1, n) == kAuMarkGlyph) {
            *out++ = kLetterAU;
            open = false;
            i += 2;
        } else {
            write(t.shown[g]);
            open = role == Tables::Base;
            ++i;
        }
        record(start, out - before);
    }
    result.truncate(out - begin);
    return result;
}

} // namespace

QString toUnicode(const QString &glyphText)
{
    return convertToUnicode(glyphText, [](qsizetype, qsizetype) {});
}

QString toUnicode(const QString &glyphText, std::vector<int> &glyphOf)
{
    glyphOf.clear();
    glyphOf.reserve(std::size_t(glyphText.size() + glyphText.size() / 2));
    return convertToUnicode(glyphText, [&glyphOf](qsizetype glyph, qsizetype units) {
        glyphOf.insert(glyphOf.end(), std::size_t(units), int(glyph));
    });
}

QString fromUnicode(const QString &unicode, int *unmapped)
{
    const Tables &t = tables();
    const qsizetype n = unicode.size();
    const char16_t *in = reinterpret_cast<const char16_t *>(unicode.constData());
    QString result;
    // No code point needs more than two glyphs (ஔ; a syllable of two code
    // points needs at most three).
    result.resize(n * 2);
    QChar *const begin = result.data();
    QChar *out = begin;
    int missing = 0;
    const auto put = [&out, &t](const Run &r) {
        for (int k = 0; k < r.size; ++k)
            *out++ = t.glyphChar[r.glyph[k]];
    };
    const auto at = [in, n](qsizetype i) { return i < n ? in[i] : char16_t(0); };

    qsizetype i = 0;
    while (i < n) {
        const char16_t c = in[i];
        if (isConsonant(c)) {
            // ஸ்ரீ has a glyph of its own, and க்ஷ is a consonant of its own.
            if (c == kSa && at(i + 1) == kVirama && at(i + 2) == kRa && at(i + 3) == kII && t.sri) {
                *out++ = t.glyphChar[t.sri];
                i += 4;
                continue;
            }
            int slot = c - kKa;
            qsizetype next = i + 1;
            if (c == kKa && at(i + 1) == kVirama && at(i + 2) == kSsa) {
                slot = kKssaSlot;
                next = i + 3;
            }
            int v = VNone;
            if (isVowelSign(at(next))) {
                v = vowelOf(at(next));
                ++next;
                // Two-part vowels written in their parts.
                if (v == VE && at(next) == kAa) { v = VO; ++next; }
                else if (v == VEE && at(next) == kAa) { v = VOO; ++next; }
                else if (v == VE && at(next) == kAuMark) { v = VAu; ++next; }
                else if (v < 0) {
                    --next; // the au length mark alone: not this syllable's
                    v = VNone;
                }
            }
            const Run &r = t.syllable[slot][v];
            if (r.size == 0) {
                *out++ = QChar(u'?');
                ++missing;
            } else {
                put(r);
            }
            i = next;
            continue;
        }
        if (c >= 0x0B85 && c <= 0x0B94) {
            // ஒ followed by the au length mark is ஔ written in its parts.
            const bool auParts = c == kLetterO && at(i + 1) == kAuMark;
            const Run &r = t.vowel[auParts ? kLetterAU - 0x0B85 : c - 0x0B85];
            if (r.size == 0) {
                *out++ = QChar(u'?');
                ++missing;
            } else {
                put(r);
            }
            i += auParts ? 2 : 1;
            continue;
        }
        if (c >= kAa && c <= kAuMark) {
            const Run &r = t.loneSign[c - kAa];
            if (r.size == 0) {
                *out++ = QChar(u'?');
                ++missing;
            } else {
                put(r);
            }
            ++i;
            continue;
        }
        if (c == 0x0B83 && t.aytham) {
            *out++ = t.glyphChar[t.aytham];
            ++i;
            continue;
        }
        if (c == kZwnj || c == kZwj) {
            ++i;
            continue;
        }
        if (c == kDottedCircle && isVowelSign(at(i + 1))) {
            ++i; // it only held up the sign after it, which stands alone here
            continue;
        }
        const int own = charToGlyph(QChar(c));
        const int code = own >= 0 ? t.markCode[own] : -1;
        if (code >= 0) {
            *out++ = t.glyphChar[code];
        } else {
            *out++ = QChar(u'?');
            ++missing;
        }
        ++i;
    }
    result.truncate(out - begin);
    if (unmapped)
        *unmapped = missing;
    return result;
}

bool glyphFontShows(QChar c)
{
    const int own = charToGlyph(c);
    const int code = own >= 0 ? tables().markCode[own] : -1;
    if (code < 0)
        return false;
    const GlyphKind kind = glyphInfo(std::uint8_t(code)).kind;
    return kind == GlyphKind::Latin || kind == GlyphKind::Punctuation;
}

} // namespace tamil
