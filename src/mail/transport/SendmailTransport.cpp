/*
 * Renders the message, starts the configured program and feeds it the bytes through a pipe, then
 * judges the outcome by exit status, exit code and the number of bytes written. Each wait after
 * the start is cut into short slices, so that a cancel request is noticed between them. Failures
 * come back as text in the result rather than as exceptions.
 */
#include "mail/transport/SendmailTransport.h"
#include "mail/transport/CurlMessage.h"
#include "mail/transport/MessageRender.h"

#include <QFileInfo>
#include <QProcess>

namespace mail::transport {

namespace {

constexpr int kChunk = 64 * 1024;
constexpr int kSliceMs = 100;

// Local submission takes lines that end in a bare line feed.
QByteArray withLineFeeds(const QByteArray &crlf)
{
    QByteArray out = crlf;
    out.replace("\r\n", "\n");
    return out;
}

} // namespace

SendmailTransport::SendmailTransport(QString program) : program_(std::move(program)) {}

bool SendmailTransport::available(const QString &program)
{
    // A bare name is looked up in the current directory, not on PATH.
    const QFileInfo file(program);
    return file.isFile() && file.isExecutable();
}

SendResult SendmailTransport::send(const MailMessage &message, const Progress &progress)
{
    SendResult result;
    QByteArray bytes;
    try {
        bytes = withLineFeeds(renderMessage(message));
    } catch (const MessageError &failure) {
        result.error = failure.why;
        return result;
    }
    if (progress.cancelled()) {
        result.status = SendResult::Cancelled;
        return result;
    }

    // No shell: the program and its two options, and the message on its input.
    QProcess process;
    process.setProgram(program_);
    // With -oi a line holding a single dot is ordinary text; without it such a line would end the
    // message early.
    process.setArguments({QStringLiteral("-t"), QStringLiteral("-oi")});
    process.start();
    if (!process.waitForStarted(10000)) {
        result.error = QStringLiteral("The mail program %1 could not be started: %2").arg(program_, process.errorString());
        return result;
    }
    const auto abandon = [&process, &result] {
        process.kill();
        // Waiting after the kill, for at most five seconds, lets the process be reaped before the
        // QProcess object is destroyed.
        process.waitForFinished(5000);
        result.status = SendResult::Cancelled;
        return result;
    };
    qint64 written = 0;
    while (written < bytes.size()) {
        if (progress.cancelled())
            return abandon();
        // 150000 bytes go out as 65536, 65536 and 18928.
        const qint64 n = process.write(bytes.constData() + written, qMin<qint64>(kChunk, bytes.size() - written));
        if (n < 0)
            break;
        written += n;
        // write() only fills QProcess's buffer, so the chunk is drained here before it is reported
        // as progress.
        while (process.bytesToWrite() > 0 && process.state() == QProcess::Running) {
            if (progress.cancelled())
                return abandon();
            process.waitForBytesWritten(kSliceMs);
        }
        progress(written, bytes.size());
        if (process.state() != QProcess::Running)
            break;
    }
    // The program reads until end of input; without this close it would go on waiting for more of
    // the message.
    process.closeWriteChannel();
    while (!process.waitForFinished(kSliceMs)) {
        // waitForFinished also returns false for a process that has already ended, so the state
        // tells that apart from a timeout.
        if (process.state() != QProcess::Running)
            break;
        if (progress.cancelled())
            return abandon();
    }
    const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // A program that exits early with code 0 still counts as failed if part of the message was
    // never written to it.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || written < bytes.size()) {
        result.error = QStringLiteral("The mail program %1 did not accept the mail%2")
                           .arg(program_, said.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + said);
        return result;
    }
    result.status = SendResult::Sent;
    return result;
}

} // namespace mail::transport
