#include "tamil/GlyphInventory.h"
#include "tamil/GlyphCodec.h"

namespace tamil {
namespace {

constexpr bool Alternate = true;

constexpr GlyphInfo unknown(std::uint8_t c) { return {c, GlyphKind::Unknown, u"", false}; }
constexpr GlyphInfo control(std::uint8_t c) { return {c, GlyphKind::Control, u"", false}; }
constexpr GlyphInfo latin(std::uint8_t c) { return {c, GlyphKind::Latin, u"", false}; }
constexpr GlyphInfo punctuation(std::uint8_t c, const char16_t *t) { return {c, GlyphKind::Punctuation, t, false}; }
constexpr GlyphInfo tamil(std::uint8_t c, const char16_t *t, bool alt = false) { return {c, GlyphKind::Tamil, t, alt}; }
constexpr GlyphInfo preBase(std::uint8_t c, const char16_t *t) { return {c, GlyphKind::PreBase, t, false}; }
constexpr GlyphInfo postBase(std::uint8_t c, const char16_t *t, bool alt = false) { return {c, GlyphKind::PostBase, t, alt}; }

// One row per code, read off the layouts: the glyphs each key types, the forms
// each vowel key makes of a consonant, and the Remington compositions.
//
// Where several codes show the same letter, the one the phonetic layout types
// for it is written when converting from Unicode; the others are marked
// Alternate (the Remington-only a-form 34 of ஞ, the extra bare consonants 156
// and 183 of க், 236 of த், 237 of வ், 238 of ப், the Remington long u 154 of வ
// and long i 224 of ஜ). Of the signs, 37 and 94 are the u and long u signs
// the phonetic layout writes; the Remington 91 and 123 and the stroke 125 are
// alternates (125 is still written after a one-glyph u form). For ப் both 168 ("b") and 238 ("p") are phonetic;
// 168 is kept because the Remington layout types it too.
//
// Two shapes do double duty: 115 is the letter ள and also the au length mark
// after 98 and an a-form; 104, the aa sign, is the body the Remington layout
// turns into ர் ரி ரீ. The conversion reads them by their context.
//
// The phonetic layout moves six punctuation keys to other codes, because 44
// and the other keys' own codes hold Tamil letters: "," types 46, "." 47,
// "/" 45, "-" 126, "'" 64 and "!" 42. Those codes show the mark the key
// means. The codes that ";" (40) and ">" (43) type are also typed by the "("
// and "+" keys, which pass unchanged, so they keep their own character.
constexpr std::array<GlyphInfo, 256> kInventory = {{
    unknown(0),
    unknown(1),
    unknown(2),
    unknown(3),
    unknown(4),
    unknown(5),
    unknown(6),
    unknown(7),
    unknown(8),
    control(9),  // tab
    control(10),  // line feed: a paragraph break
    unknown(11),
    unknown(12),
    control(13),  // carriage return
    unknown(14),
    unknown(15),
    unknown(16),
    unknown(17),
    unknown(18),
    unknown(19),
    unknown(20),
    unknown(21),
    unknown(22),
    unknown(23),
    unknown(24),
    unknown(25),
    unknown(26),
    unknown(27),
    unknown(28),
    unknown(29),
    unknown(30),
    unknown(31),
    latin(32),  // " " typed as itself by both layouts
    tamil(33, u"ஸ"),  // a-form of 180
    tamil(34, u"ஞ", Alternate),  // Remington a-form: 34 ";" gives 163, "p" 187, "P" 210; the phonetic a-form is 147
    latin(35),  // "#" no Tamil meaning; the Remington layout types it as itself
    tamil(36, u"ஜ"),  // a-form of 178
    postBase(37, u"ு"),  // u sign after 36, 92, 33, 81, 124 and 102
    tamil(38, u"ணு"),  // u form of 165
    tamil(39, u"ங"),  // a-form of 161
    latin(40),  // "(" the phonetic layout passes "(" unchanged
    latin(41),  // ")" the phonetic layout passes ")" unchanged
    punctuation(42, u"!"),  // the phonetic "!" (the "*" key, passed unchanged, types it too)
    latin(43),  // "+" the phonetic layout passes "+" unchanged
    tamil(44, u"இ"),  // "i"
    punctuation(45, u"/"),  // the phonetic "/"
    punctuation(46, u","),  // the phonetic ","
    punctuation(47, u"."),  // the phonetic "."
    latin(48),  // "0" typed as itself by both layouts
    latin(49),  // "1" typed as itself by both layouts
    latin(50),  // "2" typed as itself by both layouts
    latin(51),  // "3" typed as itself by both layouts
    latin(52),  // "4" typed as itself by both layouts
    latin(53),  // "5" typed as itself by both layouts
    latin(54),  // "6" typed as itself by both layouts
    latin(55),  // "7" typed as itself by both layouts
    latin(56),  // "8" typed as itself by both layouts
    latin(57),  // "9" typed as itself by both layouts
    unknown(58),
    postBase(59, u"்"),  // virama: the Remington ";" makes the bare form of 23 a-forms
    tamil(60, u"ஈ"),  // "e" after 118 ("ee")
    tamil(61, u"ஞு"),  // u form of 163
    unknown(62),
    latin(63),  // "?" the phonetic layout passes "?" unchanged
    punctuation(64, u"'"),  // the phonetic "'"
    unknown(65),
    unknown(66),
    tamil(67, u"ஊ"),  // "o" after 120 ("oo")
    tamil(68, u"னு"),  // u form of 177
    tamil(69, u"நு"),  // u form of 167
    tamil(70, u"கு"),  // u form of 232
    tamil(71, u"ழு"),  // u form of 174
    tamil(72, u"ழ"),  // a-form of 174
    tamil(73, u"ஐ"),  // "i" after 109
    tamil(74, u"து"),  // u form of 166
    tamil(75, u"மு"),  // u form of 169
    tamil(76, u"டு"),  // u form of 164
    tamil(77, u"ஆ"),  // "a" after 109
    tamil(78, u"சூ"),  // long u form: "o" after 98 114 104
    tamil(79, u"டீ"),  // long i form: "e" after 98 108
    postBase(80, u"ீ"),  // long i sign: the Remington "P" makes the long i forms
    tamil(81, u"ஹ"),  // a-form of 181
    tamil(82, u"சு"),  // u form of 162
    tamil(83, u"ளு"),  // u form of 175
    tamil(84, u"கூ"),  // long u form: "o" after 98 102 104
    tamil(85, u"ரு"),  // u form of 171
    tamil(86, u"ஏ"),  // "E"
    tamil(87, u"று"),  // u form of 176
    tamil(88, u"ஓ"),  // "O"
    tamil(89, u"லு"),  // u form of 172
    unknown(90),
    postBase(91, u"ு", Alternate),  // u sign: the Remington "[" makes the u forms of 39, 103, 97, 116
    tamil(92, u"ஷ"),  // a-form of 179
    unknown(93),
    postBase(94, u"ூ"),  // long u sign after 36, 92, 33, 81, 124
    tamil(95, u"ஸ்ரீ"),  // "S" "h" "r" "i": 179 171 then "i"
    tamil(96, u"ஃ"),  // aytham: "f" types 96 168
    tamil(97, u"ய"),  // a-form of 170
    preBase(98, u"ெ"),  // e sign, before the a-form
    tamil(99, u"உ"),  // "u"
    tamil(100, u"ன"),  // a-form of 177
    tamil(101, u"ந"),  // a-form of 167
    tamil(102, u"க"),  // a-form of 232
    tamil(103, u"ப"),  // a-form of 168
    postBase(104, u"ா"),  // aa sign, after the a-form; last glyph of the o forms
    preBase(105, u"ை"),  // ai sign, before the a-form
    tamil(106, u"த"),  // a-form of 166
    tamil(107, u"ம"),  // a-form of 169
    tamil(108, u"ட"),  // a-form of 164
    tamil(109, u"அ"),  // "a"
    preBase(110, u"ே"),  // long e sign, before the a-form
    tamil(111, u"டி"),  // i form of 164
    postBase(112, u"ி"),  // i sign: the Remington "p" makes the i forms; the backslash key lengthens it to 80
    tamil(113, u"னூ"),  // long u form: "o" after 98 100 104
    tamil(114, u"ச"),  // a-form of 162
    tamil(115, u"ள"),  // a-form of 175
    tamil(116, u"வ"),  // a-form of 231
    tamil(117, u"ர"),  // a-form of 171
    tamil(118, u"எ"),  // "e"
    tamil(119, u"ற"),  // a-form of 176
    tamil(120, u"ஒ"),  // "o"
    tamil(121, u"ல"),  // a-form of 172
    tamil(122, u"ண"),  // a-form of 165
    postBase(123, u"ூ", Alternate),  // long u sign: the Remington "{" makes the long u forms of 39, 103, 97, 116
    tamil(124, u"க்ஷ"),  // a-form of 182
    postBase(125, u"ூ", Alternate),  // long u stroke: after a one-glyph u form it makes the long u
    punctuation(126, u"-"),  // the phonetic "-" (the "~" key, passed unchanged, types it too)
    unknown(127),
    unknown(128),
    unknown(129),
    tamil(130, u"ரூ"),  // long u form: "o" after 98 117 104
    tamil(131, u"ழூ"),  // long u form: "o" after 98 72 104
    tamil(132, u"ளூ"),  // long u form: "o" after 98 115 104
    unknown(133),
    tamil(134, u"ஙு"),  // u form of 161
    tamil(135, u"பு"),  // u form of 168
    tamil(136, u"யு"),  // u form of 170
    tamil(137, u"வு"),  // u form of 231
    unknown(138),
    unknown(139),
    unknown(140),
    unknown(141),
    unknown(142),
    unknown(143),
    unknown(144),
    unknown(145),
    unknown(146),
    tamil(147, u"ஞ"),  // a-form of 163
    unknown(148),
    unknown(149),
    tamil(150, u"வூ"),  // long u form: "o" after 98 116 104
    unknown(151),
    tamil(152, u"பூ"),  // long u form: "o" after 98 103 104
    tamil(153, u"யூ"),  // long u form: "o" after 98 97 104
    tamil(154, u"வூ", Alternate),  // Remington 116 "{"; the phonetic long u form of 116 is 150
    tamil(155, u"ஙூ"),  // long u form: "o" after 98 39 104
    tamil(156, u"க்", Alternate),  // bare consonant typed by "K"; Remington 102 ";". The phonetic "k" types 232
    unknown(157),
    unknown(158),
    unknown(159),
    unknown(160),
    tamil(161, u"ங்"),  // bare consonant, typed by "N" "g"
    tamil(162, u"ச்"),  // bare consonant, typed by "S"
    tamil(163, u"ஞ்"),  // bare consonant, typed by "N" "j"
    tamil(164, u"ட்"),  // bare consonant, typed by "T"
    tamil(165, u"ண்"),  // bare consonant, typed by "N"
    tamil(166, u"த்"),  // bare consonant, typed by "t"
    tamil(167, u"ந்"),  // bare consonant, typed by "n"
    tamil(168, u"ப்"),  // bare consonant, typed by "b"
    tamil(169, u"ம்"),  // bare consonant, typed by "m"
    tamil(170, u"ய்"),  // bare consonant, typed by "y"
    tamil(171, u"ர்"),  // bare consonant, typed by "r"
    tamil(172, u"ல்"),  // bare consonant, typed by "l"
    unknown(173),
    tamil(174, u"ழ்"),  // bare consonant, typed by "z" "h"
    tamil(175, u"ள்"),  // bare consonant, typed by "L"
    tamil(176, u"ற்"),  // bare consonant, typed by "R"
    tamil(177, u"ன்"),  // bare consonant, typed by "n" "h"
    tamil(178, u"ஜ்"),  // bare consonant, typed by "j"
    tamil(179, u"ஷ்"),  // bare consonant, typed by "s" "h"
    tamil(180, u"ஸ்"),  // bare consonant, typed by "s"
    tamil(181, u"ஹ்"),  // bare consonant, typed by "h"
    tamil(182, u"க்ஷ்"),  // bare consonant, typed by "k" "s" "h"
    tamil(183, u"க்", Alternate),  // bare consonant typed by "c", "C", "|", first glyph of "x"; "k" types 232
    tamil(184, u"கி"),  // i form of 232
    tamil(185, u"ஙி"),  // i form of 161
    tamil(186, u"சி"),  // i form of 162
    tamil(187, u"ஞி"),  // i form of 163
    tamil(188, u"ணி"),  // i form of 165
    tamil(189, u"தி"),  // i form of 166
    tamil(190, u"நி"),  // i form of 167
    tamil(191, u"பி"),  // i form of 168
    tamil(192, u"மி"),  // i form of 169
    tamil(193, u"யி"),  // i form of 170
    tamil(194, u"ரி"),  // i form of 171
    tamil(195, u"லி"),  // i form of 172
    tamil(196, u"வி"),  // i form of 231
    tamil(197, u"ழி"),  // i form of 174
    tamil(198, u"ளி"),  // i form of 175
    tamil(199, u"றி"),  // i form of 176
    tamil(200, u"னி"),  // i form of 177
    tamil(201, u"ஜி"),  // i form of 178
    tamil(202, u"ஷி"),  // i form of 179
    tamil(203, u"ஸி"),  // i form of 180
    tamil(204, u"ஹி"),  // i form of 181
    tamil(205, u"க்ஷி"),  // i form of 182
    unknown(206),
    tamil(207, u"கீ"),  // long i form: "e" after 98 102
    tamil(208, u"ஙீ"),  // long i form: "e" after 98 39
    tamil(209, u"சீ"),  // long i form: "e" after 98 114
    tamil(210, u"ஞீ"),  // long i form: "e" after 98 147
    tamil(211, u"ணீ"),  // long i form: "e" after 98 122
    tamil(212, u"தீ"),  // long i form: "e" after 98 106
    tamil(213, u"நீ"),  // long i form: "e" after 98 101
    tamil(214, u"பீ"),  // long i form: "e" after 98 103
    tamil(215, u"மீ"),  // long i form: "e" after 98 107
    tamil(216, u"யீ"),  // long i form: "e" after 98 97
    tamil(217, u"ரீ"),  // long i form: "e" after 98 117
    tamil(218, u"லீ"),  // long i form: "e" after 98 121
    tamil(219, u"வீ"),  // long i form: "e" after 98 116
    tamil(220, u"ழீ"),  // long i form: "e" after 98 72
    tamil(221, u"ளீ"),  // long i form: "e" after 98 115
    tamil(222, u"றீ"),  // long i form: "e" after 98 119
    tamil(223, u"னீ"),  // long i form: "e" after 98 100
    tamil(224, u"ஜீ", Alternate),  // Remington 36 "P"; the phonetic long i form (98 36 "e") is 225
    tamil(225, u"ஜீ"),  // long i form: "e" after 98 36
    tamil(226, u"ஷீ"),  // long i form: "e" after 98 92
    tamil(227, u"ஸீ"),  // long i form: "e" after 98 33
    tamil(228, u"ஹீ"),  // long i form: "e" after 98 81
    tamil(229, u"க்ஷீ"),  // long i form: "e" after 98 124
    unknown(230),
    tamil(231, u"வ்"),  // bare consonant, typed by "v"
    tamil(232, u"க்"),  // bare consonant, typed by "k"
    tamil(233, u"டூ"),  // long u form: "o" after 98 108 104
    tamil(234, u"மூ"),  // long u form: "o" after 98 107 104
    unknown(235),
    tamil(236, u"த்", Alternate),  // Remington 106 ";" and 106 ":"; the phonetic "t" types 166
    tamil(237, u"வ்", Alternate),  // Remington 116 ";", phonetic "_"; "v" types 231
    tamil(238, u"ப்", Alternate),  // bare consonant typed by "p"; same forms as 168, which both layouts type
    unknown(239),
    unknown(240),
    unknown(241),
    unknown(242),
    unknown(243),
    unknown(244),
    unknown(245),
    unknown(246),
    unknown(247),
    unknown(248),
    unknown(249),
    unknown(250),
    unknown(251),
    unknown(252),
    unknown(253),
    unknown(254),
    unknown(255),

}};

constexpr bool rowsInCodeOrder()
{
    for (std::size_t i = 0; i < kInventory.size(); ++i) {
        if (kInventory[i].code != i)
            return false;
    }
    return true;
}
static_assert(rowsInCodeOrder(), "one row per glyph code, in code order");

} // namespace

const std::array<GlyphInfo, 256> &glyphInventory() { return kInventory; }

QString glyphMeaning(std::uint8_t code)
{
    const GlyphInfo &info = kInventory[code];
    switch (info.kind) {
    case GlyphKind::Latin:
        return QString(glyphToChar(code));
    case GlyphKind::Tamil:
    case GlyphKind::PreBase:
    case GlyphKind::PostBase:
    case GlyphKind::Punctuation:
        return QString::fromUtf16(info.text);
    case GlyphKind::Unknown:
    case GlyphKind::Control:
        break;
    }
    return QString();
}

const char *glyphKindName(GlyphKind kind)
{
    switch (kind) {
    case GlyphKind::Tamil: return "tamil";
    case GlyphKind::PreBase: return "prebase";
    case GlyphKind::PostBase: return "postbase";
    case GlyphKind::Latin: return "latin";
    case GlyphKind::Punctuation: return "punctuation";
    case GlyphKind::Unknown:
    case GlyphKind::Control:
        break;
    }
    return "unknown";
}

} // namespace tamil
