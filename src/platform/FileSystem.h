#pragma once
// Files on the local disk, read and written the careful way: a file is read
// only when it is a regular file of bounded size (never a device, a pipe or
// a folder), and a save replaces the file whole or not at all — through a
// symbolic link it writes the regular file the link leads to, and it refuses
// to put a file in place of anything else.
//
// Paths are QStrings. Bytes of a file name that are not UTF-8 cannot be told
// apart once Qt has decoded them, so they travel as the code points U+DC80 to
// U+DCFF, one per byte, and go back to the same bytes here.
//
// Failures throw platform::ControlError: kFileAccess (a file that is not there
// or may not be read or written, a folder), kNotADocumentFile (a device, pipe
// or socket, or a file over the size limit), kDiskFull.
#include <QByteArray>
#include <QString>

namespace platform::filesystem {

QByteArray encodePath(const QString &path);
QString decodePath(const QByteArray &bytes);

// `path` made absolute against the current folder, byte for byte.
QString absolutePath(const QString &path);

// Where `path` is on disk. A name Qt had to decode shows U+FFFD for each byte
// that is not UTF-8 (a file dialog's choice, a stored recent file); each
// part of the path that does not exist as written is matched against the
// folder's entries shown the same way, and taken when exactly one matches.
QString onDiskPath(const QString &path);

// The whole of a regular file of at most `limit` bytes.
QByteArray readRegularFile(const QString &path, qint64 limit);

enum class Kind { Missing, Regular, Folder, Other };
// What `path` is after its symbolic links; a link that leads nowhere is Missing.
Kind kindOf(const QString &path, qint64 *size = nullptr);

// Writes `data` in place of `path` at once: a reader sees the old file or the
// new one, never a part, and a failed write leaves the old file as it was.
// The file keeps its permissions, or, with `OwnerOnly`, becomes readable
// and writable by its owner alone (as it is from its first byte on disk).
enum class Access { Kept, OwnerOnly };
void replaceFile(const QString &path, const QByteArray &data, Access access = Access::Kept);

// Makes the folder and those above it where missing; the folder itself, if
// the user's, becomes theirs alone (0700). False when it cannot be made.
bool makePrivateFolder(const QString &path);

// Whether no process has this id any more: files named after a process
// that is gone are its leftovers. False while it runs, or when that cannot
// be told (another user's).
bool processEnded(qint64 pid);

// "3.2 MB", for messages about sizes.
QString sizeText(qint64 bytes);

} // namespace platform::filesystem
