// "o" and "O": the o forms, the long u forms ("oo") and the long o forms.
#include "phonetic/PhoneticTables.h"
#include "phonetic/WordStart.h"
#include "phonetic/clsRomanised.h"

using namespace phonetic;
using namespace phonetic::caret;
using platform::EditTarget;

void clsRomanised::Osolu(EditTarget &target)
{
    const int g = previousGlyph();
    if (target.SelStart() == 0 || g == kNone || g == kSpace) {
        insert(target, {120});
    } else if (const BareConsonant *c = findBareConsonant(g)) {
        replacePrevious(target, {98, c->aForm, 104});
    } else if (g == 104) {
        // The first o left three glyphs, 98, the a form and 104, and findLongU needs them
        // together. With a caret below 3 there are not enough to select.
        if (target.SelStart() >= 3) {
            if (const Composition *c = findLongU(selectLast(target, 3))) {
                target.SetSelText(c->result.text());
            } else {
                // Nothing matched, so the selection is dropped first, or the 120 would overwrite
                // the three glyphs.
                restoreCaret(target, 3);
                insert(target, {120});
            }
        } else {
            insert(target, {120});
        }
    } else if (g == 120) {
        // A second o after a lone 120 turns it into 67 instead of adding a glyph.
        replacePrevious(target, {67});
    } else {
        insert(target, {120});
    }
}

void clsRomanised::BadaOSolu(EditTarget &target)
{
    const int g = previousGlyph();
    if (startsWord(g)) {
        insert(target, {88});
    } else if (const BareConsonant *c = findBareConsonant(g)) {
        replacePrevious(target, {110, c->aForm, 104});
    } else {
        insert(target, {88});
    }
}
