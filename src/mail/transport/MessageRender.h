#pragma once
// The whole message as bytes, for a mail submission program that takes the
// message itself on its input.
#include "mail/transport/MailMessage.h"

#include <QByteArray>

namespace mail::transport {

// Renders `message` with the same libcurl MIME structure the SMTP transport
// sends: libcurl's SMTP client talks to a listener of ours on the loopback
// interface, which serves that one connection and keeps what arrives after
// DATA, un-dot-stuffed. Lines end in CRLF. Throws MessageError.
QByteArray renderMessage(const MailMessage &message);

} // namespace mail::transport
