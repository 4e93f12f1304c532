// The ruler and the paragraph indents and tab stops it edits: the control's
// paragraph calls, the mouse on a real ruler over a real document at several
// views and zooms, where the four kinds of stop put text, and which control
// the ruler follows.
#include "platform/ControlError.h"
#include "platform/Ruler.h"
#include "platform/RulerScale.h"
#include "platform/TextControl.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtTest>

using platform::ParagraphRuler;
using platform::Ruler;
using platform::TabStop;
using platform::TextControl;

namespace {

// How a view is set up for a mouse test.
struct View {
    int mode = 0; // 0 continuous, 1 page view
    int zoom = 100;
    const char *name = "";
};

// The page view at 200% is wider than the window: those rows scroll it.
constexpr View kViews[] = {
    {0, 100, "continuous view"},
    {1, 75, "page view at 75%"},
    {1, 200, "page view at 200%, scrolled"},
};

// One window as the main window has it: the ruler across the top, the
// document below and to the right of its left end, so that ruler and
// viewport x differ.
class Desk {
public:
    // The layouts give the ruler and the control to the window as children, so the window deletes
    // them. The control needs its text before the tests run, because they address its three
    // paragraphs as blocks 0 to 2.
    Desk()
    {
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        ruler = new Ruler;
        column->addWidget(ruler);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(37, 0, 0, 0);
        control = new TextControl;
        // A fixed size keeps the viewport the same from run to run, so whether a zoom has to
        // scroll does not depend on the window system.
        control->setFixedSize(800, 600);
        row->addWidget(control);
        row->addStretch();
        column->addLayout(row);
        control->SetRuler(ruler);
        control->setPlainText(QStringLiteral("one\ntwo\nthree"));
        window.show();
    }

    // Waits for the window to be active as well as visible, since the tests check that the control
    // gets the keyboard focus back, and hasFocus() is true only in an active window.
    bool shown()
    {
        return QTest::qWaitForWindowExposed(&window) && QTest::qWaitForWindowActive(&window);
    }

    // Events are processed before returning, so that layout and scroll bars have settled when a
    // test asks where a position lies. Positions computed before this call are out of date.
    void setView(const View &view)
    {
        control->SetViewMode(view.mode);
        control->SetZoomFactor(view.zoom);
        QCoreApplication::processEvents();
    }

    // Scrolls so that `twips` (from the text area's left edge) shows at a
    // third of the viewport's width, where a scrolled view allows it.
    void bringIntoView(double twips)
    {
        QScrollBar *bar = control->horizontalScrollBar();
        // Adds to the scroll value the distance by which the position is off its goal. With the
        // viewport 780 pixels wide the goal is 260: a position at 700 scrolls 440 further. The bar
        // clamps the value to its range, so a view with nothing to scroll stays put.
        bar->setValue(bar->value() + int(viewportX(twips) - control->viewport()->width() / 3.0));
        QCoreApplication::processEvents();
    }

    // Asks the control for its geometry at each call, since scrolling, zoom and view mode change
    // it. Call it after setView() and bringIntoView(), not before.
    double viewportX(double twips) const
    {
        const platform::RulerView v = control->rulerView();
        return v.textLeft + twips * v.pixelsPerTwip;
    }

    // A viewport x in the ruler's coordinates.
    double toRuler(double viewportX) const
    {
        // Goes through global coordinates because ruler and viewport are different widgets with
        // different left ends; the layout's 37-pixel margin alone would make equal x values miss.
        return ruler->mapFromGlobal(control->viewport()->mapToGlobal(QPointF(viewportX, 0))).x();
    }

    // Where on the ruler a position from the text area's left edge, or a
    // right indent from its right edge, lies.
    QPoint at(double twips, int row) const { return QPoint(qRound(toRuler(viewportX(twips))), row); }
    // A right indent is measured inwards, so it is subtracted from the right edge: a greater
    // indent lies further left, and a negative one lies out in the margin.
    QPoint atRight(int rightIndent, int row) const
    {
        const platform::RulerView v = control->rulerView();
        return QPoint(qRound(toRuler(v.textRight - rightIndent * v.pixelsPerTwip)), row);
    }

    // The mouse on the ruler, with the keyboard focus elsewhere so that
    // the ruler is seen to hand it back.
    void drag(const QPoint &from, const QPoint &to)
    {
        // Focus is taken away first; otherwise the control would still have it afterwards and the
        // tests' hasFocus() checks would prove nothing.
        control->clearFocus();
        QTest::mousePress(ruler, Qt::LeftButton, {}, from);
        // A stop halfway makes this a real drag of several moves, so the ruler must cope with
        // intermediate positions and end with the last one. Both ends are ruler coordinates.
        QTest::mouseMove(ruler, (from + to) / 2);
        QTest::mouseMove(ruler, to);
        QTest::mouseRelease(ruler, Qt::LeftButton, {}, to);
    }

    void click(const QPoint &at)
    {
        control->clearFocus();
        QTest::mouseClick(ruler, Qt::LeftButton, {}, at);
    }

    // Declared as a value, so it is destroyed with the Desk and takes its children along. The two
    // pointers below own nothing.
    QWidget window;
    Ruler *ruler = nullptr;
    TextControl *control = nullptr;
};

// Expects a block number that exists. The length is set to 0 last, so no earlier selection remains
// and the next paragraph call reaches this block alone.
void putCaret(TextControl &control, int block)
{
    control.SetSelStart(control.document()->findBlockByNumber(block).position());
    control.SetSelLength(0);
}

// Reads another paragraph by moving the caret there and then restoring the selection, so it can be
// used between steps that act on the selection. The caret does move meanwhile, and a ruler linked
// to the control may follow it.
ParagraphRuler paragraphOf(TextControl &control, int block)
{
    const int start = control.SelStart();
    const int length = control.SelLength();
    putCaret(control, block);
    const ParagraphRuler paragraph = control.paragraphRuler();
    control.SetSelStart(start);
    control.SetSelLength(length);
    return paragraph;
}

// A paragraph as one readable line, so that a failed comparison says which
// value is wrong.
QString describe(const ParagraphRuler &p)
{
    // Indexed by the stop's kind, 1 to 4. Kind 0 and negative values show as "?", while one above
    // 4 is clamped to "D"; the clamp keeps a wrong kind from reading outside the array.
    static const char *const kKinds[] = {"?", "L", "R", "C", "D"};
    QString text = QStringLiteral("left %1, first %2, right %3, tabs")
                       .arg(p.leftIndent)
                       .arg(p.firstLineIndent)
                       .arg(p.rightIndent);
    for (const TabStop &stop : p.tabs)
        text += QStringLiteral(" %1%2").arg(stop.position).arg(kKinds[std::clamp(stop.type, 0, 4)]);
    return text;
}

// Builds an expected value. The order is left, first line, right, as in SetParagraphIndents(), and
// the first line is relative to the left indent.
ParagraphRuler paragraph(int left, int first, int right, QList<TabStop> tabs = {})
{
    ParagraphRuler p;
    p.leftIndent = left;
    p.firstLineIndent = first;
    p.rightIndent = right;
    p.tabs = tabs;
    return p;
}

// One call of the control's paragraph interface.
struct Step {
    // The meaning of a, b and c depends on the kind: left, first line and right for Indents;
    // position and kind of stop for Add; position alone for Remove. Keeping a call as data lets a
    // table row hold a sequence of calls.
    enum Kind { Indents, Add, Remove } kind = Indents;
    int a = 0, b = 0, c = 0;

    // Acts on the control's current selection and lets a ControlError through to the caller, which
    // the limits test relies on.
    void run(TextControl &control) const
    {
        switch (kind) {
        case Indents: control.SetParagraphIndents(a, b, c); break;
        case Add: control.AddTabStop(a, b); break;
        case Remove: control.RemoveTabStop(a); break;
        }
    }
};
using Steps = QList<Step>;

Step indents(int left, int first, int right) { return Step{Step::Indents, left, first, right}; }
Step addStop(int position, int type) { return Step{Step::Add, position, type, 0}; }
Step removeStop(int position) { return Step{Step::Remove, position, 0, 0}; }

// The values index kRows in draggingIndentMarkers(), so the order here and there must agree.
enum Marker { FirstLine, LeftIndent, LeftBox, RightIndent };

// Ink: what the ruler draws its marks and numbers in, darker than any of
// its backgrounds.
bool isInk(QRgb pixel) { return qGray(pixel) < 100; }

// Looks at three columns, x - 1 to x + 1, because a mark may be drawn a pixel off the rounded
// position. Both y bounds are included and must lie within the image; columns outside it are
// skipped.
bool hasInk(const QImage &image, int x, int fromY, int toY)
{
    for (int dx = -1; dx <= 1; ++dx) {
        for (int y = fromY; y <= toY; ++y) {
            if (x + dx >= 0 && x + dx < image.width() && isInk(image.pixel(x + dx, y)))
                return true;
        }
    }
    return false;
}

} // namespace

// Makes the types known to QVariant, in which Qt Test stores its table cells; addColumn and QFETCH
// need that for types of our own.
Q_DECLARE_METATYPE(View)
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(ParagraphRuler)

class RulerTest : public QObject {
    Q_OBJECT
private slots:
    void paragraphCallsChangeTheSelectedParagraphs_data();
    void paragraphCallsChangeTheSelectedParagraphs();
    void valuesAtAndPastTheLimits_data();
    void valuesAtAndPastTheLimits();
    void paragraphEditsReportAPositionChange();

    void draggingIndentMarkers_data();
    void draggingIndentMarkers();
    void clickPlacesAStopOfTheCurrentKind_data();
    void clickPlacesAStopOfTheCurrentKind();
    void draggingAStop_data();
    void draggingAStop();
    void marksAreDrawnWhereTheyAreTaken_data();
    void marksAreDrawnWhereTheyAreTaken();

    void tabKindsAlignText_data();
    void tabKindsAlignText();

    void scaleThinsToFitTheZoom_data();
    void scaleThinsToFitTheZoom();
    void positionsSnap_data();
    void positionsSnap();

    void rulerFollowsOneControlAtATime();
    void destroyedControlLeavesTheRulerBlank();
    void destroyedRulerUnlinksItsControls();
};

// The last step of each row has a second part: the test undoes it and expects the state left by
// the steps before it. So the call of interest stands last.
void RulerTest::paragraphCallsChangeTheSelectedParagraphs_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<ParagraphRuler>("expected");

    QTest::newRow("indents") << Steps{indents(720, -360, 1440)} << paragraph(720, -360, 1440);
    QTest::newRow("a stop of each kind, kept in order")
        << Steps{addStop(2880, 4), addStop(720, 1), addStop(2160, 3), addStop(1440, 2)}
        << paragraph(0, 0, 0, {{720, 1}, {1440, 2}, {2160, 3}, {2880, 4}});
    QTest::newRow("a stop where there is one replaces it")
        << Steps{addStop(1440, 1), addStop(1440, 2)} << paragraph(0, 0, 0, {{1440, 2}});
    QTest::newRow("removing a stop leaves the others")
        << Steps{addStop(720, 1), addStop(1440, 3), removeStop(720)} << paragraph(0, 0, 0, {{1440, 3}});
    QTest::newRow("a new left indent leaves the stops where they are on the page")
        << Steps{addStop(2880, 2), indents(1440, 0, 0)} << paragraph(1440, 0, 0, {{2880, 2}});
    QTest::newRow("stops the left indent passes over go")
        << Steps{addStop(720, 1), addStop(2880, 1), indents(1440, 0, 0)} << paragraph(1440, 0, 0, {{2880, 1}});
    QTest::newRow("stops at or before the left indent are not placed")
        << Steps{indents(1440, 0, 0), addStop(720, 1), addStop(1440, 1), addStop(2160, 1)}
        << paragraph(1440, 0, 0, {{2160, 1}});
    QTest::newRow("indents keep the stops' kinds")
        << Steps{addStop(2880, 4), addStop(4320, 3), indents(360, 720, 0)}
        << paragraph(360, 720, 0, {{2880, 4}, {4320, 3}});
}

// Applies the steps to a selection over two paragraphs and compares the first, which lies outside
// it, against its own format. Comparing descriptions instead of structures makes a failure show
// the values.
void RulerTest::paragraphCallsChangeTheSelectedParagraphs()
{
    QFETCH(Steps, steps);
    QFETCH(ParagraphRuler, expected);

    // The first paragraph has a format of its own, which must survive.
    TextControl control;
    control.setPlainText(QStringLiteral("one\ntwo\nthree"));
    putCaret(control, 0);
    control.SetParagraphIndents(360, 0, 0);
    control.AddTabStop(4320, 3);
    const QString first = describe(control.paragraphRuler());

    // "two" and the start of "three".
    control.SetSelStart(5);
    control.SetSelLength(5);
    // Runs all steps but the last. With a single step this list is empty, and the state remembered
    // below is that of a plain paragraph.
    for (const Step &step : steps.mid(0, steps.size() - 1))
        step.run(control);
    // Reading paragraph 1 moves the caret and puts the selection back. Without the restoring, the
    // last step would change only one paragraph.
    const QString beforeLast = describe(paragraphOf(control, 1));
    steps.last().run(control);

    QCOMPARE(describe(paragraphOf(control, 0)), first);
    QCOMPARE(describe(paragraphOf(control, 1)), describe(expected));
    QCOMPARE(describe(paragraphOf(control, 2)), describe(expected));
    QCOMPARE(describe(control.paragraphRuler()), describe(expected));
    // The calls must not disturb the selection, or a second click in a toolbar would act on
    // something else than the first.
    QCOMPARE(control.SelStart(), 5);
    QCOMPARE(control.SelLength(), 5);
    // The last call undoes as one step, over both paragraphs, and leaves
    // the caret in them.
    control.Undo();
    // Undo may place the caret or a selection where it likes within the two paragraphs: position 4
    // is the start of "two" and 10 the end of the old selection.
    QVERIFY(control.SelStart() >= 4 && control.SelStart() <= 10);
    QCOMPARE(describe(paragraphOf(control, 1)), beforeLast);
    QCOMPARE(describe(paragraphOf(control, 2)), beforeLast);
    QCOMPARE(describe(paragraphOf(control, 0)), first);
}

// The rule for the first line is left + first ≥ 0: 360 - 375 is -15 and fails, while 360 - 360 is
// 0 and is still allowed. Stop kinds run from 1 to 4, with 0 and 5 just outside.
void RulerTest::valuesAtAndPastTheLimits_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("fails");

    QTest::newRow("left indent below zero") << indents(-1, 0, 0) << true;
    QTest::newRow("right indent below zero") << indents(0, 0, -15) << true;
    QTest::newRow("first line out into the margin") << indents(360, -375, 0) << true;
    QTest::newRow("first line hanging to the margin") << indents(360, -360, 0) << false;
    QTest::newRow("no indents at all") << indents(0, 0, 0) << false;
    QTest::newRow("tab kind 0") << addStop(1440, 0) << true;
    QTest::newRow("tab kind 5") << addStop(1440, 5) << true;
    QTest::newRow("tab before the margin") << addStop(-90, 1) << true;
    QTest::newRow("decimal tab") << addStop(1440, 4) << false;
}

void RulerTest::valuesAtAndPastTheLimits()
{
    QFETCH(Step, step);
    QFETCH(bool, fails);

    TextControl control;
    control.setPlainText(QStringLiteral("one\ntwo"));
    control.SelectAll();
    // Starts from indents that are not zero and a stop, so that "no indents at all" is a visible
    // change and a refused call has something to damage.
    control.SetParagraphIndents(720, 180, 360);
    control.AddTabStop(2880, 2);
    const QString before = describe(control.paragraphRuler());
    const int undoSteps = control.document()->availableUndoSteps();

    // Stays 0 when nothing is thrown, so one comparison covers both outcomes: 380 for a refusal, 0
    // for success.
    int number = 0;
    try {
        step.run(control);
    } catch (const platform::ControlError &e) {
        number = e.number;
    }
    QCOMPARE(number, fails ? 380 : 0);
    if (fails) {
        QCOMPARE(describe(paragraphOf(control, 0)), before);
        QCOMPARE(describe(paragraphOf(control, 1)), before);
        // A refusal must come before any edit. An edit made and then taken back would show the
        // right indents but could leave an extra undo step.
        QCOMPARE(control.document()->availableUndoSteps(), undoSteps);
    } else {
        QVERIFY(describe(paragraphOf(control, 1)) != before);
    }
}

// The counts are running totals, so each call must emit exactly once: a missing signal leaves the
// ruler out of date, and two would mean that one edit is reported as two.
void RulerTest::paragraphEditsReportAPositionChange()
{
    // The ruler repaints on positionChanged; a format change must raise it
    // though the caret stays put.
    TextControl control;
    control.setPlainText(QStringLiteral("one"));
    QSignalSpy changed(&control, &TextControl::positionChanged);
    control.SetParagraphIndents(720, 0, 0);
    QCOMPARE(changed.count(), 1);
    control.AddTabStop(2880, 1);
    QCOMPARE(changed.count(), 2);
    control.RemoveTabStop(2880);
    QCOMPARE(changed.count(), 3);
}

// The first line starts at 720 + 360 = 1080 on the page. Moving only the left indent to 1440
// leaves it there, so the relative value becomes 1080 - 1440 = -360. The box carries it along, so
// 360 stays. The first-line marker dragged to 2160 gives 2160 - 720 = 1440, and stopping it at the
// margin gives 0 - 720 = -720.
void RulerTest::draggingIndentMarkers_data()
{
    QTest::addColumn<View>("view");
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<ParagraphRuler>("expected");

    // Every drag starts from left 720, first line 360 past it, right 720.
    const struct {
        const char *name;
        Marker marker;
        int from, to; // twips from the left edge, or the right indent for the right marker
        ParagraphRuler expected;
    } drags[] = {
        {"first-line marker moves the first line only", FirstLine, 1080, 2160, paragraph(720, 1440, 720)},
        {"first-line marker goes no further than the margin", FirstLine, 1080, -720, paragraph(720, -720, 720)},
        {"left triangle moves the left indent, not the first line", LeftIndent, 720, 1440,
         paragraph(1440, -360, 720)},
        {"box moves the left indent and the first line together", LeftBox, 720, 1440, paragraph(1440, 360, 720)},
        {"right marker moves the right indent", RightIndent, 720, 2160, paragraph(720, 360, 2160)},
        {"right marker goes no further than the margin", RightIndent, 720, -1440, paragraph(720, 360, 0)},
    };
    // Each drag is repeated in each view, so the expected values must not depend on zoom or
    // scrolling.
    for (const View &view : kViews) {
        for (const auto &d : drags) {
            QTest::addRow("%s: %s", view.name, d.name)
                << view << int(d.marker) << d.from << d.to << d.expected;
        }
    }
}

void RulerTest::draggingIndentMarkers()
{
    QFETCH(View, view);
    QFETCH(int, marker);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(ParagraphRuler, expected);

    Desk desk;
    QVERIFY(desk.shown());
    desk.setView(view);
    putCaret(*desk.control, 1);
    // The caret is in paragraph 1 before the indents are set, so only that paragraph gets them and
    // the neighbours keep a plain format to compare with.
    desk.control->SetParagraphIndents(720, 360, 720);
    const ParagraphRuler first = paragraphOf(*desk.control, 0);
    const ParagraphRuler last = paragraphOf(*desk.control, 2);

    // In the order of Marker. The left triangle and the right marker share a row and are told
    // apart by their x; first-line marker, triangle and box differ in height.
    static constexpr int kRows[] = {Ruler::kFirstLineRow, Ruler::kIndentRow, Ruler::kBoxRow, Ruler::kIndentRow};
    const int row = kRows[marker];
    if (marker == RightIndent) {
        // The width of the text area in twips. A right indent of 720 lies at width - 720 from the
        // left edge, which is the measure bringIntoView() expects.
        const double width = (desk.control->rulerView().textRight - desk.control->rulerView().textLeft)
                             / desk.control->rulerView().pixelsPerTwip;
        desk.bringIntoView(width - from);
        desk.drag(desk.atRight(from, row), desk.atRight(to, row));
    } else {
        desk.bringIntoView(from);
        // Scroll first, then compute both points: the arguments are worked out after
        // bringIntoView() has moved the view. Positions are rounded to whole pixels, and at 75 %,
        // where a pixel is 20 twips, that is up to 10 twips off; the exact values expected are
        // reached only because the ruler snaps.
        desk.drag(desk.at(from, row), desk.at(to, row));
    }

    QCOMPARE(describe(desk.control->paragraphRuler()), describe(expected));
    QCOMPARE(describe(paragraphOf(*desk.control, 0)), describe(first));
    QCOMPARE(describe(paragraphOf(*desk.control, 2)), describe(last));
    QVERIFY(desk.control->hasFocus());
    // One undo must bring back all the starting values, so a drag with several mouse moves has to
    // count as a single edit.
    desk.control->Undo();
    QCOMPARE(describe(paragraphOf(*desk.control, 1)), describe(paragraph(720, 360, 720)));
}

void RulerTest::clickPlacesAStopOfTheCurrentKind_data()
{
    QTest::addColumn<View>("view");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("click");    // twips from the text area's left edge
    QTest::addColumn<int>("expected"); // the stop placed, or -1 for none

    // An inch unit snaps to multiples of 90: 1470 / 90 is 16.3, giving 16 × 90 = 1440, and 2840 /
    // 90 is 31.6, giving 2880. In centimetres the step is 1440 / 2.54 / 4, about 141.7: 2591 is
    // 18.3 steps, giving 2551. The odd sixteenth 2250 = 25 × 90 shows that positions between the
    // eighths can be reached.
    const struct {
        const char *name;
        int unit, kind, click, expected;
    } clicks[] = {
        {"left stop snaps to the sixteenth of an inch", 1, 1, 1440 + 30, 1440},
        {"right stop", 1, 2, 2880 - 40, 2880},
        {"centre stop", 1, 3, 3 * 1440 / 2, 2160},
        {"decimal stop", 1, 4, 2250, 2250},
        {"in centimetres, snaps to the quarter centimetre", 2, 1, 2551 + 40, 2551},
        {"a click in the left margin places nothing", 1, 1, -360, -1},
    };
    for (const View &view : kViews) {
        for (const auto &c : clicks) {
            // The continuous view has no margin to click in.
            if (c.click < 0 && view.mode == 0)
                continue;
            QTest::addRow("%s: %s", view.name, c.name) << view << c.unit << c.kind << c.click << c.expected;
        }
    }
}

void RulerTest::clickPlacesAStopOfTheCurrentKind()
{
    QFETCH(View, view);
    QFETCH(int, unit);
    QFETCH(int, kind);
    QFETCH(int, click);
    QFETCH(int, expected);

    Desk desk;
    QVERIFY(desk.shown());
    desk.setView(view);
    // Unit and kind of stop must be set before the click. The unit belongs to the ruler and
    // decides the snapping; the kind belongs to the control and goes into the new stop.
    desk.ruler->setUnit(unit);
    desk.control->SetTabType(kind);
    putCaret(*desk.control, 1);
    desk.bringIntoView(click);
    desk.click(desk.at(click, Ruler::kTabRow));

    // -1 stands for no stop and becomes an empty list, so the same comparison also proves that a
    // click in the margin added nothing.
    const QList<TabStop> expectedStops = expected < 0 ? QList<TabStop>{} : QList<TabStop>{{expected, kind}};
    QCOMPARE(describe(desk.control->paragraphRuler()), describe(paragraph(0, 0, 0, expectedStops)));
    QVERIFY(paragraphOf(*desk.control, 0).tabs.isEmpty());
    QVERIFY(desk.control->hasFocus());
}

void RulerTest::draggingAStop_data()
{
    QTest::addColumn<View>("view");
    QTest::addColumn<int>("to");     // twips from the left edge
    QTest::addColumn<int>("height"); // where the pointer is let go, from the ruler's top
    QTest::addColumn<ParagraphRuler>("expected");

    // Every drag takes the right stop at 2880; a left stop at 4320 looks on.
    const struct {
        const char *name;
        int to, height;
        ParagraphRuler expected;
    } drags[] = {
        {"along the ruler moves it and keeps its kind", 1800, Ruler::kTabRow,
         paragraph(720, 0, 0, {{1800, 2}, {4320, 1}})},
        {"past another stop keeps the stops in order", 5040, Ruler::kTabRow,
         paragraph(720, 0, 0, {{4320, 1}, {5040, 2}})},
        {"let go a little below the ruler still moves it", 3600, 27 + Ruler::kRemoveDistance - 2,
         paragraph(720, 0, 0, {{3600, 2}, {4320, 1}})},
        {"far below the ruler removes it", 2880, 27 + Ruler::kRemoveDistance + 20,
         paragraph(720, 0, 0, {{4320, 1}})},
        {"far above the ruler removes it", 3600, -Ruler::kRemoveDistance - 20, paragraph(720, 0, 0, {{4320, 1}})},
        {"onto the left indent changes nothing", 720, Ruler::kTabRow,
         paragraph(720, 0, 0, {{2880, 2}, {4320, 1}})},
    };
    for (const View &view : kViews) {
        for (const auto &d : drags)
            QTest::addRow("%s: %s", view.name, d.name) << view << d.to << d.height << d.expected;
    }
}

void RulerTest::draggingAStop()
{
    QFETCH(View, view);
    QFETCH(int, to);
    QFETCH(int, height);
    QFETCH(ParagraphRuler, expected);

    Desk desk;
    QVERIFY(desk.shown());
    // The heights in the table are built on 27. If the ruler changed its height, this fails first
    // and points at the cause.
    QCOMPARE(desk.ruler->height(), 27);
    desk.setView(view);
    putCaret(*desk.control, 1);
    // The indent goes in before the stops, and both stops lie beyond 720; a stop at or before the
    // left indent would not be placed.
    desk.control->SetParagraphIndents(720, 0, 0);
    desk.control->AddTabStop(2880, 2);
    desk.control->AddTabStop(4320, 1);
    const ParagraphRuler before = desk.control->paragraphRuler();
    desk.bringIntoView(2880);
    // The x comes from the target in twips, the y straight from the table in pixels. Negative
    // heights and those past 27 are outside the widget, but the ruler still gets those moves, as
    // it has the mouse since the press.
    desk.drag(desk.at(2880, Ruler::kTabRow), QPoint(desk.at(to, 0).x(), height));

    QCOMPARE(describe(desk.control->paragraphRuler()), describe(expected));
    QVERIFY(paragraphOf(*desk.control, 0).tabs.isEmpty());
    QVERIFY(desk.control->hasFocus());
    // A move takes the stop away and puts it back: one undo step all the same.
    if (describe(expected) != describe(before)) {
        desk.control->Undo();
        QCOMPARE(describe(paragraphOf(*desk.control, 1)), describe(before));
    }
}

void RulerTest::marksAreDrawnWhereTheyAreTaken_data()
{
    QTest::addColumn<View>("view");
    for (const View &view : kViews)
        QTest::newRow(view.name) << view;
}

void RulerTest::marksAreDrawnWhereTheyAreTaken()
{
    QFETCH(View, view);
    Desk desk;
    QVERIFY(desk.shown());
    desk.setView(view);
    putCaret(*desk.control, 1);
    // The first line stands at 1440 - 720 = 720 and the left indent at 1440, far enough apart for
    // each marker's ink to be checked alone.
    desk.control->SetParagraphIndents(1440, -720, 0);
    // Sixteenths of an inch, where no tick or number stands at these zooms.
    desk.control->AddTabStop(2250, 1);
    desk.bringIntoView(1440);

    // Draws the ruler into an image, so the test sees what a user would. The columns come from the
    // same at() that the mouse tests use, which ties the drawing to the places where marks can be
    // taken hold of.
    const QImage shown = desk.ruler->grab().toImage();
    const int first = desk.at(720, 0).x();
    const int left = desk.at(1440, 0).x();
    const int stop = desk.at(2250, 0).x();
    // A control sample: 2070 is 23 sixteenths and 2250 is 25, both odd, so neither falls on an
    // eighth. Ink at the stop and none here means that it is the stop's own.
    const int empty = desk.at(2070, 0).x();
    QVERIFY(hasInk(shown, first, 0, Ruler::kFirstLineRow));
    // Testing for absence is as important as for presence: the first-line marker must stay out of
    // the left marker's rows, and the left marker out of the first line's.
    QVERIFY(!hasInk(shown, first, Ruler::kIndentRow - 2, Ruler::kBoxRow));
    QVERIFY(hasInk(shown, left, Ruler::kIndentRow, Ruler::kBoxRow));
    QVERIFY(!hasInk(shown, left, 0, Ruler::kFirstLineRow));
    QVERIFY(hasInk(shown, stop, Ruler::kTabRow - 2, Ruler::kTabRow + 2));
    QVERIFY(!hasInk(shown, empty, Ruler::kTabRow - 2, Ruler::kTabRow + 2));

    // The caret in a paragraph without the stop: the ruler shows that one.
    putCaret(*desk.control, 0);
    QVERIFY(!hasInk(desk.ruler->grab().toImage(), stop, Ruler::kTabRow - 2, Ruler::kTabRow + 2));

    // Detached, the ruler is blank.
    desk.control->SetRuler(nullptr);
    const QImage blank = desk.ruler->grab().toImage();
    // Goes over each column but leaves out the bottom row of pixels, so a line along the ruler's
    // lower edge would not count as ink.
    for (int x = 0; x < blank.width(); ++x)
        QVERIFY2(!hasInk(blank, x, 0, blank.height() - 2), qPrintable(QString::number(x)));
}

void RulerTest::tabKindsAlignText_data()
{
    QTest::addColumn<int>("leftIndent");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");

    // The second round, with a left indent, checks that the stop is still measured from the text
    // area's edge: its position must not move by 1440.
    for (int left : {0, 1440}) {
        const QByteArray indent = left ? " in an indented paragraph" : "";
        QTest::newRow("left stop: the text starts at it" + indent) << left << 1 << QStringLiteral("a\tTEXT");
        QTest::newRow("right stop: the text ends at it" + indent) << left << 2 << QStringLiteral("a\tTEXT");
        QTest::newRow("centre stop: the text is centred on it" + indent) << left << 3 << QStringLiteral("a\tTEXT");
        QTest::newRow("decimal stop: the point is at it" + indent) << left << 4 << QStringLiteral("a\t123.45");
    }
}

void RulerTest::tabKindsAlignText()
{
    QFETCH(int, leftIndent);
    QFETCH(int, kind);
    QFETCH(QString, text);

    TextControl control;
    control.resize(800, 600);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    constexpr int kStop = 2880;
    // Format before text: the paragraph already has its indent and stop when the text comes in.
    // The stop at 2880 lies beyond both left indents used, so it is accepted in either round.
    control.SetParagraphIndents(leftIndent, 0, 0);
    control.AddTabStop(kStop, kind);
    control.insertPlainText(text);

    const QTextBlock block = control.document()->firstBlock();
    control.document()->documentLayout()->blockBoundingRect(block); // lays it out
    const QTextLayout *layout = block.layout();
    QCOMPARE(layout->lineCount(), 1);
    const QTextLine line = layout->lineAt(0);
    // Document x runs from the text area's left edge.
    const auto x = [&](int index) { return layout->position().x() + line.cursorToX(index); };
    // The first character after the tab, where the aligned text begins: index 2 in "a" + tab +
    // "TEXT".
    const int after = int(text.indexOf(QLatin1Char('\t'))) + 1;
    const double start = x(after);
    const double end = x(int(text.size()));
    // One measurement per kind, in the order of the kinds, read with kind - 1: start, end, middle
    // and point. The last one means something only for the text with a point, which is the only
    // one used with kind 4.
    const double measured[] = {start, end, (start + end) / 2, x(int(text.indexOf(QLatin1Char('.'))))};
    // A pixel is 15 twips at 96 dpi, so 2880 twips are 192 pixels.
    const double stop = kStop / 15.0;
    QVERIFY2(qAbs(measured[kind - 1] - stop) <= 1,
             qPrintable(QStringLiteral("at %1 px, the stop at %2 px").arg(measured[kind - 1]).arg(stop)));
}

void RulerTest::scaleThinsToFitTheZoom_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<double>("labelTwips"); // the numbers' spacing required, 0 when it may vary
    QTest::addColumn<double>("tickTwips");  // the finest ticks' spacing required, 0 likewise

    // At these zooms only the general rules are checked; 0 in the last two columns switches the
    // exact spacings off. Just 100 % has them fixed: 1440 for the numbers and 1440 / 8 = 180 for
    // the ticks in inches.
    for (int zoom : {10, 25, 50, 75, 150, 200, 400}) {
        QTest::addRow("inches at %d%%", zoom) << 1 << zoom << 0.0 << 0.0;
        QTest::addRow("centimetres at %d%%", zoom) << 2 << zoom << 0.0 << 0.0;
    }
    QTest::newRow("inches at 100%: every inch numbered, every eighth ticked") << 1 << 100 << 1440.0 << 180.0;
    QTest::newRow("centimetres at 100%: every centimetre numbered, every half ticked")
        << 2 << 100 << 1440 / 2.54 << 1440 / 2.54 / 2;
}

// Checks the marks as plain numbers, without a widget: spacing of the numbers, distance of ticks
// from numbers, then the spacing of both together.
void RulerTest::scaleThinsToFitTheZoom()
{
    QFETCH(int, unit);
    QFETCH(int, zoom);
    QFETCH(double, labelTwips);
    QFETCH(double, tickTwips);

    // A tabloid page in landscape, margin to margin, at a number's width
    // of two digits.
    const double pixelsPerTwip = zoom / 100.0 / 15;
    constexpr double kLabelWidth = 12;
    // One inch left of zero to sixteen right of it, 17 inches in all. The negative part matters
    // because the numbers count away from zero on both sides.
    const platform::ruler::Marks marks = platform::ruler::marks(unit, -1440, 23040, pixelsPerTwip, kLabelWidth);

    QVERIFY(marks.labels.size() >= 2);
    for (qsizetype i = 1; i < marks.labels.size(); ++i) {
        // The last number before zero and the first after it are two steps apart, so that pair
        // would fail the exact spacing check.
        if (marks.labels[i - 1].number < 0 && marks.labels[i].number > 0)
            continue; // zero has no number
        const double gap = (marks.labels[i].twips - marks.labels[i - 1].twips) * pixelsPerTwip;
        // Numbers are as wide as kLabelWidth, so their centres must be that far apart plus the gap
        // left free between them.
        QVERIFY2(gap >= kLabelWidth + platform::ruler::kLabelGap, qPrintable(QString::number(gap)));
        if (labelTwips > 0)
            QCOMPARE(marks.labels[i].twips - marks.labels[i - 1].twips, labelTwips);
    }
    // Numbers stand clear of ticks, and never at zero.
    for (const platform::ruler::Label &label : marks.labels) {
        QVERIFY(label.number != 0);
        // A number reaches half its width to either side of its centre; a tick closer than that
        // would run through the digits.
        for (const platform::ruler::Tick &tick : marks.ticks)
            QVERIFY2(qAbs(tick.twips - label.twips) * pixelsPerTwip > kLabelWidth / 2,
                     qPrintable(QStringLiteral("tick at %1 by %2").arg(tick.twips).arg(label.number)));
    }

    // Ticks and numbers together: never two closer than a tick gap.
    QList<double> all;
    for (const auto &tick : marks.ticks)
        all.append(tick.twips);
    for (const auto &label : marks.labels)
        all.append(label.twips);
    // Ticks and numbers come in separate lists. Only after sorting are neighbours in the list also
    // neighbours on the ruler.
    std::sort(all.begin(), all.end());
    // Ticks must exist at each zoom. Otherwise the gaps checked below would be only those between
    // numbers.
    QVERIFY(all.size() > marks.labels.size());
    double finest = 1e9;
    for (qsizetype i = 1; i < all.size(); ++i) {
        const double gap = all[i] - all[i - 1];
        // The gap is compared in pixels with a tiny allowance, since a spacing exactly at the
        // minimum may come out a hair below it in floating point.
        QVERIFY2(gap * pixelsPerTwip >= platform::ruler::kMinTickGap - 1e-9, qPrintable(QString::number(gap)));
        finest = std::min(finest, gap);
    }
    // The smallest gap found is the tick spacing. At 100 % in inches it is 180 twips, or 12
    // pixels.
    if (tickTwips > 0)
        QVERIFY2(qAbs(finest - tickTwips) < 1e-6, qPrintable(QString::number(finest)));
}

// In inches, 1480 / 90 is 16.4, giving 1440, and 1490 / 90 is 16.6, giving 17 × 90 = 1530; -100
// goes to the nearest, -90. In centimetres the result is rounded only after multiplying: 18 ×
// 141.73 is 2551, whereas 18 steps of a rounded 142 would give 2556.
void RulerTest::positionsSnap_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("twips");
    QTest::addColumn<int>("snapped");

    QTest::newRow("inch: down to the sixteenth") << 1 << 1480.0 << 1440;
    QTest::newRow("inch: up to the sixteenth") << 1 << 1490.0 << 1530;
    QTest::newRow("inch: into the left margin") << 1 << -100.0 << -90;
    QTest::newRow("centimetre: a quarter") << 2 << 150.0 << 142;
    QTest::newRow("centimetre: four and a half") << 2 << 2600.0 << 2551;
}

void RulerTest::positionsSnap()
{
    QFETCH(int, unit);
    QFETCH(double, twips);
    QFETCH(int, snapped);
    QCOMPARE(platform::ruler::snap(unit, twips), snapped);
}

void RulerTest::rulerFollowsOneControlAtATime()
{
    Desk desk;
    QVERIFY(desk.shown());
    // A second document window over the first, as in the main window.
    auto *second = new TextControl(&desk.window);
    second->setGeometry(120, 60, 400, 300);
    second->show();
    second->raise();
    QCOMPARE(desk.ruler->attached(), desk.control);

    // Linking the second control takes the ruler over from the first without the first having been
    // unlinked.
    second->SetRuler(desk.ruler);
    QCOMPARE(desk.ruler->attached(), second);
    QCOMPARE(second->ruler(), desk.ruler);
    // Edits from the ruler go to the control it follows.
    const platform::RulerView view = second->rulerView();
    // Computed from the second control's viewport and view. Desk's own helpers would use the first
    // control, whose text begins at another x.
    const QPoint click(qRound(desk.ruler->mapFromGlobal(second->viewport()->mapToGlobal(
                                  QPointF(view.textLeft + 1440 * view.pixelsPerTwip, 0))).x()),
                       Ruler::kTabRow);
    QTest::mouseClick(desk.ruler, Qt::LeftButton, {}, click);
    QCOMPARE(describe(second->paragraphRuler()), describe(paragraph(0, 0, 0, {{1440, 1}})));
    QVERIFY(desk.control->paragraphRuler().tabs.isEmpty());

    // The first control letting go leaves the ruler with the second.
    desk.control->SetRuler(nullptr);
    QCOMPARE(desk.control->ruler(), nullptr);
    QCOMPARE(desk.ruler->attached(), second);

    second->SetRuler(nullptr);
    QCOMPARE(desk.ruler->attached(), nullptr);
    QTest::mouseClick(desk.ruler, Qt::LeftButton, {}, click);
    // The click on the detached ruler must add nothing, so the count is still the one stop placed
    // earlier.
    QCOMPARE(second->paragraphRuler().tabs.size(), 1);

    // Linking again brings it back.
    desk.control->SetRuler(desk.ruler);
    // The ruler was only detached, not used up: the same two objects can be linked again after
    // both controls have let go.
    QCOMPARE(desk.ruler->attached(), desk.control);
}

// The ruler outlives a control it is following, with the mouse button still down. It must forget
// both the control and the stop being dragged.
void RulerTest::destroyedControlLeavesTheRulerBlank()
{
    Desk desk;
    QVERIFY(desk.shown());
    putCaret(*desk.control, 0);
    desk.control->AddTabStop(1440, 1);
    // In the middle of a drag, too.
    const QPoint stop = desk.at(1440, Ruler::kTabRow);
    QTest::mousePress(desk.ruler, Qt::LeftButton, {}, stop);
    QTest::mouseMove(desk.ruler, stop + QPoint(40, 0));
    // Deleting a child widget also removes it from its parent and layout, so the window will not
    // delete it a second time.
    delete desk.control;
    QCOMPARE(desk.ruler->attached(), nullptr);
    // The rest of the drag reaches a ruler with no control. The move and the release must neither
    // touch the deleted one nor draw anything.
    QTest::mouseMove(desk.ruler, stop + QPoint(60, 0));
    QTest::mouseRelease(desk.ruler, Qt::LeftButton, {}, stop + QPoint(60, 0));
    const QImage blank = desk.ruler->grab().toImage();
    for (int x = 0; x < blank.width(); ++x)
        QVERIFY(!hasInk(blank, x, 0, blank.height() - 2));
    QTest::mouseClick(desk.ruler, Qt::LeftButton, {}, stop);
    QCOMPARE(desk.ruler->attached(), nullptr);
}

// The opposite lifetime: the ruler goes first. Both controls were linked to it in turn, and
// neither may keep a pointer, not even the one it no longer followed.
void RulerTest::destroyedRulerUnlinksItsControls()
{
    TextControl first;
    TextControl second;
    auto *ruler = new Ruler;
    first.SetRuler(ruler);
    second.SetRuler(ruler);
    delete ruler;
    QCOMPARE(first.ruler(), nullptr);
    QCOMPARE(second.ruler(), nullptr);
    // Nothing left pointing at it: linking another ruler works.
    Ruler other;
    first.SetRuler(&other);
    QCOMPARE(other.attached(), &first);
}

// Supplies main() with an application object, which widgets need. The include after it brings in
// the moc output, required because the class with Q_OBJECT is defined in a source file and not in
// a header.
QTEST_MAIN(RulerTest)
#include "tst_ruler.moc"
