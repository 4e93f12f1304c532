/*
 * Runs the preparation step and then a blocking transport on a worker thread, and passes progress
 * and the result back to the job's own thread by queued calls. The worker writes result_, and the
 * job's thread reads it only once the thread has finished; cancel_ is shared during the send,
 * which is why it is atomic.
 */
#include "mail/transport/SendJob.h"

#include <QPointer>
#include <QThread>

namespace mail::transport {

SendJob::SendJob(std::unique_ptr<Transport> transport, MailMessage message, QObject *parent)
    : QObject(parent), transport_(std::move(transport)), message_(std::move(message))
{
}

SendJob::~SendJob()
{
    // thread_ is still set if the finished handler has not run yet, so the worker, which uses this
    // object's members, is joined before they go.
    if (thread_) {
        cancel_ = true;
        thread_->wait();
        delete thread_;
    }
}

void SendJob::start()
{
    if (running_ || thread_)
        return;
    running_ = true;
    thread_ = QThread::create([this] {
        Progress progress;
        progress.cancel = &cancel_;
        // Only whole-percent steps reach the window: a queued signal per
        // libcurl callback would flood the event loop.
        progress.report = [this](qint64 done, qint64 total) {
            // 50 of 200 bytes gives 25. A total of zero gives -1, equal to the starting
            // lastPercent_, so nothing is queued until a total is known.
            const int percent = total > 0 ? int(done * 100 / total) : -1;
            if (percent == lastPercent_)
                return;
            lastPercent_ = percent;
            QMetaObject::invokeMethod(this, [this, done, total] { emit this->progress(done, total); },
                                      Qt::QueuedConnection);
        };
        const QString unprepared = prepare_ ? prepare_() : QString();
        if (!unprepared.isEmpty()) {
            result_.status = SendResult::Failed;
            result_.error = unprepared;
            return;
        }
        result_ = transport_->send(message_, progress);
    });
    connect(thread_, &QThread::finished, this, [this] {
        thread_->deleteLater();
        thread_ = nullptr;
        // The transport is released here, so a job object serves one send.
        transport_.reset(); // signed off
        running_ = false;
        emit finished(result_);
    });
    thread_->start();
}

void SendJob::cancel()
{
    cancel_ = true;
}

} // namespace mail::transport
