/*
 * Reads RTF bytes into a text document through a builder, and returns the page setup and warnings.
 * The read loop hands each token to a handler, which acts by the destination of the innermost
 * group on a stack of states. Body text gathers in a run that is flushed when its character state
 * changes or when a paragraph, cell, row or object must follow it. Pictures, shapes, objects and
 * field instructions collect in members and are finished when their group closes. Nothing resets
 * the stack or the closed flag, so a reader serves one document.
 */
#include "Reader.h"
#include "platform/ControlError.h"
#include "platform/FileSystem.h"
#include "FontFace.h"

#include "ControlWords.h"
#include "DocumentObjects.h"
#include "PackageObject.h"
#include "ParagraphProperties.h"
#include "platform/rtf/Hex.h"
#include "PageBounds.h"
#include "Units.h"
#include "tamil/GlyphCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>

namespace rtf {
namespace {

// A hyperlink target is a short text; a field instruction longer than this is
// not one worth keeping whole.
constexpr int kMaxFieldInstruction = 8192;
// Shape property names and values longer than these are none we read.
constexpr int kMaxPropertyName = 64;
constexpr int kMaxPropertyValue = 1024;
// An embedded file larger than this is left to the object's result picture.
constexpr qsizetype kMaxObjectData = 128LL * 1024 * 1024;
// What the linked pictures of one document may take together, as a web
// page's pictures may.
constexpr qint64 kMaxLinkedPictures = 256LL * 1024 * 1024;

// Keeps the first `limit` bytes over repeated calls and drops the rest without a warning. With a
// limit of 64 and 60 bytes held, a piece of 10 adds 4.
void appendBounded(QByteArray &to, std::string_view bytes, qsizetype limit)
{
    const qsizetype room = limit - to.size();
    if (room > 0)
        to.append(bytes.data(), std::min<qsizetype>(room, qsizetype(bytes.size())));
}

// Serves raw bytes in text() and hexByte() as well as whole characters in appendUnicode().
bool isControlByte(char16_t ch) { return ch < 0x20 && ch != '\t'; }

// An indent reaches at most across the widest paper, either way; how much of
// a page it may take is settled once the page is known.
int length(int twips) { return std::clamp(twips, -kMaxPaper, kMaxPaper); }

} // namespace

Reader::Reader(const QTextCursor &cursor, bool replacing, const ReadOptions &options)
    : builder_(cursor), replacing_(replacing), options_(options)
{
    // The builder gets the addresses of row_ and colors_, which the reader goes on changing in
    // place. A new row definition is assigned into row_, so the address stays good.
    builder_.setRowDefinition(&row_);
    builder_.setColors(&colors_);
    // The page is fitted as it stands when the callback runs; paper and margin words read after
    // that are not in what it gets. The lambda holds `this`, so the reader must not move while the
    // builder can call it.
    if (replacing_ && options_.pageBeforeText)
        builder_.setBeforeContent([this] { options_.pageBeforeText(fitted(result_.page)); });
}

// A UTF-8 byte order mark may come first, then blanks and line breaks. Empty or all-blank data
// leaves an empty slice, which fails the test.
bool Reader::hasRtfHeader(const QByteArray &data)
{
    qsizetype i = 0;
    if (data.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return QByteArrayView(data).sliced(i).startsWith("{\\rtf");
}

// Data without the header returns an error before the builder is touched. After that, faults in
// the file become warnings and the text read so far is kept.
ReadResult Reader::read(const QByteArray &data)
{
    if (!hasRtfHeader(data)) {
        result_.error = QStringLiteral("The file is not in Rich Text Format.");
        return result_;
    }
    stack_.reserve(64);
    // This entry lasts for the whole read: groupEnd() never pops the last one, so top() has a
    // state to return at every token.
    stack_.emplace_back(); // the state outside every group

    Tokenizer tokenizer(data);
    // The brace that closes the document's own group ends the loop, so bytes after it are not
    // read.
    while (!documentClosed_) {
        const Token token = tokenizer.next();
        if (token.type == TokenType::End)
            break;
        switch (token.type) {
        case TokenType::GroupStart: groupStart(); break;
        case TokenType::GroupEnd: groupEnd(); break;
        case TokenType::ControlWord: controlWord(token); break;
        case TokenType::ControlSymbol: controlSymbol(token.symbol); break;
        case TokenType::HexByte: hexByte(token.symbol); break;
        case TokenType::Text: text(token.text); break;
        case TokenType::Binary:
            // picture_ needs no null test here: destinationFor() creates it whenever it returns
            // Destination::Picture, and it is given up only when that group closes.
            if (skipNesting_ == 0 && top().destination == Destination::Picture)
                picture_->binary(token.text);
            break;
        case TokenType::End: break;
        }
    }
    if (!documentClosed_)
        warn(QStringLiteral("The file ends before all its groups are closed; it may be cut short."));
    if (tokenizer.binaryTruncated())
        warn(QStringLiteral("Binary data runs past the end of the file."));

    // The last text may still wait in the run and must go in before finish(). The document's own
    // group is left on the stack when it closes, so top() still holds the formats for the last
    // paragraph.
    flushRun();
    builder_.finish(blockFormat(top().para), charFormat(top().chars), replacing_);
    result_.page = fitted(result_.page);
    if (builder_.columnsCapped())
        warn(QStringLiteral("A table row has more than %1 cells; the rest are kept in its last cell.")
                 .arg(DocumentBuilder::kMaxColumns));
    if (builder_.rowsCapped())
        warn(QStringLiteral("A table longer than %1 rows is split into tables of that length.")
                 .arg(DocumentBuilder::kMaxRows));
    return result_;
}

// Each distinct text is reported once, so a hundred unreadable pictures give one line. Texts that
// name a link target differ, and so each target gets its own.
void Reader::warn(const QString &warning)
{
    if (!warned_.contains(warning)) {
        warned_.insert(warning);
        result_.warnings.append(warning);
    }
}

// ---- groups ----

void Reader::groupStart()
{
    fallbackToSkip_ = 0;
    // Groups inside a skipped one are counted, not pushed. In `{\*\foo a{b{c}}}` the count goes 1,
    // 2, 1, 0, and the last brace pops the skipped group itself. The size test exempts the state
    // outside every group.
    if (skipNesting_ > 0 || (top().destination == Destination::Skip && stack_.size() > 1)) {
        ++skipNesting_;
        return;
    }
    // Past the limit groups share the state on top, so a format set in one of them lasts beyond
    // its closing brace. They are still counted, to keep the braces paired.
    if (overflowNesting_ > 0 || int(stack_.size()) >= kMaxDepth) {
        ++overflowNesting_;
        warn(QStringLiteral("Groups are nested more than %1 deep; the deeper ones are read as one.").arg(kMaxDepth));
        return;
    }
    // The new group starts as a copy of its parent, with formats, destination, fallback length and
    // link, and its changes vanish when it is popped. The star is not inherited, as it speaks only
    // of the next word in the group where it stands.
    GroupState copy = top();
    copy.starred = false;
    // Nothing inside a picture is part of its data; only its properties are read.
    if (copy.destination == Destination::Picture)
        copy.destination = Destination::InsidePicture;
    stack_.push_back(copy);
}

// Undoes what the matching groupStart() did. The two counters are never above zero together: while
// overflow groups are open the destination on top cannot become Skip, and while a skipped group is
// open nothing else is counted.
void Reader::groupEnd()
{
    fallbackToSkip_ = 0;
    if (skipNesting_ > 0) {
        --skipNesting_;
        return;
    }
    if (overflowNesting_ > 0) {
        --overflowNesting_;
        return;
    }
    if (stack_.size() <= 1)
        return; // a stray closing brace
    if (stack_.size() == 2) {
        // The document's own group: its state gives the last paragraph's format.
        documentClosed_ = true;
        return;
    }
    // Copied and popped before the destination is ended, because the end handlers need the closed
    // group's state but must find its parent in top(). fieldInstructionEnd() writes the link
    // there.
    const GroupState closed = stack_.back();
    stack_.pop_back();
    // A group with its parent's destination is mere nesting: in `{\*\fldinst {HYPERLINK "a"}}` the
    // inner brace must not finish the instruction. The font table is the exception, as each font
    // may have a group of its own.
    if (closed.destination == Destination::FontTable || closed.destination != top().destination)
        endDestination(closed);
    // A linked picture's field ends: a result with no picture of its own
    // leaves the picture at its own size.
    if (closed.skipFieldResult && !top().skipFieldResult && link_.pending) {
        // Reached on leaving the field group itself, since the groups within it share the flag
        // with their parent. A picture in the result would have cleared `pending` already.
        DocumentObject o;
        o.data = addPicture(*builder_.document(), link_.bytes);
        o.fileName = link_.path;
        // Keeps at least one pixel a side, even if the size cannot be read.
        o.size = QSizeF(pictureSize(link_.bytes)).expandedTo(QSizeF(1, 1));
        link_.pending = false;
        insertObject(o);
    }
}

void Reader::endDestination(const GroupState &closed)
{
    switch (closed.destination) {
    // Cached formats hold font names and colours looked up when they were built, so both tables
    // drop them when a group of theirs ends.
    case Destination::FontTable:
        fonts_.groupEnd();
        forgetFormats();
        break;
    case Destination::ColorTable:
        forgetFormats();
        break;
    case Destination::Picture: pictureEnd(); break;
    case Destination::FieldInstruction: fieldInstructionEnd(); break;
    case Destination::ShapeProperty: propertyEnd(); break;
    case Destination::ShapeInstruction:
        // `taken` keeps the shape from showing twice: the fallback result that follows is then
        // skipped whole. A shape with nothing to show leaves it unset, and its result is read as
        // body text.
        if (shape_ && shape_->showsSomething() && !shape_->taken) {
            insertObject(shape_->object(*builder_.document()));
            shape_->taken = true;
        }
        break;
    // Frees the place for the next shape; while shape_ is set, destinationFor() skips new ones.
    case Destination::Shape: shape_.reset(); break;
    case Destination::ObjectData: objectDataEnd(); break;
    case Destination::Object: objectEnd(); break;
    default:
        break;
    }
}

// The run is flushed first so that text read before the object stays in front of it.
void Reader::insertObject(const DocumentObject &object)
{
    flushRun();
    builder_.object(object.format(), inTable());
}

void Reader::pictureEnd()
{
    if (!picture_)
        return;
    bool placeholder = false;
    const QByteArray bytes = picture_->bytes(&placeholder);
    if (placeholder)
        warn(QStringLiteral("A picture that cannot be shown here is kept as a placeholder."));
    const PictureFor target = pictureFor_;
    // Moved out so that picture_ is empty on every way out from here. The local copy lives on, as
    // its distances and display size are still needed.
    const std::unique_ptr<Picture> picture = std::move(picture_);
    pictureFor_ = PictureFor::Document;
    if (target == PictureFor::Shape) {
        // Given to the shape, which is inserted later when its instruction group closes.
        if (shape_)
            shape_->setPicture(bytes, picture->distances());
        return;
    }
    DocumentObject o;
    o.distances = picture->distances();
    // `pending` is used up by the first picture in the result. A further picture there finds it
    // cleared and goes in with its own bytes.
    if (target == PictureFor::Link && link_.pending) {
        // The linked file's picture, at the size its field's result was shown.
        o.data = addPicture(*builder_.document(), link_.bytes);
        o.fileName = link_.path;
        o.size = picture->displaySize(pictureSize(link_.bytes));
        link_.pending = false;
    } else {
        o.data = addPicture(*builder_.document(), bytes);
        // The placeholder's own few pixels must not decide the size, so an empty size is passed
        // and the measures stated in the file are used instead.
        o.size = picture->displaySize(placeholder ? QSize() : pictureSize(bytes));
    }
    insertObject(o);
}

// Runs at the end of the group that holds both the name and the value. The owner was noted when
// that group opened, because by now the destination no longer tells a shape's property from a
// picture's.
void Reader::propertyEnd()
{
    const QByteArray name = propertyName_.trimmed();
    if (propertiesForPicture_) {
        if (picture_)
            picture_->property(name, propertyValue_);
    } else if (shape_) {
        shape_->property(name, propertyValue_);
    }
    propertyName_.clear();
    propertyValue_.clear();
}

void Reader::objectDataEnd()
{
    QString name;
    QByteArray bytes;
    // Data that was cut short is not parsed, since its end is missing.
    const bool read = !objectDataCut_ && readPackageObject(objectData_, &name, &bytes);
    if (objectDataCut_)
        warn(QStringLiteral("An embedded file too large to keep is shown as its picture only."));
    // Lets go of the raw data, which can reach 128 MB, as soon as the file has been taken out of
    // it. The nibble and the cut mark are reset here too, or one oversized object would spoil the
    // next.
    objectData_ = QByteArray();
    objectNibble_ = -1;
    objectDataCut_ = false;
    if (!read)
        return;
    if (objectDataForShape_) {
        if (shape_)
            shape_->setFile(name, bytes);
    } else if (object_) {
        // Tells destinationFor() to skip the object's result, which would show the same object
        // again.
        object_->understood = true;
        object_->fileName = name;
        object_->bytes = bytes;
    }
}

void Reader::objectEnd()
{
    // Moved out first so that object_ is free for the next object, even on the early return. An
    // object that was not understood adds nothing here, as its result was read as body content.
    const std::unique_ptr<EmbeddedObject> object = std::move(object_);
    if (!object || !object->understood)
        return;
    DocumentObject o;
    o.kind = ObjectKind::File;
    o.data = addFile(*builder_.document(), object->bytes);
    o.fileName = object->fileName;
    // Both sides must be positive, else the standard size is used. The cap of 31680 twips is 22
    // inches.
    o.size = object->width > 0 && object->height > 0
        ? QSizeF(twipsToPixels(std::min(object->width, 31680)), twipsToPixels(std::min(object->height, 31680)))
        : filePresentationSize();
    insertObject(o);
}

void Reader::fieldInstructionEnd()
{
    // Group 1 is a quoted target and group 2 a bare word, and an empty group 1 means group 2 is
    // taken. `HYPERLINK "a b"` gives `a b`, while without the quotes it gives `a`.
    static const QRegularExpression hyperlink(QStringLiteral("^\\s*HYPERLINK\\s+(?:\"([^\"]*)\"|(\\S+))"));
    static const QRegularExpression picture(QStringLiteral("^\\s*INCLUDEPICTURE\\s+(?:\"([^\"]*)\"|(\\S+))"));
    // UTF-8 where a writer gave characters as \uN; else the bytes as written.
    QString instruction = QString::fromUtf8(fieldInstruction_);
    // Bytes that are not valid UTF-8 decode to replacement characters. A lone byte 0xE9, for
    // example, sends the whole instruction through Latin-1 instead.
    if (instruction.contains(QChar::ReplacementCharacter))
        instruction = QString::fromLatin1(fieldInstruction_);
    fieldInstruction_.clear();
    QRegularExpressionMatch match = hyperlink.match(instruction);
    if (match.hasMatch()) {
        // Character states carry an index into links_, not the text. Entries are only ever
        // appended, so an index handed out stays right for the rest of the read.
        links_.append(match.captured(1).isEmpty() ? match.captured(2) : match.captured(1));
        // The field's result, which follows in the same field group, is the link's text.
        top().chars.link = int(links_.size()) - 1;
        return;
    }
    match = picture.match(instruction);
    if (!match.hasMatch())
        return;
    // Field texts double their backslashes.
    QString target = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    // The field text `pics\\a.png` becomes `pics\a.png`.
    target.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    const QByteArray bytes = linkedPicture(target);
    if (bytes.isEmpty())
        return; // the field's result shows what it can
    // Set for one use: either the first picture in the field's result or the closing of the field
    // group puts the linked picture in and clears `pending`. linkedPicture() has already set the
    // path.
    link_.bytes = bytes;
    link_.pending = true;
    // Set on the field group, which the result group then copies. The result opens as
    // LinkedPictureResult, where text is dropped and a picture lends its size.
    top().skipFieldResult = true;
    result_.linkedPictures = true;
}

// Returns empty, with a warning, at each refusal. On success it also sets link_.path, so the
// caller must use the bytes before another link is read.
QByteArray Reader::linkedPicture(const QString &target)
{
    QString path = target.trimmed();
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        path = QUrl(path).toLocalFile();
    if (path.isEmpty() || path.contains(QLatin1String("://"))) {
        // Nothing is fetched from the network on opening a document.
        warn(QStringLiteral("A picture linked to %1 is not fetched.").arg(target));
        return {};
    }
    // Only a file in the document's folder or below is read, as for a web
    // page: a document from anyone must not show (and a save or PDF then
    // carry) a private picture from elsewhere on the disk. A pasted document
    // has no folder, and loads no picture by name.
    const QString file = fileInFolder(path);
    if (file.isEmpty()) {
        warn(QStringLiteral("A picture linked outside the document's folder is not read: %1").arg(target));
        return {};
    }
    // The size is asked first so that a file too large for what is left gets its own warning, not
    // the one for a missing file. The 256 MB are shared by the whole document: with 200 used, a
    // file of 60 is refused.
    qint64 size = 0;
    if (platform::filesystem::kindOf(file, &size) == platform::filesystem::Kind::Regular
        && size > kMaxLinkedPictures - linkedBytes_) {
        warn(QStringLiteral("The linked pictures take more than %1 MB; %2 is not read.")
                 .arg(kMaxLinkedPictures >> 20)
                 .arg(target));
        return {};
    }
    QByteArray read;
    try {
        read = platform::filesystem::readRegularFile(file, kMaxLinkedPictures - linkedBytes_);
    } catch (const platform::ControlError &) {
        warn(QStringLiteral("A linked picture was not found: %1").arg(target));
        return {};
    }
    // Counted as soon as it is read, even if the bytes prove to be no picture. A file linked twice
    // counts twice.
    linkedBytes_ += read.size();
    const QByteArray bytes = storablePicture(read);
    if (bytes.isEmpty()) {
        warn(QStringLiteral("A linked file is no picture: %1").arg(target));
        return {};
    }
    link_.path = file;
    return bytes;
}

// Gives the resolved path of a file inside the document's folder, or an empty string. A file that
// does not exist has no canonical path and so comes back empty as well.
QString Reader::fileInFolder(const QString &path) const
{
    if (options_.folder.isEmpty())
        return {};
    const QFileInfo folder(options_.folder);
    const QString root = folder.canonicalFilePath();
    // A relative target is taken from the document's folder, not from the program's working
    // directory.
    const QFileInfo info = QFileInfo(path).isRelative() ? QFileInfo(QDir(options_.folder), path) : QFileInfo(path);
    // Links and ".." are resolved first: the file itself must lie inside.
    const QString real = info.canonicalFilePath();
    // The slash is part of the comparison so that a neighbour with a longer name fails: under the
    // root `/a/doc`, `/a/doc/x.png` passes and `/a/doc2/x.png` does not.
    if (root.isEmpty() || real.isEmpty() || !real.startsWith(root + QLatin1Char('/')))
        return {};
    return real;
}

// ---- control words ----

void Reader::controlWord(const Token &token)
{
    // Even destination words are ignored in a skipped group, so the state on top stays Skip until
    // the count is back at zero.
    if (skipNesting_ > 0)
        return;
    GroupState &group = top();
    const ControlWord *entry = findControlWord(token.text);
    // The star holds for one word. A known destination is handled below as if unstarred; other
    // words, known or not, turn the whole group into a skipped one.
    if (group.starred) {
        group.starred = false;
        if (!entry || entry->kind != WordKind::Destination) {
            // An optional destination this reader does not know.
            if (overflowNesting_ == 0)
                group.destination = Destination::Skip;
            return;
        }
    }
    if (!entry || group.destination == Destination::Skip)
        return;
    // bodyWord() is also told whether a number was written, because a bare \b and \b0 must be told
    // apart whatever the default is.
    const int parameter = token.hasParameter ? token.parameter : entry->defaultParameter;
    if (entry->kind == WordKind::Destination) {
        // Past the depth limit the state belongs to the outer group too, and a new destination
        // would redirect the rest of that group's content.
        if (overflowNesting_ == 0)
            destinationWord(*entry);
        return;
    }
    switch (group.destination) {
    case Destination::FontTable:
        if (entry->word == Word::Font)
            fonts_.setIndex(parameter);
        else if (entry->word == Word::FontCharset)
            fonts_.setCharset(parameter);
        else if (entry->word == Word::CodePage)
            fonts_.setCodePage(parameter);
        break;
    case Destination::ColorTable:
        if (entry->word == Word::Red)
            colors_.setRed(parameter);
        else if (entry->word == Word::Green)
            colors_.setGreen(parameter);
        else if (entry->word == Word::Blue)
            colors_.setBlue(parameter);
        break;
    case Destination::Picture:
        picture_->controlWord(entry->word, parameter);
        break;
    case Destination::Body:
        bodyWord(*entry, parameter, token.hasParameter);
        break;
    case Destination::ShapeInstruction:
        if (shape_)
            shape_->controlWord(entry->word, parameter);
        break;
    case Destination::FieldInstruction:
        // A file name in a field may hold any character.
        if (entry->word == Word::Unicode) {
            const int value = parameter < 0 ? parameter + 65536 : parameter;
            if (value > 0 && value <= 0xFFFF && fieldInstruction_.size() < kMaxFieldInstruction)
                fieldInstruction_.append(QString(QChar(char16_t(value))).toUtf8());
            fallbackToSkip_ = group.unicodeSkip;
        }
        break;
    case Destination::Object:
        if (object_ && entry->word == Word::ObjectWidth)
            object_->width = parameter;
        else if (object_ && entry->word == Word::ObjectHeight)
            object_->height = parameter;
        break;
    default:
        break;
    }
}

void Reader::destinationWord(const ControlWord &entry)
{
    GroupState &group = top();
    group.destination = destinationFor(entry.word, group);
}

// More than a lookup: it also creates picture_, shape_ and object_ and clears the buffers their
// data goes to, so it must run once for each destination word. `group` is the state on top, and
// its destination is still the old one here.
Destination Reader::destinationFor(Word word, const GroupState &group)
{
    // Which destinations open where; anywhere else a destination is skipped whole.
    switch (group.destination) {
    case Destination::Body:
        switch (word) {
        case Word::FontTable: return Destination::FontTable;
        case Word::ColorTable: return Destination::ColorTable;
        case Word::Picture:
            picture_ = std::make_unique<Picture>();
            pictureFor_ = PictureFor::Document;
            return Destination::Picture;
        case Word::FieldInstruction:
            fieldInstruction_.clear();
            return Destination::FieldInstruction;
        case Word::Field:
            // A field inside another field's result must not take over the outer link or the outer
            // skipping of results.
            top().chars.link = -1;
            top().skipFieldResult = false;
            return Destination::Body;
        case Word::FieldResult:
            return group.skipFieldResult ? Destination::LinkedPictureResult : Destination::Body;
        case Word::Shape:
            if (shape_)
                return Destination::Skip; // shapes inside shapes: the outer one's result shows them
            shape_ = std::make_unique<Shape>();
            return Destination::Shape;
        case Word::Object:
            // An object within an object is skipped, since a new one would replace the one still
            // being read.
            if (object_)
                return Destination::Skip;
            object_ = std::make_unique<EmbeddedObject>();
            return Destination::Object;
        // \shppict, \listtext, \pntext, a \result out of place: their text is body text
        case Word::ShapePicture:
        case Word::ListText:
        case Word::ObjectResult: return Destination::Body;
        default: return Destination::Skip;
        }
    case Destination::Shape:
        if (word == Word::ShapeInstruction)
            return Destination::ShapeInstruction;
        if (word == Word::ShapeResult) // the fallback, for a shape that showed nothing here
            return shape_ && shape_->taken ? Destination::Skip : Destination::Body;
        return Destination::Skip;
    case Destination::ShapeInstruction:
    case Destination::PictureProperties:
        if (word == Word::ShapeProperty) {
            // Noted now, because the group's destination is about to become ShapeProperty for both
            // owners.
            propertiesForPicture_ = group.destination == Destination::PictureProperties;
            propertyName_.clear();
            propertyValue_.clear();
            return Destination::ShapeProperty;
        }
        // The same hex reading serves a shape's own file and an embedded object; the flag tells
        // objectDataEnd() which one gets it.
        if (word == Word::OwnObjectData && group.destination == Destination::ShapeInstruction) {
            objectDataForShape_ = true;
            objectData_.clear();
            objectNibble_ = -1;
            return Destination::ObjectData;
        }
        return Destination::Skip;
    case Destination::ShapeProperty:
        if (word == Word::ShapePropertyName)
            return Destination::ShapePropertyName;
        if (word == Word::ShapePropertyValue)
            return Destination::ShapePropertyValue;
        return Destination::Skip;
    case Destination::ShapePropertyValue:
        // A picture may stand in a property value only for a shape's `pib`. This relies on the
        // name group having come before the value group; with no name yet, the picture is skipped.
        if (word == Word::Picture && !propertiesForPicture_ && shape_ && propertyName_.trimmed() == "pib") {
            picture_ = std::make_unique<Picture>();
            pictureFor_ = PictureFor::Shape;
            return Destination::Picture;
        }
        return Destination::Skip;
    case Destination::InsidePicture:
        return word == Word::PictureProperties ? Destination::PictureProperties : Destination::Skip;
    case Destination::Object:
        if (word == Word::ObjectClass)
            return Destination::ObjectClass;
        if (word == Word::ObjectData) {
            objectDataForShape_ = false;
            objectData_.clear();
            objectNibble_ = -1;
            return Destination::ObjectData;
        }
        // The data group has to come before the result for this to work, as `understood` is set
        // when the data ends.
        if (word == Word::ObjectResult) // the picture that stands for an object not read here
            return object_ && object_->understood ? Destination::Skip : Destination::Body;
        return Destination::Skip;
    case Destination::LinkedPictureResult:
        // Inside the result of a linked picture, the picture found is read for its size and
        // distances; pictureEnd() then puts the linked file's bytes in its place.
        if (word == Word::Picture) {
            picture_ = std::make_unique<Picture>();
            pictureFor_ = PictureFor::Link;
            return Destination::Picture;
        }
        return Destination::Skip;
    default:
        return Destination::Skip;
    }
}

void Reader::bodyWord(const ControlWord &entry, int p, bool hasParameter)
{
    GroupState &group = top();
    CharState &chars = group.chars;
    ParaState &para = group.para;
    if (entry.kind == WordKind::Symbol) {
        if (fallbackToSkip_ > 0)
            --fallbackToSkip_;
        else
            appendUnicode(entry.defaultParameter);
        return;
    }
    // A fallback for \uN is text or \'xx; a control word ends it.
    fallbackToSkip_ = 0;
    // For flags, \b and \b1 switch on and \b0 switches off. Words of other kinds count as on
    // whatever their number.
    const bool on = entry.kind != WordKind::Flag || !hasParameter || p != 0;
    switch (entry.word) {
    case Word::AnsiCodePage: ansiCodePage_ = p; break;
    case Word::DefaultFont: defaultFont_ = p; break;
    // Page measures are stored as written; fitted() brings them into shape before they leave the
    // reader.
    case Word::PaperWidth: result_.page.paperWidth = p; break;
    case Word::PaperHeight: result_.page.paperHeight = p; break;
    case Word::MarginLeft: result_.page.marginLeft = p; break;
    case Word::MarginRight: result_.page.marginRight = p; break;
    case Word::MarginTop: result_.page.marginTop = p; break;
    case Word::MarginBottom: result_.page.marginBottom = p; break;
    case Word::Landscape: result_.page.landscape = true; break;

    // Resolved at once, as the font decides how the bytes that follow are decoded.
    case Word::Font: chars.font = p; resolveFont(chars); break;
    // Counted in half points: a size of zero or less falls back to 24, which is 12 points, and the
    // cap of 3276 is 1638 points.
    case Word::FontSize: chars.halfPoints = p > 0 ? std::min(p, 3276) : 24; break;
    case Word::Bold: chars.bold = on; break;
    case Word::Italic: chars.italic = on; break;
    case Word::Underline: chars.underline = on; break;
    case Word::UnderlineNone: chars.underline = false; break;
    case Word::Strike: chars.strike = on; break;
    case Word::Superscript: chars.vertical = 1; break;
    case Word::Subscript: chars.vertical = -1; break;
    case Word::NoSuperSub: chars.vertical = 0; break;
    case Word::Foreground: chars.foreground = p; break;
    case Word::Background:
    case Word::Highlight: chars.background = p; break;
    case Word::Plain: {
        CharState plain;
        plain.link = chars.link; // \plain inside a hyperlink's text keeps the link
        plain.font = defaultFont_;
        resolveFont(plain);
        chars = plain;
        break;
    }
    case Word::Unicode:
        appendUnicode(p);
        fallbackToSkip_ = group.unicodeSkip;
        break;
    case Word::UnicodeSkip: group.unicodeSkip = std::clamp(p, 0, 16); break;

    case Word::ParagraphDefault: para = ParaState(); break;
    case Word::AlignLeft: para.alignment = 0; break;
    case Word::AlignRight: para.alignment = 1; break;
    case Word::AlignCenter: para.alignment = 2; break;
    case Word::AlignJustify: para.alignment = 3; break;
    // Indents may be negative and are limited both ways, while the spaces and tab positions below
    // start at 0.
    case Word::LeftIndent: para.leftIndent = length(p); break;
    case Word::RightIndent: para.rightIndent = length(p); break;
    case Word::FirstIndent: para.firstIndent = length(p); break;
    case Word::SpaceBefore: para.spaceBefore = std::clamp(p, 0, kMaxPaper); break;
    case Word::SpaceAfter: para.spaceAfter = std::clamp(p, 0, kMaxPaper); break;
    // The sign is kept because blockFormat() reads it: negative means an exact height, positive a
    // minimum or a multiple.
    case Word::LineSpacing: para.lineSpacing = std::clamp(p, -31680, 31680); break;
    case Word::LineMultiple: para.lineMultiple = p != 0; break;
    case Word::KeepTogether: para.keepTogether = on; break;
    case Word::PageBreakBefore: para.pageBreakBefore = on; break;
    case Word::InTable: para.inTable = true; break;
    // Works both ways: level 0 takes the paragraph out of the table and level 1 or more puts it
    // in.
    case Word::NestingLevel: para.nesting = p; para.inTable = p > 0; break;
    // The kind is written ahead of the position, so it is held for the tab position that follows.
    case Word::TabRight: para.nextTabKind = TabKind::Right; break;
    case Word::TabCenter: para.nextTabKind = TabKind::Center; break;
    case Word::TabDecimal: para.nextTabKind = TabKind::Decimal; break;
    case Word::TabPosition: para.addTab(std::clamp(p, 0, kMaxPaper)); break;
    // A bar tab is kept as a plain left stop.
    case Word::TabBar: para.nextTabKind = TabKind::Left; para.addTab(std::clamp(p, 0, kMaxPaper)); break;

    case Word::Tab: appendCharacter('\t'); break;
    case Word::Line: appendCharacter(QChar::LineSeparator); break;
    case Word::Paragraph:
    case Word::Section:
        // The waiting text belongs to the paragraph that ends here, so it goes in first. The same
        // order holds for page breaks, cells and rows below.
        flushRun();
        builder_.paragraph(blockFormat(para), charFormat(chars), inTable());
        break;
    case Word::Page:
        flushRun();
        builder_.pageBreak(blockFormat(para), charFormat(chars), inTable());
        break;
    case Word::Cell:
        flushRun();
        builder_.cell(blockFormat(para), charFormat(chars));
        break;
    case Word::NestedCell:
        // Nested tables are read flat: each nested cell a paragraph of the outer cell.
        flushRun();
        builder_.paragraph(blockFormat(para), charFormat(chars), true);
        break;
    case Word::Row: {
        flushRun();
        // The right edges are copied and row_ is left as it is, so a following row without a
        // definition of its own uses the same cells.
        std::vector<int> rights;
        for (const CellDefinition &cell : row_.cells)
            rights.push_back(cell.right);
        builder_.row(rights);
        break;
    }
    default:
        tableWord(entry.word, p);
        break;
    }
}

void Reader::tableWord(Word word, int p)
{
    // Cell properties are written before the cell's right edge. They gather in `pending` until
    // CellRight passes that edge to endCell().
    CellDefinition &cell = row_.pending;
    // Null when the last border word named a paragraph or row border. The width, colour and style
    // words that follow it are then ignored, not put on a cell.
    BorderSide *border = row_.borderTarget >= 0 ? &cell.borders[std::size_t(row_.borderTarget)] : nullptr;
    switch (word) {
    case Word::RowDefault: row_ = RowDefinition(); break;
    // A row is never wider than the widest paper: the builder gets positions
    // whose differences cannot overflow.
    case Word::CellRight: row_.endCell(std::clamp(p, -kMaxPaper, kMaxPaper)); break;
    case Word::RowLeft: row_.left = std::clamp(p, -kMaxPaper, kMaxPaper); break;
    // Negative gaps and paddings become 0. The padding units are stored as written.
    case Word::RowGap: row_.gap = std::max(0, p); break;
    case Word::RowPaddingLeft: row_.padding[kLeft] = std::max(0, p); break;
    case Word::RowPaddingTop: row_.padding[kTop] = std::max(0, p); break;
    case Word::RowPaddingRight: row_.padding[kRight] = std::max(0, p); break;
    case Word::RowPaddingBottom: row_.padding[kBottom] = std::max(0, p); break;
    case Word::RowPaddingUnitLeft: row_.paddingUnit[kLeft] = p; break;
    case Word::RowPaddingUnitTop: row_.paddingUnit[kTop] = p; break;
    case Word::RowPaddingUnitRight: row_.paddingUnit[kRight] = p; break;
    case Word::RowPaddingUnitBottom: row_.paddingUnit[kBottom] = p; break;
    case Word::CellBorderLeft: row_.borderTarget = kLeft; break;
    case Word::CellBorderTop: row_.borderTarget = kTop; break;
    case Word::CellBorderRight: row_.borderTarget = kRight; break;
    case Word::CellBorderBottom: row_.borderTarget = kBottom; break;
    case Word::OtherBorder: row_.borderTarget = -1; break; // paragraph and row borders are not kept
    case Word::BorderOn:
        if (border)
            border->on = true;
        break;
    case Word::BorderNone:
        if (border)
            border->on = false;
        break;
    case Word::BorderWidth:
        // At most 1440 twips, which is one inch.
        if (border)
            border->width = std::clamp(p, 0, 1440);
        break;
    case Word::BorderColor:
        if (border)
            border->color = std::max(0, p);
        break;
    case Word::CellShading: cell.shading = std::max(0, p); break;
    case Word::CellMergeFirst: cell.mergeFirst = true; break;
    case Word::CellMergeNext: cell.mergeNext = true; break;
    case Word::CellVerticalFirst: cell.verticalFirst = true; break;
    case Word::CellVerticalNext: cell.verticalNext = true; break;
    default: break;
    }
}

void Reader::controlSymbol(unsigned char symbol)
{
    if (skipNesting_ > 0)
        return;
    GroupState &group = top();
    if (symbol == '*') {
        // Acted on by the next control word, in controlWord().
        group.starred = true;
        return;
    }
    const bool literal = symbol == '\\' || symbol == '{' || symbol == '}';
    switch (group.destination) {
    case Destination::Body:
        // A backslash before a line feed is another way to write a paragraph end, and like one it
        // ends any fallback.
        if (symbol == '\n') {
            fallbackToSkip_ = 0;
            flushRun();
            builder_.paragraph(blockFormat(group.para), charFormat(group.chars), inTable());
            return;
        }
        // A symbol counts as one character of the fallback, whatever it stands for.
        if (fallbackToSkip_ > 0) {
            --fallbackToSkip_;
            return;
        }
        if (literal) {
            const char c = char(symbol);
            // An escaped brace or backslash is added as a byte, so it is decoded with its
            // neighbours in the run's code page.
            appendBytes(std::string_view(&c, 1));
        } else if (symbol == '~') {
            appendCharacter(0x00A0); // also glyph byte 0xA0
        } else if (symbol == '-') {
            appendCharacter(0x00AD); // also glyph byte 0xAD
        } else if (symbol == '_') {
            // A glyph font has no non-breaking hyphen; its hyphen is the nearest.
            beginRun();
            // beginRun() has just brought runState_ up to the current font. Without it the test
            // could see the font of the run before.
            appendCharacter(runState_.glyph ? char16_t('-') : char16_t(0x2011));
        }
        break;
    case Destination::FontTable:
        if (literal) {
            const char c = char(symbol);
            fonts_.text(std::string_view(&c, 1));
        }
        break;
    case Destination::FieldInstruction:
        if (literal && fieldInstruction_.size() < kMaxFieldInstruction)
            fieldInstruction_.append(char(symbol));
        break;
    default:
        break;
    }
}

// ---- text ----

void Reader::text(std::string_view bytes)
{
    // No test for skipped groups is needed: while they are counted the state on top is Skip, which
    // falls to the default case.
    switch (top().destination) {
    case Destination::Body: {
        if (fallbackToSkip_ > 0) {
            // The fallback is counted in bytes. If it is longer than this piece of text, what
            // remains is taken from the next one.
            const std::size_t skipped = std::min<std::size_t>(std::size_t(fallbackToSkip_), bytes.size());
            bytes.remove_prefix(skipped);
            fallbackToSkip_ -= int(skipped);
        }
        // Literal control characters other than tab carry nothing in RTF text.
        std::size_t start = 0;
        // The stretches between control bytes are added whole: `ab`, byte 0x01, `cd` gives two
        // pieces, `ab` and `cd`.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (isControlByte(static_cast<unsigned char>(bytes[i]))) {
                if (i > start)
                    appendBytes(bytes.substr(start, i - start));
                start = i + 1;
            }
        }
        if (start < bytes.size())
            appendBytes(bytes.substr(start));
        break;
    }
    case Destination::FontTable: fonts_.text(bytes); break;
    case Destination::ColorTable: colors_.text(bytes); break;
    case Destination::Picture: picture_->hexText(bytes); break;
    case Destination::ShapePropertyName: appendBounded(propertyName_, bytes, kMaxPropertyName); break;
    case Destination::ShapePropertyValue: appendBounded(propertyValue_, bytes, kMaxPropertyValue); break;
    case Destination::ObjectClass:
        if (object_)
            appendBounded(object_->className, bytes, kMaxPropertyName);
        break;
    case Destination::ObjectData:
        for (char c : bytes) {
            const int v = hexValue(c);
            if (v < 0)
                continue;
            // The first digit of a pair waits in objectNibble_, which outlives this call, because
            // a pair may be split over two tokens.
            if (objectNibble_ < 0) {
                objectNibble_ = v;
            } else if (objectData_.size() < kMaxObjectData) {
                objectData_.append(char(objectNibble_ * 16 + v));
                objectNibble_ = -1;
            } else {
                // Over the limit the bytes are no longer stored, and the mark makes
                // objectDataEnd() give up the file as a whole.
                objectDataCut_ = true;
                objectNibble_ = -1;
            }
        }
        break;
    case Destination::FieldInstruction:
        if (fallbackToSkip_ > 0) {
            const std::size_t skipped = std::min<std::size_t>(std::size_t(fallbackToSkip_), bytes.size());
            bytes.remove_prefix(skipped);
            fallbackToSkip_ -= int(skipped);
        }
        if (fieldInstruction_.size() < kMaxFieldInstruction)
            fieldInstruction_.append(bytes.data(), qsizetype(std::min<std::size_t>(bytes.size(), kMaxFieldInstruction)));
        break;
    default: break; // the other destinations hold no text
    }
}

// A byte written as \'xx counts as one character of a fallback. In picture and object data it is
// ignored, as those are read from plain hex text.
void Reader::hexByte(unsigned char byte)
{
    if (skipNesting_ > 0)
        return;
    const char c = char(byte);
    switch (top().destination) {
    case Destination::Body:
        if (fallbackToSkip_ > 0) {
            --fallbackToSkip_;
            return;
        }
        if (!isControlByte(byte))
            appendBytes(std::string_view(&c, 1));
        break;
    case Destination::FontTable: fonts_.text(std::string_view(&c, 1)); break;
    case Destination::FieldInstruction:
        if (fieldInstruction_.size() < kMaxFieldInstruction)
            fieldInstruction_.append(c);
        break;
    default: break;
    }
}

// Copies what decoding needs from the font table into the state, so a state must be resolved again
// to see a later change of the table. A code page of 0 means the font gives none, and the
// document's is used.
void Reader::resolveFont(CharState &chars)
{
    if (chars.font < 0)
        chars.font = defaultFont_;
    const FontInfo *font = fonts_.find(chars.font);
    chars.glyph = font && font->glyph;
    chars.codePage = font ? font->codePage : 0;
}

void Reader::beginRun()
{
    CharState &chars = top().chars;
    // Resolved only at the first text, when the default font and the font table have had their
    // chance to be read.
    if (chars.font < 0)
        resolveFont(chars);
    // The flush must come before the assignment, because it decodes and formats the old text by
    // runState_.
    if (chars != runState_) {
        flushRun();
        runState_ = chars;
    }
}

// Bytes wait undecoded until the run ends or a ready character comes. A character of two bytes
// that arrives in two tokens is therefore still decoded in one piece.
void Reader::appendBytes(std::string_view bytes)
{
    beginRun();
    runBytes_.append(bytes.data(), qsizetype(bytes.size()));
}

void Reader::appendCharacter(char16_t ch)
{
    beginRun();
    // Waiting bytes come before this character in the file, so they have to be decoded into the
    // text first.
    decodePendingBytes();
    runText_.append(QChar(ch));
}

void Reader::appendUnicode(int value)
{
    // Values above 32767 are written as negative numbers: -3913 becomes 61623, or 0xF0B7, which in
    // a glyph font is the byte 0xB7. Zero and numbers out of range after this step are dropped.
    if (value < 0)
        value += 65536;
    if (value <= 0 || value > 0xFFFF)
        return;
    beginRun();
    char16_t ch = char16_t(value);
    if (runState_.glyph) {
        // Tools that read a glyph font as a symbol font write its bytes as
        // U+F0xx; others write the C1 controls for the bytes 0x80..0x9F.
        if (ch >= 0xF000 && ch <= 0xF0FF)
            ch = tamil::glyphToChar(std::uint8_t(ch & 0xFF)).unicode();
        else if (ch >= 0x80 && ch <= 0x9F)
            ch = tamil::glyphToChar(std::uint8_t(ch)).unicode();
    }
    // Tested after the glyph mapping, so that it judges the character that will really be added.
    if (isControlByte(ch))
        return;
    appendCharacter(ch);
}

void Reader::decodePendingBytes()
{
    if (runBytes_.isEmpty())
        return;
    // A glyph font is read as 1252 whatever code page it names. Other fonts use their own page, or
    // the document's if they have none.
    const int codePage = runState_.glyph ? 1252 : runState_.codePage ? runState_.codePage : ansiCodePage_;
    if (!decoders_.decode(codePage, std::string_view(runBytes_.constData(), std::size_t(runBytes_.size())), runText_))
        warn(QStringLiteral("Code page %1 is not known here; its text was read as Windows-1252.").arg(codePage));
    // Resizing to zero, unlike clear(), can keep the memory for the next run.
    runBytes_.resize(0);
}

// Sends the run with the state it began under, not the one on top, since a change of state is
// often the reason for the flush. An empty run sends nothing, so extra calls do no harm.
void Reader::flushRun()
{
    decodePendingBytes();
    if (runText_.isEmpty())
        return;
    builder_.text(runText_, charFormat(runState_), inTable());
    runText_.resize(0);
}

bool Reader::inTable() const
{
    return stack_.back().para.inTable;
}

// ---- formats ----

QTextCharFormat Reader::charFormat(const CharState &chars) const
{
    // Building a format is costly next to comparing states, so recent ones are kept in a small
    // ring and a miss overwrites the slots in turn. A cached format stays right only while the
    // font and colour tables do; see forgetFormats().
    for (const CachedFormat &cached : formatCache_) {
        if (cached.valid && cached.state == chars)
            return cached.format;
    }
    CachedFormat &slot = formatCache_[nextCacheSlot_++ % formatCache_.size()];
    slot.state = chars;
    slot.format = buildCharFormat(chars);
    slot.valid = true;
    return slot.format;
}

void Reader::forgetFormats()
{
    for (CachedFormat &cached : formatCache_)
        cached.valid = false;
}

// Sets only what differs from plain text, and leaves out a font name or colour the tables do not
// have. Whatever it reads besides `chars` must drop the cache when it changes.
QTextCharFormat Reader::buildCharFormat(const CharState &chars) const
{
    QTextCharFormat format;
    if (const FontInfo *font = fonts_.find(chars.font); font && !font->name.isEmpty())
        setFontFace(format, font->name);
    // Half points may be odd: 25 gives 12.5 points.
    format.setFontPointSize(chars.halfPoints / 2.0);
    if (chars.bold)
        format.setFontWeight(QFont::Bold);
    if (chars.italic)
        format.setFontItalic(true);
    if (chars.underline)
        format.setFontUnderline(true);
    if (chars.strike)
        format.setFontStrikeOut(true);
    if (chars.vertical)
        format.setVerticalAlignment(chars.vertical > 0 ? QTextCharFormat::AlignSuperScript
                                                       : QTextCharFormat::AlignSubScript);
    if (const QColor color = colors_.at(chars.foreground); color.isValid())
        format.setForeground(color);
    // Colour 0 sets no background at all, whatever the table holds there.
    if (chars.background > 0) {
        if (const QColor color = colors_.at(chars.background); color.isValid())
            format.setBackground(color);
    }
    // An index of -1 means no link.
    if (chars.link >= 0 && chars.link < links_.size()) {
        format.setAnchor(true);
        format.setAnchorHref(links_.at(chars.link));
    }
    return format;
}

QTextBlockFormat Reader::blockFormat(const ParaState &para) const
{
    QTextBlockFormat format;
    // The order must match the numbers bodyWord() stores, from 0 for left to 3 for justified.
    static constexpr Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                                    Qt::AlignJustify};
    format.setAlignment(kAlignments[para.alignment]);
    format.setLeftMargin(twipsToPixels(para.leftIndent));
    format.setRightMargin(twipsToPixels(para.rightIndent));
    format.setTextIndent(twipsToPixels(para.firstIndent));
    format.setTopMargin(twipsToPixels(para.spaceBefore));
    format.setBottomMargin(twipsToPixels(para.spaceAfter));
    // A multiple is counted in 240ths of a line, so 360 gives 150 percent. A spacing of 0 sets no
    // line height.
    if (para.lineSpacing > 0 && para.lineMultiple)
        format.setLineHeight(para.lineSpacing * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
    else if (para.lineSpacing < 0) // exactly this high
        format.setLineHeight(twipsToPixels(-para.lineSpacing), QTextBlockFormat::FixedHeight);
    else if (para.lineSpacing > 0) // at least this high
        format.setLineHeight(twipsToPixels(para.lineSpacing), QTextBlockFormat::MinimumHeight);
    if (para.keepTogether)
        setKeepLinesTogether(format, true);
    if (para.pageBreakBefore)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (para.tabCount > 0) {
        QList<QTextOption::Tab> tabs;
        for (int i = 0; i < para.tabCount; ++i) {
            const TabStop &stop = para.tabs[std::size_t(i)];
            // RTF places stops from the margin, Qt from the left indent; a stop
            // at or before the indent is one Qt's lines never reach.
            if (stop.position <= para.leftIndent)
                continue;
            // With an indent of 720 twips, a stop at 1440 lands 720 twips from the indent.
            const qreal position = twipsToPixels(stop.position - para.leftIndent);
            switch (stop.kind) {
            case TabKind::Left: tabs.append(QTextOption::Tab(position, QTextOption::LeftTab)); break;
            case TabKind::Right: tabs.append(QTextOption::Tab(position, QTextOption::RightTab)); break;
            case TabKind::Center: tabs.append(QTextOption::Tab(position, QTextOption::CenterTab)); break;
            case TabKind::Decimal:
                tabs.append(QTextOption::Tab(position, QTextOption::DelimiterTab, QLatin1Char('.')));
                break;
            }
        }
        // The list may be empty although stops were defined, when all of them lie at or before the
        // indent.
        if (!tabs.isEmpty())
            format.setTabPositions(tabs);
    }
    return format;
}

} // namespace rtf
