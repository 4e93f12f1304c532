#pragma once
// Mail straight to a submission server through libcurl: TLS from the start
// (port 465) or STARTTLS (port 587), with the server's certificate checked
// and, when a user is given, authentication.
#include "mail/transport/MailMessage.h"

namespace mail::transport {

enum class Security { StartTls, Tls };

struct SmtpAccount {
    QString server;
    int port = 587;
    Security security = Security::StartTls;
    QString user;     // empty: no authentication
    QString password;
    QString caFile;   // a certificate file to trust besides the system's; empty: the system's only
};

// True when `server` is a host name or an IP address and nothing else, so
// that it cannot change what the URL asks for.
bool validServerName(const QString &server);

class SmtpTransport : public Transport {
public:
    SmtpTransport(SmtpAccount account, QString envelopeFrom);
    SendResult send(const MailMessage &message, const Progress &progress) override;

private:
    SmtpAccount account_;
    QString envelopeFrom_;
};

} // namespace mail::transport
