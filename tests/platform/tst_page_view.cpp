// The document editor's views: pages on a desk and the continuous sheet, at
// every zoom, with the caret, the mouse and scrolling going across pages.
#include "platform/ControlError.h"
#include "platform/PageGeometry.h"
#include "platform/TextControl.h"
#include "platform/layout/ColumnLayout.h"
#include "support/Files.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using platform::PageGeometry;
using platform::TextControl;

namespace {

// Builds the geometry that the tests measure the control against: a portrait page whose text has
// equal side margins, with a viewport 800 pixels wide. The zoom goes in as a whole percentage and
// int() truncates, so 0.1 gives 10 and 2.5 gives 250, but a scale such as 0.29 would come out as
// 28. Keep to zooms that convert exactly.
PageGeometry letterPage(double scale, int pages)
{
    PageGeometry g = PageGeometry::fromTwips(true, int(scale * 100), 12240, 15840, 1800, 1440, 1800, 1440);
    g.viewportWidth = 800;
    // The document y at which each page's text begins. Pages here are full, so page k starts at k
    // text heights; a document with an early page break has other starts, and this geometry would
    // not match its text positions.
    auto starts = std::make_shared<std::vector<double>>();
    for (int k = 0; k < pages; ++k)
        starts->push_back(k * g.textHeight());
    g.pageStarts = starts;
    return g;
}

// Paragraphs of ordinary text until the document lays out to `pages` pages
// and one more paragraph would not add a page.
void fillPages(TextControl &control, int pages)
{
    // This cursor is separate from the control's own, so filling the document does not depend on
    // where the caret stands. It starts at the end, so text that a test put in first is kept.
    QTextCursor end(control.document());
    end.movePosition(QTextCursor::End);
    // The loop ends only when page `pages + 1` exists, so the control must already be in the page
    // view. Going one page too far is how the foot of the last wanted page is found.
    for (int i = 0; control.CurrentPages() < pages + 1; ++i) {
        // The first paragraph goes into the block already at the end, so an empty document gets no
        // blank line at its head, and a block that a test has formatted beforehand is the one
        // filled.
        if (i > 0)
            end.insertBlock();
        end.insertText(QStringLiteral("Paragraph %1 of a long letter.").arg(i));
    }
    // The last paragraph opened the extra page: take it back.
    end.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    // The selection is stretched over the separator before the paragraph as well. Without this an
    // empty paragraph would stay behind on the extra page, and the count would be one too many.
    end.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    end.removeSelectedText();
}

// The top of each paragraph in the layout's own coordinates, which leave out zoom, margins and
// desk. Two lists taken at different zooms can therefore be compared directly to show that nothing
// was laid out again differently.
QList<qreal> blockTops(const TextControl &control)
{
    QList<qreal> tops;
    for (QTextBlock b = control.document()->begin(); b.isValid(); b = b.next())
        tops.append(control.document()->documentLayout()->blockBoundingRect(b).top());
    return tops;
}

// The document y of the line holding `position`, free of zoom and scrolling. The text layout
// counts characters from the start of its block and measures y from the block's top, so the
// position is made relative going in and the block's top is added coming out.
qreal documentY(const TextControl &control, int position)
{
    const QTextBlock block = control.document()->findBlock(position);
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    return control.document()->documentLayout()->blockBoundingRect(block).top() + line.y();
}

int pageOfPosition(const TextControl &control, int position)
{
    return control.pageOfPosition(position);
}

// Returns the first paragraph that starts on `page`, counted from 0. A paragraph running over from
// the page before is passed by, because its start lies there. If the document has no such page,
// the last paragraph is passed too and the block returned is invalid.
QTextBlock firstBlockOnPage(const TextControl &control, int page)
{
    QTextBlock block = control.document()->begin();
    while (block.isValid() && pageOfPosition(control, block.position()) < page)
        block = block.next();
    return block;
}

// A control on screen in the page view, for tests that need real painting, focus, scrolling or
// mouse input. The fixed size makes scroll positions repeatable, and waiting for exposure matters
// because the later grabs and key presses need a window that is really showing. The control goes
// away with this object at the end of the test.
class Shown {
public:
    Shown()
    {
        control.resize(800, 600);
        control.SetViewMode(1);
        control.show();
        control.setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
    }
    TextControl control;
};

} // namespace

// Qt Test runs a slot once for each row added by the slot of the same name ending in _data, and
// once if there is none. The tests that use a control make their own, so rows can be run singly or
// in another order.
class PageViewTest : public QObject {
    Q_OBJECT
private slots:
    void viewTakesOverTheEditorsNotices_data();
    void viewTakesOverTheEditorsNotices();
    void geometryMapsBothWays_data();
    void geometryMapsBothWays();
    void pointsOffTheTextGoToTheNearestPage_data();
    void pointsOffTheTextGoToTheNearestPage();
    void documentKeepsItsPagesAtEveryZoom_data();
    void documentKeepsItsPagesAtEveryZoom();
    void everyPageShowsItsText_data();
    void everyPageShowsItsText();
    void repaintsLeaveNothingStale_data();
    void repaintsLeaveNothingStale();
    void pageBreakStartsANewPage();
    void typingPastTheFootOfAPageGoesOnToTheNext();
    void goingToAPageHeadShowsItsMargin();
    void clickPlacesTheCaret_data();
    void clickPlacesTheCaret();
    void dragSelectsAcrossPages();
    void pageDownMovesAWindowAtTheZoom_data();
    void pageDownMovesAWindowAtTheZoom();
    void continuousViewWrapsAtTheRightMargin_data();
    void continuousViewWrapsAtTheRightMargin();
    void zoomOutsideTheRangeIsRefused_data();
    void zoomOutsideTheRangeIsRefused();
    void loadedPageIsLaidOut();
};

// The page view lives on three notices of the editor's internal text
// control; if a Qt release renames or drops them, zoom and pages stop
// working, and this says so first.
void PageViewTest::viewTakesOverTheEditorsNotices_data()
{
    // SIGNAL() and SLOT() yield signature strings, and the test finds a connection by comparing
    // them. They have to name the same signature as the view's own connect call, argument types
    // included.
    QTest::addColumn<QByteArray>("notice");
    QTest::addColumn<QByteArray>("handler");
    QTest::newRow("repaint requests") << QByteArray(SIGNAL(updateRequest(QRectF)))
                                      << QByteArray(SLOT(repaintDocumentRect(QRectF)));
    QTest::newRow("scroll-to-caret requests") << QByteArray(SIGNAL(visibilityRequest(QRectF)))
                                              << QByteArray(SLOT(ensureDocumentRectVisible(QRectF)));
    QTest::newRow("document size changes") << QByteArray(SIGNAL(documentSizeChanged(QSizeF)))
                                           << QByteArray(SLOT(documentSizeChanged()));
}

void PageViewTest::viewTakesOverTheEditorsNotices()
{
    QFETCH(QByteArray, notice);
    QFETCH(QByteArray, handler);
    platform::TextControl control;
    QObject *editorControl = nullptr;
    // The class is private to Qt and has no public header, so the object is found by its class
    // name among the editor's children.
    for (QObject *child : control.children()) {
        if (qstrcmp(child->metaObject()->className(), "QWidgetTextControl") == 0)
            editorControl = child;
    }
    QVERIFY2(editorControl, "QTextEdit no longer has its internal QWidgetTextControl");
    // Disconnecting succeeds only where the view had connected them.
    QVERIFY(QObject::disconnect(editorControl, notice.constData(), &control, handler.constData()));
    // And the editor's own handling, which maps by the scroll offset alone, is gone.
    QVERIFY(!QObject::disconnect(editorControl, notice.constData(), &control, nullptr));
}

void PageViewTest::geometryMapsBothWays_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("document");
    // Document coordinates do not change with zoom, so one text height taken at 100 % serves the
    // rows of every scale.
    const qreal textHeight = letterPage(1, 3).textHeight();
    for (double scale : {0.1, 0.5, 1.0, 2.5, 4.0}) {
        const QByteArray zoom = QByteArray::number(int(scale * 100)) + "%";
        QTest::newRow(zoom + " top of page 1") << scale << QPointF(0, 0);
        QTest::newRow(zoom + " middle of page 2") << scale << QPointF(300, textHeight * 1.5);
        // Twice the text height is both the foot of page 2 and the head of page 3. The row checks
        // that such a boundary point comes back to the same y and is placed on the page that
        // pageOf() names.
        QTest::newRow(zoom + " head of page 3") << scale << QPointF(10, textHeight * 2);
        // A negative x is left of the text but still on the paper, so it has to survive the round
        // trip and not be clamped to 0.
        QTest::newRow(zoom + " in the left margin") << scale << QPointF(-40, textHeight + 5);
    }
}

void PageViewTest::geometryMapsBothWays()
{
    QFETCH(double, scale);
    QFETCH(QPointF, document);
    const PageGeometry g = letterPage(scale, 3);
    const QPointF back = g.toDocument(g.toView(document));
    // The mapping multiplies and divides by the scale, so the result is compared with a small
    // tolerance instead of exactly.
    QVERIFY2(qAbs(back.x() - document.x()) < 1e-6 && qAbs(back.y() - document.y()) < 1e-6,
             qPrintable(QStringLiteral("(%1, %2)").arg(back.x()).arg(back.y())));
    // Page k's text never shows on another page.
    const int page = g.pageOf(document.y());
    QVERIFY(g.pageRect(page).contains(g.toView(document)));
}

void PageViewTest::pointsOffTheTextGoToTheNearestPage_data()
{
    QTest::addColumn<double>("viewY");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("atFoot");
    // pageTop(k) is the view y of page k's upper edge, and kDesk the strip between two pages. So
    // pageTop(1) - kDesk is the lower edge of the first page, and 10 less lies within its bottom
    // margin. pageTop(3) is one past the last of three pages and marks where a fourth would begin.
    const PageGeometry g = letterPage(1, 3);
    QTest::newRow("desk above the first page") << 2.0 << 0 << false;
    QTest::newRow("bottom margin of page 1") << g.pageTop(1) - PageGeometry::kDesk - 10 << 0 << true;
    QTest::newRow("desk between pages 1 and 2") << g.pageTop(1) - 4 << 0 << true;
    QTest::newRow("top margin of page 2") << g.pageTop(1) + 10 << 1 << false;
    QTest::newRow("desk below the last page") << g.pageTop(3) + 50 << 2 << true;
}

void PageViewTest::pointsOffTheTextGoToTheNearestPage()
{
    QFETCH(double, viewY);
    QFETCH(int, page);
    QFETCH(bool, atFoot);
    const PageGeometry g = letterPage(1, 3);
    const QPointF document = g.toDocument(QPointF(400, viewY));
    QCOMPARE(g.pageOf(document.y()), page);
    // The foot of page 0 and the head of page 1 share the same document y, one text height. For a
    // foot row pageOf() must still answer the upper page, so the mapping has to stop a hair short
    // of the boundary; the tolerance of 0.1 below leaves room for that.
    const double expected = atFoot ? (page + 1) * g.textHeight() : page * g.textHeight();
    QVERIFY2(qAbs(document.y() - expected) < 0.1, qPrintable(QString::number(document.y())));
}

void PageViewTest::documentKeepsItsPagesAtEveryZoom_data()
{
    QTest::addColumn<int>("zoom");
    for (int zoom : {10, 25, 50, 75, 100, 150, 200, 400})
        QTest::newRow(qPrintable(QStringLiteral("%1 %").arg(zoom))) << zoom;
}

void PageViewTest::documentKeepsItsPagesAtEveryZoom()
{
    QFETCH(int, zoom);
    Shown shown;
    TextControl &control = shown.control;
    fillPages(control, 3);
    QCOMPARE(control.CurrentPages(), 3);
    // Taken at the zoom the control starts with. The comparison after SetZoomFactor() would fail
    // if zooming wrapped or spaced the text anew, which would also move the page breaks.
    const QList<qreal> before = blockTops(control);
    control.SetZoomFactor(zoom);
    QCOMPARE(control.ZoomFactor(), zoom);
    QCOMPARE(control.CurrentPages(), 3);
    QCOMPARE(blockTops(control), before);
    // The scroll range holds every page at this zoom, and no more than a screen beyond.
    const PageGeometry g = [&] {
        PageGeometry p = letterPage(zoom / 100.0, 3);
        // Page widths and the canvas depend on the room there is, so the geometry gets the real
        // viewport's width in place of the 800 set by letterPage().
        p.viewportWidth = control.viewport()->width();
        return p;
    }();
    // A scroll bar's maximum is the canvas height less one window, so adding the viewport's height
    // gives the canvas back.
    const int canvas = control.verticalScrollBar()->maximum() + control.viewport()->height();
    // One pixel is allowed for rounding. Where the whole canvas is shorter than the window the
    // maximum is 0 and the sum is merely the window's height, so the comparison is passed over;
    // this is what the second condition is for.
    QVERIFY2(qAbs(canvas - g.canvasSize(0).height()) <= 1 || g.canvasSize(0).height() < control.viewport()->height(),
             qPrintable(QStringLiteral("%1 vs %2").arg(canvas).arg(g.canvasSize(0).height())));
}

void PageViewTest::everyPageShowsItsText_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("page");
    for (int zoom : {25, 100, 400}) {
        for (int page : {0, 2})
            QTest::newRow(qPrintable(QStringLiteral("%1 % page %2").arg(zoom).arg(page + 1))) << zoom << page;
    }
}

void PageViewTest::everyPageShowsItsText()
{
    QFETCH(int, zoom);
    QFETCH(int, page);
    Shown shown;
    TextControl &control = shown.control;
    // A short first page, ended by a page break, so that each later page's
    // text starts far from where a page of full pages would put it.
    QTextCursor c(control.document());
    c.insertText(QStringLiteral("A short first page."));
    c.insertBlock();
    QTextBlockFormat breakBefore;
    breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // fillPages() adds paragraphs with insertBlock(), which copies the block format, so the break
    // is carried on to them. Each later page then holds a single paragraph, and pages 2 and 3 both
    // begin well before a full page of text has gone by.
    c.setBlockFormat(breakBefore);
    fillPages(control, 3);
    control.SetZoomFactor(zoom);
    const QTextBlock block = firstBlockOnPage(control, page);
    control.SetSelStart(block.position());
    // Lets the scrolling and repainting that the new caret position calls for take place before
    // the picture is taken.
    QCoreApplication::processEvents();

    // The first line of the page is drawn where the caret stands at its start.
    const QRect caret = control.caretRectInView();
    const QImage shot = control.viewport()->grab().toImage();
    // A strip along the first line, 100 document pixels wide: 25 on screen at 25 %, 400 at 400 %.
    // It starts 3 pixels right of the caret's left edge so that the caret itself is not counted as
    // text, and is cut to the picture so that no pixel outside it is read.
    const QRect line = QRect(caret.left() + 3, caret.top(), 100 * zoom / 100, caret.height()).intersected(shot.rect());
    int ink = 0;
    for (int y = line.top(); y <= line.bottom(); ++y) {
        for (int x = line.left(); x <= line.right(); ++x)
            ink += qGray(shot.pixel(x, y)) < 200;
    }
    // More than one pixel in forty must be dark. A strip of 100 by 20 pixels needs over 50, which
    // a line of letters gives easily and blank paper does not.
    QVERIFY2(ink > line.width() * line.height() / 40, qPrintable(QString::number(ink)));
}

void PageViewTest::repaintsLeaveNothingStale_data()
{
    QTest::addColumn<int>("zoom");
    // As the rows below use it: 0 left, 1 right, 2 centred, 3 justified.
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("rightTab");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("repeat"); // the paragraph's text, this many times over
    // Keys typed into the middle of a paragraph that wraps over several lines.
    const QString typing = QStringLiteral("ab cd\b\b\b");
    // Enter splits the paragraph, the first Backspace joins it again, and the next two delete
    // letters. The lines below therefore move down, then up, and then wrap afresh.
    const QString joining = QStringLiteral("\r\b\b\bxy");
    // Up and down over the lines, typing between.
    const QString moving = QStringLiteral("\u2191x\u2191\u2193\u2193y\b");
    for (int zoom : {100, 400}) {
        const QByteArray z = QByteArray::number(zoom) + " % ";
        QTest::newRow(z + "left, typing") << zoom << 0 << false << typing << 1;
        QTest::newRow(z + "left, Enter and Backspace") << zoom << 0 << false << joining << 1;
        QTest::newRow(z + "justified, typing") << zoom << 3 << false << typing << 1;
        QTest::newRow(z + "centred, typing") << zoom << 2 << false << typing << 1;
        QTest::newRow(z + "right, typing") << zoom << 1 << false << typing << 1;
        QTest::newRow(z + "a right tab stop, typing") << zoom << 0 << true << typing << 1;
        // A long paragraph is laid out by the view, a line at a time.
        QTest::newRow(z + "long paragraph, typing") << zoom << 0 << false << typing << 12;
        QTest::newRow(z + "long paragraph, Enter and Backspace") << zoom << 0 << false << joining << 12;
        QTest::newRow(z + "long paragraph justified, typing") << zoom << 3 << false << typing << 12;
        QTest::newRow(z + "long paragraph, the caret up and down") << zoom << 0 << false << moving << 12;
    }
}

void PageViewTest::repaintsLeaveNothingStale()
{
    QFETCH(int, zoom);
    QFETCH(int, alignment);
    QFETCH(bool, rightTab);
    QFETCH(QString, keys);
    QFETCH(int, repeat);
    Shown shown;
    TextControl &control = shown.control;
    control.SetZoomFactor(zoom);
    QTextCursor c(control.document());
    c.insertText(QStringLiteral("Words before\tthe tab and a paragraph long enough to wrap over several "
                                "lines of the page, so that typing in its middle moves words from one "
                                "line to the next and back again as the letters come and go. ")
                     .repeated(repeat));
    control.SetAlignment(alignment);
    if (rightTab)
        control.AddTabStop(5000, 2);
    // Puts the caret near the middle of the text. One copy is 199 characters, so a single copy
    // gives position 60, and twelve copies, 2388 characters, give 60 + 11 * 100 = 1160.
    control.SetSelStart(60 + (repeat - 1) * 100);
    // The scrolling and the first full paint are finished before typing starts. Otherwise that
    // full paint could cover up areas that the keys' own repaints had missed.
    control.ensureCursorVisible();
    QCoreApplication::processEvents();
    for (QChar key : keys) {
        // The arrows stand for cursor keys, which have no character code, so they go in as key
        // presses. The rest go through typeKey() with 8 for Backspace, 13 for Enter and the
        // character's own code otherwise.
        if (key == u'\u2191' || key == u'\u2193')
            QTest::keyClick(&control, key == u'\u2191' ? Qt::Key_Up : Qt::Key_Down);
        else
            control.typeKey(platform::KeyCode(key == u'\b' ? 8 : key == u'\r' ? 13 : key.unicode()));
        // Painting after each key keeps the repaints apart. Qt joins pending updates into one, and
        // a joined area could hide that a single key asked for too little.
        QCoreApplication::processEvents();
    }
    // What the window shows after painting only what changed, against the
    // whole view painted afresh.
    const QImage onScreen = QGuiApplication::primaryScreen()
                             ->grabWindow(control.winId())
                             .toImage()
                             .copy(QRect(control.viewport()->mapTo(&control, QPoint(0, 0)),
                                         control.viewport()->size()))
                             .convertToFormat(QImage::Format_RGB32);
    const QImage fresh = control.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Checked before the loops, which use the fresh picture's bounds to read both.
    QCOMPARE(onScreen.size(), fresh.size());
    int differ = 0;
    for (int y = 0; y < fresh.height(); ++y) {
        for (int x = 0; x < fresh.width(); ++x)
            differ += onScreen.pixel(x, y) != fresh.pixel(x, y);
    }
    QCOMPARE(differ, 0);
}

void PageViewTest::pageBreakStartsANewPage()
{
    Shown shown;
    TextControl &control = shown.control;
    QTextCursor c(control.document());
    c.insertText(QStringLiteral("First page"));
    c.insertBlock();
    QTextBlockFormat breakBefore;
    breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.setBlockFormat(breakBefore);
    c.insertText(QStringLiteral("Second page"));
    // "First page" takes positions 0 to 9 and the separator 10, so the second paragraph starts at
    // 11. Position 10, checked below, is still the end of the first paragraph and belongs to page
    // 0.
    const int secondPage = c.block().position();

    QCOMPARE(control.CurrentPages(), 2);
    QCOMPARE(pageOfPosition(control, secondPage - 1), 0);
    QCOMPARE(pageOfPosition(control, secondPage), 1);
    // It starts at the head of the page's text area.
    control.SetSelStart(secondPage);
    QCoreApplication::processEvents();
    // The caret rectangle is relative to the window, and the view may scroll between the two
    // readings. Adding the scroll value makes both relative to the canvas.
    const QRect caret = control.caretRectInView().translated(0, control.verticalScrollBar()->value());
    control.SetSelStart(0);
    QCoreApplication::processEvents();
    const QRect first = control.caretRectInView().translated(0, control.verticalScrollBar()->value());
    const PageGeometry page = letterPage(1, 2);
    // Both carets stand at the head of their page's text, so the equal top margins cancel out and
    // the distance is that between the two paper edges.
    QCOMPARE(caret.top() - first.top(), qRound(page.pageTop(1) - page.pageTop(0)));
}

void PageViewTest::typingPastTheFootOfAPageGoesOnToTheNext()
{
    Shown shown;
    TextControl &control = shown.control;
    int presses = 0;
    // The limit of 500 ends the loop if a new page never comes; the page count checked afterwards
    // then fails instead of the test hanging.
    while (control.CurrentPages() < 2 && presses < 500) {
        control.typeKey(platform::KeyCode('x'));
        control.typeKey(platform::KeyCode(13));
        ++presses;
    }
    QCOMPARE(control.CurrentPages(), 2);
    // The last Enter opened page 2 with an empty paragraph. Typing one more letter shows that text
    // really goes there and that the caret stays with it.
    control.typeKey(platform::KeyCode('y'));
    QCOMPARE(pageOfPosition(control, control.SelStart()), 1);
    // The view followed the caret onto page 2.
    QCoreApplication::processEvents();
    const QRect caret = control.caretRectInView();
    QVERIFY2(control.viewport()->rect().contains(caret), qPrintable(QStringLiteral("caret at %1,%2")
                                                                         .arg(caret.x()).arg(caret.y())));
    QVERIFY(control.verticalScrollBar()->value() > 0);
}

void PageViewTest::goingToAPageHeadShowsItsMargin()
{
    Shown shown;
    TextControl &control = shown.control;
    fillPages(control, 3);
    control.SetSelStart(control.textLength());
    QCoreApplication::processEvents();
    QVERIFY(control.verticalScrollBar()->value() > 0);
    control.SetSelStart(0); // Ctrl+Home
    QCoreApplication::processEvents();
    // The value has to be 0 and not merely low enough to show the first line: the page's top
    // margin lies above the caret and must come into view too.
    QCOMPARE(control.verticalScrollBar()->value(), 0);

    const QTextBlock block = firstBlockOnPage(control, 1);
    // Starting from the end makes the view scroll upwards. The least scroll that shows the caret
    // would then put it at the window's top edge, with the page's margin hidden above it, and that
    // is the case to be tested.
    control.SetSelStart(control.textLength());
    control.SetSelStart(block.position());
    QCoreApplication::processEvents();
    const PageGeometry g = letterPage(1, 3);
    // The page's top edge is in the window, above the caret.
    const int pageEdge = qRound(g.pageTop(1)) - control.verticalScrollBar()->value();
    QVERIFY2(pageEdge >= 0 && pageEdge < control.caretRectInView().top(), qPrintable(QString::number(pageEdge)));
}

void PageViewTest::clickPlacesTheCaret_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("page");
    for (int zoom : {50, 100, 200}) {
        for (int page : {0, 1})
            QTest::newRow(qPrintable(QStringLiteral("%1 % on page %2").arg(zoom).arg(page + 1))) << zoom << page;
    }
}

void PageViewTest::clickPlacesTheCaret()
{
    QFETCH(int, zoom);
    QFETCH(int, page);
    Shown shown;
    TextControl &control = shown.control;
    fillPages(control, 2);
    control.SetZoomFactor(zoom);
    // A character in the middle of a paragraph on the page.
    QTextBlock block = firstBlockOnPage(control, page);
    for (int i = 0; i < 3; ++i)
        block = block.next();
    // Five characters in is inside the word "Paragraph", so there are letters on both sides and
    // the click cannot be helped by the end of a line.
    const int target = block.position() + 5;
    control.SetSelStart(target);
    QCoreApplication::processEvents();
    const QRect at = control.caretRectInView();
    // Moves the caret away so that the click has to bring it back; without this the check would
    // pass even if the click did nothing.
    control.SetSelStart(target + 4); // same line: the view does not move
    QCoreApplication::processEvents();

    // One pixel right of the caret is still nearer to the gap before the next letter than to the
    // one after it, so the position found must be the caret's own.
    QTest::mouseClick(control.viewport(), Qt::LeftButton, {}, at.center() + QPoint(1, 0));
    QCOMPARE(control.SelStart(), target);
    QCOMPARE(control.positionAt(at.center() + QPoint(1, 0)), target);
}

void PageViewTest::dragSelectsAcrossPages()
{
    Shown shown;
    TextControl &control = shown.control;
    fillPages(control, 2);
    control.SetZoomFactor(25); // both pages on screen
    control.SetSelStart(0);
    QCoreApplication::processEvents();
    QTextBlock last = control.document()->begin();
    // Stops at the last paragraph starting on page 0, so the one after it is the first on page 1.
    // fillPages() has made sure that there is a second page to reach.
    while (pageOfPosition(control, last.next().position()) == 0)
        last = last.next();
    const QTextBlock first = last.next();

    // The caret is set at each end in turn just to read off where it is drawn. Both points hold
    // for the drag because nothing scrolls in between.
    control.SetSelStart(last.position() + 2);
    const QPoint from = control.caretRectInView().center();
    control.SetSelStart(first.position() + 2);
    const QPoint to = control.caretRectInView().center();
    control.SetSelStart(0);
    QCoreApplication::processEvents();

    QTest::mousePress(control.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(control.viewport(), to);
    // Sent by hand so that the left button is surely marked as held: a text editor extends the
    // selection on a move only while that button is down.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), control.viewport()->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control.viewport(), &move);
    QTest::mouseRelease(control.viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(control.SelStart(), last.position() + 2);
    // Both ends are 2 characters into their paragraphs, so the offsets cancel and the length is
    // the distance between the paragraph starts.
    QCOMPARE(control.SelLength(), first.position() - last.position());
}

void PageViewTest::pageDownMovesAWindowAtTheZoom_data()
{
    QTest::addColumn<int>("zoom");
    for (int zoom : {50, 100, 200})
        QTest::newRow(qPrintable(QStringLiteral("%1 %").arg(zoom))) << zoom;
}

void PageViewTest::pageDownMovesAWindowAtTheZoom()
{
    QFETCH(int, zoom);
    Shown shown;
    TextControl &control = shown.control;
    fillPages(control, 3);
    control.SetZoomFactor(zoom);
    control.SetSelStart(0);
    QTest::keyClick(&control, Qt::Key_PageDown);
    const qreal moved = documentY(control, control.SelStart());
    // The window's height in document pixels. A viewport 600 pixels high covers 1200 of them at 50
    // % and 300 at 200 %, so Page Down must go further in the text at a small zoom.
    const qreal window = control.viewport()->height() * 100.0 / zoom;
    const qreal line = control.document()->begin().layout()->lineAt(0).height();
    // The caret can stand on whole lines only, so the distance may miss the window's height by up
    // to one line either way.
    QVERIFY2(moved >= window - line && moved <= window + line,
             qPrintable(QStringLiteral("moved %1 for a window of %2").arg(moved).arg(window)));
    QVERIFY(control.viewport()->rect().contains(control.caretRectInView()));
    QTest::keyClick(&control, Qt::Key_PageUp);
    QCOMPARE(control.SelStart(), 0);
}

void PageViewTest::continuousViewWrapsAtTheRightMargin_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("words");
    for (int zoom : {50, 100, 200}) {
        // Short paragraphs are Qt's to lay out, long ones the view's own.
        QTest::newRow(qPrintable(QStringLiteral("%1 %, short paragraph").arg(zoom))) << zoom << 100;
        QTest::newRow(qPrintable(QStringLiteral("%1 %, long paragraph").arg(zoom))) << zoom << 400;
    }
}

void PageViewTest::continuousViewWrapsAtTheRightMargin()
{
    QFETCH(int, zoom);
    QFETCH(int, words);
    Shown shown;
    TextControl &control = shown.control;
    control.SetViewMode(0);
    control.SetZoomFactor(zoom);
    // The margin is measured in screen pixels and is not scaled by the zoom: the text has to wrap
    // at 400 at each of the zooms tested, with fewer words on a line as they grow larger.
    control.SetRightMargin(6000); // 400 pixels from the control's left edge
    QTextCursor c(control.document());
    c.insertText(QStringLiteral("word ").repeated(words));
    const auto *column = qobject_cast<platform::layout::ColumnLayout *>(control.document()->documentLayout());
    QVERIFY(column);
    const QTextBlock paragraph = control.document()->begin();
    // Makes sure that the row tests the layout path it is named for. Each word is 5 characters
    // with its space, so the rows have 500 and 2000 characters.
    QCOMPARE(column->laysOut(paragraph), words * 5 >= platform::layout::ColumnLayout::kLongParagraph);
    int lines = 0;
    // forEachLine() serves both kinds of paragraph, so the lines are counted alike whether Qt or
    // the view laid them out. More than two are wanted, to be sure that the text wrapped.
    column->forEachLine(paragraph, [&](const platform::layout::ColumnLayout::LineBox &) { ++lines; });
    QVERIFY(lines > 2);
    // The caret is put at the end of the first line so that its x shows where that line stops.
    control.SetSelStart(column->lineBounds(paragraph, 0).second);
    QCoreApplication::processEvents();
    const int lineEnd = control.caretRectInView().x() + control.horizontalScrollBar()->value();
    // The line must not pass the margin, nor stop so early that another word would have fitted.
    // The room allowed for a word grows with the zoom: 30 pixels at 50 %, 60 at 100 % and 120 at
    // 200 %.
    QVERIFY2(lineEnd <= 400 && lineEnd > 400 - 60 * zoom / 100, qPrintable(QString::number(lineEnd)));
    QCOMPARE(control.horizontalScrollBar()->maximum(), 0);
}

void PageViewTest::zoomOutsideTheRangeIsRefused_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("10 % is the least") << 10 << true;
    QTest::newRow("400 % is the most") << 400 << true;
    QTest::newRow("9 %") << 9 << false;
    QTest::newRow("401 %") << 401 << false;
    QTest::newRow("0") << 0 << false;
    QTest::newRow("negative") << -50 << false;
}

void PageViewTest::zoomOutsideTheRangeIsRefused()
{
    QFETCH(int, zoom);
    QFETCH(bool, accepted);
    TextControl control;
    // 150 is neither the value of a row nor an end of the range, so finding it afterwards proves
    // that a refused zoom left the old one in place.
    control.SetZoomFactor(150);
    int error = 0;
    try {
        control.SetZoomFactor(zoom);
    } catch (const platform::ControlError &e) {
        error = e.number;
    }
    // An accepted zoom must not throw, so the number stays 0; a refused one must throw a
    // ControlError with number 380.
    QCOMPARE(error, accepted ? 0 : 380);
    QCOMPARE(control.ZoomFactor(), accepted ? zoom : 150);
}

void PageViewTest::loadedPageIsLaidOut()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a4.rtf"));
    // The paper and margins are given in twips. They differ from those in letterPage(), so values
    // left over from another page size would be noticed.
    writeBytes(path, "{\\rtf1\\ansi\\paperw11906\\paperh16837\\margl1134\\margr1134\\margt1417\\margb1417"
                     "{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par}");
    TextControl control;
    QCOMPARE(control.document()->availableUndoSteps(), 0); // the view's own settings are not edits
    control.SetViewMode(1);
    control.Load(path, 0, 5);
    QCOMPARE(control.PageWidth(), 11906);
    QCOMPARE(control.PageMarginL(), 1134);
    QCOMPARE(control.PageMarginT(), 1417);
    // The document's page size is the text area, not the paper: 11906 - 2 * 1134 = 9638 twips, and
    // at 15 twips a pixel about 642.53 pixels.
    QVERIFY(qAbs(control.document()->pageSize().width() - (11906 - 2 * 1134) / 15.0) < 0.01);
    // The page's margins are drawn by the view, not laid into the text.
    const QRectF first = control.document()->documentLayout()->blockBoundingRect(control.document()->begin());
    QCOMPARE(first.topLeft(), QPointF(0, 0));
}

QTEST_MAIN(PageViewTest)
#include "tst_page_view.moc"
