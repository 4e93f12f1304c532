#pragma once
// Rich Text Format in and out of a QTextDocument.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QTextCursor;
class QTextDocument;

namespace rtf {

// Page size and margins, in twips.
struct PageSetup {
    int paperWidth = 12240, paperHeight = 15840;
    int marginLeft = 1800, marginRight = 1800, marginTop = 1440, marginBottom = 1440;
    bool landscape = false;
};

struct ReadResult {
    QString error; // empty when the document was read
    QStringList warnings;
    PageSetup page;
    bool linkedPictures = false; // some pictures came from the files a field named
};

struct ReadOptions {
    // Where a relative file name in a linked picture's field is looked for;
    // empty: such names are not followed.
    QString folder;
    // Told the page as read so far, once, before any text goes in: a view
    // can take the page's width then and lay the text out once, not first
    // at its old width and then again.
    std::function<void(const PageSetup &)> pageBeforeText;
};

struct WriteOptions {
    // Pictures that came from a file are written as a link to it (a field),
    // not with their data.
    bool linkPictures = false;
};

// Empties `document` without its signals: Qt's clear() loses track of a
// cursor that a view replaces while it hears of the clearing (the next edit
// then writes through freed memory). Views hear of the new text as it comes.
void clearQuietly(QTextDocument &document);

// Replaces the contents of `document` with the RTF in `data`. Best effort: a
// damaged file gives as much text as can be read plus warnings; error is set
// only when nothing usable could be read (not RTF at all).
ReadResult read(const QByteArray &data, QTextDocument &document, const ReadOptions &options = {});

// Inserts the RTF at the cursor (for inserting a file into a document).
ReadResult insert(const QByteArray &data, QTextCursor &cursor, const ReadOptions &options = {});

// The whole document as RTF; `page` written as \paperw \paperh \margl ... \landscape.
QByteArray write(const QTextDocument &document, const PageSetup &page = {}, const WriteOptions &options = {});

// The text from position `from` to `to` as RTF, as a copy of that selection
// would be written, without copying it. The stretch must not reach into a
// table (a selection there copies whole cells).
QByteArray writeRange(const QTextDocument &document, int from, int to);

} // namespace rtf
