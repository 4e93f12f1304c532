// "e" and "E": the e forms, the long i forms ("ee") and the long e forms.
#include "phonetic/PhoneticTables.h"
#include "phonetic/WordStart.h"
#include "phonetic/clsRomanised.h"

using namespace phonetic;
using namespace phonetic::caret;
using platform::EditTarget;

namespace {
// What "e" writes after an a-form that does not close a long i form.
std::uint8_t eAfterAForm(int aForm)
{
    switch (aForm) {
    case 39: return 208;
    case 147: return 210;
    default: return 118;
    }
}
} // namespace

void clsRomanised::esolu(EditTarget &target)
{
    const int g = previousGlyph();
    if (target.SelStart() == 0 || g == kNone) {
        insert(target, {118});
    } else if (g == 118) {
        replacePrevious(target, {60});
    } else if (const BareConsonant *c = findBareConsonant(g)) {
        replacePrevious(target, {98, c->aForm});
    } else if (isAForm(g)) {
        if (target.SelStart() >= 2) {
            if (const Composition *c = findLongI(selectLast(target, 2))) {
                target.SetSelText(c->result.text());
            } else {
                restoreCaret(target, 2);
                insert(target, {eAfterAForm(g)});
            }
        } else {
            insert(target, {118});
        }
    } else {
        insert(target, {118});
    }
}

void clsRomanised::BadaESolu(EditTarget &target)
{
    const int g = previousGlyph();
    if (startsWord(g)) {
        insert(target, {86});
    } else if (const BareConsonant *c = findBareConsonant(g)) {
        replacePrevious(target, {110, c->aForm});
    } else {
        insert(target, {86});
    }
}
