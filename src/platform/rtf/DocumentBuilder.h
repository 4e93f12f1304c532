#pragma once
// Puts what the reader finds into a QTextDocument through a QTextCursor:
// runs of text, objects, paragraphs, page breaks and table cells.
//
// A table's columns are the edges its rows' cells have, all rows together:
// a row whose cell spans edges of other rows becomes a merged cell, and an
// edge that only a later row has splits the column for the rows before it,
// whose cells then span both halves.
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <functional>
#include <vector>

class QTextTable;

namespace rtf {

class ColorTable;
struct RowDefinition;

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
    // The reader's row definition and colours, read as each row starts.
    void setRowDefinition(const RowDefinition *definition) { definition_ = definition; }
    void setColors(const ColorTable *colors) { colors_ = colors; }
    // Called once, just before the first text, object or paragraph goes in.
    void setBeforeContent(std::function<void()> call) { beforeContent_ = std::move(call); }
    QTextDocument *document() const { return cursor_.document(); }

    void text(const QString &text, const QTextCharFormat &format, bool inTable);
    // One object character (rtf::DocumentObject's format).
    void object(const QTextCharFormat &format, bool inTable);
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
    // Into the table's current cell, or out of the table. `content` says
    // something goes there, which a cell merged with the one before starts
    // as a paragraph of its own.
    void enter(bool inTable, bool content = true);
    void openTable();
    void closeTable();
    void trimSpareRows();
    void moveToCell(bool content);
    void applyBlock(const QTextBlockFormat &block, const QTextCharFormat &mark);
    // The row just begun takes its definition: columns, merges, cell formats.
    void startRow();
    int edgeIndex(int twips) const;
    bool addEdge(int twips);
    void applyWidths();

    QTextCursor cursor_;
    std::function<void()> beforeContent_; // told once, before the first content
    QTextTable *table_ = nullptr;
    int row_ = 0, column_ = 0;      // the cell the next content goes to
    int cursorRow_ = -1, cursorColumn_ = -1; // the cell the cursor is in
    int cursorCell_ = -1; // the row's cell (by its place in the file) whose text the cursor took last
    bool rowEnded_ = false;
    bool rowHasCells_ = false;
    bool widthsSet_ = false;
    bool columnsCapped_ = false;
    bool rowsCapped_ = false;
    bool breakBefore_ = false;      // the current paragraph starts a page
    bool contentSinceParagraph_ = false;

    const RowDefinition *definition_ = nullptr;
    const ColorTable *colors_ = nullptr;
    std::vector<int> edges_;        // right edges of the table's columns, twips
    int tableLeft_ = 0;
    std::vector<int> cellColumns_;  // the column each cell of the current row starts in
};

} // namespace rtf
