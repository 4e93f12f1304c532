/*
 * Collects one picture from an RTF file while it is read and turns it into bytes and a display
 * size the document can use. Control words set its kind and measures, and hex or binary data is
 * added to one buffer in the order it comes. Nothing is decoded until bytes() is called, so the
 * caller must have fed in all data and words first. PNG and JPEG data goes out unchanged, a DIB is
 * converted to PNG, and the rest becomes a small placeholder image.
 */
#include "Picture.h"
#include "platform/rtf/Hex.h"

#include "DocumentObjects.h"
#include "Units.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>
#include <algorithm>

namespace rtf {
namespace {

constexpr int kPlaceholderSide = 16;
// No picture is shown larger than this many pixels a side, whatever the file claims.
constexpr qreal kMaxDisplaySide = 10000;
// Shape lengths are in English Metric Units: 635 to the twip.
constexpr int kEmuPerTwip = 635;

QByteArray png(const QImage &image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

QByteArray placeholder()
{
    // A small light box with a frame, shown at the picture's size, so that
    // the reader sees something was here without it costing memory.
    static const QByteArray box = [] {
        // Built on the first call and then shared. One pass of the loop draws all four edges, the
        // corners twice.
        const int side = kPlaceholderSide;
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(QColor(235, 235, 235));
        const QRgb frame = qRgb(150, 150, 150);
        for (int i = 0; i < side; ++i) {
            image.setPixel(i, 0, frame);
            image.setPixel(i, side - 1, frame);
            image.setPixel(0, i, frame);
            image.setPixel(side - 1, i, frame);
        }
        return png(image);
    }();
    return box;
}

} // namespace

// A later kind word replaces an earlier one. Metafile kinds are recorded although bytes() cannot
// show them, because displaySize() reads their width and height in another unit.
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

// Two digits make a byte, so "4F" gives 4 * 16 + 15 = 79. Other characters, such as line breaks,
// are passed over, and an odd digit waits in pendingNibble_ for the next call, since a pair may be
// split between two pieces of text.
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

void Picture::property(const QByteArray &name, const QByteArray &value)
{
    static constexpr const char *kDistances[] = {"dxWrapDistLeft", "dyWrapDistTop", "dxWrapDistRight",
                                                 "dyWrapDistBottom"};
    for (int side = 0; side < 4; ++side) {
        if (name == kDistances[side]) {
            // Text that is not a number leaves the distance as it was. A value of 114300 gives
            // 114300 / 635 = 180 twips; negative ones become 0.
            bool ok = false;
            const long long emu = value.trimmed().toLongLong(&ok);
            if (ok)
                distances_[std::size_t(side)] = int(std::clamp<long long>(emu / kEmuPerTwip, 0, 32767));
        }
    }
}

QByteArray Picture::dibAsPng() const
{
    // A DIB is a BMP file without its 14-byte file header; give it one.
    if (data_.size() < 40)
        return {};
    // The 40 bytes tested for above cover each fixed header field read here, the last of which
    // ends at byte 36.
    const auto *p = reinterpret_cast<const uchar *>(data_.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(p);
    const quint16 bitCount = qFromLittleEndian<quint16>(p + 14);
    const quint32 compression = qFromLittleEndian<quint32>(p + 16);
    // Zero stands for a full palette at 8 bits or fewer, so 8 bits give 256 entries.
    quint32 colorsUsed = qFromLittleEndian<quint32>(p + 32);
    if (colorsUsed == 0 && bitCount <= 8)
        colorsUsed = 1u << bitCount;
    if (headerSize < 12 || headerSize > quint32(data_.size()) || colorsUsed > 256)
        return {};
    // Pixels start after both headers and a palette of 4 bytes an entry: 14 + 40 + 256 * 4 = 1078
    // for a full 8-bit one. Only the 40-byte header has its masks outside itself.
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
    const QImage image = QImage::fromData(file, "BMP");
    return image.isNull() ? QByteArray() : png(image);
}

// `isPlaceholder` is written on each call and must not be null.
QByteArray Picture::bytes(bool *isPlaceholder) const
{
    QByteArray result;
    switch (kind_) {
    case Kind::Png:
    case Kind::Jpeg:
        // Kept as they came; a header that reads is enough until it is shown.
        if (pictureFormat(data_) && pictureSize(data_).isValid())
            result = data_;
        break;
    case Kind::Dib: result = dibAsPng(); break;
    default: break;
    }
    *isPlaceholder = result.isEmpty();
    return result.isEmpty() ? placeholder() : result;
}

QSizeF Picture::displaySize(QSize pixels) const
{
    // A scale of zero or less counts as 100 percent.
    const qreal sx = (scaleX_ > 0 ? scaleX_ : 100) / 100.0;
    const qreal sy = (scaleY_ > 0 ? scaleY_ : 100) / 100.0;
    qreal w = 0, h = 0;
    // The goal size wins, then the data's own pixels, then the stated size. Each source needs both
    // sides, so a lone width is not mixed with a height from elsewhere.
    if (widthGoal_ > 0 && heightGoal_ > 0) {
        w = twipsToPixels(widthGoal_);
        h = twipsToPixels(heightGoal_);
    } else if (pixels.isValid() && !pixels.isEmpty()) {
        w = pixels.width();
        h = pixels.height();
    } else if (width_ > 0 && height_ > 0) {
        // Metafiles give \picw and \pich in hundredths of a millimetre.
        const bool metafile = kind_ == Kind::Wmf || kind_ == Kind::Emf;
        // 2540 hundredths of a millimetre are an inch, shown as 96 pixels.
        w = metafile ? width_ / 2540.0 * 96.0 : width_;
        h = metafile ? height_ / 2540.0 * 96.0 : height_;
    } else {
        w = h = 32;
    }
    return QSizeF(std::clamp(w * sx, 1.0, kMaxDisplaySide), std::clamp(h * sy, 1.0, kMaxDisplaySide));
}

} // namespace rtf
