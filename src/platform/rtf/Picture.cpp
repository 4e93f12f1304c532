#include "Picture.h"
#include "platform/rtf/Hex.h"

#include "Units.h"

#include <QtEndian>
#include <algorithm>

namespace rtf {
namespace {

constexpr int kPlaceholderSide = 16;
// No picture is shown larger than this many pixels a side, whatever the file claims.
constexpr qreal kMaxDisplaySide = 10000;

} // namespace

void Picture::controlWord(Word word, int parameter)
{
    switch (word) {
    case Word::PicturePng: kind_ = Kind::Png; break;
    case Word::PictureJpeg: kind_ = Kind::Jpeg; break;
    case Word::PictureDib: kind_ = Kind::Dib; break;
    case Word::PictureBitmap: kind_ = Kind::Bitmap; break;
    case Word::PictureWmf: kind_ = Kind::Wmf; break;
    case Word::PictureEmf: kind_ = Kind::Emf; break;
    case Word::PictureWidth: width_ = parameter; break;
    case Word::PictureHeight: height_ = parameter; break;
    case Word::PictureWidthGoal: widthGoal_ = parameter; break;
    case Word::PictureHeightGoal: heightGoal_ = parameter; break;
    case Word::PictureScaleX: scaleX_ = parameter; break;
    case Word::PictureScaleY: scaleY_ = parameter; break;
    default: break;
    }
}

void Picture::hexText(std::string_view text)
{
    for (char c : text) {
        const int v = hexValue(c);
        if (v < 0)
            continue;
        if (pendingNibble_ < 0) {
            pendingNibble_ = v;
        } else {
            data_.append(char(pendingNibble_ * 16 + v));
            pendingNibble_ = -1;
        }
    }
}

void Picture::binary(std::string_view bytes)
{
    data_.append(bytes.data(), qsizetype(bytes.size()));
}

QImage Picture::decodeDib() const
{
    // A DIB is a BMP file without its 14-byte file header; give it one.
    if (data_.size() < 40)
        return {};
    const auto *p = reinterpret_cast<const uchar *>(data_.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(p);
    const quint16 bitCount = qFromLittleEndian<quint16>(p + 14);
    const quint32 compression = qFromLittleEndian<quint32>(p + 16);
    quint32 colorsUsed = qFromLittleEndian<quint32>(p + 32);
    if (colorsUsed == 0 && bitCount <= 8)
        colorsUsed = 1u << bitCount;
    if (headerSize < 12 || headerSize > quint32(data_.size()) || colorsUsed > 256)
        return {};
    quint32 offset = 14 + headerSize + colorsUsed * 4;
    if (compression == 3 && headerSize == 40)
        offset += 12; // the three bit-field masks
    QByteArray file(14, '\0');
    auto *h = reinterpret_cast<uchar *>(file.data());
    h[0] = 'B';
    h[1] = 'M';
    qToLittleEndian<quint32>(quint32(14 + data_.size()), h + 2);
    qToLittleEndian<quint32>(offset, h + 10);
    file.append(data_);
    return QImage::fromData(file, "BMP");
}

QImage Picture::image(bool *placeholder) const
{
    QImage result;
    switch (kind_) {
    case Kind::Png: result = QImage::fromData(data_, "PNG"); break;
    case Kind::Jpeg: result = QImage::fromData(data_, "JPEG"); break;
    case Kind::Dib: result = decodeDib(); break;
    default: break;
    }
    *placeholder = result.isNull();
    if (!result.isNull())
        return result;

    // A small light box with a frame, shown at the picture's size, so that
    // the reader sees something was here without it costing memory.
    const int side = kPlaceholderSide;
    QImage box(side, side, QImage::Format_RGB32);
    box.fill(QColor(235, 235, 235));
    const QRgb frame = qRgb(150, 150, 150);
    for (int i = 0; i < side; ++i) {
        box.setPixel(i, 0, frame);
        box.setPixel(i, side - 1, frame);
        box.setPixel(0, i, frame);
        box.setPixel(side - 1, i, frame);
    }
    return box;
}

QSizeF Picture::displaySize(const QImage &image) const
{
    const qreal sx = (scaleX_ > 0 ? scaleX_ : 100) / 100.0;
    const qreal sy = (scaleY_ > 0 ? scaleY_ : 100) / 100.0;
    qreal w = 0, h = 0;
    if (widthGoal_ > 0 && heightGoal_ > 0) {
        w = twipsToPixels(widthGoal_);
        h = twipsToPixels(heightGoal_);
    } else if (!image.isNull()) {
        w = image.width();
        h = image.height();
    } else if (width_ > 0 && height_ > 0) {
        // Metafiles give \picw and \pich in hundredths of a millimetre.
        const bool metafile = kind_ == Kind::Wmf || kind_ == Kind::Emf;
        w = metafile ? width_ / 2540.0 * 96.0 : width_;
        h = metafile ? height_ / 2540.0 * 96.0 : height_;
    } else {
        w = h = 32;
    }
    return QSizeF(std::min(w * sx, kMaxDisplaySide), std::min(h * sy, kMaxDisplaySide));
}

} // namespace rtf
