#pragma once
// The document editor of a document window (`rtftext`): an edit control with
// the character and paragraph format of the caret or selection, tables and
// images at the caret, the page and view settings, and the edit commands.
#include "platform/FixedObjects.h"
#include "platform/EditControl.h"
#include "platform/rtf/DocumentObjects.h"
#include "platform/rtf/Rtf.h"

#include "platform/PageBreaks.h"
#include "platform/PageDrawing.h"
#include "platform/PageGeometry.h"

#include <QBasicTimer>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QTextCharFormat>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QTextTable;

namespace platform {

class ObjectPainter;
class FindReplaceDialog;
class Ruler;
namespace layout {
class ColumnLayout;
}

// A tab stop as the ruler shows it: twips from the left edge of the text area
// (the page's left margin), and its kind as TabType numbers it.
struct TabStop {
    int position = 0;
    int type = 1;
    bool operator==(const TabStop &o) const { return position == o.position && type == o.type; }
};

// The indents and tab stops of a paragraph, in twips. The left and right
// indents are measured from the text area's edges; the first-line indent is
// relative to the left indent (negative for a hanging first line).
struct ParagraphRuler {
    int leftIndent = 0;
    int rightIndent = 0;
    int firstLineIndent = 0;
    QList<TabStop> tabs;
};

// A paragraph's layout as the paragraph dialog edits it; lengths in twips.
struct ParagraphAttributes {
    enum LineSpacing { Single, OneAndHalf, Double, Exactly, AtLeast };
    enum Field : unsigned {
        kAlignment = 1, kLeftIndent = 2, kRightIndent = 4, kFirstIndent = 8, kSpaceBefore = 16,
        kSpaceAfter = 32, kLineSpacing = 64, kKeepTogether = 128, kPageBreakBefore = 256, kAll = 511,
    };
    int alignment = 0; // as Alignment numbers it
    int leftIndent = 0, rightIndent = 0, firstIndent = 0;
    int spaceBefore = 0, spaceAfter = 0;
    LineSpacing lineSpacing = Single;
    int lineHeight = 0; // twips, for Exactly and AtLeast
    bool keepTogether = false;
    bool pageBreakBefore = false;
};

// The table at the caret as the table attribute dialog edits it; lengths in
// twips. Widths are the columns' from the left; borders and background are
// those of the cells the selection covers (the first one's when they differ).
struct TableAttributes {
    QList<int> columnWidths;
    int firstColumn = 0, lastColumn = 0; // the columns the selection covers
    int cellPadding = 0;
    bool borders = false;
    int borderWidth = 15;
    QColor background; // invalid: none
};

// Where the page and its text area lie across the viewport, in viewport
// pixels, and how many of them one twip takes at the current zoom.
struct RulerView {
    bool pageView = true;
    double pageLeft = 0, pageRight = 0;  // the page's edges (the text area's in continuous view)
    double textLeft = 0, textRight = 0;  // where lines start and end before indents
    double pixelsPerTwip = 1.0 / 15;
};

class TextControl : public EditControl {
    Q_OBJECT
public:
    explicit TextControl(QWidget *parent = nullptr);

    // Character format. Reading gives the value typing at the caret would
    // use or, over a selection, the value the whole selection shares; an
    // empty QVariant when the selection mixes values. Writing applies to
    // the selection, or to what is typed next when nothing is selected.
    QVariant FontName() const;          // QString: the first font family
    void SetFontName(const QString &family);
    // Whether the caret stands on text, whose face and size the bars show:
    // not in an empty paragraph, and not on a picture or object alone.
    bool caretOnText() const;
    QVariant FontSize() const;          // double: points
    // `points` is the text of a size box; anything but a number in 1..1638
    // fails with 380 and changes nothing.
    void SetFontSize(const QString &points);
    QVariant FontBold() const;          // bool
    void SetFontBold(bool on);
    QVariant FontItalic() const;
    void SetFontItalic(bool on);
    QVariant FontUnderline() const;
    void SetFontUnderline(bool on);
    QVariant FontStrikeThru() const;
    void SetFontStrikeThru(bool on);
    QVariant ForeColor() const;         // QColor
    void SetForeColor(const QColor &c);
    QVariant TextBkColor() const;       // QColor
    void SetTextBkColor(const QColor &c);

    // Paragraph alignment of the paragraphs the selection touches:
    // 0 left, 1 right, 2 centre, 3 justify (int). Other codes fail with 380.
    QVariant Alignment() const;
    void SetAlignment(int code);

    // The kind of tab stop the ruler places: 1 left, 2 right, 3 centre,
    // 4 decimal. Other kinds fail with 380.
    int TabType() const { return tabType_; }
    void SetTabType(int type);

    // Page size and margins in twips. A size below 1 or a negative margin
    // fails with 380; margins that leave too little room still lay out, with
    // a narrow text area.
    int PageWidth() const { return page_.paperWidth; }
    void SetPageWidth(int twips);
    int PageHeight() const { return page_.paperHeight; }
    void SetPageHeight(int twips);
    int PageMarginL() const { return page_.marginLeft; }
    void SetPageMarginL(int twips);
    int PageMarginT() const { return page_.marginTop; }
    void SetPageMarginT(int twips);
    int PageMarginR() const { return page_.marginRight; }
    void SetPageMarginR(int twips);
    int PageMarginB() const { return page_.marginBottom; }
    void SetPageMarginB(int twips);

    // Where lines wrap in the continuous view, in twips of the screen from
    // the control's left edge; the document window keeps it a little inside
    // its width.
    int RightMargin() const { return rightMargin_; }
    void SetRightMargin(int twips);

    // 0 continuous, 1 page view; other modes fail with 380.
    int ViewMode() const { return viewMode_; }
    void SetViewMode(int mode);

    // Zoom in percent, 10 to 400; other values fail with 380.
    int ZoomFactor() const { return zoom_; }
    void SetZoomFactor(int percent);

    // The number of pages the document lays out to in page view (in the
    // continuous view too: the pages it would print on).
    int CurrentPages() const;
    // The page (from 0) a document position is on in page view.
    int pageOfPosition(int position) const;

    // Printing. PrintZoom is the percentage at which PrintPage draws, 1 to
    // 32767 (other values fail with 380): at 100 a page has its true size
    // on the device. PrintDevice is the painter to draw on (nullptr for
    // none); the device's resolution sets the scale. PrintPage draws page
    // `page` (from 1 to CurrentPages, else 380; with no painter 5) with its
    // top-left corner at the painter's origin: the text, tables and images
    // as the page view shows them, without the desk, caret, selection or
    // grid lines.
    int PrintZoom() const { return printZoom_; }
    void SetPrintZoom(int percent);
    QPainter *PrintDevice() const { return printDevice_; }
    void SetPrintDevice(QPainter *painter) { printDevice_ = painter; }
    void PrintPage(int page);

    // The ruler that shows and edits this control's paragraphs; nullptr
    // unlinks it.
    void SetRuler(Ruler *ruler);
    Ruler *ruler() const { return ruler_; }
    RulerView rulerView() const;

    // The paragraph the caret is in, or where the selection starts.
    ParagraphRuler paragraphRuler() const;
    // Indents for every paragraph the selection touches, in twips.
    void SetParagraphIndents(int left, int firstLine, int right);
    // Adds a stop of `type` (as TabType) at `position` (twips) to every
    // paragraph the selection touches; a stop already there is replaced.
    void AddTabStop(int position, int type);
    // Removes the stop at `position` from every paragraph the selection touches.
    void RemoveTabStop(int position);

    // Draws the cells of tables as thin grey lines on screen (not in the
    // document, so neither saving nor printing sees them). On in a new control.
    bool TableGridLines() const { return gridLines_; }
    void SetTableGridLines(bool on);

    // 0 when the caret is not in a table, else a number that identifies the
    // table for as long as it exists.
    int TableAtInputPos() const;
    // Whether a table may be inserted at the caret: not when the selection
    // spans table cells nor when an image is current.
    bool TableCanInsert() const;
    // An image (or other object) selected or just before the caret.
    bool ObjectCurrent() const;

    // Tables (TextControlTables.cpp). A table of `rows` by `columns` (1 to
    // 64) at `position`, -1 for the caret, its columns sharing the text
    // area's width; the caret goes to its first cell.
    void TableInsert(int rows, int columns, int position);
    // Whether the caret or selection is in one table's rows, which may go.
    bool TableCanDeleteLines() const;
    // Deletes the rows the selection touches; all of them take the table.
    void TableDeleteLines();
    // A row above or below those the selection touches; a column left or
    // right of them, taking half the width of the one beside it.
    void TableInsertLines(bool below);
    void TableInsertColumns(bool right);
    void TableDeleteColumns();
    // Merging needs a selection over more than one cell of one table;
    // splitting, a merged cell at the caret.
    bool TableCanMergeCells() const;
    void TableMergeCells();
    bool TableCanSplitCells() const;
    void TableSplitCells();
    // The control's own table attribute dialog for the table at the caret;
    // outside a table it fails with 5.
    void TableAttrDialog();
    TableAttributes tableAttributes() const;
    // Applies what `fields` names (TableAttributeField) to the table at the caret.
    enum TableAttributeField : unsigned { kWidths = 1, kPadding = 2, kBorders = 4, kBackground = 8 };
    void SetTableAttributes(const TableAttributes &attributes, unsigned fields);

    // Objects (TextControlObjects.cpp). The file-dialog filter of the
    // picture formats the control reads, in CommonDialog's form.
    QString ImageFilters() const;
    // How far the document is scrolled, in twips down the pages laid one
    // under the other (the desk between them left out).
    int ScrollPosY() const;
    // Inserts a picture (kind 0, from `file`) or an embedded file (kind 1;
    // an empty `file` asks which, and a cancel fails with 32755) in the line
    // at `position`, -1 for the caret, at `scaleX` and `scaleY` percent of
    // its size, which never exceeds the page's text area. The last two
    // values are not used. A file that cannot be read fails with 75, one
    // that is no picture with 481.
    void ObjectInsertAsChar(int kind, const QString &file, int position, int scaleX, int scaleY, int, int);
    // The same, fixed on a page: `x` twips from the text area's left edge
    // and `y` twips down the pages as ScrollPosY counts them. The object is
    // anchored to the first paragraph on that page and shows on its page,
    // over the text, which flows on beneath it. The last eight values are
    // not used.
    void ObjectInsertFixed(int kind, const QString &file, int x, int y, int scaleX, int scaleY, int, int, int,
                           int, int, int, int, int);
    // The position of the object whose character alone is selected, or -1.
    int selectedObject() const;
    bool ObjectSelected() const { return selectedObject() >= 0; }
    // The free space between the selected object and the text, in twips,
    // for side 1 left, 2 top, 3 right, 4 bottom. No object selected fails
    // with 91, another side or a value outside 0 to 32767 with 380.
    int ObjectDistance(int side) const;
    void SetObjectDistance(int side, int twips);
    // Fast display, 0 or 1: pictures shown as framed boxes while editing,
    // never when printed. Save as data, 0 or 1: when 0, a picture that came
    // from a file is saved as a link to that file instead of its data.
    int FastDisplay() const;
    void SetFastDisplay(int on);
    int SaveAsData() const { return saveAsData_; }
    void SetSaveAsData(int on);
    // Opens the embedded file at `position` with the desktop's program for
    // its kind, after asking; programs and launchers are never opened.
    void OpenObject(int position);
    // The viewport rectangle the object at `position` shows in.
    QRectF objectRectInView(int position) const;
    // The object under a viewport point (fixed ones first), or -1.
    int objectAt(const QPoint &viewportPoint) const;
    ObjectPainter *objectPainter() const { return objects_; }

    // Paragraph attributes of the paragraph at the caret (or where the
    // selection starts), and the control's own paragraph dialog over them.
    ParagraphAttributes paragraphAttributes() const;
    // Applies the `fields` of `attributes` to every paragraph the selection touches.
    void SetParagraphAttributes(const ParagraphAttributes &attributes, unsigned fields);
    void ParagraphDialog();
    // Ends the paragraph at the caret and starts the next on a new page, as
    // Ctrl+Enter does; inside a table it does nothing.
    void InsertPageBreak();

    // The font dialog for the selection, through CommonDialog's seam.
    // Cancel fails with 32755.
    void FontDialog();

    // The editor's own Ctrl+Z, Ctrl+X, Ctrl+C, Ctrl+V.
    void Undo();
    void Cut();
    void Copy();
    void Paste();
    // Paste that keeps Tamil as Unicode in the Unicode face (and turns
    // glyph text copied from Quillora into Unicode too).
    void PasteAsUnicode();
    // Selects the whole text: SelStart 0, SelLength the text's length.
    void SelectAll();

    // Files. Load replaces the document (format 5 RTF, 1 plain text, 4
    // HTML) and takes an RTF file's page; RTFExport writes the whole
    // document with that page; the imports insert at the caret. Failures
    // throw ControlError (75 for a file that cannot be read or written) and
    // leave the document, or the old file, as it was.
    void Load(const QString &path, int unused, int format);
    void RTFExport(const QString &path) const;
    void RTFImport(const QString &path);
    void TextImport(const QString &path);
    const rtf::PageSetup &pageSetup() const { return page_; }

    // The control's own find dialog (mode 1) or find and replace dialog
    // (mode 2), modeless; other modes fail with 380.
    void FindReplace(int mode);

    // Viewport pixels for a document position and back, in either view.
    QRect caretRectInView() const;
    int positionAt(const QPoint &viewportPoint) const;

signals:
    // After every caret move and every edit.
    void positionChanged();
    // After the zoom, scrolling, the page or the view mode change.
    void viewChanged();

protected:
    void followCaret() override;
    bool typePassedKey(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // Copy, cut, paste and drops (TamilClipboard.h says what they carry).
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    // Pictures and embedded files ride along as RTF with their data.
    void addObjectsToMimeData(QMimeData &data) const;
    bool pasteObjects(const QMimeData &source);

private slots:
    // The editor's own repaint, scroll-to-caret and size notices, in
    // document coordinates, taken over by the view.
    void repaintDocumentRect(const QRectF &documentRect);
    void ensureDocumentRectVisible(const QRectF &documentRect);
    void documentSizeChanged();

private:
    // The value `read` gives for the character format typing at the caret
    // would use, or the one every character of the selection shares.
    QVariant commonCharValue(const std::function<QVariant(const QTextCharFormat &)> &read) const;
    void mergeFormat(const QTextCharFormat &format);
    // The format's font with the document's default font filling what the
    // format leaves unset.
    QFont effectiveFont(const QTextCharFormat &format) const;
    void notePosition();
    layout::ColumnLayout *columnLayout() const;
    // Up, Down, Home and End over the lines of a long paragraph, which
    // the editor's own handling cannot see; false for every other key.
    bool moveOverLongParagraph(QKeyEvent *event);
    bool moveAcrossHiddenParagraphs(QKeyEvent *event);
    // Sets one of the page's lengths, refusing values below `least`.
    void setPageLength(int rtf::PageSetup::*length, int twips, int least);
    void paintGridLines(QPainter &painter, const QRectF &documentClip);

    // The view (TextControlView.cpp): the document is laid out as one column
    // the text area's width, cut into pages, and drawn page by page, zoomed,
    // on a desk.
    void takeOverViewSignals();
    // The page and zoom as the view stands, without the page cuts, and with them.
    PageGeometry pageGeometry() const;
    PageGeometry geometry() const;
    // The document's column takes the page's text width; with the view's
    // scroll bars and repaint, the second.
    void applyPageWidth();
    void applyPageToDocument();
    void updateScrollBars();
    QPointF scrollOffset() const;
    QRectF caretRectInDocument(const QTextCursor &cursor) const;
    void restartCaretBlink();
    // A mouse or drop position as the editor's own handling maps it: the
    // document point under `viewportPoint`, less the scroll offset it adds.
    QPointF editorPointFor(const QPointF &viewportPoint) const;
    void paintPages(QPainter &painter, const QRect &exposed);
    void paintPageBreakMarks(QPainter &painter, const QRectF &documentClip);

    // Objects on screen (TextControlObjectView.cpp).
    // Where the fixed object anchored at `position` shows.
    FixedPlace fixedPlace(int position, const rtf::DocumentObject &object, const PageGeometry &g) const;
    // The fixed objects anchored from document y `top` to `bottom`, in document order.
    QList<FixedPlace> fixedObjectsIn(double top, double bottom, const PageGeometry &g) const;
    // Line tops as the view lays lines out.
    LineTop caretTop() const;
    QRectF inlineObjectRect(int position, const rtf::DocumentObject &object) const;
    QRectF fixedViewRect(const FixedPlace &place, const PageGeometry &g) const;
    void paintFixedObjects(QPainter &painter, int page, const PageGeometry &g, const QRectF &sheet);
    void paintObjectHandles(QPainter &painter);
    bool objectMousePress(QMouseEvent *event);
    bool objectMouseMove(QMouseEvent *event);
    bool objectMouseRelease(QMouseEvent *event);
    int handleAt(const QPointF &viewportPoint) const;
    void noteObjectsAdded(int from, int to);
    QTextCharFormat formatOfCharAt(int position) const;
    // The object made from `file` (or the one the user picks) at the scale.
    rtf::DocumentObject makeObject(int kind, const QString &file, int scaleX, int scaleY);
    void replaceObject(int position, const rtf::DocumentObject &object);

    // Tables (TextControlTables.cpp).
    QTextTable *tableAtSelection(int *firstRow, int *lastRow, int *firstColumn, int *lastColumn) const;
    // Tab and Shift+Tab in a table move from cell to cell; false outside one.
    bool moveBetweenCells(bool back);
    // The screen's colours, selection and highlights, and what it draws over the text.
    QAbstractTextDocumentLayout::PaintContext screenContext() const;
    void paintOverlay(QPainter &painter, const QRectF &documentClip);

    // Printing (TextControlPrint.cpp): the document laid out in pages as
    // the page view shows them; in the continuous view a copy of it is.
    struct PrintLayout {
        const QTextDocument *document;
        PageGeometry geometry;
    };
    PrintLayout printLayout() const;

    rtf::PageSetup page_;
    int tabType_ = 1;
    int viewMode_ = 0;
    int zoom_ = 100;
    int rightMargin_ = 0;      // 0 until the window sets it: wrap at the viewport's width
    mutable PageBreaks pageBreaks_; // cut again when the view next needs them
    int shownPages_ = 1;
    // Tables without borders show their cells unless the user turns this off.
    bool gridLines_ = true;
    ObjectPainter *objects_ = nullptr;
    int saveAsData_ = 1;
    // Set once a fixed object may be in the document: until then painting
    // looks for none.
    bool mayHaveFixed_ = false;
    // A file is being read: the pages are cut once it is in and laid out at
    // its own page's width, not after every step of the reading.
    bool loading_ = false;
    // Set while selecting a fixed object, whose anchor may lie far from it:
    // the view stays where the user clicked.
    bool holdView_ = false;
    struct ObjectDrag {
        int position = -1;
        int handle = -1;      // 0-7 round the object from its top left corner, 8 moves it
        QRectF original;      // viewport pixels
        QRectF current;
        QPointF start;
    } drag_;
    bool caretShown_ = true;
    QRect shownCaret_; // the caret's last place in the viewport, to repaint when it leaves
    QBasicTimer caretBlink_;
    double goalX_ = -1; // where Up and Down aim, kept over a run of them
    Ruler *ruler_ = nullptr;
    QPointer<FindReplaceDialog> findDialog_;
    // What positionChanged last reported, so that an edit that also moves
    // the caret is reported once.
    int lastPosition_ = -1;
    int lastAnchor_ = -1;
    int lastRevision_ = -1;

    int printZoom_ = 100;
    QPainter *printDevice_ = nullptr;
    // The continuous view's copy laid out in pages, and what it was made from.
    mutable std::unique_ptr<QTextDocument> printCopy_;
    mutable std::unique_ptr<PagedDocument> printPages_;
    mutable int printCopyRevision_ = -1;
    mutable rtf::PageSetup printCopyPage_;
    mutable QFont printCopyFont_;
};

} // namespace platform
