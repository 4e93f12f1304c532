#pragma once
// What copying and pasting carry. Quillora reads its own RTF, where Tamil is
// glyph codes in the Tamil display font; every other program gets the same
// text as Unicode Tamil in text/plain and text/html, which it can show
// without that font. Pasted Unicode Tamil becomes glyph text, so that the
// layouts and find work on it, unless the user asks to keep it Unicode.
#include <QString>

class QMimeData;
class QTextCursor;

namespace platform::documents {

// The MIME type of the rich text on the clipboard.
QString rtfMimeType();

// The selection as the clipboard holds it: RTF with the glyph runs as they
// are, and text/plain and text/html with them converted to Unicode Tamil.
// The caller owns the result.
QMimeData *mimeDataFromSelection(const QTextCursor &selection);

// Whether the data holds anything a paste can insert.
bool canPasteMimeData(const QMimeData &data);

enum class PasteScript {
    Glyphs,  // Unicode Tamil becomes glyph text in the Tamil font
    Unicode, // Tamil stays, or becomes, Unicode in the Unicode face
};

// Inserts the data at the cursor (over its selection) as one edit, the
// richest form first: RTF, then HTML, then plain text. Text outside Tamil
// keeps its own text and font.
void pasteMimeData(QTextCursor &cursor, const QMimeData &data, PasteScript script);

} // namespace platform::documents
