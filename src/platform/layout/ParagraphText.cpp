#include "platform/layout/ParagraphText.h"

#include <QtGui/private/qtextdocument_p.h>
#include <QtGui/private/qtextformat_p.h>

#include <algorithm>

namespace platform::layout {
namespace {

// Calls `visit(fragment, fragmentStart, from, to)` for each fragment piece of
// the stretch, in document positions; the document's fragment map finds the first in
// logarithmic time.
template <typename Visit>
void forEachPiece(const QTextBlock &block, int from, int to, Visit visit)
{
    const QTextDocumentPrivate *document = QTextDocumentPrivate::get(block);
    int position = block.position() + from;
    const int end = block.position() + to;
    auto it = document->find(position);
    if (it.atEnd())
        return;
    // Asking each fragment for its position walks the map's tree; the next
    // one starts where this one ends. Typing leaves a fragment a key, so a
    // line of a long paragraph is many fragments.
    int fragmentStart = it.position();
    for (; !it.atEnd() && position < end; ++it) {
        const int fragmentEnd = fragmentStart + int(it.size());
        const int pieceEnd = std::min(end, fragmentEnd);
        visit(it, fragmentStart, position, pieceEnd);
        position = pieceEnd;
        fragmentStart = fragmentEnd;
    }
}

} // namespace

QString paragraphText(const QTextBlock &block, int from, int to)
{
    QString text;
    if (to <= from)
        return text;
    text.reserve(to - from);
    const QString buffer = QTextDocumentPrivate::get(block)->buffer();
    forEachPiece(block, from, to, [&](const auto &it, int start, int a, int b) {
        text.append(QStringView(buffer).mid(it->stringPosition + (a - start), b - a));
    });
    return text;
}

QList<QTextLayout::FormatRange> paragraphFormats(const QTextBlock &block, int from, int to)
{
    QList<QTextLayout::FormatRange> ranges;
    const QTextFormatCollection *formats = QTextDocumentPrivate::get(block)->formatCollection();
    const int base = block.position() + from;
    int lastFormat = -1;
    forEachPiece(block, from, to, [&](const auto &it, int, int a, int b) {
        // Neighbouring fragments of one format make one range.
        if (it->format == lastFormat && !ranges.isEmpty()) {
            ranges.last().length += b - a;
            return;
        }
        lastFormat = it->format;
        ranges.append({a - base, b - a, formats->charFormat(it->format)});
    });
    return ranges;
}

bool holdsObject(const QTextBlock &block, int from, int to, int objectType)
{
    bool found = false;
    const QTextDocumentPrivate *document = QTextDocumentPrivate::get(block);
    const QString buffer = document->buffer();
    forEachPiece(block, from, to, [&](const auto &it, int start, int a, int b) {
        if (!found && QStringView(buffer).mid(it->stringPosition + (a - start), b - a)
                          .contains(QChar::ObjectReplacementCharacter))
            found = objectType < 0 || document->formatCollection()->charFormat(it->format).objectType() == objectType;
    });
    return found;
}

} // namespace platform::layout
