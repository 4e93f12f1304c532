/*
 * Turns one key press into Tamil glyphs in an edit target. KeyPress stores the character before
 * the caret in SelChar, finds the key's row in a fixed table and acts on it: a composition routine
 * or an insert edits the text at once, while a plain consonant only changes the key code for the
 * control to type. The routines read SelChar through previousGlyph, so it must be set before they
 * run. The caret helpers at the end edit by moving the selection and writing over it, and
 * reportFailure decides what a ControlError on the way does to the key press.
 */
#include "phonetic/clsRomanised.h"
#include "platform/Messages.h"

#include <algorithm>
#include <array>

using platform::ControlError;
using platform::EditTarget;
using platform::KeyCode;
using phonetic::GlyphSeq;

// What one key does.
struct clsRomanised::KeyRow {
    enum Action : std::uint8_t {
        Call,          // call the routine, then swallow the key
        SwallowThenCall, // swallow the key first, then call the routine
        Insert,        // write the glyphs, then swallow the key
        Swallow,       // nothing at all
        Type,          // type the glyph code instead of the key
    };
    char16_t key;
    Action action;
    void (clsRomanised::*routine)(EditTarget &);
    GlyphSeq glyphs;
};

const clsRomanised::KeyRow *clsRomanised::findKey(int key)
{
    using R = clsRomanised;
    using K = KeyRow;
    static constexpr KeyRow kKeys[] = {
        // Vowels and cluster keys: composition routines.
        {u'a', K::Call, &R::aSolu, {}},
        {u'A', K::SwallowThenCall, &R::aSolu, {}},
        {u'i', K::Call, &R::ISolu, {}},
        {u'I', K::Call, &R::ISolu, {}},
        {u'u', K::Call, &R::uSolu, {}},
        {u'U', K::Call, &R::BadaUSolu, {}},
        {u'e', K::Call, &R::esolu, {}},
        {u'E', K::SwallowThenCall, &R::BadaESolu, {}},
        {u'o', K::Call, &R::Osolu, {}},
        {u'O', K::Call, &R::BadaOSolu, {}},
        {u'h', K::Call, &R::hSolu, {}},
        {u'H', K::Call, &R::hSolu, {}},
        {u'j', K::Call, &R::jSolu, {}},
        {u'J', K::Call, &R::jSolu, {}},
        {u'g', K::Call, &R::gSolu, {}},
        {u'\\', K::SwallowThenCall, &R::LysKey, {}},
        // Keys that write two glyphs.
        {u'f', K::Insert, nullptr, {96, 168}},
        {u'F', K::Insert, nullptr, {96, 168}},
        {u'x', K::Insert, nullptr, {183, 180}},
        {u'X', K::Insert, nullptr, {183, 180}},
        {u'<', K::Swallow, nullptr, {}},
        // Consonants and punctuation typed as one glyph code.
        {u'r', K::Type, nullptr, {171}},
        {u'R', K::Type, nullptr, {176}},
        {u'y', K::Type, nullptr, {170}},
        {u'Y', K::Type, nullptr, {170}},
        {u'v', K::Type, nullptr, {231}},
        {u'V', K::Type, nullptr, {231}},
        {u'w', K::Type, nullptr, {231}},
        {u'W', K::Type, nullptr, {231}},
        {u'n', K::Type, nullptr, {167}},
        {u'N', K::Type, nullptr, {165}},
        {u'm', K::Type, nullptr, {169}},
        {u'M', K::Type, nullptr, {169}},
        {u'q', K::Type, nullptr, {232}},
        {u'Q', K::Type, nullptr, {232}},
        {u'G', K::Type, nullptr, {232}},
        {u'C', K::Type, nullptr, {183}},
        {u'S', K::Type, nullptr, {162}},
        {u'K', K::Type, nullptr, {156}},
        {u'z', K::Type, nullptr, {178}},
        {u'Z', K::Type, nullptr, {178}},
        {u'B', K::Type, nullptr, {168}},
        {u',', K::Type, nullptr, {46}},
        {u'\'', K::Type, nullptr, {64}},
        {u'.', K::Type, nullptr, {47}},
        {u'/', K::Type, nullptr, {45}},
        {u'-', K::Type, nullptr, {126}},
        {u'!', K::Type, nullptr, {42}},
        // The key look-up table.
        {u'b', K::Type, nullptr, {168}},
        {u'c', K::Type, nullptr, {183}},
        {u'd', K::Type, nullptr, {166}},
        {u'D', K::Type, nullptr, {164}},
        {u'k', K::Type, nullptr, {232}},
        {u'l', K::Type, nullptr, {172}},
        {u'L', K::Type, nullptr, {175}},
        {u'p', K::Type, nullptr, {238}},
        {u'P', K::Type, nullptr, {238}},
        {u's', K::Type, nullptr, {180}},
        {u't', K::Type, nullptr, {166}},
        {u'T', K::Type, nullptr, {164}},
        {u'>', K::Type, nullptr, {43}},
        {u'#', K::Type, nullptr, {152}},
        {u'[', K::Type, nullptr, {188}},
        {u']', K::Type, nullptr, {189}},
        {u'{', K::Type, nullptr, {191}},
        {u'}', K::Type, nullptr, {192}},
        {u'|', K::Type, nullptr, {183}},
        {u':', K::Type, nullptr, {37}},
        {u';', K::Type, nullptr, {40}},
        {u'"', K::Type, nullptr, {222}},
        {u'_', K::Type, nullptr, {237}},
        {u'=', K::Type, nullptr, {190}},
        {u'`', K::Type, nullptr, {122}},
        {u'&', K::Type, nullptr, {75}},
        {u'@', K::Type, nullptr, {132}},
    };
    // No row has a key of 0 or less, and 0 stands for a swallowed key.
    if (key <= 0)
        return nullptr;
    const auto it = std::find_if(std::begin(kKeys), std::end(kKeys),
                                 [key](const KeyRow &row) { return row.key == key; });
    // The table is static, so the pointer stays valid after the return. Upper and lower case are
    // separate rows: n gives 167 and N gives 165.
    return it == std::end(kKeys) ? nullptr : it;
}

clsRomanised::clsRomanised(clsCommon &common) : common_(common) {}

clsRomanised &clsRomanised::instance()
{
    static clsRomanised engine;
    return engine;
}

int clsRomanised::previousGlyph() const
{
    if (SelChar.isEmpty())
        return -1;
    const int glyph = tamil::charToGlyph(SelChar.at(0));
    // -2 keeps a character that is no glyph apart from -1, so startsWord does not take it for the
    // start of the text.
    return glyph >= 0 ? glyph : -2;
}

// True means KeyPress may go on as if the step had worked, so after failure 5 a Call key is still
// swallowed. False follows the message box and ends the key press, with a Call or Insert key left
// as it came.
bool clsRomanised::reportFailure(const ControlError &error)
{
    // Failure 5 (an argument out of range) abandons the step and nothing more.
    if (error.number == platform::kInvalidCall)
        return true;
    platform::MsgBox(error.description + QLatin1Char(' ') + QString::number(error.number),
                     platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    return false;
}

bool clsRomanised::runStep(void (clsRomanised::*routine)(EditTarget &), EditTarget &target)
{
    try {
        (this->*routine)(target);
        return true;
    } catch (const ControlError &error) {
        return reportFailure(error);
    }
}

bool clsRomanised::runInsert(const GlyphSeq &glyphs, EditTarget &target)
{
    try {
        phonetic::caret::insert(target, glyphs);
        return true;
    } catch (const ControlError &error) {
        return reportFailure(error);
    }
}

void clsRomanised::KeyPress(EditTarget &target, KeyCode &key)
{
    try {
        const int caret = target.SelStart();
        // With the caret at 5 this is character 4. At 0 nothing comes before it, and the empty
        // string makes previousGlyph return -1.
        SelChar = caret >= 1 ? QString(target.charAt(caret - 1)) : QString();
    } catch (const ControlError &error) {
        if (!reportFailure(error))
            return;
    }
    if (common_.LangFlag != clsCommon::kTamil)
        return;

    const KeyRow *row = findKey(key);
    if (!row)
        return;
    switch (row->action) {
    case KeyRow::Call:
        if (runStep(row->routine, target))
            key = 0;
        break;
    case KeyRow::SwallowThenCall:
        // Zeroed before the call, so the letter is not typed even when the routine fails with a
        // message.
        key = 0;
        runStep(row->routine, target);
        break;
    case KeyRow::Insert:
        if (runInsert(row->glyphs, target))
            key = 0;
        break;
    case KeyRow::Swallow:
        key = 0;
        break;
    case KeyRow::Type:
        // Nothing is written here: the control types the code left in the key, so r leaves 171.
        key = row->glyphs.glyph[0];
        break;
    }
}

// Caret 5 becomes a selection of one from 4. A second call starts from 4 and selects the glyph at
// 3, which is how BadaUSolu gets past the 90. There must be a glyph before the caret.
void clsRomanised::rtfSelLast(EditTarget &target)
{
    target.SetSelStart(target.SelStart() - 1);
    target.SetSelLength(1);
}

void clsRomanised::rtfDeSel(EditTarget &target)
{
    target.SetSelStart(target.SelStart() + 1);
    target.SetSelLength(0);
}

namespace phonetic::caret {

void insert(EditTarget &target, const GlyphSeq &glyphs)
{
    target.SetSelText(glyphs.text());
}

void replacePrevious(EditTarget &target, const GlyphSeq &glyphs)
{
    clsRomanised::rtfSelLast(target);
    target.SetSelText(glyphs.text());
}

// The caller must make sure that `count` glyphs exist, as Osolu does with its test for 3. Caret 7
// with a count of 3 gives a selection from 4.
QString selectLast(EditTarget &target, int count)
{
    target.SetSelStart(target.SelStart() - count);
    target.SetSelLength(count);
    return target.SelText();
}

void restoreCaret(EditTarget &target, int count)
{
    // SelStart is still the start of the selection, so 4 plus a count of 3 is the old caret at 7.
    target.SetSelLength(0);
    target.SetSelStart(target.SelStart() + count);
}

// A pair selected from 3 becomes a selection of one at 4, so the next insert leaves the first
// glyph alone.
void narrowToPrevious(EditTarget &target)
{
    target.SetSelStart(target.SelStart() + 1);
    target.SetSelLength(1);
}

} // namespace phonetic::caret
