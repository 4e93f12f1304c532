// Glyph text <-> Unicode Tamil, row by row: every syllable, the stand-alone
// vowels, the grantha letters, Latin text and mixed runs.
#include "support/GlyphText.h"
#include "tamil/GlyphInventory.h"
#include "tamil/UnicodeConversion.h"

#include <QtTest>

namespace {

// Each consonant with the glyphs of its forms, as the layouts write them.
struct Consonant {
    const char16_t *letter;
    const char *bare, *a, *i, *longI, *u, *longU;
};
constexpr Consonant kConsonants[] = {
    {u"க", "232", "102", "184", "207", "70", "84"},
    {u"ங", "161", "39", "185", "208", "134", "155"},
    {u"ச", "162", "114", "186", "209", "82", "78"},
    {u"ஞ", "163", "147", "187", "210", "61", "61 125"},
    {u"ட", "164", "108", "111", "79", "76", "233"},
    {u"ண", "165", "122", "188", "211", "38", "38 125"},
    {u"த", "166", "106", "189", "212", "74", "74 125"},
    {u"ந", "167", "101", "190", "213", "69", "69 125"},
    {u"ப", "168", "103", "191", "214", "135", "152"},
    {u"ம", "169", "107", "192", "215", "75", "234"},
    {u"ய", "170", "97", "193", "216", "136", "153"},
    {u"ர", "171", "117", "194", "217", "85", "130"},
    {u"ல", "172", "121", "195", "218", "89", "89 125"},
    {u"வ", "231", "116", "196", "219", "137", "150"},
    {u"ழ", "174", "72", "197", "220", "71", "131"},
    {u"ள", "175", "115", "198", "221", "83", "132"},
    {u"ற", "176", "119", "199", "222", "87", "87 125"},
    {u"ன", "177", "100", "200", "223", "68", "113"},
    {u"ஜ", "178", "36", "201", "225", "36 37", "36 94"},
    {u"ஷ", "179", "92", "202", "226", "92 37", "92 94"},
    {u"ஸ", "180", "33", "203", "227", "33 37", "33 94"},
    {u"ஹ", "181", "81", "204", "228", "81 37", "81 94"},
    {u"க்ஷ", "182", "124", "205", "229", "124 37", "124 94"},
};

QString str(const char16_t *s) { return QString::fromUtf16(s); }

void addRow(const char *name, const QString &codes, const QString &unicode)
{
    QTest::newRow(name) << codes << unicode;
}

} // namespace

class UnicodeConversionTest : public QObject {
    Q_OBJECT
private slots:
    // Both ways: the glyphs convert to the Unicode and the Unicode to the glyphs.
    void bothWays_data();
    void bothWays();
    // Glyph text to Unicode where the way back writes other glyphs.
    void toUnicodeOnly_data();
    void toUnicodeOnly();
    // Unicode to glyphs for Unicode written in another form.
    void fromUnicodeOnly_data();
    void fromUnicodeOnly();
    void charactersWithNoGlyphAreCounted_data();
    void charactersWithNoGlyphAreCounted();
    void longTextKeepsItsLength();
    // Whatever the glyphs, no vowel sign follows a vowel, a sign or nothing
    // Tamil in the Unicode, and the Unicode reads back to the same Unicode.
    void signsOnlyFollowConsonants();
    // Each Unicode unit knows the first glyph of the syllable that wrote it.
    void unitsMapToTheirSyllable_data();
    void unitsMapToTheirSyllable();
};

void UnicodeConversionTest::bothWays_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("unicode");

    // Every consonant bare and with each of the twelve vowels.
    for (const Consonant &c : kConsonants) {
        const QString k = str(c.letter);
        const QString a = QLatin1String(c.a);
        const struct {
            const char *vowel;
            QString codes;
            const char16_t *sign;
        } forms[] = {
            {"virama", QLatin1String(c.bare), u"\u0BCD"},
            {"a", a, u""},
            {"aa", a + QLatin1String(" 104"), u"\u0BBE"},
            {"i", QLatin1String(c.i), u"\u0BBF"},
            {"ii", QLatin1String(c.longI), u"\u0BC0"},
            {"u", QLatin1String(c.u), u"\u0BC1"},
            {"uu", QLatin1String(c.longU), u"\u0BC2"},
            {"e", QLatin1String("98 ") + a, u"\u0BC6"},
            {"ee", QLatin1String("110 ") + a, u"\u0BC7"},
            {"ai", QLatin1String("105 ") + a, u"\u0BC8"},
            {"o", QLatin1String("98 ") + a + QLatin1String(" 104"), u"\u0BCA"},
            {"oo", QLatin1String("110 ") + a + QLatin1String(" 104"), u"\u0BCB"},
            {"au", QLatin1String("98 ") + a + QLatin1String(" 115"), u"\u0BCC"},
        };
        for (const auto &f : forms) {
            const QString name = k + QLatin1Char(' ') + QLatin1String(f.vowel);
            QTest::newRow(name.toUtf8().constData()) << f.codes << k + str(f.sign);
        }
    }

    // The stand-alone vowels and aytham.
    addRow("a", "109", "அ");
    addRow("aa", "77", "ஆ");
    addRow("i", "44", "இ");
    addRow("ii", "60", "ஈ");
    addRow("u", "99", "உ");
    addRow("uu", "67", "ஊ");
    addRow("e", "118", "எ");
    addRow("ee", "86", "ஏ");
    addRow("ai", "73", "ஐ");
    addRow("o", "120", "ஒ");
    addRow("oo", "88", "ஓ");
    addRow("au", "120 115", "ஔ");
    addRow("aytham", "96", "ஃ");
    addRow("aytham before pa (f)", "96 168", "ஃப்");
    addRow("sri ligature", "95", "ஸ்ரீ");

    // Latin passes through.
    addRow("digits and space", "50 48 50 52 32 49", "2024 1");
    addRow("brackets and plus keep their character", "40 49 43 50 41", "(1+2)");
    addRow("question mark", "63", "?");
    addRow("line feed between paragraphs", "102 10 103", "க\nப");

    // The punctuation the phonetic keys type, at the codes where the font draws it.
    addRow("comma typed by the comma key", "46", ",");
    addRow("full stop typed by the full stop key", "47", ".");
    addRow("slash typed by the slash key", "45", "/");
    addRow("hyphen typed by the hyphen key", "126", "-");
    addRow("apostrophe typed by the apostrophe key", "64", "'");
    addRow("exclamation mark typed by its key", "42", "!");
    addRow("vaNakkam, ulakam.", "116 122 232 102 169 46 32 99 121 102 169 47", "வணக்கம், உலகம்.");

    // Mixed runs and words.
    addRow("word with a cluster", "116 122 232 102 169", "வணக்கம்");
    addRow("e sign after a bare consonant", "169 98 102", "ம்கெ");
    addRow("two o forms in a row", "98 102 104 98 103 104", "கொபொ");
    addRow("au form then Latin", "98 102 115 32 49", "கௌ 1");
    addRow("word then number", "109 107 169 107 104 32 50", "அமம்மா 2");
    addRow("ai form after a vowel", "109 105 102", "அகை");

    // A sign with no letter of its own never joins the Tamil before it.
    addRow("e sign after a letter stands on a dotted circle", "102 98", "க\u25CC\u0BC6");
    addRow("u sign after the aa sign stands on a dotted circle", "102 104 37", "கா\u25CC\u0BC1");
    addRow("u sign after a syllable glyph stands on a dotted circle", "184 37", "கி\u25CC\u0BC1");
    addRow("u sign after a space stays bare", "32 37", " \u0BC1");
    addRow("la after the aa sign", "102 104 115", "காள");
}

void UnicodeConversionTest::bothWays()
{
    QFETCH(QString, codes);
    QFETCH(QString, unicode);
    QCOMPARE(tamil::toUnicode(glyphs(codes)), unicode);
    int unmapped = -1;
    QCOMPARE(codesOf(tamil::fromUnicode(unicode, &unmapped)), codes);
    QCOMPARE(unmapped, 0);
}

void UnicodeConversionTest::toUnicodeOnly_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("unicode");
    QTest::addColumn<QString>("codesBack");

    // Other codes that show the same letter; the way back writes the preferred one.
    QTest::newRow("K types 156 for ka") << "156" << "க்" << "232";
    QTest::newRow("c types 183 for ka") << "183" << "க்" << "232";
    QTest::newRow("x types 183 180") << "183 180" << "க்ஸ்" << "232 180";
    QTest::newRow("p types 238 for pa") << "238" << "ப்" << "168";
    QTest::newRow("Remington ta") << "236" << "த்" << "166";
    QTest::newRow("Remington and underscore va") << "237" << "வ்" << "231";
    QTest::newRow("Remington nya") << "34 104" << "ஞா" << "147 104";
    QTest::newRow("Remington vuu") << "154" << "வூ" << "150";
    QTest::newRow("Remington jii") << "224" << "ஜீ" << "225";
    QTest::newRow("Remington u sign after pa") << "103 91" << "பு" << "135";
    QTest::newRow("Remington virama after ka") << "102 59" << "க்" << "232";
    QTest::newRow("Remington i sign after ka") << "102 112" << "கி" << "184";
    QTest::newRow("Remington long i sign after ka") << "102 80" << "கீ" << "207";
    QTest::newRow("K u: ka and the u sign") << "102 37" << "கு" << "70";
    QTest::newRow("stroke after the u sign") << "36 37 125" << "ஜூ" << "36 94";
    QTest::newRow("e sign before a bare consonant stays a lone sign") << "98 238" << "\u0BC6ப்" << "98 168";
    // 104 is ர wherever it is not the aa sign of a consonant just before it;
    // the way back writes the phonetic layout's ர (117), drawn the same.
    QTest::newRow("Remington h alone is ra") << "104" << "ர" << "117";
    QTest::newRow("h h is raa") << "104 104" << "ரா" << "117 104";
    QTest::newRow("104 after the aa sign is ra") << "102 104 104" << "கார" << "102 104 117";
    QTest::newRow("104 at the start before a letter is ra") << "104 102" << "ரக" << "117 102";
    QTest::newRow("e sign before 104 is re") << "98 104" << "ரெ" << "98 117";
    QTest::newRow("o form built on 104") << "98 104 104" << "ரொ" << "98 117 104";
    QTest::newRow("ai sign before 104 is rai") << "105 104" << "ரை" << "105 117";
    QTest::newRow("Remington virama after 104") << "104 59" << "ர்" << "171";
    QTest::newRow("Remington i sign after 104") << "104 112" << "ரி" << "194";
    QTest::newRow("ka ka typed k k") << "232 232" << "க்க்" << "232 232";
    // An e sign, a consonant and 115 read as the au vowel, never as ள after an e form.
    QTest::newRow("e sign ka la reads as kau") << "98 102 115" << "கௌ" << "98 102 115";
    QTest::newRow("long e sign ka la stays") << "110 102 115" << "கேள" << "110 102 115";
    QTest::newRow("unknown code passes as its character") << "65 90" << "AZ" << "65 90";
}

void UnicodeConversionTest::toUnicodeOnly()
{
    QFETCH(QString, codes);
    QFETCH(QString, unicode);
    QFETCH(QString, codesBack);
    const QString converted = tamil::toUnicode(glyphs(codes));
    QCOMPARE(converted, unicode);
    QCOMPARE(codesOf(tamil::fromUnicode(converted)), codesBack);
}

void UnicodeConversionTest::fromUnicodeOnly_data()
{
    QTest::addColumn<QString>("unicode");
    QTest::addColumn<QString>("codes");

    QTest::newRow("o written as e sign and aa sign") << "க\u0BC6\u0BBE" << "98 102 104";
    QTest::newRow("oo written as long e sign and aa sign") << "க\u0BC7\u0BBE" << "110 102 104";
    QTest::newRow("au written as e sign and au mark") << "க\u0BC6\u0BD7" << "98 102 115";
    QTest::newRow("letter au written as o and au mark") << "\u0B92\u0BD7" << "120 115";
    QTest::newRow("zero width non-joiner dropped") << "க்\u200Cஷ" << "232 92";
    QTest::newRow("ka virama ssa is the conjunct") << "க்ஷா" << "124 104";
    QTest::newRow("sa virama ra without ii is no ligature") << "ஸ்ரா" << "180 117 104";
    QTest::newRow("lone u sign") << "\u0BC1" << "37";
    QTest::newRow("lone long u sign") << "\u0BC2" << "94";
    // Glyph text cannot show a lone o sign apart from ரெ: it gets the same shape.
    QTest::newRow("lone o sign") << "\u0BCA" << "98 104";
    QTest::newRow("dotted circle holding a sign is dropped") << "க\u25CC\u0BC1" << "102 37";
    QTest::newRow("marks typed by the phonetic keys") << ",./-'!" << "46 47 45 126 64 42";
    QTest::newRow("Latin letters keep their codes") << "Ab" << "65 98";
}

void UnicodeConversionTest::fromUnicodeOnly()
{
    QFETCH(QString, unicode);
    QFETCH(QString, codes);
    QCOMPARE(codesOf(tamil::fromUnicode(unicode)), codes);
}

void UnicodeConversionTest::charactersWithNoGlyphAreCounted_data()
{
    QTest::addColumn<QString>("unicode");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<int>("unmapped");

    QTest::newRow("sha the font lacks") << "ஶ" << "63" << 1;
    QTest::newRow("sha with a vowel sign is one gap") << "ஶா க" << "63 32 102" << 1;
    QTest::newRow("Tamil digit") << "௧" << "63" << 1;
    QTest::newRow("Devanagari") << "कக" << "63 102" << 1;
    QTest::newRow("euro sign has a code") << "€" << "128" << 0;
    // Their own codes show the marks the phonetic keys type.
    QTest::newRow("asterisk") << "*" << "63" << 1;
    QTest::newRow("at sign") << "@" << "63" << 1;
    QTest::newRow("tilde") << "~" << "63" << 1;
    QTest::newRow("dotted circle with no sign after it") << "\u25CC" << "63" << 1;
}

void UnicodeConversionTest::charactersWithNoGlyphAreCounted()
{
    QFETCH(QString, unicode);
    QFETCH(QString, codes);
    QFETCH(int, unmapped);
    int count = -1;
    QCOMPARE(codesOf(tamil::fromUnicode(unicode, &count)), codes);
    QCOMPARE(count, unmapped);
}

void UnicodeConversionTest::longTextKeepsItsLength()
{
    // A long run of the widest and the most expanding syllables.
    const QString unit = QStringLiteral("கொக்ஷ்ஸ்ரீஔ 1\n");
    QString unicode;
    for (int i = 0; i < 5000; ++i)
        unicode += unit;
    const QString glyphText = tamil::fromUnicode(unicode);
    QCOMPARE(glyphText.size(), 5000 * 10);
    QCOMPARE(tamil::toUnicode(glyphText), unicode);

    // One glyph that shows four code points, many times over.
    const QString sri = QString(10000, tamil::glyphToChar(95));
    QString expected;
    for (int i = 0; i < 10000; ++i)
        expected += QStringLiteral("ஸ்ரீ");
    QCOMPARE(tamil::toUnicode(sri), expected);
}

namespace {

bool isSign(QChar c)
{
    return (c.unicode() >= 0x0BBE && c.unicode() <= 0x0BCD) || c.unicode() == 0x0BD7;
}

// The first place where a sign stands after anything but a consonant, a
// dotted circle or text outside Tamil; -1 if there is none.
int misplacedSign(const QString &unicode)
{
    for (int j = 1; j < unicode.size(); ++j) {
        const char16_t before = unicode.at(j - 1).unicode();
        const bool consonant = before >= 0x0B95 && before <= 0x0BB9;
        const bool tamil = before >= 0x0B80 && before <= 0x0BFF;
        if (isSign(unicode.at(j)) && tamil && !consonant)
            return j;
    }
    return -1;
}

} // namespace

void UnicodeConversionTest::signsOnlyFollowConsonants()
{
    QList<int> codes;
    for (int c = 0; c < 256; ++c) {
        if (!tamil::glyphMeaning(std::uint8_t(c)).isEmpty())
            codes.append(c);
    }
    const auto check = [](const QString &text) {
        const QString unicode = tamil::toUnicode(text);
        const int at = misplacedSign(unicode);
        QVERIFY2(at < 0, qPrintable(codesOf(text) + QStringLiteral(" gives ") + unicode));
        QCOMPARE(tamil::toUnicode(tamil::fromUnicode(unicode)), unicode);
    };
    for (int a : codes) {
        for (int b : codes) {
            check(glyphs(QStringLiteral("%1 %2").arg(a).arg(b)));
            if (QTest::currentTestFailed())
                return;
        }
    }
    // Triples of the signs and the letters they meet.
    const int around[] = {98, 105, 110, 104, 115, 37, 59, 80, 91, 94, 112, 123, 125,
                          102, 117, 36, 34, 124, 184, 70, 109, 120, 95, 32};
    for (int a : around) {
        for (int b : around) {
            for (int c : around) {
                check(glyphs(QStringLiteral("%1 %2 %3").arg(a).arg(b).arg(c)));
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }
}

void UnicodeConversionTest::unitsMapToTheirSyllable_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("glyphOf"); // one index per Unicode unit

    QTest::newRow("one glyph one letter") << "102 97" << "0 1";
    QTest::newRow("e sign before its consonant: both units to the sign") << "98 102 32" << "0 0 2";
    QTest::newRow("o split around its consonant") << "102 98 102 104" << "0 1 1";
    QTest::newRow("long u stroke joins the syllable before it") << "38 125 97" << "0 0 2";
    QTest::newRow("au in two glyphs") << "120 115 32" << "0 2";
    QTest::newRow("a sign with no consonant after it") << "98 32" << "0 1";
    QTest::newRow("Latin passes one to one") << "32 49 50" << "0 1 2";
    QTest::newRow("sri: one glyph, four units") << "95 97" << "0 0 0 0 1";
}

void UnicodeConversionTest::unitsMapToTheirSyllable()
{
    QFETCH(QString, codes);
    QFETCH(QString, glyphOf);
    std::vector<int> map;
    const QString unicode = tamil::toUnicode(glyphs(codes), map);
    QCOMPARE(unicode, tamil::toUnicode(glyphs(codes)));
    QStringList got;
    for (int g : map)
        got.append(QString::number(g));
    QCOMPARE(got.join(QLatin1Char(' ')), glyphOf);
}

QTEST_GUILESS_MAIN(UnicodeConversionTest)
#include "tst_unicode_conversion.moc"
