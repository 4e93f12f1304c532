#pragma once
// What a document holds besides text: pictures, kept as the bytes of their
// PNG or JPEG file (decoded only to be drawn), and files embedded whole. Each
// sits in the line like a character or is fixed at a place on a page; a fixed
// one is anchored by an invisible character to the paragraph it came with,
// and shows on that paragraph's page.
//
// All of it lives in the character format of one U+FFFC character, so that
// undo, copy and paste and the files carry it like any other text.
#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QTextFormat>

#include <array>
#include <optional>

class QTextCharFormat;
class QTextDocument;

namespace rtf {

// Object types. Pictures in the line keep Qt's own image type.
constexpr int kFileObject = QTextFormat::UserObject + 1;  // an embedded file in the line
constexpr int kFixedObject = QTextFormat::UserObject + 2; // the anchor of a fixed picture or file

enum class ObjectKind { Picture, File };
// What a fixed object's position is measured from.
enum class Origin { Page, Margin, Paragraph };

// The four distances, in the order the image dialog numbers them from 1.
enum Side { kLeft, kTop, kRight, kBottom };

struct DocumentObject {
    ObjectKind kind = ObjectKind::Picture;
    bool fixed = false;
    QString data;     // the resource holding the picture's or the file's bytes
    QString fileName; // a picture's source file (for a link), an embedded file's name
    QSizeF size;      // document pixels, distances not included
    // A fixed object's top left corner, in twips from its origins.
    int left = 0, top = 0;
    Origin xFrom = Origin::Margin, yFrom = Origin::Page;
    // Free space kept between the object and the text, twips, by Side.
    std::array<int, 4> distances{};

    // The format of the object's character.
    QTextCharFormat format() const;
    // The object a character's format holds, if any.
    static std::optional<DocumentObject> from(const QTextFormat &format);

    // The space the object takes in the line, distances included (zero for
    // the anchor of a fixed object).
    QSizeF extent() const;
};

// Pictures and files are kept once per content in the document's resources,
// under names made from their content.
QString addPicture(QTextDocument &document, const QByteArray &pngOrJpeg);
QString addFile(QTextDocument &document, const QByteArray &bytes);

// The picture's PNG or JPEG bytes; a picture held as a decoded image (put
// there by other code) is encoded as PNG. Empty when there is none.
QByteArray pictureBytes(const QTextDocument &document, const QString &name);
QByteArray fileBytes(const QTextDocument &document, const QString &name);

// A fragment carries the names of its pictures but not the pictures: they
// stay resources of the document they came from. Copies from `from` to `to`
// each picture that `scan` shows from position `start` to `end`, whatever
// `from` answers for its name (an editor answers names it lacks with a
// placeholder).
void copyPictures(const QTextDocument &scan, int start, int end, const QTextDocument &from, QTextDocument &to);

// "png", "jpeg" or nullptr, by the bytes' signature.
const char *pictureFormat(const QByteArray &bytes);
// The size in pixels a picture file gives in its header, without decoding it.
QSize pictureSize(const QByteArray &bytes);

// The bytes of any image file Qt can read, as a PNG or JPEG file: kept as
// they are when they are one, converted otherwise (drawings at twice their
// size, so that they stay sharp when zoomed). Empty when it is no image.
QByteArray storablePicture(const QByteArray &bytes, QString *error = nullptr);

// The picture as an image, decoded to `scaled` when given (a JPEG decodes
// far faster at a fraction of its size).
QImage decodePicture(const QByteArray &bytes, QSize scaled = {});

// What an embedded file shows: its kind's icon over its name, in a box of
// `size` pixels. It stands for the file in other programs too.
QImage filePresentation(const QString &fileName, QSize size);
// The size of that box in document pixels.
QSizeF filePresentationSize();

} // namespace rtf
