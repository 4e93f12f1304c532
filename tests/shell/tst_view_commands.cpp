// View: the zoom box and zoom entries, their check marks, the two view modes
// with the "PView" button, and the ruler following the active document.
#include "platform/ApplicationFonts.h"
#include "platform/Ruler.h"
#include "platform/TextControl.h"
#include "shell/DocumentWindow.h"
#include "shell/LanguageBar.h"
#include "shell/MainWindow.h"
#include "support/MessageRecorder.h"
#include "support/StartedEditor.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QtTest>

using shell::MainWindow;

namespace {

// The window is really shown, because fitting a page depends on the control's laid-out size and
// the zoom test asks about focus.
struct Started : StartedEditor {
    Started() : StartedEditor(Shown::Yes) {}
};

// The entries whose marks checkedZoomEntries() looks at. A zoom entry left out of this list could
// be checked wrongly without a test noticing.
const char *const kZoomEntries[] = {"mnuZoomTen", "mnuZoomTwo5", "mnuZoomFifty", "mnuZoomHundred",
                                    "mnuZoom200", "mnuZoom400", "mnuZoomFitWidth", "mnuZoomFitPage"};

// Returns the checked entries in the order of the list above. Comparing the whole result with a
// single name shows both that this entry is checked and that no other is.
QStringList checkedZoomEntries(MainWindow &w)
{
    QStringList checked;
    for (const char *entry : kZoomEntries) {
        if (w.action(QString::fromLatin1(entry))->isChecked())
            checked.append(QString::fromLatin1(entry));
    }
    return checked;
}

// The page's size on screen at the document's zoom, in pixels.
QSizeF pageOnScreen(const platform::TextControl &doc)
{
    // For example, a page 12240 wide at 50 % comes to 12240 / 15 * 0.5 = 408 pixels.
    const double scale = doc.ZoomFactor() / 100.0;
    return QSizeF(doc.PageWidth() / 15.0 * scale, doc.PageHeight() / 15.0 * scale);
}

} // namespace

// Each test drives a fresh window through its actions and compares up to three places that must
// agree: the control, which holds the zoom and view mode, the box or button, and the menu's check
// marks.
class TestViewCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void zoomEntriesSetTheBoxAndTheZoom_data();
    void zoomEntriesSetTheBoxAndTheZoom();
    void fitWidthAndFitPageFitThePage();
    void zoomMarksFollowTheBox();
    void typingIntoTheZoomBoxChangesNothing();
    void zoomBelongsToOneDocument();
    void viewModeEntriesAndTheButton();
    void viewModeEntriesWithoutADocumentDoNothing();
    void rulerFollowsTheActiveDocument();
};

void TestViewCommands::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Cleared once for the run and not between tests, so a setting stored by one test is still
    // there for the next.
    QFile::remove(platform::SettingsStore().fileName());
    platform::registerBundledFonts();
}

void TestViewCommands::zoomEntriesSetTheBoxAndTheZoom_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<int>("zoom");
    QTest::newRow("10 %") << "mnuZoomTen" << "10 %" << 10;
    QTest::newRow("25 %") << "mnuZoomTwo5" << "25 %" << 25;
    QTest::newRow("50 %") << "mnuZoomFifty" << "50 %" << 50;
    QTest::newRow("100 %") << "mnuZoomHundred" << "100 %" << 100;
    QTest::newRow("200 %") << "mnuZoom200" << "200 %" << 200;
    QTest::newRow("400 %") << "mnuZoom400" << "400 %" << 400;
}

void TestViewCommands::zoomEntriesSetTheBoxAndTheZoom()
{
    QFETCH(QString, entry);
    QFETCH(QString, boxText);
    QFETCH(int, zoom);
    Started s;
    MainWindow &w = s.window;
    QVERIFY(w.action(entry)->isEnabled());
    w.action(entry)->trigger();
    // Choosing from the menu has to move the box as well as the document, so both are checked.
    QCOMPARE(w.languageBar().cmbZoom->currentText(), boxText);
    QCOMPARE(w.activeDocument()->ZoomFactor(), zoom);
    // The keyboard should be back in the document after the command. Focus can only be expected
    // while the window is active, which not every desktop grants to a test.
    QVERIFY(w.activeDocument()->hasFocus() || !w.isActiveWindow());
}

void TestViewCommands::fitWidthAndFitPageFitThePage()
{
    Started s;
    MainWindow &w = s.window;
    w.resize(1000, 800);
    // Lets the resize reach the layout, so that the fit is worked out from the control's new size.
    QCoreApplication::processEvents();
    platform::TextControl *doc = w.activeDocument();

    w.action("mnuZoomFitWidth")->trigger();
    QCOMPARE(w.languageBar().cmbZoom->currentText(), QStringLiteral("Fit Width"));
    QSizeF page = pageOnScreen(*doc);
    // The upper bound says the page fits, the lower one that it fills at least nine tenths of the
    // width. Without the second, a far too small zoom would pass.
    QVERIFY2(page.width() <= doc->width() && page.width() > doc->width() * 0.9,
             qPrintable(QStringLiteral("page %1 in %2").arg(page.width()).arg(doc->width())));

    w.action("mnuZoomFitPage")->trigger();
    page = pageOnScreen(*doc);
    // An upright page is fitted by its height.
    QVERIFY2(page.height() <= doc->height() && page.height() > doc->height() * 0.9,
             qPrintable(QStringLiteral("page %1 in %2").arg(page.height()).arg(doc->height())));

    // A page far wider than the window is fitted by its width.
    doc->SetPageWidth(40000);
    // At 40000 by 12240 the width is more than three times the height, so fitting by height would
    // push the page out at the sides. The command is given again to fit the new size.
    doc->SetPageHeight(12240);
    w.action("mnuZoomFitPage")->trigger();
    page = pageOnScreen(*doc);
    QVERIFY(page.width() <= doc->width() && page.width() > doc->width() * 0.9);
}

void TestViewCommands::zoomMarksFollowTheBox()
{
    Started s;
    MainWindow &w = s.window;
    w.action("mnuZoomFifty")->trigger();
    // Called before the marks are read, so that they are those the View menu has once it is made
    // ready to show.
    w.prepareMenu(QStringLiteral("mnuView"));
    QCOMPARE(checkedZoomEntries(w), QStringList{QStringLiteral("mnuZoomFifty")});

    // "75 %" has no entry: it zooms, and the marks stay as they were.
    QComboBox *box = w.languageBar().cmbZoom;
    box->setCurrentIndex(4);
    // Setting the index in code does not emit activated(), which Qt keeps for a choice made by the
    // user. The test emits it to stand for that choice.
    emit box->activated(4);
    QCOMPARE(w.activeDocument()->ZoomFactor(), 75);
    w.prepareMenu(QStringLiteral("mnuView"));
    QCOMPARE(checkedZoomEntries(w), QStringList{QStringLiteral("mnuZoomFifty")});

    box->setCurrentIndex(7);
    emit box->activated(7);
    w.prepareMenu(QStringLiteral("mnuView"));
    QCOMPARE(checkedZoomEntries(w), QStringList{QStringLiteral("mnuZoom200")});
}

void TestViewCommands::typingIntoTheZoomBoxChangesNothing()
{
    Started s;
    MainWindow &w = s.window;
    QComboBox *box = w.languageBar().cmbZoom;
    box->setFocus();
    // A combo box normally jumps to the entry that matches typed characters, such as "25 %" or
    // "Fit Width", and opens its list on a space. None of this may happen here.
    for (char key : {'2', '5', 'F', ' '})
        QTest::keyClick(box, key);
    QCOMPARE(box->currentText(), QStringLiteral("100 %"));
    QCOMPARE(w.activeDocument()->ZoomFactor(), 100);
}

void TestViewCommands::zoomBelongsToOneDocument()
{
    Started s;
    MainWindow &w = s.window;
    platform::TextControl *first = w.activeDocument();
    w.action("mnuZoom200")->trigger();
    w.action("mnuFileNew")->trigger();
    platform::TextControl *second = w.activeDocument();
    QVERIFY(second != first);
    // The new document starts at 100 % and does not take over the 200 % of the one before.
    QCOMPARE(second->ZoomFactor(), 100);
    // The box shows the active document's zoom.
    QCOMPARE(w.languageBar().cmbZoom->currentText(), QStringLiteral("100 %"));
    w.action("mnuZoomFifty")->trigger();
    QCOMPARE(second->ZoomFactor(), 50);
    QCOMPARE(first->ZoomFactor(), 200);
    // The sub-window that the area can activate is the parent of the document window, not the
    // document window itself.
    auto *firstWindow = qobject_cast<QMdiSubWindow *>(w.documentWindows().first()->parentWidget());
    QVERIFY(firstWindow);
    firstWindow->mdiArea()->setActiveSubWindow(firstWindow);
    QCOMPARE(w.activeDocument(), first);
    // No zoom command was given since the switch, so activating the document alone has to bring
    // the box and the mark back to 200 %.
    QCOMPARE(w.languageBar().cmbZoom->currentText(), QStringLiteral("200 %"));
    QVERIFY(w.action("mnuZoom200")->isChecked());
}

void TestViewCommands::viewModeEntriesAndTheButton()
{
    Started s;
    MainWindow &w = s.window;
    platform::TextControl *doc = w.activeDocument();
    QAction *editor = w.action("mnuViewEditor");
    QAction *pageView = w.action("mnuViewPageView");
    // Pressed stands for page view, mode 1, and released for the editor view, mode 0.
    QAction *button = w.secondButton("PView");
    QVERIFY(button->isEnabled() && button->isChecked());

    editor->trigger();
    QCOMPARE(doc->ViewMode(), 0);
    QVERIFY(editor->isChecked() && !pageView->isChecked());
    QVERIFY(button->isChecked()); // the menu leaves the button alone

    pageView->trigger();
    QCOMPARE(doc->ViewMode(), 1);
    QVERIFY(!editor->isChecked() && pageView->isChecked());

    // The command reads the button's state, so the state is set first, as a real click would have
    // done by the time the command runs.
    button->setChecked(false); // released
    w.tbBar2Click(QStringLiteral("PView"));
    QCOMPARE(doc->ViewMode(), 0);
    QVERIFY(editor->isChecked() && !pageView->isChecked());
    button->setChecked(true); // pressed
    w.tbBar2Click(QStringLiteral("PView"));
    QCOMPARE(doc->ViewMode(), 1);
    QVERIFY(!editor->isChecked() && pageView->isChecked());
}

void TestViewCommands::viewModeEntriesWithoutADocumentDoNothing()
{
    Started s;
    MainWindow &w = s.window;
    {
        // Answers No to any question raised while closing, so that none can hold the documents
        // open. The block ends the recorder once they are gone.
        MessageRecorder no(platform::MsgResult::No);
        w.documentArea()->closeAllSubWindows();
    }
    QCOMPARE(w.DocumentCount, 0);
    w.action("mnuViewEditor")->trigger();
    // Triggering a checkable action flips its mark by itself, so with no document to change, the
    // command has to put the marks back as they were.
    QVERIFY(!w.action("mnuViewEditor")->isChecked());
    QVERIFY(w.action("mnuViewPageView")->isChecked());
    w.action("mnuZoom200")->trigger(); // nothing to zoom: no failure either
    QCOMPARE(w.ruler()->attached(), nullptr);
}

// The link runs both ways, from the ruler to its document and from the document to its ruler. Both
// ends are checked at each switch, since a document that kept the ruler could still move it from
// the background.
void TestViewCommands::rulerFollowsTheActiveDocument()
{
    Started s;
    MainWindow &w = s.window;
    shell::DocumentWindow *first = w.activeDocumentWindow();
    QCOMPARE(w.ruler()->attached(), first->rtftext());
    QCOMPARE(first->rtftext()->ruler(), w.ruler());

    w.action("mnuFileNew")->trigger();
    shell::DocumentWindow *second = w.activeDocumentWindow();
    QCOMPARE(w.ruler()->attached(), second->rtftext());
    QCOMPARE(first->rtftext()->ruler(), nullptr);

    // Going back to an older document has to move the ruler just as opening a new one did.
    w.documentArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(first->parentWidget()));
    QCOMPARE(w.ruler()->attached(), first->rtftext());
    QCOMPARE(second->rtftext()->ruler(), nullptr);
}

QTEST_MAIN(TestViewCommands)
#include "tst_view_commands.moc"
