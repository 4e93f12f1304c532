#pragma once
// Checks words against the English and Tamil dictionaries and the user's
// own word lists. One checker per thread; the dictionaries behind them are
// loaded once and shared.
#include "spell/Speller.h"
#include "spell/WordLists.h"
#include "spell/Words.h"

#include <memory>

namespace spell {

class SpellChecker {
public:
    explicit SpellChecker(std::shared_ptr<WordLists> lists);

    bool isCorrect(const Word &word) const;
    // The misspelt words of a paragraph.
    QList<Word> misspelt(const QList<TextRun> &runs) const;
    // Replacements for `word`, best first, written as the word is: glyph
    // codes for a word of glyph text. A Tamil suggestion the glyph font
    // cannot show exactly is left out.
    QStringList suggestions(const Word &word) const;

    // Whether either dictionary is there.
    bool usable() const { return english_->usable() || tamil_->usable(); }
    // Why a dictionary is missing; empty when both are there.
    QString problems() const;

private:
    std::shared_ptr<WordLists> lists_;
    std::shared_ptr<const Speller> english_;
    std::shared_ptr<const Speller> tamil_;
};

} // namespace spell
