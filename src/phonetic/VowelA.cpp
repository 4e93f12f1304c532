// "a" and "i": the a-form, the aa sign, the i forms and the ai form.
#include "phonetic/PhoneticTables.h"
#include "phonetic/WordStart.h"
#include "phonetic/clsRomanised.h"
#include "platform/Messages.h"

using namespace phonetic;
using namespace phonetic::caret;
using platform::ControlError;
using platform::EditTarget;

namespace {

// "a" after 232 or 168: with the right glyph before it, the pair joins.
void joinPairOrReplace(EditTarget &target, const GlyphSeq &pair, const GlyphSeq &joined,
                       std::uint8_t alone)
{
    // For 232 the pair 167 232 joins into 161; after any other glyph only the 232 changes, to 102,
    // and the glyph before it stays.
    if (target.SelStart() >= 2) {
        if (pair.matches(selectLast(target, 2))) {
            target.SetSelText(joined.text());
        } else {
            // The failed match left both glyphs selected, so the selection is narrowed before
            // writing.
            narrowToPrevious(target);
            target.SetSelText(GlyphSeq(alone).text());
        }
    } else if (target.SelStart() == 1) {
        replacePrevious(target, {alone});
    }
}

// "a" after 181 ("h"), which may close a cluster typed with "h".
void aAfterHa(EditTarget &target)
{
    // Read before anything is selected, because selecting moves SelStart and the positions below
    // are counted from the original caret.
    const int caret = target.SelStart();
    if (caret == 1) {
        replacePrevious(target, {81});
        return;
    }
    const QString pair = selectLast(target, 2);
    if (const Composition *c = findHaPair(pair)) {
        target.SetSelText(c->result.text());
        return;
    }
    // Only 108 181 and 181 181 are replaced as a whole. For other pairs without a table row just
    // the 181 turns into 81.
    const bool doubled = GlyphSeq(108, 181).matches(pair) || GlyphSeq(181, 181).matches(pair);
    if (!doubled) {
        target.SetSelLength(0);
        narrowToPrevious(target);
        target.SetSelText(GlyphSeq(81).text());
        return;
    }
    // A third glyph can decide the result: 183 181 181 becomes 114 104, and 232 108 181 becomes
    // 124.
    if (caret >= 3) {
        // The three glyphs just before the caret.
        target.SetSelStart(caret - 3);
        target.SetSelLength(3);
        const QString three = target.SelText();
        if (GlyphSeq(183, 181, 181).matches(three)) {
            target.SetSelText(GlyphSeq(114, 104).text());
            return;
        }
        if (GlyphSeq(232, 108, 181).matches(three)) {
            target.SetSelText(GlyphSeq(124).text());
            return;
        }
        // Back to the last two glyphs, or the write below would also remove the third one.
        target.SetSelStart(caret - 2);
        target.SetSelLength(2);
    }
    target.SetSelText(GlyphSeq(81).text());
}

} // namespace

// The order of the tests matters. 232, 168 and 181 also have rows in the bare consonant table, so
// their special cases must come first or the pairs would never be joined. As a plain case, 161
// becomes 39 on the first "a", and the second adds 104 after it.
void clsRomanised::aSolu(EditTarget &target)
{
    const int g = previousGlyph();
    if (target.SelStart() == 0 || startsWord(g)) {
        insert(target, {109});
        return;
    }
    // No a-form exists for 239: the key writes nothing.
    if (g == 239)
        return;
    if (g == 232) {
        joinPairOrReplace(target, {167, 232}, {161}, 102);
        return;
    }
    if (g == 168) {
        joinPairOrReplace(target, {96, 168}, {96, 103}, 103);
        return;
    }
    if (g == 181) {
        aAfterHa(target);
        return;
    }
    if (const BareConsonant *c = findBareConsonant(g)) {
        replacePrevious(target, {c->aForm});
        return;
    }
    if (isAForm(g)) {
        insert(target, {104});
        return;
    }
    // A second "a" after a standalone 109 turns it into 77 instead of adding another glyph.
    if (g == 109) {
        replacePrevious(target, {77});
        return;
    }
    insert(target, {109});
}

void clsRomanised::ISolu(EditTarget &target)
{
    // This routine reports its own failures and lets the key be swallowed.
    try {
        const int g = previousGlyph();
        if (target.SelStart() == 0 || g == kSpace || g == kLineFeed) {
            insert(target, {44});
            return;
        }
        // Tested before the consonant table, whose row for 171 knows only 194: here 179 171
        // becomes 95 as a pair, and 171 after anything else becomes 194.
        if (g == 171) {
            if (target.SelStart() >= 2) {
                if (GlyphSeq(179, 171).matches(selectLast(target, 2))) {
                    target.SetSelText(GlyphSeq(95).text());
                } else {
                    narrowToPrevious(target);
                    target.SetSelText(GlyphSeq(194).text());
                }
            } else if (target.SelStart() == 1) {
                replacePrevious(target, {194});
            }
            return;
        }
        if (const BareConsonant *c = findBareConsonant(g)) {
            replacePrevious(target, {c->iForm});
            return;
        }
        if (isAForm(g)) {
            // The sign 105 is written in front of the glyph it belongs to, so 39 becomes 105 39.
            // The cast loses nothing, since isAForm accepts only values that fit a byte.
            replacePrevious(target, {105, std::uint8_t(g)});
            return;
        }
        if (g == 109) {
            replacePrevious(target, {73});
            return;
        }
        // Reached when no rule applies; the standalone 44 is added and the glyph before it stays
        // as it was.
        insert(target, {44});
    } catch (const ControlError &error) {
        // Edits made before the failure are not undone. In aSolu, which has no such handler, a
        // ControlError passes on to the caller.
        platform::MsgBox(error.description, platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                         QStringLiteral("Error"));
    }
}
