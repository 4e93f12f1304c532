#pragma once
// Writes a QTextDocument as RTF: the font and colour tables first, then the
// root frame's paragraphs and tables in order.
#include "Rtf.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QStringList>

class QTextBlock;
class QTextCharFormat;
class QTextBlockFormat;
class QTextFrame;
class QTextImageFormat;
class QTextTable;

namespace rtf {

class Writer {
public:
    Writer(const QTextDocument &document, const PageSetup &page);
    QByteArray write();

private:
    void collect(const QTextCharFormat &format);
    QString familyOf(const QTextCharFormat &format) const;
    int fontIndex(const QTextCharFormat &format) const;
    int colorIndex(const QColor &color) const;

    void writeHeader();
    void writeFrame(const QTextFrame *frame, bool inTable);
    void writeTable(const QTextTable *table);
    void writeBlock(const QTextBlock &block, bool inTable, const char *ending);
    void writeParagraphFormat(const QTextBlockFormat &format, bool inTable);
    void writeCharFormat(const QTextCharFormat &format);
    void writeRun(const QString &text, const QTextCharFormat &format);
    void writeText(const QString &text, bool glyphs);
    void writeImage(const QTextImageFormat &format);
    void writeNumber(const char *word, long long value);

    const QTextDocument &document_;
    PageSetup page_;
    QByteArray out_;
    QString defaultFamily_;
    QStringList fonts_;
    QHash<QString, int> fontIndexes_;
    QList<QColor> colors_; // entry i is colour table index i + 1
    QHash<QRgb, int> colorIndexes_;
};

} // namespace rtf
