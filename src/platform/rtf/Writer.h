#pragma once
// Writes a QTextDocument as RTF: the font and colour tables first, then the
// root frame's paragraphs and tables in order. Objects (WriterObjects.cpp):
// pictures as \pict with their PNG or JPEG data, or a field linking to their
// file; fixed ones as shapes; embedded files as OLE Package objects.
#include "DocumentObjects.h"
#include "Rtf.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QStringList>

class QTextBlock;
class QTextCharFormat;
class QTextBlockFormat;
class QTextFrame;
class QTextTable;
class QTextTableCellFormat;

namespace rtf {

class Writer {
public:
    Writer(const QTextDocument &document, const PageSetup &page, const WriteOptions &options = {});
    QByteArray write();
    // Only the text from `from` to `to`, written as a copy of that selection
    // would be. The stretch must not reach into a table.
    QByteArray writeRange(int from, int to);

private:
    void collect(const QTextCharFormat &format);
    void collectColor(const QColor &color);
    void collectTables(const QTextFrame *frame);
    QString familyOf(const QTextCharFormat &format) const;
    int fontIndex(const QTextCharFormat &format) const;
    int colorIndex(const QColor &color) const;

    void writeHeader();
    void writeFrame(const QTextFrame *frame, bool inTable);
    void writeTable(const QTextTable *table);
    void writeCellFormat(const QTextTableCellFormat &format, double tableBorder);
    void writeBlock(const QTextBlock &block, bool inTable, const char *ending);
    // `ownFormat` false: a plain paragraph, as a copy of a selection starts.
    void writeParagraphStart(const QTextBlock &block, bool ownFormat, bool inTable);
    void writeFragments(const QTextBlock &block, int from, int to);
    void writeParagraphFormat(const QTextBlockFormat &format, bool inTable);
    void writeCharFormat(const QTextCharFormat &format);
    void writeRun(const QString &text, const QTextCharFormat &format, int formatIndex);
    template <typename Write>
    void appendCached(QHash<int, QByteArray> &cache, int key, Write write);
    void writeText(const QString &text, bool glyphs);
    void writeNumber(const char *word, long long value);
    void writeHex(const QByteArray &bytes);
    // Objects (WriterObjects.cpp).
    void writeObject(const QTextCharFormat &format);
    void writePicture(const QByteArray &bytes, const QSizeF &size, const std::array<int, 4> &distances,
                      bool withData = true);
    void writeLinkedPicture(const DocumentObject &object);
    void writeEmbeddedFile(const DocumentObject &object);
    void writeShape(const DocumentObject &object);
    void writeShapeProperty(const char *name, long long value);
    QByteArray presentation(const DocumentObject &object) const;

    const QTextDocument &document_;
    PageSetup page_;
    WriteOptions options_;
    QByteArray out_;
    int shapes_ = 0;
    QString defaultFamily_;
    QStringList fonts_;
    QHash<QString, int> fontIndexes_;
    QList<QColor> colors_; // entry i is colour table index i + 1
    QHash<QRgb, int> colorIndexes_;
    QHash<int, QByteArray> paragraphBytes_; // by block format index, twice, and in tables plus one
    QHash<int, QByteArray> charBytes_;      // by character format index; -1 a plain format
};

} // namespace rtf
