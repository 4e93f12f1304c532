/*
 * Carries out formatting and editing commands on the document it is given, and does nothing when
 * that is null. Property changes run inside skipOnFailure, so a control that refuses one doesn't
 * disturb the caller. The colour commands first go through chooseColour, which tells a cancel from
 * a real failure, and then read the chosen colour from the dialog.
 */
#include "shell/Formatting.h"
#include "platform/CommonDialog.h"
#include "platform/ControlError.h"
#include "platform/Messages.h"
#include "platform/TextControl.h"

#include <QCursor>

using platform::ControlError;

namespace formatting {
namespace {

// An invalid value counts as off, which is why toggling a mixed selection turns the property on.
bool isOn(const QVariant &value) { return value.isValid() && value.toBool(); }

// Shows the colour dialog; false when the user cancelled it.
bool chooseColour(platform::CommonDialog &dialog)
{
    dialog.CancelError = true; // a cancel must be told apart from a choice
    try {
        dialog.ShowColor();
        return true;
    } catch (const ControlError &error) {
        if (error.number == platform::kCancelled)
            return false;
        // Failures other than a cancel are left to the caller: textColour skips them,
        // textBackground handles them itself.
        throw;
    }
}

} // namespace

void toggle(platform::TextControl *doc, Toggle which)
{
    if (!doc)
        return;
    platform::skipOnFailure([&] {
        switch (which) {
        case Toggle::Bold: doc->SetFontBold(!isOn(doc->FontBold())); break;
        case Toggle::Italic: doc->SetFontItalic(!isOn(doc->FontItalic())); break;
        case Toggle::Underline: doc->SetFontUnderline(!isOn(doc->FontUnderline())); break;
        case Toggle::StrikeThru: doc->SetFontStrikeThru(!isOn(doc->FontStrikeThru())); break;
        }
    });
}

void setStrikeThru(platform::TextControl *doc, bool on)
{
    if (doc)
        platform::skipOnFailure([&] { doc->SetFontStrikeThru(on); });
}

void setAlignment(platform::TextControl *doc, int code)
{
    if (doc)
        platform::skipOnFailure([&] { doc->SetAlignment(code); });
}

void setTabType(platform::TextControl *doc, int type)
{
    if (doc)
        platform::skipOnFailure([&] { doc->SetTabType(type); });
}

void textColour(platform::TextControl *doc, platform::CommonDialog &dialog)
{
    if (!doc)
        return;
    // The dialog runs inside the guard too, so when it fails, SetForeColor is not reached and the
    // text keeps its colour.
    platform::skipOnFailure([&] {
        if (chooseColour(dialog))
            doc->SetForeColor(dialog.Color);
    });
}

void textBackground(platform::TextControl *doc, platform::CommonDialog &dialog, Source source)
{
    if (!doc)
        return;
    // Starts true because a throwing dialog never assigns it: the colour is then applied all the
    // same. Only a cancel makes it false.
    bool chosen = true;
    try {
        chosen = chooseColour(dialog);
    } catch (const ControlError &error) {
        // A failing dialog still leaves its colour to apply.
        if (source == Source::Menu)
            platform::MsgBox(error.description, platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                             QStringLiteral("Error Occured"));
    }
    if (chosen)
        platform::skipOnFailure([&] { doc->SetTextBkColor(dialog.Color); });
}

void fonts(platform::TextControl *doc)
{
    if (!doc)
        return;
    try {
        doc->FontDialog();
    } catch (const ControlError &error) {
        // A cancel is silent; another error is shown to the user.
        if (error.number != platform::kCancelled)
            platform::MsgBox(error.description);
    }
}

// These six run without skipOnFailure, so an error thrown by the control would reach the caller.
void undo(platform::TextControl *doc) { if (doc) doc->Undo(); }
void redo(platform::TextControl *doc) { if (doc) doc->redo(); }
void cut(platform::TextControl *doc) { if (doc) doc->Cut(); }
void copy(platform::TextControl *doc) { if (doc) doc->Copy(); }
void paste(platform::TextControl *doc) { if (doc) doc->Paste(); }
void pasteAsUnicode(platform::TextControl *doc) { if (doc) doc->PasteAsUnicode(); }

void selectAll(platform::TextControl *doc)
{
    if (!doc)
        return;
    const QCursor remembered = doc->viewport()->cursor();
    doc->viewport()->setCursor(Qt::WaitCursor);
    doc->SelectAll();
    doc->viewport()->setCursor(remembered);
}

void clearSelection(platform::TextControl *doc)
{
    if (doc)
        platform::skipOnFailure([&] { doc->SetSelText(QString()); });
}

} // namespace formatting
