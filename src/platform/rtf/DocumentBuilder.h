#pragma once
// Puts what the reader finds into a QTextDocument through a QTextCursor:
// runs of text, pictures, paragraphs, page breaks and table cells.
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <vector>

class QImage;
class QTextTable;

namespace rtf {

class DocumentBuilder {
public:
    // More columns than any word processor makes; cells past it go on as
    // paragraphs of the last cell, so their text stays.
    static constexpr int kMaxColumns = 64;
    // Rows are added to a table this many at a time at most.
    static constexpr int kRowBatch = 256;
    // A table longer than this goes on as the next table.
    static constexpr int kMaxRows = 1000;

    explicit DocumentBuilder(const QTextCursor &cursor);

    void text(const QString &text, const QTextCharFormat &format, bool inTable);
    void image(const QImage &image, qreal width, qreal height, const QTextCharFormat &format, bool inTable);
    // Ends the paragraph; `block` and `mark` are its formats.
    void paragraph(const QTextBlockFormat &block, const QTextCharFormat &mark, bool inTable);
    // \page: the next paragraph starts a page.
    void pageBreak(const QTextBlockFormat &block, const QTextCharFormat &mark, bool inTable);
    void cell(const QTextBlockFormat &block, const QTextCharFormat &mark);
    // \row; `cellRights` are the \cellx positions of the row, in twips.
    void row(const std::vector<int> &cellRights);
    // The formats of the last paragraph, given only when the reader replaces a
    // whole document or that paragraph holds something.
    void finish(const QTextBlockFormat &block, const QTextCharFormat &mark, bool force);

    bool columnsCapped() const { return columnsCapped_; }
    bool rowsCapped() const { return rowsCapped_; }

private:
    void enter(bool inTable);
    void openTable();
    void closeTable();
    void trimSpareRows();
    void moveToCell();
    void applyBlock(const QTextBlockFormat &block, const QTextCharFormat &mark);

    QTextCursor cursor_;
    QTextTable *table_ = nullptr;
    int row_ = 0, column_ = 0;      // the cell the next content goes to
    int cursorRow_ = -1, cursorColumn_ = -1; // the cell the cursor is in
    bool rowEnded_ = false;
    bool rowHasCells_ = false;
    bool widthsSet_ = false;
    bool columnsCapped_ = false;
    bool rowsCapped_ = false;
    bool breakBefore_ = false;      // the current paragraph starts a page
    bool contentSinceParagraph_ = false;
    int imageCount_ = 0;
};

} // namespace rtf
