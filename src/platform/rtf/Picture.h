#pragma once
// The \pict destination: the picture's kind, sizes and data (hex or \bin),
// and the shape properties of its \picprop.
#include "ControlWords.h"

#include <QByteArray>
#include <QSize>
#include <QSizeF>
#include <array>
#include <string_view>

namespace rtf {

class Picture {
public:
    void controlWord(Word word, int parameter);
    void hexText(std::string_view text);
    void binary(std::string_view bytes);
    // A shape property of the picture (\picprop), as name and value text.
    void property(const QByteArray &name, const QByteArray &value);

    // The picture as PNG or JPEG bytes, undecoded when it is one of those.
    // For kinds that cannot be shown (metafiles, device bitmaps) or data
    // that does not read, a plain placeholder, and `*placeholder` set.
    QByteArray bytes(bool *placeholder) const;
    // The size to show it at, in document pixels; `pixels` is the size the
    // picture's data has (empty for a placeholder).
    QSizeF displaySize(QSize pixels) const;
    // Distances from the text, twips, by Side.
    const std::array<int, 4> &distances() const { return distances_; }

private:
    enum class Kind { Unknown, Png, Jpeg, Dib, Bitmap, Wmf, Emf };

    QByteArray dibAsPng() const;

    Kind kind_ = Kind::Unknown;
    QByteArray data_;
    int pendingNibble_ = -1;
    int width_ = 0, height_ = 0, widthGoal_ = 0, heightGoal_ = 0;
    int scaleX_ = 100, scaleY_ = 100;
    std::array<int, 4> distances_{};
};

} // namespace rtf
