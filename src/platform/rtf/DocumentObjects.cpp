/*
 * Turns pictures and embedded files into the format of one object character and back, with their
 * bytes kept as resources of the QTextDocument. storablePicture brings image data to PNG or JPEG,
 * and addPicture and addFile store bytes under a name hashed from them. That name travels in
 * DocumentObject::data, which format() writes into the text. Going back, from() recovers the name,
 * pictureBytes or fileBytes fetches the bytes, and decodePicture makes the image to draw.
 */
#include "DocumentObjects.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QPainter>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>

namespace rtf {
namespace {

// format() writes these ids and from() reads them, so both must agree. kDistanceLeft stays last:
// the loops add 0 to 3 to it, and an id placed after it would collide with the top distance.
enum Property : int {
    kKind = QTextFormat::UserProperty + 0x400,
    kData,
    kFileName,
    kWidth,
    kHeight,
    kLeftOffset,
    kTopOffset,
    kXFrom,
    kYFrom,
    kDistanceLeft, // then top, right, bottom
};

// At 1440 twips an inch, 15 to a pixel means 96 pixels an inch.
constexpr double kTwipsPerPixel = 15.0;
// The box an embedded file shows in: its icon over its name.
constexpr double kFileBoxWidth = 120, kFileBoxHeight = 76;
// No drawing is rendered larger than this a side when it becomes a picture.
constexpr int kMaxDrawingSide = 4000;

// Equal bytes give an equal name, which lets addPicture and addFile find content that is already
// stored.
QString contentName(const char *prefix, const QByteArray &bytes)
{
    return QLatin1String(prefix)
        + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

} // namespace

QTextCharFormat DocumentObject::format() const
{
    QTextCharFormat f;
    if (fixed) {
        f.setObjectType(kFixedObject);
    } else if (kind == ObjectKind::Picture) {
        // The name and size go in as Qt's own image properties too, so Qt's image handling can
        // find and lay out the picture.
        QTextImageFormat image;
        image.setName(data);
        image.setWidth(size.width());
        image.setHeight(size.height());
        // This assignment replaces the whole format, so the properties below have to be set after
        // it.
        f = image;
    } else {
        f.setObjectType(kFileObject);
    }
    // A fixed object's type doesn't tell a picture from a file; this property does.
    f.setProperty(kKind, int(kind));
    f.setProperty(kData, data);
    if (!fileName.isEmpty())
        f.setProperty(kFileName, fileName);
    f.setProperty(kWidth, size.width());
    f.setProperty(kHeight, size.height());
    if (fixed) {
        f.setProperty(kLeftOffset, left);
        f.setProperty(kTopOffset, top);
        f.setProperty(kXFrom, int(xFrom));
        f.setProperty(kYFrom, int(yFrom));
    }
    // A zero distance is left out, since from() reads a missing property as 0 anyway.
    for (int side = 0; side < 4; ++side) {
        if (distances[std::size_t(side)] != 0)
            f.setProperty(kDistanceLeft + side, distances[std::size_t(side)]);
    }
    return f;
}

std::optional<DocumentObject> DocumentObject::from(const QTextFormat &f)
{
    const int type = f.objectType();
    if (type != QTextFormat::ImageObject && type != kFileObject && type != kFixedObject)
        return std::nullopt;
    DocumentObject o;
    o.fixed = type == kFixedObject;
    // A format without kKind reads as 0, which is Picture, unless its type already says it is a
    // file.
    o.kind = f.intProperty(kKind) == int(ObjectKind::File) || type == kFileObject ? ObjectKind::File
                                                                                  : ObjectKind::Picture;
    if (type == QTextFormat::ImageObject) {
        // Pictures other code put in (HTML, pasted text) have only Qt's own properties.
        const QTextImageFormat image = f.toImageFormat();
        o.data = image.name();
        o.size = QSizeF(image.width(), image.height());
    } else {
        o.data = f.stringProperty(kData);
        o.size = QSizeF(f.doubleProperty(kWidth), f.doubleProperty(kHeight));
    }
    o.fileName = f.stringProperty(kFileName);
    o.left = f.intProperty(kLeftOffset);
    o.top = f.intProperty(kTopOffset);
    // Clamped because a stored number outside 0 to 2 is no Origin. Objects in the line have no
    // origins stored and come back with Page for both, not with the struct's defaults.
    o.xFrom = Origin(std::clamp(f.intProperty(kXFrom), 0, 2));
    o.yFrom = Origin(std::clamp(f.intProperty(kYFrom), 0, 2));
    for (int side = 0; side < 4; ++side)
        o.distances[std::size_t(side)] = f.intProperty(kDistanceLeft + side);
    return o;
}

QSizeF DocumentObject::extent() const
{
    if (fixed)
        return QSizeF(0, 0);
    const auto px = [this](Side s) { return distances[std::size_t(s)] / kTwipsPerPixel; };
    // A negative size counts as zero. A picture 100 pixels wide with 180 twips on the left and
    // right takes 100 + 12 + 12 = 124 pixels.
    return QSizeF(std::max(0.0, size.width()) + px(kLeft) + px(kRight),
                  std::max(0.0, size.height()) + px(kTop) + px(kBottom));
}

QString addPicture(QTextDocument &document, const QByteArray &pngOrJpeg)
{
    const QString name = contentName("quillora-picture:", pngOrJpeg);
    const QUrl url(name);
    if (document.resource(QTextDocument::ImageResource, url).isNull())
        document.addResource(QTextDocument::ImageResource, url, pngOrJpeg);
    return name;
}

// Files use UserResource and a prefix of their own, so the same bytes can be stored as a picture
// and as a file side by side.
QString addFile(QTextDocument &document, const QByteArray &bytes)
{
    const QString name = contentName("quillora-file:", bytes);
    const QUrl url(name);
    if (document.resource(QTextDocument::UserResource, url).isNull())
        document.addResource(QTextDocument::UserResource, url, bytes);
    return name;
}

void copyPictures(const QTextDocument &scan, int start, int end, const QTextDocument &from, QTextDocument &to)
{
    // Goes by whole blocks: a picture outside the range but in its first or last block is copied
    // as well.
    for (QTextBlock block = scan.findBlock(start); block.isValid() && block.position() <= end; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QUrl name(format.toImageFormat().name());
            const QVariant picture = from.resource(QTextDocument::ImageResource, name);
            if (picture.isValid())
                to.addResource(QTextDocument::ImageResource, name, picture);
        }
    }
}

// Stored bytes with a PNG or JPEG signature come back untouched; other bytes are converted on each
// call, and the result isn't stored.
QByteArray pictureBytes(const QTextDocument &document, const QString &name)
{
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
    if (resource.userType() == QMetaType::QByteArray) {
        const QByteArray bytes = resource.toByteArray();
        return pictureFormat(bytes) ? bytes : storablePicture(bytes);
    }
    QImage image;
    if (resource.userType() == QMetaType::QImage)
        image = resource.value<QImage>();
    else if (resource.userType() == QMetaType::QPixmap)
        return {}; // only a widget program makes these; it can convert its own
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") ? png : QByteArray();
}

// A missing resource gives an empty array, the same as an embedded file of no bytes.
QByteArray fileBytes(const QTextDocument &document, const QString &name)
{
    return document.resource(QTextDocument::UserResource, QUrl(name)).toByteArray();
}

// The names returned also serve as QImageReader's format argument; nullptr there leaves the reader
// to detect the format itself.
const char *pictureFormat(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    return nullptr;
}

QSize pictureSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, pictureFormat(bytes));
    return reader.size();
}

QByteArray storablePicture(const QByteArray &bytes, QString *error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the file when read() runs, so a converted PNG is already
    // turned. A JPEG returned as it is keeps its orientation tag instead.
    reader.setAutoTransform(true);
    const QByteArray kind = reader.format();
    if (kind.isEmpty()) {
        if (error)
            *error = QStringLiteral("The file is not a picture in a format known here");
        return {};
    }
    if ((kind == "png" || kind == "jpeg") && pictureFormat(bytes)) {
        // The header must read; the picture itself is decoded when shown.
        if (reader.size().isValid())
            return bytes;
        if (error)
            *error = reader.errorString();
        return {};
    }
    if (kind == "svg" || kind == "svgz") {
        // The scaled size must be set before read(), so that the drawing is rendered at that size
        // and not enlarged afterwards: 300 by 200 becomes 600 by 400.
        const QSize natural = reader.size();
        if (natural.isValid())
            reader.setScaledSize((natural * 2).boundedTo(QSize(kMaxDrawingSide, kMaxDrawingSide)));
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return {};
    }
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!image.save(&out, "PNG")) {
        if (error)
            *error = QStringLiteral("The picture could not be converted");
        return {};
    }
    return png;
}

QImage decodePicture(const QByteArray &bytes, QSize scaled)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, pictureFormat(bytes));
    // A picture of 4000 by 3000 asked for at 800 by 600 is decoded at 800 by 600; asked for at 800
    // by 3000 it comes whole, as both sides must be smaller.
    if (scaled.isValid() && !scaled.isEmpty()) {
        const QSize natural = reader.size();
        // Only ever smaller: a picture drawn larger than it is gains nothing by decoding larger.
        if (natural.isValid() && scaled.width() < natural.width() && scaled.height() < natural.height())
            reader.setScaledSize(scaled);
    }
    return reader.read();
}

QSizeF filePresentationSize()
{
    return QSizeF(kFileBoxWidth, kFileBoxHeight);
}

QImage filePresentation(const QString &fileName, QSize size)
{
    // At least 16 pixels a side, so there is an image to paint on even for an empty size.
    QImage box(size.expandedTo(QSize(16, 16)), QImage::Format_ARGB32_Premultiplied);
    box.fill(Qt::white);
    QPainter painter(&box);
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything scales by the width alone: a box 240 wide gives 2, and an icon of 80.
    const double scale = box.width() / kFileBoxWidth;
    const QMimeDatabase mimes;
    // Goes by the name's extension only, so the file needn't exist on this system.
    const QMimeType type = mimes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName(), QIcon::fromTheme(QStringLiteral("text-x-generic")));
    const int iconSide = int(40 * scale);
    const QRect iconRect((box.width() - iconSide) / 2, int(6 * scale), iconSide, iconSide);
    if (!icon.isNull()) {
        icon.paint(&painter, iconRect);
    } else {
        // A sheet with a folded corner stands for any file.
        const double fold = iconSide / 4.0;
        // An icon side of 40 gives a sheet 30 wide and 40 high with a fold of 10.
        const QRectF r = QRectF(iconRect).adjusted(iconSide / 8.0, 0, -iconSide / 8.0, 0);
        QPolygonF sheet{r.topLeft(), QPointF(r.right() - fold, r.top()), QPointF(r.right(), r.top() + fold),
                        r.bottomRight(), r.bottomLeft()};
        painter.setPen(QPen(QColor(90, 90, 90), std::max(1.0, scale)));
        painter.setBrush(QColor(245, 245, 245));
        painter.drawPolygon(sheet);
    }
    QFont font;
    font.setPixelSize(std::max(6, int(11 * scale)));
    painter.setFont(font);
    painter.setPen(Qt::black);
    // In a box of 120 by 76 the icon ends at 45, so the name gets 116 by 25 pixels starting at 2,
    // 49.
    const QRect textRect(int(2 * scale), iconRect.bottom() + int(4 * scale), box.width() - int(4 * scale),
                         box.height() - iconRect.bottom() - int(6 * scale));
    // Folders are dropped from the name, and eliding in the middle keeps the extension in sight.
    const QString name = QFileInfo(fileName).fileName();
    painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop,
                     painter.fontMetrics().elidedText(name, Qt::ElideMiddle, textRect.width()));
    return box;
}

} // namespace rtf
