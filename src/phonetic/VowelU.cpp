// "u" and "U": the u forms and the au form.
#include "phonetic/GuardedTarget.h"
#include "phonetic/PhoneticTables.h"
#include "phonetic/WordStart.h"
#include "phonetic/clsRomanised.h"

using namespace phonetic;
using namespace phonetic::caret;
using platform::EditTarget;

void clsRomanised::uSolu(EditTarget &control)
{
    // Every failed operation is skipped and the next one runs.
    GuardedTarget target(control);
    const int g = previousGlyph();
    if (startsWord(g)) {
        insert(target, {99});
    } else if (g == 109) {
        replacePrevious(target, {120, 115});
    } else if (const BareConsonant *c = findBareConsonant(g)) {
        replacePrevious(target, c->uForm);
    } else if (isAForm(g)) {
        replacePrevious(target, {98, std::uint8_t(g), 115});
    } else {
        insert(target, {99});
    }
}

void clsRomanised::BadaUSolu(EditTarget &target)
{
    int g = previousGlyph();
    if (g == 90) {
        // The 99 goes over the glyph before the 90; when the 90 opens the
        // text there is none, and the 99 goes in at the caret.
        if (target.SelStart() >= 2) {
            rtfSelLast(target);
            rtfSelLast(target);
        }
        insert(target, {99});
        return;
    }
    if (startsWord(g)) {
        insert(target, {99});
    } else if (g == 106) {
        replacePrevious(target, {58});
    } else if (g == 119) {
        replacePrevious(target, {197});
        target.SetSelLength(0);
    } else if (g == 109) {
        insert(target, {197});
    } else if (g == 118) {
        insert(target, {169});
    } else {
        insert(target, {99});
    }
}
