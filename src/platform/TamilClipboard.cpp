#include "platform/TamilClipboard.h"
#include "platform/HtmlImport.h"
#include "platform/DocumentFiles.h"
#include "platform/TamilRuns.h"
#include "platform/UnicodeSelection.h"
#include "platform/rtf/DocumentObjects.h"
#include "platform/rtf/FontFace.h"
#include "platform/rtf/Rtf.h"
#include "tamil/TamilFont.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QTextImageFormat>

#include <algorithm>

namespace platform::documents {
namespace {

// Other programs name RTF either way; Quillora writes the first.
const char *const kRtfTypes[] = {"text/rtf", "application/rtf", "text/richtext"};

// Plain text takes the caret's format, but not the glyph font: English in
// it would show as Tamil letters. Tamil stretches get their font afterwards.
QTextCharFormat plainTextFormat(const QTextCursor &at)
{
    QTextCharFormat format = at.charFormat();
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && tamil::isTamilFontName(families.first())) {
        format.clearProperty(QTextFormat::FontFamilies);
        format.clearProperty(QTextFormat::FontFamily);
    }
    return format;
}

bool holdsRichText(const QMimeData &data)
{
    for (const char *type : kRtfTypes) {
        if (data.hasFormat(QLatin1String(type)))
            return true;
    }
    return data.hasHtml();
}

// Reads the richest form the data holds into `document`. False when it
// holds nothing readable.
bool readMimeData(const QMimeData &data, const QTextCursor &at, QTextDocument &document)
{
    for (const char *type : kRtfTypes) {
        if (!data.hasFormat(QLatin1String(type)))
            continue;
        if (rtf::read(data.data(QLatin1String(type)), document).error.isEmpty())
            return true;
    }
    if (data.hasHtml()) {
        // Tidied as an opened page is, and no picture read from disk: a name
        // in pasted HTML may be any file (a device, a pipe).
        const TidyHtml tidy = tidyHtml(data.html());
        for (const QString &name : tidy.pictures) {
            if (!name.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) // decoded from the name itself
                document.addResource(QTextDocument::ImageResource, QUrl(name), placeholderPicture());
        }
        document.setHtml(tidy.html());
        return true;
    }
    if (data.hasText()) {
        QTextCursor(&document).insertText(data.text(), plainTextFormat(at));
        return true;
    }
    return false;
}

} // namespace

QString rtfMimeType()
{
    return QLatin1String(kRtfTypes[0]);
}

namespace {

// Whether a table lies within or across the stretch: a selection there copies
// whole cells, which only a copy of the selection gets right.
bool reachesTable(const QTextDocument &document, int from, int to)
{
    const QList<QTextFrame *> frames = document.rootFrame()->childFrames();
    return std::any_of(frames.begin(), frames.end(), [&](const QTextFrame *frame) {
        // The frame's marks stand at firstPosition() - 1 and lastPosition().
        return frame->firstPosition() - 1 < to && frame->lastPosition() >= from;
    });
}

// The selection's three forms made from a copy of it.
QMimeData *mimeDataFromCopy(const QTextCursor &selection)
{
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    QTextCursor(&document).insertFragment(selection.selection());
    if (selection.document())
        rtf::copyPictures(document, 0, document.characterCount(), *selection.document(), document);

    auto *data = new QMimeData;
    data->setData(rtfMimeType(), rtf::write(document));
    glyphRunsToUnicode(document);
    data->setText(documentText(document));
    data->setHtml(document.toHtml());
    return data;
}

} // namespace

QMimeData *mimeDataFromSelection(const QTextCursor &selection)
{
    const QTextDocument *document = selection.document();
    const int from = selection.selectionStart(), to = selection.selectionEnd();
    if (!document || reachesTable(*document, from, to))
        return mimeDataFromCopy(selection);
    // Written straight from the document: a copy of a long selection costs
    // more than writing all three forms.
    auto *data = new QMimeData;
    data->setData(rtfMimeType(), rtf::writeRange(*document, from, to));
    UnicodeSelection unicode = unicodeSelection(*document, from, to);
    data->setText(unicode.text);
    data->setHtml(unicode.html);
    return data;
}

bool canPasteMimeData(const QMimeData &data)
{
    return holdsRichText(data) || data.hasText();
}

namespace {

// Plain text goes straight in: building a document of it and copying that
// in costs several times as much for a long text.
void pastePlainText(QTextCursor &cursor, const QString &text, PasteScript script)
{
    const QTextCharFormat format = plainTextFormat(cursor);
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const bool endsInTamil = insertTamilText(cursor, text, format, script == PasteScript::Unicode);
    cursor.endEditBlock();
    // Typing goes on in the language pasted last: after "வணக்கம் " the
    // caret types Tamil, though the space itself kept the outside font.
    if (script == PasteScript::Glyphs && endsInTamil) {
        QTextCharFormat tamil = format;
        rtf::setFontFace(tamil, glyphTamilFace());
        cursor.setCharFormat(tamil);
    }
}

} // namespace

void pasteMimeData(QTextCursor &cursor, const QMimeData &data, PasteScript script)
{
    if (!holdsRichText(data) && data.hasText()) {
        pastePlainText(cursor, data.text(), script);
        return;
    }
    QTextDocument pasted;
    pasted.setUndoRedoEnabled(false);
    if (!readMimeData(data, cursor, pasted))
        return;
    if (script == PasteScript::Glyphs) {
        unicodeRunsToGlyphs(pasted);
    } else {
        glyphRunsToUnicode(pasted);
        unicodeRunsToUnicodeFace(pasted);
    }
    if (QTextDocument *target = cursor.document())
        rtf::copyPictures(pasted, 0, pasted.characterCount(), pasted, *target);
    cursor.beginEditBlock();
    cursor.insertFragment(QTextDocumentFragment(&pasted));
    cursor.endEditBlock();
    // Typing goes on in the language pasted last: after "வணக்கம் " the
    // caret types Tamil, though the space itself kept the outside font.
    if (script == PasteScript::Glyphs) {
        const QTextBlock last = pasted.lastBlock();
        QTextCursor end(&pasted);
        const QString text = last.text();
        qsizetype i = text.size();
        while (i > 0 && text.at(i - 1).isSpace())
            --i;
        if (i > 0 && i < text.size()) {
            end.setPosition(last.position() + int(i));
            const QTextCharFormat format = end.charFormat(); // of the character before
            const QStringList families = format.fontFamilies().toStringList();
            if (!families.isEmpty() && tamil::isTamilFontName(families.first()))
                cursor.setCharFormat(format);
        }
    }
}

} // namespace platform::documents
