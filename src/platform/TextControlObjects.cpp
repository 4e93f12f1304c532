// Pictures and embedded files in the text control: inserting them in the
// line or fixed on a page, their distances from the text, the display and
// saving options, opening an embedded file, and copying them with the text.
#include "platform/TextControl.h"

#include "platform/CommonDialog.h"
#include "platform/ControlError.h"
#include "platform/DocumentFiles.h"
#include "platform/EmbeddedFileOpen.h"
#include "platform/Messages.h"
#include "platform/ObjectPainter.h"
#include "platform/layout/ParagraphText.h"
#include "platform/rtf/DocumentObjects.h"
#include "platform/rtf/Units.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {
namespace {

const QString kInvalidValue = QStringLiteral("Invalid property value");
// Copies within and between documents carry their objects as our own RTF.
const QString kObjectsMime = QStringLiteral("application/x-quillora-rtf");

// An object's character carries the font at the caret: the caret beside it
// then reads as being in that text's language, and typing goes on in it.
QTextCharFormat inTypingFont(QTextCharFormat object, const QTextCharFormat &here)
{
    for (int property : {int(QTextFormat::FontFamilies), int(QTextFormat::FontFamily), int(QTextFormat::FontPointSize),
                         int(QTextFormat::ForegroundBrush)}) {
        if (here.hasProperty(property))
            object.setProperty(property, here.property(property));
    }
    return object;
}

// Files larger than these are refused, not read into the document.
constexpr qint64 kMaxPictureFile = 256LL * 1024 * 1024;
constexpr qint64 kMaxEmbeddedFile = 64LL * 1024 * 1024;

// The picture formats the file dialog offers, where Qt reads them here.
struct PictureFormat {
    const char *reader;
    const char *description;
    const char *patterns;
};
constexpr PictureFormat kPictureFormats[] = {
    {"png", "PNG Pictures", "*.png"},
    {"jpeg", "JPEG Pictures", "*.jpg;*.jpeg;*.jpe;*.jfif"},
    {"bmp", "Windows Bitmaps", "*.bmp;*.dib"},
    {"gif", "GIF Pictures", "*.gif"},
    {"svg", "SVG Drawings", "*.svg;*.svgz"},
    {"tiff", "TIFF Pictures", "*.tif;*.tiff"},
    {"webp", "WebP Pictures", "*.webp"},
    {"ico", "Icons", "*.ico"},
};

QByteArray readLimited(const QString &path, qint64 limit)
{
    const QFileInfo info(path);
    if (info.exists() && info.isFile() && info.size() > limit)
        throw ControlError(kFileAccess, QStringLiteral("%1 is larger than the %2 MB a document takes")
                                            .arg(info.fileName())
                                            .arg(limit / (1024 * 1024)));
    return documents::readFile(path, limit); // a regular file only: never a device or a pipe
}

QSizeF fitted(QSizeF size, const QSizeF &room)
{
    if (size.width() > room.width() || size.height() > room.height())
        size.scale(room, Qt::KeepAspectRatio);
    return size;
}

} // namespace

QString TextControl::ImageFilters() const
{
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    QStringList all;
    QString each;
    for (const PictureFormat &f : kPictureFormats) {
        if (!readable.contains(QByteArray(f.reader)))
            continue;
        all << QString::fromLatin1(f.patterns);
        each += QStringLiteral("%1 (%2)|%2|").arg(QLatin1String(f.description), QLatin1String(f.patterns));
    }
    const QString patterns = all.join(QLatin1Char(';'));
    return QStringLiteral("All Pictures (%1)|%1|").arg(patterns) + each;
}

int TextControl::ScrollPosY() const
{
    const PageGeometry g = geometry();
    const double y = verticalScrollBar()->value();
    if (!g.pageView)
        return rtf::pixelsToTwips(std::max(0.0, (y - PageGeometry::kContinuousInset) / g.scale));
    const int page = g.pageAt(y);
    const double within = std::clamp((y - g.pageTop(page)) / g.scale, 0.0, g.pageHeight);
    return page * page_.paperHeight + rtf::pixelsToTwips(within);
}

QTextCharFormat TextControl::formatOfCharAt(int position) const
{
    QTextCursor c(document());
    c.setPosition(std::clamp(position + 1, 0, textLength()));
    return c.charFormat();
}

rtf::DocumentObject TextControl::makeObject(int kind, const QString &file, int scaleX, int scaleY)
{
    if (scaleX <= 0 || scaleY <= 0 || scaleX > 10000 || scaleY > 10000 || (kind != 0 && kind != 1))
        throw ControlError(kInvalidProperty, kInvalidValue);
    rtf::DocumentObject object;
    QSizeF natural;
    if (kind == 0) {
        const QByteArray bytes = readLimited(file, kMaxPictureFile);
        QString why;
        const QByteArray stored = rtf::storablePicture(bytes, &why);
        if (stored.isEmpty())
            throw ControlError(kInvalidPicture, QStringLiteral("Invalid picture (%1)").arg(why));
        object.data = rtf::addPicture(*document(), stored);
        object.fileName = QFileInfo(file).absoluteFilePath();
        natural = rtf::pictureSize(bytes); // a drawing's own size, not the one it was rendered at
        if (natural.isEmpty())
            natural = rtf::pictureSize(stored);
    } else {
        QString path = file;
        if (path.isEmpty()) {
            // The control's own question: which file becomes the object.
            CommonDialog which(this);
            which.DialogTitle = QStringLiteral("Insert Object");
            which.Filter = QStringLiteral("All Files (*)|*");
            which.FilterIndex = 1;
            which.CancelError = true;
            which.ShowOpen(); // throws 32755 on cancel
            path = which.FileName;
        }
        const QByteArray bytes = readLimited(path, kMaxEmbeddedFile);
        object.kind = rtf::ObjectKind::File;
        object.data = rtf::addFile(*document(), bytes);
        object.fileName = QFileInfo(path).fileName();
        natural = rtf::filePresentationSize();
    }
    const PageGeometry page = PageGeometry::fromTwips(true, 100, page_.paperWidth, page_.paperHeight,
                                                      page_.marginLeft, page_.marginTop, page_.marginRight,
                                                      page_.marginBottom);
    const QSizeF scaled(natural.width() * scaleX / 100.0, natural.height() * scaleY / 100.0);
    // A photo is thousands of pixels across: it comes in no larger than the page's text.
    object.size = fitted(scaled.expandedTo(QSizeF(1, 1)), QSizeF(page.textWidth(), page.textHeight()));
    return object;
}

void TextControl::ObjectInsertAsChar(int kind, const QString &file, int position, int scaleX, int scaleY, int, int)
{
    if (position < -1 || position > textLength())
        throw ControlError(kInvalidCall, QStringLiteral("Invalid procedure call or argument"));
    const rtf::DocumentObject object = makeObject(kind, file, scaleX, scaleY);
    QTextCursor c = textCursor();
    if (position >= 0) {
        c = QTextCursor(document());
        c.setPosition(position);
    }
    c.insertText(QString(QChar::ObjectReplacementCharacter), inTypingFont(object.format(), c.charFormat()));
    if (position < 0)
        setTextCursor(c);
}

void TextControl::ObjectInsertFixed(int kind, const QString &file, int x, int y, int scaleX, int scaleY, int, int,
                                    int, int, int, int, int, int)
{
    rtf::DocumentObject object = makeObject(kind, file, scaleX, scaleY);
    object.fixed = true;
    object.xFrom = rtf::Origin::Margin;
    object.left = x;
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    const PageGeometry g = geometry();
    int anchor = 0;
    int page = 0;
    if (g.pageView) {
        page = std::clamp(y / std::max(1, page_.paperHeight), 0, g.pages() - 1);
        object.yFrom = rtf::Origin::Page;
        object.top = std::clamp(y - page * page_.paperHeight, 0, page_.paperHeight - 1);
        // The first paragraph that starts on the page holds the anchor.
        const double top = g.pageStart(page), bottom = g.pageEnd(page);
        const int first = layout->hitTest(QPointF(0, top + 0.5), Qt::FuzzyHit);
        const QTextBlock firstBlock = document()->findBlock(std::max(0, first));
        anchor = -1;
        for (QTextBlock b = firstBlock; b.isValid(); b = b.next()) {
            const double blockTop = layout->blockBoundingRect(b).top();
            if (blockTop >= bottom)
                break;
            if (blockTop >= top - 0.01) {
                anchor = b.position();
                break;
            }
        }
        if (anchor < 0) {
            // The whole page is inside one paragraph: after the first
            // character of its first line, where an anchor cannot slip back
            // to the line before.
            const QTextLine line = firstBlock.layout()->lineForTextPosition(first - firstBlock.position());
            anchor = firstBlock.position() + (line.isValid() ? line.textStart() : 0)
                + (line.isValid() && line.textLength() > 1 ? 1 : 0);
        }
    } else {
        const double documentY = std::max(0.0, rtf::twipsToPixels(y));
        const QTextBlock block = document()->findBlock(std::max(0, layout->hitTest(QPointF(0, documentY), Qt::FuzzyHit)));
        anchor = block.position();
        object.yFrom = rtf::Origin::Paragraph;
        object.top = rtf::pixelsToTwips(documentY - layout->blockBoundingRect(block).top());
    }
    QTextCursor c(document());
    c.setPosition(anchor);
    c.beginEditBlock();
    c.insertText(QString(QChar::ObjectReplacementCharacter), inTypingFont(object.format(), c.charFormat()));
    mayHaveFixed_ = true;
    if (g.pageView) {
        // Measured from its anchor's page, so that it shows on the page asked for.
        const int anchorPage = pageOfPosition(anchor);
        if (anchorPage != page) {
            object.top += (page - anchorPage) * page_.paperHeight;
            c.setPosition(anchor);
            c.setPosition(anchor + 1, QTextCursor::KeepAnchor);
            c.setCharFormat(object.format());
        }
    }
    c.endEditBlock();
    viewport()->update();
}

int TextControl::selectedObject() const
{
    const QTextCursor c = textCursor();
    if (c.selectionEnd() - c.selectionStart() != 1)
        return -1;
    const int position = c.selectionStart();
    if (document()->characterAt(position) != QChar::ObjectReplacementCharacter)
        return -1;
    return rtf::DocumentObject::from(formatOfCharAt(position)) ? position : -1;
}

void TextControl::replaceObject(int position, const rtf::DocumentObject &object)
{
    QTextCursor c(document());
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    c.setCharFormat(object.format());
    if (object.fixed)
        viewport()->update();
}

int TextControl::ObjectDistance(int side) const
{
    const int position = selectedObject();
    if (position < 0)
        throw ControlError(kObjectNotSet, QStringLiteral("No object is selected"));
    if (side < 1 || side > 4)
        throw ControlError(kInvalidProperty, kInvalidValue);
    return rtf::DocumentObject::from(formatOfCharAt(position))->distances[std::size_t(side - 1)];
}

void TextControl::SetObjectDistance(int side, int twips)
{
    const int position = selectedObject();
    if (position < 0)
        throw ControlError(kObjectNotSet, QStringLiteral("No object is selected"));
    if (side < 1 || side > 4 || twips < 0 || twips > 32767)
        throw ControlError(kInvalidProperty, kInvalidValue);
    rtf::DocumentObject object = *rtf::DocumentObject::from(formatOfCharAt(position));
    if (object.distances[std::size_t(side - 1)] == twips)
        return;
    object.distances[std::size_t(side - 1)] = twips;
    replaceObject(position, object);
}

int TextControl::FastDisplay() const
{
    return objects_->fastDisplay() ? 1 : 0;
}

void TextControl::SetFastDisplay(int on)
{
    if (on != 0 && on != 1)
        throw ControlError(kInvalidProperty, kInvalidValue);
    objects_->setFastDisplay(on == 1, viewport());
    viewport()->update();
}

void TextControl::SetSaveAsData(int on)
{
    if (on != 0 && on != 1)
        throw ControlError(kInvalidProperty, kInvalidValue);
    saveAsData_ = on;
}

void TextControl::OpenObject(int position)
{
    if (position < 0 || position >= textLength())
        return;
    const std::optional<rtf::DocumentObject> object = rtf::DocumentObject::from(formatOfCharAt(position));
    if (!object || object->kind != rtf::ObjectKind::File)
        return;
    const QByteArray bytes = rtf::fileBytes(*document(), object->data);
    const QString name = object->fileName.isEmpty() ? QStringLiteral("object") : embeddedFileName(object->fileName);
    if (isRunnableFile(name, bytes)) {
        MsgBox(QStringLiteral("\"%1\" is a program or launcher. Programs are not run from a document.").arg(name),
               MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    if (MsgBox(QStringLiteral("Open \"%1\" with the program this desktop uses for such files?").arg(name),
               MsgButtons::YesNo, MsgIcon::Question)
        != MsgResult::Yes)
        return;
    QString error;
    if (!openEmbeddedFile(name, bytes, &error))
        MsgBox(QStringLiteral("Cannot open \"%1\": %2.").arg(name, error), MsgButtons::OK, MsgIcon::Exclamation);
}

void TextControl::noteObjectsAdded(int from, int to)
{
    if (mayHaveFixed_)
        return;
    // Only the stretch that changed is looked at: a key in a long paragraph
    // must not walk the whole paragraph.
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        const int textLength = block.length() - 1;
        const int start = std::clamp(from - block.position(), 0, textLength);
        const int end = std::clamp(to - block.position(), 0, textLength);
        if (end > start && layout::holdsObject(block, start, end, rtf::kFixedObject)) {
            mayHaveFixed_ = true;
            return;
        }
    }
}

// Objects travel as RTF, which holds their data; HTML would name them only.
void TextControl::addObjectsToMimeData(QMimeData &data) const
{
    const QTextCursor c = textCursor();
    if (!c.selectedText().contains(QChar::ObjectReplacementCharacter))
        return;
    QTextDocument copy;
    copy.setDefaultFont(document()->defaultFont());
    QTextCursor into(&copy);
    into.insertFragment(c.selection());
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const std::optional<rtf::DocumentObject> object = rtf::DocumentObject::from(it.fragment().charFormat());
            if (!object)
                continue;
            const auto type = object->kind == rtf::ObjectKind::File ? QTextDocument::UserResource
                                                                    : QTextDocument::ImageResource;
            copy.addResource(type, QUrl(object->data), document()->resource(type, QUrl(object->data)));
        }
    }
    const QByteArray rtf = rtf::write(copy, page_);
    data.setData(kObjectsMime, rtf);
    data.setData(QStringLiteral("text/rtf"), rtf);
}

bool TextControl::pasteObjects(const QMimeData &source)
{
    if (!source.hasFormat(kObjectsMime))
        return false;
    QTextCursor c = textCursor();
    if (!rtf::insert(source.data(kObjectsMime), c).error.isEmpty())
        return false;
    setTextCursor(c);
    ensureCursorVisible();
    return true;
}

} // namespace platform
