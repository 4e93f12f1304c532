#include "spell/BackgroundSpelling.h"

#include "spell/SpellChecker.h"
#include "tamil/TamilFont.h"

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimerEvent>
#include <algorithm>
#include <chrono>
#include <climits>
#include <iterator>

namespace spell {
namespace {
// Copying paragraphs runs on the editing thread in slices this short, so a
// key waits at most this long behind it.
constexpr qint64 kSliceNanoseconds = 500'000;
// Edits are checked after a pause in typing this long.
constexpr int kPauseMs = 150;
// Paragraphs the worker checks before it hands results back.
constexpr std::size_t kBatch = 32;
// Results taken in one turn of the editing thread's event loop.
constexpr std::size_t kApplied = 64;
// How long checking keeps out of the way of a key: longer than a key takes
// to be handled and shown, shorter than the time between two keys.
constexpr std::chrono::milliseconds kStepAside{10};

QString familyOf(const QTextCharFormat &format, const QTextDocument *document)
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? document->defaultFont().family() : families.first();
}
} // namespace

BackgroundSpelling::BackgroundSpelling(QTextDocument *document, std::shared_ptr<WordLists> lists, QObject *parent)
    : QObject(parent), document_(document), lists_(std::move(lists))
{
    // A document tells of its changes only once it has a layout.
    document_->documentLayout();
    connect(document_, &QTextDocument::contentsChange, this, &BackgroundSpelling::contentsChanged);
    addRange(pending_, 0, document_->characterCount() - 1);
    sliceTimer_.start(0, this);
    worker_ = std::thread([this] { work(); });
}

BackgroundSpelling::~BackgroundSpelling()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

QTextCursor BackgroundSpelling::cursorOf(const Marked &mark) const
{
    const int last = document_->characterCount() - 1;
    QTextCursor cursor(document_);
    cursor.setPosition(std::clamp(mark.start, 0, last));
    cursor.setPosition(std::clamp(mark.end, 0, last), QTextCursor::KeepAnchor);
    return cursor;
}

template <typename Marks>
auto BackgroundSpelling::firstEndingFrom(Marks &marks, int position)
{
    return std::lower_bound(marks.begin(), marks.end(), position, [](const auto &mark, int at) { return mark.end < at; });
}

QList<QTextCursor> BackgroundSpelling::markedWords() const
{
    QList<QTextCursor> out;
    out.reserve(qsizetype(marks_.size()));
    for (const Marked &mark : marks_)
        out.append(cursorOf(mark));
    return out;
}

QList<QTextCursor> BackgroundSpelling::markedWords(int from, int to) const
{
    QList<QTextCursor> out;
    for (auto it = firstEndingFrom(marks_, from); it != marks_.end() && it->start <= to; ++it)
        out.append(cursorOf(*it));
    return out;
}

std::optional<Mark> BackgroundSpelling::markAt(int position) const
{
    const auto it = firstEndingFrom(marks_, position);
    if (it == marks_.end() || it->start > position)
        return std::nullopt;
    return Mark{cursorOf(*it), it->word};
}

void BackgroundSpelling::setCaret(int position)
{
    caret_ = position;
    if (atCaret_ && (position < atCaret_->selectionStart() || position > atCaret_->selectionEnd())) {
        addRange(pending_, atCaret_->selectionStart(), atCaret_->selectionEnd());
        atCaret_.reset();
        if (!sliceTimer_.isActive())
            sliceTimer_.start(0, this);
    }
}

void BackgroundSpelling::stepAside()
{
    const auto until = std::chrono::steady_clock::now() + kStepAside;
    asideUntil_.store(until.time_since_epoch().count(), std::memory_order_relaxed);
    if (sliceTimer_.isActive()) {
        sliceTimer_.stop();
        resumeTimer_.start(int(kStepAside.count()), this);
    }
}

int BackgroundSpelling::asideMs() const
{
    const std::int64_t left = asideUntil_.load(std::memory_order_relaxed)
                              - std::chrono::steady_clock::now().time_since_epoch().count();
    return left > 0 ? int(left / 1'000'000) + 1 : 0;
}

bool BackgroundSpelling::waitWhileAside()
{
    using Clock = std::chrono::steady_clock;
    const auto until = [this] {
        return Clock::time_point{Clock::duration(asideUntil_.load(std::memory_order_relaxed))};
    };
    if (Clock::now() >= until())
        return true; // a stop is seen before the next batch
    std::unique_lock<std::mutex> lock(mutex_);
    // A key that comes while waiting moves the end further on.
    while (!stopping_ && Clock::now() < until())
        wake_.wait_until(lock, until());
    return !stopping_;
}

void BackgroundSpelling::forget(const QString &checkedWord)
{
    const auto before = marks_.size();
    marks_.erase(std::remove_if(marks_.begin(), marks_.end(),
                                [&](const Marked &mark) { return mark.word.checked == checkedWord; }),
                 marks_.end());
    if (marks_.size() != before)
        emit marksChanged(0, document_->characterCount());
}

bool BackgroundSpelling::busy() const
{
    return !pending_.empty() || !edited_.empty() || outstanding_ > 0;
}

bool BackgroundSpelling::caughtUp() const
{
    return pending_.empty() && outstanding_ == 0;
}

void BackgroundSpelling::addRange(std::deque<QTextCursor> &ranges, int from, int to)
{
    // Typing grows one stretch rather than piling up one per key.
    if (!ranges.empty()) {
        QTextCursor &last = ranges.back();
        if (from <= last.selectionEnd() && to >= last.selectionStart()) {
            const int start = std::min(from, last.selectionStart());
            const int end = std::max(to, last.selectionEnd());
            last.setPosition(start);
            last.setPosition(end, QTextCursor::KeepAnchor);
            return;
        }
    }
    QTextCursor range(document_);
    range.setPosition(from);
    range.setPosition(to, QTextCursor::KeepAnchor);
    ranges.push_back(range);
}

void BackgroundSpelling::contentsChanged(int position, int removed, int added)
{
    const int end = std::min(position + added, document_->characterCount() - 1);
    // The words the edit touched lose their marks at once; the rest of the
    // paragraph keeps its marks until its new result comes, and every mark
    // after the edit moves along with the text.
    const auto touched = firstEndingFrom(marks_, position);
    auto after = touched;
    while (after != marks_.end() && after->start <= position + removed)
        ++after;
    for (auto it = after; it != marks_.end(); ++it) {
        it->start += added - removed;
        it->end += added - removed;
    }
    if (touched != after) {
        marks_.erase(touched, after);
        emit marksChanged(position, position + added);
    }
    addRange(edited_, position, end);
    pauseTimer_.start(kPauseMs, this);
    wasBusy_ = true;
}

void BackgroundSpelling::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == pauseTimer_.timerId()) {
        pauseTimer_.stop();
        // Edits go before what is left of the first pass: they are where the user looks.
        while (!edited_.empty()) {
            pending_.push_front(edited_.back());
            edited_.pop_back();
        }
        sliceTimer_.start(0, this);
    } else if (event->timerId() == resumeTimer_.timerId()) {
        resumeTimer_.stop();
        if (!pending_.empty())
            sliceTimer_.start(0, this);
        takeResults();
    } else if (event->timerId() == sliceTimer_.timerId()) {
        if (const int aside = asideMs()) {
            sliceTimer_.stop();
            resumeTimer_.start(aside, this);
            return;
        }
        copySlice();
        if (pending_.empty())
            sliceTimer_.stop();
        checkFinished();
    } else {
        QObject::timerEvent(event);
    }
}

BackgroundSpelling::Snapshot BackgroundSpelling::snapshot(const QTextBlock &block) const
{
    Snapshot out{block.blockNumber(), block.revision(), block.text(), {}};
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const bool glyphs = tamil::isTamilFontName(familyOf(fragment.charFormat(), document_));
        if (!out.runs.isEmpty() && out.runs.last().glyphs == glyphs)
            out.runs.last().text += fragment.text();
        else
            out.runs.append({fragment.text(), glyphs});
    }
    return out;
}

void BackgroundSpelling::copySlice()
{
    QElapsedTimer clock;
    clock.start();
    std::vector<Snapshot> copied;
    while (!pending_.empty() && clock.nsecsElapsed() < kSliceNanoseconds) {
        QTextCursor &range = pending_.front();
        const int end = range.selectionEnd();
        QTextBlock block = document_->findBlock(range.selectionStart());
        while (block.isValid() && block.position() <= end && clock.nsecsElapsed() < kSliceNanoseconds) {
            copied.push_back(snapshot(block));
            block = block.next();
        }
        if (block.isValid() && block.position() <= end) {
            range.setPosition(block.position());
            range.setPosition(end, QTextCursor::KeepAnchor);
        } else {
            pending_.pop_front();
        }
    }
    if (copied.empty())
        return;
    outstanding_ += int(copied.size());
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (Snapshot &s : copied)
            queue_.push_back(std::move(s));
    }
    wake_.notify_one();
}

void BackgroundSpelling::work()
{
    // The dictionaries load here, not on the editing thread.
    const SpellChecker checker(lists_);
    for (;;) {
        std::vector<Snapshot> batch;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            while (!queue_.empty() && batch.size() < kBatch) {
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        std::vector<Result> results;
        results.reserve(batch.size());
        for (Snapshot &s : batch) {
            if (!waitWhileAside())
                return;
            results.push_back({s.blockNumber, s.revision, std::move(s.text), checker.misspelt(s.runs)});
        }
        bool firstWaiting;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            firstWaiting = results_.empty();
            std::move(results.begin(), results.end(), std::back_inserter(results_));
        }
        if (firstWaiting)
            QMetaObject::invokeMethod(this, [this] { takeResults(); }, Qt::QueuedConnection);
    }
}

void BackgroundSpelling::takeResults()
{
    // A bounded number at a time, the rest in a later turn of the event
    // loop, so that a key never waits behind a pile of them; none while a
    // key is being handled.
    if (const int aside = asideMs()) {
        if (!resumeTimer_.isActive())
            resumeTimer_.start(aside, this);
        return;
    }
    std::vector<Result> results;
    bool more;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (results_.size() <= kApplied) {
            results.swap(results_);
        } else {
            results.assign(std::make_move_iterator(results_.begin()),
                           std::make_move_iterator(results_.begin() + kApplied));
            results_.erase(results_.begin(), results_.begin() + kApplied);
        }
        more = !results_.empty();
    }
    if (more)
        QMetaObject::invokeMethod(this, [this] { takeResults(); }, Qt::QueuedConnection);
    apply(results);
}

void BackgroundSpelling::apply(const std::vector<Result> &results)
{
    outstanding_ -= int(results.size());
    // Paragraphs still as they were copied; a changed one has been copied
    // again since and its new result is on the way.
    std::vector<std::pair<int, int>> spans;
    std::vector<Marked> found;
    for (const Result &result : results) {
        const QTextBlock block = document_->findBlockByNumber(result.blockNumber);
        if (!block.isValid() || block.revision() != result.revision || block.text() != result.text)
            continue;
        const int start = block.position();
        spans.emplace_back(start, start + block.length());
        for (const Word &word : result.misspelt) {
            const Marked mark{start + word.start, start + word.start + word.length, word};
            if (caret_ > mark.start && caret_ <= mark.end) {
                atCaret_ = cursorOf(mark);
                continue;
            }
            found.push_back(mark);
        }
    }
    if (spans.empty()) {
        checkFinished();
        return;
    }
    std::sort(spans.begin(), spans.end());
    const auto byStart = [](const Marked &a, const Marked &b) { return a.start < b.start; };
    std::sort(found.begin(), found.end(), byStart);
    if (marks_.empty() || marks_.back().end <= spans.front().first) {
        // The first pass goes through the document in order: its paragraphs
        // come after every mark so far.
        marks_.insert(marks_.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    } else {
        marks_.erase(std::remove_if(marks_.begin(), marks_.end(),
                                    [&](const Marked &mark) {
                                        auto after = std::upper_bound(spans.begin(), spans.end(),
                                                                      std::make_pair(mark.start, INT_MAX));
                                        return after != spans.begin() && mark.start < std::prev(after)->second;
                                    }),
                     marks_.end());
        const auto middle = marks_.insert(marks_.end(), std::make_move_iterator(found.begin()),
                                          std::make_move_iterator(found.end()));
        std::inplace_merge(marks_.begin(), middle, marks_.end(), byStart);
    }
    emit marksChanged(spans.front().first, spans.back().second);
    checkFinished();
}

void BackgroundSpelling::checkFinished()
{
    if (wasBusy_ && !busy()) {
        wasBusy_ = false;
        emit finished();
    }
}

} // namespace spell
