#include "platform/DocumentFiles.h"
#include "platform/ControlError.h"
#include "platform/FileSystem.h"
#include "platform/HtmlImport.h"
#include "platform/PageFit.h"
#include "platform/rtf/PageBounds.h"
#include "tamil/GlyphCodec.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

namespace platform::documents {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

[[noreturn]] void fail(int number, const QString &description)
{
    throw ControlError(number, description);
}

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = decoder(bytes);
    Q_UNUSED(decoded);
    return !decoder.hasError();
}

bool hasHighByte(const QByteArray &bytes)
{
    for (char c : bytes) {
        if (std::uint8_t(c) >= 0x80)
            return true;
    }
    return false;
}

// The charset an HTML file names in its first kilobyte, lower-cased, or empty.
QByteArray declaredCharset(const QByteArray &bytes)
{
    const QByteArray head = bytes.left(1024).toLower();
    int at = head.indexOf("charset=");
    if (at < 0)
        return {};
    at += 8;
    while (at < head.size() && (head.at(at) == '"' || head.at(at) == '\'' || head.at(at) == ' '))
        ++at;
    int end = at;
    while (end < head.size() && (QChar::isLetterOrNumber(uchar(head.at(end))) || head.at(end) == '-'
                                 || head.at(end) == '_'))
        ++end;
    return head.mid(at, end - at);
}

// Labels that every browser reads as Windows-1252, which is also how legacy
// pages of glyph text were written.
bool meansWindows1252(const QByteArray &label)
{
    static const char *const kLabels[] = {"windows-1252", "cp1252", "x-cp1252", "iso-8859-1", "iso8859-1",
                                          "iso_8859-1", "latin1", "l1", "us-ascii", "ascii"};
    for (const char *known : kLabels) {
        if (label == known)
            return true;
    }
    return false;
}

void checkFormat(int format)
{
    if (format != kPlainText && format != kHtml && format != kRtf)
        fail(kInvalidProperty, QStringLiteral("Invalid file format number %1").arg(format));
}

void readRtf(const QByteArray &bytes, QTextDocument &document, const QString &path, Loaded &loaded,
             const std::function<void(const rtf::PageSetup &)> &pageBeforeText)
{
    // Pictures linked by a relative name are found beside the document.
    rtf::ReadOptions options;
    options.folder = QFileInfo(path).absolutePath();
    options.pageBeforeText = pageBeforeText;
    rtf::ReadResult result = rtf::read(bytes, document, options);
    if (!result.error.isEmpty())
        fail(kInvalidFileFormat, QStringLiteral("%1 is no readable RTF file: %2").arg(path, result.error));
    loaded.page = result.page;
    loaded.warnings = result.warnings;
    loaded.linkedPictures = result.linkedPictures;
}

// The file read into `document`, which must be empty.
// `bytes` are let go as soon as they are decoded: a document can take many
// times the file's size, and every copy counts.
Loaded readInto(QTextDocument &document, QByteArray bytes, const QString &path, int format,
                const std::function<void(const rtf::PageSetup &)> &pageBeforeText)
{
    Loaded loaded;
    switch (format) {
    case kRtf:
        readRtf(bytes, document, path, loaded, pageBeforeText);
        break;
    case kHtml: {
        QString html = decodeHtml(bytes);
        bytes = QByteArray();
        readHtml(document, std::move(html), path, loaded.warnings);
        break;
    }
    default: {
        const QString text = decodeText(bytes);
        bytes = QByteArray();
        document.setPlainText(text);
        break;
    }
    }
    return loaded;
}

void settle(QTextDocument &document)
{
    document.clearUndoRedoStacks();
    document.setModified(false);
}

} // namespace

qint64 maxFileBytes(int format)
{
    switch (format) {
    case kRtf: return kMaxRtfBytes;
    case kHtml: return kMaxHtmlBytes;
    default: return kMaxTextBytes;
    }
}

QByteArray readFile(const QString &path, qint64 limit)
{
    return filesystem::readRegularFile(path, limit);
}

void writeFileAtomically(const QString &path, const QByteArray &data)
{
    filesystem::replaceFile(path, data);
}

QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes); // drops a leading byte order mark
    if (!utf8.hasError())
        return text;
    return tamil::glyphsToText(bytes);
}

QByteArray encodeText(const QString &text)
{
    bool fits = true;
    QByteArray bytes = tamil::textToGlyphs(text, &fits);
    // Glyph text can happen to be valid UTF-8 (a glyph from 0xC2 to 0xF4
    // followed by glyphs from 0x80 to 0xBF); it would read back as other
    // characters, so such text goes out as UTF-8 as well.
    if (fits && !(hasHighByte(bytes) && isValidUtf8(bytes)))
        return bytes;
    return kUtf8Bom + text.toUtf8();
}

QString documentText(const QTextDocument &document)
{
    const QString raw = document.toRawText();
    QString text;
    text.reserve(raw.size());
    for (QChar ch : raw) {
        switch (ch.unicode()) {
        case 0xFDD0: // beginning of a frame (a table)
        case 0xFDD1: // end of a frame
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            text.append(QLatin1Char('\n'));
            break;
        case QChar::ObjectReplacementCharacter: // a picture has no text
            break;
        default:
            text.append(ch); // a non-breaking space is a glyph here, not a space
            break;
        }
    }
    return text;
}

QByteArray documentHtml(const QTextDocument &document)
{
    return document.toHtml().toUtf8(); // it declares charset utf-8 itself
}

QString decodeHtml(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
        return decoder(bytes);
    }
    const QByteArray label = declaredCharset(bytes);
    if (label.isEmpty() || label == "utf-8" || label == "utf8")
        return decodeText(bytes);
    if (meansWindows1252(label))
        return tamil::glyphsToText(bytes);
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (decoder.isValid())
        return decoder(bytes);
    return decodeText(bytes);
}

Loaded load(QTextDocument &document, const QString &path, int format,
            const std::function<void(const rtf::PageSetup &)> &pageBeforeText)
{
    checkFormat(format);
    QByteArray bytes = readFile(path, maxFileBytes(format));
    // The RTF reader fails only on a file that is no RTF at all, and then
    // before it touches the document (the tests hold it to that); decoding
    // plain text and HTML cannot fail once the bytes are read. So the
    // document can take the file directly, with no second copy.
    // Nothing of reading a file is to be undone; recording it would only
    // take memory (the pieces of a large page, the fitting to the page).
    const bool undo = document.isUndoRedoEnabled();
    if (format != kRtf) {
        rtf::clearQuietly(document);
        document.setUndoRedoEnabled(false);
    }
    const Loaded loaded = readInto(document, std::move(bytes), path, format, pageBeforeText);
    document.setUndoRedoEnabled(false);
    fitToPage(document, loaded.page);
    document.setUndoRedoEnabled(undo);
    settle(document);
    return loaded;
}

void rtfExport(const QTextDocument &document, const QString &path, const rtf::PageSetup &page,
               const rtf::WriteOptions &options)
{
    writeFileAtomically(path, rtf::write(document, page, options));
}

void saveText(const QTextDocument &document, const QString &path)
{
    writeFileAtomically(path, encodeText(documentText(document)));
}

void saveHtml(const QTextDocument &document, const QString &path)
{
    writeFileAtomically(path, documentHtml(document));
}

void rtfImport(QTextCursor &cursor, const QString &path, const rtf::PageSetup &page)
{
    const QByteArray bytes = readFile(path, kMaxRtfBytes);
    // As in load: a file the reader refuses leaves the document untouched.
    rtf::ReadOptions options;
    options.folder = QFileInfo(path).absolutePath();
    const rtf::ReadResult result = rtf::insert(bytes, cursor, options);
    if (!result.error.isEmpty())
        fail(kInvalidFileFormat, QStringLiteral("%1 is no readable RTF file: %2").arg(path, result.error));
    fitToPage(*cursor.document(), rtf::fitted(page));
}

void textImport(QTextCursor &cursor, const QString &path)
{
    const QString text = decodeText(readFile(path, kMaxTextBytes));
    cursor.insertText(text);
}

void loadFile(QTextDocument &document, const QString &path)
{
    load(document, path, kRtf);
}

void saveFile(const QTextDocument &document, const QString &path)
{
    rtfExport(document, path);
}

} // namespace platform::documents
