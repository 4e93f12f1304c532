#pragma once
// The phonetic "Type as you speak" layout: a consonant key types the bare
// consonant, and a vowel or cluster key that follows rewrites the glyphs just
// before the caret. Works only through an EditTarget, so any control will do.
#include "inputstate/clsCommon.h"
#include "phonetic/GlyphSeq.h"
#include "platform/EditTarget.h"
#include "platform/KeyCode.h"

#include <QString>

class clsRomanised {
public:
    using EditTarget = platform::EditTarget;
    using KeyCode = platform::KeyCode;

    explicit clsRomanised(clsCommon &common = clsCommon::instance());

    // The one instance every edit target shares, created on first use.
    static clsRomanised &instance();

    // Handles one key in Tamil typing. Leaves in `key` the glyph code the
    // control is to type, or 0 when the key is swallowed.
    void KeyPress(EditTarget &target, KeyCode &key);

    // The previous glyph: the one just before the caret when the key arrived.
    QString SelChar;

    static void rtfSelLast(EditTarget &target);
    static void rtfDeSel(EditTarget &target);

    void aSolu(EditTarget &target);
    void ISolu(EditTarget &target);
    void uSolu(EditTarget &target);
    void BadaUSolu(EditTarget &target);
    void esolu(EditTarget &target);
    void BadaESolu(EditTarget &target);
    void Osolu(EditTarget &target);
    void BadaOSolu(EditTarget &target);
    void LysKey(EditTarget &target);

private:
    struct KeyRow;
    static const KeyRow *findKey(int key);
    // Runs one step of KeyPress; false when a failure ended the key press.
    bool runStep(void (clsRomanised::*routine)(EditTarget &), EditTarget &target);
    bool runInsert(const phonetic::GlyphSeq &glyphs, EditTarget &target);
    static bool reportFailure(const platform::ControlError &error);

    void hSolu(EditTarget &target);
    void jSolu(EditTarget &target);
    void gSolu(EditTarget &target);

    // The glyph code of SelChar: -1 when there is none, another negative
    // number for a character that is no glyph.
    int previousGlyph() const;

    clsCommon &common_;
};

// The caret operations the composition routines are made of.
namespace phonetic::caret {
using platform::EditTarget;

// Writes `glyphs` over the selection, or at the caret.
void insert(EditTarget &target, const GlyphSeq &glyphs);
// Selects the glyph before the caret and writes `glyphs` over it.
void replacePrevious(EditTarget &target, const GlyphSeq &glyphs);
// Selects the last `count` glyphs before the caret and returns them.
QString selectLast(EditTarget &target, int count);
// From a selection of the last `count` glyphs, back to the caret.
void restoreCaret(EditTarget &target, int count);
// From a selection of the last two glyphs, select only the second.
void narrowToPrevious(EditTarget &target);
} // namespace phonetic::caret
