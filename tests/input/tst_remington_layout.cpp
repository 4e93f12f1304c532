// The "Enhanced Remington" layout, typed through a real text control.
#include "input/clsRemington.h"
#include "support/TypingFixture.h"

#include <QtTest>

// Types key sequences through a control set to the Remington layout and compares the glyph codes
// that result. A combining key looks at the glyph before the caret: if the two have a joined form,
// that form replaces the glyph, otherwise the key's own character goes in. Q and q are remapped,
// and the remaining keys pass through unchanged. The joins are tested from a table, one row for
// each pair, and the other tests cover longer sequences, a caret with a selection, and the layout
// called directly without the control typing.
class TestRemingtonLayout : public QObject {
    Q_OBJECT

private slots:
    void compositions_data();
    void compositions();
    void typedSequences_data();
    void typedSequences();
    void combiningKeyWithSelection();
    void keysPassUnchanged();
};

void TestRemingtonLayout::compositions_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("written");

    // Each combining key with the glyphs it joins, read by column.
    struct Column { char key; const char *before; std::initializer_list<int> composed; };
    // The characters of "before" and the numbers of "composed" pair up by position: for the colon,
    // L gives 233 and t, the seventh, gives 173.
    const Column columns[] = {
        {':', "LSKUGjt", {233, 132, 234, 130, 131, 236, 173}},
        {';', "jtf'r\"lzegkahyHswd$\\!Q|",
         {236, 237, 156, 161, 162, 163, 164, 165, 167, 168, 169, 170, 171, 172, 174, 175, 176, 177,
          178, 179, 180, 181, 182}},
        {'P', "jtf'r\"zegkahyHswd$\\!Q|",
         {212, 219, 207, 208, 209, 210, 211, 213, 214, 215, 216, 217, 218, 220, 221, 222, 223, 224,
          226, 227, 228, 229}},
        {'p', "jtf'r\"zegkahyHswd$\\!Q|",
         {189, 196, 184, 185, 186, 187, 188, 190, 191, 192, 193, 194, 195, 197, 198, 199, 200, 201,
          202, 203, 204, 205}},
        {'[', "t'ga", {137, 134, 135, 136}},
        {'{', "t'ga", {154, 155, 152, 153}},
    };
    for (const Column &column : columns) {
        // The loop below walks the numbers and indexes the string alongside, so a number too many
        // would read past the string's end. A mismatch stops the function here.
        QCOMPARE(qsizetype(column.composed.size()), qsizetype(qstrlen(column.before)));
        int i = 0;
        for (int composed : column.composed) {
            const char before = column.before[i++];
            // "Q" typed is remapped, so put the glyph 81 in place with "q".
            const char typed = before == 'Q' ? 'q' : before;
            QTest::addRow("%c then %c gives %d", before, column.key, composed)
                << QString(QChar(typed)) + QChar(column.key) << QString::number(composed);
        }
    }
}

void TestRemingtonLayout::compositions()
{
    QFETCH(QString, keys);
    QFETCH(QString, written);
    TypingFixture f(Layout::Remington);
    f.type(keys);
    QCOMPARE(f.codes(), written);
    // Two keys leave one glyph with the caret behind it; a caret at 2 would mean that the first
    // glyph was still there.
    QCOMPARE(f.control.SelStart(), 1);
}

void TestRemingtonLayout::typedSequences_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("written");

    QTest::newRow("l then : has no composition") << "l:" << "108 58";
    // The space, 32, parts the two pairs, so that the second j starts afresh.
    QTest::newRow("j ; and j : both give 236") << "j; j:" << "236 32 236";
    QTest::newRow("t ; gives 237, t : gives 173") << "t; t:" << "237 32 173";
    QTest::newRow("combining key after a glyph without entry") << "5P" << "53 80";
    // The second colon finds 233 before it, not L, and goes in as 58.
    QTest::newRow("compositions never chain") << "L::" << "233 58";
    // t and p join into 196; the next p finds no join with 196 and stays 112.
    QTest::newRow("second combining key of another column") << "tpp" << "196 112";
    QTest::newRow("Q types 61") << "Q" << "61";
    QTest::newRow("q types 81") << "q" << "81";
    QTest::newRow("= types 61 too") << "=" << "61";
    QTest::newRow("combining key at the start of the text") << ":" << "58";
    // The glyph before the caret is now the line break, 10, so the L on the line above is out of
    // reach.
    QTest::newRow("combining key after a line break") << "L\n:" << "76 10 58";
    // Backspace takes away the 4, so no 52 remains after the line break.
    QTest::newRow("digits, space, Enter and Backspace pass") << "12 3\n4\b" << "49 50 32 51 10";
}

void TestRemingtonLayout::typedSequences()
{
    QFETCH(QString, keys);
    QFETCH(QString, written);
    TypingFixture f(Layout::Remington);
    f.type(keys);
    QCOMPARE(f.codes(), written);
}

void TestRemingtonLayout::combiningKeyWithSelection()
{
    TypingFixture f(Layout::Remington);
    // Composes with the glyph before the selection; the selection stays.
    f.start(QStringLiteral("76 55 55"), 1, 2);
    f.type(QStringLiteral(":"));
    // L, 76, has become 233 and both 55s are still in the text: the join works on the glyph before
    // the caret and does not type over what was selected.
    QCOMPARE(f.codes(), QStringLiteral("233 55 55"));
    QCOMPARE(f.control.SelStart(), 1);
    QCOMPARE(f.control.SelLength(), 0);

    // Without a composition the key's own character goes in before the selection.
    f.start(QStringLiteral("108 55 55"), 1, 2);
    f.type(QStringLiteral(":"));
    // l, 108, has no join with the colon, so 58 goes in between it and the first 55, and the caret
    // moves on past it to 2.
    QCOMPARE(f.codes(), QStringLiteral("108 58 55 55"));
    QCOMPARE(f.control.SelStart(), 2);
}

void TestRemingtonLayout::keysPassUnchanged()
{
    TypingFixture f(Layout::Remington);
    const QString combining = QStringLiteral(":;Pp[{Qq");
    // Runs past ASCII up to 255 and takes in the control codes; the eight joining or remapped keys
    // are left out.
    for (int code = 1; code < 256; ++code) {
        if (combining.contains(QChar(code)))
            continue;
        platform::KeyCode key = platform::KeyCode(code);
        const std::optional<platform::KeyCode> typed = clsRemington::instance().KeyPress(f.control, key);
        QVERIFY2(typed && *typed == code, qPrintable(QString::number(code)));
        QCOMPARE(int(key), code);
    }
    // The layout only returns a passing key and writes nothing itself; putting the character in is
    // left to the caller.
    QVERIFY(f.control.Text().isEmpty());
}

QTEST_MAIN(TestRemingtonLayout)
#include "tst_remington_layout.moc"
