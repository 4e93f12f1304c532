/*
 * Sends a typed key to the Remington or the phonetic engine, or to neither. The two entry points
 * differ in where the layout comes from, the option buttons or the stored setting; both end in
 * route, which can also be called directly. Unless the language flag says Tamil, the key stays as
 * typed.
 */
#include "input/KeyRouting.h"
#include "input/clsRemington.h"
#include "phonetic/clsRomanised.h"
#include "platform/SettingsStore.h"

Layout layoutFromSetting(const QString &value)
{
    // The comparison is exact, so "rem" in small letters gives None.
    if (value == QLatin1String("Rem"))
        return Layout::Remington;
    if (value == QLatin1String("Rom"))
        return Layout::Phonetic;
    return Layout::None;
}

KeyRouting::KeyRouting(clsCommon &common, clsRomanised &phonetic, const clsRemington &remington)
    : common_(common), phonetic_(phonetic), remington_(remington)
{
}

KeyRouting &KeyRouting::instance()
{
    static KeyRouting routing(clsCommon::instance(), clsRomanised::instance(), clsRemington::instance());
    return routing;
}

void KeyRouting::routeDocumentKey(platform::EditTarget &target, platform::KeyCode &key,
                                  bool remingtonSelected, bool typeSpeakSelected)
{
    if (common_.LangFlag != clsCommon::kTamil)
        return;
    // Remington wins if both flags are set.
    const Layout layout = remingtonSelected ? Layout::Remington
        : typeSpeakSelected                 ? Layout::Phonetic
                                            : Layout::None;
    route(target, key, layout);
}

void KeyRouting::routeBoxKey(platform::EditTarget &target, platform::KeyCode &key,
                             const platform::SettingsStore &settings)
{
    if (common_.LangFlag != clsCommon::kTamil)
        return;
    route(target, key, layoutFromSetting(settings.GetSetting(QStringLiteral("Layout"), QStringLiteral("Rom"))));
}

void KeyRouting::route(platform::EditTarget &target, platform::KeyCode &key, Layout layout)
{
    if (common_.LangFlag != clsCommon::kTamil)
        return;
    switch (layout) {
    case Layout::Remington:
        // The key becomes 0 when the engine has written the text itself, which leaves the caller
        // no character to type.
        key = remington_.KeyPress(target, key).value_or(0);
        break;
    case Layout::Phonetic:
        phonetic_.KeyPress(target, key);
        break;
    case Layout::None:
        break;
    }
}
