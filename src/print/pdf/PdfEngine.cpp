/*
 * Turns QPainter's calls into cairo drawing on a PDF surface that streams to a QIODevice.
 * updateState() keeps copies of the pen, brush, transform, opacity and clip; each drawing call
 * then sets the transform on the cairo context afresh and paints from those copies. Shapes meet in
 * fillAndStroke() and stroke(), pictures go through a cache of cairo surfaces, and text is handed
 * to a TextRun. The first cairo error is kept in error_ and decides what begin(), end() and
 * finish() return. The document is complete only after finish(), and the device must last until
 * then.
 */
#include "print/pdf/PdfEngine.h"
#include "print/pdf/TextRun.h"
#include "tamil/TamilFont.h"
#include "tamil/UnicodeConversion.h"

#include <QIODevice>
#include <QImage>
#include <QPixmap>
#include <QRawFont>
#include <QTextItem>

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace pdf {
namespace {

// A short write is reported as an error, which cairo keeps in the surface's status until finish()
// looks at it.
cairo_status_t writeTo(void *closure, const unsigned char *data, unsigned int length)
{
    auto *out = static_cast<QIODevice *>(closure);
    return out->write(reinterpret_cast<const char *>(data), length) == qint64(length) ? CAIRO_STATUS_SUCCESS
                                                                                     : CAIRO_STATUS_WRITE_ERROR;
}

// The largest image side cairo takes.
constexpr int kMaxImageSide = 32767;

// Flat caps, and any style not named here, become butt caps.
cairo_line_cap_t capOf(Qt::PenCapStyle cap)
{
    switch (cap) {
    case Qt::SquareCap: return CAIRO_LINE_CAP_SQUARE;
    case Qt::RoundCap: return CAIRO_LINE_CAP_ROUND;
    default: return CAIRO_LINE_CAP_BUTT;
    }
}

cairo_line_join_t joinOf(Qt::PenJoinStyle join)
{
    switch (join) {
    case Qt::BevelJoin: return CAIRO_LINE_JOIN_BEVEL;
    case Qt::RoundJoin: return CAIRO_LINE_JOIN_ROUND;
    default: return CAIRO_LINE_JOIN_MITER;
    }
}

// The colour a brush paints with; gradients and patterns as their main colour.
QColor colourOf(const QBrush &brush)
{
    // The first stop stands for the whole gradient: one from red to white fills plain red.
    if (const QGradient *gradient = brush.gradient(); gradient && !gradient->stops().isEmpty())
        return gradient->stops().first().second;
    return brush.color();
}

} // namespace

// The page size is in points. cairo returns an object in an error state rather than null when
// creation fails, so noteFailure() can ask the context right away.
PdfEngine::PdfEngine(QIODevice &out, const QSizeF &pageSize) : QPaintEngine(AllFeatures)
{
    surface_ = cairo_pdf_surface_create_for_stream(writeTo, &out, pageSize.width(), pageSize.height());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Quillora");
    cr_ = cairo_create(surface_);
    noteFailure();
}

PdfEngine::~PdfEngine()
{
    // Finishing can still write to the device, so the device must outlive the engine even if
    // finish() was never called by hand.
    finish();
    for (cairo_surface_t *image : std::as_const(images_))
        cairo_surface_destroy(image);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Nothing is opened here, as the constructor made the surface; a painter is only refused once the
// document is finished or has failed.
bool PdfEngine::begin(QPaintDevice *)
{
    return error_.isEmpty() && !finished_;
}

// Ending a painter leaves the document open; finish() closes it.
bool PdfEngine::end()
{
    return error_.isEmpty();
}

void PdfEngine::setTitle(const QString &title)
{
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.toUtf8().constData());
}

// cairo wants this before anything is drawn on the page it is meant for, so it belongs right after
// newPage() or before the first drawing.
void PdfEngine::setNextPageSize(const QSizeF &points)
{
    cairo_pdf_surface_set_size(surface_, points.width(), points.height());
}

void PdfEngine::newPage()
{
    if (finished_)
        return;
    // Emits the page and starts an empty one; the context keeps its clip and other settings, so
    // they hold on the new page as well.
    cairo_show_page(cr_);
    noteFailure();
}

// May be called again: the second call does no work and gives the same answer, which is what lets
// the destructor call it unconditionally.
bool PdfEngine::finish()
{
    if (!finished_) {
        finished_ = true;
        cairo_surface_finish(surface_);
        noteFailure();
        // The last of the file goes out while finishing, and a write error there marks the
        // surface, not necessarily the context that noteFailure() reads.
        if (error_.isEmpty() && cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
            error_ = QString::fromUtf8(cairo_status_to_string(cairo_surface_status(surface_)));
    }
    return error_.isEmpty();
}

void PdfEngine::noteFailure()
{
    // A cairo context stays in its error state, so the first message is the cause and later ones
    // must not replace it.
    if (error_.isEmpty() && cairo_status(cr_) != CAIRO_STATUS_SUCCESS)
        error_ = QString::fromUtf8(cairo_status_to_string(cairo_status(cr_)));
}

void PdfEngine::updateState(const QPaintEngineState &state)
{
    const QPaintEngine::DirtyFlags flags = state.state();
    // Must come before the clip handling below, which maps new clip paths through this transform.
    if (flags & DirtyTransform)
        transform_ = state.transform();
    if (flags & DirtyPen)
        pen_ = state.pen();
    if (flags & DirtyBrush)
        brush_ = state.brush();
    if (flags & DirtyOpacity)
        opacity_ = std::clamp(state.opacity(), 0.0, 1.0);

    bool clipChanged = false;
    if (flags & DirtyClipEnabled) {
        clipEnabled_ = state.isClipEnabled();
        clipChanged = true;
    }
    // Clips come in the coordinates of the transform in force with them.
    const auto clipTo = [this](const QPainterPath &path, Qt::ClipOperation operation) {
        if (operation == Qt::NoClip) {
            clipEnabled_ = false;
            clips_.clear();
            return;
        }
        if (operation == Qt::ReplaceClip)
            clips_.clear();
        // Stored in device coordinates, so a later change of transform does not move the clip.
        // Replacing with A and then intersecting with B leaves both in the list, and the visible
        // area is their overlap.
        clips_.append(transform_.map(path));
        clipEnabled_ = true;
    };
    if (flags & DirtyClipPath) {
        clipTo(state.clipPath(), state.clipOperation());
        clipChanged = true;
    }
    if (flags & DirtyClipRegion) {
        QPainterPath path;
        for (const QRect &rect : state.clipRegion())
            path.addRect(rect);
        clipTo(path, state.clipOperation());
        clipChanged = true;
    }
    if (clipChanged)
        applyClip();
}

// A cairo clip can only shrink, so each change starts from no clip and applies the whole list
// again. The identity matrix fits the stored device coordinates and stays set afterwards; drawing
// code therefore calls applyTransform() first.
void PdfEngine::applyClip()
{
    cairo_reset_clip(cr_);
    if (!clipEnabled_)
        return;
    cairo_identity_matrix(cr_);
    for (const QPainterPath &clip : std::as_const(clips_)) {
        cairo_new_path(cr_);
        appendPath(clip);
        cairo_set_fill_rule(cr_, clip.fillRule() == Qt::WindingFill ? CAIRO_FILL_RULE_WINDING
                                                                     : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr_);
    }
    noteFailure();
}

void PdfEngine::applyTransform()
{
    const QTransform &t = transform_;
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy());
    cairo_set_matrix(cr_, &m);
}

// Adds to the context's current path under the matrix in force; callers that want only this path
// start with cairo_new_path().
void PdfEngine::appendPath(const QPainterPath &path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element &e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            cairo_move_to(cr_, e.x, e.y);
            break;
        case QPainterPath::LineToElement:
            cairo_line_to(cr_, e.x, e.y);
            break;
        case QPainterPath::CurveToElement: {
            // Qt stores a curve as three elements: first control point, second control point, end.
            // A curve at index 4 reads 5 and 6, and the loop goes on at 7.
            const QPainterPath::Element &c2 = path.elementAt(i + 1);
            const QPainterPath::Element &end = path.elementAt(i + 2);
            cairo_curve_to(cr_, e.x, e.y, c2.x, c2.y, end.x, end.y);
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
}

// False means there is nothing to see and the old source colour is still set, so the caller must
// not paint. A half-transparent colour at opacity 0.5 is painted with alpha 0.25.
bool PdfEngine::setSource(const QColor &color)
{
    const double alpha = color.alphaF() * opacity_;
    if (alpha <= 0)
        return false;
    cairo_set_source_rgba(cr_, color.redF(), color.greenF(), color.blueF(), alpha);
    return true;
}

// A transform cairo would refuse (and stop drawing altogether) draws nothing.
static bool drawable(const QTransform &t)
{
    return t.isInvertible() && std::isfinite(t.m11()) && std::isfinite(t.m22()) && std::isfinite(t.dx())
           && std::isfinite(t.dy());
}

// Strokes the context's current path and leaves that path empty, whether or not the pen was
// visible.
void PdfEngine::stroke()
{
    double width = pen_.widthF();
    const bool cosmetic = pen_.isCosmetic() || width <= 0;
    if (width <= 0)
        width = 0.5; // a hairline: half a point, as thin as paper shows well
    cairo_set_line_cap(cr_, capOf(pen_.capStyle()));
    cairo_set_line_join(cr_, joinOf(pen_.joinStyle()));
    cairo_set_miter_limit(cr_, pen_.miterLimit());
    if (pen_.style() != Qt::SolidLine && pen_.style() != Qt::NoPen) {
        const QList<qreal> pattern = pen_.dashPattern();
        std::vector<double> dashes;
        // Qt counts dashes in pen widths, cairo in units of length: a pattern of 4, 2 with a pen 3
        // wide becomes 12, 6.
        for (qreal d : pattern)
            dashes.push_back(d * width);
        cairo_set_dash(cr_, dashes.data(), int(dashes.size()), pen_.dashOffset() * width);
    } else {
        // The context remembers dashes, so a solid line has to clear those of an earlier pen.
        cairo_set_dash(cr_, nullptr, 0, 0);
    }
    // The path is already in device space: a cosmetic pen's width is too.
    if (cosmetic)
        cairo_identity_matrix(cr_);
    cairo_set_line_width(cr_, width);
    if (setSource(pen_.color()))
        cairo_stroke(cr_);
    else
        cairo_new_path(cr_);
    noteFailure();
}

// Fills first so that the outline lies on top. The path is built twice because cairo_fill() uses
// it up.
void PdfEngine::fillAndStroke(const QPainterPath &path)
{
    if (!drawable(transform_))
        return;
    applyTransform();
    if (brush_.style() != Qt::NoBrush && setSource(colourOf(brush_))) {
        cairo_new_path(cr_);
        appendPath(path);
        cairo_set_fill_rule(cr_, path.fillRule() == Qt::WindingFill ? CAIRO_FILL_RULE_WINDING
                                                                    : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr_);
    }
    if (pen_.style() != Qt::NoPen) {
        cairo_new_path(cr_);
        appendPath(path);
        stroke();
    }
    noteFailure();
}

void PdfEngine::drawRects(const QRectF *rects, int count)
{
    QPainterPath path;
    for (int i = 0; i < count; ++i)
        path.addRect(rects[i]);
    fillAndStroke(path);
}

// Lines enclose nothing, so the brush is left out. Each is a subpath of its own, with its own caps
// and its dashes starting anew.
void PdfEngine::drawLines(const QLineF *lines, int count)
{
    if (pen_.style() == Qt::NoPen || !drawable(transform_))
        return;
    applyTransform();
    cairo_new_path(cr_);
    for (int i = 0; i < count; ++i) {
        cairo_move_to(cr_, lines[i].x1(), lines[i].y1());
        cairo_line_to(cr_, lines[i].x2(), lines[i].y2());
    }
    stroke();
}

void PdfEngine::drawPath(const QPainterPath &path)
{
    fillAndStroke(path);
}

void PdfEngine::drawPolygon(const QPointF *points, int count, PolygonDrawMode mode)
{
    if (count < 2)
        return;
    QPainterPath path;
    path.moveTo(points[0]);
    for (int i = 1; i < count; ++i)
        path.lineTo(points[i]);
    if (mode == PolylineMode) {
        // A polyline stays open and unfilled, so the brush is set aside for the call. It must be
        // put back: updateState() copies it again only when the painter reports a change.
        const QBrush brush = brush_;
        brush_ = Qt::NoBrush;
        fillAndStroke(path);
        brush_ = brush;
        return;
    }
    path.closeSubpath();
    path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
    fillAndStroke(path);
}

void PdfEngine::drawPoints(const QPointF *points, int count)
{
    if (pen_.style() == Qt::NoPen || !drawable(transform_))
        return;
    applyTransform();
    cairo_new_path(cr_);
    for (int i = 0; i < count; ++i) {
        cairo_move_to(cr_, points[i].x(), points[i].y());
        cairo_close_path(cr_);
    }
    const Qt::PenCapStyle cap = pen_.capStyle();
    pen_.setCapStyle(cap == Qt::FlatCap ? Qt::SquareCap : cap);
    stroke();
    // stroke() reads the cap from pen_, hence the change in place; without this line later strokes
    // with the same pen would keep the substitute cap.
    pen_.setCapStyle(cap);
}

void PdfEngine::drawPixmap(const QRectF &target, const QPixmap &pixmap, const QRectF &source)
{
    drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
}

// One surface per image cache key, owned by images_ until the destructor; callers must not destroy
// it.
cairo_surface_t *PdfEngine::surfaceOf(const QImage &image)
{
    const qint64 key = image.cacheKey();
    if (cairo_surface_t *known = images_.value(key))
        return known;
    QImage source = image;
    // An image of 65534 x 1000 becomes 32767 x 500; drawImage() works out the factor from the
    // widths.
    if (source.width() > kMaxImageSide || source.height() > kMaxImageSide)
        source = source.scaled(kMaxImageSide, kMaxImageSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const bool alpha = source.hasAlphaChannel();
    // Both keep a pixel as one native 32-bit word, alpha (or padding) highest.
    source = source.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    cairo_surface_t *surface =
        cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, source.width(), source.height());
    // cairo asks for a flush before its pixels are touched directly and a mark-dirty afterwards.
    // Rows are copied one at a time because the two images may pad them differently.
    cairo_surface_flush(surface);
    unsigned char *data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const qsizetype row = qsizetype(source.width()) * 4;
    for (int y = 0; data && y < source.height(); ++y)
        std::memcpy(data + qsizetype(y) * stride, source.constScanLine(y), size_t(row));
    cairo_surface_mark_dirty(surface);
    // Drawn again on another page, the same image is not embedded again.
    const QByteArray id = "quillora-image-" + QByteArray::number(key);
    // cairo keeps this pointer instead of copying the bytes, and calls std::free when it is done
    // with them; the byte array's own memory would be gone by then.
    char *copy = static_cast<char *>(std::malloc(size_t(id.size())));
    std::memcpy(copy, id.constData(), size_t(id.size()));
    cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_UNIQUE_ID, reinterpret_cast<unsigned char *>(copy),
                                 (unsigned long)id.size(), std::free, copy);
    images_.insert(key, surface);
    return surface;
}

void PdfEngine::drawImage(const QRectF &target, const QImage &image, const QRectF &source, Qt::ImageConversionFlags)
{
    if (image.isNull() || target.isEmpty() || source.isEmpty() || !drawable(transform_))
        return;
    cairo_surface_t *surface = surfaceOf(image);
    // A scaled-down stand-in for a huge image keeps the proportions.
    const double shrink = double(cairo_image_surface_get_width(surface)) / image.width();
    applyTransform();
    // The save and restore keep the clip and matrix set below from reaching later drawing, above
    // all the painter's own clip.
    cairo_save(cr_);
    cairo_translate(cr_, target.x(), target.y());
    // Maps the source rectangle onto the target. A source 50 wide at x 10 and a target 100 wide
    // give a scale of 2; with the surface at half size, the source is 25 wide at x 5 and the scale
    // 4.
    cairo_scale(cr_, target.width() / (source.width() * shrink), target.height() / (source.height() * shrink));
    cairo_translate(cr_, -source.x() * shrink, -source.y() * shrink);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, source.x() * shrink, source.y() * shrink, source.width() * shrink, source.height() * shrink);
    // Without this clip the paint would also show the parts of the image outside the source
    // rectangle.
    cairo_clip(cr_);
    cairo_set_source_surface(cr_, surface, 0, 0);
    cairo_paint_with_alpha(cr_, opacity_);
    cairo_restore(cr_);
    noteFailure();
}

double PdfEngine::pixelSizeOf(const QFont &font)
{
    const QString key = font.key();
    const auto known = pixelSizes_.constFind(key);
    if (known != pixelSizes_.constEnd())
        return *known;
    // The size the layout measured the text in, in its pixels.
    double size = QRawFont::fromFont(font).pixelSize();
    // With no usable size from the raw font, the font's own pixel size is taken, or its points at
    // 96 to the inch: 12 points make 16 pixels.
    if (size <= 0)
        size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
    pixelSizes_.insert(key, size);
    return size;
}

void PdfEngine::drawTextItem(const QPointF &position, const QTextItem &item)
{
    QString text = item.text();
    if (text.isEmpty() || pen_.style() == Qt::NoPen || !drawable(transform_))
        return;
    const QFont font = item.font();
    TextStyle style;
    style.family = font.family();
    // The test needs the family the text was laid out in, so it comes before the name is replaced.
    // The size below is still taken from the original font.
    if (tamil::isTamilFontName(style.family)) {
        // Glyph codes become the letters they show, in the face they came from.
        text = tamil::toUnicode(text);
        style.family = tamil::unicodeTamilFaceName();
    }
    style.weight = font.weight();
    style.italic = font.style() != QFont::StyleNormal;
    style.pixelSize = pixelSizeOf(font);
    // Written as a negation so that a size that is not a number is turned away too.
    if (!(style.pixelSize > 0) || !std::isfinite(style.pixelSize))
        return;

    TextRun run(text, style);
    // Where the layout put the run's end, there it ends: the next run starts
    // where the layout measured, justified lines stay justified.
    run.fitTo(item.width());
    applyTransform();
    if (!setSource(pen_.color()))
        return;
    run.draw(cr_, position.x(), position.y());
    noteFailure();
}

} // namespace pdf
