#pragma once
// Helpers shared by the RTF tests: the document's raw text, fixtures, glyph runs.
#include "platform/rtf/Rtf.h"
#include "tamil/GlyphCodec.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace rtftest {

inline const QString kTamilFont = QStringLiteral("QUILLO Tamil");

// Every paragraph's characters as stored (no space for no-break space, no
// form feeds), paragraphs joined by '\n', table cells included in order.
inline QString rawText(const QTextDocument &document)
{
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        blocks.append(block.text());
    return blocks.join(QLatin1Char('\n'));
}

inline QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(RTF_FIXTURES) + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The glyph codes of a text, "-1" for a character that is none.
inline QList<int> glyphCodes(const QString &text)
{
    QList<int> codes;
    for (QChar ch : text)
        codes.append(tamil::charToGlyph(ch));
    return codes;
}

inline QList<int> codes(std::initializer_list<int> list) { return QList<int>(list); }

// The first table of the document's root frame, or nullptr.
inline QTextTable *firstTable(const QTextDocument &document)
{
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return table;
    }
    return nullptr;
}

// The character format at the first occurrence of `text`.
inline QTextCharFormat formatAt(QTextDocument &document, const QString &text)
{
    QTextCursor cursor = document.find(text);
    if (cursor.isNull())
        return {};
    cursor.setPosition(cursor.selectionStart() + 1);
    return cursor.charFormat();
}

inline QTextBlockFormat blockFormatOf(QTextDocument &document, const QString &text)
{
    const QTextCursor cursor = document.find(text);
    return cursor.isNull() ? QTextBlockFormat() : cursor.blockFormat();
}

} // namespace rtftest
