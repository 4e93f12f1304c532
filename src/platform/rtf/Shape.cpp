/*
 * Collects the words, properties and content of one shape, then turns them into a DocumentObject.
 * The setters only store what they are given, and object() does the resolving: it picks the
 * content, clamps the geometry and settles which origin each axis counts from. It therefore has to
 * run after everything has been gathered, since later setter calls do not reach an object already
 * built.
 */
#include "Shape.h"

#include "ControlWords.h"
#include "Units.h"

#include <algorithm>

namespace rtf {
namespace {

// 914400 EMU to the inch over 1440 twips to the inch.
constexpr int kEmuPerTwip = 635;
// Shapes further than this from their origin are brought back to it.
constexpr int kFarthest = 31680 * 4;

// Text that is not a whole number gives `fallback`; larger values are held to 2^30 either way so
// that they fit an int.
int number(const QByteArray &value, int fallback)
{
    bool ok = false;
    const long long n = value.trimmed().toLongLong(&ok);
    return ok ? int(std::clamp<long long>(n, -(1LL << 30), 1LL << 30)) : fallback;
}

} // namespace

void Shape::controlWord(Word word, int p)
{
    switch (word) {
    case Word::ShapeLeft: left_ = p; break;
    case Word::ShapeTop: top_ = p; break;
    case Word::ShapeRight: right_ = p; break;
    case Word::ShapeBottom: bottom_ = p; break;
    case Word::ShapeXPage: xFrom_ = int(Origin::Page); break;
    case Word::ShapeXMargin:
    case Word::ShapeXColumn: xFrom_ = int(Origin::Margin); break;
    case Word::ShapeXIgnore: xIgnore_ = true; break;
    case Word::ShapeYPage: yFrom_ = int(Origin::Page); break;
    case Word::ShapeYMargin: yFrom_ = int(Origin::Margin); break;
    case Word::ShapeYParagraph: yFrom_ = int(Origin::Paragraph); break;
    case Word::ShapeYIgnore: yIgnore_ = true; break;
    default: break;
    }
}

void Shape::property(const QByteArray &name, const QByteArray &value)
{
    static constexpr const char *kDistances[] = {"dxWrapDistLeft", "dyWrapDistTop", "dxWrapDistRight",
                                                 "dyWrapDistBottom"};
    if (name == "posrelh")
        posRelH_ = number(value, -1);
    else if (name == "posrelv")
        posRelV_ = number(value, -1);
    else if (name == "fPseudoInline")
        inLine_ = number(value, 0) != 0;
    // Distances come in EMU: 114300 / 635 gives 180 twips.
    for (int side = 0; side < 4; ++side) {
        if (name == kDistances[side])
            distances_[std::size_t(side)] = std::clamp(number(value, 0) / kEmuPerTwip, 0, 32767);
    }
}

void Shape::setPicture(const QByteArray &bytes, const std::array<int, 4> &distances)
{
    picture_ = bytes;
    // A distance the shape already has wins over the picture's; 0 counts as not set.
    for (std::size_t side = 0; side < 4; ++side) {
        if (distances_[side] == 0)
            distances_[side] = distances[side];
    }
}

void Shape::setFile(const QString &name, const QByteArray &bytes)
{
    fileName_ = name;
    // A null array means "no file" to showsSomething() and object(), so an empty file is stored as
    // empty but not null.
    fileBytes_ = bytes.isNull() ? QByteArray("") : bytes;
}

DocumentObject Shape::object(QTextDocument &document) const
{
    DocumentObject o;
    o.fixed = !inLine_;
    // A file takes precedence over a picture when both were set.
    if (!fileBytes_.isNull()) {
        o.kind = ObjectKind::File;
        o.data = addFile(document, fileBytes_);
        o.fileName = fileName_;
    } else {
        o.data = addPicture(document, picture_);
    }
    // Edges that coincide or are reversed still give 15 twips, one pixel at 96 dpi.
    const int width = std::clamp(right_ - left_, 15, kFarthest);
    const int height = std::clamp(bottom_ - top_, 15, kFarthest);
    o.size = QSizeF(twipsToPixels(width), twipsToPixels(height));
    o.left = std::clamp(left_, -kFarthest, kFarthest);
    o.top = std::clamp(top_, -kFarthest, kFarthest);
    // The positioning properties speak where the \shpbx and \shpby words are
    // missing or told to be ignored; without either, the defaults are the
    // column and the paragraph.
    int x = xFrom_;
    if (x < 0 || xIgnore_)
        x = posRelH_ == 1 ? int(Origin::Page) : posRelH_ >= 0 ? int(Origin::Margin) : std::max(x, int(Origin::Margin));
    int y = yFrom_;
    // An ignored \shpby word still counts when posrelv is absent.
    if (y < 0 || yIgnore_)
        y = posRelV_ == 1 ? int(Origin::Page) : posRelV_ == 0 ? int(Origin::Margin)
          : posRelV_ >= 2 ? int(Origin::Paragraph) : (y >= 0 ? y : int(Origin::Paragraph));
    o.xFrom = Origin(x);
    o.yFrom = Origin(y);
    o.distances = distances_;
    return o;
}

} // namespace rtf
