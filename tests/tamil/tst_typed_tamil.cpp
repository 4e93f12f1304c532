// Tamil typed key by key through the real phonetic layout, read as Unicode:
// everyday words and the key sequences with compositions of their own.
#include "support/TypingFixture.h"
#include "tamil/UnicodeConversion.h"

#include <QtTest>

// Types key sequences into a control and compares the text they leave with the expected Unicode
// Tamil. The _data slot supplies the pairs, and QtTest calls the test slot once for each. That
// slot types the keys, converts the control's glyph text to Unicode, then sends the result to
// glyphs and back to show that nothing is lost.
class TypedTamilTest : public QObject {
    Q_OBJECT
private slots:
    void typedKeysReadAsUnicode_data();
    void typedKeysReadAsUnicode();
};

void TypedTamilTest::typedKeysReadAsUnicode_data()
{
    // Letter case matters in the keys: N gives ண where n gives ந.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("unicode");

    // Everyday words.
    QTest::newRow("vaNakkam") << "vaNakkam" << "வணக்கம்";
    QTest::newRow("thamizh") << "thamizh" << "தமிழ்";
    // The word needs both n sounds: plain n gives ந, and n followed by h gives ன்.
    QTest::newRow("nanhRi") << "nanhRi" << "நன்றி";
    QTest::newRow("amma") << "ammaa" << "அம்மா";
    QTest::newRow("appaa") << "appaa" << "அப்பா";
    QTest::newRow("paaTal") << "paaTal" << "பாடல்";
    QTest::newRow("veeTu") << "veeTu" << "வீடு";
    QTest::newRow("puththakam") << "puththakam" << "புத்தகம்";
    QTest::newRow("naaL") << "naaL" << "நாள்";
    QTest::newRow("thaNNeer") << "thaNNeer" << "தண்ணீர்";
    QTest::newRow("kOyil") << "kOyil" << "கோயில்";
    QTest::newRow("poo") << "poo" << "பூ";
    QTest::newRow("oru") << "oru" << "ஒரு";
    QTest::newRow("aiyaa") << "aiyaa" << "ஐயா";
    QTest::newRow("peN") << "peN" << "பெண்";
    QTest::newRow("kai") << "kai" << "கை";
    QTest::newRow("ezhuththu") << "ezhuththu" << "எழுத்து";
    QTest::newRow("mozhi") << "mozhi" << "மொழி";
    QTest::newRow("auvai") << "auvai" << "ஔவை";
    QTest::newRow("kaaRRu") << "kaaRRu" << "காற்று";
    QTest::newRow("iraNTu") << "iraNTu" << "இரண்டு";
    QTest::newRow("ulagam") << "ulagam" << "உலகம்";
    QTest::newRow("eNgkaL") << "eNgkaL" << "எங்கள்";
    QTest::newRow("ooNjchal") << "ooNjchal" << "ஊஞ்சல்";
    QTest::newRow("janhnhal") << "janhnhal" << "ஜன்னல்";
    QTest::newRow("SaTTai") << "SaTTai" << "சட்டை";
    QTest::newRow("two words and a number") << "naanh 2 pu" << "நான் 2 பு";
    // The line feed is typed like a key and must come back as the break between the paragraphs.
    QTest::newRow("two paragraphs") << "kaal\nkai" << "கால்\nகை";

    // Key sequences with compositions of their own.
    QTest::newRow("u after a u form is a stand-alone u") << "puu" << "புஉ";
    // A second u does not lengthen the first; the long vowel is typed o o, as in poo for பூ.
    QTest::newRow("k a u is kau") << "kau" << "கௌ";
    QTest::newRow("a u is the letter au") << "au" << "ஔ";
    QTest::newRow("k o o is kuu") << "koo" << "கூ";
    QTest::newRow("l o o is luu with the stroke") << "loo" << "லூ";
    QTest::newRow("z o o is juu with the long u sign") << "zoo" << "ஜூ";
    QTest::newRow("z h O is zhoo") << "zhO" << "ழோ";
    // The o after O replaces the vowel already composed: zhO reads ழோ, and one more o makes it ழூ.
    QTest::newRow("z h O o is zhuu") << "zhOo" << "ழூ";
    // After the long aa the syllable takes no further vowel, so o starts a letter of its own,
    // while in kau the u still joins.
    QTest::newRow("k a a o leaves a stand-alone o") << "kaao" << "காஒ";
    QTest::newRow("f a is aytham pa") << "fa" << "ஃப";
    QTest::newRow("p h a is aytham pa") << "pha" << "ஃப";
    QTest::newRow("b h a is pa") << "bha" << "ப";
    QTest::newRow("h a is ha") << "ha" << "ஹ";
    QTest::newRow("k k a e is kii") << "kkae" << "கீ";
    QTest::newRow("S h r i is sri") << "Shri" << "ஸ்ரீ";
    QTest::newRow("k s h is ksha") << "ksh" << "க்ஷ்";
    QTest::newRow("x is ka sa") << "x" << "க்ஸ்";
    // The two glyphs read as the same Unicode as the single ku glyph, which is what fromUnicode
    // writes.
    QTest::newRow("K u is ku in two glyphs") << "Ku" << "கு";
    QTest::newRow("t e e is tii") << "tee" << "தீ";
    QTest::newRow("T e e is Tii") << "Tee" << "டீ";
    QTest::newRow("k E is kee") << "kE" << "கே";
    QTest::newRow("k O is koo") << "kO" << "கோ";
    QTest::newRow("k a i is kai") << "kai" << "கை";
    QTest::newRow("s h is ssa") << "sh" << "ஷ்";
    QTest::newRow("c h is ca") << "ch" << "ச்";
    QTest::newRow("N j is nya") << "Nj" << "ஞ்";
    QTest::newRow("N g is nga") << "Ng" << "ங்";
    // The space ends the first syllable, so one row can check both vowels.
    QTest::newRow("e e and E") << "ee E" << "ஈ ஏ";
    QTest::newRow("o o and O") << "oo O" << "ஊ ஓ";
    QTest::newRow("a a and i") << "aa i" << "ஆ இ";
}

// A failed QCOMPARE leaves the slot, so the way back runs only on text that already matched. It
// compares Unicode rather than glyphs, because different glyph spellings can read alike.
void TypedTamilTest::typedKeysReadAsUnicode()
{
    QFETCH(QString, keys);
    QFETCH(QString, unicode);
    // Built anew for each row, so no typed text carries over.
    TypingFixture typing;
    typing.type(keys);
    const QString converted = tamil::toUnicode(typing.control.Text());
    QCOMPARE(converted, unicode);
    // And back: the glyphs written for that Unicode read as the same Unicode.
    QCOMPARE(tamil::toUnicode(tamil::fromUnicode(converted)), unicode);
}

QTEST_MAIN(TypedTamilTest)
#include "tst_typed_tamil.moc"
