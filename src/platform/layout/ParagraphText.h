#pragma once
// Part of a paragraph's text and formats, read without copying the whole
// paragraph: work per key on a long paragraph must not grow with its length.
#include <QList>
#include <QString>
#include <QTextBlock>
#include <QTextLayout>

namespace platform::layout {

// The characters from `from` to `to` (positions in the paragraph).
QString paragraphText(const QTextBlock &block, int from, int to);

// The character formats of that stretch, as ranges counted from `from`.
QList<QTextLayout::FormatRange> paragraphFormats(const QTextBlock &block, int from, int to);

// Whether that stretch holds an object standing in the line (an image), or,
// given `objectType`, an object of that kind (its character format's).
bool holdsObject(const QTextBlock &block, int from, int to, int objectType = -1);

} // namespace platform::layout
