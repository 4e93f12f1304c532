#pragma once
// A real text control with Tamil typing on, typing through the real routing.
#include "input/KeyRouting.h"
#include "inputstate/clsCommon.h"
#include "platform/TextControl.h"
#include "support/GlyphText.h"

struct TypingFixture {
    explicit TypingFixture(Layout layout = Layout::Phonetic) : layout(layout)
    {
        clsCommon::instance().LangFlag = clsCommon::kTamil;
        control.setKeyPressHandler(
            [this](platform::KeyCode &key) { KeyRouting::instance().route(control, key, this->layout); });
    }

    // Replaces the text with glyph codes and puts the caret (and selection).
    void start(const QString &codes, int caret = -1, int selection = 0)
    {
        control.setPlainText(glyphs(codes));
        control.SetSelStart(caret < 0 ? control.textLength() : caret);
        control.SetSelLength(selection);
    }

    // Types each character of `keys` as one key; "\n" is Enter, "\b" Backspace.
    void type(const QString &keys)
    {
        for (QChar ch : keys) {
            if (ch == QChar(u'\n'))
                control.typeKey(13);
            else
                control.typeKey(platform::KeyCode(tamil::charToGlyph(ch)));
        }
    }

    QString codes() const { return codesOf(control.Text()); }

    Layout layout;
    platform::TextControl control;
};
