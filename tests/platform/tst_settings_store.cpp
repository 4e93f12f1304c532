// The settings store: text values, defaults, and key names in any case.
#include "platform/SettingsStore.h"

#include <QtTest>

class TestSettingsStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsDefaultWhenNothingStored();
    void keyNamesIgnoreCase();
    void valuesSurviveANewStore();
    void storesUnderTheApplicationAndSection();
};

void TestSettingsStore::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QFile::remove(platform::SettingsStore().fileName());
}

void TestSettingsStore::readsDefaultWhenNothingStored()
{
    platform::SettingsStore store;
    QCOMPARE(store.GetSetting(QStringLiteral("Layout"), QStringLiteral("Rom")), QStringLiteral("Rom"));
    QCOMPARE(store.GetSetting(QStringLiteral("Layout")), QString());
}

void TestSettingsStore::keyNamesIgnoreCase()
{
    platform::SettingsStore store;
    store.SaveSetting(QStringLiteral("HinFontSize"), QStringLiteral("24"));
    QCOMPARE(store.GetSetting(QStringLiteral("hinfontsize")), QStringLiteral("24"));
    store.SaveSetting(QStringLiteral("HINFONTSIZE"), QStringLiteral("28"));
    QCOMPARE(store.GetSetting(QStringLiteral("HinFontSize")), QStringLiteral("28"));
    store.DeleteSetting(QStringLiteral("hinFONTsize"));
    QCOMPARE(store.GetSetting(QStringLiteral("HinFontSize"), QStringLiteral("20")), QStringLiteral("20"));
}

void TestSettingsStore::valuesSurviveANewStore()
{
    {
        platform::SettingsStore store;
        store.SaveSetting(QStringLiteral("Layout"), QStringLiteral("Rem"));
    }
    platform::SettingsStore again;
    QCOMPARE(again.GetSetting(QStringLiteral("LAYOUT"), QStringLiteral("Rom")), QStringLiteral("Rem"));
}

void TestSettingsStore::storesUnderTheApplicationAndSection()
{
    platform::SettingsStore store;
    store.SaveSetting(QStringLiteral("Layout"), QStringLiteral("Rem"));
    const QString file = store.fileName();
    QVERIFY2(file.contains(QLatin1String("/Quillora/")) && file.contains(QLatin1String(".qttest")),
             qPrintable(file)); // test mode keeps a real user's settings out of reach
    QSettings raw(file, QSettings::IniFormat);
    QCOMPARE(raw.value(QStringLiteral("Settings/Layout")).toString(), QStringLiteral("Rem"));
}

QTEST_MAIN(TestSettingsStore)
#include "tst_settings_store.moc"
