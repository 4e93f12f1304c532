// The font boxes' lists: plain family names, each once.
#include "input/FontLists.h"

#include <QFontDatabase>
#include <QtTest>

// Checks that a bracketed foundry is cut from the end of a font family name, and that the
// installed outline faces are listed by such plain names without repeats. The first check uses
// fixed names; the second reads the fonts of the machine it runs on and needs at least one outline
// face there.
class TestFontLists : public QObject {
    Q_OBJECT

private slots:
    void plainFamilyName_data();
    void plainFamilyName();
    void installedFacesArePlainAndListedOnce();
};

void TestFontLists::plainFamilyName_data()
{
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("plain");
    QTest::newRow("a foundry in brackets goes") << "C059 [UKWN]" << "C059";
    QTest::newRow("a family of several words") << "Liberation Serif [1ASC]" << "Liberation Serif";
    QTest::newRow("a plain name stays") << "Quillora Tamil" << "Quillora Tamil";
    QTest::newRow("brackets inside the name stay") << "Odd [Name] Sans" << "Odd [Name] Sans";
    // Cutting the brackets here would leave an empty name.
    QTest::newRow("a name that is only brackets stays") << "[x]" << "[x]";
}

void TestFontLists::plainFamilyName()
{
    QFETCH(QString, listed);
    QFETCH(QString, plain);
    QCOMPARE(fontlists::plainFamilyName(listed), plain);
}

void TestFontLists::installedFacesArePlainAndListedOnce()
{
    const QStringList faces = fontlists::installedOutlineFaces();
    QVERIFY(!faces.isEmpty());
    // A set drops repeats, so its size falls below the list's if a face appears twice.
    QCOMPARE(QSet<QString>(faces.begin(), faces.end()).size(), faces.size());
    for (const QString &face : faces) {
        QVERIFY2(!face.endsWith(QLatin1Char(']')), qPrintable(face));
        // The plain name still chooses the family.
        QVERIFY2(QFontDatabase::families().contains(face)
                     || QFontDatabase::families().filter(face + QLatin1String(" [")).size() > 0,
                 qPrintable(face));
    }
}

QTEST_MAIN(TestFontLists)
#include "tst_font_lists.moc"
