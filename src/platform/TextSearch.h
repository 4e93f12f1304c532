#pragma once
// Finding text in a document, for the find dialogs and the rich text box's
// Find. Text is compared either character for character (glyph codes as they
// are, the way the controls have always matched), or by letters: runs in the
// Tamil glyph font are read as Unicode Tamil, so that a letter matches
// whichever glyph codes spell it, and a match still maps back to whole glyphs.
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QTextDocument>
#include <memory>
#include <vector>

class QTextCursor;

namespace platform {

// Options of Find, numbered as the rich text box numbers them; letters and
// backward are Quillora's own.
enum FindOption : int {
    kFindWholeWord = 2,
    kFindMatchCase = 4,
    kFindMatchLetters = 0x100,
    kFindBackward = 0x200,
};

struct FoundText {
    int position = -1;
    int length = 0;
    bool found() const { return position >= 0; }
    int end() const { return position + length; }
};

// A document's text as letters: Tamil-font runs as Unicode Tamil, everything
// else as it is, paragraph breaks as line feeds. `position` has one entry per
// unit plus one for the end: the document position of the first glyph of the
// syllable the unit belongs to. Units of one syllable share a position.
struct LetterText {
    QString letters;
    std::vector<int> position;

    static LetterText of(const QTextDocument &document);
};

// Unicode text (a find box's text) as the letters a document is read in:
// Tamil in the form the glyph conversion writes, joiners dropped.
QString lettersOfUnicode(const QString &text);

// Searches one document. What it reads of the document is kept until the
// document changes.
class DocumentSearch {
public:
    explicit DocumentSearch(const QTextDocument *document = nullptr);
    ~DocumentSearch();
    DocumentSearch(const DocumentSearch &) = delete;
    DocumentSearch &operator=(const DocumentSearch &) = delete;

    // Follows another document (or the same one: nothing happens).
    void setDocument(const QTextDocument *document);

    // The first match of `what` (the last, with kFindBackward) lying wholly
    // within document positions [start, end); end < 0 is the end of the
    // text. With kFindMatchLetters, `what` is letters (lettersOfUnicode, or
    // a LetterText's letters). An empty `what` matches nothing.
    FoundText find(const QString &what, int start, int end, int options) const;

    // Every match from `start` to `end`, left to right, none overlapping:
    // each search goes on after the match before it.
    std::vector<FoundText> findAll(const QString &what, int start, int end, int options) const;

    // Reads the document's text now, as the first search would.
    void readText() const { plainText(); }

private:
    struct Cache;
    const QString &plainText() const;
    const LetterText &letterText() const;

    QPointer<QTextDocument> document_;
    std::shared_ptr<Cache> cache_;
    QMetaObject::Connection watch_;
};

// Replaces `matches` (left to right, from findAll) with `replacement` in one
// edit block, so one undo takes them all back. Each replacement takes the
// format of the text it replaces, as typing over a selection does. The
// cursor ends after the last replacement; untouched when there is none.
int replaceMatches(QTextCursor &cursor, const std::vector<FoundText> &matches, const QString &replacement);

} // namespace platform
