// Which engine a key reaches, in each kind of edit target.
#include "input/KeyRouting.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"
#include "platform/TextControl.h"
#include "support/GlyphText.h"

#include <QtTest>

// Types keys into real edit controls whose key handler passes each key to KeyRouting, then
// compares the glyph codes left in the control. Box routing takes its layout from the stored
// "Layout" setting, while document routing takes it from two flags given with the call. The
// language flag comes before both: under English typing the keys go in as they are, whatever the
// layout. The setting and the flag outlive a single test, so both are put back before each one.
class TestKeyRouting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void boxesFollowTheStoredLayout_data();
    void boxesFollowTheStoredLayout();
    void documentFollowsTheOptionButtons_data();
    void documentFollowsTheOptionButtons();
    void englishTypingPassesEveryKey();
    void layoutIsReadAtEveryKey();

private:
    // Types `keys` into `box` routed as a hidden box or find box.
    QString typeIntoBox(const QString &keys);
    QString typeIntoDocument(const QString &keys, bool remington, bool typeSpeak);

    std::unique_ptr<platform::SettingsStore> settings_;
};

void TestKeyRouting::initTestCase()
{
    // Has to come before init() builds the first SettingsStore, so that standard paths already
    // point at the test locations.
    QStandardPaths::setTestModeEnabled(true);
}

void TestKeyRouting::init()
{
    settings_ = std::make_unique<platform::SettingsStore>();
    // Rows that store a layout leave it behind; without this the "nothing stored" row would see
    // the value of an earlier one.
    settings_->DeleteSetting(QStringLiteral("Layout"));
    // The flag sits in a process-wide object, and the English test leaves it at kNone.
    clsCommon::instance().LangFlag = clsCommon::kTamil;
}

QString TestKeyRouting::typeIntoBox(const QString &keys)
{
    platform::RichTextBox box;
    // The handler uses the settings each time a key arrives, not when it is installed, so a layout
    // saved between two keys is there for the second.
    box.setKeyPressHandler(
        [&](platform::KeyCode &key) { KeyRouting::instance().routeBoxKey(box, key, *settings_); });
    for (QChar ch : keys)
        box.typeKey(platform::KeyCode(ch.unicode()));
    return codesOf(box.Text());
}

QString TestKeyRouting::typeIntoDocument(const QString &keys, bool remington, bool typeSpeak)
{
    platform::TextControl document;
    document.setKeyPressHandler([&](platform::KeyCode &key) {
        KeyRouting::instance().routeDocumentKey(document, key, remington, typeSpeak);
    });
    for (QChar ch : keys)
        document.typeKey(platform::KeyCode(ch.unicode()));
    return codesOf(document.Text());
}

void TestKeyRouting::boxesFollowTheStoredLayout_data()
{
    QTest::addColumn<QString>("stored"); // "-" for nothing stored
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("written");

    // Phonetic k alone types 232, and the a after it turns that into 102, so a single code for two
    // keys proves the layout was at work.
    QTest::newRow("nothing stored: phonetic") << "-" << "ka" << "102";
    QTest::newRow("Rom: phonetic") << "Rom" << "ka" << "102";
    // L is 76, and the colon joins it into 233; keys that merely passed would give 76 58.
    QTest::newRow("Rem: Remington composes") << "Rem" << "L:" << "233";
    QTest::newRow("Rem: Remington remaps") << "Rem" << "Q" << "61";
    // These are the plain character codes of k, a, colon and Q: nothing was joined or remapped.
    QTest::newRow("another value: keys pass") << "Phonetic" << "ka:Q" << "107 97 58 81";
    QTest::newRow("values are exact: rem is not Rem") << "rem" << "L:" << "76 58";
}

void TestKeyRouting::boxesFollowTheStoredLayout()
{
    QFETCH(QString, stored);
    QFETCH(QString, keys);
    QFETCH(QString, written);
    if (stored != QLatin1String("-"))
        settings_->SaveSetting(QStringLiteral("Layout"), stored);
    QCOMPARE(typeIntoBox(keys), written);
}

void TestKeyRouting::documentFollowsTheOptionButtons_data()
{
    QTest::addColumn<bool>("remington");
    QTest::addColumn<bool>("typeSpeak");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("written");

    // Phonetic makes 102 of "ka" and writes the colon as 37.
    QTest::newRow("phonetic option") << false << true << "Rom" << "102 37";
    // Remington leaves k and a as typed and has no join of a with the colon, so the codes are 107
    // 97 58.
    QTest::newRow("Remington option") << true << false << "Rom" << "107 97 58";
    QTest::newRow("Remington wins when both read selected") << true << true << "Rom" << "107 97 58";
    // For a box this stored value would let the keys pass; the document still types phonetic.
    QTest::newRow("the stored value does not matter") << false << true << "Other" << "102 37";
    QTest::newRow("neither option: keys pass") << false << false << "Rem" << "107 97 58";
}

void TestKeyRouting::documentFollowsTheOptionButtons()
{
    QFETCH(bool, remington);
    QFETCH(bool, typeSpeak);
    QFETCH(QString, stored);
    QFETCH(QString, written);
    settings_->SaveSetting(QStringLiteral("Layout"), stored);
    QCOMPARE(typeIntoDocument(QStringLiteral("ka:"), remington, typeSpeak), written);
}

void TestKeyRouting::englishTypingPassesEveryKey()
{
    clsCommon::instance().LangFlag = clsCommon::kEnglish;
    QString everyKey;
    // Covers the 95 printable ASCII codes, 32 to 126, among them the keys that either layout would
    // join or remap.
    for (int code = 32; code < 127; ++code)
        everyKey.append(QChar(code));
    QString expected;
    for (int code = 32; code < 127; ++code)
        expected += (expected.isEmpty() ? QString() : QStringLiteral(" ")) + QString::number(code);

    for (const QString &stored : {QStringLiteral("Rom"), QStringLiteral("Rem")}) {
        settings_->SaveSetting(QStringLiteral("Layout"), stored);
        QCOMPARE(typeIntoBox(everyKey), expected);
    }
    QCOMPARE(typeIntoDocument(everyKey, false, true), expected);
    QCOMPARE(typeIntoDocument(everyKey, true, false), expected);

    clsCommon::instance().LangFlag = clsCommon::kNone; // before the first language choice
    QCOMPARE(typeIntoDocument(everyKey, false, true), expected);
}

void TestKeyRouting::layoutIsReadAtEveryKey()
{
    platform::RichTextBox box;
    box.setKeyPressHandler(
        [&](platform::KeyCode &key) { KeyRouting::instance().routeBoxKey(box, key, *settings_); });
    // L and the colon give 233 under Remington. After the change, k and a in the same box give
    // 102; a layout remembered from the first key would have written them as 107 97.
    settings_->SaveSetting(QStringLiteral("Layout"), QStringLiteral("Rem"));
    box.typeKey('L');
    box.typeKey(':');
    settings_->SaveSetting(QStringLiteral("Layout"), QStringLiteral("Rom"));
    box.typeKey('k');
    box.typeKey('a');
    QCOMPARE(codesOf(box.Text()), QStringLiteral("233 102"));
}

QTEST_MAIN(TestKeyRouting)
#include "tst_key_routing.moc"
