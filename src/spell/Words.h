#pragma once
// The words of a paragraph, as the spell checker sees them.
#include <QList>
#include <QString>

namespace spell {

// A stretch of a paragraph in one kind of font: glyph text of the Tamil
// display font, or ordinary Unicode text.
struct TextRun {
    QString text;
    bool glyphs = false;
};

enum class Language { English, Tamil };

struct Word {
    int start = 0;   // in the paragraph's text (the runs end to end)
    int length = 0;
    Language language = Language::English;
    bool glyphs = false; // written in glyph codes, checked through Unicode
    QString checked;     // the word as the dictionary sees it
};

// Every word of the runs, in order. A word of glyph text is a stretch of
// Tamil glyph codes; in other text a word is letters (apostrophes inside
// it) and is Tamil when its letters are Unicode Tamil. Words with digits
// are left out: no dictionary holds them.
QList<Word> wordsOf(const QList<TextRun> &runs);

} // namespace spell
