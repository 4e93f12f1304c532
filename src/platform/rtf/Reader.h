#pragma once
// Reads RTF tokens into a document: a stack of group states, the small
// destination handlers, and runs of text handed to the DocumentBuilder.
#include "Charsets.h"
#include "ColorTable.h"
#include "DocumentBuilder.h"
#include "FontTable.h"
#include "Picture.h"
#include "ReaderState.h"
#include "Rtf.h"
#include "Shape.h"
#include "TableDefinition.h"
#include "Tokenizer.h"

#include <QSet>
#include <array>
#include <memory>
#include <vector>

namespace rtf {

struct ControlWord;

class Reader {
public:
    // Groups nested deeper than this are read as if they were not groups.
    static constexpr int kMaxDepth = 10000;

    // `replacing` says the cursor stands in an empty document that the file
    // replaces, so the last paragraph's formats belong to the file.
    Reader(const QTextCursor &cursor, bool replacing, const ReadOptions &options = {});

    ReadResult read(const QByteArray &data);
    static bool hasRtfHeader(const QByteArray &data);

private:
    GroupState &top() { return stack_.back(); }

    void groupStart();
    void groupEnd();
    void endDestination(const GroupState &closed);
    void controlWord(const Token &token);
    void controlSymbol(unsigned char symbol);
    void bodyWord(const ControlWord &entry, int parameter, bool hasParameter);
    void destinationWord(const ControlWord &entry);
    // The destination a destination word opens inside `current`.
    Destination destinationFor(Word word, const GroupState &group);
    void tableWord(Word word, int parameter);
    void shapeWord(Word word, int parameter);
    void propertyEnd();
    void pictureEnd();
    void objectDataEnd();
    void objectEnd();
    void fieldInstructionEnd();
    // The bytes of a picture a field links to, or empty after a warning.
    QByteArray linkedPicture(const QString &target);
    // The file a linked picture's name leads to, when it lies in the
    // document's folder or below; else empty.
    QString fileInFolder(const QString &path) const;
    void insertObject(const DocumentObject &object);
    void text(std::string_view bytes);
    void hexByte(unsigned char byte);

    void resolveFont(CharState &chars);
    void beginRun();
    void appendBytes(std::string_view bytes);
    void appendCharacter(char16_t ch);
    void appendUnicode(int value);
    void decodePendingBytes();
    void flushRun();
    bool inTable() const;

    QTextCharFormat charFormat(const CharState &chars) const;
    QTextCharFormat buildCharFormat(const CharState &chars) const;
    void forgetFormats();
    QTextBlockFormat blockFormat(const ParaState &para) const;
    void warn(const QString &warning);

    DocumentBuilder builder_;
    bool replacing_;
    std::vector<GroupState> stack_;
    int skipNesting_ = 0;     // groups inside a skipped destination
    int overflowNesting_ = 0; // groups past kMaxDepth
    bool documentClosed_ = false;
    int fallbackToSkip_ = 0;  // bytes still to skip after \uN

    int ansiCodePage_ = 1252;
    int defaultFont_ = 0;
    FontTable fonts_;
    ColorTable colors_;
    std::unique_ptr<Picture> picture_;
    enum class PictureFor { Document, Shape, Link } pictureFor_ = PictureFor::Document;
    QByteArray fieldInstruction_;
    QStringList links_;
    RowDefinition row_;
    ByteDecoders decoders_;
    ReadOptions options_;

    // Shapes, their properties, embedded objects and linked pictures.
    std::unique_ptr<Shape> shape_;
    bool propertiesForPicture_ = false;
    QByteArray propertyName_, propertyValue_;
    struct EmbeddedObject {
        int width = 0, height = 0; // \objw, \objh: twips
        QByteArray className;
        bool understood = false;
        QString fileName;
        QByteArray bytes;
    };
    std::unique_ptr<EmbeddedObject> object_;
    bool objectDataForShape_ = false;
    QByteArray objectData_;
    int objectNibble_ = -1;
    bool objectDataCut_ = false;
    struct {
        QByteArray bytes;
        QString path;
        bool pending = false;
    } link_;

    // The run being collected: its state, bytes not yet decoded, and text.
    CharState runState_;
    QByteArray runBytes_;
    QString runText_;

    // Recently built character formats: a document switches among a few.
    struct CachedFormat {
        CharState state;
        QTextCharFormat format;
        bool valid = false;
    };
    mutable std::array<CachedFormat, 8> formatCache_;
    mutable std::size_t nextCacheSlot_ = 0;

    ReadResult result_;
    qint64 linkedBytes_ = 0; // read for linked pictures so far
    QSet<QString> warned_;
};

} // namespace rtf
