#include "recovery/Journal.h"
#include "platform/ControlError.h"
#include "platform/DocumentFiles.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextDocument>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <map>

namespace recovery {
namespace {

int idleMs = 2000;
int longestMs = 5000;

const QString kLockSuffix = QStringLiteral(".lock");
// A description is a caption and a path: more than this is no editor's.
constexpr qint64 kMaxDescription = 64 * 1024;

QString newId()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

// The session a journal belongs to: its file name up to the first "_".
QString sessionOf(const QString &fileName)
{
    return fileName.section(QLatin1Char('_'), 0, 0);
}

QByteArray describe(const Description &d)
{
    QJsonObject object;
    object.insert(QStringLiteral("caption"), d.caption);
    object.insert(QStringLiteral("savedName"), d.savedName);
    object.insert(QStringLiteral("savedFormat"), d.savedFormat);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

QString journalFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/quillora/recovery");
}

Session::Session(const QString &folder) : folder_(folder), id_(newId())
{
    writer_.setMaxThreadCount(1); // one at a time, in order
    // The journals hold unsaved text of documents that may be private: the
    // folder and every file in it are the user's alone.
    platform::filesystem::makePrivateFolder(folder_);
    // Held while the editor runs; a crash or kill leaves it behind for a
    // process that no longer exists, which is how the journals are known
    // to be orphans.
    lock_ = std::make_unique<QLockFile>(folder_ + QLatin1Char('/') + id_ + kLockSuffix);
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0))
        std::fprintf(stderr, "quillora: the recovery journal folder %s cannot be used\n", qPrintable(folder_));
}

Session::~Session()
{
    writer_.waitForDone();
}

void Session::write(const QString &path, const QByteArray &description, const QByteArray &document)
{
    writer_.start([path, description, document] {
        try {
            using platform::filesystem::Access;
            platform::filesystem::replaceFile(path + QStringLiteral(".json"), description, Access::OwnerOnly);
            platform::filesystem::replaceFile(path + QStringLiteral(".rtf"), document, Access::OwnerOnly);
        } catch (const platform::ControlError &error) {
            // A full disk or a folder taken away: the next write tries again.
            std::fprintf(stderr, "quillora: the recovery journal could not be written: %s\n",
                         qPrintable(error.description));
        }
    });
}

void Session::removeFiles(const QString &path)
{
    writer_.start([path] { remove({path, {}, {}}); });
}

void Session::flush()
{
    writer_.waitForDone();
}

QString Session::newJournalPath()
{
    return folder_ + QLatin1Char('/') + id_ + QLatin1Char('_') + newId();
}

QList<JournalEntry> Session::orphans() const
{
    namespace fs = platform::filesystem;
    QList<JournalEntry> entries;
    std::map<QString, bool> running; // by session
    const QDir dir(folder_);
    // Whether the editor of a session still runs. Only a live editor holds
    // its lock; a dead one's can be taken. A lock that is no regular file
    // (a link to a device or a pipe) is never read, and counts as live: its
    // journals are left alone.
    const auto isRunning = [&](const QString &session) {
        auto known = running.find(session);
        if (known == running.end()) {
            const QString lockPath = dir.filePath(session + kLockSuffix);
            const QFileInfo lockFile(lockPath);
            bool live = lockFile.isSymLink() || (lockFile.exists() && !lockFile.isFile());
            if (!live) {
                QLockFile lock(lockPath);
                lock.setStaleLockTime(0);
                live = !lock.tryLock(0); // taken and let go: the file goes with it
            }
            known = running.emplace(session, live).first;
        }
        return known->second;
    };
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*_*.json")}, QDir::Files, QDir::Time);
    for (const QFileInfo &file : files) {
        const QString session = sessionOf(file.fileName());
        if (session == id_ || isRunning(session))
            continue;
        JournalEntry entry;
        entry.path = file.absoluteFilePath().chopped(5); // without ".json"
        qint64 rtfSize = 0;
        const fs::Kind rtfKind = fs::kindOf(entry.rtfPath(), &rtfSize);
        if (rtfKind == fs::Kind::Missing || (rtfKind == fs::Kind::Regular && rtfSize == 0)) {
            remove(entry); // written no further than its description: nothing to recover
            continue;
        }
        QByteArray json;
        try {
            json = fs::readRegularFile(file.absoluteFilePath(), kMaxDescription);
        } catch (const platform::ControlError &) {
            if (fs::kindOf(file.absoluteFilePath()) == fs::Kind::Regular)
                remove(entry); // no editor writes a description that long
            continue;
        }
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        entry.description.caption = object.value(QStringLiteral("caption")).toString();
        entry.description.savedName = object.value(QStringLiteral("savedName")).toString();
        entry.description.savedFormat = object.value(QStringLiteral("savedFormat")).toString();
        entry.written = QFileInfo(entry.rtfPath()).lastModified();
        entries.append(entry);
    }
    // Locks of editors that ended without journals (killed before writing one).
    for (const QFileInfo &lock : dir.entryInfoList({QStringLiteral("*") + kLockSuffix}, QDir::Files)) {
        const QString session = lock.fileName().chopped(kLockSuffix.size());
        if (session != id_ && !lock.isSymLink())
            isRunning(session);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const JournalEntry &a, const JournalEntry &b) { return a.written > b.written; });
    return entries;
}

void Session::remove(const JournalEntry &entry)
{
    QFile::remove(entry.path + QStringLiteral(".json"));
    QFile::remove(entry.rtfPath());
}

void DocumentJournal::setTimings(int idle, int longest)
{
    idleMs = idle;
    longestMs = longest;
}

DocumentJournal::DocumentJournal(QTextDocument *document, Session &session, Describe describe, PageOf page,
                                 QObject *parent)
    : QObject(parent), document_(document), session_(session), path_(session.newJournalPath()),
      describe_(std::move(describe)),
      page_(std::move(page))
{
    idle_.setSingleShot(true);
    longest_.setSingleShot(true);
    connect(&idle_, &QTimer::timeout, this, &DocumentJournal::writeNow);
    connect(&longest_, &QTimer::timeout, this, &DocumentJournal::writeNow);
    connect(document_, &QTextDocument::contentsChanged, this, &DocumentJournal::changed);
    // Saved (or every change undone): the file holds it all.
    connect(document_, &QTextDocument::modificationChanged, this, [this](bool modified) {
        if (!modified)
            discard();
    });
}

DocumentJournal::~DocumentJournal() = default;

void DocumentJournal::changed()
{
    // All a key costs: restarting a timer.
    if (!document_->isModified())
        return;
    idle_.start(idleMs);
    if (!longest_.isActive())
        longest_.start(longestMs);
}

void DocumentJournal::writeNow()
{
    idle_.stop();
    longest_.stop();
    if (!document_->isModified()) {
        discard();
        return;
    }
    // The document is read here, where it is edited; the files are
    // written on the session's own thread.
    session_.write(path_, describe(describe_()), rtf::write(*document_, page_()));
    onDisk_ = true;
    emit written();
}

void DocumentJournal::discard()
{
    idle_.stop();
    longest_.stop();
    if (onDisk_)
        session_.removeFiles(path_); // after any write still on its way
    onDisk_ = false;
}

} // namespace recovery
