#include "spell/WordLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>

namespace spell {

WordLists::WordLists(const QString &path) : path_(path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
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
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(words.join(QLatin1Char('\n')).toUtf8());
    file.write("\n");
    return file.commit();
}

void WordLists::ignore(const QString &word)
{
    QWriteLocker write(&lock_);
    ignored_.insert(word);
}

} // namespace spell
