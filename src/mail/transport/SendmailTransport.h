#pragma once
// Mail through the system's mail submission program (sendmail -t -oi, which
// every mail transfer agent and msmtp provide): the message on its input,
// the recipients from the message's own header.
#include "mail/transport/MailMessage.h"

namespace mail::transport {

class SendmailTransport : public Transport {
public:
    explicit SendmailTransport(QString program);
    SendResult send(const MailMessage &message, const Progress &progress) override;

    // True when `program` is there to run.
    static bool available(const QString &program);

private:
    QString program_;
};

} // namespace mail::transport
