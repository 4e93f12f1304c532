#pragma once
// GLOBAL: the formatting and editing commands on the active document. Menus,
// toolbar buttons, shortcuts and the pop-up menu all come through here.
#include <QString>

namespace platform {
class CommonDialog;
class TextControl;
} // namespace platform

namespace formatting {

enum class Toggle { Bold, Italic, Underline, StrikeThru };
enum class Source { Menu, Button };

// Reads the property and writes its opposite; a mixed selection becomes "on".
void toggle(platform::TextControl *doc, Toggle which);
void setStrikeThru(platform::TextControl *doc, bool on);
// 0 left, 1 right, 2 centre, 3 justify.
void setAlignment(platform::TextControl *doc, int code);
// 1 left, 2 right, 3 centre, 4 decimal.
void setTabType(platform::TextControl *doc, int type);

// The colour dialog, then the colour to the text or its background. A
// cancelled dialog changes nothing.
void textColour(platform::TextControl *doc, platform::CommonDialog &dialog);
void textBackground(platform::TextControl *doc, platform::CommonDialog &dialog, Source source);
void fonts(platform::TextControl *doc);

void undo(platform::TextControl *doc);
void redo(platform::TextControl *doc);
void cut(platform::TextControl *doc);
void copy(platform::TextControl *doc);
void paste(platform::TextControl *doc);
void pasteAsUnicode(platform::TextControl *doc);
void selectAll(platform::TextControl *doc);
void clearSelection(platform::TextControl *doc);

} // namespace formatting
