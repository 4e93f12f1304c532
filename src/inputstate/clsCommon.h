#pragma once
// The input state every window shares: the typing language.
#include <QVariant>

class clsCommon {
public:
    enum Language : int { kNone = 0, kTamil = 2, kEnglish = 3 };

    // The one instance, created on first use.
    static clsCommon &instance()
    {
        static clsCommon common;
        return common;
    }

    // 2 = Tamil typing, 3 = English; 0 until start-up makes the first choice.
    // Written only by the Tamil and English option buttons.
    int LangFlag = kNone;
    // "FindR" once Find and Replace has opened the find dialog.
    QVariant FindFlag;
};
