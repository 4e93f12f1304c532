// The text control's file operations, on the document files module.
#include "platform/DocumentFiles.h"
#include "platform/TextControl.h"

#include <QSignalBlocker>
#include <QTextCursor>

namespace platform {

void TextControl::Load(const QString &path, int, int format)
{
    documents::Loaded loaded;
    {
        // Clearing the document notifies while it has set its cursors
        // aside; a handler that copied or changed a cursor then would leave
        // the document holding a dangling one. The caret is announced below.
        const QSignalBlocker quiet(this);
        loaded = documents::load(*document(), path, format);
    }
    page_ = loaded.page;
    applyPageToDocument();
    QTextCursor start(document());
    setTextCursor(start);
}

void TextControl::RTFExport(const QString &path) const
{
    documents::rtfExport(*document(), path, page_);
}

void TextControl::RTFImport(const QString &path)
{
    QTextCursor cursor = textCursor();
    documents::rtfImport(cursor, path);
    setTextCursor(cursor);
}

void TextControl::TextImport(const QString &path)
{
    QTextCursor cursor = textCursor();
    documents::textImport(cursor, path);
    setTextCursor(cursor);
}

} // namespace platform
