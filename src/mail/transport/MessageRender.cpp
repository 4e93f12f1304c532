#include "mail/transport/MessageRender.h"
#include "mail/transport/CurlMessage.h"

#include <sys/socket.h>
#include <unistd.h>
#include <cstring>
#include <memory>
#include <thread>

namespace mail::transport {

namespace {

void reply(int fd, const char *text)
{
    // MSG_NOSIGNAL: libcurl may have closed its end already.
    ::send(fd, text, std::strlen(text), MSG_NOSIGNAL);
}

// Plays the server: accepts every command and keeps the DATA content.
void listen(int fd, QByteArray *content)
{
    reply(fd, "220 render\r\n");
    QByteArray pending;
    bool inData = false;
    qsizetype searchFrom = 0;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            break;
        pending.append(chunk, n);
        for (;;) {
            if (inData) {
                // The content ends with CRLF; the terminator is "." on its own line.
                const qsizetype end = pending.indexOf("\r\n.\r\n", searchFrom);
                if (end < 0) {
                    searchFrom = qMax<qsizetype>(0, pending.size() - 4);
                    break;
                }
                *content = pending.left(end + 2);
                pending.remove(0, end + 5);
                inData = false;
                searchFrom = 0;
                reply(fd, "250 kept\r\n");
                continue;
            }
            const qsizetype lineEnd = pending.indexOf("\r\n");
            if (lineEnd < 0)
                break;
            const QByteArray command = pending.left(lineEnd).left(4).toUpper();
            pending.remove(0, lineEnd + 2);
            if (command == "DATA") {
                inData = true;
                reply(fd, "354 go on\r\n");
            } else if (command == "QUIT") {
                reply(fd, "221 bye\r\n");
                return;
            } else {
                reply(fd, "250 ok\r\n");
            }
        }
    }
}

struct Socket {
    int fd = -1;
};

curl_socket_t openPaired(void *clientp, curlsocktype, curl_sockaddr *)
{
    auto *socket = static_cast<Socket *>(clientp);
    const int fd = socket->fd;
    socket->fd = -1; // libcurl owns it now and closes it
    return fd < 0 ? CURL_SOCKET_BAD : fd;
}

int alreadyConnected(void *, curl_socket_t, curlsocktype)
{
    return CURL_SOCKOPT_ALREADY_CONNECTED;
}

QByteArray unstuffed(const QByteArray &content)
{
    QByteArray out;
    out.reserve(content.size());
    qsizetype lineStart = 0;
    while (lineStart < content.size()) {
        qsizetype lineEnd = content.indexOf("\r\n", lineStart);
        lineEnd = lineEnd < 0 ? content.size() : lineEnd + 2;
        const bool stuffed = content.at(lineStart) == '.';
        out.append(content.constData() + lineStart + (stuffed ? 1 : 0), lineEnd - lineStart - (stuffed ? 1 : 0));
        lineStart = lineEnd;
    }
    return out;
}

} // namespace

QByteArray renderMessage(const MailMessage &message)
{
    initialiseCurl();
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        throw MessageError(QStringLiteral("The message could not be put together: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    Socket ours{fds[0]};
    QByteArray content;
    std::thread listener(listen, fds[1], &content);

    CURLcode result = CURLE_FAILED_INIT;
    char error[CURL_ERROR_SIZE] = {};
    {
        std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
        if (easy) {
            try {
                CurlMessage curlMessage(easy.get(), message);
                // A numeric address: nothing is looked up, the socket pair is the connection.
                curl_easy_setopt(easy.get(), CURLOPT_URL, "smtp://127.0.0.1/quillora");
                curl_easy_setopt(easy.get(), CURLOPT_OPENSOCKETFUNCTION, openPaired);
                curl_easy_setopt(easy.get(), CURLOPT_OPENSOCKETDATA, &ours);
                curl_easy_setopt(easy.get(), CURLOPT_SOCKOPTFUNCTION, alreadyConnected);
                curl_easy_setopt(easy.get(), CURLOPT_MAIL_FROM, "<>");
                curl_slist *to = curl_slist_append(nullptr, "<render@quillora.invalid>");
                curl_easy_setopt(easy.get(), CURLOPT_MAIL_RCPT, to);
                curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
                curl_easy_setopt(easy.get(), CURLOPT_ERRORBUFFER, error);
                result = curl_easy_perform(easy.get());
                curl_easy_cleanup(easy.release()); // says QUIT and closes while `to` lives
                curl_slist_free_all(to);
            } catch (...) {
                easy.reset();
                if (ours.fd >= 0)
                    ::close(ours.fd);
                ::shutdown(fds[1], SHUT_RDWR);
                listener.join();
                ::close(fds[1]);
                throw;
            }
        }
    }
    if (ours.fd >= 0)
        ::close(ours.fd);
    ::shutdown(fds[1], SHUT_RDWR);
    listener.join();
    ::close(fds[1]);
    if (result != CURLE_OK) {
        const QString why = error[0] ? QString::fromUtf8(error) : QString::fromUtf8(curl_easy_strerror(result));
        throw MessageError(QStringLiteral("The message could not be put together: %1").arg(why));
    }
    return unstuffed(content);
}

} // namespace mail::transport
