/*
 * Takes the calls a QPainter makes on a PdfWriter and holds what is needed to answer them through
 * cairo. QPainter calls begin(), then updateState() and the draw methods as it paints, then end().
 * PdfWriter drives the document through the other public methods: title, page size, page breaks
 * and the finish. The cairo handles and the last reported state are members, so they outlive any
 * single call.
 */
#pragma once
// The paint engine behind PdfWriter: QPainter's calls as cairo's.
#include <QBrush>
#include <QHash>
#include <QList>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

// The same typedefs as in cairo's own header, so users of this one need not include cairo. C++
// allows an identical typedef to be repeated.
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class QIODevice;

namespace pdf {

class PdfEngine : public QPaintEngine {
public:
    PdfEngine(QIODevice &out, const QSizeF &pageSize);
    ~PdfEngine() override;

    bool begin(QPaintDevice *device) override;
    bool end() override;
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState &state) override;

    void drawRects(const QRectF *rects, int count) override;
    void drawLines(const QLineF *lines, int count) override;
    void drawPath(const QPainterPath &path) override;
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override;
    void drawPoints(const QPointF *points, int count) override;
    void drawPixmap(const QRectF &target, const QPixmap &pixmap, const QRectF &source) override;
    void drawImage(const QRectF &target, const QImage &image, const QRectF &source,
                   Qt::ImageConversionFlags flags) override;
    void drawTextItem(const QPointF &position, const QTextItem &item) override;

    void setTitle(const QString &title);
    void setNextPageSize(const QSizeF &points);
    void newPage();
    // Apart from end(), which QPainter calls when painting ends: PdfWriter::finish() calls this
    // one and passes its result on.
    bool finish();
    QString errorString() const { return error_; }

private:
    void applyTransform();
    void applyClip();
    void appendPath(const QPainterPath &path);
    bool setSource(const QColor &color);
    void fillAndStroke(const QPainterPath &path);
    void stroke();
    void noteFailure();
    cairo_surface_t *surfaceOf(const QImage &image);
    double pixelSizeOf(const QFont &font);

    cairo_surface_t *surface_ = nullptr;
    cairo_t *cr_ = nullptr;
    QString error_;
    bool finished_ = false;

    // QPainter reports only the state that changed, so the rest must be remembered between calls
    // to updateState().
    QTransform transform_;
    QPen pen_;
    QBrush brush_;
    double opacity_ = 1;
    bool clipEnabled_ = false;
    QList<QPainterPath> clips_; // device coordinates, intersected
    // An image drawn many times is converted, and embedded, once.
    QHash<qint64, cairo_surface_t *> images_;
    QHash<QString, double> pixelSizes_;
};

} // namespace pdf
