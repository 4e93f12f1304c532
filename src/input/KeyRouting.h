#pragma once
// Routes a key typed into an edit target to the layout engine in force.
#include "inputstate/clsCommon.h"
#include "platform/EditTarget.h"
#include "platform/KeyCode.h"

#include <QString>

namespace platform {
class SettingsStore;
}
class clsRomanised;
class clsRemington;

enum class Layout { None, Phonetic, Remington };

// "Rom" is the phonetic layout and "Rem" the Remington; anything else is none.
Layout layoutFromSetting(const QString &value);

class KeyRouting {
public:
    KeyRouting(clsCommon &common, clsRomanised &phonetic, const clsRemington &remington);
    // The shared engines.
    static KeyRouting &instance();

    // A key in a document: the layout comes from the layout option buttons.
    void routeDocumentKey(platform::EditTarget &target, platform::KeyCode &key,
                          bool remingtonSelected, bool typeSpeakSelected);
    // A key in the hidden box or a find box: the layout is the stored
    // "Layout" setting, read at this very key press.
    void routeBoxKey(platform::EditTarget &target, platform::KeyCode &key,
                     const platform::SettingsStore &settings);

    void route(platform::EditTarget &target, platform::KeyCode &key, Layout layout);

private:
    clsCommon &common_;
    clsRomanised &phonetic_;
    const clsRemington &remington_;
};
