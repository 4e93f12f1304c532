// The layouts read away from the editor: the string edit target behaves as
// the text control does, and the typing guide finds the spellings a typist
// would use.
#include "keyboard/TypingGuide.h"
#include "platform/TextControl.h"
#include "platform/TextTarget.h"

#include <QtTest>

// Runs edit scripts on a text control and on a plain string target side by side, and checks the
// spellings that the typing guide gives for Tamil letters. After each script step both targets
// must report the same error number and the same text, caret and selection, so the control serves
// as the model for the string. The guide is tested in two ways: fixed letters pin which of several
// possible spellings it picks, and a sweep over the alphabet checks that no letter is left without
// one.
Q_DECLARE_METATYPE(Layout)

class TestKeyboardLayouts : public QObject {
    Q_OBJECT

private slots:
    void stringTargetActsAsTheControl_data();
    void stringTargetActsAsTheControl();
    void guideSpellings_data();
    void guideSpellings();
    void guideCoversTheAlphabet_data();
    void guideCoversTheAlphabet();
};

namespace {

// One edit-target operation in a script: "s3" SetSelStart(3), "l2"
// SetSelLength(2), "tXY" SetSelText("XY"), "k97" the control types code 97.
void run(platform::EditTarget &target, const QString &step, std::function<void(int)> typeCode)
{
    // All after the first character is the argument: "l-1" asks for a length of -1, and a bare "t"
    // puts in empty text, which deletes the selection.
    const QString arg = step.mid(1);
    switch (step.at(0).toLatin1()) {
    case 's': target.SetSelStart(arg.toInt()); break;
    case 'l': target.SetSelLength(arg.toInt()); break;
    case 't': target.SetSelText(arg); break;
    // Typing goes through a callback because the control is typed into with typeKey() and the
    // string target with typeCode().
    case 'k': typeCode(arg.toInt()); break;
    }
}

QString state(const platform::EditTarget &t)
{
    // Joining all four parts in one string lets a single comparison catch a difference in any of
    // them and show the rest beside it.
    return QStringLiteral("%1|%2|%3|%4").arg(t.Text()).arg(t.SelStart()).arg(t.SelLength()).arg(t.SelText());
}

} // namespace

void TestKeyboardLayouts::stringTargetActsAsTheControl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("steps");
    // Selecting cde and putting in XY gives abXYf; then b is selected and replaced by nothing,
    // leaving aXYf.
    QTest::newRow("select and replace") << "abcdef" << QStringList{"s2", "l3", "tXY", "s1", "l1", "t"};
    QTest::newRow("length past the end stops at the end") << "abc" << QStringList{"s1", "l50", "tZ"};
    // The script goes on after the failed step, so the q shows where the failure left the caret.
    QTest::newRow("caret past the end fails") << "abc" << QStringList{"s4", "tq"};
    QTest::newRow("caret before the text fails") << "abc" << QStringList{"s-1", "tq"};
    QTest::newRow("negative length fails") << "abc" << QStringList{"s1", "l-1", "tq"};
    QTest::newRow("moving the caret drops the selection") << "abcdef" << QStringList{"s1", "l3", "s2", "tQ"};
    // With the caret at the end of "ab", the first Backspace removes 109 and the second the line
    // break, so 98 lands right after 232.
    QTest::newRow("typed codes, Enter and Backspace") << "ab" << QStringList{"k232", "k13", "k109", "k8", "k8", "k98"};
    QTest::newRow("Backspace over a selection") << "abcd" << QStringList{"s1", "l2", "k8"};
    QTest::newRow("Backspace at the start") << "ab" << QStringList{"s0", "k8"};
    QTest::newRow("control codes type nothing") << "ab" << QStringList{"k0", "k27", "k7", "k9"};
}

void TestKeyboardLayouts::stringTargetActsAsTheControl()
{
    QFETCH(QString, text);
    QFETCH(QStringList, steps);
    platform::TextControl control;
    control.setPlainText(text);
    // Setting the text leaves the control's caret at the start, while the scripts expect both
    // targets to begin at the end; several type without placing the caret first.
    control.SetSelStart(control.textLength());
    platform::TextTarget target(text);
    for (const QString &step : std::as_const(steps)) {
        // Zero stands for no error and is set afresh for each step, so an error from an earlier
        // step is not compared again.
        int controlError = 0, targetError = 0;
        try {
            run(control, step, [&](int code) { control.typeKey(platform::KeyCode(code)); });
        } catch (const platform::ControlError &e) {
            controlError = e.number;
        }
        try {
            run(target, step, [&](int code) { target.typeCode(code); });
        } catch (const platform::ControlError &e) {
            targetError = e.number;
        }
        // Compared before the state, so a step that only one of the two refuses is reported as
        // such.
        QCOMPARE(targetError, controlError);
        QCOMPARE(state(target), state(control));
    }
}

void TestKeyboardLayouts::guideSpellings_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("keys");
    const Layout P = Layout::Phonetic, R = Layout::Remington;
    QTest::newRow("zh a is zha") << P << QString::fromUtf16(u"ழ") << "zha";
    QTest::newRow("ka, not ca or qa") << P << QString::fromUtf16(u"க") << "ka";
    QTest::newRow("long vowels double") << P << QString::fromUtf16(u"ஆ") << "aa";
    QTest::newRow("letters before punctuation: Na, not the back-quote") << P << QString::fromUtf16(u"ண") << "Na";
    QTest::newRow("ksh a") << P << QString::fromUtf16(u"க்ஷ") << "ksha";
    QTest::newRow("shri through a run of bare consonants") << P << QString::fromUtf16(u"ஸ்ரீ") << "shri";
    // f types two glyphs, 96 168, and Backspace removes the second, leaving the aytham.
    QTest::newRow("aytham: f and Backspace") << P << QString::fromUtf16(u"ஃ") << "f\b";
    QTest::newRow("koo is the long u") << P << QString::fromUtf16(u"கூ") << "koo";
    // Remington types glyphs in the order they stand on the line, so the sign written to the left
    // of the consonant is keyed first.
    QTest::newRow("remington e sign before the consonant") << R << QString::fromUtf16(u"கெ") << "bf";
    QTest::newRow("remington long e sign before, not after") << R << QString::fromUtf16(u"கே") << "nf";
    // The vowel has a part on each side: b before the consonant f, and h after it.
    QTest::newRow("remington o is split round the consonant") << R << QString::fromUtf16(u"கொ") << "bfh";
    // f is 102, and p after it joins the two into the single glyph 184.
    QTest::newRow("remington p joins") << R << QString::fromUtf16(u"கி") << "fp";
    QTest::newRow("remington pulli by ;") << R << QString::fromUtf16(u"க்") << "f;";
    QTest::newRow("remington shri is one key") << R << QString::fromUtf16(u"ஸ்ரீ") << "_";
}

void TestKeyboardLayouts::guideSpellings()
{
    QFETCH(Layout, layout);
    QFETCH(QString, letter);
    QFETCH(QString, keys);
    // Both guides are built once and shared by all rows.
    static const keyboard::TypingGuide phonetic(Layout::Phonetic);
    static const keyboard::TypingGuide remington(Layout::Remington);
    QCOMPARE((layout == Layout::Remington ? remington : phonetic).keysFor(letter), keys);
}

void TestKeyboardLayouts::guideCoversTheAlphabet_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::newRow("phonetic") << Layout::Phonetic;
    QTest::newRow("remington") << Layout::Remington;
}

void TestKeyboardLayouts::guideCoversTheAlphabet()
{
    QFETCH(Layout, layout);
    const keyboard::TypingGuide guide(layout);
    const keyboard::TamilLetters &letters = keyboard::tamilLetters();
    // Gaps are collected rather than failing at the first one, so one run names every letter that
    // has no spelling.
    QStringList missing;
    for (const QString &v : letters.vowels + letters.others) {
        if (guide.keysFor(v).isEmpty())
            missing.append(v);
    }
    // Every consonant is crossed with every vowel sign, and syllable() makes the text that the
    // guide is asked for.
    for (const QString &c : letters.consonants) {
        for (const QString &sign : letters.vowelSigns) {
            if (guide.keysFor(keyboard::syllable(c, sign)).isEmpty())
                missing.append(keyboard::syllable(c, sign));
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
}

QTEST_MAIN(TestKeyboardLayouts)
#include "tst_keyboard_layouts.moc"
