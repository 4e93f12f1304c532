#include "spell/WordLists.h"
#include "platform/ControlError.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>

namespace spell {
namespace {

// A personal word list larger than this is not read.
constexpr qint64 kMaxListBytes = 16 << 20;

} // namespace

WordLists::WordLists(const QString &path) : path_(path)
{
    // Read as any file is read: a regular file of bounded size, never a pipe
    // that would block the start or a device that never ends.
    QByteArray bytes;
    try {
        bytes = platform::filesystem::readRegularFile(path, kMaxListBytes);
    } catch (const platform::ControlError &) {
        return;
    }
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString word = line.trimmed();
        if (!word.isEmpty())
            personal_.insert(word);
    }
}

QString WordLists::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/personal-words.txt");
}

bool WordLists::knows(const QString &word) const
{
    QReadLocker read(&lock_);
    return personal_.contains(word) || ignored_.contains(word);
}

bool WordLists::add(const QString &word)
{
    QStringList words;
    {
        QWriteLocker write(&lock_);
        personal_.insert(word);
        words = QStringList(personal_.cbegin(), personal_.cend());
    }
    std::sort(words.begin(), words.end());
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // Written whole to a new file that replaces the old one: a failed write
    // leaves the old list as it was.
    try {
        platform::filesystem::replaceFile(path_, words.join(QLatin1Char('\n')).toUtf8() + '\n');
        return true;
    } catch (const platform::ControlError &) {
        return false;
    }
}

void WordLists::ignore(const QString &word)
{
    QWriteLocker write(&lock_);
    ignored_.insert(word);
}

} // namespace spell
