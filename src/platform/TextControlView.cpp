// The text control's view: the document laid out in pages of the text area's
// size and drawn page by page, zoomed, on a grey desk (page view), or as one
// zoomed sheet wrapping at the right margin (continuous view).
//
// QTextEdit knows nothing of zoom or pages: it maps the document to the
// viewport by the scroll offset alone. So the view takes over the three
// places where that mapping is used — repainting, scrolling to the caret and
// sizing the scroll bars — and maps mouse and drop positions back into the
// coordinates the editor's own handling expects. Editing, selection and key
// handling stay the editor's.
#include "platform/TextControl.h"
#include "platform/layout/ParagraphText.h"
#include "platform/ObjectPainter.h"
#include "platform/layout/ColumnLayout.h"
#include "platform/PageDrawing.h"
#include "platform/rtf/Units.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextDocument>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

const QColor kDesk(0x9a, 0x9d, 0xa3);
const QColor kPageEdge(0x6e, 0x71, 0x76);
const QColor kPageShadow(0x7d, 0x80, 0x86);

// Room kept around the caret when the view scrolls to it, in screen pixels.
constexpr int kCaretRoom = 8;

QObject *editorTextControl(QTextEdit *edit)
{
    for (QObject *child : edit->children())
        if (qstrcmp(child->metaObject()->className(), "QWidgetTextControl") == 0)
            return child;
    return nullptr;
}

} // namespace

void TextControl::takeOverViewSignals()
{
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        pageBreaks_.noteChange(from, from + added);
        noteObjectsAdded(from, from + added);
        // A fixed object shows where its anchor's page is: an edit that
        // moves the anchor moves it, far from what the editor repaints.
        if (mayHaveFixed_)
            viewport()->update();
    });
    QObject *control = editorTextControl(this);
    if (!control) {
        qWarning("TextControl: the editor's text control was not found; zoom and pages are off");
        return;
    }
    // The editor's own slots would map by the scroll offset alone.
    disconnect(control, SIGNAL(updateRequest(QRectF)), this, nullptr);
    disconnect(control, SIGNAL(visibilityRequest(QRectF)), this, nullptr);
    disconnect(control, SIGNAL(documentSizeChanged(QSizeF)), this, nullptr);
    connect(control, SIGNAL(updateRequest(QRectF)), this, SLOT(repaintDocumentRect(QRectF)));
    connect(control, SIGNAL(visibilityRequest(QRectF)), this, SLOT(ensureDocumentRectVisible(QRectF)));
    connect(control, SIGNAL(documentSizeChanged(QSizeF)), this, SLOT(documentSizeChanged()));
}

PageGeometry TextControl::pageGeometry() const
{
    PageGeometry g = PageGeometry::fromTwips(viewMode_ == 1, zoom_, page_.paperWidth, page_.paperHeight,
                                             page_.marginLeft, page_.marginTop, page_.marginRight,
                                             page_.marginBottom);
    g.viewportWidth = viewport()->width();
    // The continuous view wraps where the window says, at any zoom.
    const double wrapAt = rightMargin_ > 0 ? rtf::twipsToPixels(rightMargin_)
                                           : viewport()->width() - PageGeometry::kContinuousInset;
    g.continuousWidth = (wrapAt - PageGeometry::kContinuousInset) / g.scale;
    return g;
}

PageGeometry TextControl::geometry() const
{
    PageGeometry g = pageGeometry();
    if (g.pageView) {
        pageBreaks_.update(*document(), g.textHeight());
        g.pageStarts = pageBreaks_.starts();
    }
    return g;
}

void TextControl::applyPageWidth()
{
    // One long column the text area's width, in either view: the page view
    // cuts it into pages itself.
    const PageGeometry g = pageGeometry();
    const QSizeF pageSize(g.pageView ? g.textWidth() : std::floor(g.textWidth()), -1);
    if (document()->pageSize() != pageSize) {
        document()->setPageSize(pageSize);
        pageBreaks_.invalidateAll();
    }
}

void TextControl::applyPageToDocument()
{
    applyPageWidth();
    updateScrollBars();
    viewport()->update();
    emit viewChanged();
}

void TextControl::documentSizeChanged()
{
    if (loading_)
        return;
    const int pagesBefore = shownPages_;
    updateScrollBars();
    // A page added or taken away moves the desk below it.
    if (shownPages_ != pagesBefore)
        viewport()->update();
}

void TextControl::updateScrollBars()
{
    const PageGeometry g = geometry();
    shownPages_ = g.pages();
    const QSizeF canvas = g.canvasSize(document()->documentLayout()->documentSize().height());
    const QSize view = viewport()->size();
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    h->setRange(0, std::max(0, int(std::ceil(canvas.width())) - view.width()));
    h->setPageStep(view.width());
    h->setSingleStep(20);
    v->setRange(0, std::max(0, int(std::ceil(canvas.height())) - view.height()));
    v->setPageStep(view.height());
    v->setSingleStep(20);
}

QPointF TextControl::scrollOffset() const
{
    return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void TextControl::repaintDocumentRect(const QRectF &documentRect)
{
    if (loading_ || !documentRect.isValid()) {
        viewport()->update();
        return;
    }
    const QRectF inView = geometry().toView(documentRect).translated(-scrollOffset());
    // Zoomed glyphs and the caret may reach a pixel past the rectangle.
    const QRect dirty = inView.toAlignedRect().adjusted(-2, -2, 2, 2).intersected(viewport()->rect());
    if (!dirty.isEmpty())
        viewport()->update(dirty);
}

void TextControl::ensureDocumentRectVisible(const QRectF &documentRect)
{
    if (holdView_)
        return;
    // The layout may report a new size only later: a new page must be there
    // to scroll to now.
    updateScrollBars();
    const PageGeometry g = geometry();
    // The editor finds the caret through Qt's layout, which does not see the
    // lines of long paragraphs.
    const QTextCursor cursor = textCursor();
    const QRectF asked = columnLayout()->laysOut(cursor.block()) ? caretRectInDocument(cursor) : documentRect;
    QRectF target = g.toView(asked);
    const QSize view = viewport()->size();
    // On a page's first line, show the page's head too, margin and all,
    // where the window is tall enough for both.
    const int page = g.pageOf(asked.top());
    const double head = g.pageView ? g.pageRect(page).top() - PageGeometry::kDesk + kCaretRoom : 0;
    if (asked.top() - g.pageStart(page) < 1 && target.bottom() - head + 2 * kCaretRoom <= view.height())
        target.setTop(head);
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    if (target.bottom() + kCaretRoom > v->value() + view.height())
        v->setValue(int(std::ceil(target.bottom())) + kCaretRoom - view.height());
    if (target.top() - kCaretRoom < v->value())
        v->setValue(int(std::floor(target.top())) - kCaretRoom);
    if (target.right() + kCaretRoom > h->value() + view.width())
        h->setValue(int(std::ceil(target.right())) + kCaretRoom - view.width());
    if (target.left() - kCaretRoom < h->value())
        h->setValue(int(std::floor(target.left())) - kCaretRoom);
}

int TextControl::CurrentPages() const
{
    return printLayout().geometry.pages();
}

int TextControl::pageOfPosition(int position) const
{
    QTextCursor at(document());
    at.setPosition(std::clamp(position, 0, textLength()));
    return geometry().pageOf(caretRectInDocument(at).top());
}

RulerView TextControl::rulerView() const
{
    const PageGeometry g = geometry();
    const double offset = horizontalScrollBar()->value();
    RulerView r;
    r.pageView = g.pageView;
    r.pixelsPerTwip = g.scale / rtf::kTwipsPerPixel;
    r.textLeft = g.toView(QPointF(0, 0)).x() - offset;
    r.textRight = r.textLeft + g.textWidth() * g.scale;
    if (g.pageView) {
        r.pageLeft = g.pageLeft() - offset;
        r.pageRight = r.pageLeft + g.pageWidth * g.scale;
    } else {
        r.pageLeft = r.textLeft;
        r.pageRight = r.textRight;
    }
    return r;
}

QRectF TextControl::caretRectInDocument(const QTextCursor &c) const
{
    const QTextBlock block = c.block();
    return columnLayout()->caretRect(block, c.position() - block.position());
}

QRect TextControl::caretRectInView() const
{
    const QRectF caret = caretRectInDocument(textCursor());
    if (caret.isNull())
        return QRect();
    const PageGeometry g = geometry();
    const QRectF inView = g.toView(caret).translated(-scrollOffset());
    // As tall as the line at the zoom, but a thin line at any zoom.
    const int width = g.scale >= 2 ? 2 : 1;
    return QRect(qRound(inView.left()), qRound(inView.top()), width, qRound(inView.height()));
}

// The editor's own ways of following the caret and typing a key ask Qt's
// layout where the caret is, which for a long paragraph means reading all of
// it again; in one the view does both itself.
void TextControl::followCaret()
{
    const QTextCursor c = textCursor();
    if (columnLayout()->laysOut(c.block()))
        ensureDocumentRectVisible(caretRectInDocument(c));
    else
        ensureCursorVisible();
}

// Qt's editor moves the caret as if paragraphs hidden from its layout were
// not there: Left inside a long paragraph went to its start, and into a
// table laid out by the column layout to the table's first cell. The moves
// that can reach such a paragraph are made here, by the document's cursor.
bool TextControl::moveAcrossHiddenParagraphs(QKeyEvent *event)
{
    static const struct {
        QKeySequence::StandardKey key;
        QTextCursor::MoveOperation op;
        QTextCursor::MoveMode mode;
    } kMoves[] = {
        {QKeySequence::MoveToNextChar, QTextCursor::Right, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousChar, QTextCursor::Left, QTextCursor::MoveAnchor},
        {QKeySequence::SelectNextChar, QTextCursor::Right, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousChar, QTextCursor::Left, QTextCursor::KeepAnchor},
        {QKeySequence::MoveToNextWord, QTextCursor::WordRight, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousWord, QTextCursor::WordLeft, QTextCursor::MoveAnchor},
        {QKeySequence::SelectNextWord, QTextCursor::WordRight, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousWord, QTextCursor::WordLeft, QTextCursor::KeepAnchor},
        {QKeySequence::MoveToStartOfDocument, QTextCursor::Start, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToEndOfDocument, QTextCursor::End, QTextCursor::MoveAnchor},
        {QKeySequence::SelectStartOfDocument, QTextCursor::Start, QTextCursor::KeepAnchor},
        {QKeySequence::SelectEndOfDocument, QTextCursor::End, QTextCursor::KeepAnchor},
    };
    for (const auto &move : kMoves) {
        if (!event->matches(move.key))
            continue;
        const QTextCursor before = textCursor();
        QTextCursor after = before;
        after.movePosition(move.op, move.mode);
        if (!columnLayout()->laysOut(before.block()) && !columnLayout()->laysOut(after.block()))
            return false;
        goalX_ = -1;
        setTextCursor(after);
        followCaret();
        event->accept();
        return true;
    }
    return false;
}

bool TextControl::typePassedKey(QKeyEvent *event)
{
    QTextCursor c = textCursor();
    if (!columnLayout()->laysOut(c.block()) || (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
        return false;
    const QString text = event->text();
    const bool backspace = event->key() == Qt::Key_Backspace;
    // Joining paragraphs is the editor's, as are its list rules.
    if (backspace ? !c.hasSelection() && c.positionInBlock() == 0 : !(text.size() == 1 && text.at(0).isPrint()))
        return false;
    // In an edit block: a cursor that moves outside one asks the paragraph's
    // own layout, which Qt never laid out, for its line, and so reads the
    // whole paragraph on every key.
    c.beginEditBlock();
    if (backspace) {
        if (c.hasSelection())
            c.removeSelectedText();
        else
            c.deletePreviousChar();
    } else {
        // As the editor types: over the text in overwrite mode, in place of a selection.
        if (overwriteMode() && !c.hasSelection() && !c.atBlockEnd())
            c.deleteChar();
        c.insertText(text);
    }
    c.endEditBlock();
    // The editor's own cursor moved with the edit.
    followCaret();
    return true;
}

bool TextControl::moveOverLongParagraph(QKeyEvent *event)
{
    const bool lineUp = event == QKeySequence::MoveToPreviousLine || event == QKeySequence::SelectPreviousLine;
    const bool lineDown = event == QKeySequence::MoveToNextLine || event == QKeySequence::SelectNextLine;
    const bool home = event == QKeySequence::MoveToStartOfLine || event == QKeySequence::SelectStartOfLine;
    const bool end = event == QKeySequence::MoveToEndOfLine || event == QKeySequence::SelectEndOfLine;
    if (!lineUp && !lineDown && !home && !end) {
        goalX_ = -1;
        return false;
    }
    layout::ColumnLayout *column = columnLayout();
    QTextCursor c = textCursor();
    const QTextBlock block = c.block();
    const int inBlock = c.position() - block.position();
    const QRectF caret = caretRectInDocument(c);
    // Which moves are ours: those inside a long paragraph, and those that
    // step from a neighbour's edge line into one.
    bool ours = column->laysOut(block);
    if (!ours && lineUp && column->laysOut(block.previous()))
        ours = column->lineBounds(block, inBlock).first == 0;
    if (!ours && lineDown && column->laysOut(block.next()))
        ours = column->lineBounds(block, inBlock).second >= block.length() - 1;
    if (!ours || caret.isNull()) {
        goalX_ = -1;
        return false;
    }
    const bool select = event == QKeySequence::SelectPreviousLine || event == QKeySequence::SelectNextLine
                        || event == QKeySequence::SelectStartOfLine || event == QKeySequence::SelectEndOfLine;
    const QTextCursor::MoveMode mode = select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    int target;
    if (home || end) {
        const auto [first, last] = column->lineBounds(block, inBlock);
        target = block.position() + (home ? first : last);
        goalX_ = -1;
    } else {
        if (goalX_ < 0)
            goalX_ = caret.left();
        const double y = lineUp ? caret.top() - 1 : caret.bottom() + 1;
        if (y < 0 || y >= column->documentSize().height())
            target = lineUp ? 0 : textLength();
        else
            target = column->hitTest(QPointF(goalX_, y), Qt::FuzzyHit);
    }
    if (target < 0)
        return false;
    const double keep = goalX_;
    c.setPosition(target, mode);
    setTextCursor(c);
    goalX_ = keep;
    followCaret();
    event->accept();
    return true;
}

void TextControl::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        InsertPageBreak();
        event->accept();
        return;
    }
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        && moveBetweenCells(event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier))) {
        event->accept();
        return;
    }
    if (moveOverLongParagraph(event) || moveAcrossHiddenParagraphs(event))
        return;
    const bool down = event == QKeySequence::MoveToNextPage || event == QKeySequence::SelectNextPage;
    const bool up = event == QKeySequence::MoveToPreviousPage || event == QKeySequence::SelectPreviousPage;
    if (!down && !up) {
        EditControl::keyPressEvent(event);
        return;
    }
    // The editor's own Page Down would move the caret a window's height of
    // unzoomed text; here it moves as far as the window shows at the zoom.
    const bool select = event == QKeySequence::SelectNextPage || event == QKeySequence::SelectPreviousPage;
    const QTextCursor::MoveMode mode = select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    QTextCursor c = textCursor();
    const double distance = viewport()->height() / geometry().scale;
    const double startY = caretRectInDocument(c).top();
    while (std::abs(caretRectInDocument(c).top() - startY) < distance
           && c.movePosition(down ? QTextCursor::Down : QTextCursor::Up, mode)) {
    }
    verticalScrollBar()->triggerAction(down ? QAbstractSlider::SliderPageStepAdd
                                            : QAbstractSlider::SliderPageStepSub);
    setTextCursor(c);
    event->accept();
}

int TextControl::positionAt(const QPoint &viewportPoint) const
{
    const QPointF at = geometry().toDocument(QPointF(viewportPoint) + scrollOffset());
    return document()->documentLayout()->hitTest(at, Qt::FuzzyHit);
}

QPointF TextControl::editorPointFor(const QPointF &viewportPoint) const
{
    return geometry().toDocument(viewportPoint + scrollOffset()) - scrollOffset();
}

namespace {

QMouseEvent mappedMouse(const QMouseEvent *event, const QPointF &position)
{
    return QMouseEvent(event->type(), position, event->scenePosition(), event->globalPosition(),
                       event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
}

} // namespace

void TextControl::mousePressEvent(QMouseEvent *event)
{
    goalX_ = -1;
    if (objectMousePress(event)) {
        event->accept();
        return;
    }
    QMouseEvent mapped = mappedMouse(event, editorPointFor(event->position()));
    QTextEdit::mousePressEvent(&mapped);
    event->setAccepted(mapped.isAccepted());
}

void TextControl::mouseMoveEvent(QMouseEvent *event)
{
    if (objectMouseMove(event)) {
        event->accept();
        return;
    }
    QMouseEvent mapped = mappedMouse(event, editorPointFor(event->position()));
    QTextEdit::mouseMoveEvent(&mapped);
    event->setAccepted(mapped.isAccepted());
}

void TextControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (objectMouseRelease(event)) {
        event->accept();
        return;
    }
    QMouseEvent mapped = mappedMouse(event, editorPointFor(event->position()));
    QTextEdit::mouseReleaseEvent(&mapped);
    event->setAccepted(mapped.isAccepted());
}

void TextControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (const int position = objectAt(event->position().toPoint()); position >= 0) {
            OpenObject(position); // only an embedded file opens; a picture stays selected
            event->accept();
            return;
        }
    }
    QMouseEvent mapped = mappedMouse(event, editorPointFor(event->position()));
    QTextEdit::mouseDoubleClickEvent(&mapped);
    event->setAccepted(mapped.isAccepted());
}

void TextControl::dragMoveEvent(QDragMoveEvent *event)
{
    QDragMoveEvent mapped(editorPointFor(event->position()).toPoint(), event->possibleActions(),
                          event->mimeData(), event->buttons(), event->modifiers());
    QTextEdit::dragMoveEvent(&mapped);
    event->setDropAction(mapped.dropAction());
    event->setAccepted(mapped.isAccepted());
}

void TextControl::dropEvent(QDropEvent *event)
{
    QDropEvent mapped(editorPointFor(event->position()), event->possibleActions(), event->mimeData(),
                      event->buttons(), event->modifiers());
    QTextEdit::dropEvent(&mapped);
    event->setDropAction(mapped.dropAction());
    event->setAccepted(mapped.isAccepted());
}

void TextControl::wheelEvent(QWheelEvent *event)
{
    // Ctrl+wheel would make the editor change the document's font size;
    // zoom belongs to the zoom box.
    if (event->modifiers() & Qt::ControlModifier) {
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void TextControl::resizeEvent(QResizeEvent *event)
{
    // Not the editor's own handling: it would size the scroll bars to the
    // unzoomed document.
    QAbstractScrollArea::resizeEvent(event);
    applyPageToDocument();
}

void TextControl::scrollContentsBy(int dx, int dy)
{
    QTextEdit::scrollContentsBy(dx, dy);
    shownCaret_.translate(dx, dy); // its pixels moved with the rest
    if (dx != 0)
        emit viewChanged();
}

QVariant TextControl::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImCursorRectangle || query == Qt::ImAnchorRectangle)
        return caretRectInView();
    // The editor would hand an input method the whole paragraph, on every
    // key; around the caret of a long one a window of it is enough.
    const QTextCursor c = textCursor();
    const QTextBlock block = c.block();
    if (columnLayout()->laysOut(block)) {
        constexpr int kAround = 500;
        const int from = std::max(0, c.positionInBlock() - kAround);
        const int to = std::min(block.length() - 1, c.positionInBlock() + kAround);
        // Read from the document's pieces: a cursor put there would ask the
        // paragraph's own unused layout for a line, and so read it whole.
        const QString text = layout::paragraphText(block, from, to);
        const int caret = c.positionInBlock() - from;
        const int anchor = std::clamp(c.anchor() - block.position() - from, 0, int(text.size()));
        switch (query) {
        case Qt::ImSurroundingText: return text;
        case Qt::ImCursorPosition: return caret;
        case Qt::ImAnchorPosition: return anchor;
        case Qt::ImTextBeforeCursor: return text.left(caret);
        case Qt::ImTextAfterCursor: return text.mid(caret);
        default: break;
        }
    }
    return QTextEdit::inputMethodQuery(query);
}

// The caret blinks on a timer of the view's own, because it is drawn here.
void TextControl::restartCaretBlink()
{
    caretShown_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0)
        caretBlink_.start(flash / 2, this);
    else
        caretBlink_.stop();
    // Where the caret was is painted over too: the editor's own notice of
    // that place comes from Qt's layout, which has no lines for long paragraphs.
    const QRect caret = caretRectInView().adjusted(-2, -2, 2, 2);
    viewport()->update(caret);
    if (!shownCaret_.isNull() && shownCaret_ != caret)
        viewport()->update(shownCaret_);
    shownCaret_ = caret;
}

void TextControl::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    restartCaretBlink();
}

void TextControl::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    caretBlink_.stop();
    viewport()->update(caretRectInView().adjusted(-2, -2, 2, 2));
}

void TextControl::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != caretBlink_.timerId()) {
        QTextEdit::timerEvent(event);
        return;
    }
    caretShown_ = !caretShown_;
    viewport()->update(caretRectInView().adjusted(-2, -2, 2, 2));
}

void TextControl::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    paintPages(painter, event->rect());
    // A selected object shows its handles, not a caret.
    if (hasFocus() && caretShown_ && !isReadOnly() && selectedObject() < 0) {
        const QRect caret = caretRectInView();
        if (caret.intersects(event->rect()))
            painter.fillRect(caret, palette().color(QPalette::Text));
    }
    paintObjectHandles(painter);
}

void TextControl::paintPages(QPainter &painter, const QRect &exposed)
{
    const PageGeometry g = geometry();
    const QPointF offset = scrollOffset();
    if (!g.pageView) {
        painter.fillRect(exposed, palette().color(QPalette::Base));
        painter.save();
        painter.translate(PageGeometry::kContinuousInset - offset.x(),
                          PageGeometry::kContinuousInset - offset.y());
        painter.scale(g.scale, g.scale);
        QAbstractTextDocumentLayout::PaintContext context = screenContext();
        context.clip = painter.transform().inverted().mapRect(QRectF(exposed));
        document()->documentLayout()->draw(&painter, context);
        paintOverlay(painter, context.clip);
        paintPageBreakMarks(painter, context.clip);
        for (const FixedPlace &place : fixedObjectsIn(context.clip.top() - g.pageHeight, context.clip.bottom(), g))
            objects_->drawContent(&painter, place.rect, *document(), place.object);
        painter.restore();
        return;
    }

    painter.fillRect(exposed, kDesk);
    const QRectF exposedOnCanvas = QRectF(exposed).translated(offset);
    const int first = g.pageAt(exposedOnCanvas.top());
    const int last = g.pageAt(exposedOnCanvas.bottom());
    for (int page = first; page <= last; ++page) {
        const QRectF sheet = g.pageRect(page).translated(-offset);
        if (!sheet.intersects(exposed))
            continue;
        painter.fillRect(sheet.translated(3, 3), kPageShadow);
        painter.fillRect(sheet, palette().color(QPalette::Base));
        painter.setPen(QPen(kPageEdge, 0));
        painter.drawRect(sheet.adjusted(0, 0, -1, -1));

        painter.save();
        painter.setClipRect(sheet.intersected(QRectF(exposed)));
        painter.translate(sheet.topLeft());
        painter.scale(g.scale, g.scale);
        const QRectF paperClip = painter.transform().inverted().mapRect(QRectF(exposed));
        drawPageText(painter, *document(), g, page, screenContext(), paperClip,
                     [this](QPainter &p, const QRectF &clip) { paintOverlay(p, clip); });
        painter.restore();

        // Fixed objects lie over the text, within their page.
        painter.save();
        painter.setClipRect(sheet.intersected(QRectF(exposed)));
        paintFixedObjects(painter, page, g, sheet);
        painter.restore();
    }
}

QAbstractTextDocumentLayout::PaintContext TextControl::screenContext() const
{
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The caret is drawn over the pages, thin at any zoom.
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = cursor;
        selection.format.setBackground(context.palette.brush(QPalette::Highlight));
        selection.format.setForeground(context.palette.brush(QPalette::HighlightedText));
        context.selections.append(selection);
    }
    for (const QTextEdit::ExtraSelection &extra : extraSelections())
        context.selections.append({extra.cursor, extra.format});
    return context;
}

void TextControl::paintOverlay(QPainter &painter, const QRectF &documentClip)
{
    if (gridLines_)
        paintGridLines(painter, documentClip);
}

} // namespace platform

namespace platform {

void TextControl::paintPageBreakMarks(QPainter &painter, const QRectF &documentClip)
{
    // The continuous view has no pages: a dotted line shows where one starts.
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    const int first = layout->hitTest(QPointF(0, std::max(0.0, documentClip.top())), Qt::FuzzyHit);
    painter.save();
    painter.setPen(QPen(QColor(120, 120, 120), 0, Qt::DotLine));
    for (QTextBlock block = document()->findBlock(std::max(0, first)); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        if (box.top() > documentClip.bottom())
            break;
        if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
            const double y = box.top() - 1;
            painter.drawLine(QPointF(documentClip.left(), y), QPointF(documentClip.right(), y));
        }
    }
    painter.restore();
}

} // namespace platform
