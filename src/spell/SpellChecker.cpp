/*
 * Looks each word up in the user's lists, then in the one dictionary its language selects.
 * misspelt() runs that test over the words wordsOf() cuts from the runs, keeping their order and
 * positions. suggestions() asks the same dictionary and turns its answers into glyph codes for
 * glyph text.
 */
#include "spell/SpellChecker.h"

#include "tamil/UnicodeConversion.h"

namespace spell {

SpellChecker::SpellChecker(std::shared_ptr<WordLists> lists)
    : lists_(std::move(lists)), english_(Speller::shared(QStringLiteral("en"))),
      tamil_(Speller::shared(QStringLiteral("ta")))
{
}

bool SpellChecker::isCorrect(const Word &word) const
{
    if (lists_ && lists_->knows(word.checked))
        return true;
    return (word.language == Language::Tamil ? tamil_ : english_)->check(word.checked);
}

QList<Word> SpellChecker::misspelt(const QList<TextRun> &runs) const
{
    QList<Word> out;
    const QList<Word> words = wordsOf(runs);
    for (const Word &word : words) {
        if (!isCorrect(word))
            out.append(word);
    }
    return out;
}

QStringList SpellChecker::suggestions(const Word &word) const
{
    const QStringList found = (word.language == Language::Tamil ? tamil_ : english_)->suggest(word.checked);
    if (!word.glyphs)
        return found;
    // word.checked is Unicode even for glyph text, so the answers need converting back; their
    // order is kept.
    QStringList out;
    for (const QString &suggestion : found) {
        int unmapped = 0;
        const QString glyphs = tamil::fromUnicode(suggestion, &unmapped);
        // Offered only when the glyphs read back as the very suggestion.
        if (unmapped == 0 && tamil::toUnicode(glyphs) == suggestion && !out.contains(glyphs))
            out.append(glyphs);
    }
    return out;
}

QString SpellChecker::problems() const
{
    // English comes first; this can be non-empty while usable() is true, as that needs just one
    // dictionary.
    QStringList out;
    if (!english_->usable())
        out.append(english_->error());
    if (!tamil_->usable())
        out.append(tamil_->error());
    return out.join(QLatin1Char('\n'));
}

} // namespace spell
