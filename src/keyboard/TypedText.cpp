/*
 * Types keys into a plain text target through private engines and returns the resulting glyph
 * text. Each key is turned into a code, offered to the routing, and then typed with whatever code
 * the routing left.
 */
#include "keyboard/TypedText.h"
#include "input/clsRemington.h"
#include "inputstate/clsCommon.h"
#include "phonetic/clsRomanised.h"
#include "platform/TextTarget.h"
#include "tamil/GlyphCodec.h"

namespace keyboard {
namespace {

// Engines of our own, so that a picture or a table never disturbs the
// language the editor is typing in.
struct Engines {
    // Without Tamil set, route would return at once and no layout would act.
    Engines() { common.LangFlag = clsCommon::kTamil; }
    // Declared before the engine and the routing, because both are built with a reference to it.
    clsCommon common;
    clsRomanised phonetic{common};
    clsRemington remington;
    KeyRouting routing{common, phonetic, remington};
};

Engines &engines()
{
    static Engines e;
    return e;
}

void typeOne(platform::TextTarget &target, Layout layout, QChar key)
{
    const int code = key == QChar(u'\n') ? 13 : key == QChar(u'\b') ? 8 : tamil::charToGlyph(key);
    // A character with no glyph code types nothing.
    if (code <= 0)
        return;
    platform::KeyCode typed = platform::KeyCode(code);
    // Must come before typeCode, since the layout may change the code or set it to 0 after writing
    // the text itself.
    engines().routing.route(target, typed, layout);
    target.typeCode(typed);
}

} // namespace

QString typeKeys(Layout layout, const QString &keys)
{
    platform::TextTarget target;
    for (QChar key : keys)
        typeOne(target, layout, key);
    return target.Text();
}

QString typeKeyAfter(Layout layout, const QString &before, QChar key)
{
    platform::TextTarget target(before);
    typeOne(target, layout, key);
    return target.Text();
}

} // namespace keyboard
