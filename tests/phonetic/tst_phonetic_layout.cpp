// The "Type as you speak" layout, typed key by key through a real text control.
#include "phonetic/clsRomanised.h"
#include "support/MessageRecorder.h"
#include "support/TypingFixture.h"

#include <QtTest>

namespace {

// The consonant keys and what the vowel keys make of the bare consonant.
struct ConsonantCase {
    // Case matters in these keys: "T" and "t" are two consonants, with the bare codes 164 and 166.
    // Sequences of two or three letters, such as "ksh", are typed one key at a time.
    const char *keys;
    // Expected document text as decimal glyph codes with spaces between, in stored order. A sign
    // can stand before the consonant: K with e gives "98 102" and with o "98 102 104", so a vowel
    // key has to rewrite what is already left of the caret. longE and longO belong to the capital
    // keys E and O.
    const char *bare, *a, *i, *u, *e, *longE, *o, *longO;
};
// Rows are filled by position, so their strings must follow the field order. The bare code matters
// as well as the a-form: K, c and k all become 102 with a, but u makes "102 37" from 156 and the
// single code 70 from 183 or 232.
constexpr ConsonantCase kConsonants[] = {
    {"K", "156", "102", "184", "102 37", "98 102", "110 102", "98 102 104", "110 102 104"},
    {"Ng", "161", "39", "185", "134", "98 39", "110 39", "98 39 104", "110 39 104"},
    {"S", "162", "114", "186", "82", "98 114", "110 114", "98 114 104", "110 114 104"},
    {"Nj", "163", "147", "187", "61", "98 147", "110 147", "98 147 104", "110 147 104"},
    {"T", "164", "108", "111", "76", "98 108", "110 108", "98 108 104", "110 108 104"},
    {"N", "165", "122", "188", "38", "98 122", "110 122", "98 122 104", "110 122 104"},
    {"t", "166", "106", "189", "74", "98 106", "110 106", "98 106 104", "110 106 104"},
    {"n", "167", "101", "190", "69", "98 101", "110 101", "98 101 104", "110 101 104"},
    {"b", "168", "103", "191", "135", "98 103", "110 103", "98 103 104", "110 103 104"},
    {"m", "169", "107", "192", "75", "98 107", "110 107", "98 107 104", "110 107 104"},
    {"y", "170", "97", "193", "136", "98 97", "110 97", "98 97 104", "110 97 104"},
    {"r", "171", "117", "194", "85", "98 117", "110 117", "98 117 104", "110 117 104"},
    {"l", "172", "121", "195", "89", "98 121", "110 121", "98 121 104", "110 121 104"},
    {"zh", "174", "72", "197", "71", "98 72", "110 72", "98 72 104", "110 72 104"},
    {"L", "175", "115", "198", "83", "98 115", "110 115", "98 115 104", "110 115 104"},
    {"R", "176", "119", "199", "87", "98 119", "110 119", "98 119 104", "110 119 104"},
    {"nh", "177", "100", "200", "68", "98 100", "110 100", "98 100 104", "110 100 104"},
    {"z", "178", "36", "201", "36 37", "98 36", "110 36", "98 36 104", "110 36 104"},
    {"sh", "179", "92", "202", "92 37", "98 92", "110 92", "98 92 104", "110 92 104"},
    {"s", "180", "33", "203", "33 37", "98 33", "110 33", "98 33 104", "110 33 104"},
    {"h", "181", "81", "204", "81 37", "98 81", "110 81", "98 81 104", "110 81 104"},
    {"ksh", "182", "124", "205", "124 37", "98 124", "110 124", "98 124 104", "110 124 104"},
    {"c", "183", "102", "184", "70", "98 102", "110 102", "98 102 104", "110 102 104"},
    {"v", "231", "116", "196", "137", "98 116", "110 116", "98 116 104", "110 116 104"},
    {"k", "232", "102", "184", "70", "98 102", "110 102", "98 102 104", "110 102 104"},
    {"p", "238", "103", "191", "135", "98 103", "110 103", "98 103 104", "110 103 104"},
};

// A consonant key sequence for each a-form, and its long i ("ee") and long u ("oo").
struct LongFormCase {
    // One row serves consonants that share an a-form: "k" covers 102, which K and c also reach,
    // and "b" covers 103, which p also reaches.
    const char *keys;
    // The text expected after "ee" and after "oo", written as in ConsonantCase.
    const char *longI, *longU;
};
// Some long forms are one code and others are two. In the oo column, 125 may follow the short u
// form (Nj: 61 becomes "61 125"), or 94 may take the place of 37 after the a-form (sh: "92 37"
// becomes "92 94"). After changing a u form in kConsonants, compare it with this column.
constexpr LongFormCase kLongForms[] = {
    {"k", "207", "84"},       {"Ng", "208", "155"},     {"S", "209", "78"},
    {"Nj", "210", "61 125"},  {"N", "211", "38 125"},   {"t", "212", "74 125"},
    {"n", "213", "69 125"},   {"b", "214", "152"},      {"T", "79", "233"},
    {"sh", "226", "92 94"},   {"h", "228", "81 94"},    {"m", "215", "234"},
    {"y", "216", "153"},      {"r", "217", "130"},      {"l", "218", "89 125"},
    {"v", "219", "150"},      {"zh", "220", "131"},     {"L", "221", "132"},
    {"R", "222", "87 125"},   {"nh", "223", "113"},     {"z", "225", "36 94"},
    {"s", "227", "33 94"},    {"ksh", "229", "124 94"},
};

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot with the same name
// plus _data, so the two must be renamed together. The three tests that start from an empty
// document share checkTyping(), which is not a slot and so is not run by itself.
class TestPhoneticLayout : public QObject {
    Q_OBJECT

private slots:
    void singleKeys_data();
    void singleKeys();
    void consonantForms_data();
    void consonantForms();
    void longForms_data();
    void longForms();
    void typedSequences_data();
    void typedSequences();
    void caretAndSelection_data();
    void caretAndSelection();
    void backslashKey_data();
    void backslashKey();
    void englishTypingLeavesEveryKey();
    void failures_data();
    void failures();

private:
    // Types the row's keys into an empty document and compares the glyphs.
    void checkTyping();
};

// Fetches the columns "keys" and "written" of the row that is running, so a _data function whose
// test calls this must declare both names. A failed QCOMPARE returns from this helper and not from
// the calling test, so keep the call last in the test.
void TestPhoneticLayout::checkTyping()
{
    QFETCH(QString, keys);
    QFETCH(QString, written);
    // A new fixture for each row keeps glyphs typed by an earlier row from composing with this
    // one.
    TypingFixture f;
    f.type(keys);
    QCOMPARE(f.codes(), written);
}

// One key is typed into an empty document, so the vowel keys have no consonant to join and give
// their stand-alone codes, such as 109 for a. The same keys after other glyphs are covered by the
// tests further down.
void TestPhoneticLayout::singleKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("written");

    struct Row { const char *key; const char *written; };
    // The expected string may hold no code, one or two. Keys in the last group keep their Latin
    // value, as "7" gives 55, while others are mapped: "(" stays 40, but ";" also gives 40.
    const Row rows[] = {
        // Consonants and punctuation that are one glyph code.
        {"r", "171"}, {"R", "176"}, {"y", "170"}, {"Y", "170"}, {"v", "231"}, {"V", "231"},
        {"w", "231"}, {"W", "231"}, {"n", "167"}, {"N", "165"}, {"m", "169"}, {"M", "169"},
        {"q", "232"}, {"Q", "232"}, {"G", "232"}, {"C", "183"}, {"S", "162"}, {"K", "156"},
        {"z", "178"}, {"Z", "178"}, {"B", "168"}, {",", "46"}, {"'", "64"}, {".", "47"},
        {"/", "45"}, {"-", "126"}, {"!", "42"},
        {"b", "168"}, {"c", "183"}, {"d", "166"}, {"D", "164"}, {"k", "232"}, {"l", "172"},
        {"L", "175"}, {"p", "238"}, {"P", "238"}, {"s", "180"}, {"t", "166"}, {"T", "164"},
        {">", "43"}, {"#", "152"}, {"[", "188"}, {"]", "189"}, {"{", "191"}, {"}", "192"},
        {"|", "183"}, {":", "37"}, {";", "40"}, {"\"", "222"}, {"_", "237"}, {"=", "190"},
        {"`", "122"}, {"&", "75"}, {"@", "132"},
        // Keys handled by a routine, at the start of the text.
        {"a", "109"}, {"A", "109"}, {"i", "44"}, {"I", "44"}, {"u", "99"}, {"U", "99"},
        {"e", "118"}, {"E", "86"}, {"o", "120"}, {"O", "88"}, {"h", "181"}, {"H", "181"},
        {"j", "178"}, {"J", "178"}, {"g", "232"}, {"\\", ""},
        // Two glyphs, or none.
        {"f", "96 168"}, {"F", "96 168"}, {"x", "183 180"}, {"X", "183 180"}, {"<", ""},
        // Keys that pass as they are.
        {"7", "55"}, {" ", "32"}, {"?", "63"}, {"(", "40"}, {")", "41"}, {"*", "42"},
        {"+", "43"}, {"$", "36"}, {"%", "37"}, {"^", "94"}, {"~", "126"},
    };
    // An empty expectation is shown as "nothing", so the row name stays readable in the test
    // output.
    for (const Row &row : rows)
        QTest::addRow("\"%s\" writes %s", row.key, *row.written ? row.written : "nothing")
            << QString::fromLatin1(row.key) << QString::fromLatin1(row.written);
}

void TestPhoneticLayout::singleKeys()
{
    checkTyping();
}

// Makes eight rows from each consonant: the bare keys, then the keys followed by each vowel key.
// For "Ng" these start with "Ng" giving 161 and "Nga" giving 39.
void TestPhoneticLayout::consonantForms_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("written");
    for (const ConsonantCase &c : kConsonants) {
        const QString keys = QString::fromLatin1(c.keys);
        // Ties each vowel key to its field. The empty vowel tests the consonant alone, which also
        // shows that a sequence such as "ksh" has been joined into one code, 182, before a vowel
        // arrives.
        const struct { const char *vowel; const char *form; } forms[] = {
            {"", c.bare}, {"a", c.a}, {"i", c.i}, {"u", c.u}, {"e", c.e},
            {"E", c.longE}, {"o", c.o}, {"O", c.longO},
        };
        for (const auto &form : forms)
            QTest::addRow("%s%s", c.keys, form.vowel) << keys + QLatin1String(form.vowel) << QString::fromLatin1(form.form);
    }
}

void TestPhoneticLayout::consonantForms()
{
    checkTyping();
}

// A doubled vowel key is tested as two steps, the second working on the result of the first. For
// "kee", k gives 232, e makes it "98 102", and the second e closes that to 207.
void TestPhoneticLayout::longForms_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("written");
    for (const LongFormCase &c : kLongForms) {
        QTest::addRow("%see", c.keys) << QString::fromLatin1(c.keys) + QLatin1String("ee") << QString::fromLatin1(c.longI);
        // The second o has three codes to replace: "ko" stands as "98 102 104" before it becomes
        // 84.
        QTest::addRow("%soo", c.keys) << QString::fromLatin1(c.keys) + QLatin1String("oo") << QString::fromLatin1(c.longU);
    }
    // Here no e sign is in the text: k, k, a leave "232 102", and e turns that pair into 207. With
    // a single k, "kae" gives "102 118" instead, as typedSequences_data() expects.
    QTest::addRow("kkae: 232 102 is a long i pair too") << "kkae" << "207";
    // "zhO" leaves "110 72 104", which begins with 110 and not 98, and o must close it to 131 just
    // as it closes the form made with a small o.
    QTest::addRow("zhOo: the long o form of 72 closes too") << "zhOo" << "131";
}

void TestPhoneticLayout::longForms()
{
    checkTyping();
}

// Covers what a key does after particular glyphs, line breaks and digits. The result depends on
// the text that earlier keys left, so a row is best read key by key.
void TestPhoneticLayout::typedSequences_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("written");

    struct Row { const char *name; const char *keys; const char *written; };
    // For "vaNakkam", v a gives 116, N a gives 122, the first k stays 232, the second k with a
    // becomes 102, and m ends it with 169. For "nka", a replaces both 167 and 232 with 161. For
    // "kau", the sign goes on both sides of the a-form: "98 102 115". In the row with "\n" and
    // "\b", the line break is stored as 10 and the last k is removed again, leaving "102 10".
    const Row rows[] = {
        {"a key that types a code never composes", "rr", "171 171"},
        {"a after a space", " a", "32 109"},
        {"a at the start of a line", "k\na", "232 10 109"},
        {"aa is the long a", "aa", "77"},
        {"i after the stand-alone a", "ai", "73"},
        {"aa sign after an a-form", "kaa", "102 104"},
        {"ai form", "kai", "105 102"},
        {"n k a joins to nga", "nka", "161"},
        {"f a keeps the aytham", "fa", "96 103"},
        {"h a", "ha", "81"},
        {"b h a", "bha", "103"},
        {"p h a", "pha", "96 103"},
        {"h h a joins both", "hha", "81"},
        {"S h r i is the shri ligature", "Shri", "95"},
        {"a after a digit", "7a", "55 109"},
        {"i after a digit", "7i", "55 44"},
        {"A composes as a", "kA", "102"},
        {"I composes as i", "kI", "184"},
        {"u after a space", " u", "32 99"},
        {"u at the start of a line", "k\nu", "232 10 99"},
        {"au form", "kau", "98 102 115"},
        {"a u at the start", "au", "120 115"},
        {"u after a digit", "7u", "55 99"},
        {"u after the aa sign", "kaau", "102 104 99"},
        {"u after 115, the a-form of L", "Lau", "98 115 115"},
        {"U after a bare consonant", "kU", "232 99"},
        {"U after 106", "taU", "58"},
        {"U after 109", "aU", "109 197"},
        {"U after 118", "eU", "118 169"},
        {"U after 119", "RaU", "197"},
        {"ee at the start", "ee", "60"},
        {"e after an a-form without e sign", "kae", "102 118"},
        {"e after 39 preceded by another glyph", "kNgae", "232 39 208"},
        {"e after 39 first in the text", "Ngae", "39 118"},
        {"E after an a-form", "kaE", "102 86"},
        {"E after a stand-alone vowel", "aE", "109 86"},
        {"oo at the start", "oo", "67"},
        {"o after an a-form", "kao", "102 120"},
        {"o after the aa sign alone", "kaao", "102 104 120"},
        {"O after an a-form", "kaO", "102 88"},
        {"k s h", "ksh", "182"},
        {"S h", "Sh", "179"},
        {"c h", "ch", "162"},
        {"t h leaves no trace", "th", "166"},
        {"h after the a-form of h", "hah", "96 168"},
        {"j after other glyphs", "kj", "232 178"},
        {"g after other glyphs", "kg", "232 232"},
        {"backslash after a glyph not in its table", "7\\", "55"},
        {"backslash deletes 107", "ma\\", ""},
        {"Enter and Backspace pass", "ka\nk\b", "102 10"},
        {"everyday word", "vaNakkam", "116 122 232 102 169"},
    };
    for (const Row &row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.keys) << QString::fromLatin1(row.written);
}

void TestPhoneticLayout::typedSequences()
{
    checkTyping();
}

// Positions count glyphs from 0: "caret" is where the selection starts and "selection" its length.
// The rows begin with prepared text, so they can hold glyph orders and caret places that plain
// typing at the end would not give.
void TestPhoneticLayout::caretAndSelection_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selection");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caretAfter");

    // With nothing to the left of the caret, a is written as the stand-alone 109. The 232 on the
    // right must not be taken as its consonant.
    QTest::newRow("vowel at the start of the text ignores what follows")
        << "232" << 0 << 0 << "a" << "109 232" << 1;
    QTest::newRow("composition rewrites before the caret, not after it")
        << "232 55" << 1 << 0 << "a" << "102 55" << 1;
    // The selected "55 55" stays, because a rewrites the 232 before the caret and does not insert
    // over the selection. The selection is dropped all the same: the test expects a length of 0
    // afterwards.
    QTest::newRow("composing key keeps the selection in the text")
        << "232 55 55" << 1 << 2 << "a" << "102 55 55" << 1;
    // f inserts two codes in place of the two selected ones, so the caret moves from 1 to 3.
    QTest::newRow("inserting key replaces the selection")
        << "232 55 55" << 1 << 2 << "f" << "232 96 168" << 3;
    QTest::newRow("typed code replaces the selection")
        << "232 55 55" << 1 << 2 << "r" << "232 171" << 2;
    // The next four rows show how far back a may reach. It turns three codes into two here and
    // "232 108 181" into the one code 124, but in "55 181 181" it must stop before the 55.
    QTest::newRow("a after 183 181 181") << "183 181 181" << 3 << 0 << "a" << "114 104" << 2;
    QTest::newRow("a after 232 108 181") << "232 108 181" << 3 << 0 << "a" << "124" << 1;
    QTest::newRow("a after 55 181 181 keeps the 55") << "55 181 181" << 3 << 0 << "a" << "55 81" << 2;
    QTest::newRow("a after 108 181 at the start") << "108 181" << 2 << 0 << "a" << "81" << 1;
    QTest::newRow("a after 239 changes nothing") << "239" << 1 << 0 << "a" << "239" << 1;
    // With no a-form after the 98 there is nothing to close into a long form, so the stand-alone
    // 118 is added.
    QTest::newRow("e after the e sign") << "98" << 1 << 0 << "e" << "98 118" << 2;
    QTest::newRow("u after the e sign") << "98" << 1 << 0 << "u" << "98 99" << 2;
    // The 55 is replaced by 99 and the 90 stays, so the caret ends at 1, between the two, and not
    // at the end of the text. When 90 opens the text there is no glyph before it, and 99 is added
    // after it instead.
    QTest::newRow("U after 90 writes over the glyph before it")
        << "55 90" << 2 << 0 << "U" << "99 90" << 1;
    QTest::newRow("U after a 90 that opens the text") << "90" << 1 << 0 << "U" << "90 99" << 2;
    QTest::newRow("o after a line feed") << "10" << 1 << 0 << "o" << "10 120" << 2;
    QTest::newRow("O right after an a-form, at the caret") << "102 55" << 1 << 0 << "O" << "102 88 55" << 2;
}

void TestPhoneticLayout::caretAndSelection()
{
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(int, selection);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(int, caretAfter);
    TypingFixture f;
    f.start(before, caret, selection);
    f.type(keys);
    QCOMPARE(f.codes(), after);
    // The caret is part of the result, since the next vowel key composes with the glyphs to its
    // left. A correct text with a wrong caret would spoil the key that follows.
    QCOMPARE(f.control.SelStart(), caretAfter);
    QCOMPARE(f.control.SelLength(), 0);
}

// Each row has one glyph before the backslash. The key may swap the glyph (100 to 68), delete it
// (107), add 126 after it (106 to "106 126"), or leave it as it is (55).
void TestPhoneticLayout::backslashKey_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    const char *replaced[][2] = {
        {"100", "68"},  {"81", "182"},  {"103", "186"}, {"121", "89"},  {"112", "80"},
        {"59", "184"},  {"62", "214"},  {"99", "67"},   {"101", "69"},  {"108", "76"},
        {"105", "73"},  {"111", "79"},  {"114", "82"},  {"116", "84"},  {"117", "85"},
        {"120", "88"},  {"131", "63"},  {"168", "131"}, {"97", "161"},  {"45", "43"},
        {"196", "63"},  {"161", "87"},  {"61", "171"},  {"107", ""},    {"106", "106 126"},
        {"60", "60 126"}, {"66", "66 126"}, {"77", "77 126"}, {"86", "86 126"}, {"110", "110 126"},
        {"55", "55"},
    };
    for (const auto &row : replaced)
        QTest::addRow("\\ after %s", row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    // Kept out of the table because there is no code to put in the row name. The key must write
    // nothing here, not even itself.
    QTest::newRow("\\ at the start of the text") << "" << "";
}

void TestPhoneticLayout::backslashKey()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    TypingFixture f;
    f.start(before);
    f.type(QStringLiteral("\\"));
    QCOMPARE(f.codes(), after);
    // The caret must follow the change in length: after 106 the text has grown to two glyphs, and
    // after 107 it is empty.
    QCOMPARE(f.control.SelStart(), f.control.textLength());
}

// KeyPress() takes the key by reference and reports a swallowed key by setting it to 0. In English
// mode each code must come back unchanged and the text must stay 232.
void TestPhoneticLayout::englishTypingLeavesEveryKey()
{
    TypingFixture f;
    clsRomanised engine;
    // The flag sits in the shared clsCommon instance, so it outlives this test. Set it after
    // building the fixture and before the first key.
    clsCommon::instance().LangFlag = clsCommon::kEnglish;
    f.start(QStringLiteral("232"));
    // Starts at 1 because 0 is the value that marks a swallowed key.
    for (int code = 1; code < 256; ++code) {
        platform::KeyCode key = platform::KeyCode(code);
        engine.KeyPress(f.control, key);
        QCOMPARE(int(key), code);
    }
    QCOMPARE(f.codes(), QStringLiteral("232"));
    QCOMPARE(engine.SelChar, QString(tamil::glyphToChar(232))); // still refreshed
}

// A real control that fails one chosen operation, as a control may.
class FailingControl : public platform::TextControl {
public:
    // 0 switches failing off, so a test can prepare the control first and set the number
    // afterwards.
    int failNumber = 0;
    // SetSelText() and SetSelStart() share this counter, and it is not touched while failNumber is
    // 0. At 0 the next write throws, at 1 the one after it. The throw leaves it at -1, so later
    // writes go through and just one operation fails.
    mutable int writesLeft = 0; // writes to let through before failing
    void SetSelText(const QString &text) override
    {
        if (failNumber && writesLeft-- == 0)
            throw platform::ControlError(failNumber, QStringLiteral("Object not ready"));
        platform::TextControl::SetSelText(text);
    }
    void SetSelStart(int p) override
    {
        if (failNumber && writesLeft-- == 0)
            throw platform::ControlError(failNumber, QStringLiteral("Object not ready"));
        platform::TextControl::SetSelStart(p);
    }
};

// keyLeft is the key value after KeyPress(): 0 means swallowed, the Latin code means the control
// would still receive it. An empty message means that no message box may appear. Error 5 stays
// silent, while 91 is reported.
void TestPhoneticLayout::failures_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("failNumber");
    QTest::addColumn<int>("keyLeft");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");

    QTest::newRow("5 in a routine still swallows the key") << "a" << 5 << 0 << "" << "";
    QTest::newRow("5 in an insertion still swallows the key") << "f" << 5 << 0 << "" << "";
    // The shown text is the error's description with its number added, and a keeps its value 97.
    // The capital A in the next row is already 0 when the write fails, so it stays 0.
    QTest::newRow("91 shows the message and lets the Latin key through")
        << "a" << 91 << int('a') << "Object not ready 91" << "Quillora";
    QTest::newRow("91 after the key was swallowed first leaves 0")
        << "A" << 91 << 0 << "Object not ready 91" << "Quillora";
    QTest::newRow("91 in an insertion lets the Latin key through")
        << "x" << 91 << int('x') << "Object not ready 91" << "Quillora";
    // This error does not reach the handler that adds the number, so the text has no 91, the title
    // is different, and the key is still swallowed.
    QTest::newRow("the i routine reports its own failure and swallows the key")
        << "i" << 91 << 0 << "Object not ready" << "Error";
}

void TestPhoneticLayout::failures()
{
    QFETCH(QString, key);
    QFETCH(int, failNumber);
    QFETCH(int, keyLeft);
    QFETCH(QString, message);
    QFETCH(QString, title);

    // Set here because this test builds its own control and engine without a TypingFixture, and
    // the English test changes the same shared flag.
    clsCommon::instance().LangFlag = clsCommon::kTamil;
    FailingControl control;
    control.setPlainText(glyphs(QStringLiteral("232")));
    control.SetSelStart(1);
    // Must come after SetSelStart(1), which would otherwise use up the one failure and throw
    // before the engine is called.
    control.failNumber = failNumber;
    // Has to exist before KeyPress() so that it can collect the message.
    MessageRecorder messages;
    clsRomanised engine;
    platform::KeyCode code = platform::KeyCode(key.at(0).unicode());
    engine.KeyPress(control, code);

    QCOMPARE(int(code), keyLeft);
    // A failed key must leave the text as it was: the 232 may be neither lost nor half rewritten.
    QCOMPARE(codesOf(control.Text()), QStringLiteral("232"));
    if (message.isEmpty()) {
        QVERIFY(messages.shown.isEmpty());
    } else {
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().text, message);
        QCOMPARE(messages.shown.first().title, title);
        QCOMPARE(messages.shown.first().icon, platform::MsgIcon::Exclamation);
    }
}

QTEST_MAIN(TestPhoneticLayout)
#include "tst_phonetic_layout.moc"
