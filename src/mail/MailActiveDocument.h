#pragma once
// The mail command: a copy of the active document, one space in front, in a
// private folder, shown in the mail window.
class QWidget;

namespace platform {
class TextControl;
}

namespace mail {

class frmMail;

// Opens the mail window, modal over `owner`, and returns it. The document is
// not touched: its text, caret, undo steps and saved state stay as they were.
// Without a document the window opens with an empty body.
frmMail *MailActiveDocument(const platform::TextControl *document, QWidget *owner);

} // namespace mail
