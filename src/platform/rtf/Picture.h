#pragma once
// The \pict destination: the picture's kind, sizes and data (hex or \bin).
#include "ControlWords.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <string_view>

namespace rtf {

class Picture {
public:
    void controlWord(Word word, int parameter);
    void hexText(std::string_view text);
    void binary(std::string_view bytes);

    // The picture; for kinds that cannot be shown (metafiles, device bitmaps)
    // or data that does not decode, a plain placeholder of the picture's size,
    // and `*placeholder` set.
    QImage image(bool *placeholder) const;
    // The size to show it at, in document pixels.
    QSizeF displaySize(const QImage &image) const;

private:
    enum class Kind { Unknown, Png, Jpeg, Dib, Bitmap, Wmf, Emf };

    QImage decodeDib() const;

    Kind kind_ = Kind::Unknown;
    QByteArray data_;
    int pendingNibble_ = -1;
    int width_ = 0, height_ = 0, widthGoal_ = 0, heightGoal_ = 0;
    int scaleX_ = 100, scaleY_ = 100;
};

} // namespace rtf
