#include "DocumentBuilder.h"

#include "Units.h"

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

namespace rtf {

DocumentBuilder::DocumentBuilder(const QTextCursor &cursor)
    : cursor_(cursor)
{
}

void DocumentBuilder::enter(bool inTable)
{
    if (table_ && rowEnded_ && !inTable) {
        closeTable();
        return;
    }
    if (!table_ && inTable)
        openTable();
    if (table_)
        moveToCell();
}

void DocumentBuilder::openTable()
{
    // Qt puts a table after the paragraph the cursor is in, which stays. An
    // empty paragraph opened by the last \par is the place of the table
    // itself, so it goes, unless nothing precedes it in its frame.
    const QTextBlock block = cursor_.block();
    if (block.length() == 1 && block.previous().isValid()) {
        QTextCursor previous(block.previous());
        if (previous.currentFrame() == cursor_.currentFrame())
            cursor_.deletePreviousChar();
    }
    QTextTableFormat format;
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setBorder(1);
    format.setBorderCollapse(true);
    table_ = cursor_.insertTable(1, 1, format);
    row_ = column_ = 0;
    cursorRow_ = cursorColumn_ = 0;
    rowEnded_ = rowHasCells_ = widthsSet_ = false;
    cursor_ = table_->cellAt(0, 0).firstCursorPosition();
}

void DocumentBuilder::trimSpareRows()
{
    const int used = row_ + 1;
    if (table_->rows() > used)
        table_->removeRows(used, table_->rows() - used);
}

void DocumentBuilder::closeTable()
{
    trimSpareRows();
    cursor_ = table_->lastCursorPosition();
    cursor_.movePosition(QTextCursor::NextBlock);
    table_ = nullptr;
    contentSinceParagraph_ = false;
}

void DocumentBuilder::moveToCell()
{
    if (rowEnded_ && row_ + 1 >= kMaxRows) {
        // Qt's tables slow down with size; a very long one goes on as a new table.
        rowsCapped_ = true;
        closeTable();
        openTable();
    }
    if (rowEnded_) {
        // Rows are added in ever larger batches: adding rows makes the table
        // re-index all its cells, which row by row would be quadratic. The
        // spare rows go when the table closes.
        if (row_ + 1 >= table_->rows())
            table_->appendRows(std::min(table_->rows(), kRowBatch));
        ++row_;
        column_ = 0;
        rowEnded_ = rowHasCells_ = false;
    }
    if (column_ >= table_->columns()) {
        if (column_ < kMaxColumns) {
            table_->appendColumns(column_ - table_->columns() + 1);
        } else {
            columnsCapped_ = true;
            column_ = table_->columns() - 1;
            if (cursorRow_ == row_ && cursorColumn_ == column_ && cursor_.block().length() > 1)
                cursor_.insertBlock();
            return;
        }
    }
    if (cursorRow_ != row_ || cursorColumn_ != column_) {
        cursor_ = table_->cellAt(row_, column_).lastCursorPosition();
        cursorRow_ = row_;
        cursorColumn_ = column_;
    }
}

void DocumentBuilder::applyBlock(const QTextBlockFormat &block, const QTextCharFormat &mark)
{
    QTextBlockFormat format = block;
    if (breakBefore_)
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    breakBefore_ = false;
    // A new paragraph starts with the formats of the one before, which is
    // most often what it ends with too; setting a format is not free.
    if (cursor_.blockFormat() != format)
        cursor_.setBlockFormat(format);
    if (cursor_.blockCharFormat() != mark)
        cursor_.setBlockCharFormat(mark);
}

void DocumentBuilder::text(const QString &text, const QTextCharFormat &format, bool inTable)
{
    enter(inTable);
    cursor_.insertText(text, format);
    contentSinceParagraph_ = true;
}

void DocumentBuilder::image(const QImage &image, qreal width, qreal height, const QTextCharFormat &format,
                            bool inTable)
{
    enter(inTable);
    QTextDocument *document = cursor_.document();
    QString name;
    do {
        name = QStringLiteral("rtf-picture-%1.png").arg(++imageCount_);
    } while (!document->resource(QTextDocument::ImageResource, QUrl(name)).isNull());
    document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat imageFormat;
    imageFormat.merge(format);
    imageFormat.setName(name);
    imageFormat.setWidth(width);
    imageFormat.setHeight(height);
    cursor_.insertImage(imageFormat);
    contentSinceParagraph_ = true;
}

void DocumentBuilder::paragraph(const QTextBlockFormat &block, const QTextCharFormat &mark, bool inTable)
{
    enter(inTable);
    applyBlock(block, mark);
    cursor_.insertBlock();
    contentSinceParagraph_ = false;
}

void DocumentBuilder::pageBreak(const QTextBlockFormat &block, const QTextCharFormat &mark, bool inTable)
{
    enter(inTable);
    if (table_) {
        paragraph(block, mark, inTable);
        return;
    }
    if (cursor_.block().length() > 1)
        paragraph(block, mark, inTable);
    breakBefore_ = true;
}

void DocumentBuilder::cell(const QTextBlockFormat &block, const QTextCharFormat &mark)
{
    enter(true);
    applyBlock(block, mark);
    ++column_;
    rowHasCells_ = true;
    contentSinceParagraph_ = false;
}

void DocumentBuilder::row(const std::vector<int> &cellRights)
{
    if (!table_ || !rowHasCells_)
        return;
    rowEnded_ = true;
    if (widthsSet_ || cellRights.empty() || int(cellRights.size()) != table_->columns())
        return;
    QList<QTextLength> widths;
    int left = 0;
    for (int right : cellRights) {
        widths.append(QTextLength(QTextLength::FixedLength, twipsToPixels(std::max(right - left, 0))));
        left = right;
    }
    QTextTableFormat format = table_->format();
    format.setColumnWidthConstraints(widths);
    table_->setFormat(format);
    widthsSet_ = true;
}

void DocumentBuilder::finish(const QTextBlockFormat &block, const QTextCharFormat &mark, bool force)
{
    if (table_ && rowEnded_)
        closeTable();
    else if (table_)
        trimSpareRows();
    if (force || contentSinceParagraph_ || breakBefore_)
        applyBlock(block, mark);
}

} // namespace rtf
