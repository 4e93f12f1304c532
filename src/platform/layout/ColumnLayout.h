#pragma once
// The text control's document layout: the document as one column the text
// area's width. Qt's own layout does everything but long paragraphs and the
// tables the editor makes, which it is told to pass over (their paragraphs
// are hidden blocks to it) and which this layout lays out and draws itself
// (a paragraph a line at a time, a table a cell at a time) in the room it
// keeps for them between the rest.
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextTable>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform::layout {

class LongParagraph;
class QtLayout;
class Room;
class TableBox;
struct ParagraphStyle;

class ColumnLayout : public QAbstractTextDocumentLayout {
    Q_OBJECT
public:
    explicit ColumnLayout(QTextDocument *document);
    ~ColumnLayout() override;

    // Paragraphs of at least this many characters are laid out here; they go
    // back to Qt's layout below the second, so that an edit near the limit
    // does not move a paragraph back and forth.
    static constexpr int kLongParagraph = 1000;
    static constexpr int kShortAgain = 500;

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override;
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    // Whether this layout, not Qt's, lays the paragraph out.
    bool laysOut(const QTextBlock &block) const;
    // The line holding a position of a paragraph, as the caret stands on
    // it: x at the position, the line's top and height (column coordinates).
    QRectF caretRect(const QTextBlock &block, int positionInBlock) const;
    // The lines of a paragraph, top to bottom: where each lies (column
    // coordinates) and which characters of the paragraph it holds.
    struct LineBox {
        double top, height;
        int start, length;
    };
    void forEachLine(const QTextBlock &block, const std::function<void(const LineBox &)> &line) const;
    // The same from the line at `fromY` down, until `line` returns false: a
    // walk that needs a few lines of a long paragraph does not pass them all.
    void forEachLineFrom(const QTextBlock &block, double fromY, const std::function<bool(const LineBox &)> &line) const;
    // The first and the end position of the line holding a position.
    std::pair<int, int> lineBounds(const QTextBlock &block, int positionInBlock) const;
    // The cells of a table laid out here that cross `visible` (column
    // coordinates), or nothing for a table Qt's layout lays out.
    std::optional<QList<QRectF>> cellRects(QTextTable *table, const QRectF &visible) const;
    // The frames of the document's column (tables, mostly) whose text
    // reaches from `from` to `to`, found by a search in document order.
    static QList<QTextFrame *> framesReaching(const QTextDocument *document, int from, int to);
    // Grows whenever lines may have moved: every change but an edit that
    // laid one paragraph out again with its lines where they were.
    quint64 moves() const { return moves_; }

protected:
    void documentChanged(int from, int oldLength, int length) override;
    void resizeInlineObject(QTextInlineObject item, int position, const QTextFormat &format) override;
    void positionInlineObject(QTextInlineObject item, int position, const QTextFormat &format) override;
    void drawInlineObject(QPainter *painter, const QRectF &rect, QTextInlineObject object, int position,
                          const QTextFormat &format) override;

private:
    friend class LongParagraph;
    void forget(LongParagraph *paragraph);

    LongParagraph *longParagraph(const QTextBlock &block) const;
    // The table laid out here that holds the paragraph, if any.
    TableBox *tableOf(const QTextBlock &block) const;
    TableBox *tableBox(const QTextFrame *frame) const;
    // Whether this layout lays a table out rather than Qt's: a table of the
    // column's own (not inside another), with collapsed borders and no
    // spacing between cells, holding no frames or objects.
    bool ownable(QTextTable *table) const;
    // Before Qt's layout sees a change: tables it touches are taken on (their
    // paragraphs hidden from Qt) or given back. After it: they are laid out
    // whole, and tables gone from the document are let go.
    void reviewTables(int from, int to);
    void layOutTables(int from, int to);
    // The tables of the column whose text reaches from `from` to `to`.
    QList<QTextTable *> tablesReaching(int from, int to) const;
    TableBox *takeOn(QTextTable *table);
    void letGo(TableBox *box);
    // A key inside one cell of a table laid out here: that cell's paragraphs
    // are laid out again, and Qt's layout hears of nothing inside the table.
    bool editedInCell(int from, int length);
    // Tells Qt's layout, before anything else, that tables were edited.
    void tellQtOfTables();
    double roomWidth() const;
    double scaling() const;
    ParagraphStyle styleOf(const QTextBlock &block) const;
    double spacingAbove(const QTextBlock &block) const;
    // An edit inside one paragraph of a table cell whose lines stayed where
    // they were, laid out without Qt's layout of the whole table.
    bool relaidInPlace(const QTextBlock &block, int from, int length);
    // Brings a paragraph the change touched up to date: laid out here or by Qt.
    void review(const QTextBlock &block, int from, int oldLength, int length);
    int indexOf(const QTextBlock &block) const;        // first room starting at or after it
    int indexOf(const Room *room) const;
    double innerBottomBefore(const QTextBlock &block) const;
    // Where room `i` begins, and the room all before it take more than Qt's
    // layout keeps for them.
    double topOf(int i) const;
    double roomBefore(int i) const;
    double roomOf(int i) const;
    void refreshRoom() const;
    double innerToColumn(double y) const;
    void innerUpdated(const QRectF &rect);
    void drawInner(QPainter *painter, const PaintContext &context, double top, double bottom, double shift) const;

    std::unique_ptr<QtLayout> qt_;
    std::vector<Room *> rooms_; // in document order
    std::vector<std::unique_ptr<TableBox>> tables_;
    // The same tables by their frame: finding a paragraph's table must not
    // walk them all, as page cutting asks for every paragraph.
    std::unordered_map<const QTextFrame *, TableBox *> boxOfFrame_;
    mutable std::vector<double> roomBefore_; // running sums of the rooms, one more than rooms_
    mutable std::vector<double> anchors_;    // Qt's y where each one's room goes, -1 until asked
    mutable bool roomDirty_ = true;
    bool quietQt_ = false;  // Qt's repaint notices during an edit it had no part in
    bool inChange_ = false; // Qt's layout is handling a change
    int blockCount_ = -1;   // after the last change
    int tablesEditedFrom_ = -1; // edits inside tables Qt's layout has not heard of
    bool documentGoing_ = false; // the document is being destroyed
    quint64 moves_ = 0;
    // Lines laid out again by the change being handled, drawn once Qt's
    // layout has caught up with it.
    struct Repaint {
        LongParagraph *paragraph;
        double top, bottom;
    };
    std::vector<Repaint> repaints_;
};

} // namespace platform::layout
