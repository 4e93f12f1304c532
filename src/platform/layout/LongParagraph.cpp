#include "platform/layout/LongParagraph.h"
#include "platform/layout/ColumnLayout.h"
#include "platform/layout/ParagraphText.h"

#include <QPainter>
#include <QTextLine>

#include <algorithm>
#include <cmath>

namespace platform::layout {
namespace {

// Lines whose layouts are kept for drawing and the caret; the others are
// measured again when they come into view.
constexpr int kLayoutsKept = 400;

// Where a layout's lines that are not to be drawn are put.
constexpr double kOutOfTheWay = 1e7;

} // namespace

bool ParagraphStyle::operator==(const ParagraphStyle &o) const
{
    return font == o.font && option.alignment() == o.option.alignment() && option.tabs() == o.option.tabs()
           && option.wrapMode() == o.option.wrapMode() && option.flags() == o.option.flags() && left == o.left
           && width == o.width && textIndent == o.textIndent && lineHeightType == o.lineHeightType
           && lineHeight == o.lineHeight && scaling == o.scaling;
}

LongParagraph::LongParagraph(ColumnLayout *owner, const QTextBlock &block) : owner_(owner), block_(block) {}

LongParagraph::~LongParagraph()
{
    if (owner_)
        owner_->forget(this);
}

int LongParagraph::textLength() const
{
    return block_.length() - 1; // without the paragraph's end
}

std::unique_ptr<QTextLayout> LongParagraph::lineLayout(int start, int span, bool first) const
{
    auto layout = std::make_unique<QTextLayout>(paragraphText(block_, start, start + span), style_.font);
    layout->setTextOption(style_.option);
    layout->setFormats(paragraphFormats(block_, start, start + span));
    layout->setCacheEnabled(true);
    const double indent = first ? style_.textIndent : 0;
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(std::max(1.0, style_.width - indent));
    line.setPosition(QPointF(style_.left + indent, 0));
    // Qt draws the last line of a layout as the paragraph's last, selections
    // past its end included: a line that is not gets the rest of the text as
    // a line of its own, out of the way, never drawn.
    if (line.textLength() < span) {
        QTextLine rest = layout->createLine();
        rest.setLineWidth(std::max(1.0, style_.width));
        rest.setPosition(QPointF(0, kOutOfTheWay));
    }
    layout->endLayout();
    return layout;
}

LongParagraph::Line LongParagraph::measure(int start) const
{
    const int total = textLength();
    // Enough text for the line and a little more: a line that takes all it
    // was given may go on, so it is measured again with more.
    int span = std::min(total - start, std::max(32, typicalLine_ * 5 / 4 + 8));
    std::unique_ptr<QTextLayout> layout;
    for (;;) {
        layout = lineLayout(start, span, start == 0);
        if (layout->lineAt(0).textLength() < span || start + span >= total)
            break;
        span = std::min(total - start, span * 2);
    }
    const QTextLine text = layout->lineAt(0);
    Line line;
    line.start = start;
    line.length = std::max(1, text.textLength());
    line.span = span;
    // The line heights of the paragraph format, as Qt's own layout sets them.
    QTextBlockFormat heights;
    heights.setLineHeight(style_.lineHeight, style_.lineHeightType);
    const double raw = std::ceil(text.ascent() + text.descent() + text.leading());
    line.advance = heights.lineHeight(raw, style_.scaling);
    const double bottom = heights.lineHeight(text.height(), style_.scaling);
    double adjustment = 0;
    if (style_.lineHeightType == QTextBlockFormat::FixedHeight)
        adjustment = text.ascent() + std::max(text.leading(), 0.0) - line.advance * 4 / 5;
    else if (style_.lineHeightType == QTextBlockFormat::MinimumHeight)
        adjustment = text.height() - line.advance;
    line.reach = bottom;
    line.textOffset = -adjustment;
    line.textHeight = text.height();
    line.layout = std::move(layout);
    keepLayout(line);
    return line;
}

void LongParagraph::placeFrom(int index, std::size_t end)
{
    double y = index > 0 ? lines_[std::size_t(index - 1)].y + lines_[std::size_t(index - 1)].advance : 0;
    for (std::size_t i = std::size_t(index); i < std::min(end, lines_.size()); ++i) {
        Line &line = lines_[i];
        line.y = y;
        y += line.advance;
    }
}

void LongParagraph::layoutAll(const ParagraphStyle &style)
{
    style_ = style;
    lines_.clear();
    layoutsKept_ = 0;
    const int total = textLength();
    int start = 0;
    do {
        lines_.push_back(measure(start));
        start += lines_.back().length;
    } while (start < total);
    placeFrom(0);
    typicalLine_ = std::max(16, total / int(lines_.size()));
}

std::pair<double, double> LongParagraph::relayout(const ParagraphStyle &style, int from, int removed, int added)
{
    if (style != style_ || lines_.empty()) {
        layoutAll(style);
        return {0, height()};
    }
    const int delta = added - removed;
    const int total = textLength();
    // The line before the one edited may take in its first word, if the
    // edit reached it: the text before the edit shows where that word ends.
    const int edited = lineOfPosition(std::min(from, textLength()));
    int first = edited;
    if (edited > 0) {
        const int lineStart = lines_[std::size_t(edited)].start;
        const QString before = paragraphText(block_, lineStart, std::min(from, total));
        if (!std::any_of(before.begin(), before.end(), [](QChar c) { return c.isSpace(); }))
            first = edited - 1;
    }
    const double oldTop = lines_[std::size_t(first)].y;
    const double oldHeight = height();

    // Old lines wholly after the edit keep their breaks, shifted.
    std::size_t keepFrom = lines_.size();
    for (std::size_t i = std::size_t(edited) + 1; i < lines_.size(); ++i) {
        if (lines_[i].start >= from + removed) {
            keepFrom = i;
            break;
        }
    }
    for (std::size_t i = keepFrom; i < lines_.size(); ++i)
        lines_[i].start += delta;

    std::vector<Line> fresh;
    int start = lines_[std::size_t(first)].start;
    std::size_t resume = lines_.size();
    while (start < total) {
        Line line = measure(start);
        start += line.length;
        fresh.push_back(std::move(line));
        // A new line that ends where a kept line begins: the rest holds.
        auto kept = std::lower_bound(lines_.begin() + std::ptrdiff_t(keepFrom), lines_.end(), start,
                                     [](const Line &l, int s) { return l.start < s; });
        if (kept != lines_.end() && kept->start == start) {
            resume = std::size_t(kept - lines_.begin());
            break;
        }
    }
    // The new lines take the place of those from `first` to `resume`.
    const bool sameCount = fresh.size() == resume - std::size_t(first);
    const auto replacedFrom = lines_.begin() + first;
    const auto replacedTo = lines_.begin() + std::ptrdiff_t(resume);
    layoutsKept_ -= int(std::count_if(replacedFrom, replacedTo, [](const Line &l) { return bool(l.layout); }));
    const std::size_t freshEnd = std::size_t(first) + fresh.size();
    if (sameCount) {
        // As many lines as before: they are replaced where they stand, and
        // the lines below (thousands, in the middle of a long paragraph)
        // stay where they are, unless the new lines take more or less room.
        double advanceBefore = 0, advanceAfter = 0;
        for (std::size_t i = std::size_t(first); i < freshEnd; ++i) {
            advanceBefore += lines_[i].advance;
            advanceAfter += fresh[i - std::size_t(first)].advance;
        }
        std::move(fresh.begin(), fresh.end(), replacedFrom);
        placeFrom(first, advanceBefore == advanceAfter ? freshEnd : lines_.size());
    } else {
        lines_.erase(replacedFrom, replacedTo);
        lines_.insert(lines_.begin() + first, std::make_move_iterator(fresh.begin()),
                      std::make_move_iterator(fresh.end()));
        placeFrom(first);
    }

    const double newHeight = height();
    const double changedBottom = (sameCount && newHeight == oldHeight && freshEnd < lines_.size())
                                     ? lines_[freshEnd].y
                                     : std::max(oldHeight, newHeight);
    return {oldTop, changedBottom};
}

double LongParagraph::height() const
{
    if (lines_.empty())
        return 0;
    const Line &last = lines_.back();
    return last.y + std::max(last.advance, last.reach);
}

int LongParagraph::lineOfPosition(int position) const
{
    auto after = std::upper_bound(lines_.begin(), lines_.end(), position,
                                  [](int p, const Line &l) { return p < l.start; });
    return std::max(0, int(after - lines_.begin()) - 1);
}

int LongParagraph::lineAtY(double y) const
{
    auto after = std::upper_bound(lines_.begin(), lines_.end(), y, [](double v, const Line &l) { return v < l.y; });
    return std::max(0, int(after - lines_.begin()) - 1);
}

void LongParagraph::keepLayout(const Line &line) const
{
    line.used = ++clock_;
    if (++layoutsKept_ <= kLayoutsKept)
        return;
    // Let go of the least used half.
    std::vector<quint64> uses;
    for (const Line &l : lines_)
        if (l.layout)
            uses.push_back(l.used);
    if (uses.size() <= std::size_t(kLayoutsKept) / 2)
        return;
    std::nth_element(uses.begin(), uses.begin() + std::ptrdiff_t(uses.size() / 2), uses.end());
    const quint64 cut = uses[uses.size() / 2];
    layoutsKept_ = 0;
    for (const Line &l : lines_) {
        if (l.layout && l.used < cut && &l != &line)
            l.layout.reset();
        layoutsKept_ += l.layout ? 1 : 0;
    }
}

QTextLayout *LongParagraph::layoutOf(const Line &line) const
{
    if (!line.layout) {
        // Measured with the same text it was broken with, it breaks the same.
        line.layout = lineLayout(line.start, std::min(line.span, textLength() - line.start), line.start == 0);
        keepLayout(line);
    } else {
        line.used = ++clock_;
    }
    return line.layout.get();
}

double LongParagraph::cursorX(int position) const
{
    if (lines_.empty())
        return style_.left;
    const Line &line = lines_[std::size_t(lineOfPosition(position))];
    return layoutOf(line)->lineAt(0).cursorToX(std::clamp(position - line.start, 0, line.length));
}

int LongParagraph::positionAt(const QPointF &point) const
{
    if (lines_.empty())
        return 0;
    const Line &line = lines_[std::size_t(lineAtY(point.y()))];
    const int inLine = layoutOf(line)->lineAt(0).xToCursor(point.x());
    // The last position of a wrapped line is the next line's first.
    const bool wrapped = line.start + line.length < textLength();
    return line.start + std::clamp(inLine, 0, wrapped ? line.length - 1 : line.length);
}

void LongParagraph::draw(QPainter *painter, const QPointF &origin, const QRectF &clip,
                         const QAbstractTextDocumentLayout::PaintContext &context) const
{
    if (lines_.empty() || clip.bottom() < 0 || clip.top() > height())
        return;
    const QTextBlockFormat format = block_.blockFormat();
    if (format.background().style() != Qt::NoBrush)
        painter->fillRect(QRectF(origin.x() + style_.left, origin.y(), style_.width, height()), format.background());

    // Text without a colour of its own takes the palette's, as in Qt's paragraphs.
    painter->setPen(context.palette.color(QPalette::Text));
    const int paragraphStart = block_.position();
    const int last = lineAtY(clip.bottom());
    for (int i = lineAtY(clip.top()); i <= last; ++i) {
        const Line &line = lines_[std::size_t(i)];
        QTextLayout *layout = layoutOf(line);
        QList<QTextLayout::FormatRange> selections;
        for (const auto &selection : context.selections) {
            const int from = selection.cursor.selectionStart() - paragraphStart;
            const int to = selection.cursor.selectionEnd() - paragraphStart;
            const int a = std::max(from, line.start);
            // A selection that goes on past the line is drawn as one that
            // does: the layout's text runs on past the line for this.
            const int b = std::min(to, line.start + int(layout->text().size()));
            if (a < b && a < line.start + line.length)
                selections.append({a - line.start, b - a, selection.format});
        }
        const QPointF at(origin.x(), origin.y() + line.textTop());
        layout->draw(painter, at, selections, clip.translated(origin));
    }
}

} // namespace platform::layout
