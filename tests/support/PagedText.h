#pragma once
// Documents whose pages can be told apart: page k holds the paragraph
// "Page k" and each later page starts with a page break.
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

inline void writePages(QTextDocument &document, int pages, const QString &extra = QString())
{
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    for (int k = 1; k <= pages; ++k) {
        if (k > 1) {
            QTextBlockFormat breakBefore;
            breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(breakBefore);
        }
        cursor.insertText(QStringLiteral("Page %1").arg(k) + extra);
    }
}
