/*
 * Measures and draws the objects that a text layout meets. After install, the layout asks
 * intrinsicSize for the room an object needs and later calls drawObject, which takes off the
 * distances and passes the rest to drawContent. Pictures and file icons share one cache, keyed by
 * what is shown and its size in device pixels, so each zoom level decodes or renders its own copy.
 */
#include "platform/ObjectPainter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace platform {
namespace {

constexpr double kTwipsPerPixel = 15.0;

} // namespace

ObjectPainter::ObjectPainter(QObject *parent) : QObject(parent)
{
}

void ObjectPainter::install(QTextDocument *document)
{
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    // Handlers belong to the layout, so a document given a new layout needs install again.
    for (int type : {int(QTextFormat::ImageObject), rtf::kFileObject, rtf::kFixedObject})
        layout->registerHandler(type, this);
}

void ObjectPainter::setFastDisplay(bool on, const QPaintDevice *screen)
{
    fast_ = on;
    // Only compared with the painter's device, never dereferenced.
    screen_ = screen;
}

QSizeF ObjectPainter::intrinsicSize(QTextDocument *document, int, const QTextFormat &format)
{
    std::optional<rtf::DocumentObject> object = rtf::DocumentObject::from(format);
    if (!object)
        return QSizeF();
    // A picture put in without a size (HTML, code) is as large as it is.
    if (format.objectType() == QTextFormat::ImageObject
        && (object->size.width() <= 0 || object->size.height() <= 0))
        object->size = naturalSize(*document, object->data, object->size);
    return object->extent();
}

QSizeF ObjectPainter::naturalSize(const QTextDocument &document, const QString &name, QSizeF given)
{
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
    QSizeF natural;
    if (resource.userType() == QMetaType::QByteArray) {
        QBuffer buffer;
        buffer.setData(resource.toByteArray());
        buffer.open(QIODevice::ReadOnly);
        // Reads the size without decoding the picture, so laying out does not add to decodes_.
        natural = QImageReader(&buffer).size();
    } else if (resource.userType() == QMetaType::QImage) {
        const QImage image = resource.value<QImage>();
        // An image of 400 by 200 pixels with a ratio of 2 counts as 200 by 100.
        natural = QSizeF(image.size()) / image.devicePixelRatio();
    }
    // Covers a missing, unreadable or unknown picture, and keeps zero out of the divisions below.
    if (natural.isEmpty())
        return given;
    // One side given keeps the picture's shape.
    if (given.width() > 0)
        return QSizeF(given.width(), given.width() * natural.height() / natural.width());
    // With a natural size of 400 by 200, a given height of 50 makes it 100 by 50.
    if (given.height() > 0)
        return QSizeF(given.height() * natural.width() / natural.height(), given.height());
    return natural;
}

void ObjectPainter::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int,
                               const QTextFormat &format)
{
    const std::optional<rtf::DocumentObject> object = rtf::DocumentObject::from(format);
    if (!object || object->fixed)
        return;
    // Distances are in twips and the rectangle in pixels: 150 twips take off 10.
    const auto px = [&](rtf::Side s) { return object->distances[std::size_t(s)] / kTwipsPerPixel; };
    const QRectF inner = rect.adjusted(px(rtf::kLeft), px(rtf::kTop), -px(rtf::kRight), -px(rtf::kBottom));
    drawContent(painter, inner, *document, *object);
}

void ObjectPainter::drawContent(QPainter *painter, const QRectF &rect, const QTextDocument &document,
                                const rtf::DocumentObject &object)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // The size on the device, so that a zoomed view decodes to its own size.
    const QRectF onDevice = painter->transform().mapRect(rect);
    // Rounded up and at least 1, so a sliver still has a pixel to decode to: 10.2 becomes 11.
    const QSize pixels(std::max(1, int(std::ceil(onDevice.width()))), std::max(1, int(std::ceil(onDevice.height()))));
    if (object.kind == rtf::ObjectKind::File) {
        // The prefix keeps these entries apart from the pictures in the same cache.
        const QString key = QStringLiteral("file|%1|%2x%3").arg(object.fileName).arg(pixels.width()).arg(pixels.height());
        QImage *cached = decoded_.object(key);
        if (!cached) {
            cached = new QImage(rtf::filePresentation(object.fileName, pixels));
            decoded_.insert(key, cached, std::max<qsizetype>(1, cached->sizeInBytes()));
        }
        painter->drawImage(rect, *cached);
        return;
    }
    // Embedded files were drawn above, so fast display replaces only pictures, and only on the
    // screen device.
    if (fast_ && painter->device() == screen_) {
        drawPlaceholder(painter, rect, false);
        return;
    }
    const QImage image = picture(document, object.data, pixels);
    if (image.isNull()) {
        drawPlaceholder(painter, rect, true);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(rect, image);
    painter->restore();
}

QImage ObjectPainter::picture(const QTextDocument &document, const QString &name, QSize pixels)
{
    // An entry is found by name and size alone, so a name has to go on standing for the same
    // picture.
    const QString key = QStringLiteral("%1|%2x%3").arg(name).arg(pixels.width()).arg(pixels.height());
    if (const QImage *cached = decoded_.object(key))
        return *cached;
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
    QImage image;
    if (resource.userType() == QMetaType::QByteArray) {
        image = rtf::decodePicture(resource.toByteArray(), pixels);
        // Counts failed attempts too, but not resources that are already a QImage.
        ++decodes_;
    } else if (resource.userType() == QMetaType::QImage) {
        image = resource.value<QImage>();
    }
    // A failure is not cached, so the next draw tries again.
    if (image.isNull())
        return image;
    // Up to twice the wanted size is kept as it is: for 100 by 100, a width of 200 stays and 201
    // is scaled down. The shape is ignored because the target already has that of the rectangle
    // drawn into.
    if (image.width() > pixels.width() * 2 || image.height() > pixels.height() * 2)
        image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The cache owns this copy and deletes it at once if it refuses it, so the returned image is
    // the separate local one.
    auto *kept = new QImage(image);
    // A picture larger than the whole cache is drawn, not kept.
    if (!decoded_.insert(key, kept, std::max<qsizetype>(1, kept->sizeInBytes())))
        return image;
    return image;
}

void ObjectPainter::drawPlaceholder(QPainter *painter, const QRectF &rect, bool broken) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(rect, QColor(238, 238, 238));
    // Width 0 makes a cosmetic pen, one device pixel wide at any zoom.
    painter->setPen(QPen(QColor(140, 140, 140), 0));
    // Pulls the right edge in by one device pixel, which at a scale of 2 is half a unit; below a
    // scale of 1 it stays one unit.
    painter->drawRect(rect.adjusted(0, 0, -1.0 / std::max(1.0, painter->transform().m11()), 0));
    if (broken) {
        painter->drawLine(rect.topLeft(), rect.bottomRight());
        painter->drawLine(rect.topRight(), rect.bottomLeft());
    }
    painter->restore();
}

} // namespace platform
