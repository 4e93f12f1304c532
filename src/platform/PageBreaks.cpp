#include "platform/PageBreaks.h"
#include "platform/layout/ColumnLayout.h"
#include "platform/rtf/ParagraphProperties.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace platform {
namespace {

// Lengths closer than this are the same place: layouts round to 1/64 pixel.
constexpr double kSame = 1.0 / 128;

} // namespace

void PageBreaks::noteChange(int from, int to)
{
    if (changedFrom_ >= 0)
        changedMore_ = true; // positions of the first change may have moved
    changedFrom_ = changedFrom_ < 0 ? from : std::min(changedFrom_, from);
    changedTo_ = std::max(changedTo_, to);
}

void PageBreaks::invalidateAll()
{
    all_ = true;
}

void PageBreaks::update(const QTextDocument &document, double textHeight)
{
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    const double documentHeight = layout->documentSize().height();
    const bool changed = changedFrom_ >= 0;
    // A new text height, or a layout that changed without an edit (a new
    // default font), leaves no cut standing.
    if (textHeight != textHeight_ || (!changed && documentHeight != documentHeight_))
        all_ = true;
    if (!all_ && !changed)
        return;
    const auto *column = qobject_cast<const layout::ColumnLayout *>(layout);
    // An edit that moved no line (a key in a table cell that kept its lines)
    // leaves every cut where it was.
    if (!all_ && column && column == movesOf_ && column->moves() == movesSeen_
        && documentHeight == documentHeight_) {
        changedFrom_ = changedTo_ = -1;
        changedMore_ = false;
        return;
    }

    int dirtyFrom = 0;
    // Below this the layout did not move, and the old cuts hold.
    double unchangedBelow = std::numeric_limits<double>::infinity();
    if (!all_) {
        // The paragraph holding the change starts where it did: only lines
        // above it decide the page it is on. A page it starts is cut again,
        // as the change may be to its own page break.
        const QTextBlock first = document.findBlock(changedFrom_);
        double top = layout->blockBoundingRect(first).top() - kSame;
        // In a paragraph the column layout lays out a line at a time, only
        // the line before the change may take anything in from it.
        if (column && column->laysOut(first) && first.blockFormat().pageBreakPolicy() == QTextFormat::PageBreak_Auto
            && !rtf::keepsLinesTogether(first.blockFormat())) {
            const QRectF caret = column->caretRect(first, changedFrom_ - first.position());
            if (caret.isValid())
                top = std::max(top, caret.top() - caret.height() - kSame);
        }
        const auto after = std::upper_bound(pages_.begin(), pages_.end(), top,
                                            [](double y, const Page &p) { return y < p.start; });
        dirtyFrom = std::max(0, int(after - pages_.begin()) - 1);
        if (!changedMore_ && documentHeight == documentHeight_) {
            const QTextBlock last = document.findBlock(changedTo_);
            unchangedBelow = layout->blockBoundingRect(last).bottom();
            if (column && column->laysOut(last)) {
                const QRectF caret = column->caretRect(last, changedTo_ - last.position());
                if (caret.isValid())
                    unchangedBelow = std::min(unchangedBelow, caret.bottom() + caret.height());
            }
        }
    }
    all_ = false;
    changedFrom_ = changedTo_ = -1;
    changedMore_ = false;
    textHeight_ = textHeight;
    documentHeight_ = documentHeight;

    const std::vector<Page> old = pages_;
    pages_.resize(std::size_t(dirtyFrom) + 1);
    double pageStart = pages_.back().start;
    bool breakBefore = false; // the paragraph before asked for a new page after it
    QTextBlock block = document.findBlockByNumber(pages_.back().firstBlock);
    if (!block.isValid())
        block = document.begin();

    const auto startPage = [&](double y, int blockNumber) {
        pageStart = y;
        pages_.push_back(Page{y, blockNumber});
        // Past the change, with nothing moved below it: the old cuts hold.
        const std::size_t n = pages_.size() - 1;
        if (y > unchangedBelow && n < old.size() && std::abs(old[n].start - y) < kSame) {
            pages_.insert(pages_.end(), old.begin() + std::ptrdiff_t(n) + 1, old.end());
            return true;
        }
        return false;
    };

    for (; block.isValid(); block = block.next()) {
        if (!block.isVisible() && !(column && column->laysOut(block)))
            continue;
        const QRectF box = layout->blockBoundingRect(block);
        const QTextBlockFormat format = block.blockFormat();
        if (breakBefore || (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)) {
            breakBefore = false;
            if (box.top() > pageStart + kSame && startPage(box.top(), block.blockNumber()))
                break;
        }
        // A paragraph whose lines are kept together starts a new page rather
        // than be cut at the foot, unless it is too long for any page.
        if (rtf::keepsLinesTogether(format) && box.top() > pageStart + kSame
            && box.bottom() - pageStart > textHeight + kSame && box.height() <= textHeight + kSame
            && startPage(box.top(), block.blockNumber()))
            break;
        bool reused = false;
        const auto line = [&](double top, double height) {
            // A line taller than a page stays where it is and is cut at the foot.
            if (!reused && top > pageStart + kSame && top + height - pageStart > textHeight + kSame)
                reused = startPage(top, block.blockNumber());
        };
        if (column) {
            // Lines above the page being cut decide nothing.
            column->forEachLineFrom(block, pageStart, [&](const layout::ColumnLayout::LineBox &box) {
                line(box.top, box.height);
                return !reused;
            });
        } else {
            const QTextLayout *lines = block.layout();
            for (int i = 0; i < lines->lineCount(); ++i)
                line(box.top() + lines->lineAt(i).y(), lines->lineAt(i).height());
        }
        if (reused)
            break;
        breakBefore = format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
    }
    // A break after the last paragraph opens an empty last page.
    if (breakBefore)
        pages_.push_back(Page{documentHeight, document.blockCount() - 1});
    // Laying out to find the cuts may itself have moved lines.
    movesOf_ = column;
    movesSeen_ = column ? column->moves() : 0;
    publish();
}

void PageBreaks::publish()
{
    auto starts = std::make_shared<Starts>();
    starts->reserve(pages_.size());
    for (const Page &p : pages_)
        starts->push_back(p.start);
    starts_ = std::move(starts);
}

} // namespace platform
