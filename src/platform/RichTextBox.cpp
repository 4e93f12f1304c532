/*
 * Adds searching, replacing and font changes to the edit control. Searches run on a helper that is
 * pointed at the box's current document before each use, while font changes are merged into the
 * current character format.
 */
#include "platform/RichTextBox.h"
#include "platform/rtf/FontFace.h"

#include <QTextCharFormat>

namespace platform {

RichTextBox::RichTextBox(QWidget *parent) : EditControl(parent) {}

int RichTextBox::Find(const QString &text, int start, int end, int options) const
{
    return FindText(text, start, end, options).position;
}

FoundText RichTextBox::FindText(const QString &text, int start, int end, int options) const
{
    search_.setDocument(document());
    return search_.find(text, start, end, options);
}

void RichTextBox::PrepareSearch() const
{
    search_.setDocument(document());
    search_.readText();
}

int RichTextBox::ReplaceAll(const QString &text, const QString &replacement, int start, int options)
{
    search_.setDocument(document());
    // All matches are found before any text is altered, so replacements are not searched again.
    const std::vector<FoundText> matches = search_.findAll(text, start, -1, options);
    QTextCursor c = textCursor();
    const int count = replaceMatches(c, matches, replacement);
    // The cursor is a copy, so the box's own caret and selection stay put unless something was
    // replaced.
    if (count > 0)
        setTextCursor(c);
    return count;
}

QString RichTextBox::Letters() const
{
    return LetterText::of(*document()).letters;
}

void RichTextBox::SetSelFontName(const QString &family)
{
    mergeCurrentCharFormat(rtf::fontFaceChange(family));
}

void RichTextBox::SetSelFontSize(double points)
{
    if (points <= 0)
        throw ControlError(kInvalidProperty, QStringLiteral("Invalid property value"));
    QTextCharFormat format;
    format.setFontPointSize(points);
    // Merging sets the size alone and keeps the other character properties.
    mergeCurrentCharFormat(format);
}

} // namespace platform
