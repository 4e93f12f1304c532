// The objects of a document as RTF: pictures in the line, pictures linked
// to their files, embedded files, and fixed objects as shapes.
#include "Writer.h"

#include "PackageObject.h"
#include "Units.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QTextCharFormat>

namespace rtf {
namespace {

// Shapes measure in English Metric Units: 635 to the twip.
constexpr long long kEmuPerTwip = 635;
// The picture of an embedded file is drawn at twice its size, to stay sharp.
constexpr int kPresentationScale = 2;

// The order is that of DocumentObject's distances: entry i names the property for distances[i].
constexpr const char *kDistanceNames[] = {"dxWrapDistLeft", "dyWrapDistTop", "dxWrapDistRight",
                                          "dyWrapDistBottom"};

} // namespace

// Does nothing when the format holds no object.
void Writer::writeObject(const QTextCharFormat &format)
{
    const std::optional<DocumentObject> object = DocumentObject::from(format);
    if (!object)
        return;
    // Fixed objects are tested first, so a fixed file also becomes a shape, and writeShape() deals
    // with both kinds. A picture is linked only if its file exists now and its name has no quote,
    // which would end the field's quoted path; otherwise its data is written.
    if (object->fixed)
        writeShape(*object);
    else if (object->kind == ObjectKind::File)
        writeEmbeddedFile(*object);
    else if (options_.linkPictures && !object->fileName.isEmpty() && QFileInfo(object->fileName).isFile()
             && !object->fileName.contains(QLatin1Char('"')))
        writeLinkedPicture(*object);
    else
        writePicture(pictureBytes(document_, object->data), object->size, object->distances);
}

void Writer::writePicture(const QByteArray &bytes, const QSizeF &size, const std::array<int, 4> &distances,
                          bool withData)
{
    const char *format = pictureFormat(bytes);
    // Bytes of an unknown format write nothing, not even an empty group.
    if (!format)
        return;
    out_ += "{\\pict";
    bool anyDistance = false;
    for (int d : distances)
        anyDistance |= d != 0;
    // One distance other than 0 brings out all four, scaled from twips: 100 becomes 63500.
    if (anyDistance) {
        out_ += "{\\*\\picprop";
        for (int side = 0; side < 4; ++side)
            writeShapeProperty(kDistanceNames[side], distances[std::size_t(side)] * kEmuPerTwip);
        out_ += '}';
    }
    out_ += qstrcmp(format, "png") == 0 ? "\\pngblip" : "\\jpegblip";
    // picw and pich are the pixels in the data, while the goals are the size on the page. Where
    // the object has no size, the pixels stand in: 192 of them make 2880 twips.
    const QSize pixels = pictureSize(bytes);
    writeNumber("picw", pixels.width());
    writeNumber("pich", pixels.height());
    writeNumber("picwgoal", pixelsToTwips(size.width() > 0 ? size.width() : pixels.width()));
    writeNumber("pichgoal", pixelsToTwips(size.height() > 0 ? size.height() : pixels.height()));
    out_ += '\n';
    if (withData)
        writeHex(bytes);
    out_ += '}';
}

void Writer::writeLinkedPicture(const DocumentObject &object)
{
    // The field's result is the picture's size without its data, which is
    // the file's. Readers that do not follow the link show an empty box.
    out_ += "{\\field{\\*\\fldinst INCLUDEPICTURE \"";
    for (QChar ch : QFileInfo(object.fileName).absoluteFilePath()) {
        const char16_t c = ch.unicode();
        if (c == '\\')
            out_ += "\\\\\\\\"; // a backslash doubled for the field, each escaped for RTF
        else if (c == '{' || c == '}') {
            out_ += '\\';
            out_ += char(c);
        } else if (c >= 0x20 && c < 0x80) {
            out_ += char(c);
        } else {
            writeNumber("u", c > 32767 ? int(c) - 65536 : int(c));
            out_ += '?';
        }
    }
    out_ += "\" \\\\d}{\\fldrslt ";
    // The bytes are still needed, because writePicture() reads the format and pixel size from them
    // before it leaves them out.
    writePicture(pictureBytes(document_, object.data), object.size, object.distances, false);
    out_ += "}}";
}

QByteArray Writer::presentation(const DocumentObject &object) const
{
    // Each side is at least 16 pixels, so an object with no size still gets a real image: 5 by 40
    // becomes 16 by 80.
    const QSize pixels = (object.size * kPresentationScale).toSize().expandedTo(QSize(16, 16));
    const QImage image = filePresentation(object.fileName, pixels);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Holds the file twice over: as a package to open, and as a picture in \result for readers to show
// in its place.
void Writer::writeEmbeddedFile(const DocumentObject &object)
{
    out_ += "{\\object\\objemb";
    writeNumber("objw", pixelsToTwips(object.size.width()));
    writeNumber("objh", pixelsToTwips(object.size.height()));
    out_ += "{\\*\\objclass Package}{\\*\\objdata\n";
    writeHex(packageObject(object.fileName, fileBytes(document_, object.data)));
    out_ += "}{\\result ";
    writePicture(presentation(object), object.size, object.distances);
    out_ += "}}";
}

void Writer::writeShapeProperty(const char *name, long long value)
{
    out_ += "{\\sp{\\sn ";
    out_ += name;
    out_ += "}{\\sv ";
    out_ += QByteArray::number(value);
    out_ += "}}";
}

// The object's left and top are already in twips, as they are added to the converted width and
// height without scaling.
void Writer::writeShape(const DocumentObject &object)
{
    const int width = pixelsToTwips(object.size.width());
    const int height = pixelsToTwips(object.size.height());
    out_ += "{\\shp{\\*\\shpinst";
    writeNumber("shpleft", object.left);
    writeNumber("shptop", object.top);
    writeNumber("shpright", object.left + width);
    writeNumber("shpbottom", object.top + height);
    out_ += "\\shpfhdr0";
    out_ += object.xFrom == Origin::Page ? "\\shpbxpage" : "\\shpbxmargin";
    out_ += object.yFrom == Origin::Page ? "\\shpbypage" : object.yFrom == Origin::Margin ? "\\shpbymargin" : "\\shpbypara";
    // Over the text, which flows on beneath it.
    out_ += "\\shpwr3\\shpwrk0\\shpfblwtxt0";
    // The counter gives both the stacking order and the id: the first shape gets 0 and 1025, the
    // next 1 and 1026, so later shapes lie on top.
    writeNumber("shpz", shapes_);
    writeNumber("shplid", 1025 + shapes_);
    ++shapes_;
    out_ += '\n';
    writeShapeProperty("shapeType", 75); // a picture frame
    writeShapeProperty("fBehindDocument", 0);
    // Repeats the origins chosen above as numbers; both forms must name the same origin.
    writeShapeProperty("posrelh", object.xFrom == Origin::Page ? 1 : 0);
    writeShapeProperty("posrelv", object.yFrom == Origin::Page ? 1 : object.yFrom == Origin::Margin ? 0 : 2);
    for (int side = 0; side < 4; ++side) {
        if (object.distances[std::size_t(side)] != 0)
            writeShapeProperty(kDistanceNames[side], object.distances[std::size_t(side)] * kEmuPerTwip);
    }
    out_ += "{\\sp{\\sn pib}{\\sv ";
    // A file has no picture of its own, so one is drawn for it.
    const QByteArray picture = object.kind == ObjectKind::File ? presentation(object)
                                                               : pictureBytes(document_, object.data);
    // No distances are passed, because the shape's own properties above already carry them.
    writePicture(picture, object.size, {});
    out_ += "}}";
    if (object.kind == ObjectKind::File) {
        // Our own: the file itself, which other readers skip, showing its picture.
        out_ += "{\\*\\quilloraobj\n";
        writeHex(packageObject(object.fileName, fileBytes(document_, object.data)));
        out_ += '}';
    }
    out_ += "}}";
}

} // namespace rtf
