#pragma once
// Autosave for crash recovery: each modified document is written, a few
// seconds after its last change, to a journal in the user's state folder
// (never to the document's own file), and forgotten when it is saved or
// closed. A journal whose editor is no longer running is offered back at the
// next start.
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>

#include "platform/rtf/Rtf.h"

class QTextDocument;

namespace recovery {

// $XDG_STATE_HOME/quillora/recovery, or ~/.local/state/quillora/recovery.
QString journalFolder();

// What a document's journal says of it besides its text.
struct Description {
    QString caption;     // the window's caption
    QString savedName;   // the file it was opened from or saved to, if any
    QString savedFormat; // that file's format
};

// A journal is two files: what the document's window said of it (.json),
// then the document itself as RTF (.rtf), each written whole at once.
struct JournalEntry {
    QString path; // the journal's files, without their extension
    Description description;
    QDateTime written;
    QString rtfPath() const { return path + QStringLiteral(".rtf"); }
};

// The journals of this editor process, and the ones left by others that
// ended without closing their documents.
class Session {
public:
    explicit Session(const QString &folder = journalFolder());
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    QString folder() const { return folder_; }
    // The files of a new journal of this session, without their extension.
    QString newJournalPath();

    // Journals of sessions that are no longer running, newest first.
    QList<JournalEntry> orphans() const;

    static void remove(const JournalEntry &entry);

    // Writes and removals of this session's journal files, done in the
    // order asked, off the window's thread: a file written whole and synced
    // to the disk takes longer than a key may.
    void write(const QString &path, const QByteArray &description, const QByteArray &document);
    void removeFiles(const QString &path);
    // Waits until every write and removal asked for is done.
    void flush();

private:
    QString folder_;
    QString id_;
    std::unique_ptr<QLockFile> lock_;
    QThreadPool writer_;
};

// The journal of one open document.
class DocumentJournal : public QObject {
    Q_OBJECT
public:
    using Describe = std::function<Description()>;
    using PageOf = std::function<rtf::PageSetup()>;
    DocumentJournal(QTextDocument *document, Session &session, Describe describe, PageOf page,
                    QObject *parent = nullptr);
    ~DocumentJournal() override;

    // Written this long after the last change, and never later than
    // `longest` after the first change not yet written.
    static void setTimings(int idleMs, int longestMs);

    // Writes the journal now, if the document has changes its file lacks.
    void writeNow();
    // The document was saved or closed: nothing of it is to be recovered.
    void discard();
    QString path() const { return path_; }

signals:
    void written();

private:
    void changed();

    QTextDocument *document_;
    Session &session_;
    QString path_;
    Describe describe_;
    PageOf page_;
    QTimer idle_;
    QTimer longest_;
    bool onDisk_ = false;
};

} // namespace recovery
