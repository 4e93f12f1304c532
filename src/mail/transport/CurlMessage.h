#pragma once
// A mail as libcurl's MIME structure and header list, bound to one easy
// handle: the note as UTF-8 text, each attachment streamed from its file.
#include "mail/transport/MailMessage.h"

#include <curl/curl.h>
#include <QByteArray>
#include <stdexcept>

namespace mail::transport {

// A message that cannot be put together (an attachment that cannot be read).
struct MessageError : std::runtime_error {
    explicit MessageError(const QString &why) : std::runtime_error(why.toStdString()), why(why) {}
    QString why;
};

class CurlMessage {
public:
    // Sets CURLOPT_MIMEPOST and CURLOPT_HTTPHEADER on `easy`; throws MessageError.
    CurlMessage(CURL *easy, const MailMessage &message);
    ~CurlMessage();
    CurlMessage(const CurlMessage &) = delete;
    CurlMessage &operator=(const CurlMessage &) = delete;

private:
    void build(CURL *easy, const MailMessage &message);

    curl_mime *mime_ = nullptr;
    curl_slist *headers_ = nullptr;
};

// Header text as it may stand in a header line: ASCII unchanged, anything
// else as UTF-8 encoded words of at most 75 characters, folded between words.
QByteArray encodedHeaderText(const QString &text);

// The domain part of an address, for the message's identifier.
QByteArray addressDomain(const QString &address);

// One-time set-up of libcurl for the process; safe to call from any thread.
void initialiseCurl();

} // namespace mail::transport
