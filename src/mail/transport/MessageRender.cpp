/*
 * Produces the bytes of a mail by letting libcurl send it over SMTP to a small server thread
 * inside this process. renderMessage() opens a loopback listener, starts serve() on it and runs a
 * curl transfer whose socket comes from openBound(), which records its port in Ports so that
 * serve() can recognise it. converse() then plays the SMTP dialogue and stores the DATA content.
 * That buffer belongs to the server thread until it is joined; afterwards unstuffed() removes the
 * SMTP dot escapes and the result is returned.
 */
#include "mail/transport/MessageRender.h"
#include "mail/transport/CurlMessage.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstring>
#include <atomic>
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
void converse(int fd, QByteArray *content)
{
    // In SMTP the server speaks first; libcurl sends nothing before this greeting.
    reply(fd, "220 render\r\n");
    QByteArray pending;
    bool inData = false;
    qsizetype searchFrom = 0;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        // Zero means the other end closed, a negative value an error; either ends the
        // conversation.
        if (n <= 0)
            break;
        pending.append(chunk, n);
        // One recv may bring several lines or only part of one, so everything complete in pending
        // is handled before reading on.
        for (;;) {
            if (inData) {
                // The content ends with CRLF; the terminator is "." on its own line.
                const qsizetype end = pending.indexOf("\r\n.\r\n", searchFrom);
                if (end < 0) {
                    // The terminator is 5 bytes and may be split between reads, so the last 4 are
                    // searched again. After 100 bytes without a match the next search starts at
                    // 96, and large attachments are not rescanned from the front.
                    searchFrom = qMax<qsizetype>(0, pending.size() - 4);
                    break;
                }
                *content = pending.left(end + 2);
                // For "Hi\r\n.\r\n" end is 2: the 4 bytes "Hi\r\n" are kept as content and all 7
                // leave pending. A content line that is just "." arrives as "..", so it cannot
                // match early.
                pending.remove(0, end + 5);
                inData = false;
                searchFrom = 0;
                reply(fd, "250 kept\r\n");
                continue;
            }
            const qsizetype lineEnd = pending.indexOf("\r\n");
            if (lineEnd < 0)
                break;
            // Four letters tell the commands apart, as in "MAIL FROM:<>" giving "MAIL".
            const QByteArray command = pending.left(lineEnd).left(4).toUpper();
            pending.remove(0, lineEnd + 2);
            if (command == "DATA") {
                inData = true;
                reply(fd, "354 go on\r\n");
            } else if (command == "QUIT") {
                reply(fd, "221 bye\r\n");
                return;
            } else {
                // This also answers EHLO. It lists no extensions, so libcurl asks for neither
                // encryption nor a login.
                reply(fd, "250 ok\r\n");
            }
        }
    }
}

// The listener's port, and the port libcurl's end is bound to: the listener
// serves that connection only, whoever else on this machine knocks.
struct Ports {
    // Written by the thread that runs the transfer and read by the server thread. It stays 0 until
    // the socket is bound, and no real peer has port 0, so earlier connections are turned away.
    std::atomic<int> client{0};
};

// libcurl calls this instead of opening a socket itself and connects the one returned. Binding
// here fixes the local port before the connection exists.
curl_socket_t openBound(void *clientp, curlsocktype, curl_sockaddr *address)
{
    auto *ports = static_cast<Ports *>(clientp);
    const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (fd < 0)
        return CURL_SOCKET_BAD;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof local;
    // Port 0 lets the system choose a free port, and getsockname reads back which one it was.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) != 0) {
        ::close(fd);
        return CURL_SOCKET_BAD;
    }
    // Must be stored before returning: libcurl connects next, and serve() compares the peer's port
    // as soon as it accepts.
    ports->client = ntohs(local.sin_port);
    return fd;
}

// Accepts libcurl's connection and serves it; any other is closed at once.
void serve(int listening, const Ports *ports, QByteArray *content)
{
    for (;;) {
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        const int fd = ::accept4(listening, reinterpret_cast<sockaddr *>(&peer), &length, SOCK_CLOEXEC);
        if (fd < 0)
            return; // the listening socket was shut: libcurl never came
        if (ntohs(peer.sin_port) != ports->client.load()) {
            ::close(fd);
            continue;
        }
        converse(fd, content);
        ::close(fd);
        return;
    }
}

// SMTP doubles a dot at the start of a line, so one is taken off each line that begins with one:
// "..x" becomes ".x". Dots elsewhere in a line stay.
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

// Blocks the calling thread until the transfer and the server thread have both ended.
QByteArray renderMessage(const MailMessage &message)
{
    initialiseCurl();
    const auto failure = [](const QString &why) {
        return MessageError(QStringLiteral("The message could not be put together: %1").arg(why));
    };
    const int listening = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listening < 0)
        throw failure(QString::fromLocal8Bit(std::strerror(errno)));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address was bound with port 0; getsockname puts the chosen port into it, and the URL
    // below uses that.
    if (::bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(listening, 4) != 0
        || ::getsockname(listening, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        // Saved first because close may change errno.
        const int code = errno;
        ::close(listening);
        throw failure(QString::fromLocal8Bit(std::strerror(code)));
    }
    Ports ports;
    QByteArray content;
    // The thread holds pointers to ports and content, locals of this function, so each way out
    // from here has to go through stopServer(). Destroying a thread that was not joined would end
    // the program.
    std::thread server(serve, listening, &ports, &content);
    const auto stopServer = [&] {
        ::shutdown(listening, SHUT_RDWR); // ends an accept that is still waiting
        // Joining before the close keeps serve() from accepting on a descriptor number that is
        // already closed or reused. It also makes content complete and readable without a lock.
        server.join();
        ::close(listening);
    };

    // Stands as the error if no easy handle can be made.
    CURLcode result = CURLE_FAILED_INIT;
    // libcurl writes here until the handle is cleaned up, and the text is read after the try
    // block, so it is declared outside.
    char error[CURL_ERROR_SIZE] = {};
    try {
        std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
        if (easy) {
            CurlMessage curlMessage(easy.get(), message);
            const QByteArray url = "smtp://127.0.0.1:" + QByteArray::number(ntohs(address.sin_port)) + "/quillora";
            curl_easy_setopt(easy.get(), CURLOPT_URL, url.constData());
            curl_easy_setopt(easy.get(), CURLOPT_OPENSOCKETFUNCTION, openBound);
            curl_easy_setopt(easy.get(), CURLOPT_OPENSOCKETDATA, &ports);
            // The envelope sender and the recipient below only serve the dialogue; the header
            // lines come from CurlMessage, so neither appears in the result.
            curl_easy_setopt(easy.get(), CURLOPT_MAIL_FROM, "<>");
            // The option keeps only the pointer, so the list needs an owner that lasts through the
            // transfer.
            std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> to(
                curl_slist_append(nullptr, "<render@quillora.invalid>"), curl_slist_free_all);
            curl_easy_setopt(easy.get(), CURLOPT_MAIL_RCPT, to.get());
            curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT, 60L);
            curl_easy_setopt(easy.get(), CURLOPT_ERRORBUFFER, error);
            result = curl_easy_perform(easy.get());
            easy.reset(); // says QUIT and closes while the recipients live
        }
    } catch (...) {
        // CurlMessage throws for an unreadable attachment, for example, before anything has
        // connected; the server is then still waiting in accept.
        stopServer();
        throw;
    }
    stopServer();
    if (result != CURLE_OK)
        throw failure(error[0] ? QString::fromUtf8(error) : QString::fromUtf8(curl_easy_strerror(result)));
    return unstuffed(content);
}

} // namespace mail::transport
