#include "platform/layout/CellLines.h"
#include "platform/layout/ParagraphText.h"

#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <vector>

namespace platform::layout {
namespace {

// What decides where a line goes and what room it takes.
struct LineBox {
    double x, y, width, ascent, descent, leading, height;

    static LineBox of(const QTextLine &line)
    {
        return {line.x(), line.y(), line.width(), line.ascent(), line.descent(), line.leading(), line.height()};
    }
    bool sameRoom(const QTextLine &line) const
    {
        return line.ascent() == ascent && line.descent() == descent && line.leading() == leading
               && line.height() == height;
    }
};

// Column widths that the cells' text does not change.
bool fixedColumns(const QTextTable &table)
{
    const QList<QTextLength> widths = table.format().columnWidthConstraints();
    if (widths.size() != table.columns())
        return false;
    for (const QTextLength &width : widths) {
        if (width.type() == QTextLength::VariableLength)
            return false;
    }
    return true;
}

} // namespace

bool relayoutCellParagraph(const QTextBlock &block)
{
    const QTextDocument *document = block.document();
    const auto *table = document ? qobject_cast<const QTextTable *>(document->frameAt(block.position())) : nullptr;
    if (!table || !fixedColumns(*table) || !block.isVisible())
        return false;
    QTextLayout *layout = block.layout();
    // The lines of the last layout outlive the edit that made them stale.
    if (!layout || layout->lineCount() == 0 || holdsObject(block, 0, block.length() - 1))
        return false;
    std::vector<LineBox> old;
    old.reserve(std::size_t(layout->lineCount()));
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        // A word longer than the cell makes Qt widen its line: that width is
        // the word's, not the cell's.
        if (line.naturalTextWidth() >= line.width())
            return false;
        old.push_back(LineBox::of(line));
    }
    const QRectF oldBounds = layout->boundingRect();

    layout->beginLayout();
    bool same = true;
    for (std::size_t i = 0;; ++i) {
        QTextLine line = layout->createLine();
        if (!line.isValid()) {
            same = i == old.size();
            break;
        }
        if (i == old.size()) {
            same = false;
            break;
        }
        line.setLeadingIncluded(true);
        line.setLineWidth(old[i].width);
        line.setPosition(QPointF(old[i].x, old[i].y));
        if (!old[i].sameRoom(line) || line.naturalTextWidth() >= old[i].width) {
            same = false;
            break;
        }
    }
    layout->endLayout();
    return same && layout->boundingRect() == oldBounds;
}

} // namespace platform::layout
