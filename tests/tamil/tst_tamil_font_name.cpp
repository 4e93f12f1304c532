// Which face names hold Tamil glyph text.
#include "tamil/TamilFont.h"

#include <QtTest>

// Tests tamil::isTamilFontName row by row: the _data slot fills a table of face names and expected
// answers, and QtTest runs the test slot once for each row.
class TestTamilFontName : public QObject {
    Q_OBJECT

private slots:
    void isTamilFontName_data();
    void isTamilFontName();
};

void TestTamilFontName::isTamilFontName_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("tamil");
    QTest::newRow("our own font") << "Quillora Tamil" << true;
    QTest::newRow("any letter case") << "qUiLLoX" << true;
    QTest::newRow("exactly the six letters") << "QUILLO" << true;
    QTest::newRow("five letters are too short") << "QUILL" << false;
    QTest::newRow("a leading blank is another name") << " QUILLORA" << false;
    // Having Tamil in the name is not enough; the rows expect true only where the name starts with
    // QUILLO, in either case.
    QTest::newRow("a Unicode Tamil face is English here") << "Lohit Tamil" << false;
    QTest::newRow("empty") << "" << false;
}

void TestTamilFontName::isTamilFontName()
{
    QFETCH(QString, face);
    QFETCH(bool, tamil);
    QCOMPARE(tamil::isTamilFontName(face), tamil);
}

QTEST_GUILESS_MAIN(TestTamilFontName)
#include "tst_tamil_font_name.moc"
