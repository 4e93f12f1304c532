/*
 * Turns a MailMessage into a header list and a MIME tree and attaches both to a curl easy handle.
 * The constructor leaves the work to build(), which first checks addresses and attachments, then
 * makes the header lines, the note part and one part for each attachment, and sets the two options
 * last. Failures on the way are thrown as MessageError. The handle keeps pointers to this object's
 * data, so the object has to live until the transfer is over.
 */
#include "mail/transport/CurlMessage.h"

#include <QDateTime>
#include <QFileInfo>
#include <QUuid>
#include <mutex>

namespace mail::transport {

namespace {

// Accepts space to tilde only. Tabs and line breaks count as not plain, so a subject holding one
// is encoded and cannot break its header line. Empty text is plain.
bool isPlainAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// RFC 2231: the name as UTF-8 with every byte outside the attribute characters
// percent-encoded, so a Tamil file name arrives whole.
QByteArray extendedParameter(const QString &value)
{
    // Letters and digits are kept as well. The apostrophe is left out because it separates the
    // charset from the value: a"b.RTF becomes UTF-8''a%22b.RTF.
    static const QByteArray keep = "!#$&+-.^_`|~";
    return "UTF-8''" + value.toUtf8().toPercentEncoding(keep);
}

// Turns a libcurl error code into a MessageError that names the part being built.
void check(CURLcode code, const char *what)
{
    if (code != CURLE_OK)
        throw MessageError(QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(curl_easy_strerror(code))));
}

curl_slist *append(curl_slist *list, const QByteArray &line)
{
    curl_slist *grown = curl_slist_append(list, line.constData());
    if (!grown) {
        curl_slist_free_all(list);
        throw MessageError(QStringLiteral("Out of memory"));
    }
    return grown;
}

} // namespace

void initialiseCurl()
{
    // Global set-up must not run twice at the same time; call_once makes later and concurrent
    // callers wait for the first and then skip it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QByteArray encodedHeaderText(const QString &text)
{
    if (isPlainAscii(text))
        return text.toLatin1();
    // Each word carries whole characters: a word never splits a UTF-8
    // sequence or a surrogate pair, so every word decodes on its own.
    constexpr int kMaxWordBytes = 45; // 60 base64 characters, 72 with the frame
    // Whole characters collect in chunk until the next one would pass 45 bytes. Sixteen Tamil
    // letters of 3 bytes each give one word of 45 bytes and a second of 3.
    QList<QByteArray> words;
    QByteArray chunk;
    for (int i = 0; i < text.size(); ++i) {
        int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, length).toUtf8();
        // Steps over the second half of a surrogate pair; the loop itself adds the other one.
        i += length - 1;
        // One character takes at most 4 bytes, so an empty chunk never gets here and no empty word
        // is written.
        if (chunk.size() + bytes.size() > kMaxWordBytes) {
            words.append(chunk);
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty())
        words.append(chunk);
    QByteArray out;
    for (const QByteArray &word : words) {
        if (!out.isEmpty())
            out += "\r\n "; // folding white space between encoded words is dropped when decoded
        out += "=?UTF-8?B?" + word.toBase64() + "?=";
    }
    return out;
}

// Takes what follows the last "@" and keeps ASCII letters, digits, dots and hyphens, so the
// closing bracket of "mail.example>" drops out. With no "@" or nothing left, a fixed name under
// the reserved .invalid domain stands in, and the identifier still has a right-hand side.
QByteArray addressDomain(const QString &address)
{
    const int at = address.lastIndexOf(u'@');
    QByteArray domain;
    if (at >= 0) {
        for (QChar c : address.mid(at + 1)) {
            if (c.isLetterOrNumber() && c.unicode() < 0x80)
                domain += char(c.unicode());
            else if (c == u'.' || c == u'-')
                domain += char(c.unicode());
        }
    }
    return domain.isEmpty() ? QByteArray("quillora.invalid") : domain;
}

CurlMessage::CurlMessage(CURL *easy, const MailMessage &message)
{
    try {
        build(easy, message);
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the clean-up has
        // to happen here.
        curl_mime_free(mime_);
        curl_slist_free_all(headers_);
        throw;
    }
}

void CurlMessage::build(CURL *easy, const MailMessage &message)
{
    initialiseCurl();
    // A line break in an address would start a header of its own.
    for (const QString &address : {message.from, message.to}) {
        if (address.contains(u'\r') || address.contains(u'\n'))
            throw MessageError(QStringLiteral("An address holds a line break"));
    }
    // Checked up front so that the error can name the path.
    for (const Attachment &a : message.attachments) {
        const QFileInfo file(a.path);
        if (!file.isFile() || !file.isReadable())
            throw MessageError(QStringLiteral("The file to attach cannot be read: %1").arg(a.path));
    }

    const QByteArray messageId = "<" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@"
        + addressDomain(message.from) + ">";
    // From and To go in as they are, which is why line breaks were refused above; the subject
    // relies on encodedHeaderText() for that.
    const QList<QByteArray> lines = {
        "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1(),
        "From: " + message.from.toUtf8(),
        "To: " + message.to.toUtf8(),
        "Subject: " + encodedHeaderText(message.subject),
        "Message-ID: " + messageId,
    };
    for (const QByteArray &line : lines)
        headers_ = append(headers_, line);

    mime_ = curl_mime_init(easy);
    if (!mime_)
        throw MessageError(QStringLiteral("Out of memory"));

    // A null part needs no check of its own: the first setter called on it returns an error, which
    // check() throws.
    curl_mimepart *note = curl_mime_addpart(mime_);
    const QByteArray noteText = message.note.toUtf8();
    // libcurl copies the note's bytes here, so noteText may go when build() returns.
    check(curl_mime_data(note, noteText.constData(), size_t(noteText.size())), "note");
    check(curl_mime_type(note, "text/plain; charset=UTF-8"), "note");
    check(curl_mime_encoder(note, "quoted-printable"), "note");

    for (const Attachment &a : message.attachments) {
        curl_mimepart *part = curl_mime_addpart(mime_);
        // Only the path is handed over; the content is read during the transfer, so the file must
        // stay in place until then.
        check(curl_mime_filedata(part, QFile::encodeName(a.path).constData()), "attachment");
        check(curl_mime_type(part, a.mimeType.constData()), "attachment");
        check(curl_mime_encoder(part, "base64"), "attachment");
        // Has to follow curl_mime_filedata, which sets the shown name to the file's own base name.
        // Quotes and backslashes would need escaping inside the quoted form, so such names take
        // the other branch.
        if (isPlainAscii(a.name) && !a.name.contains(u'"') && !a.name.contains(u'\\')) {
            check(curl_mime_filename(part, a.name.toLatin1().constData()), "attachment");
        } else {
            // libcurl writes a name as raw bytes; a name beyond ASCII goes in
            // the header's extended form instead.
            curl_slist *own = append(nullptr, "Content-Disposition: attachment; filename*="
                                                  + extendedParameter(a.name));
            // The 1 passes ownership of the list to the part, which frees it with the tree. A
            // Content-Disposition given here replaces the one libcurl would write.
            check(curl_mime_headers(part, own, 1), "attachment");
        }
    }

    // Neither option copies what it is given. With a MIME body these lines become the mail's own
    // header, over SMTP too.
    check(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_), "headers");
    check(curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime_), "message");
}

CurlMessage::~CurlMessage()
{
    curl_mime_free(mime_);
    curl_slist_free_all(headers_);
}

} // namespace mail::transport
