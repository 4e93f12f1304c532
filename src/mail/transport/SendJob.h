#pragma once
// One send on a thread of its own, so the window stays responsive: progress
// and the end arrive as signals on the thread that made the job.
#include "mail/transport/MailMessage.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace mail::transport {

class SendJob : public QObject {
    Q_OBJECT
public:
    SendJob(std::unique_ptr<Transport> transport, MailMessage message, QObject *parent = nullptr);
    // Cancels a send still running and waits for its thread.
    ~SendJob() override;

    // Work that must be done before sending, on the sending thread (writing
    // an attachment); what it returns, when not empty, fails the send.
    void setPreparation(std::function<QString()> prepare) { prepare_ = std::move(prepare); }

    void start();
    // Asks the transport to stop; `finished` follows with Cancelled, or with
    // the result if the send was already done.
    void cancel();
    bool running() const { return running_; }

signals:
    void progress(qint64 done, qint64 total);
    void finished(const mail::transport::SendResult &result);

private:
    std::unique_ptr<Transport> transport_;
    MailMessage message_;
    std::function<QString()> prepare_;
    std::atomic<bool> cancel_{false};
    QThread *thread_ = nullptr;
    SendResult result_;
    bool running_ = false;
    int lastPercent_ = -1; // touched only on the sending thread
};

} // namespace mail::transport

Q_DECLARE_METATYPE(mail::transport::SendResult)
