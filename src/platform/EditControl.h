#pragma once
// A QTextEdit that is an edit target and raises the two key events the input
// code relies on: key down (virtual key, shift state) and key press (character
// code by reference: 0 swallows the key, another code types that code).
#include "platform/EditTarget.h"
#include "platform/KeyCode.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <optional>
#include <functional>

class QTextTable;

namespace platform {

// Shift-state bits of the key-down event.
enum ShiftState : int { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };

class EditControl : public QTextEdit, public EditTarget {
    Q_OBJECT
public:
    using KeyPressHandler = std::function<void(KeyCode &)>;
    using KeyDownHandler = std::function<void(int virtualKey, int shiftState)>;

    explicit EditControl(QWidget *parent = nullptr);

    void setKeyPressHandler(KeyPressHandler handler) { keyPress_ = std::move(handler); }
    void setKeyDownHandler(KeyDownHandler handler) { keyDown_ = std::move(handler); }

    // Types one key as the keyboard would: raises key press, then types what
    // the handler left. Used by the command line and by tests.
    void typeKey(KeyCode code);

    int SelStart() const override;
    void SetSelStart(int position) override;
    int SelLength() const override;
    void SetSelLength(int length) override;
    QString SelText() const override;
    void SetSelText(const QString &text) override;
    QString Text() const override;
    QChar charAt(int position) const override;
    int textLength() const override;

    void SetFocus() { setFocus(Qt::OtherFocusReason); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Keeps the caret in view after a key.
    virtual void followCaret() { ensureCursorVisible(); }
    // A key the layout let through as it was: false leaves it to the
    // editor's own handling, true says it has been typed here.
    virtual bool typePassedKey(QKeyEvent *) { return false; }
    // Pasted or dropped HTML is tidied as a file's is (bounded nesting, no
    // fetching styles).
    void insertFromMimeData(const QMimeData *source) override;
    // What a document asks for and does not hold is never looked for on
    // disk: a picture is a placeholder, anything else empty.
    QVariant loadResource(int type, const QUrl &name) override;

private:
    bool typePassedEnter(QKeyEvent *event);
    void handleKey(QKeyEvent *event);
    // Enter copies the paragraph's format to the new paragraph; a page break
    // stays with the first of the two, else every Enter after Ctrl+Enter
    // would start a page.
    void keepBreakOnFirst(int blocksBefore);
    // In an empty table cell the caret's format is the cell's own (its
    // shading, its borders): text typed there takes only what is the text's.
    void typeWithTextFormat();
    // During a key press the engines work on a cursor of their own, which
    // reaches the widget once when the key is done: the view then scrolls
    // and notifies once per key, not once per caret step.
    QTextCursor cursor() const { return working_ ? *working_ : textCursor(); }
    void applyCursor(const QTextCursor &cursor);
    // One edit block per key: the engine's steps and the typed code undo as
    // one, and layout and the caret's x are worked out once, when it is done.
    void beginKey();
    void endKey();
    // While an engine types a key in a table cell, the cell is all the text
    // it sees: positions count from the cell's start, so that looking back
    // at the glyphs before the caret never reaches into the cell before
    // (a selection across a cell's edge becomes a selection of whole cells).
    int keyOrigin() const { return keyTable_ ? keyOrigin_ : 0; }
    QTextCursor keyScope() const;
    struct KeyEdit {
        explicit KeyEdit(EditControl &control) : control(control) { control.beginKey(); }
        ~KeyEdit() { control.endKey(); }
        EditControl &control;
    };

    // Types `code` at the caret: Enter breaks the paragraph, Backspace
    // deletes, a glyph code inserts its character.
    void typeCode(KeyCode code);
    // Inserts typed text; in an empty paragraph, in the caret's typing format.
    void insertTyped(QTextCursor &c, const QString &text) const;

    KeyPressHandler keyPress_;
    KeyDownHandler keyDown_;
    std::optional<QTextCursor> working_;
    QTextTable *keyTable_ = nullptr;
    int keyOrigin_ = 0;
};

} // namespace platform
