// The glyph inventory against the tables of both layouts: a glyph that a
// table names must show the same letter that the inventory says it shows.
#include "input/RemingtonTables.h"
#include "phonetic/PhoneticTables.h"
#include "support/GlyphText.h"
#include "tamil/GlyphCodec.h"
#include "tamil/GlyphInventory.h"
#include "tamil/UnicodeConversion.h"

#include <QtTest>

using tamil::GlyphKind;

namespace {

// In Unicode a sign follows its consonant, so the tests build an expected text by appending one of
// these: க and U+0BBF give கி.
const QChar kVirama(0x0BCD);
const QChar kISign(0x0BBF);
const QChar kLongISign(0x0BC0);
const QChar kUSign(0x0BC1);
const QChar kLongUSign(0x0BC2);

QString shown(int code) { return tamil::glyphMeaning(std::uint8_t(code)); }

// Tests the range from க to ஹ alone, so the unassigned code points between the letters pass too.
bool isConsonant(QChar c) { return c.unicode() >= 0x0B95 && c.unicode() <= 0x0BB9; }

// The consonant a glyph shows when it shows one with no sign: க, or க்ஷ.
QString consonantOf(int code)
{
    // An empty result means that the glyph is no plain consonant: a sign, a Latin letter, or a
    // consonant that already carries a sign. Callers check for it, because an empty consonant
    // would leave only the bare sign as the expected text.
    const tamil::GlyphInfo &info = tamil::glyphInfo(std::uint8_t(code));
    if (info.kind != GlyphKind::Tamil)
        return QString();
    const QString text = shown(code);
    if (text.size() == 1 && isConsonant(text.at(0)))
        return text;
    // This one is three code points, க, virama and ஷ, so the test for a single character misses
    // it.
    if (text == QStringLiteral("க்ஷ"))
        return text;
    return QString();
}

QString run(std::initializer_list<int> codes)
{
    QString text;
    for (int c : codes)
        text.append(tamil::glyphToChar(std::uint8_t(c)));
    return text;
}

QString textOf(const phonetic::GlyphSeq &seq) { return seq.text(); }

// These names are compared with the second column of the glyph table, so they have to match its
// spelling.
const char *kindName(GlyphKind kind)
{
    switch (kind) {
    case GlyphKind::Control: return "control";
    case GlyphKind::Unknown: return "unknown";
    default: return tamil::glyphKindName(kind);
    }
}

} // namespace

// Holds the layout tables and the inventory against each other. The tables are reached only
// through their lookup functions, so the data functions try every code from 0 to 255 and make a
// row of each hit. They also compare the number of hits with a fixed count, without which an entry
// lost from a table would merely mean one row fewer. A deliberate change to a table needs its
// count changed as well.
class GlyphInventoryTest : public QObject {
    Q_OBJECT
private slots:
    // One row per code: the inventory says what the reviewed table says.
    void everyCodeShowsWhatItsRowSays_data();
    void everyCodeShowsWhatItsRowSays();
    void everyCodeTravelsAsOneCharacter();
    void latinCodesShowTheirOwnCharacter();
    void alternatesHaveOnePreferredCode();

    void bareConsonantForms_data();
    void bareConsonantForms();
    void aFormsAreConsonants();
    void longIForms_data();
    void longIForms();
    void longUForms_data();
    void longUForms();
    void remingtonCompositions_data();
    void remingtonCompositions();
    void everyGlyphATableWritesIsIdentified();
};

void GlyphInventoryTest::everyCodeShowsWhatItsRowSays_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QFile table(QStringLiteral(QUILLORA_GLYPH_CODES));
    QVERIFY2(table.open(QIODevice::ReadOnly), QUILLORA_GLYPH_CODES);
    // Codes must run 0, 1, 2 and so on: a gap, a repeat or a swapped row fails at once, and the
    // check after the loop catches a table that stops early.
    int expected = 0;
    while (!table.atEnd()) {
        QString line = QString::fromUtf8(table.readLine());
        // Only the line end is taken off. Trimming the line would also eat the tab before an empty
        // last field, and the count of 4 below would fail.
        line.remove(QLatin1Char('\n'));
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        QCOMPARE(f.size(), 4);
        QCOMPARE(f[0].toInt(), expected++);
        QString text = f[2] == QLatin1String("<none>") ? QString() : f[2];
        text.replace(QLatin1String("<space>"), QLatin1String(" "));
        QTest::addRow("%s %s %s", qPrintable(f[0]), qPrintable(f[1]), qPrintable(text))
            << f[0].toInt() << f[1] << text;
    }
    QCOMPARE(expected, 256);
}

void GlyphInventoryTest::everyCodeShowsWhatItsRowSays()
{
    QFETCH(int, code);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QCOMPARE(QString::fromLatin1(kindName(tamil::glyphInfo(std::uint8_t(code)).kind)), kind);
    QCOMPARE(shown(code), text);
}

void GlyphInventoryTest::everyCodeTravelsAsOneCharacter()
{
    QSet<QChar> seen;
    for (int code = 0; code < 256; ++code) {
        const QChar ch = tamil::glyphToChar(std::uint8_t(code));
        QCOMPARE(tamil::charToGlyph(ch), code);
        QVERIFY2(!seen.contains(ch), qPrintable(QString::number(code)));
        seen.insert(ch);
    }
    // Characters outside the font must give -1. Cut down to its low byte each would look like a
    // code, U+0B95 like 149 and U+0100 like 0, so this catches a lookup that merely narrows the
    // character.
    for (char16_t u : {u'\u0B95', u'\u20AD', u'\u0100', u'\u2000'})
        QCOMPARE(tamil::charToGlyph(QChar(u)), -1);
}

void GlyphInventoryTest::latinCodesShowTheirOwnCharacter()
{
    for (int code = 0; code < 256; ++code) {
        if (tamil::glyphInfo(std::uint8_t(code)).kind != GlyphKind::Latin)
            continue;
        QCOMPARE(shown(code), QString(tamil::glyphToChar(std::uint8_t(code))));
        QVERIFY2(code >= 32 && code < 127, qPrintable(QString::number(code)));
    }
    // The loop above would also pass if no code were Latin at all; the digits make sure that some
    // are.
    for (int digit = '0'; digit <= '9'; ++digit)
        QCOMPARE(tamil::glyphInfo(std::uint8_t(digit)).kind, GlyphKind::Latin);
}

void GlyphInventoryTest::alternatesHaveOnePreferredCode()
{
    QHash<QString, int> preferred;
    for (const tamil::GlyphInfo &info : tamil::glyphInventory()) {
        // Codes of these three kinds are never recorded as preferred, so one of them marked as an
        // alternate would fail in the second loop.
        if (info.kind == GlyphKind::Unknown || info.kind == GlyphKind::Latin || info.kind == GlyphKind::Control
            || info.alternate)
            continue;
        // The kind is part of the key, so two glyphs showing the same text under different kinds
        // do not clash.
        const QString key = QString::number(int(info.kind)) + shown(info.code);
        QVERIFY2(!preferred.contains(key),
                 qPrintable(QStringLiteral("%1 and %2 both preferred for %3")
                                .arg(preferred.value(key)).arg(info.code).arg(shown(info.code))));
        preferred.insert(key, info.code);
    }
    // A second pass is needed because an alternate may come before its preferred code in the
    // inventory.
    for (const tamil::GlyphInfo &info : tamil::glyphInventory()) {
        if (!info.alternate)
            continue;
        const QString key = QString::number(int(info.kind)) + shown(info.code);
        QVERIFY2(preferred.contains(key), qPrintable(QStringLiteral("alternate %1 has no preferred code").arg(info.code)));
    }
}

void GlyphInventoryTest::bareConsonantForms_data()
{
    QTest::addColumn<int>("bare");
    int rows = 0;
    for (int code = 0; code < 256; ++code) {
        if (phonetic::findBareConsonant(code)) {
            QTest::addRow("bare %d", code) << code;
            ++rows;
        }
    }
    QCOMPARE(rows, 26);
}

void GlyphInventoryTest::bareConsonantForms()
{
    QFETCH(int, bare);
    // Not checked for null: the rows hold only codes for which this same lookup found an entry.
    // The long i and long u tests rely on their data functions in the same way.
    const phonetic::BareConsonant *c = phonetic::findBareConsonant(bare);
    const QString consonant = consonantOf(c->aForm);
    QVERIFY2(!consonant.isEmpty(), qPrintable(QStringLiteral("a-form %1 shows %2").arg(c->aForm).arg(shown(c->aForm))));
    QCOMPARE(shown(bare), consonant + kVirama);
    QCOMPARE(shown(c->iForm), consonant + kISign);
    // The u form can be a sequence of glyphs, so it is read through toUnicode as a whole, not
    // looked up as one code like the forms above.
    QCOMPARE(tamil::toUnicode(textOf(c->uForm)), consonant + kUSign);
    // "e", "E", "o", "O" and "u" after the a-form (au) write the split forms.
    const int a = c->aForm;
    // The glyphs 98, 110 and 105 are written before the consonant but their signs follow it in
    // Unicode, so toUnicode has to swap the two: 98 and the glyph of க must give கெ.
    QCOMPARE(tamil::toUnicode(run({98, a})), consonant + QChar(0x0BC6));
    QCOMPARE(tamil::toUnicode(run({110, a})), consonant + QChar(0x0BC7));
    QCOMPARE(tamil::toUnicode(run({105, a})), consonant + QChar(0x0BC8));
    // Here one sign is drawn in two parts around the consonant, and both must come back as a
    // single code point: 98, க, 104 is க and U+0BCA, not two separate signs.
    QCOMPARE(tamil::toUnicode(run({98, a, 104})), consonant + QChar(0x0BCA));
    QCOMPARE(tamil::toUnicode(run({110, a, 104})), consonant + QChar(0x0BCB));
    QCOMPARE(tamil::toUnicode(run({98, a, 115})), consonant + QChar(0x0BCC));
}

void GlyphInventoryTest::aFormsAreConsonants()
{
    int count = 0;
    for (int code = 0; code < 256; ++code) {
        if (!phonetic::isAForm(code))
            continue;
        ++count;
        QVERIFY2(!consonantOf(code).isEmpty(), qPrintable(QStringLiteral("%1 shows %2").arg(code).arg(shown(code))));
    }
    QCOMPARE(count, 23);
}

void GlyphInventoryTest::longIForms_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("aForm");
    int rows = 0;
    // Each is tried before all 256 codes, and only the pairs the table knows become rows.
    for (int first : {98, 232}) {
        for (int a = 0; a < 256; ++a) {
            if (phonetic::findLongI(run({first, a}))) {
                QTest::addRow("%d %d", first, a) << first << a;
                ++rows;
            }
        }
    }
    QCOMPARE(rows, 24);
}

void GlyphInventoryTest::longIForms()
{
    // "e" after the e form (or, for 102, after 232) gives the long i of the a-form.
    QFETCH(int, first);
    QFETCH(int, aForm);
    const phonetic::Composition *c = phonetic::findLongI(run({first, aForm}));
    // The first glyph leaves no trace in the expected text: for the pair 232 and 102, which reads
    // க்க as it stands, consonantOf(102) is க and the result has to be கீ.
    QCOMPARE(tamil::toUnicode(textOf(c->result)), consonantOf(aForm) + kLongISign);
}

void GlyphInventoryTest::longUForms_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("aForm");
    int rows = 0;
    for (int first : {98, 110}) {
        for (int a = 0; a < 256; ++a) {
            // These three glyphs are also the ones that write the signs U+0BCA and U+0BCB in
            // bareConsonantForms; here they are the input that the composition replaces with a
            // long u.
            if (phonetic::findLongU(run({first, a, 104}))) {
                QTest::addRow("%d %d 104", first, a) << first << a;
                ++rows;
            }
        }
    }
    QCOMPARE(rows, 24);
}

void GlyphInventoryTest::longUForms()
{
    QFETCH(int, first);
    QFETCH(int, aForm);
    const phonetic::Composition *c = phonetic::findLongU(run({first, aForm, 104}));
    QCOMPARE(tamil::toUnicode(textOf(c->result)), consonantOf(aForm) + kLongUSign);
}

void GlyphInventoryTest::remingtonCompositions_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("before");
    int rows = 0;
    for (char16_t key : {u':', u';', u'P', u'p', u'[', u'{'}) {
        for (int before = 0; before < 256; ++before) {
            // Zero means that the key composes nothing with the glyph before it.
            if (remington::composedGlyph(key, before) != 0) {
                QTest::addRow("%d then %c", before, char(key)) << int(key) << before;
                ++rows;
            }
        }
    }
    // Only the total, 82, is compared, so an entry that moved from one key to another would not be
    // noticed here.
    QCOMPARE(rows, 7 + 23 + 22 + 22 + 4 + 4);
}

void GlyphInventoryTest::remingtonCompositions()
{
    QFETCH(int, key);
    QFETCH(int, before);
    const int composed = remington::composedGlyph(key, before);
    // The aa sign is drawn like the body of ர, and the typewriter builds ர on it.
    QString consonant = before == 104 ? QStringLiteral("ர") : consonantOf(before);
    QString expected;
    switch (key) {
    case ';': expected = consonant + kVirama; break;
    case 'p': expected = consonant + kISign; break;
    case 'P': expected = consonant + kLongISign; break;
    case '[': expected = consonant + kUSign; break;
    case '{': expected = consonant + kLongUSign; break;
    case ':': {
        // After a u form it lengthens the u; after the a-form of த it writes
        // the bare consonant, as ";" does.
        const QString base = shown(before);
        // A glyph showing கு has two characters, the second being the u sign, so its expected text
        // is the first character with the long sign, கூ.
        if (base.size() == 2 && base.at(1) == kUSign)
            expected = base.left(1) + kLongUSign;
        else
            expected = consonant + kVirama;
        break;
    }
    }
    // A u form is not a plain consonant, so `consonant` is empty for it. The ":" key is let
    // through because its expected text may come from `base` instead.
    QVERIFY2(!consonant.isEmpty() || key == ':',
             qPrintable(QStringLiteral("%1 shows %2").arg(before).arg(shown(before))));
    // An unidentified glyph has no letter to compare, so its row is skipped. The skip cannot hide
    // a new one: everyGlyphATableWritesIsIdentified fails for any such code except 173.
    if (tamil::glyphInfo(std::uint8_t(composed)).kind == GlyphKind::Unknown)
        QSKIP(qPrintable(QStringLiteral("%1 is not identified").arg(composed)));
    QCOMPARE(shown(composed), expected);
}

void GlyphInventoryTest::everyGlyphATableWritesIsIdentified()
{
    QStringList unidentified;
    // Collects the codes instead of failing at the first, so that one run names them all, each
    // with the table it came from.
    const auto check = [&](const QString &glyphText, const QString &from) {
        for (QChar ch : glyphText) {
            const int code = tamil::charToGlyph(ch);
            if (tamil::glyphInfo(std::uint8_t(code)).kind == GlyphKind::Unknown)
                unidentified << QStringLiteral("%1 (%2)").arg(code).arg(from);
        }
    };
    // Each code is tried as the input of every lookup. The results of findLongI and findLongU are
    // not gone through here; their own tests compare them in full.
    for (int g = 0; g < 256; ++g) {
        if (const phonetic::BareConsonant *c = phonetic::findBareConsonant(g)) {
            check(run({g, c->aForm, c->iForm}) + textOf(c->uForm), QStringLiteral("bare consonant"));
        }
        if (const phonetic::Composition *c = phonetic::findHCluster(g))
            check(textOf(c->result), QStringLiteral("h cluster"));
        std::uint8_t other = 0;
        // `other` is read only when the action is Replace; for the other actions it is not looked
        // at.
        if (phonetic::altActionFor(g, &other) == phonetic::AltAction::Replace)
            check(run({other}), QStringLiteral("backslash key"));
        // The first glyph of a pair can be any code, so all 65,536 pairs are tried.
        for (int g2 = 0; g2 < 256; ++g2) {
            if (const phonetic::Composition *c = phonetic::findHaPair(run({g, g2})))
                check(textOf(c->result), QStringLiteral("a after h"));
        }
        for (char16_t key : {u':', u';', u'P', u'p', u'[', u'{'}) {
            const int composed = remington::composedGlyph(key, g);
            // "t" then ":" on the Remington layout: nothing says what 173 shows.
            if (composed != 0 && composed != 173)
                check(run({composed}), QStringLiteral("Remington"));
        }
    }
    QVERIFY2(unidentified.isEmpty(), qPrintable(unidentified.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(GlyphInventoryTest)
#include "tst_glyph_inventory.moc"
