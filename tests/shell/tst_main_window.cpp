// The editor as a user meets it: start-up, documents, closing, languages,
// formatting and the bars, through the real main window.
#include "inputstate/clsCommon.h"
#include "platform/ApplicationFonts.h"
#include "platform/CommonDialog.h"
#include "platform/TextControl.h"
#include "shell/DocumentWindow.h"
#include "shell/FirstPlacement.h"
#include "shell/LanguageBar.h"
#include "shell/MainWindow.h"
#include "shell/Remarks.h"
#include "shell/StatusPanels.h"
#include "shell/Twips.h"
#include "support/GlyphText.h"
#include "support/MessageRecorder.h"
#include "support/StartedEditor.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using shell::MainWindow;

namespace {

// Deletes the settings file outright instead of clearing keys, so the next start sees a store with
// nothing in it. The temporary SettingsStore is there just to tell where the file lies. A file
// that does not exist makes remove() return false, which is ignored because the result is the
// same.
void clearSettings()
{
    QFile::remove(platform::SettingsStore().fileName());
}

using Started = StartedEditor;

// Asks the menu's own action whether it is visible, not the menu widget: a QMenu widget is visible
// just while it is popped up, whereas its menuAction() tells whether the entry stands in the menu
// bar. The name must be one that the window knows, since the result of menu() is used without a
// null check.
bool menuShown(MainWindow &w, const char *name)
{
    return w.menu(QString::fromLatin1(name))->menuAction()->isVisible();
}

} // namespace

// Drives one real main window per test through the StartedEditor helper. Qt Test calls the slots
// in the order they are declared here, and that order matters at the top: the first test needs a
// process without the Tamil font, the second registers the font, and the later ones rely on it
// being there. New tests belong below registerTheTamilFont(). A test picked by name on the command
// line runs without that step, so it starts with the missing-font message and an empty Tamil font
// box.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test recognises this name and runs the slot once, ahead of the first test.
    void initTestCase();
    // Also recognised by name: it runs before each test function and again before each data row,
    // so rows do not inherit settings from one another.
    void init();

    // Has to stay ahead of registerTheTamilFont(): once the font is registered in this process,
    // the start-up message it waits for no longer comes.
    void startsWithoutTamilFontWithOneMessage();
    // A set-up step written as a test, so that a failed registration is reported under its own
    // name. It cannot move into initTestCase(), because startsWithoutTamilFontWithOneMessage()
    // must run before it.
    void registerTheTamilFont();
    void firstStartWithEmptyStore();
    void firstStartGeometry_data();
    void firstStartGeometry();
    void storedPlacementOnScreen_data();
    void storedPlacementOnScreen();
    void placementOffScreenIsBroughtBack_data();
    void placementOffScreenIsBroughtBack();
    void layoutSettingAtStartUp_data();
    void layoutSettingAtStartUp();
    void badPlacementIsReportedAndStartUpGoesOn();
    void placementStoredAndRestored_data();
    void placementStoredAndRestored();
    void sizeBoxStoredForBothLanguages();
    void documentsAreNumberedByCount();
    void closePrompt_data();
    void closePrompt();
    void cancelStopsTheShutdown();
    void savedUnchangedDocumentClosesWithoutAsking();
    void lastWindowHidesDocumentCommands();
    void switchingLanguageRestoresSizes();
    void ctrlLTogglesLanguage();
    void caretOnTamilTextSwitchesToTamil();
    void emptyParagraphsKeepTheLanguage_data();
    void emptyParagraphsKeepTheLanguage();
    void typingStateSurvivesWhatIsNoText_data();
    void typingStateSurvivesWhatIsNoText();
    void selectingAPictureKeepsTheTypingState();
    void layoutKeysSelectTheBarsOptions();
    void typingThroughTheWindow();
    void typingGoesOnInTamilAfterAPaste();
    void toggleOnMixedSelection();
    void colourDialogCancelChangesNothing();
    void tabButtonsAndMenu();
    void editMenuFollowsSelection();
    void popUpFollowsSelection();
    void toolbarRemarks_data();
    void toolbarRemarks();
    void toolbarDispatchIsByExactKey();
    void builtCommandsAreEnabled();
    void formatMenuShowsTheSelection();
    void viewEntriesShowAndHideBars();
    void menuShortcutsReachTheMenus_data();
    void menuShortcutsReachTheMenus();
    void redoTakesBackAnUndo_data();
    void redoTakesBackAnUndo();
};

void TestMainWindow::initTestCase()
{
    // Qt's test mode sends the standard paths to separate test directories. It has to be switched
    // on before the first SettingsStore is made, and init() makes one straight away in order to
    // delete its file.
    QStandardPaths::setTestModeEnabled(true);
}

// Resets the two things that outlive a window: the stored settings and the dialog responder.
// Several tests install a responder and leave it in place, counting on this to remove it before
// the next test or row.
void TestMainWindow::init()
{
    clearSettings();
    platform::CommonDialog::setResponder(nullptr);
}

void TestMainWindow::startsWithoutTamilFontWithOneMessage()
{
    // Before the bundled font is registered this process has no Tamil font.
    MessageRecorder messages;
    // The recorder is made before the editor, because the message appears during start-up. The
    // other tests that check start-up messages keep the same order.
    Started s;
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().title, QStringLiteral("Fonts Not Installed"));
    QCOMPARE(messages.shown.first().text, QStringLiteral("Tamil Fonts are not installed, please install again,\n"
                                                         "Contact your vendor if error repeats."));
    QCOMPARE(messages.shown.first().icon, platform::MsgIcon::Critical);
    // With no Tamil font the Tamil box has no entries, while the English box is still filled. The
    // editor reports the lack and carries on to open its one document.
    QCOMPARE(s.window.languageBar().cmbFontTamil->count(), 0);
    QVERIFY(s.window.languageBar().cmbFontEng->count() > 0);
    QCOMPARE(s.window.DocumentCount, 1);
}

void TestMainWindow::registerTheTamilFont()
{
    QVERIFY(platform::registerBundledFonts());
}

// Checks the state a new user meets, with nothing stored and the font registered. The lack of
// messages also shows that registerTheTamilFont() took effect, since the same start gave one
// message before it.
void TestMainWindow::firstStartWithEmptyStore()
{
    MessageRecorder messages;
    Started s;
    MainWindow &w = s.window;
    QVERIFY(messages.shown.isEmpty());
    // No placement stored: the designed size made to fit the screen, centred.
    const QSize designed(shell::twipsToPixels(10200), shell::twipsToPixels(5355));
    // The expected rectangle comes from the same function the window is meant to use, so this
    // holds on a screen of whatever size the test runs on. The arithmetic of that function is
    // checked with fixed numbers in firstStartGeometry().
    QCOMPARE(QRect(w.pos(), w.size()), shell::firstStartGeometry(w.screen()->availableGeometry(), designed));
    QVERIFY(w.languageBar().typeSpeakSelected());
    QVERIFY(w.action("mnuViewPageView")->isChecked());
    QVERIFY(w.action("mnuTableGLines")->isChecked());
    QCOMPARE(w.DocumentCount, 1);
    QCOMPARE(w.activeDocumentWindow()->windowTitle(), QStringLiteral("Document 1"));
    QCOMPARE(w.activeDocument()->ViewMode(), 1);
    QCOMPARE(w.activeDocument()->TabType(), 1);
    QVERIFY(w.secondButton("LTab")->isChecked());
    QVERIFY(w.secondButton("PView")->isChecked());
    QVERIFY(w.languageBar().tamilSelected());
    // The language is held twice, as the option chosen on the bar and as LangFlag in the shared
    // clsCommon instance. The tests compare both, because typing and the bar would disagree if one
    // moved without the other.
    QCOMPARE(clsCommon::instance().LangFlag, int(clsCommon::kTamil));
    QVERIFY(w.languageBar().cmbFontTamil->isEnabled());
    QVERIFY(!w.languageBar().cmbFontEng->isEnabled());
    QCOMPARE(w.languageBar().cmbFontTamil->currentIndex(), 0);
    QVERIFY(w.languageBar().cmbFontTamil->currentText().toUpper().startsWith(QLatin1String("QUILLO")));
    QCOMPARE(w.languageBar().cmbFontEng->currentIndex(), 0);
    QCOMPARE(w.languageBar().cmbFontSize->currentText(), QStringLiteral("24"));
    // What is typed first takes the font and size the boxes show.
    QCOMPARE(w.activeDocument()->FontName().toString(), w.languageBar().cmbFontTamil->currentText());
    QCOMPARE(w.activeDocument()->FontSize().toDouble(), 24.0);
}

// The rule behind the rows: the design is scaled up, keeping its shape, until it fills four fifths
// of the screen in one direction, then centred. For 1920 by 1050 the width becomes 1536, the
// height 357 * 1536 / 680 = 806, the left edge (1920 - 1536) / 2 = 192 and the top (1050 - 806) /
// 2 = 122.
void TestMainWindow::firstStartGeometry_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    const QSize designed(680, 357); // 10200 by 5355 twips at 96 dots an inch
    QTest::addColumn<QSize>("designed");
    QTest::newRow("full HD: four fifths of the width")
        << QRect(0, 0, 1920, 1050) << QRect(192, 122, 1536, 806) << designed;
    // The available area begins at x = 64, so the offset counts from there: four fifths of 1856 is
    // 1485 after rounding, and 64 + (1856 - 1485) / 2 gives 249 in whole pixels.
    QTest::newRow("a panel at the left moves the centre")
        << QRect(64, 0, 1856, 1080) << QRect(249, 150, 1485, 780) << designed;
    // Four fifths of the width would be 2752, and the matching height of 1445 would not fit into
    // 1400. So the height leads: 1120 high gives 680 * 1120 / 357 = 2133 wide.
    QTest::newRow("a wide screen: the height decides")
        << QRect(0, 0, 3440, 1400) << QRect(653, 140, 2133, 1120) << designed;
    // Four fifths of 800 is 640, less than the designed 680. The window is not shrunk while the
    // design itself still fits, so it is merely centred at (800 - 680) / 2 = 60.
    QTest::newRow("a small screen keeps the design")
        << QRect(0, 0, 800, 600) << QRect(60, 121, 680, 357) << designed;
    // Here the design does not fit, so it is scaled down to the full width of 640 with a height of
    // 357 * 640 / 680 = 336. The four fifths play no part.
    QTest::newRow("a screen smaller than the design: as large as it allows")
        << QRect(0, 0, 640, 480) << QRect(0, 72, 640, 336) << designed;
}

void TestMainWindow::firstStartGeometry()
{
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    QFETCH(QSize, designed);
    const QRect placed = shell::firstStartGeometry(available, designed);
    QCOMPARE(placed, expected);
    // Holds whatever the row expects: a first window may never reach outside the available area.
    // It also guards against a new row whose expected value is itself wrong.
    QVERIFY(available.contains(placed));
}

// The rule behind the rows: a rectangle is first cut to the size of its screen, then moved by the
// least distance that brings it wholly inside. The edges are plain sums: 1920 - 700 = 1220 at the
// right and 1050 - 500 = 550 at the bottom.
void TestMainWindow::storedPlacementOnScreen_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("expected");
    const QList<QRect> one{QRect(0, 0, 1920, 1050)};
    const QList<QRect> two{QRect(0, 0, 1920, 1050), QRect(1920, 0, 1280, 1024)};
    QTest::newRow("on the screen: as it was") << QRect(100, 80, 700, 500) << one << QRect(100, 80, 700, 500);
    QTest::newRow("far off to the right: at the right edge")
        << QRect(100000, 80, 700, 500) << one << QRect(1220, 80, 700, 500);
    QTest::newRow("far above and to the left: at the top left corner")
        << QRect(-100000, -90000, 700, 500) << one << QRect(0, 0, 700, 500);
    QTest::newRow("half below the bottom: moved up") << QRect(100, 800, 700, 500) << one << QRect(100, 550, 700, 500);
    QTest::newRow("larger than the screen: as large as it") << QRect(-5, -5, 5000, 4000) << one << QRect(0, 0, 1920, 1050);
    QTest::newRow("wholly on the second screen: as it was")
        << QRect(2000, 100, 700, 500) << two << QRect(2000, 100, 700, 500);
    // The window covers x 1800 to 2500 and y 900 to 1400. It shares 120 by 150 pixels with the
    // first screen and 580 by 124 with the second, so the second one wins. There it is moved right
    // to that screen's left edge, 1920, and up to 1024 - 500 = 524.
    QTest::newRow("mostly on the second screen, off its bottom: onto it")
        << QRect(1800, 900, 700, 500) << two << QRect(1920, 524, 700, 500);
    // The rectangle touches no screen in the list. The first screen is taken then, and just the
    // coordinate that is out of range changes: x becomes 1220 while y stays 100.
    QTest::newRow("a screen since removed: onto the first")
        << QRect(3500, 100, 700, 500) << one << QRect(1220, 100, 700, 500);
    // An empty list must give the rectangle back unchanged, since there is nothing to fit it to.
    QTest::newRow("no screen known: as it was") << QRect(100000, 80, 700, 500) << QList<QRect>() << QRect(100000, 80, 700, 500);
}

void TestMainWindow::storedPlacementOnScreen()
{
    QFETCH(QRect, stored);
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, expected);
    QCOMPARE(shell::onScreen(stored, screens), expected);
}

// Stored placements are strings in twips, 15 to the pixel at 96 dots an inch, so 15000000 stands
// for a million pixels. The values 1e300 and 99999999999 go past a 32-bit int even after that
// division, so the limiting has to happen before the number is turned into a whole pixel count.
void TestMainWindow::placementOffScreenIsBroughtBack_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("height");
    QTest::newRow("a million pixels to the right and below") << "15000000" << "15000000" << "6000";
    QTest::newRow("far above and to the left") << "-15000000" << "-15000000" << "6000";
    QTest::newRow("beyond any whole number of pixels") << "1e300" << "-1e300" << "6000";
    QTest::newRow("far below, with no height") << "0" << "99999999999" << "0";
}

void TestMainWindow::placementOffScreenIsBroughtBack()
{
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(QString, height);
    platform::SettingsStore store;
    store.SaveSetting(QStringLiteral("MainLeft"), left);
    store.SaveSetting(QStringLiteral("MainTop"), top);
    store.SaveSetting(QStringLiteral("MainWidth"), QStringLiteral("9000"));
    store.SaveSetting(QStringLiteral("MainHeight"), height);
    MessageRecorder messages;
    Started s;
    QVERIFY(messages.shown.isEmpty());
    const QRect placed(s.window.pos(), s.window.size());
    // The screen of the test run is not known beforehand, so the test asks for containment and
    // prints the rectangle on failure instead of comparing with fixed positions.
    QVERIFY2(s.window.screen()->availableGeometry().contains(placed),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())));
    // Moving the window must not cost it its size: the stored 9000 twips, 600 pixels at 96 dots an
    // inch, have to survive even when both coordinates were absurd.
    QCOMPARE(placed.width(), shell::twipsToPixels(9000));
    // A window of no height is no window to find: it gets its least height at least.
    QVERIFY(placed.height() >= s.window.minimumSizeHint().height());
    // The row with a stored height of 0 has no exact height to compare with, so it is covered by
    // the minimum check alone.
    if (height.toInt() > 0)
        QCOMPARE(placed.height(), shell::twipsToPixels(height.toInt()));
}

// The two mark columns are the check marks of the Edit menu's layout entries, kept apart from the
// option on the bar. The last row shows why: an unknown value leaves the bar on its designed
// phonetic option, yet neither menu entry is marked.
void TestMainWindow::layoutSettingAtStartUp_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("remington");
    QTest::addColumn<bool>("remMark");
    QTest::addColumn<bool>("romMark");
    QTest::newRow("Rem selects Remington") << "Rem" << true << true << false;
    QTest::newRow("Rom selects the phonetic layout") << "Rom" << false << false << true;
    QTest::newRow("another value leaves the design") << "Fast" << false << false << false;
}

void TestMainWindow::layoutSettingAtStartUp()
{
    QFETCH(QString, stored);
    QFETCH(bool, remington);
    QFETCH(bool, remMark);
    QFETCH(bool, romMark);
    // Stored before the editor is made, because the setting is read at start-up.
    platform::SettingsStore().SaveSetting(QStringLiteral("Layout"), stored);
    Started s;
    QCOMPARE(s.window.languageBar().remingtonSelected(), remington);
    // The two options exclude each other, so the second is expected to be the opposite of the
    // first in each row.
    QCOMPARE(s.window.languageBar().typeSpeakSelected(), !remington);
    QCOMPARE(s.window.action("mnuEditLayRem")->isChecked(), remMark);
    QCOMPARE(s.window.action("mnuEditLayRom")->isChecked(), romMark);
}

// The placement values are applied one after another, and the first one that is not a number ends
// that work with a single message. Values applied up to then stay, the size remains the designed
// one, and the first document still opens.
void TestMainWindow::badPlacementIsReportedAndStartUpGoesOn()
{
    platform::SettingsStore store;
    store.SaveSetting(QStringLiteral("MainLeft"), QStringLiteral("1500"));
    store.SaveSetting(QStringLiteral("MainTop"), QStringLiteral("left of centre"));
    MessageRecorder messages;
    Started s;
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().text, QStringLiteral("Type mismatch"));
    // The stored 1500 twips are 100 pixels at 96 dots an inch. Finding them here pins the order:
    // MainLeft is handled before MainTop.
    QCOMPARE(s.window.x(), shell::twipsToPixels(1500)); // applied before the bad value
    QCOMPARE(s.window.size(), QSize(shell::twipsToPixels(10200), shell::twipsToPixels(5355)));
    QCOMPARE(s.window.DocumentCount, 1);
}

void TestMainWindow::placementStoredAndRestored_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("normal") << "normal";
    QTest::newRow("minimised keeps the previous run's placement") << "minimised";
    QTest::newRow("maximised stores the maximised bounds") << "maximised";
}

// Runs the editor twice on the same store. The first run starts from known values and is brought
// into the state under test; the second has to come up at what the first one stored, or at what it
// left alone.
void TestMainWindow::placementStoredAndRestored()
{
    QFETCH(QString, state);
    platform::SettingsStore store;
    store.SaveSetting(QStringLiteral("MainLeft"), QStringLiteral("300"));
    store.SaveSetting(QStringLiteral("MainTop"), QStringLiteral("600"));
    store.SaveSetting(QStringLiteral("MainWidth"), QStringLiteral("9000"));
    store.SaveSetting(QStringLiteral("MainHeight"), QStringLiteral("6000"));
    // At 96 dots an inch this is 20, 40 and 600 by 400 pixels. It is the expected result for the
    // minimised row, where the first run must leave the store untouched.
    QRect expected(shell::twipsToPixels(300), shell::twipsToPixels(600), shell::twipsToPixels(9000),
                   shell::twipsToPixels(6000));
    {
        // The inner block ends the first editor's life before the second is made, so that its
        // closing placement is in the store by the time the second one reads it.
        Started s;
        QCOMPARE(QRect(s.window.pos(), s.window.size()), expected);
        s.window.show();
        if (state == QLatin1String("normal")) {
            s.window.setGeometry(40, 50, 700, 500);
            expected = QRect(s.window.pos(), s.window.size());
        } else if (state == QLatin1String("minimised")) {
            // The window is moved away from its stored place before it is minimised. Otherwise the
            // row would pass even if the minimised run did store its placement.
            s.window.setGeometry(40, 50, 700, 500);
            s.window.showMinimized();
            // The window system may report the new state a little later, so the test waits for it.
            // Ending the block too early would close a window that still counts as normal.
            QTRY_VERIFY(s.window.isMinimized());
        } else {
            s.window.showMaximized();
            QTRY_VERIFY(s.window.isMaximized());
            // The bounds are stored but not the state: the next start gives a normal window of the
            // maximised size, which is why the second run is also checked for not being maximised.
            expected = QRect(s.window.pos(), s.window.size());
        }
    }
    Started again;
    QVERIFY(!again.window.isMaximized());
    const QRect restored(again.window.pos(), again.window.size());
    // Twips round to whole pixels both ways; allow one pixel.
    QVERIFY2(qAbs(restored.x() - expected.x()) <= 1 && qAbs(restored.y() - expected.y()) <= 1
                 && qAbs(restored.width() - expected.width()) <= 1
                 && qAbs(restored.height() - expected.height()) <= 1,
             qPrintable(QStringLiteral("restored %1,%2 %3x%4").arg(restored.x()).arg(restored.y())
                            .arg(restored.width()).arg(restored.height())));
}

// Each language keeps a size of its own, under HinFontSize for Tamil and EngFontSize for English.
// One is picked from the list and the other typed into the box, so both ways of setting a size are
// seen to reach the store once the editor is gone.
void TestMainWindow::sizeBoxStoredForBothLanguages()
{
    {
        Started s;
        s.window.languageBar().chooseSize(3); // "12"
        s.window.languageBar().selectEnglish();
        s.window.languageBar().cmbFontSize->setEditText(QStringLiteral("12"));
    }
    platform::SettingsStore store;
    QCOMPARE(store.GetSetting(QStringLiteral("HinFontSize")), QStringLiteral("12"));
    QCOMPARE(store.GetSetting(QStringLiteral("EngFontSize")), QStringLiteral("12"));
}

// A title is taken from the number of documents open at that moment, not from a running number.
// Closing the second of three leaves two, so the next is called "Document 3" again, and titles are
// therefore no unique key for a window.
void TestMainWindow::documentsAreNumberedByCount()
{
    Started s;
    MainWindow &w = s.window;
    w.NewDocumentWindow();
    w.NewDocumentWindow();
    QCOMPARE(w.DocumentCount, 3);
    // Answers No to the question that closing a document asks. A document that was never saved is
    // asked about even when nothing has been typed in it.
    MessageRecorder no(platform::MsgResult::No);
    // Creation order is asked for by name, because the position in the list must not depend on
    // which window was activated last.
    QMdiSubWindow *second = w.documentArea()->subWindowList(QMdiArea::CreationOrder).at(1);
    QCOMPARE(second->windowTitle(), QStringLiteral("Document 2"));
    QVERIFY(second->close());
    QCOMPARE(w.DocumentCount, 2);
    w.action("mnuFileNew")->trigger();
    QCOMPARE(w.activeDocumentWindow()->windowTitle(), QStringLiteral("Document 3"));
    QCOMPARE(w.documentWindows().size(), 3);
    QCOMPARE(w.DocumentCount, 3);
}

void TestMainWindow::closePrompt_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("No closes the window") << int(platform::MsgResult::No) << true;
    QTest::newRow("Cancel keeps it open") << int(platform::MsgResult::Cancel) << false;
    // Yes by itself does not close the window: the save has to complete first. In this row Save As
    // is cancelled, so the document must stay, as if Cancel had been answered.
    QTest::newRow("Yes with a save that did not complete keeps it open") << int(platform::MsgResult::Yes) << false;
}

void TestMainWindow::closePrompt()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    Started s;
    MainWindow &w = s.window;
    w.NewDocumentWindow();
    // Yes saves: the new document has no file yet, and its Save As is cancelled.
    platform::CommonDialog::setResponder([](platform::CommonDialog &, platform::DialogKind) { return false; });
    MessageRecorder messages{platform::MsgResult(answer)};
    // The return value of close() tells whether the window accepted it, so it is compared directly
    // with the row's expectation.
    QCOMPARE(w.documentArea()->activeSubWindow()->close(), closes);
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().text, QStringLiteral("Save Before Closing?"));
    QCOMPARE(messages.shown.first().title, QStringLiteral("Document 2"));
    QCOMPARE(messages.shown.first().buttons, platform::MsgButtons::YesNoCancel);
    QCOMPARE(messages.shown.first().icon, platform::MsgIcon::Question);
    // One document comes from start-up and one from the test, so a refused close leaves two. The
    // next line checks that the counter still agrees with the real list of windows.
    QCOMPARE(w.DocumentCount, closes ? 1 : 2);
    QCOMPARE(w.documentWindows().size(), w.DocumentCount);
}

void TestMainWindow::savedUnchangedDocumentClosesWithoutAsking()
{
    Started s;
    MainWindow &w = s.window;
    QTemporaryDir dir;
    w.NewDocumentWindow();
    shell::DocumentWindow *saved = w.activeDocumentWindow();
    // A name and format are set by hand so that FileSave() has a target and needs no Save As
    // dialog; no responder is installed in this test.
    saved->SavedName = dir.filePath(QStringLiteral("letter.rtf"));
    saved->SavedFormat = QStringLiteral("5");
    QTest::keyClicks(saved->rtftext(), QStringLiteral("ka"));
    w.FileSave();
    QVERIFY(w.SaveSucceeded);
    {
        // The recorder answers Cancel on purpose: if the question were asked after all, the window
        // would stay open and the close would fail too. The block ends its life before the second
        // recorder further down is made.
        MessageRecorder messages{platform::MsgResult::Cancel};
        QVERIFY(w.documentArea()->activeSubWindow()->close());
        QCOMPARE(messages.shown.size(), 0);
    }
    // Changed after its save, it is asked about.
    w.NewDocumentWindow();
    shell::DocumentWindow *changed = w.activeDocumentWindow();
    changed->SavedName = dir.filePath(QStringLiteral("other.rtf"));
    changed->SavedFormat = QStringLiteral("5");
    // Saved first and typed into afterwards, the reverse of the first half. That order alone makes
    // the document count as changed.
    w.FileSave();
    QTest::keyClicks(changed->rtftext(), QStringLiteral("ka"));
    MessageRecorder messages{platform::MsgResult::Cancel};
    QVERIFY(!w.documentArea()->activeSubWindow()->close());
    QCOMPARE(messages.shown.size(), 1);
}

// Closing the main window asks about the documents one by one. With three open, the first is
// answered No and closes, the second is answered Cancel and stays, and the third is not reached,
// which leaves two.
void TestMainWindow::cancelStopsTheShutdown()
{
    Started s;
    MainWindow &w = s.window;
    w.NewDocumentWindow();
    w.NewDocumentWindow();
    {
        int asked = 0;
        // A handler of its own is needed because the answer changes with the count: ++asked is 1
        // for the first question and 2 for the second. It captures the local counter by reference,
        // so the previous handler has to be put back before this block ends.
        platform::MessageHandler previous = platform::setMessageHandler([&](const platform::MessageRequest &) {
            return ++asked == 2 ? platform::MsgResult::Cancel : platform::MsgResult::No;
        });
        QVERIFY(!w.close());
        platform::setMessageHandler(previous);
        QCOMPARE(asked, 2); // the third window was never asked
    }
    QCOMPARE(w.documentWindows().size(), 2);
    QCOMPARE(w.DocumentCount, 2);
    // init() emptied the store, so a missing MainWidth shows that the placement is written when
    // the shutdown goes through and not when it is merely tried.
    QVERIFY(!platform::SettingsStore().GetSetting(QStringLiteral("MainWidth")).size());
}

// With no document open, the commands that need one are hidden or disabled, while New and the
// View, language and Help menus stay usable. Opening a document has to bring the whole set back,
// so the same lists are checked twice, once each way.
void TestMainWindow::lastWindowHidesDocumentCommands()
{
    Started s;
    MainWindow &w = s.window;
    {
        MessageRecorder no(platform::MsgResult::No);
        QVERIFY(w.documentArea()->activeSubWindow()->close());
    }
    QCOMPARE(w.DocumentCount, 0);
    for (const char *menu : {"mnuFormat", "mnuEdit", "mnuWindow", "mnuTable"})
        QVERIFY2(!menuShown(w, menu), menu);
    QVERIFY(menuShown(w, "mnuView") && menuShown(w, "mnuLangs") && menuShown(w, "mnuHelp"));
    QVERIFY(w.mainButton("New")->isEnabled());
    for (const char *key : {"Cut", "Copy", "Paste", "Undo", "Bold", "Align Left"})
        QVERIFY2(!w.mainButton(key)->isEnabled(), key);
    QVERIFY(!w.secondButton("LTab")->isEnabled());
    QVERIFY(!w.languageBar().optTamil->isEnabled());
    QVERIFY(!w.action("mnuFileSave")->isEnabled());

    w.action("mnuFileNew")->trigger();
    QCOMPARE(w.DocumentCount, 1);
    for (const char *menu : {"mnuFormat", "mnuEdit", "mnuWindow", "mnuTable"})
        QVERIFY2(menuShown(w, menu), menu);
    for (const char *key : {"Cut", "Copy", "Paste", "Undo", "Bold", "Align Left"})
        QVERIFY2(w.mainButton(key)->isEnabled(), key);
    QVERIFY(w.secondButton("LTab")->isEnabled());
    QVERIFY(w.languageBar().optTamil->isEnabled());
    // The new document starts in the Tamil font and size the boxes show.
    QCOMPARE(w.activeDocument()->FontName().toString(), w.languageBar().cmbFontTamil->currentText());
}

// Each language remembers its own size while the editor runs. Tamil starts at 24, English is set
// to 10, and each switch has to put the size of the language chosen back into the one box they
// share.
void TestMainWindow::switchingLanguageRestoresSizes()
{
    Started s;
    shell::LanguageBar &bar = s.window.languageBar();
    QCOMPARE(bar.cmbFontSize->currentText(), QStringLiteral("24"));
    bar.selectEnglish();
    QCOMPARE(clsCommon::instance().LangFlag, int(clsCommon::kEnglish));
    QVERIFY(bar.cmbFontEng->isEnabled() && !bar.cmbFontTamil->isEnabled());
    bar.chooseSize(2); // "10" for English
    bar.selectTamil();
    QCOMPARE(bar.cmbFontSize->currentText(), QStringLiteral("24"));
    bar.selectEnglish();
    QCOMPARE(bar.cmbFontSize->currentText(), QStringLiteral("10"));
}

void TestMainWindow::ctrlLTogglesLanguage()
{
    Started s;
    platform::TextControl *doc = s.window.activeDocument();
    // The key is sent to the document and not to the window, because that is where the focus is
    // while the user types.
    QTest::keyClick(doc, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(clsCommon::instance().LangFlag, int(clsCommon::kEnglish));
    // With Shift added the chord must not count as Ctrl+L, so the language is expected to stay
    // English here.
    QTest::keyClick(doc, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(clsCommon::instance().LangFlag, int(clsCommon::kEnglish));
    QTest::keyClick(doc, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(clsCommon::instance().LangFlag, int(clsCommon::kTamil));
    QVERIFY(doc->Text().isEmpty()); // the chord types nothing
}

// The caret decides the language: moved into text of the other language, it takes the bar, the
// flag and the font box along. The text is one Tamil glyph followed by " ok" in English.
void TestMainWindow::caretOnTamilTextSwitchesToTamil()
{
    Started s;
    shell::LanguageBar &bar = s.window.languageBar();
    platform::TextControl *doc = s.window.activeDocument();
    QTest::keyClicks(doc, QStringLiteral("ka"));
    bar.selectEnglish();
    QTest::keyClicks(doc, QStringLiteral(" ok"));
    QCOMPARE(clsCommon::instance().LangFlag, int(clsCommon::kEnglish));
    const QString tamilFont = bar.cmbFontTamil->currentText();
    bar.cmbFontTamil->setEditText(QString()); // so the sync has to fill it

    // The keys "ka" make a single glyph, so position 1 lies between it and the English space. The
    // character before the caret is the one that counts.
    doc->SetSelStart(1); // just after the Tamil glyph
    QCOMPARE(clsCommon::instance().LangFlag, int(clsCommon::kTamil));
    QVERIFY(bar.tamilSelected());
    QVERIFY(!bar.cmbFontEng->isEnabled());
    QCOMPARE(bar.cmbFontTamil->currentText(), tamilFont);

    doc->SetSelStart(doc->textLength()); // back on English text
    QCOMPARE(clsCommon::instance().LangFlag, int(clsCommon::kEnglish));
}

void TestMainWindow::emptyParagraphsKeepTheLanguage_data()
{
    QTest::addColumn<QString>("keys"); // "\r" is Enter
    QTest::newRow("one Enter") << "ka\r";
    QTest::newRow("two Enters") << "ka\r\r";
    QTest::newRow("three Enters, then a word") << "ka\r\r\rka";
    QTest::newRow("Enter, Backspace") << "ka\r\r\b";
}

// Sends the keys one at a time, since Enter and Backspace need real key events while letters can
// be typed as text. The state is read after the last key, when the caret stands in an empty
// paragraph or in one that was empty before the last word.
void TestMainWindow::emptyParagraphsKeepTheLanguage()
{
    // The language of an empty paragraph is the one the user typed in, not
    // the document's default font's.
    QFETCH(QString, keys);
    Started s;
    platform::TextControl *doc = s.window.activeDocument();
    for (QChar key : keys) {
        if (key == u'\r')
            QTest::keyClick(doc, Qt::Key_Return);
        else if (key == u'\b')
            QTest::keyClick(doc, Qt::Key_Backspace);
        else
            QTest::keyClicks(doc, QString(key));
    }
    QCOMPARE(clsCommon::instance().LangFlag, int(clsCommon::kTamil));
    QVERIFY(s.window.languageBar().tamilSelected());
    QVERIFY(doc->FontName().toString().toUpper().startsWith(QLatin1String("QUILLO")));
}

void TestMainWindow::typingStateSurvivesWhatIsNoText_data()
{
    // Keys: "\x01" is Ctrl+A, "\x7f" Delete, "\b" Backspace, "\x1a" Ctrl+Z,
    // "\r" Enter; letters are typed.
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("keys");
    // A hex escape in a C++ string takes in as many hex digits as follow it, so a letter from a to
    // f directly after \x01 would become part of the escape. A new row that needs this has to
    // split the literal.
    QTest::newRow("Tamil: select all, Delete") << false << "vaNakkam\x01\x7f";
    QTest::newRow("Tamil: Backspace to empty") << false << "ka\b";
    QTest::newRow("Tamil: Backspace over a paragraph to empty") << false << "ka\r\b\b";
    QTest::newRow("Tamil: undone to empty") << false << "ka\x1a\x1a";
    // The selection is still there when the row's keys end. The "ka" that the test itself types
    // afterwards is what replaces it.
    QTest::newRow("Tamil: select all, typed over") << false << "vaNakkam\x01";
    QTest::newRow("English: select all, Delete") << true << "word\x01\x7f";
    QTest::newRow("English: Backspace to empty") << true << "w\b";
}

void TestMainWindow::typingStateSurvivesWhatIsNoText()
{
    // An emptied document is no text in another font: the language, face and
    // size stay what the user was typing, and nothing is stored for it.
    QFETCH(bool, english);
    QFETCH(QString, keys);
    Started s;
    shell::LanguageBar &bar = s.window.languageBar();
    platform::TextControl *doc = s.window.activeDocument();
    if (english)
        bar.selectEnglish();
    const QString face = (english ? bar.cmbFontEng : bar.cmbFontTamil)->currentText();
    const QString size = bar.cmbFontSize->currentText();
    // Read before the first key, so that the comparison at the end shows whether an emptied
    // document made the editor store a size the user did not choose.
    const platform::SettingsStore settings;
    const QString storedTamil = settings.GetSetting(QStringLiteral("HinFontSize"));
    const QString storedEnglish = settings.GetSetting(QStringLiteral("EngFontSize"));
    for (QChar key : keys) {
        switch (key.unicode()) {
        case 0x01: QTest::keyClick(doc, Qt::Key_A, Qt::ControlModifier); break;
        case 0x1a: QTest::keyClick(doc, Qt::Key_Z, Qt::ControlModifier); break;
        case 0x7f: QTest::keyClick(doc, Qt::Key_Delete); break;
        case '\b': QTest::keyClick(doc, Qt::Key_Backspace); break;
        case '\r': QTest::keyClick(doc, Qt::Key_Return); break;
        default: QTest::keyClicks(doc, QString(key));
        }
    }
    QCOMPARE(clsCommon::instance().LangFlag, int(english ? clsCommon::kEnglish : clsCommon::kTamil));
    QCOMPARE(bar.tamilSelected(), !english);
    QCOMPARE((english ? bar.cmbFontEng : bar.cmbFontTamil)->currentText(), face);
    QCOMPARE(bar.cmbFontSize->currentText(), size);
    // The next key comes out in the language, face and size the bar shows.
    const int before = doc->textLength() - doc->SelLength();
    QTest::keyClicks(doc, QStringLiteral("ka"));
    // English keeps the letters as typed, so the text can be compared directly. Tamil turns "ka"
    // into one glyph, which is compared by its code, 102.
    if (english)
        QCOMPARE(doc->Text().right(2), QStringLiteral("ka"));
    else
        QCOMPARE(codesOf(doc->Text().mid(before)), QStringLiteral("102"));
    QCOMPARE(doc->FontName().toString(), face);
    QCOMPARE(doc->FontSize().toDouble(), size.toDouble());
    QCOMPARE(settings.GetSetting(QStringLiteral("HinFontSize")), storedTamil);
    QCOMPARE(settings.GetSetting(QStringLiteral("EngFontSize")), storedEnglish);
}

void TestMainWindow::selectingAPictureKeepsTheTypingState()
{
    // A picture carries a face and size of its own; it is no text, and the
    // bar, the stored sizes and the next key stay Tamil at the chosen size.
    Started s;
    shell::LanguageBar &bar = s.window.languageBar();
    platform::TextControl *doc = s.window.activeDocument();
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("dot.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(picture));
    QTest::keyClicks(doc, QStringLiteral("ka "));
    const QString size = bar.cmbFontSize->currentText();
    const platform::SettingsStore settings;
    const QString storedTamil = settings.GetSetting(QStringLiteral("HinFontSize"));
    // The picture enters the text as one character, the Unicode object replacement character. The
    // test looks for it there because the insertion itself gives no position to rely on.
    doc->ObjectInsertAsChar(1, picture, -1, 100, 100, 0, 0);
    const int at = doc->Text().indexOf(QChar::ObjectReplacementCharacter);
    QVERIFY(at >= 0);
    doc->SetSelStart(at);
    // Selecting exactly the picture is the case under test: the selection then holds no text at
    // all from which a language or size could be taken.
    doc->SetSelLength(1);
    QVERIFY(bar.tamilSelected());
    QCOMPARE(bar.cmbFontSize->currentText(), size);
    // The caret goes back to the end before typing; otherwise the selected picture would be
    // replaced by the next key.
    doc->SetSelStart(doc->textLength());
    QTest::keyClicks(doc, QStringLiteral("ka"));
    QVERIFY(codesOf(doc->Text()).endsWith(QStringLiteral("102")));
    QCOMPARE(doc->FontSize().toDouble(), size.toDouble());
    QCOMPARE(settings.GetSetting(QStringLiteral("HinFontSize")), storedTamil);
}

// Calls the two menu slots directly. That F3 and F4 reach their menu entries is checked in
// menuShortcutsReachTheMenus().
void TestMainWindow::layoutKeysSelectTheBarsOptions()
{
    // F3 and F4 choose the layout the document types with, as the bar's options do.
    Started s;
    shell::LanguageBar &bar = s.window.languageBar();
    platform::TextControl *doc = s.window.activeDocument();
    bar.menuRemingtonLayout();
    QVERIFY(bar.remingtonSelected() && !bar.typeSpeakSelected());
    QTest::keyClicks(doc, QStringLiteral("L:"));
    QCOMPARE(codesOf(doc->Text()), QStringLiteral("233"));
    bar.menuTypeSpeakLayout();
    QVERIFY(bar.typeSpeakSelected() && !bar.remingtonSelected());
    QTest::keyClicks(doc, QStringLiteral("ka"));
    // The first glyph stays as it was: a change of layout affects the keys that follow, not text
    // already in the document.
    QCOMPARE(codesOf(doc->Text()), QStringLiteral("233 102"));
}

void TestMainWindow::typingThroughTheWindow()
{
    Started s;
    platform::TextControl *doc = s.window.activeDocument();
    QTest::keyClicks(doc, QStringLiteral("ka"));
    QCOMPARE(codesOf(doc->Text()), QStringLiteral("102"));
    QVERIFY(doc->FontName().toString().toUpper().startsWith(QLatin1String("QUILLO")));
    // Remington chosen on the bar takes over the document at once.
    s.window.languageBar().optLayRemington->click();
    QTest::keyClicks(doc, QStringLiteral("L:"));
    QCOMPARE(codesOf(doc->Text()), QStringLiteral("102 233"));
    // Read while the editor is still open, so the layout has to be stored on the click and not at
    // shutdown, unlike the window placement.
    QCOMPARE(platform::SettingsStore().GetSetting(QStringLiteral("Layout")), QStringLiteral("Rem"));
}

// Pasted Unicode Tamil ends in a space in the outside font; the caret then
// types Tamil, and the language bar must say so before the first key.
void TestMainWindow::typingGoesOnInTamilAfterAPaste()
{
    Started s;
    platform::TextControl *doc = s.window.activeDocument();
    QGuiApplication::clipboard()->setText(QStringLiteral("வணக்கம் "));
    QTest::keyClick(doc, Qt::Key_V, Qt::ControlModifier);
    // Remembers where the pasted text ends, so that the last check looks at the typed glyphs
    // alone. How many glyphs the paste gives is left open.
    const int pasted = doc->textLength();
    QVERIFY(pasted > 0);
    QCOMPARE(clsCommon::instance().LangFlag, int(clsCommon::kTamil));
    QVERIFY(s.window.languageBar().tamilSelected());
    QTest::keyClicks(doc, QStringLiteral("nhaNpaa!"));
    // ன ண் ப ா !
    QCOMPARE(codesOf(doc->Text().mid(pasted)), QStringLiteral("100 165 103 104 42"));
}

// Shows how a toggle treats a selection that is partly bold: the first press makes the whole of it
// bold, the next takes bold away. The button and the menu entry run the same command, so each is
// used once and the button's mark has to follow both.
void TestMainWindow::toggleOnMixedSelection()
{
    Started s;
    MainWindow &w = s.window;
    platform::TextControl *doc = w.activeDocument();
    w.languageBar().selectEnglish();
    doc->SetSelText(QStringLiteral("abcd"));
    doc->SetSelStart(0);
    doc->SetSelLength(2);
    doc->SetFontBold(true);
    doc->SetSelStart(0);
    doc->SetSelLength(4);
    // A property that differs within the selection is reported as an invalid QVariant, neither
    // true nor false. Code that calls toBool() on it would read it as false.
    QVERIFY(!doc->FontBold().isValid()); // mixed
    w.tbToolbarClick(QStringLiteral("Bold"));
    QCOMPARE(doc->FontBold(), QVariant(true));
    QVERIFY(w.mainButton("Bold")->isChecked());
    w.action("mnuFormBol")->trigger();
    QCOMPARE(doc->FontBold(), QVariant(false));
    QVERIFY(!w.mainButton("Bold")->isChecked());
    w.show();
    // Qt delivers shortcuts to the active window, so the window has to be shown and active before
    // Ctrl+W is sent.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keySequence(doc, QKeySequence(QStringLiteral("Ctrl+W"))); // centre, not close
    // Alignment is a number here: 2 is centred and 1 is right. The document count checked next
    // rules out that Ctrl+W was taken as the usual chord for closing a sub-window.
    QCOMPARE(doc->Alignment(), QVariant(2));
    QCOMPARE(w.DocumentCount, 1);
    w.action("mnuRAlign")->trigger();
    QCOMPARE(doc->Alignment(), QVariant(1));
    QVERIFY(w.mainButton("Align Right")->isChecked());
    QVERIFY(!w.mainButton("Align Left")->isChecked());
}

void TestMainWindow::colourDialogCancelChangesNothing()
{
    Started s;
    MainWindow &w = s.window;
    platform::TextControl *doc = w.activeDocument();
    doc->SetSelText(QStringLiteral("ab"));
    doc->SetSelStart(0);
    doc->SetSelLength(2);
    const QVariant before = doc->ForeColor();
    // A responder that returns false plays a user who cancels; one that returns true plays OK,
    // with the fields it set as the choice.
    platform::CommonDialog::setResponder([](platform::CommonDialog &, platform::DialogKind) { return false; });
    w.action("mnuFormCol")->trigger();
    QCOMPARE(doc->ForeColor(), before);
    platform::CommonDialog::setResponder([](platform::CommonDialog &d, platform::DialogKind) {
        d.Color = Qt::red;
        return true;
    });
    w.tbToolbarClick(QStringLiteral("Color"));
    QCOMPARE(doc->ForeColor().value<QColor>(), QColor(Qt::red));
    // The text is turned blue behind the dialog's back, so that the dialog's remembered red and
    // the text's own colour differ. If both were red, a cancel that wrongly applied the colour
    // would go unseen.
    doc->SetForeColor(Qt::blue);
    platform::CommonDialog::setResponder([](platform::CommonDialog &, platform::DialogKind) { return false; });
    w.action("mnuFormCol")->trigger(); // red is still the dialog's colour: cancel must not apply it
    QCOMPARE(doc->ForeColor().value<QColor>(), QColor(Qt::blue));
    w.tbBar2Click(QStringLiteral("HighLight"));
    // The cancelling responder is still in place. Text without a highlight may report an invalid
    // colour, so both that and a colour other than red are accepted.
    QVERIFY(!doc->TextBkColor().isValid() || doc->TextBkColor().value<QColor>() != QColor(Qt::red));
}

// The tie between the two goes one way: a tab button also moves the menu's mark, while a menu
// entry changes the tab type and its own mark but not the buttons. Type 4 goes with the decimal
// tab and 1 with the left one.
void TestMainWindow::tabButtonsAndMenu()
{
    Started s;
    MainWindow &w = s.window;
    w.secondButton("DTab")->trigger();
    QCOMPARE(w.activeDocument()->TabType(), 4);
    QVERIFY(w.secondButton("DTab")->isChecked());
    QVERIFY(!w.secondButton("LTab")->isChecked());
    QVERIFY(w.action("mnuTabDecimal")->isChecked());
    QVERIFY(!w.action("mnuTabLeft")->isChecked());
    w.action("mnuTabLeft")->trigger();
    QCOMPARE(w.activeDocument()->TabType(), 1);
    QVERIFY(w.action("mnuTabLeft")->isChecked());
    QVERIFY(!w.action("mnuTabDecimal")->isChecked());
    QVERIFY(w.secondButton("DTab")->isChecked()); // the menu leaves the buttons alone
}

void TestMainWindow::editMenuFollowsSelection()
{
    Started s;
    MainWindow &w = s.window;
    w.activeDocument()->SetSelText(QStringLiteral("xy"));
    // Does the work that goes with opening the menu, without popping it up. The entries are
    // brought up to date at that point, so it has to be called again after each change of the
    // selection.
    w.prepareMenu(QStringLiteral("mnuEdit"));
    QVERIFY(!w.action("mnuEditCut")->isEnabled());
    QVERIFY(!w.action("mnuEditCopy")->isEnabled());
    QVERIFY(w.action("mnuEditPaste")->isEnabled());
    w.activeDocument()->SetSelStart(0);
    w.activeDocument()->SetSelLength(1);
    w.prepareMenu(QStringLiteral("mnuEdit"));
    QVERIFY(w.action("mnuEditCut")->isEnabled());
    QVERIFY(w.action("mnuEditCopy")->isEnabled());
}

void TestMainWindow::popUpFollowsSelection()
{
    Started s;
    MainWindow &w = s.window;
    platform::TextControl *doc = w.activeDocument();
    doc->SetSelText(QStringLiteral("xy"));
    doc->SetAlignment(2);
    // Switched off by hand so that there is a state to keep: if the pop-up worked Paste out
    // afresh, this would be overwritten.
    w.action("mnuPopPaste")->setEnabled(false);
    // The click has to return while the menu is open, so the menu must be shown without blocking.
    // A menu run with exec() would hold the test here until somebody closed it.
    QTest::mouseClick(doc->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(w.menu("mnuPopUp")->isVisible());
    QVERIFY(!w.action("mnuPopCut")->isEnabled());
    QVERIFY(!w.action("mnuPopCopy")->isEnabled());
    QVERIFY(!w.action("mnuPopDelete")->isEnabled());
    QVERIFY(!w.action("mnuPopPaste")->isEnabled()); // Paste keeps its state
    QVERIFY(w.action("mnuPopCAlign")->isChecked());
    QVERIFY(!w.action("mnuPopLAlign")->isChecked());
    QVERIFY(!w.action("mnuPopTabAttri")->isEnabled());
    // Closed by hand, because an open pop-up grabs mouse and keyboard and should not outlast the
    // window it belongs to.
    w.menu("mnuPopUp")->hide();
}

// The positions are in twips. The limits are excluded on both axes: y must lie between 30 and 330,
// so 31 and 329 still give a remark while 30 and 330 give none. An x on a limit or in a gap
// between ranges gives an empty string.
void TestMainWindow::toolbarRemarks_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("remark");
    QTest::newRow("4750 is order 9, not 10") << 4750 << 100
        << "If You Go Into Too Many Bars, You Just Might Land Behind Some.";
    QTest::newRow("1150 is order 18") << 1150 << 100
        << "Computer Save users a lot of money, with which they buy software to run their computer.";
    QTest::newRow("8200 lies in no range") << 8200 << 100 << "";
    QTest::newRow("bounds are excluded") << 8300 << 100 << "";
    QTest::newRow("y 30 is outside") << 4750 << 30 << "";
    QTest::newRow("y 330 is outside") << 4750 << 330 << "";
    QTest::newRow("first range") << 8400 << 329 << "No good deed goes unpunished.";
    QTest::newRow("last range") << 31 << 31
        << "You Can Blame Any Of Your Blunders On Computers And They Won't Protest.";
}

void TestMainWindow::toolbarRemarks()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, remark);
    QCOMPARE(shell::toolbarRemark(x, y), remark);
}

// Toolbar keys are compared as they stand. A different case or a trailing space must run nothing,
// and an unknown key is passed over without a message.
void TestMainWindow::toolbarDispatchIsByExactKey()
{
    Started s;
    MainWindow &w = s.window;
    platform::TextControl *doc = w.activeDocument();
    w.languageBar().selectEnglish();
    doc->SetSelText(QStringLiteral("ab"));
    doc->SetSelStart(0);
    doc->SetSelLength(2);
    w.tbToolbarClick(QStringLiteral("bold"));
    w.tbToolbarClick(QStringLiteral("Bold "));
    QCOMPARE(doc->FontBold(), QVariant(false));
    w.tbToolbarClick(QStringLiteral("Bold"));
    QCOMPARE(doc->FontBold(), QVariant(true));

    // A right press on the toolbar writes a remark and runs nothing.
    const QString before = w.statusPanels().remark();
    // The press comes in pixels while the remark table counts in twips, so the point is converted.
    // The same twips as in the first row of toolbarRemarks_data() are used, because that place is
    // known to have a remark.
    w.toolbarRightPress(QPoint(shell::twipsToPixels(4750), shell::twipsToPixels(100)));
    QVERIFY(w.statusPanels().remark() != before);
}

void TestMainWindow::builtCommandsAreEnabled()
{
    Started s;
    MainWindow &w = s.window;
    // With a document open, the commands built last are all on.
    for (const char *name : {"mnuPageSet", "mnuFind", "mnuInsImage", "mnuTableInsert", "mnuPara"})
        QVERIFY2(w.action(QString::fromLatin1(name))->isEnabled(), name);
    for (const char *key : {"Find", "Table"})
        QVERIFY2(w.mainButton(QString::fromLatin1(key))->isEnabled(), key);
    QVERIFY(w.secondButton("PrintView")->isEnabled());
}

void TestMainWindow::formatMenuShowsTheSelection()
{
    Started s;
    MainWindow &w = s.window;
    platform::TextControl *doc = w.activeDocument();
    w.languageBar().selectEnglish();
    // Bold with nothing selected applies to what is typed next.
    w.action("mnuFormBol")->trigger();
    // These letters are typed after Bold was chosen with nothing selected, so they show that the
    // choice is carried over to new text.
    QTest::keyClicks(doc, QStringLiteral("ab"));
    // The line break starts a second paragraph. The alignment set below reaches just the first
    // one, where the selection is, and this gives the two different alignments needed further
    // down.
    doc->SetSelText(QStringLiteral("\ncd"));
    doc->SetSelStart(0);
    doc->SetSelLength(1);
    QCOMPARE(doc->FontBold(), QVariant(true));
    doc->SetAlignment(1);
    w.prepareMenu(QStringLiteral("mnuFormat"));
    QVERIFY(w.action("mnuFormBol")->isChecked());
    QVERIFY(w.action("mnuRAlign")->isChecked());
    QVERIFY(!w.action("mnuLAlign")->isChecked());
    // Paragraphs of two alignments leave the marks as they were.
    doc->SetSelStart(0);
    doc->SetSelLength(doc->textLength());
    QVERIFY(!doc->Alignment().isValid());
    w.prepareMenu(QStringLiteral("mnuFormat"));
    // The mark from the earlier prepareMenu() call is still there: with an invalid alignment the
    // menu has nothing to show and must not clear or move it.
    QVERIFY(w.action("mnuRAlign")->isChecked());
    QVERIFY(!w.action("mnuLAlign")->isChecked());
    QVERIFY(!w.action("mnuFormatImage")->isEnabled()); // no picture at the caret
}

void TestMainWindow::viewEntriesShowAndHideBars()
{
    Started s;
    MainWindow &w = s.window;
    // Found by object name, because the window offers an accessor for the main toolbar but the
    // other two are looked up here. A renamed bar would give a null pointer, which the checks
    // below use directly.
    QToolBar *second = w.findChild<QToolBar *>(QStringLiteral("tbBar2"));
    QToolBar *languages = w.findChild<QToolBar *>(QStringLiteral("tbToolbar2"));
    QVERIFY(w.action("mnuViewToolB")->isChecked());
    w.action("mnuViewToolB")->trigger();
    // One entry governs two bars, the main one and the second. isHidden() is asked instead of
    // !isVisible(), because a child of a window that has not been shown is never visible, whereas
    // isHidden() tells whether it was hidden itself.
    QVERIFY(w.mainToolbar()->isHidden() && second->isHidden());
    QVERIFY(!languages->isHidden());
    QVERIFY(!w.action("mnuViewToolB")->isChecked());
    w.action("mnuViewLangBar")->trigger();
    QVERIFY(languages->isHidden());
    w.action("mnuViewStatus")->trigger();
    QVERIFY(w.statusBar()->isHidden());
    // A second trigger of each entry has to bring its bar back, which checks that the entries
    // toggle and do not merely hide.
    for (const char *entry : {"mnuViewToolB", "mnuViewLangBar", "mnuViewStatus"})
        w.action(QString::fromLatin1(entry))->trigger();
    QVERIFY(!w.mainToolbar()->isHidden() && !second->isHidden() && !languages->isHidden());
    QVERIFY(!w.statusBar()->isHidden());
    QVERIFY(w.action("mnuViewStatus")->isChecked());
}

void TestMainWindow::menuShortcutsReachTheMenus_data()
{
    QTest::addColumn<QString>("chord");
    // Menu chords typed in a document must reach the menus, not the editor.
    for (const char *chord : {"Ctrl+K", "Ctrl+E", "Ctrl+D", "Ctrl+R", "Ctrl+G", "Ctrl+J", "Ctrl+W",
                              "Ctrl+B", "Ctrl+I", "Ctrl+U", "Ctrl+N", "Ctrl+F", "Ctrl+H", "F3", "F4"})
        QTest::newRow(chord) << QString::fromLatin1(chord);
}

// The editor widget sees a key before the menus do and could keep chords such as Ctrl+B or Ctrl+K
// for itself. A spy on the action tells whether the chord got through, whatever the command then
// does.
void TestMainWindow::menuShortcutsReachTheMenus()
{
    QFETCH(QString, chord);
    // Shown, unlike in most tests here, because Qt matches shortcuts against the active window and
    // the widget in focus.
    Started s(Started::Shown::Yes);
    MainWindow &w = s.window;
    platform::TextControl *doc = w.activeDocument();
    doc->setFocus();
    doc->SetSelText(QStringLiteral("abc def"));
    doc->SetSelStart(2);
    QAction *target = nullptr;
    for (QAction *a : w.findChildren<QAction *>()) {
        // Disabled actions are passed over, since Qt does not trigger them by shortcut.
        if (a->shortcut() == QKeySequence(chord) && a->isEnabled())
            target = a;
    }
    QVERIFY2(target, qPrintable(chord));
    QSignalSpy triggered(target, &QAction::triggered);
    QTest::keySequence(doc, QKeySequence(chord));
    // Exactly one. A chord swallowed by the editor gives 0, and so does one shared by two enabled
    // actions, because Qt then treats it as ambiguous and triggers neither.
    QCOMPARE(triggered.count(), 1);
}

void TestMainWindow::redoTakesBackAnUndo_data()
{
    QTest::addColumn<QString>("chord");
    QTest::newRow("Ctrl+Y") << "Ctrl+Y";
    QTest::newRow("Ctrl+Shift+Z") << "Ctrl+Shift+Z";
}

void TestMainWindow::redoTakesBackAnUndo()
{
    QFETCH(QString, chord);
    Started s(Started::Shown::Yes);
    MainWindow &w = s.window;
    platform::TextControl *doc = w.activeDocument();
    doc->setFocus();
    QTest::keyClicks(doc, QStringLiteral("ka"));
    const QString typed = doc->Text();
    QTest::keySequence(doc, QKeySequence(QStringLiteral("Ctrl+Z")));
    // Makes sure that the undo did something. Without this the comparison after the redo would
    // pass even if neither chord had any effect.
    QVERIFY(doc->Text() != typed);
    QTest::keySequence(doc, QKeySequence(chord));
    QCOMPARE(doc->Text(), typed);
    // The Edit menu names the chords.
    QCOMPARE(w.action("mnuEditRedo")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Y")));
    QCOMPARE(w.action("mnuUndo")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
}

// Supplies main() with a QApplication, which the widgets need. The moc file included after it is
// required because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
