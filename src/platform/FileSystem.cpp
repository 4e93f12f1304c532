#include "platform/FileSystem.h"
#include "platform/ControlError.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <limits>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::filesystem {
namespace {

// How many symbolic links a save follows before it calls the path a loop.
constexpr int kMaxLinks = 40;

[[noreturn]] void fail(int number, const QString &description)
{
    throw ControlError(number, description);
}

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The length of the UTF-8 sequence at `p`, or 0 when it is not one (overlong
// forms, encoded surrogates and code points past U+10FFFF included).
int utf8Length(const unsigned char *p, const unsigned char *end, char32_t *code)
{
    const unsigned char b = *p;
    int length;
    char32_t value, least;
    if (b < 0x80) {
        *code = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        length = 2, value = b & 0x1F, least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3, value = b & 0x0F, least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4, value = b & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (p[i] & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *code = value;
    return length;
}

bool isEscapedByte(char16_t ch) { return ch >= 0xDC80 && ch <= 0xDCFF; }

QString describeKind(mode_t mode)
{
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

QByteArray parentOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArray(".");
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

// Whether a link may be followed, by the rule the kernel applies to opens
// (protected_symlinks): in a folder anyone may write to but only owners may
// delete from (such as /tmp), only links of the follower's own or of the
// folder's owner lead anywhere. Another user could otherwise plant a link
// that turns a save into an overwrite of one of our files.
bool mayFollow(const QByteArray &link, const struct stat &linkStat)
{
    struct stat folder;
    if (::stat(parentOf(link).constData(), &folder) != 0)
        return true;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || linkStat.st_uid == ::geteuid() || linkStat.st_uid == folder.st_uid;
}

// Follows the symbolic links of `path` to what they lead to. `dangling` is
// set when the last link leads to nothing.
QByteArray followLinks(const QString &path, QByteArray native, bool *dangling)
{
    *dangling = false;
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(native.constData(), &st) != 0) {
            *dangling = hops > 0;
            return native;
        }
        if (!S_ISLNK(st.st_mode))
            return native;
        if (!mayFollow(native, st))
            fail(kFileAccess, QStringLiteral("Can't write %1: it is a symbolic link another user left in a shared "
                                             "folder, which is not followed")
                                  .arg(path));
        if (hops == kMaxLinks)
            fail(kFileAccess, QStringLiteral("Can't write %1: its symbolic links go round in a loop").arg(path));
        QByteArray target(4096, Qt::Uninitialized);
        const ssize_t length = ::readlink(native.constData(), target.data(), std::size_t(target.size()));
        if (length < 0 || length >= target.size())
            fail(kFileAccess, QStringLiteral("Can't write %1: %2").arg(path, reason(length < 0 ? errno : ENAMETOOLONG)));
        target.truncate(length);
        native = target.startsWith('/') ? target : parentOf(native) + '/' + target;
    }
}

// The mark in the names of a save's temporary files, followed by the saving
// process's id: a save finds those that a killed process left, and removes them.
constexpr char kTemporaryMark[] = ".~quillora-";

// Temporary files beside `base` in `folder` whose process is gone.
void removeStaleTemporaries(const QByteArray &folder, const QByteArray &base)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const QByteArray prefix = '.' + base + kTemporaryMark;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix))
            continue;
        bool isNumber = false;
        const QByteArray rest = name.mid(prefix.size());
        const pid_t pid = rest.left(rest.indexOf('-')).toInt(&isNumber);
        if (!isNumber || !processEnded(pid))
            continue; // still saving, or not ours to tell
        const QByteArray path = folder + '/' + name;
        struct stat st;
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(path.constData());
    }
    ::closedir(dir);
}

// The permissions a new file gets: everyone's, less the process's umask.
mode_t newFileMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    mode_t mask = 022;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:"))
                mask = mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
        }
    }
    return 0666 & ~mask;
}

// write() until all is written, or the error number.
int writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, std::size_t(std::min<qsizetype>(left, 1 << 20)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        left -= n;
    }
    return 0;
}

[[noreturn]] void failWrite(const QString &path, int error)
{
    if (error == ENOSPC || error == EDQUOT)
        fail(kDiskFull, QStringLiteral("Can't write %1: the disk is full.").arg(path));
    fail(kFileAccess, QStringLiteral("Can't write %1: %2").arg(path, reason(error)));
}

} // namespace

QByteArray encodePath(const QString &path)
{
    QByteArray bytes;
    bytes.reserve(path.size() * 3);
    const char16_t *p = reinterpret_cast<const char16_t *>(path.utf16());
    const char16_t *end = p + path.size();
    while (p < end) {
        const char16_t ch = *p;
        if (isEscapedByte(ch)) {
            bytes.append(char(ch - 0xDC00));
            ++p;
            continue;
        }
        // One code point at a time; a surrogate without its partner has no UTF-8.
        qsizetype length = 1;
        if (QChar::isHighSurrogate(ch) && p + 1 < end && QChar::isLowSurrogate(p[1]))
            length = 2;
        else if (QChar::isSurrogate(ch)) {
            bytes.append('?');
            ++p;
            continue;
        }
        bytes.append(QStringView(p, length).toUtf8());
        p += length;
    }
    return bytes;
}

QString decodePath(const QByteArray &bytes)
{
    QString path;
    path.reserve(bytes.size());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const auto *end = p + bytes.size();
    while (p < end) {
        char32_t code = 0;
        const int length = utf8Length(p, end, &code);
        if (length == 0) {
            path.append(QChar(char16_t(0xDC00 + *p)));
            ++p;
            continue;
        }
        path.append(QChar::fromUcs4(code));
        p += length;
    }
    return path;
}

QString absolutePath(const QString &path)
{
    if (path.startsWith(QLatin1Char('/')))
        return path;
    QByteArray folder(4096, Qt::Uninitialized);
    if (!::getcwd(folder.data(), std::size_t(folder.size())))
        return path;
    folder.truncate(qsizetype(std::strlen(folder.constData())));
    QString absolute = decodePath(folder);
    if (!absolute.endsWith(QLatin1Char('/')))
        absolute += QLatin1Char('/');
    return absolute + path;
}

QString onDiskPath(const QString &path)
{
    struct stat st;
    if (::lstat(encodePath(path).constData(), &st) == 0 || !path.contains(QChar::ReplacementCharacter))
        return path;
    const QStringList parts = path.split(QLatin1Char('/'));
    QString resolved;
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        const QString folder = i == 0 ? QString() : resolved;
        QString next = i == 0 ? part : folder + QLatin1Char('/') + part;
        if (part.contains(QChar::ReplacementCharacter) && ::lstat(encodePath(next).constData(), &st) != 0) {
            const QByteArray nativeFolder = encodePath(folder.isEmpty() && path.startsWith(QLatin1Char('/'))
                                                           ? QStringLiteral("/")
                                                           : folder.isEmpty() ? QStringLiteral(".") : folder);
            QByteArray match;
            int matches = 0;
            if (DIR *dir = ::opendir(nativeFolder.constData())) {
                while (const dirent *entry = ::readdir(dir)) {
                    const QByteArray name(entry->d_name);
                    if (QFile::decodeName(name) == part) {
                        match = name;
                        ++matches;
                    }
                }
                ::closedir(dir);
            }
            if (matches != 1)
                return path;
            next = (i == 0 ? QString() : folder + QLatin1Char('/')) + decodePath(match);
        }
        resolved = next;
    }
    return resolved;
}

QByteArray readRegularFile(const QString &given, qint64 limit)
{
    const QString path = onDiskPath(given);
    // Without O_NONBLOCK, opening a pipe would wait for a writer for ever.
    const int fd = ::open(encodePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            fail(kFileAccess, QStringLiteral("File not found: %1").arg(given));
        if (error == ENXIO) // a socket
            fail(kNotADocumentFile, QStringLiteral("Can't read %1: it is a socket, not a file.").arg(given));
        fail(kFileAccess, QStringLiteral("Can't read %1: %2").arg(given, reason(error)));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0)
        fail(kFileAccess, QStringLiteral("Can't read %1: %2").arg(given, reason(errno)));
    if (S_ISDIR(st.st_mode))
        fail(kFileAccess, QStringLiteral("Can't read %1: it is a folder").arg(given));
    if (!S_ISREG(st.st_mode))
        fail(kNotADocumentFile, QStringLiteral("Can't read %1: it is %2, not a file.").arg(given, describeKind(st.st_mode)));
    const auto tooLarge = [&] {
        fail(kNotADocumentFile, QStringLiteral("Can't read %1: it is larger than %2, more than Quillora reads.")
                                    .arg(given, sizeText(limit)));
    };
    if (st.st_size > limit)
        tooLarge();
    // The file may grow while it is read; what is read is what counts.
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > limit)
                tooLarge();
            bytes.resize(std::min<qsizetype>(limit + 1, std::max<qsizetype>(bytes.size() * 2, 4096)));
        }
        const ssize_t n = ::read(fd, bytes.data() + filled, std::size_t(bytes.size() - filled));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(kFileAccess, QStringLiteral("Can't read %1: %2").arg(given, reason(errno)));
        }
        if (n == 0)
            break;
        filled += n;
    }
    if (filled > limit)
        tooLarge();
    bytes.truncate(filled);
    return bytes;
}

Kind kindOf(const QString &path, qint64 *size)
{
    struct stat st;
    if (::stat(encodePath(path).constData(), &st) != 0)
        return Kind::Missing;
    if (size)
        *size = st.st_size;
    if (S_ISREG(st.st_mode))
        return Kind::Regular;
    return S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
}

void replaceFile(const QString &given, const QByteArray &data, Access access)
{
    const QString path = onDiskPath(given);
    bool dangling = false;
    const QByteArray target = followLinks(given, encodePath(path), &dangling);
    if (dangling)
        fail(kFileAccess, QStringLiteral("Can't write %1: it is a symbolic link to %2, which does not exist")
                              .arg(given, decodePath(target)));
    struct stat old;
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        fail(kFileAccess, QStringLiteral("Can't write %1: it is a folder").arg(given));
    if (exists && !S_ISREG(old.st_mode))
        fail(kFileAccess, QStringLiteral("Can't write %1: it is %2, not a file.").arg(given, describeKind(old.st_mode)));
    if (exists && ::access(target.constData(), W_OK) != 0)
        fail(kFileAccess, QStringLiteral("Can't write %1: %2").arg(given, reason(errno)));

    // A new file beside the old one, renamed over it once complete. It is
    // the user's alone until then: a save killed half-way leaves no copy of
    // a private document that others may read, and the next save removes it.
    const QByteArray folder = parentOf(target);
    const QByteArray base = target.mid(target.lastIndexOf('/') + 1);
    removeStaleTemporaries(folder, base);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folder + "/." + base + kTemporaryMark + QByteArray::number(::getpid()) + '-'
                    + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST)
            failWrite(given, errno);
    }
    if (fd < 0)
        failWrite(given, EEXIST);

    int error = writeAll(fd, data);
    if (access == Access::OwnerOnly) {
        // Stays as it was made.
    } else if (exists && error == 0) {
        // The file keeps its permissions (and its owner, where that may be given).
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Only root may give a file away; others keep their own.
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            error = errno;
    } else if (error == 0 && ::fchmod(fd, newFileMode()) != 0) {
        error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.constData());
        failWrite(given, error);
    }
    // The new name is on the disk too, not only the new bytes.
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

bool processEnded(qint64 pid)
{
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

bool makePrivateFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        return false;
    const QByteArray native = encodePath(path);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (st.st_uid == ::geteuid() && (st.st_mode & 0777) != 0700)
        ::chmod(native.constData(), 0700);
    return true;
}

QString sizeText(qint64 bytes)
{
    if (bytes >= 1 << 20)
        return QStringLiteral("%1 MB").arg(double(bytes) / (1 << 20), 0, 'f', bytes % (1 << 20) ? 1 : 0);
    if (bytes >= 1 << 10)
        return QStringLiteral("%1 KB").arg(bytes >> 10);
    return QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace platform::filesystem
