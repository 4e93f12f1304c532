#pragma once
// A stretch of a document as other programs take it from the clipboard:
// plain text and HTML with the glyph runs as Unicode Tamil in the Unicode
// face, written from the document in one walk without copying it.
#include <QString>

class QTextDocument;

namespace platform::documents {

struct UnicodeSelection {
    QString text; // paragraphs and line breaks as '\n', pictures left out
    QString html; // paragraphs, their formats and the character formats
};

// The text from position `from` to `to`, which must not reach into a table,
// as a copy of that selection would give it: the first paragraph keeps its
// format only when the selection starts the document.
UnicodeSelection unicodeSelection(const QTextDocument &document, int from, int to);

} // namespace platform::documents
