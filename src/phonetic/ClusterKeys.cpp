// "h", "j", "g" and the backslash key: consonants that depend on the glyph before.
#include "phonetic/PhoneticTables.h"
#include "phonetic/clsRomanised.h"

using namespace phonetic;
using namespace phonetic::caret;
using platform::EditTarget;

// 180 is handled apart from the table because its result depends on the glyph before it: 232 180
// becomes 182, while any other 180 becomes 179. A glyph with no rule gets 181 inserted after it.
void clsRomanised::hSolu(EditTarget &target)
{
    const int g = previousGlyph();
    if (const Composition *c = findHCluster(g)) {
        replacePrevious(target, c->result);
    } else if (g == 180) {
        if (target.SelStart() == 1) {
            replacePrevious(target, {179});
        } else if (GlyphSeq(232, 180).matches(selectLast(target, 2))) {
            target.SetSelText(GlyphSeq(182).text());
        } else {
            // Both glyphs are still selected; the selection shrinks to the 180 so that the glyph
            // in front of it survives.
            target.SetSelLength(0);
            narrowToPrevious(target);
            target.SetSelText(GlyphSeq(179).text());
        }
    } else {
        insert(target, {181});
    }
}

void clsRomanised::jSolu(EditTarget &target)
{
    if (previousGlyph() == 165)
        replacePrevious(target, {163});
    else
        insert(target, {178});
}

void clsRomanised::gSolu(EditTarget &target)
{
    if (previousGlyph() == 165)
        replacePrevious(target, {161});
    else
        insert(target, {232});
}

void clsRomanised::LysKey(EditTarget &target)
{
    if (target.SelStart() == 0)
        return;
    rtfSelLast(target);
    const QString selected = target.SelText();
    // Anything but a single selected character gives -1, which matches no table row and so ends in
    // Keep.
    const int glyph = selected.size() == 1 ? tamil::charToGlyph(selected.at(0)) : -1;
    std::uint8_t other = 0;
    switch (altActionFor(glyph, &other)) {
    case AltAction::Replace:
        target.SetSelText(GlyphSeq(other).text());
        break;
    case AltAction::Delete:
        target.SetSelText(QString());
        break;
    case AltAction::AppendMark:
        // The selection is overwritten, so the glyph is written again with its mark: 60 becomes 60
        // 126.
        target.SetSelText(GlyphSeq(std::uint8_t(glyph), other).text());
        break;
    case AltAction::AppendMarkAfterCaret:
        rtfDeSel(target);
        insert(target, {other});
        break;
    case AltAction::Keep:
        // Dropping the selection keeps the next key from overwriting the glyph.
        rtfDeSel(target);
        break;
    }
}
