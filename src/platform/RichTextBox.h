#pragma once
// The rich text box: a document window's hidden buffer (`Text3`), the find
// boxes and the mail body.
#include "platform/EditControl.h"
#include "platform/TextSearch.h"

namespace platform {

class RichTextBox : public EditControl {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget *parent = nullptr);

    // The position of the first match of `text` from `start` up to `end`
    // (-1: the end of the text), or -1. `options` are FindOption bits
    // (kFindMatchCase is 4, as the box has always numbered it). The
    // selection is left alone.
    int Find(const QString &text, int start, int end = -1, int options = 0) const;
    // The same with the length of the match, which differs from the text's
    // when letters are matched.
    FoundText FindText(const QString &text, int start, int end = -1, int options = 0) const;
    // Replaces every match from `start` to the end, as one undo step; the
    // caret ends after the last replacement. Returns how many there were.
    int ReplaceAll(const QString &text, const QString &replacement, int start, int options = 0);

    // The box's text as letters (see LetterText), to look for with
    // kFindMatchLetters.
    QString Letters() const;

    // Reads the box's text for searching now, so that the first search
    // costs what the next ones do.
    void PrepareSearch() const;

    // The font of the selection, or of what is typed next.
    void SetSelFontName(const QString &family);
    void SetSelFontSize(double points);

private:
    // Follows the box's document, which the search copy replaces.
    mutable DocumentSearch search_;
};

} // namespace platform
