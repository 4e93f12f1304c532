#include "platform/Ruler.h"

#include "platform/ControlError.h"
#include "platform/RulerScale.h"

#include <QMouseEvent>
#include <QPainter>
#include <QFontMetricsF>
#include <QTextCursor>
#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr int kHeight = 27;
// The scale's strip, where the page and its text area show.
constexpr double kBandTop = 4;
constexpr double kBandBottom = 20;
constexpr double kBandMiddle = (kBandTop + kBandBottom) / 2;
// Half a marker's width, and how far beside it a press still takes it.
constexpr double kMarkerHalf = 4.5;
constexpr double kGrab = 5;
// Tick heights by level: whole unit, half, quarter, eighth.
constexpr double kTickHeights[] = {6, 5, 3, 2};
constexpr int kLabelPixels = 9;

const QColor kMargin(0xc4, 0xc7, 0xcc);
const QColor kText(Qt::white);
const QColor kEdge(0x80, 0x83, 0x88);
const QColor kInk(0x30, 0x30, 0x30);
const QColor kMarkerFill(0xe4, 0xe6, 0xea);

// What a press at a height may take hold of.
bool inFirstLineRows(double y) { return y < kBandTop + 5; }
bool inIndentRows(double y) { return y >= kBandBottom - 9 && y < kBandBottom + 0.5; }
bool inBoxRows(double y) { return y >= kBandBottom + 0.5; }
bool inTabRows(double y) { return y >= kBandTop + 5 && y < kBandBottom + 1; }

int bounded(int value, int low, int high) { return std::max(low, std::min(value, high)); }

void paintTriangle(QPainter &painter, double x, double baseY, double tipY)
{
    const QPointF points[] = {{x - kMarkerHalf, baseY}, {x + kMarkerHalf, baseY}, {x, tipY}};
    painter.drawPolygon(points, 3);
}

// The mark of a tab stop: an upright on a foot that points the way text
// runs from it (┗ left, ┛ right, ┻ centre, ┻ with a dot decimal).
void paintTab(QPainter &painter, double x, int type)
{
    constexpr double kTop = kBandTop + 7, kFoot = kBandBottom - 1.5, kLength = 6;
    static constexpr struct {
        double from, to; // the foot's ends, from the upright
    } kFeet[] = {{0, kLength}, {-kLength, 0}, {-kLength / 1.5, kLength / 1.5}, {-kLength / 1.5, kLength / 1.5}};
    const auto &foot = kFeet[std::clamp(type, 1, 4) - 1];
    painter.drawLine(QPointF(x, kTop), QPointF(x, kFoot));
    painter.drawLine(QPointF(x + foot.from, kFoot), QPointF(x + foot.to, kFoot));
    if (type == 4)
        painter.drawPoint(QPointF(x + 3, kTop + 2));
}

} // namespace

int Ruler::Frame::textWidth() const
{
    return std::max(0, int(std::lround((textRight - textLeft) / pixelsPerTwip)));
}

Ruler::Ruler(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

Ruler::~Ruler()
{
    stopWatching();
    // A control still linked would keep a pointer to a ruler that is gone.
    const auto linked = linked_;
    for (const QPointer<TextControl> &control : linked) {
        if (control && control->ruler() == this)
            control->SetRuler(nullptr);
    }
}

void Ruler::attach(TextControl *control)
{
    linked_.removeAll(nullptr);
    if (control && !linked_.contains(control))
        linked_.append(control);
    if (control_ == control) {
        update();
        return;
    }
    if (control_)
        disconnect(control_, nullptr, this, nullptr);
    stopWatching();
    drag_ = Drag();
    control_ = control;
    if (control) {
        connect(control, &TextControl::positionChanged, this, qOverload<>(&QWidget::update));
        connect(control, &TextControl::viewChanged, this, qOverload<>(&QWidget::update));
        connect(control, &QObject::destroyed, this, &Ruler::controlDestroyed);
        watchWindowsOf(control);
    }
    update();
}

void Ruler::controlDestroyed(QObject *)
{
    // Only the followed control's signals reach here; the rest were cut.
    control_ = nullptr;
    stopWatching();
    drag_ = Drag();
    update();
}

void Ruler::watchWindowsOf(TextControl *control)
{
    // The control's viewport, the control and the windows holding it: when
    // any of them moves or resizes, the text moves under the ruler.
    for (QWidget *w = control->viewport(); w; w = w->parentWidget()) {
        w->installEventFilter(this);
        watched_.append(w);
        if (w->isWindow())
            break;
    }
}

void Ruler::stopWatching()
{
    for (const QPointer<QWidget> &w : std::as_const(watched_)) {
        if (w)
            w->removeEventFilter(this);
    }
    watched_.clear();
}

bool Ruler::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        update();
        break;
    case QEvent::ParentChange:
        if (control_) {
            stopWatching();
            watchWindowsOf(control_);
        }
        update();
        break;
    default:
        break;
    }
    return false;
}

void Ruler::moveEvent(QMoveEvent *)
{
    // The text stays where it was, so everything drawn shifts.
    update();
}

void Ruler::setUnit(int measurementUnit)
{
    if (!ruler::isUnit(measurementUnit) || measurementUnit == unit_)
        return;
    unit_ = measurementUnit;
    update();
}

QSize Ruler::sizeHint() const
{
    return QSize(400, kHeight);
}

QSize Ruler::minimumSizeHint() const
{
    return QSize(0, kHeight);
}

Ruler::Frame Ruler::frame() const
{
    const RulerView view = control_->rulerView();
    const QWidget *viewport = control_->viewport();
    // The ruler and the document sit in different windows of the main
    // window; the screen is the frame both know.
    const double offset = mapFromGlobal(viewport->mapToGlobal(QPointF(0, 0))).x();
    Frame f;
    f.pageLeft = view.pageLeft + offset;
    f.pageRight = view.pageRight + offset;
    f.textLeft = view.textLeft + offset;
    f.textRight = view.textRight + offset;
    f.shownLeft = offset;
    f.shownRight = offset + viewport->width();
    if (view.pixelsPerTwip > 0)
        f.pixelsPerTwip = view.pixelsPerTwip;
    return f;
}

void Ruler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    if (!control_ || !control_->isVisible())
        return;
    const Frame f = frame();
    painter.setClipRect(QRectF(f.shownLeft, 0, f.shownRight - f.shownLeft, height()));
    paintScale(painter, f);
    paintMarkers(painter, f, drag_.part == Part::None ? control_->paragraphRuler() : drag_.now);
}

void Ruler::paintScale(QPainter &painter, const Frame &f) const
{
    const double top = kBandTop, bottom = kBandBottom;
    painter.fillRect(QRectF(QPointF(f.pageLeft, top), QPointF(f.pageRight, bottom)), kMargin);
    painter.fillRect(QRectF(QPointF(f.textLeft, top), QPointF(f.textRight, bottom)), kText);
    painter.setPen(QPen(kEdge, 1));
    painter.drawRect(QRectF(QPointF(f.pageLeft + 0.5, top - 0.5), QPointF(f.pageRight - 0.5, bottom + 0.5)));

    // Only what the viewport shows of the page, so that a long page at a
    // high zoom costs no more than a short one.
    const double from = f.twips(std::max(f.pageLeft, f.shownLeft));
    const double to = f.twips(std::min(f.pageRight, f.shownRight));
    QFont font = this->font();
    font.setPixelSize(kLabelPixels);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // Centimetres give the most digits.
    const int largest = int(std::max(std::abs(from), std::abs(to)) / (1440 / 2.54)) + 1;
    const double labelWidth = metrics.horizontalAdvance(QString::number(largest));
    const ruler::Marks marks = ruler::marks(unit_, from, to, f.pixelsPerTwip, labelWidth);

    painter.setPen(QPen(kInk, 1));
    for (const ruler::Tick &tick : marks.ticks) {
        const double x = std::round(f.x(tick.twips)) + 0.5;
        const double half = kTickHeights[tick.level] / 2;
        painter.drawLine(QPointF(x, kBandMiddle - half), QPointF(x, kBandMiddle + half));
    }
    for (const ruler::Label &label : marks.labels) {
        const QString text = QString::number(std::abs(label.number));
        const double width = metrics.horizontalAdvance(text);
        const QRectF box(f.x(label.twips) - width / 2, top, width, bottom - top);
        painter.drawText(box, Qt::AlignCenter, text);
    }
}

void Ruler::paintMarkers(QPainter &painter, const Frame &f, const ParagraphRuler &paragraph) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kInk, 1));
    painter.setBrush(kMarkerFill);
    const double left = f.x(paragraph.leftIndent);
    const double firstLine = f.x(paragraph.leftIndent + paragraph.firstLineIndent);
    const double right = f.textRight - paragraph.rightIndent * f.pixelsPerTwip;
    paintTriangle(painter, firstLine, 0.5, kBandTop + 4);
    paintTriangle(painter, left, kBandBottom, kBandBottom - 7);
    painter.drawRect(QRectF(left - kMarkerHalf, kBandBottom, 2 * kMarkerHalf, 5));
    paintTriangle(painter, right, kBandBottom, kBandBottom - 7);

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::FlatCap));
    for (const TabStop &stop : paragraph.tabs)
        paintTab(painter, std::round(f.x(stop.position)), stop.type);
}

Ruler::Part Ruler::partAt(const QPointF &point, const ParagraphRuler &paragraph, int *tab) const
{
    const Frame f = frame();
    const double left = f.x(paragraph.leftIndent);
    const struct {
        Part part;
        double x;
        bool rows;
    } markers[] = {
        {Part::FirstLine, f.x(paragraph.leftIndent + paragraph.firstLineIndent), inFirstLineRows(point.y())},
        {Part::LeftBox, left, inBoxRows(point.y())},
        {Part::LeftIndent, left, inIndentRows(point.y())},
        {Part::RightIndent, f.textRight - paragraph.rightIndent * f.pixelsPerTwip, inIndentRows(point.y())},
    };
    // The nearest mark within reach; the indents win a tie with a tab.
    Part found = Part::None;
    double nearest = kGrab;
    for (const auto &marker : markers) {
        const double distance = std::abs(point.x() - marker.x);
        if (marker.rows && distance <= nearest) {
            if (found == Part::None || distance < nearest)
                found = marker.part;
            nearest = distance;
        }
    }
    if (inTabRows(point.y())) {
        for (int i = 0; i < paragraph.tabs.size(); ++i) {
            const double distance = std::abs(point.x() - f.x(paragraph.tabs.at(i).position));
            if (distance < nearest || (found == Part::None && distance <= nearest)) {
                found = Part::Tab;
                *tab = i;
                nearest = distance;
            }
        }
    }
    return found;
}

void Ruler::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !control_ || !control_->isVisible() || drag_.part != Part::None)
        return;
    const QPointF point = event->position();
    Drag drag;
    drag.start = control_->paragraphRuler();
    drag.now = drag.start;
    drag.pressX = point.x();
    drag.part = partAt(point, drag.start, &drag.tab);
    const Frame f = frame();
    if (drag.part == Part::Tab) {
        drag.stop = drag.start.tabs.at(drag.tab);
    } else if (drag.part == Part::None) {
        if (point.x() < f.textLeft || point.x() > f.textRight)
            return;
        drag.part = Part::NewTab;
        drag.stop = TabStop{ruler::snap(unit_, f.twips(point.x())), control_->TabType()};
        drag.now.tabs.append(drag.stop);
    }
    drag_ = drag;
    update();
}

void Ruler::mouseMoveEvent(QMouseEvent *event)
{
    if (drag_.part == Part::None || !control_)
        return;
    follow(event->position());
    update();
}

void Ruler::follow(const QPointF &point)
{
    const Frame f = frame();
    const double moved = (point.x() - drag_.pressX) / f.pixelsPerTwip;
    drag_.moved = drag_.moved || std::abs(point.x() - drag_.pressX) >= 1;
    const int width = f.textWidth();
    const ParagraphRuler &s = drag_.start;
    ParagraphRuler &now = drag_.now;
    now = s;
    const auto snapped = [this](double twips) { return ruler::snap(unit_, twips); };
    // Each marker stops at the margins and short of the opposite indent.
    switch (drag_.part) {
    case Part::FirstLine:
        now.firstLineIndent
            = bounded(snapped(s.leftIndent + s.firstLineIndent + moved), 0, width - s.rightIndent) - s.leftIndent;
        break;
    case Part::LeftIndent:
        // The first line stays where it is on the page.
        now.leftIndent = bounded(snapped(s.leftIndent + moved), 0, width - s.rightIndent);
        now.firstLineIndent = s.leftIndent + s.firstLineIndent - now.leftIndent;
        break;
    case Part::LeftBox:
        now.leftIndent = bounded(snapped(s.leftIndent + moved), std::max(0, -s.firstLineIndent),
                                 width - s.rightIndent - std::max(0, s.firstLineIndent));
        break;
    case Part::RightIndent:
        now.rightIndent = bounded(snapped(s.rightIndent - moved), 0,
                                  width - std::max(s.leftIndent, s.leftIndent + s.firstLineIndent));
        break;
    case Part::Tab:
    case Part::NewTab: {
        const int from = drag_.part == Part::Tab ? s.tabs.at(drag_.tab).position
                                                 : ruler::snap(unit_, f.twips(drag_.pressX));
        drag_.stop.position = bounded(snapped(from + moved), 0, width);
        drag_.off = point.y() < -kRemoveDistance || point.y() > height() + kRemoveDistance;
        if (drag_.part == Part::Tab)
            now.tabs.removeAt(drag_.tab);
        if (!drag_.off)
            now.tabs.append(drag_.stop);
        break;
    }
    case Part::None:
        break;
    }
}

void Ruler::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !control_)
        return;
    if (drag_.part != Part::None) {
        follow(event->position());
        apply();
        drag_ = Drag();
        update();
    }
    // Typing goes on in the document, whatever the click did.
    control_->setFocus(Qt::MouseFocusReason);
}

void Ruler::apply()
{
    // The control turns down what it cannot do; a drag it turns down
    // leaves the paragraph as it was, which the ruler then shows.
    const ParagraphRuler &s = drag_.start;
    const ParagraphRuler &now = drag_.now;
    switch (drag_.part) {
    case Part::FirstLine:
    case Part::LeftIndent:
    case Part::LeftBox:
    case Part::RightIndent:
        if (now.leftIndent != s.leftIndent || now.firstLineIndent != s.firstLineIndent
            || now.rightIndent != s.rightIndent) {
            skipOnFailure([&] { control_->SetParagraphIndents(now.leftIndent, now.firstLineIndent, now.rightIndent); });
        }
        break;
    case Part::Tab: {
        const int from = s.tabs.at(drag_.tab).position;
        if (drag_.off) {
            skipOnFailure([&] { control_->RemoveTabStop(from); });
        } else if (drag_.stop.position != from && drag_.stop.position > s.leftIndent) {
            // One edit block around both, so that the move undoes as one;
            // begun at the caret, which is where undo puts the caret back.
            QTextCursor group = control_->textCursor();
            group.beginEditBlock();
            control_->RemoveTabStop(from);
            skipOnFailure([&] { control_->AddTabStop(drag_.stop.position, drag_.stop.type); });
            group.endEditBlock();
        }
        break;
    }
    case Part::NewTab:
        if (!drag_.off)
            skipOnFailure([&] { control_->AddTabStop(drag_.stop.position, drag_.stop.type); });
        break;
    case Part::None:
        break;
    }
}

} // namespace platform
