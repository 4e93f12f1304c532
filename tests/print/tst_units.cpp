// Dialog texts to twips and back, and the named paper sizes.
#include "print/Units.h"

#include <QLocale>
#include <QtTest>

class TestUnits : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dlgStringValue_data();
    void dlgStringValue();
    void toTwips_data();
    void toTwips();
    void toDialogText_data();
    void toDialogText();
    void localeSeparator();
    void paperRoundTrip_data();
    void paperRoundTrip();
    void internalError_data();
    void internalError();
};

// Unit and default locale are global to the process, so every test starts from unit 1 and the C
// locale, whose decimal mark is a point.
void TestUnits::init()
{
    tx::MeasurementUnit = 1;
    QLocale::setDefault(QLocale::c());
}

void TestUnits::cleanup()
{
    tx::MeasurementUnit = 1;
    QLocale::setDefault(QLocale::c());
    // internalError() installs a handler that refers to a local list. Replacing it here drops that
    // reference, and an internal error reported in a later test counts as a failure.
    tx::setInternalErrorHandler([](const QString &message) { QFAIL(qPrintable(message)); });
}

void TestUnits::dlgStringValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // The text as the call leaves it: DlgStringValue() may change its argument. A first comma
    // turns into a point in the caller's string, while skipped blanks and unread letters stay.
    QTest::addColumn<QString>("textAfter");

    QTest::newRow("a whole number") << "1" << 1.0 << "1";
    QTest::newRow("the first comma is a point") << "1,5" << 1.5 << "1.5";
    QTest::newRow("only the first comma changes") << "1,5,7" << 1.5 << "1.5,7";
    QTest::newRow("blanks anywhere are skipped") << " 1 2.\t5\n" << 12.5 << " 1 2.\t5\n";
    QTest::newRow("reading stops at a letter") << "2.5cm" << 2.5 << "2.5cm";
    QTest::newRow("a second point ends the number") << "1.2.3" << 1.2 << "1.2.3";
    QTest::newRow("letters read as 0") << "ab" << 0.0 << "ab";
    QTest::newRow("empty reads as 0") << "" << 0.0 << "";
    QTest::newRow("a lone point reads as 0") << "." << 0.0 << ".";
    QTest::newRow("negative") << "-0.25" << -0.25 << "-0.25";
    QTest::newRow("exponent") << "1.5E2" << 150.0 << "1.5E2";
    QTest::newRow("negative exponent") << "25e-1" << 2.5 << "25e-1";
    QTest::newRow("an exponent mark without digits is left out") << "3E" << 3.0 << "3E";
    QTest::newRow("hexadecimal") << "&HFF" << 255.0 << "&HFF";
    QTest::newRow("octal") << "&o17" << 15.0 << "&o17";
    QTest::newRow("hexadecimal stops at a non-digit") << "&H1G" << 1.0 << "&H1G";
    QTest::newRow("an unknown prefix reads as 0") << "&Z1" << 0.0 << "&Z1";
}

void TestUnits::dlgStringValue()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(QString, textAfter);
    // The value must be taken before the text is compared, since this call is what rewrites it.
    QCOMPARE(tx::DlgStringValue(text), value);
    QCOMPARE(text, textAfter);
}

void TestUnits::toTwips_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("twips");

    QTest::newRow("1 inch") << 1 << "1" << 1440;
    QTest::newRow("1,5 inches") << 1 << "1,5" << 2160;
    QTest::newRow("0.5 inch") << 1 << "0.5" << 720;
    QTest::newRow("letters") << 1 << "abc" << 0;
    QTest::newRow("empty") << 1 << "" << 0;
    // 8.27 * 1440 = 11908.8, which rounds to 11909.
    QTest::newRow("8.27 inches") << 1 << "8.27" << 11909;
    // This and the next two rows are exact halves, 0.5, 2.5 and 3.5 twips. They go to the even
    // neighbour: 0, 2 and 4.
    QTest::newRow("half a twip rounds to 0") << 1 << "0.00034722222222222224" << 0;
    QTest::newRow("2.5 twips round to 2") << 1 << "0.001736111111111111" << 2;
    QTest::newRow("3.5 twips round to 4") << 1 << "0.0024305555555555556" << 4;
    // Unit 2 is centimetres: 1440 / 2.54 = 566.93, rounded to 567.
    QTest::newRow("1 cm") << 2 << "1" << 567;
    QTest::newRow("2,54 cm") << 2 << "2,54" << 1440;
    QTest::newRow("beyond 32 bits stops at the top") << 1 << "9e9" << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so its negative cannot be
    // written as one int literal.
    QTest::newRow("beyond 32 bits stops at the bottom") << 1 << "-9e9" << -2147483647 - 1;
}

void TestUnits::toTwips()
{
    QFETCH(int, unit);
    QFETCH(QString, text);
    QFETCH(int, twips);
    tx::MeasurementUnit = std::int16_t(unit);
    QCOMPARE(tx::DlgString2Twips(text), twips);
}

void TestUnits::toDialogText_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<float>("twips");
    QTest::addColumn<QString>("text");

    // 11906 / 1440 = 8.268, shown with two decimals as 8.27. The twips lost in this rounding are
    // what paperRoundTrip() looks at.
    QTest::newRow("A4 width") << 1 << 11906.0f << "8.27";
    QTest::newRow("A4 height") << 1 << 16837.0f << "11.69";
    QTest::newRow("Letter height") << 1 << 15840.0f << "11.00";
    QTest::newRow("Legal height") << 1 << 20160.0f << "14.00";
    QTest::newRow("zero") << 1 << 0.0f << "0.00";
    // Halves are treated differently here than in toTwips(): 0.005 goes up to 0.01 and not to the
    // even 0.00.
    QTest::newRow("a half hundredth rounds away from zero") << 1 << 7.2f << "0.01";  // 0.005 inch
    QTest::newRow("a large page keeps every digit") << 1 << 1440000.0f << "1000.00";
    QTest::newRow("negative") << 1 << -720.0f << "-0.50";
    QTest::newRow("centimetres") << 2 << 567.0f << "1.00";
    QTest::newRow("A4 width in centimetres") << 2 << 11906.0f << "21.00";
}

void TestUnits::toDialogText()
{
    QFETCH(int, unit);
    QFETCH(float, twips);
    QFETCH(QString, text);
    tx::MeasurementUnit = std::int16_t(unit);
    QCOMPARE(tx::Twips2DlgString(twips), text);
}

void TestUnits::localeSeparator()
{
    // A writer whose locale uses a comma sees commas, and what the dialog
    // shows reads back to the same twips.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // 2160 / 1440 = 1.5. The German locale supplies the comma, and reading back works because the
    // first comma is taken as a point. cleanup() restores the locale.
    const QString shown = tx::Twips2DlgString(2160.0f);
    QCOMPARE(shown, QStringLiteral("1,50"));
    QCOMPARE(tx::DlgString2Twips(shown), 2160);
}

void TestUnits::paperRoundTrip_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("widthBack");
    QTest::addColumn<int>("heightBack");
    QTest::addColumn<int>("recognisedAs");

    // A4 is 11906 by 16837 twips. The texts 8.27 and 11.69 read back as 11909 and 16834, each 3
    // off, which paperIndexFor() still accepts.
    QTest::newRow("A4 comes back 3 twips off and is still A4") << 0 << 11909 << 16834 << 0;
    // The width is shown as 5.85 inches, and 5.85 * 1440 = 8424. Being 6 twips off is already too
    // much for a match.
    QTest::newRow("A5 comes back 6 twips wide and is User Defined") << 1 << 8424 << 11909 << tx::kUserDefinedPaper;
    QTest::newRow("B5 stays B5") << 2 << 9979 << 14170 << 2;
    QTest::newRow("Letter exactly") << 3 << 12240 << 15840 << 3;
    QTest::newRow("Legal exactly") << 4 << 12240 << 20160 << 4;
}

void TestUnits::paperRoundTrip()
{
    QFETCH(int, index);
    QFETCH(int, widthBack);
    QFETCH(int, heightBack);
    QFETCH(int, recognisedAs);
    const tx::PaperSize &paper = tx::kPaperSizes[std::size_t(index)];
    // The exact size must find its own entry first; otherwise the result after the round trip
    // would say nothing about rounding.
    QCOMPARE(tx::paperIndexFor(paper.width, paper.height), index);
    // Shows the size as the dialog would and reads it back, in inches, the unit init() has set.
    const int width = tx::DlgString2Twips(tx::Twips2DlgString(float(paper.width)));
    const int height = tx::DlgString2Twips(tx::Twips2DlgString(float(paper.height)));
    QCOMPARE(width, widthBack);
    QCOMPARE(height, heightBack);
    QCOMPARE(tx::paperIndexFor(width, height), recognisedAs);
}

void TestUnits::internalError_data()
{
    QTest::addColumn<int>("unit");
    QTest::newRow("no unit") << 0;
    QTest::newRow("an unknown unit") << 3;
}

void TestUnits::internalError()
{
    QFETCH(int, unit);
    QStringList messages;
    // Replaces the failing handler for this test alone, so that the messages can be collected and
    // compared.
    tx::setInternalErrorHandler([&](const QString &message) { messages << message; });
    tx::MeasurementUnit = std::int16_t(unit);
    QCOMPARE(tx::DlgString2Twips(QStringLiteral("1")), 0);
    QCOMPARE(tx::Twips2DlgString(1440.0f), QString());
    // Comparing the whole list checks the order as well, and that each call reports its error
    // once.
    QCOMPARE(messages, QStringList({QStringLiteral("Internal Error in DlgString2Twips()"),
                                    QStringLiteral("Internal Error in Twips2DlgString()")}));
}

QTEST_GUILESS_MAIN(TestUnits)
#include "tst_units.moc"
