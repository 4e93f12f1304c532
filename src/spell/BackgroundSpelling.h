#pragma once
// Spell checking of a document as it is edited, off the thread that edits
// it. Paragraphs are copied (text and which runs are glyph text) a slice at
// a time and checked by a worker thread; a paragraph's result is taken only
// while the paragraph is still as it was copied. After an edit only the
// paragraphs it touched are checked again. The misspelt words are kept as
// stretches of the document that each edit moves along; nothing is written
// into the document.
#include "spell/Words.h"

#include <QBasicTimer>
#include <QList>
#include <QObject>
#include <QTextCursor>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class QTextBlock;
class QTextDocument;

namespace spell {

class WordLists;

struct Mark {
    QTextCursor cursor; // selects the word
    Word word;
};

class BackgroundSpelling : public QObject {
    Q_OBJECT
public:
    BackgroundSpelling(QTextDocument *document, std::shared_ptr<WordLists> lists, QObject *parent = nullptr);
    ~BackgroundSpelling() override;

    // The misspelt words found so far; with a range, those that reach into
    // it (a repaint needs only the words on screen).
    QList<QTextCursor> markedWords() const;
    QList<QTextCursor> markedWords(int from, int to) const;
    // The misspelt word at or just before `position`.
    std::optional<Mark> markAt(int position) const;
    // Where the caret is: the word it is in is not marked while it is being
    // typed, and is checked again once the caret leaves it.
    void setCaret(int position);
    // Input is arriving: checking stops for a moment, on both threads and
    // in every document, so that the key has the machine to itself. Where
    // two threads share a core (as on many virtual machines), work on one
    // can slow the other to less than half its speed.
    void stepAside();
    // Drops the marks of a word the user has accepted (as checked: Tamil in
    // Unicode).
    void forget(const QString &checkedWord);
    // True until every paragraph has been checked as it now stands.
    bool busy() const;
    // Every paragraph checked, but for edits still waiting for a pause in
    // typing: while keys keep coming, busy() stays true.
    bool caughtUp() const;

signals:
    // Words were marked or unmarked from `from` to `to`.
    void marksChanged(int from, int to);
    // Every paragraph checked as it now stands.
    void finished();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    struct Snapshot {
        int blockNumber;
        int revision;
        QString text;
        QList<TextRun> runs;
    };
    struct Result {
        int blockNumber;
        int revision;
        QString text;
        QList<Word> misspelt;
    };

    void contentsChanged(int position, int removed, int added);
    void addRange(std::deque<QTextCursor> &ranges, int from, int to);
    void copySlice();
    Snapshot snapshot(const QTextBlock &block) const;
    void work();
    // Waits out a step aside; false when the worker is to stop.
    bool waitWhileAside();
    // What is left of a step aside, in milliseconds (0 when none).
    int asideMs() const;
    void takeResults();
    void apply(const std::vector<Result> &results);
    void checkFinished();

    // A misspelt word where it stands now. Not a cursor: Qt moves every
    // cursor of a document on every edit, and a long document has thousands
    // of misspelt words (names, loan words).
    struct Marked {
        int start, end;
        Word word;
    };
    QTextCursor cursorOf(const Marked &mark) const;
    // The first mark that ends at or after `position`.
    template <typename Marks>
    static auto firstEndingFrom(Marks &marks, int position);

    QTextDocument *document_;
    std::shared_ptr<WordLists> lists_;
    std::vector<Marked> marks_; // in document order; words never overlap
    // Stretches still to be copied: the whole document at first, then edits,
    // which wait for a pause in typing.
    std::deque<QTextCursor> pending_;
    std::deque<QTextCursor> edited_;
    QBasicTimer sliceTimer_;
    QBasicTimer pauseTimer_;
    QBasicTimer resumeTimer_; // slices and results wait out a step aside
    // Steady clock, nanoseconds; one for every document's checking, so that
    // a key in one window is kept clear of them all.
    static inline std::atomic<std::int64_t> asideUntil_{0};
    int caret_ = -1;
    std::optional<QTextCursor> atCaret_;
    bool wasBusy_ = true;

    // The worker and its queue.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Snapshot> queue_;
    // Checked, not yet taken: batches that finish while the editing thread
    // is busy are taken together, with one update of the marks.
    std::vector<Result> results_;
    int outstanding_ = 0; // copied, not yet applied (UI thread only)
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace spell
