/*
 * Checks the account, builds an smtp or smtps URL from it, sets up one libcurl handle and performs
 * the transfer, blocking the calling thread until it ends. libcurl calls back into the caller's
 * Progress during the transfer, which both reports bytes and lets a cancel request stop it. The
 * final CURLcode is then turned into a status and, for failures, a readable sentence. Buffers,
 * lists and message parts that libcurl only points at have to outlive the handle's use of them.
 */
#include "mail/transport/SmtpTransport.h"
#include "mail/transport/CurlMessage.h"

#include <QFile>
#include <QRegularExpression>
#include <arpa/inet.h>
#include <memory>

namespace mail::transport {

namespace {

// The two unnamed counts are for download; a mail is an upload, so only the last two matter.
// clientp is the Progress set through CURLOPT_XFERINFODATA.
int onProgress(void *clientp, curl_off_t, curl_off_t, curl_off_t total, curl_off_t now)
{
    const auto *progress = static_cast<const Progress *>(clientp);
    if (progress->cancelled())
        return 1; // libcurl aborts the transfer with CURLE_ABORTED_BY_CALLBACK
    (*progress)(qint64(now), qint64(total));
    return 0;
}

QString describe(CURLcode code, const char *buffer, const SmtpAccount &account)
{
    // The error buffer holds the more specific text, but libcurl may leave it empty, and then the
    // generic text for the code is used.
    const QString detail = buffer[0] ? QString::fromUtf8(buffer) : QString::fromUtf8(curl_easy_strerror(code));
    switch (code) {
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("The mail server %1 refused the user name or password.").arg(account.server);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("The certificate of the mail server %1 could not be trusted: %2").arg(account.server, detail);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("The mail server %1 could not be reached: %2").arg(account.server, detail);
    default:
        return QStringLiteral("The mail server %1 did not accept the mail: %2").arg(account.server, detail);
    }
}

// Expects the address without brackets; send() adds them for the URL.
bool isIpv6(const QString &server)
{
    unsigned char address[16];
    return inet_pton(AF_INET6, server.toLatin1().constData(), address) == 1;
}

} // namespace

// Labels must begin and end with a letter or digit, so "mail-1.example" passes and "-mail.example"
// does not. An IPv4 address passes as labels made of digits, an empty string fails both tests, and
// a slash or an at sign fits neither form.
bool validServerName(const QString &server)
{
    static const QRegularExpression hostName(QStringLiteral(
        "^[A-Za-z0-9](?:[A-Za-z0-9-]{0,62}[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,62}[A-Za-z0-9])?)*$"));
    return isIpv6(server) || (server.size() <= 253 && hostName.match(server).hasMatch());
}

SmtpTransport::SmtpTransport(SmtpAccount account, QString envelopeFrom)
    : account_(std::move(account)), envelopeFrom_(std::move(envelopeFrom))
{
}

SendResult SmtpTransport::send(const MailMessage &message, const Progress &progress)
{
    SendResult result;
    // The name goes into the URL as it stands, so it is checked before any URL is built.
    if (!validServerName(account_.server)) {
        result.error = QStringLiteral("\"%1\" is not the name of a mail server.").arg(account_.server);
        return result;
    }
    if (account_.port < 1 || account_.port > 65535) {
        result.error = QStringLiteral("%1 is not a port number.").arg(account_.port);
        return result;
    }
    initialiseCurl();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
    if (!easy) {
        result.error = QStringLiteral("The mail library could not start.");
        return result;
    }
    CURL *e = easy.get();
    char error[CURL_ERROR_SIZE] = {};
    curl_slist *recipients = nullptr;
    CURLcode code = CURLE_OK;
    try {
        CurlMessage curlMessage(e, message);
        // Brackets keep the colons of an IPv6 address apart from the colon before the port.
        const QString host = isIpv6(account_.server)
            ? QStringLiteral("[%1]").arg(account_.server) : account_.server;
        const QByteArray url = QStringLiteral("%1://%2:%3")
                                   .arg(account_.security == Security::Tls ? QStringLiteral("smtps") : QStringLiteral("smtp"),
                                        host)
                                   .arg(account_.port)
                                   .toUtf8();
        curl_easy_setopt(e, CURLOPT_URL, url.constData());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
        // STARTTLS is required, never optional: no password goes out in the clear.
        curl_easy_setopt(e, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        // The value 2 makes libcurl also check that the certificate was issued for this host name.
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        const QByteArray caFile = QFile::encodeName(account_.caFile);
        if (!caFile.isEmpty())
            curl_easy_setopt(e, CURLOPT_CAINFO, caFile.constData());
        const QByteArray user = account_.user.toUtf8();
        const QByteArray password = account_.password.toUtf8();
        // With no user name the password is ignored as well and no login is attempted.
        if (!user.isEmpty()) {
            curl_easy_setopt(e, CURLOPT_USERNAME, user.constData());
            curl_easy_setopt(e, CURLOPT_PASSWORD, password.constData());
        }
        const QByteArray from = "<" + envelopeFrom_.toUtf8() + ">";
        const QByteArray to = "<" + message.to.toUtf8() + ">";
        curl_easy_setopt(e, CURLOPT_MAIL_FROM, from.constData());
        // The whole of message.to becomes a single envelope recipient. libcurl does not copy this
        // list, so it is freed only after the transfer.
        recipients = curl_slist_append(nullptr, to.constData());
        curl_easy_setopt(e, CURLOPT_MAIL_RCPT, recipients);
        // Sends can run on a worker thread, where libcurl's signal-based timeouts must not be
        // used.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 30L);
        // A server that stops answering ends the send rather than hanging it.
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // Less than one byte per second for 120 seconds ends the transfer as a timeout. No limit
        // is set on the total time, so a large mail on a slow line can still finish.
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, 120L);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, error);
        // Progress calls are off by default; without this line onProgress would not run and a
        // cancel would go unnoticed.
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &progress);
        code = curl_easy_perform(e);
        easy.reset(); // closes the connection while the message's parts still live
    } catch (const MessageError &failure) {
        curl_slist_free_all(recipients);
        result.error = failure.why;
        return result;
    }
    curl_slist_free_all(recipients);

    if (code == CURLE_OK) {
        result.status = SendResult::Sent;
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        result.status = SendResult::Cancelled;
    } else {
        // Kept as a flag of its own so that a caller can tell a refused login from other failures
        // without reading the text.
        result.loginDenied = code == CURLE_LOGIN_DENIED;
        result.error = describe(code, error, account_);
    }
    return result;
}

} // namespace mail::transport
