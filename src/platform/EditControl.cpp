#include "platform/EditControl.h"
#include "platform/HtmlImport.h"
#include "tamil/GlyphCodec.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QMimeData>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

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

// Enter: the new paragraph is typed in the caret's format. Qt's own Enter
// looks the format up again and finds none in an empty paragraph, so a
// second Enter fell back to the document's font, and the caret's language
// with it.
void breakParagraph(QTextCursor &c)
{
    QTextCharFormat typing = c.charFormat();
    typing.clearProperty(QTextFormat::ObjectType);
    c.insertBlock(c.blockFormat(), typing);
}

bool isPlainEnter(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

EditControl::EditControl(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    // Tamil and English both run left to right: saying so spares the layout
    // a scan of every paragraph for its direction after each edit.
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    document()->setDefaultTextOption(option);
}

void EditControl::keyPressEvent(QKeyEvent *event)
{
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
                       && !(event->modifiers() & Qt::ControlModifier);
    const int blocks = document()->blockCount();
    handleKey(event);
    if (enter)
        keepBreakOnFirst(blocks);
}

void EditControl::keepBreakOnFirst(int blocksBefore)
{
    if (document()->blockCount() <= blocksBefore)
        return;
    QTextCursor c = textCursor();
    const auto breaks = [](const QTextBlock &b) {
        return b.isValid() && (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    };
    if (!breaks(c.block()) || !breaks(c.block().previous()))
        return;
    QTextBlockFormat f = c.blockFormat();
    f.setPageBreakPolicy(f.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
    c.joinPreviousEditBlock(); // undone with the Enter
    c.setBlockFormat(f);
    c.endEditBlock();
}

void EditControl::handleKey(QKeyEvent *event)
{
    if (keyDown_)
        keyDown_(virtualKeyOf(event), shiftStateOf(event));
    // An Alt chord is a command that no shortcut took, never text: Qt's
    // editor would type its letter over the selection.
    const Qt::KeyboardModifiers chord = event->modifiers() & (Qt::AltModifier | Qt::ControlModifier);
    if (chord == Qt::AltModifier && !event->text().isEmpty()) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        setOverwriteMode(!overwriteMode()); // typing goes over the text, or in between
        event->accept();
        return;
    }
    const int code = characterCodeOf(event);
    if (code >= 0 || !event->text().isEmpty())
        typeWithTextFormat();
    if (code < 0 || !keyPress_) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    KeyCode key = KeyCode(code);
    {
        const KeyEdit edit(*this);
        keyPress_(key);
        if (key != 0 && key != code)
            typeCode(key);
    }
    if (key == code && !typePassedKey(event) && !typePassedEnter(event))
        QTextEdit::keyPressEvent(event); // the editor's own handling of the key
    else
        event->accept();
}

bool EditControl::typePassedEnter(QKeyEvent *event)
{
    QTextCursor c = textCursor();
    if (!isPlainEnter(event) || c.currentList())
        return false; // Shift+Enter's line break and the list rules stay the editor's
    breakParagraph(c);
    setTextCursor(c);
    followCaret();
    return true;
}

void EditControl::typeWithTextFormat()
{
    QTextCursor c = textCursor();
    if (c.hasSelection())
        return;
    const QTextCharFormat here = c.charFormat();
    const bool inEmptyCell = c.block().length() == 1 && c.currentTable();
    // Right after a picture or an embedded file the caret's format is the
    // object's: text typed there takes only what is the text's.
    const bool afterObject = here.objectType() != QTextFormat::NoObject && !inEmptyCell;
    if (!inEmptyCell && !afterObject)
        return;
    // In an empty cell the caret's format is the cell's own (its shading, its
    // borders); the cell's paragraph holds the font the cell was made in, and
    // what was chosen at the caret since goes over it.
    QTextCharFormat typing = inEmptyCell ? c.blockCharFormat() : QTextCharFormat();
    const QMap<int, QVariant> properties = here.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        typing.setProperty(it.key(), it.value());
    bool cleaned = false;
    const QMap<int, QVariant> merged = typing.properties();
    for (auto it = merged.cbegin(); it != merged.cend(); ++it) {
        const int id = it.key();
        const bool cell = id >= QTextFormat::TableCellRowSpan && id <= QTextFormat::TableCellRightBorderBrush;
        const bool object = id == QTextFormat::ObjectType || id == QTextFormat::ObjectIndex
                            || (id >= QTextFormat::ImageName && id <= QTextFormat::ImageQuality)
                            || id >= QTextFormat::UserProperty;
        if (cell || object || (inEmptyCell && id == QTextFormat::BackgroundBrush)) {
            typing.clearProperty(id);
            cleaned = true;
        }
    }
    if (!cleaned)
        return;
    c.setCharFormat(typing); // with nothing selected: the format typing takes
    // The caret does not move: nothing to tell anyone.
    const QSignalBlocker quiet(this);
    setTextCursor(c);
}

void EditControl::typeKey(KeyCode code)
{
    const int blocks = document()->blockCount();
    typeWithTextFormat();
    {
        KeyCode key = code;
        const KeyEdit edit(*this);
        if (keyPress_)
            keyPress_(key);
        if (key != 0)
            typeCode(key);
    }
    if (code == 13)
        keepBreakOnFirst(blocks);
}

void EditControl::beginKey()
{
    working_ = textCursor();
    working_->beginEditBlock();
    keyTable_ = nullptr;
    QTextCursor start(document());
    start.setPosition(working_->selectionStart());
    if (QTextTable *table = start.currentTable()) {
        const QTextTableCell cell = table->cellAt(start);
        if (working_->selectionEnd() <= cell.lastPosition()) {
            keyTable_ = table;
            keyOrigin_ = cell.firstPosition();
        }
    }
}

QTextCursor EditControl::keyScope() const
{
    QTextCursor scope(document());
    if (keyTable_) {
        const QTextTableCell cell = keyTable_->cellAt(keyOrigin_);
        scope.setPosition(cell.firstPosition());
        scope.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    } else {
        scope.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    return scope;
}

void EditControl::endKey()
{
    working_->endEditBlock();
    const QTextCursor done = *working_;
    working_.reset();
    keyTable_ = nullptr;
    const QTextCursor shown = textCursor();
    if (done.position() != shown.position() || done.anchor() != shown.anchor())
        setTextCursor(done);
    // The editor's own cursor may have moved with the typed text, which
    // scrolls nothing by itself: the caret stays in view as the user types.
    followCaret();
}

void EditControl::applyCursor(const QTextCursor &c)
{
    if (working_)
        *working_ = c;
    else
        setTextCursor(c);
}

void EditControl::typeCode(KeyCode code)
{
    QTextCursor c = cursor();
    switch (code) {
    case 13:
        breakParagraph(c);
        break;
    case 8:
        if (c.hasSelection())
            c.removeSelectedText();
        else
            c.deletePreviousChar();
        break;
    case 27:
        return;
    default:
        if (code < 0 || code > 255 || (code < 32 && code != 9))
            return;
        if (overwriteMode() && !c.hasSelection() && !c.atBlockEnd())
            c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        insertTyped(c, QString(tamil::glyphToChar(std::uint8_t(code))));
        break;
    }
    applyCursor(c);
}

void EditControl::insertTyped(QTextCursor &c, const QString &text) const
{
    // Moving a cursor forgets the typing format it carried: in an empty
    // paragraph the text would take the paragraph's own, often the
    // document's default face, not the one the user was typing in.
    if (working_ && !c.hasSelection() && c.block().length() == 1) {
        // The editor's own caret keeps it, whatever the key's cursor did.
        const QTextCharFormat typing = textCursor().charFormat();
        if (typing.isValid()) {
            c.insertText(text, typing);
            return;
        }
    }
    c.insertText(text);
}

int EditControl::SelStart() const
{
    return cursor().selectionStart() - keyOrigin();
}

void EditControl::SetSelStart(int position)
{
    if (position < 0 || position > textLength())
        throw ControlError(kInvalidCall, kOutOfRange);
    QTextCursor c = cursor();
    c.setPosition(keyOrigin() + position);
    applyCursor(c);
}

int EditControl::SelLength() const
{
    const QTextCursor c = cursor();
    return c.selectionEnd() - c.selectionStart();
}

void EditControl::SetSelLength(int length)
{
    if (length < 0)
        throw ControlError(kInvalidCall, kOutOfRange);
    QTextCursor c = cursor();
    const int start = c.selectionStart();
    c.setPosition(start);
    c.setPosition(std::min(start + length, keyOrigin() + textLength()), QTextCursor::KeepAnchor);
    applyCursor(c);
}

QString EditControl::SelText() const
{
    return plainText(cursor().selectedText());
}

void EditControl::SetSelText(const QString &text)
{
    QTextCursor c = cursor();
    insertTyped(c, text);
    c.clearSelection();
    applyCursor(c);
}

QString EditControl::Text() const
{
    if (keyTable_)
        return plainText(keyScope().selectedText());
    return plainText(document()->toRawText());
}

QChar EditControl::charAt(int position) const
{
    if (position < 0 || position >= textLength())
        throw ControlError(kInvalidCall, kOutOfRange);
    return plainChar(document()->characterAt(keyOrigin() + position));
}

int EditControl::textLength() const
{
    if (keyTable_)
        return keyTable_->cellAt(keyOrigin_).lastPosition() - keyOrigin_;
    return document()->characterCount() - 1;
}

void EditControl::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasHtml() || !acceptRichText() || isReadOnly()) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    const documents::TidyHtml tidy = documents::tidyHtml(source->html());
    textCursor().insertFragment(QTextDocumentFragment::fromHtml(tidy.html(), document()));
    ensureCursorVisible();
}

QVariant EditControl::loadResource(int type, const QUrl &name)
{
    if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
        return QVariant(); // the document decodes those from the name itself
    if (name.scheme().startsWith(QLatin1String("quillora-")))
        return QVariant(); // the document's own pictures and files, added under those names
    if (type == QTextDocument::ImageResource)
        return documents::placeholderPicture();
    return QVariant(QString());
}

} // namespace platform

