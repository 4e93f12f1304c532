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
        const bool hadFixed = mayHaveFixed_;
        // Reading the file notes any fixed object it holds.
        mayHaveFixed_ = false;
        loading_ = true;
        try {
            // The text is laid out once, at its own page's width.
            loaded = documents::load(*document(), path, format, [this](const rtf::PageSetup &page) {
                page_ = page;
                applyPageWidth();
            });
        } catch (...) {
            mayHaveFixed_ = hadFixed;
            loading_ = false;
            throw;
        }
        loading_ = false;
    }
    page_ = loaded.page;
    // A document that links its pictures goes on linking them when saved.
    if (loaded.linkedPictures)
        saveAsData_ = 0;
    applyPageToDocument();
    QTextCursor start(document());
    setTextCursor(start);
}

void TextControl::RTFExport(const QString &path) const
{
    rtf::WriteOptions options;
    options.linkPictures = saveAsData_ == 0;
    documents::rtfExport(*document(), path, page_, options);
}

void TextControl::RTFImport(const QString &path)
{
    QTextCursor cursor = textCursor();
    documents::rtfImport(cursor, path, page_);
    setTextCursor(cursor);
}

void TextControl::TextImport(const QString &path)
{
    QTextCursor cursor = textCursor();
    documents::textImport(cursor, path);
    setTextCursor(cursor);
}

} // namespace platform
