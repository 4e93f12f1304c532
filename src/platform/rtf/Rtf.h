#pragma once
// Rich Text Format in and out of a QTextDocument.
#include <QByteArray>
#include <QString>
#include <QStringList>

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
};

// Replaces the contents of `document` with the RTF in `data`. Best effort: a
// damaged file gives as much text as can be read plus warnings; error is set
// only when nothing usable could be read (not RTF at all).
ReadResult read(const QByteArray &data, QTextDocument &document);

// Inserts the RTF at the cursor (for inserting a file into a document).
ReadResult insert(const QByteArray &data, QTextCursor &cursor);

// The whole document as RTF; `page` written as \paperw \paperh \margl ... \landscape.
QByteArray write(const QTextDocument &document, const PageSetup &page = {});

} // namespace rtf
