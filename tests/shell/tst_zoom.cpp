// The zoom each choice of the zoom box gives.
#include "shell/Zoom.h"

#include <QtTest>

// Checks the calculation alone, with plain numbers in place of a control and a page.
class TestZoom : public QObject {
    Q_OBJECT

private slots:
    void zoomForChoice_data();
    void zoomForChoice();
};

void TestZoom::zoomForChoice_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<double>("controlWidth");
    QTest::addColumn<double>("controlHeight");
    QTest::addColumn<double>("pageWidth");
    QTest::addColumn<double>("pageHeight");
    QTest::addColumn<double>("zoom");

    // The expected figures leave room around the page: 300 on the width and 700 on the height. So
    // 8000 / (12240 + 300) gives 63.80 %, and 6000 / (15840 + 700) gives 36.28 %.
    QTest::newRow("Fit Width on the default page, 8000 wide") << "Fit Width" << 8000.0 << 6000.0 << 12240.0 << 15840.0 << 63.80;
    QTest::newRow("Fit Page on the default page uses the height") << "Fit Page" << 8000.0 << 6000.0 << 12240.0 << 15840.0 << 36.28;
    QTest::newRow("Fit Page on a landscape page uses the width") << "Fit Page" << 8000.0 << 6000.0 << 15840.0 << 12240.0 << 49.56;
    // With the room added both sides are 12940, so this is the tie. The width wins: 8000 / 12940
    // is 61.82 %, where the height would give 46.37 %.
    QTest::newRow("a square page after the room counts as wide") << "Fit Page" << 8000.0 << 6000.0 << 12640.0 << 12240.0 << 61.82;
    QTest::newRow("150 %") << "150 %" << 8000.0 << 6000.0 << 12240.0 << 15840.0 << 150.0;
    QTest::newRow("75 %") << "75 %" << 8000.0 << 6000.0 << 12240.0 << 15840.0 << 75.0;
    QTest::newRow("10 %") << "10 %" << 8000.0 << 6000.0 << 12240.0 << 15840.0 << 10.0;
    // A choice that is neither a fit nor a number gives -1, which cannot be mistaken for a zoom.
    QTest::newRow("no number") << "Fit" << 8000.0 << 6000.0 << 12240.0 << 15840.0 << -1.0;
}

void TestZoom::zoomForChoice()
{
    QFETCH(QString, choice);
    QFETCH(double, controlWidth);
    QFETCH(double, controlHeight);
    QFETCH(double, pageWidth);
    QFETCH(double, pageHeight);
    QFETCH(double, zoom);
    const double got = shell::zoomForChoice(choice, {controlWidth, controlHeight, pageWidth, pageHeight});
    // The expected values have two decimals, so a difference below 0.01 is allowed.
    QVERIFY2(qAbs(got - zoom) < 0.01, qPrintable(QString::number(got)));
}

QTEST_GUILESS_MAIN(TestZoom)
#include "tst_zoom.moc"
