// Finding text in a document: by exact characters and by letters, within
// bounds, whole words, backwards; and replacing every match as one undo step.
#include "platform/RichTextBox.h"
#include "platform/TextSearch.h"
#include "support/GlyphText.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// A document written as runs: "T:102 98" is glyph codes in the Tamil font,
// "E:abc" English text in another font, "|" separates runs and "\n" in an
// English run breaks the paragraph.
void build(QTextDocument &document, const QString &runs)
{
    // Starts from an empty document, so positions in the tests count from the first run's first
    // character.
    document.clear();
    QTextCursor c(&document);
    // The bar is taken as a separator wherever it stands, so the text of a run cannot contain one.
    for (const QString &run : runs.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        QTextCharFormat format;
        const bool tamilRun = run.startsWith(QLatin1String("T:"));
        // The font is what tells the two kinds of run apart for a search by letters. Code 102 is a
        // Tamil glyph in one font and the letter f in the other.
        format.setFontFamilies({tamilRun ? QStringLiteral("Quillora Tamil") : QStringLiteral("DejaVu Sans")});
        // The first two characters are cut off as the run's mark. A run that does not begin with
        // "T:" is taken as English, whatever its mark.
        c.insertText(tamilRun ? glyphs(run.mid(2)) : run.mid(2), format);
    }
}

// Makes a QString from a UTF-16 literal, so that Tamil text can be streamed into a QString column
// or compared with one.
QString str(const char16_t *s) { return QString::fromUtf16(s); }

} // namespace

// The tests work on two levels. find() runs DocumentSearch on a bare document, where fonts and
// bounds are easy to set up; the others go through RichTextBox, where edits, the caret and undo
// come into play.
class TestTextSearch : public QObject {
    Q_OBJECT

private slots:
    void find_data();
    void find();
    void lettersOfAFindBox_data();
    void lettersOfAFindBox();
    void searchFollowsEdits();
    void replaceAll_data();
    void replaceAll();
    void replaceAllIsOneUndoStep();
};

// A start and an end bound the search, and an end of -1 means the end of the document. Position
// and length count characters of the document, not of the text looked for. A position of -1 stands
// for no match.
void TestTextSearch::find_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("what"); // "U:" Unicode to read as letters, else as it is
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("length");

    using namespace platform;
    const int exact = kFindMatchCase;
    const int letters = kFindMatchCase | kFindMatchLetters;

    QTest::newRow("first match from the start") << "E:abc abc" << "abc" << 1 << -1 << exact << 4 << 3;
    QTest::newRow("case-exact: a does not find A") << "E:A" << "a" << 0 << -1 << exact << -1 << 0;
    QTest::newRow("without match case a finds A") << "E:A" << "a" << 0 << -1 << 0 << 0 << 1;
    // From 1 on, the one candidate covers 3 to 6. It begins inside the bounds but ends past 5, so
    // it does not count.
    QTest::newRow("a match must end before the end") << "E:abcabc" << "abc" << 1 << 5 << exact << -1 << 0;
    QTest::newRow("whole word skips a match inside a word")
        << "E:concat cat" << "cat" << 0 << -1 << (exact | kFindWholeWord) << 7 << 3;
    // The matches begin at 0, 3 and 6. The last one ends at 8, past the bound of 7, so the one at
    // 3 is the answer.
    QTest::newRow("backward finds the last before the end")
        << "E:ab ab ab" << "ab" << 0 << 7 << (exact | kFindBackward) << 3 << 2;
    QTest::newRow("backward stops at the start") << "E:ab ab" << "ab" << 1 << -1 << (exact | kFindBackward) << 3 << 2;
    // A paragraph break takes one position in the document, as the line feed does in the text
    // looked for. The match is therefore three long: b, the break and c.
    QTest::newRow("a paragraph break matches a line feed") << "E:ab\ncd" << "b\nc" << 0 << -1 << exact << 1 << 3;
    QTest::newRow("glyph codes compare exactly: 224 is not 225")
        << "T:225" << glyphs("224") << 0 << -1 << exact << -1 << 0;
    QTest::newRow("an empty text finds nothing") << "E:abc" << "" << 0 << -1 << exact << -1 << 0;

    QTest::newRow("letters: ஜீ as 224 finds 225") << "T:32 225" << "U:ஜீ" << 0 << -1 << letters << 1 << 1;
    // Both codes read as the same letters. The start of 1 passes over the 150 at the front, so the
    // match has to come from the 154 at position 2.
    QTest::newRow("letters: வூ finds 150 and 154") << "T:150 32 154" << "U:வூ" << 1 << -1 << letters << 2 << 1;
    QTest::newRow("letters: க் finds 183 after 156")
        << "T:232 156 32 183" << "U:க்" << 2 << -1 << letters << 3 << 1;
    // The two English characters put the word at position 2. Its seven Unicode characters are
    // written with five glyphs, and the length given is that of the glyphs.
    QTest::newRow("letters: a Unicode word finds its glyph spelling")
        << "E:x |T:116 122 232 102 169" << "U:வணக்கம்" << 0 << -1 << letters << 2 << 5;
    // Unicode stores the e sign after its consonant, while the glyph for it stands before. The
    // match must begin at the sign, position 1, or a replacement would leave the sign behind.
    QTest::newRow("letters: the match takes in the e sign before its consonant")
        << "T:32 98 102 32" << "U:கெ" << 0 << -1 << letters << 1 << 2;
    // U+0BC6 followed by U+0BBE is canonically equivalent to the single vowel sign U+0BCA, so
    // either spelling has to find the same three glyphs.
    QTest::newRow("letters: o written in its two parts") << "T:98 102 104" << "U:க\u0BC6\u0BBE" << 0 << -1 << letters << 0
                                                       << 3;
    // Glyph 102 alone is க, but here it belongs to the syllable கொ. Searching by letters compares
    // whole syllables, so part of one is no match.
    QTest::newRow("letters: a letter inside a syllable is not a match")
        << "T:98 102 104" << "U:க" << 0 << -1 << letters << -1 << 0;
    QTest::newRow("letters: English runs keep their letters") << "E:kaa|T:102" << "U:k" << 0 << -1 << letters << 0 << 1;
    QTest::newRow("letters: Latin does not find Tamil glyphs of the same code")
        << "T:102" << "U:f" << 0 << -1 << letters << -1 << 0;
    QTest::newRow("letters: case folds English only") << "E:ABC" << "U:abc" << 0 << -1 << int(kFindMatchLetters) << 0 << 3;
    QTest::newRow("letters: backward") << "T:224 32 225 32" << "U:ஜீ" << 0 << -1 << (letters | kFindBackward) << 2
                                      << 1;
    QTest::newRow("letters: a syllable split over two formats")
        << "T:98|T:102 104" << "U:கொ" << 0 << -1 << letters << 0 << 3;
}

void TestTextSearch::find()
{
    QFETCH(QString, document);
    QFETCH(QString, what);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, options);
    QFETCH(int, position);
    QFETCH(int, length);
    QTextDocument doc;
    build(doc, document);
    // Unicode text is first brought into the form in which the search reads letters. Text without
    // the mark, such as glyph codes, goes in unchanged.
    if (what.startsWith(QLatin1String("U:")))
        what = platform::lettersOfUnicode(what.mid(2));
    const platform::DocumentSearch search(&doc);
    const platform::FoundText found = search.find(what, start, end, options);
    QCOMPARE(found.position, position);
    // A length has no meaning without a match, so it is compared when a position is expected.
    if (position >= 0)
        QCOMPARE(found.length, length);
}

void TestTextSearch::lettersOfAFindBox_data()
{
    QTest::addColumn<QString>("typed");   // glyph codes in the box, in the Tamil font
    QTest::addColumn<QString>("unicode"); // what it reads as

    QTest::newRow("ka") << "102" << str(u"க");
    QTest::newRow("ko in three glyphs") << "98 102 104" << str(u"கொ");
    QTest::newRow("the Remington long i of ja") << "224" << str(u"ஜீ");
}

void TestTextSearch::lettersOfAFindBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, unicode);
    platform::RichTextBox box;
    // The font has to be set before the text goes in. The codes read as Tamil letters in that font
    // alone.
    box.SetSelFontName(QStringLiteral("Quillora Tamil"));
    box.SetSelText(glyphs(typed));
    QCOMPARE(box.Letters(), unicode);
    // Converting these letters once more must change nothing, so that what the box returns can be
    // handed to a search as it is.
    QCOMPARE(platform::lettersOfUnicode(unicode), unicode);
}

void TestTextSearch::searchFollowsEdits()
{
    // What the search read must not outlive an edit.
    platform::RichTextBox box;
    box.SetSelText(QStringLiteral("one two"));
    QCOMPARE(box.Find(QStringLiteral("two"), 0, -1, platform::kFindMatchCase), 4);
    box.SetSelStart(0);
    box.SetSelText(QStringLiteral("zero "));
    // "zero " added five characters in front, which moves the match from 4 to 9. Taking them out
    // again below must bring it back to 4.
    QCOMPARE(box.Find(QStringLiteral("two"), 0, -1, platform::kFindMatchCase), 9);
    QCOMPARE(box.FindText(QStringLiteral("two"), 0, -1, platform::kFindMatchCase | platform::kFindMatchLetters).position,
             9);
    box.SetSelStart(0);
    box.SetSelLength(5);
    box.SetSelText(QString());
    QCOMPARE(box.FindText(QStringLiteral("two"), 0, -1, platform::kFindMatchCase | platform::kFindMatchLetters).position,
             4);
}

void TestTextSearch::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("caret");

    // The match at 0 lies before the start of 2 and stays, so two are replaced, those at 3 and 6.
    // The result is six characters long and the caret stands after the last replacement, at 6.
    QTest::newRow("from the start to the end, none before") << "ab ab ab" << "ab" << "X" << 2 << 2 << "ab X X" << 6;
    // Each replacement contains the text looked for. The search has to go on behind what it put
    // in, or it would keep finding its own output; two matches give four letters.
    QTest::newRow("a replacement that holds the find text ends") << "aa" << "a" << "aa" << 0 << 2 << "aaaa" << 4;
    QTest::newRow("a replacement that makes a new match is not searched again")
        << "xab" << "ab" << "a" << 0 << 1 << "xa" << 2;
    QTest::newRow("no match changes nothing") << "abc" << "z" << "y" << 0 << 0 << "abc" << 1;
    // The last hyphen stood between b and c. With both hyphens gone that place is position 2,
    // where the caret ends up.
    QTest::newRow("replacing with nothing") << "a-b-c" << "-" << "" << 0 << 2 << "abc" << 2;
}

void TestTextSearch::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, replacement);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(QString, result);
    QFETCH(int, caret);
    platform::RichTextBox box;
    box.SetSelText(text);
    // The caret starts at 1, which differs from the final caret of the rows that replace
    // something. The row without a match expects 1, which shows that the caret was left alone.
    box.SetSelStart(1);
    QCOMPARE(box.ReplaceAll(what, replacement, start, platform::kFindMatchCase), count);
    QCOMPARE(box.Text(), result);
    QCOMPARE(box.SelStart(), caret);
    QCOMPARE(box.SelLength(), 0);
}

void TestTextSearch::replaceAllIsOneUndoStep()
{
    platform::RichTextBox box;
    box.SetSelFontName(QStringLiteral("Quillora Tamil"));
    box.SetSelText(glyphs("224 32 225 32 102"));
    // Setting up the text has left undo steps of its own. With these gone, the check at the end
    // can tell one step from several: nothing may be left to undo after a single undo.
    box.document()->clearUndoRedoStacks();
    const int options = platform::kFindMatchCase | platform::kFindMatchLetters;
    // 224 and 225 both read as the letters looked for, which makes two replacements. The 102
    // already at the end is not counted.
    QCOMPARE(box.ReplaceAll(platform::lettersOfUnicode(str(u"ஜீ")), glyphs("102"), 0, options), 2);
    QCOMPARE(codesOf(box.Text()), QStringLiteral("102 32 102 32 102"));
    box.document()->undo();
    QCOMPARE(codesOf(box.Text()), QStringLiteral("224 32 225 32 102"));
    QVERIFY(!box.document()->isUndoAvailable());
}

QTEST_MAIN(TestTextSearch)
#include "tst_text_search.moc"
