// The checker: which words of a paragraph it takes, English and Tamil glyph
// words against their dictionaries, Tamil suggestions back in glyph codes,
// and the personal word list across a restart.
#include "spell/SpellChecker.h"
#include "spell/WordLists.h"
#include "support/GlyphText.h"

#include <QTemporaryDir>
#include <QtTest>

using spell::TextRun;

namespace {
const char *const kVanakkam = "116 122 232 102 169";        // வணக்கம்
const char *const kVanakkamam = "116 122 232 102 107 169";  // வணக்கமம், no such word

// Puts each word on show as "start+length language checked", so one string compare covers place,
// language and text together; a failing row then prints the whole list.
QString wordsAsText(const QList<spell::Word> &words)
{
    QStringList out;
    for (const spell::Word &w : words)
        out.append(QStringLiteral("%1+%2 %3 %4")
                       .arg(w.start)
                       .arg(w.length)
                       .arg(w.language == spell::Language::Tamil ? "ta" : "en")
                       .arg(w.checked));
    return out.join(QStringLiteral(", "));
}
} // namespace

// addColumn and QFETCH carry the runs as a meta-type, and the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(QList<TextRun>)

class TestSpellChecker : public QObject {
    Q_OBJECT

private slots:
    void wordsOfAParagraph_data();
    void wordsOfAParagraph();
    void misspeltWords_data();
    void misspeltWords();
    void tamilSuggestionsAreGlyphCodes();
    void personalListSurvivesARestart_data();
    void personalListSurvivesARestart();
    void unwritableListSaysSo();

private:
    // One folder serves all rows of the run and goes with the test object, so each test needs file
    // names of its own in it.
    QTemporaryDir dir_;
};

void TestSpellChecker::wordsOfAParagraph_data()
{
    QTest::addColumn<QList<TextRun>>("runs");
    QTest::addColumn<QString>("words");
    // The first run is 5 glyphs, a space and 5 glyphs, 11 characters in all. Starts count on
    // across runs, so "ok" stands at 11, and the change of font ends the Tamil word although no
    // space comes between.
    QTest::newRow("glyph words split at spaces and stop at a Latin run")
        << QList<TextRun>{{glyphs(QStringLiteral("%1 32 %1").arg(kVanakkam)), true}, {QStringLiteral("ok"), false}}
        << QStringLiteral("0+5 ta வணக்கம், 6+5 ta வணக்கம், 11+2 en ok");
    // The opening quote is character 0, so "don't" starts at 1 and its closing quote, at 6, is not
    // counted. The second word has the curly apostrophe, which must join letters just as the
    // straight one does.
    QTest::newRow("an apostrophe inside a word belongs to it, outside not")
        << QList<TextRun>{{QStringLiteral("'don't' it’s"), false}}
        << QStringLiteral("1+5 en don't, 8+4 en it’s");
    // The whole of "A4" and "2nd" is dropped, not just the digits: no "A" or "nd" is left over as
    // a word.
    QTest::newRow("words with digits are left out")
        << QList<TextRun>{{QStringLiteral("A4 paper 2nd"), false}} << QStringLiteral("3+5 en paper");
    // Lengths count the characters of the document, not of the letters seen: this word is 7 long
    // in Unicode, where its glyph form above is 5.
    QTest::newRow("Unicode Tamil in an ordinary font is checked as Tamil")
        << QList<TextRun>{{QStringLiteral("say வணக்கம்."), false}}
        << QStringLiteral("0+3 en say, 4+7 ta வணக்கம்");
}

void TestSpellChecker::wordsOfAParagraph()
{
    QFETCH(QList<TextRun>, runs);
    QFETCH(QString, words);
    QCOMPARE(wordsAsText(spell::wordsOf(runs)), words);
}

void TestSpellChecker::misspeltWords_data()
{
    QTest::addColumn<QList<TextRun>>("runs");
    QTest::addColumn<QStringList>("misspelt");
    QTest::newRow("known English words pass")
        << QList<TextRun>{{QStringLiteral("The world is round."), false}} << QStringList();
    QTest::newRow("a misspelt English word is caught")
        << QList<TextRun>{{QStringLiteral("The wrold is round."), false}} << QStringList{QStringLiteral("wrold")};
    QTest::newRow("a known Tamil glyph word passes")
        << QList<TextRun>{{glyphs(QString::fromLatin1(kVanakkam)), true}} << QStringList();
    QTest::newRow("a misspelt Tamil glyph word is caught, in Unicode")
        << QList<TextRun>{{glyphs(QStringLiteral("%1 32 %2").arg(kVanakkam, kVanakkamam)), true}}
        << QStringList{QStringLiteral("வணக்கமம்")};
    QTest::newRow("glyph codes in an English font are English letters")
        << QList<TextRun>{{glyphs(QString::fromLatin1(kVanakkam)), false}}
        << QStringList{QStringLiteral("tzèf")};
}

void TestSpellChecker::misspeltWords()
{
    QFETCH(QList<TextRun>, runs);
    QFETCH(QStringList, misspelt);
    // Made without word lists, so no added or ignored word can hide a misspelling here.
    const spell::SpellChecker checker(nullptr);
    QStringList found;
    for (const spell::Word &w : checker.misspelt(runs))
        found.append(w.checked);
    QCOMPARE(found, misspelt);
}

void TestSpellChecker::tamilSuggestionsAreGlyphCodes()
{
    const spell::SpellChecker checker(nullptr);
    const QList<spell::Word> words = spell::wordsOf({{glyphs(QString::fromLatin1(kVanakkamam)), true}});
    // Guards the call of first() below, which needs a list that is not empty.
    QCOMPARE(words.size(), 1);
    QStringList codes;
    for (const QString &s : checker.suggestions(words.first()))
        codes.append(codesOf(s));
    QVERIFY2(codes.contains(QString::fromLatin1(kVanakkam)), qPrintable(codes.join(QStringLiteral(" | "))));
    // Every suggestion is glyph text of the Tamil font, none left in Unicode.
    for (const QString &c : codes) {
        // codesOf writes a character without a glyph as its Unicode number, so a Tamil letter left
        // in Unicode would show up here as, say, 2965 for U+0B95.
        for (const QString &code : c.split(QLatin1Char(' ')))
            QVERIFY2(code.toInt() < 256, qPrintable(c));
    }
}

void TestSpellChecker::personalListSurvivesARestart_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("glyphText");
    QTest::addColumn<bool>("remember");
    QTest::newRow("an added English word") << QStringLiteral("Quilloran") << false << true;
    QTest::newRow("an added Tamil word") << QString::fromLatin1(kVanakkamam) << true << true;
    QTest::newRow("an ignored word lasts the session only") << QStringLiteral("Quillorese") << false << false;
}

void TestSpellChecker::personalListSurvivesARestart()
{
    QFETCH(QString, word);
    QFETCH(bool, glyphText);
    QFETCH(bool, remember);
    // The row's name is the file's name, so no row reads a word that another has stored. Nothing
    // here makes the "words" folder, so add() can succeed only if the list makes it.
    const QString path = dir_.filePath(QStringLiteral("words/%1.txt").arg(QTest::currentDataTag()));
    const QString text = glyphText ? glyphs(word) : word;
    // value(0) gives a default word when none was found, where first() would not be allowed.
    const spell::Word w = spell::wordsOf({{text, glyphText}}).value(0);
    {
        // The list and its checker end with this block, so the second checker below can know the
        // word only from the file.
        auto lists = std::make_shared<spell::WordLists>(path);
        const spell::SpellChecker checker(lists);
        QVERIFY(!checker.isCorrect(w));
        if (remember)
            QVERIFY(lists->add(w.checked));
        else
            lists->ignore(w.checked);
        // The checker was made before the word was added or ignored, so it has to ask the shared
        // lists afresh and may not keep its earlier answer.
        QVERIFY(checker.isCorrect(w));
    }
    // A fresh checker, as after a restart, reads the list from its file.
    const spell::SpellChecker restarted(std::make_shared<spell::WordLists>(path));
    // The flag is also the expected result: an added word is still correct, an ignored one is
    // misspelt again.
    QCOMPARE(restarted.isCorrect(w), remember);
}

void TestSpellChecker::unwritableListSaysSo()
{
    // The list's folder is taken by a file: the word cannot be written.
    QFile blocker(dir_.filePath(QStringLiteral("taken")));
    // Opening for writing creates the file. A path that runs through a plain file fails for every
    // user, whereas a folder without write permission would not stop root.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    spell::WordLists lists(dir_.filePath(QStringLiteral("taken/words.txt")));
    // Failing to save is reported by the result alone; the word must still count as known for the
    // session, as the next check asks.
    QVERIFY(!lists.add(QStringLiteral("Quillorish")));
    QVERIFY(lists.knows(QStringLiteral("Quillorish")));
}

QTEST_GUILESS_MAIN(TestSpellChecker)
#include "tst_spell_checker.moc"
