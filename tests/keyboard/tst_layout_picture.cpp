// The layout picture: what each key shows is what the editor types for it,
// and the window behaves as a floating picture that Escape closes.
#include "keyboard/KeyboardPicture.h"
#include "keyboard/frmKeyb.h"
#include "platform/ApplicationFonts.h"
#include "support/TypingFixture.h"

#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using keyboard::KeyboardPicture;
using keyboard::frmKeyb;

// Checks the glyphs drawn on the keyboard picture against what the editor types for the same keys,
// and the behaviour of the window that shows the picture. The picture's key faces and legend
// spellings are compared as glyph codes with the result of typing into a fresh control. A second
// table holds fixed codes, and other tests check where the keys lie. The window tests use a real
// shown window for its keys, and read its flags and caption without showing it. Bundled fonts are
// registered before all of this.
Q_DECLARE_METATYPE(Layout)

namespace {

const char *layoutName(Layout layout) { return layout == Layout::Remington ? "remington" : "phonetic"; }

// What the editor types for `keys` on an empty line, as glyph codes.
QString editorTypes(Layout layout, const QString &keys)
{
    // A new fixture for each call means that no glyph from an earlier key is there to be joined
    // with.
    TypingFixture typing(layout);
    typing.type(keys);
    return typing.codes();
}

// Finds the key that carries this character, shifted or not, or gives null. The result points into
// the picture's own list, so the picture has to outlive it.
const KeyboardPicture::Cap *capOf(const KeyboardPicture &picture, QChar key)
{
    for (const KeyboardPicture::Cap &cap : picture.caps()) {
        if (cap.key->lower == key.unicode() || cap.key->upper == key.unicode())
            return &cap;
    }
    return nullptr;
}

} // namespace

class TestLayoutPicture : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void keyShowsWhatTheEditorTypes_data();
    void keyShowsWhatTheEditorTypes();
    void keysOfTheWrittenLayouts_data();
    void keysOfTheWrittenLayouts();
    void keysAreWhereTheKeyboardHasThem();
    void legendSpellingsTypeWhatTheyShow_data();
    void legendSpellingsTypeWhatTheyShow();
    void escapeCloses_data();
    void escapeCloses();
    void otherKeysDoNothing();
    void floatsAboveWithoutMinimiseOrMaximise();
    void captionFollowsTheTab();
};

void TestLayoutPicture::initTestCase()
{
    // A failure here makes Qt Test skip the remaining tests of the class.
    QVERIFY(platform::registerBundledFonts());
}

void TestLayoutPicture::keyShowsWhatTheEditorTypes_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QChar>("key");
    for (Layout layout : {Layout::Phonetic, Layout::Remington}) {
        for (const keyboard::KeyboardRow &row : keyboard::keyboardRows()) {
            for (int i = 0; i < row.count; ++i) {
                for (char16_t key : {row.keys[i].lower, row.keys[i].upper}) {
                    // Zero marks a place on the key with no character, which has nothing to type.
                    if (key)
                        QTest::addRow("%s %c", layoutName(layout), char(key)) << layout << QChar(key);
                }
            }
        }
    }
}

void TestLayoutPicture::keyShowsWhatTheEditorTypes()
{
    QFETCH(Layout, layout);
    QFETCH(QChar, key);
    // Made when the first row runs, by which time initTestCase() has registered the fonts, and
    // then shared by all rows.
    static KeyboardPicture phonetic(Layout::Phonetic);
    static KeyboardPicture remington(Layout::Remington);
    const KeyboardPicture &picture = layout == Layout::Remington ? remington : phonetic;
    const KeyboardPicture::Cap *cap = capOf(picture, key);
    QVERIFY(cap);
    // capOf() matched one of the two characters, so a key that is not the lower one must be the
    // upper.
    const keyboard::KeyFace &face = cap->key->lower == key.unicode() ? cap->lower : cap->upper;
    QCOMPARE(face.key, key);
    // Glyph codes are compared, not how the picture draws them.
    QCOMPARE(codesOf(face.typed), editorTypes(layout, QString(key)));
    // A join example shows what its two keys type together.
    if (!face.joinKeys.isEmpty()) {
        // The example must end with the key it is shown on: the face of a carries "ka", whose last
        // key is a.
        QCOMPARE(face.joinKeys.back(), key);
        QCOMPARE(codesOf(face.joined), editorTypes(layout, face.joinKeys));
    }
}

void TestLayoutPicture::keysOfTheWrittenLayouts_data()
{
    // Fixed points read off the written layouts, so that the picture and the
    // editor cannot drift together.
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("joinKeys"); // empty: the key is not marked
    QTest::addColumn<QString>("joined");
    const Layout P = Layout::Phonetic, R = Layout::Remington;
    QTest::newRow("phonetic k types the bare consonant 232") << P << QChar(u'k') << "232" << "" << "";
    QTest::newRow("phonetic K types 156") << P << QChar(u'K') << "156" << "" << "";
    QTest::newRow("phonetic z types 178") << P << QChar(u'z') << "178" << "" << "";
    // One key may write several glyphs, so the expected value is a list of codes parted by spaces.
    QTest::newRow("phonetic f types two glyphs") << P << QChar(u'f') << "96 168" << "" << "";
    QTest::newRow("phonetic < types nothing") << P << QChar(u'<') << "" << "" << "";
    QTest::newRow("phonetic ( passes") << P << QChar(u'(') << "40" << "" << "";
    // With nothing before it, a writes the stand-alone vowel 109; after k, which types 232, it
    // leaves 102 instead.
    QTest::newRow("phonetic a: stand-alone 109, k a is 102") << P << QChar(u'a') << "109" << "ka" << "102";
    QTest::newRow("phonetic i: k i is 184") << P << QChar(u'i') << "44" << "ki" << "184";
    // The sign 98 stands to the left of the consonant 102, although e is typed after k.
    QTest::newRow("phonetic e: k e is 98 102") << P << QChar(u'e') << "118" << "ke" << "98 102";
    QTest::newRow("phonetic h is no vowel") << P << QChar(u'h') << "181" << "" << "";
    QTest::newRow("remington f types its own code") << R << QChar(u'f') << "102" << "" << "";
    QTest::newRow("remington Q is remapped to 61") << R << QChar(u'Q') << "61" << "" << "";
    QTest::newRow("remington q is remapped to 81") << R << QChar(u'q') << "81" << "" << "";
    // Alone, p has nothing to join and types its own code, 112; the joined glyph shows only in the
    // example.
    QTest::newRow("remington p joins f into 184") << R << QChar(u'p') << "112" << "fp" << "184";
    QTest::newRow("remington ; joins f into 156") << R << QChar(u';') << "59" << "f;" << "156";
    // The colon has no join with f, so its example is built on j.
    QTest::newRow("remington : joins j into 236") << R << QChar(u':') << "58" << "j:" << "236";
}

void TestLayoutPicture::keysOfTheWrittenLayouts()
{
    QFETCH(Layout, layout);
    QFETCH(QChar, key);
    QFETCH(QString, typed);
    QFETCH(QString, joinKeys);
    QFETCH(QString, joined);
    KeyboardPicture picture(layout);
    const KeyboardPicture::Cap *cap = capOf(picture, key);
    QVERIFY(cap);
    const keyboard::KeyFace &face = cap->key->lower == key.unicode() ? cap->lower : cap->upper;
    QCOMPARE(codesOf(face.typed), typed);
    QCOMPARE(face.joinKeys, joinKeys);
    QCOMPARE(codesOf(face.joined), joined);
}

void TestLayoutPicture::keysAreWhereTheKeyboardHasThem()
{
    KeyboardPicture picture(Layout::Phonetic);
    // Asks only for keys that are on the keyboard, since a null from capOf() would be followed
    // here.
    const auto place = [&](QChar key) { return capOf(picture, key)->place; };
    // Positions count in key widths across and rows down. The letter rows start at 1.5, 1.75 and
    // 2.25, stepped as on a real keyboard.
    QCOMPARE(place(u'q').topLeft(), QPointF(1.5, 1));
    QCOMPARE(place(u'a').topLeft(), QPointF(1.75, 2));
    QCOMPARE(place(u'z').topLeft(), QPointF(2.25, 3));
    QCOMPARE(place(u'1').topLeft(), QPointF(1, 0));
    // The same address for both characters shows that they are two faces of one key and not two
    // keys.
    QCOMPARE(capOf(picture, u'Q'), capOf(picture, u'q')); // shifted and unshifted share one key
    for (const KeyboardPicture::Cap &cap : picture.caps())
        QVERIFY(cap.place.right() <= keyboard::kRowWidth);
}

void TestLayoutPicture::legendSpellingsTypeWhatTheyShow_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("glyphs");
    for (Layout layout : {Layout::Phonetic, Layout::Remington}) {
        // The picture lives only for this pass of the loop; the rows hold their own keys and
        // codes, so nothing points back into it.
        const KeyboardPicture picture(layout);
        for (const keyboard::Spelling &s : picture.legend())
            QTest::addRow("%s %s", layoutName(layout), qPrintable(s.keys)) << layout << s.keys << codesOf(s.glyphs);
    }
}

void TestLayoutPicture::legendSpellingsTypeWhatTheyShow()
{
    QFETCH(Layout, layout);
    QFETCH(QString, keys);
    QFETCH(QString, glyphs);
    // The legend's glyphs were turned into codes when the row was made; only the typing happens
    // here.
    QCOMPARE(editorTypes(layout, keys), glyphs);
}

void TestLayoutPicture::escapeCloses_data()
{
    QTest::addColumn<bool>("onTabBar");
    QTest::newRow("with the window focused") << false;
    QTest::newRow("with the tab bar focused") << true;
}

void TestLayoutPicture::escapeCloses()
{
    QFETCH(bool, onTabBar);
    // Created with new because closing deletes the window, and a local one would then be destroyed
    // twice. The QPointer turns null when that happens.
    QPointer<frmKeyb> window = new frmKeyb;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QWidget *target = window;
    if (onTabBar)
        target = window->findChild<QTabBar *>();
    // Fails here if the window has no tab bar, before a key is sent to a null widget.
    QVERIFY(target);
    // The key goes straight to the given widget, so the second row shows that Escape pressed on
    // the tab bar closes the window as well.
    QTest::keyClick(target, Qt::Key_Escape);
    // Keeps running the event loop while it waits, as a deletion on close can be deferred until
    // control returns there.
    QTRY_VERIFY(window.isNull()); // unloaded, not only hidden
}

void TestLayoutPicture::otherKeysDoNothing()
{
    // A local window is enough here, as these keys must leave it open and it ends with the test.
    frmKeyb window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (int key : {Qt::Key_A, Qt::Key_Space, Qt::Key_Return, Qt::Key_F1})
        QTest::keyClick(&window, Qt::Key(key));
    QVERIFY(window.isVisible());
}

void TestLayoutPicture::floatsAboveWithoutMinimiseOrMaximise()
{
    frmKeyb window;
    // The flags are set when the window is made, so it need not be shown.
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(window.isWindow());
    QCOMPARE(window.palette().color(QPalette::Window), QColor(Qt::white));
}

void TestLayoutPicture::captionFollowsTheTab()
{
    frmKeyb window;
    // A new window starts on the phonetic layout.
    QCOMPARE(window.windowTitle(), QStringLiteral("'Type as you speak' layout"));
    window.showLayout(Layout::Remington);
    QCOMPARE(window.windowTitle(), QStringLiteral("'Enhanced Remington' layout"));
    QCOMPARE(window.shownLayout(), Layout::Remington);
    // Switches through the tab widget itself, as a click would, and not through showLayout(), so
    // the caption has to follow the change of tab.
    window.findChild<QTabWidget *>()->setCurrentIndex(0);
    QCOMPARE(window.windowTitle(), QStringLiteral("'Type as you speak' layout"));
}

QTEST_MAIN(TestLayoutPicture)
#include "tst_layout_picture.moc"
