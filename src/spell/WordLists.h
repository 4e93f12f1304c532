#pragma once
// The words the user has told the spell checker are right: the personal
// word list, kept in a file that survives a restart, and the words ignored
// for this session only. Words are held as they are checked (Tamil as
// Unicode). Safe to use from any thread.
#include <QReadWriteLock>
#include <QSet>
#include <QString>

namespace spell {

class WordLists {
public:
    // The personal list in `path` (UTF-8, one word a line); a missing file
    // is an empty list.
    explicit WordLists(const QString &path);

    // The personal list's place in the user's data folder.
    static QString defaultPath();

    bool knows(const QString &word) const;
    // Adds `word` to the personal list and rewrites the file atomically;
    // false when it could not be written (the word is still known for the
    // session).
    bool add(const QString &word);
    void ignore(const QString &word);

    QString path() const { return path_; }

private:
    QString path_;
    mutable QReadWriteLock lock_;
    QSet<QString> personal_;
    QSet<QString> ignored_;
};

} // namespace spell
