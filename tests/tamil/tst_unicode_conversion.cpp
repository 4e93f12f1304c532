// Glyph text <-> Unicode Tamil, row by row: every syllable, the stand-alone
// vowels, the grantha letters, Latin text and mixed runs.
#include "support/GlyphText.h"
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
    addRow("brackets and operators", "40 49 43 50 41 42 51", "(1+2)*3");
    addRow("question mark", "63", "?");
    addRow("line feed between paragraphs", "102 10 103", "க\nப");

    // Mixed runs and words.
    addRow("word with a cluster", "116 122 232 102 169", "வணக்கம்");
    addRow("e sign after a bare consonant", "169 98 102", "ம்கெ");
    addRow("two o forms in a row", "98 102 104 98 103 104", "கொபொ");
    addRow("au form then Latin", "98 102 115 32 49", "கௌ 1");
    addRow("word then number", "109 107 169 107 104 32 50", "அமம்மா 2");
    addRow("ai form after a vowel", "109 105 102", "அகை");
    addRow("lone aa sign at the start", "104 102", "\u0BBEக");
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
    QTest::newRow("e sign at the end stays a lone sign") << "102 98" << "க\u0BC6" << "98 102";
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
    QTest::newRow("lone o sign") << "\u0BCA" << "98 104";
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

QTEST_GUILESS_MAIN(UnicodeConversionTest)
#include "tst_unicode_conversion.moc"
