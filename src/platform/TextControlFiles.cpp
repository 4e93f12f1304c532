// The text control's file operations, on the document files module.
#include "platform/DocumentFiles.h"
#include "platform/TextControl.h"

#include <QTextCursor>

namespace platform {

void TextControl::Load(const QString &path, int, int format)
{
    const documents::Loaded loaded = documents::load(*document(), path, format);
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
