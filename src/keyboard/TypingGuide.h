#pragma once
// How to type every Tamil letter in a layout: found by typing key sequences
// through the layout itself, so the guide can never disagree with the editor.
#include "input/KeyRouting.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <functional>
#include <QString>

namespace keyboard {

// The letter keys in the order a typist reaches for them, lower case first.
const QString &preferredLetterKeys();

// The letters of the guide, in the order of the alphabet chart.
struct TamilLetters {
    QList<QString> vowels;       // அ … ஔ, then ஃ
    QList<QString> consonants;   // க … ன, then ஜ ஷ ஸ ஹ க்ஷ
    QList<QString> vowelSigns;   // the columns: none (the consonant with its
                                 // inherent a), ா ி ீ ு ூ ெ ே ை ொ ோ ௌ, then ் last
    QList<QString> others;       // letters of their own, such as ஸ்ரீ
};
const TamilLetters &tamilLetters();

// Consonant `c` with vowel sign `sign` ("" for the inherent a).
inline QString syllable(const QString &c, const QString &sign) { return c + sign; }

// The shortest keys that type `letter` (Unicode Tamil) on an empty line, or an
// empty string when the layout cannot type it. Of two spellings as short, the
// one with lower-case letters earlier wins.
class TypingGuide {
public:
    explicit TypingGuide(Layout layout);
    QString keysFor(const QString &letter) const;
    Layout layout() const { return layout_; }

private:
    void search(const QString &keys, int openKeys, const QSet<QString> &wanted,
                const std::function<bool(const QString &)> &startsALetter);

    Layout layout_;
    QHash<QString, QString> keys_;
};

} // namespace keyboard
