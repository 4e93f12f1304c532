#include "Rtf.h"

#include "Reader.h"
#include "Writer.h"

#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

namespace rtf {

void clearQuietly(QTextDocument &document)
{
    const QSignalBlocker quiet(&document);
    document.clear();
}

ReadResult read(const QByteArray &data, QTextDocument &document, const ReadOptions &options)
{
    if (!Reader::hasRtfHeader(data))
        return Reader(QTextCursor(), true).read(data); // the error, document untouched
    const bool undo = document.isUndoRedoEnabled();
    // A fresh document has nothing to undo; recording every insertion would
    // only cost time and memory.
    document.setUndoRedoEnabled(false);
    clearQuietly(document);
    QTextCursor cursor(&document);
    // Inside an edit block the cursors skip laying out the paragraph after
    // every insertion, which would make long paragraphs quadratic.
    cursor.beginEditBlock();
    ReadResult result = Reader(cursor, true, options).read(data);
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
    return result;
}

ReadResult insert(const QByteArray &data, QTextCursor &cursor, const ReadOptions &options)
{
    if (!Reader::hasRtfHeader(data))
        return Reader(QTextCursor(), false).read(data);
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    ReadResult result = Reader(cursor, false, options).read(data);
    cursor.endEditBlock();
    return result;
}

QByteArray write(const QTextDocument &document, const PageSetup &page, const WriteOptions &options)
{
    return Writer(document, page, options).write();
}

QByteArray writeRange(const QTextDocument &document, int from, int to)
{
    return Writer(document, PageSetup{}).writeRange(from, to);
}

} // namespace rtf
