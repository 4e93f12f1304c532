#pragma once
// Document files as the text controls read and write them: Rich Text Format,
// plain text and HTML, on a QTextDocument or at a QTextCursor's caret.
//
// Every failure throws platform::ControlError: kFileAccess (75) when a file
// cannot be opened, read or written, kNotADocumentFile (54) for a device, a
// pipe or a file over its format's size limit, kDiskFull (61) for a save that
// ran out of room, kInvalidFileFormat when its content is no document of the
// format asked for, kInvalidProperty (380) for an unknown format number. A
// failed load leaves the document as it was; a failed save leaves the old
// file as it was. Whatever a file says, what is read fits its page (PageFit).
#include "platform/rtf/Rtf.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QTextCursor;
class QTextDocument;

namespace platform {

// A file whose content cannot be read as the format asked for.
constexpr int kInvalidFileFormat = 321;

namespace documents {

// Load formats, as the text control numbers them.
enum Format : int { kPlainText = 1, kHtml = 4, kRtf = 5 };

struct Loaded {
    rtf::PageSetup page;  // from an RTF file; the defaults otherwise
    QStringList warnings; // what an RTF reader skipped or guessed
    bool linkedPictures = false; // pictures came from the files the document links to
};

// Replaces `document` with the file. An RTF file's page, as far as it is
// read, goes to `pageBeforeText` (when given) before the text does.
Loaded load(QTextDocument &document, const QString &path, int format,
            const std::function<void(const rtf::PageSetup &)> &pageBeforeText = {});

void rtfExport(const QTextDocument &document, const QString &path, const rtf::PageSetup &page = {},
               const rtf::WriteOptions &options = {});
void saveText(const QTextDocument &document, const QString &path);
void saveHtml(const QTextDocument &document, const QString &path);

// Insert a file at the caret, leaving the caret after it.
void rtfImport(QTextCursor &cursor, const QString &path, const rtf::PageSetup &page = {});
void textImport(QTextCursor &cursor, const QString &path);

// The rich text box's LoadFile and SaveFile: RTF, whole document.
void loadFile(QTextDocument &document, const QString &path);
void saveFile(const QTextDocument &document, const QString &path);

// The largest file of each format that is read. Past these, the time and
// memory a document takes (about a microsecond and a hundred bytes a
// paragraph in the worst case) would leave the program unusable.
constexpr qint64 kMaxRtfBytes = 64 << 20; // pictures come as hex: twice their size
constexpr qint64 kMaxTextBytes = 16 << 20;
constexpr qint64 kMaxHtmlBytes = 16 << 20;
qint64 maxFileBytes(int format);

// The bytes of a regular file of at most `limit` bytes (see FileSystem.h).
QByteArray readFile(const QString &path, qint64 limit);
// Writes `data` in place of `path` at once: a reader sees the old file or the
// new one, never a part. Through a symbolic link it writes the regular file
// the link leads to; it refuses to replace anything but a regular file.
// Throws kFileAccess or kDiskFull and leaves the old file intact.
void writeFileAtomically(const QString &path, const QByteArray &data);

// Plain text: UTF-8 when the bytes are valid UTF-8 (a byte order mark is
// dropped), else Windows-1252 with every byte kept.
QString decodeText(const QByteArray &bytes);
// Windows-1252 when every character has a byte there and the bytes will not
// read back as UTF-8; else UTF-8 with a byte order mark.
QByteArray encodeText(const QString &text);

// The document's text with one line feed per paragraph or table cell, glyph
// characters exactly as held (a non-breaking space stays one), no pictures.
QString documentText(const QTextDocument &document);

// HTML as Quillora writes it (UTF-8), and HTML of any charset read back.
QByteArray documentHtml(const QTextDocument &document);
QString decodeHtml(const QByteArray &bytes);

} // namespace documents
} // namespace platform
