#include "platform/EditControl.h"
#include "tamil/GlyphCodec.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace platform {
namespace {

const QString kOutOfRange = QStringLiteral("Invalid procedure call or argument");

// Paragraph and line separators read as line feeds, so that an index into
// Text() and a cursor position agree.
QChar plainChar(QChar ch)
{
    if (ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator)
        return QChar(u'\n');
    return ch;
}

QString plainText(QString text)
{
    for (QChar &ch : text)
        ch = plainChar(ch);
    return text;
}

int virtualKeyOf(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    default: break;
    }
    const int key = event->key();
    return (key >= 0x20 && key <= 0x7E) ? key : 0;
}

int shiftStateOf(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers m = event->modifiers();
    return (m & Qt::ShiftModifier ? kShiftMask : 0) | (m & Qt::ControlModifier ? kCtrlMask : 0)
        | (m & Qt::AltModifier ? kAltMask : 0);
}

// The character code a key press carries, or -1 for keys that type nothing
// of their own (chords and keys outside Windows-1252 go to the editor as they are).
int characterCodeOf(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return -1;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    const QString text = event->text();
    if (text.size() != 1)
        return -1;
    const int code = tamil::charToGlyph(text.at(0));
    return code >= 32 ? code : -1;
}

} // namespace

EditControl::EditControl(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
}

void EditControl::keyPressEvent(QKeyEvent *event)
{
    if (keyDown_)
        keyDown_(virtualKeyOf(event), shiftStateOf(event));
    const int code = characterCodeOf(event);
    if (code < 0 || !keyPress_) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    KeyCode key = KeyCode(code);
    keyPress_(key);
    if (key == 0) {
        event->accept();
    } else if (key == code) {
        QTextEdit::keyPressEvent(event);
    } else {
        typeCode(key);
        event->accept();
    }
}

void EditControl::typeKey(KeyCode code)
{
    KeyCode key = code;
    if (keyPress_)
        keyPress_(key);
    if (key != 0)
        typeCode(key);
}

void EditControl::typeCode(KeyCode code)
{
    QTextCursor cursor = textCursor();
    switch (code) {
    case 13:
        cursor.insertBlock();
        break;
    case 8:
        if (cursor.hasSelection())
            cursor.removeSelectedText();
        else
            cursor.deletePreviousChar();
        break;
    case 27:
        return;
    default:
        if (code < 0 || code > 255 || (code < 32 && code != 9))
            return;
        cursor.insertText(QString(tamil::glyphToChar(std::uint8_t(code))));
        break;
    }
    setTextCursor(cursor);
}

int EditControl::SelStart() const
{
    return textCursor().selectionStart();
}

void EditControl::SetSelStart(int position)
{
    if (position < 0 || position > textLength())
        throw ControlError(kInvalidCall, kOutOfRange);
    QTextCursor cursor = textCursor();
    cursor.setPosition(position);
    setTextCursor(cursor);
}

int EditControl::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void EditControl::SetSelLength(int length)
{
    if (length < 0)
        throw ControlError(kInvalidCall, kOutOfRange);
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    cursor.setPosition(start);
    cursor.setPosition(std::min(start + length, textLength()), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString EditControl::SelText() const
{
    return plainText(textCursor().selectedText());
}

void EditControl::SetSelText(const QString &text)
{
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    cursor.clearSelection();
    setTextCursor(cursor);
}

QString EditControl::Text() const
{
    return plainText(document()->toRawText());
}

QChar EditControl::charAt(int position) const
{
    if (position < 0 || position >= textLength())
        throw ControlError(kInvalidCall, kOutOfRange);
    return plainChar(document()->characterAt(position));
}

int EditControl::textLength() const
{
    return document()->characterCount() - 1;
}

} // namespace platform
