#pragma once
// One outgoing mail as the transports take it, and what became of it.
#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>

namespace mail::transport {

struct Attachment {
    QString path;        // the file on disk
    QString name;        // the name the receiver sees
    QByteArray mimeType; // e.g. "application/rtf"
};

struct MailMessage {
    QString from;    // sender address
    QString to;      // the one recipient
    QString subject; // any text; encoded in the header where it is not ASCII
    QString note;    // the body text, sent as UTF-8
    QList<Attachment> attachments;
};

struct SendResult {
    enum Status { Sent, Failed, Cancelled };
    Status status = Failed;
    QString error;            // why it failed, in words for the user
    bool loginDenied = false; // the server refused the user name or password
};

// What a transport reports while it works, and the flag that stops it. Both
// are used from the thread that sends.
struct Progress {
    std::function<void(qint64 done, qint64 total)> report;
    const std::atomic<bool> *cancel = nullptr;

    bool cancelled() const { return cancel && cancel->load(); }
    void operator()(qint64 done, qint64 total) const
    {
        if (report)
            report(done, total);
    }
};

class Transport {
public:
    virtual ~Transport() = default;
    // Sends `message`; never throws. May run on any one thread at a time.
    virtual SendResult send(const MailMessage &message, const Progress &progress) = 0;
};

} // namespace mail::transport
