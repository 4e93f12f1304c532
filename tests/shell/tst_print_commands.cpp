// Page setup, preview, printing and PDF as the main window runs them, the
// measurement unit it sets at start-up, and what an internal error of the
// units does to the open documents.
#include "platform/ApplicationFonts.h"
#include "platform/CommonDialog.h"
#include "platform/TextControl.h"
#include "print/PageSetupDialog.h"
#include "print/PrintPreview.h"
#include "print/Units.h"
#include "shell/DocumentWindow.h"
#include "shell/MainWindow.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"
#include "support/PdfText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using platform::CommonDialog;
using platform::DialogKind;
using shell::MainWindow;

namespace {

// Gives a test a loaded main window, which already has one document open, and closes it when the
// test function returns, also after a failed check has returned early. Declare it before the
// locals that a responder or recorder uses, so that it is destroyed after them.
struct Started {
    Started() { window.load(); }
    ~Started()
    {
        // The test's own responder captured locals by reference, and those are gone by now, so it
        // has to be dropped before close() can bring up a dialog.
        CommonDialog::setResponder({});
        // Answers No to a question about unsaved text, so closing needs no one at the screen and
        // leads to no save dialog.
        MessageRecorder no(platform::MsgResult::No);
        window.close();
    }
    MainWindow window;
};

// Sends the text one UTF-16 unit at a time as key presses, so it goes through the control's key
// handling. The PDF test relies on this: Latin keys typed here end up as Tamil script, which is
// more than inserting the string would exercise.
void typeText(platform::TextControl *doc, const QString &text)
{
    for (QChar c : text)
        doc->typeKey(platform::KeyCode(c.unicode()));
}

} // namespace

// Qt Test runs the private slots by name: initTestCase() once at the start, init() and cleanup()
// around each test function and each data row, and a slot ending in _data to supply the rows for
// its namesake.
class TestPrintCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commandsFollowTheDocuments();
    void measurementUnitIsInchesAfterStartUp();
    void pageSetupChangesThePageTheViewShows();
    void pageSetupWithNoDocumentShowsNothing();
    void previewOpensOnceFromItsButton();
    void exportAsPdfWritesTamilText();
    void exportRefusalIsExplained();
    void printAsksForThePagesThereAre();
    void internalErrorOffersToSaveThenEnds_data();
    void internalErrorOffersToSaveThenEnds();

private:
    // Shared by all the tests and deleted with the test object, so each test needs file names of
    // its own.
    QTemporaryDir dir_;
};

void TestPrintCommands::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // A failure here skips the whole run, as tests that lay out text would otherwise go on without
    // the bundled fonts.
    QVERIFY(platform::registerBundledFonts());
}

void TestPrintCommands::init()
{
    // Settings stored by an earlier test must not carry over into the next window's start-up.
    QFile::remove(platform::SettingsStore().fileName());
}

void TestPrintCommands::cleanup()
{
    CommonDialog::setResponder({});
    // The unit is global and outlives the window. The internal error test leaves it at 3, so it
    // goes back to 1, inches, even when a test fails halfway.
    tx::MeasurementUnit = 1;
}

void TestPrintCommands::commandsFollowTheDocuments()
{
    Started s;
    MainWindow &w = s.window;
    for (const char *name : {"mnuPageSet", "mnuPrintSetup", "mnuFilePrint", "mnuFileExportPdf"})
        QVERIFY2(w.action(QString::fromLatin1(name))->isEnabled(), name);
    QCOMPARE(w.action("mnuFileExportPdf")->text(), QStringLiteral("&Export as PDF..."));
    QVERIFY(w.mainButton("Print")->isEnabled());
    QVERIFY(w.secondButton("PrintView")->isEnabled());
    {
        MessageRecorder no(platform::MsgResult::No);
        QVERIFY(w.documentArea()->activeSubWindow()->close());
    }
    // With no document, what acts on one is off; setting up the printer is not.
    for (const char *name : {"mnuFilePrint", "mnuFileExportPdf"})
        QVERIFY2(!w.action(QString::fromLatin1(name))->isEnabled(), name);
    QVERIFY(!w.mainButton("Print")->isEnabled());
    QVERIFY(!w.secondButton("PrintView")->isEnabled());
    QVERIFY(w.action("mnuPrintSetup")->isEnabled());
}

void TestPrintCommands::measurementUnitIsInchesAfterStartUp()
{
    // cleanup() leaves the unit at 1, so another value is set first; otherwise the check would
    // pass even if start-up never touched it.
    tx::MeasurementUnit = 2;
    Started s;
    QCOMPARE(int(tx::MeasurementUnit), 1);
}

void TestPrintCommands::pageSetupChangesThePageTheViewShows()
{
    Started s;
    MainWindow &w = s.window;
    platform::TextControl *doc = w.activeDocument();
    QTextCursor cursor(doc->document());
    for (int i = 0; i < 400; ++i)
        cursor.insertText(QStringLiteral("A line of text to fill pages with, and then some more words.\n"));
    const int pagesBefore = doc->CurrentPages();

    w.action("mnuPageSet")->trigger();
    auto *dialog = qobject_cast<print::frmPageDlg *>(w.pageSetupDialog());
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->cboPaperSize->currentText(), QStringLiteral("Letter"));
    w.action("mnuPageSet")->trigger(); // asked again, the same dialog
    QCOMPARE(w.pageSetupDialog(), dialog);

    const int index = dialog->cboPaperSize->findText(QStringLiteral("A4"));
    dialog->cboPaperSize->setCurrentIndex(index);
    // Changing the index from code does not emit activated(), which Qt keeps for a choice made by
    // the user, so it is emitted by hand.
    emit dialog->cboPaperSize->activated(index);
    for (QLineEdit *margin : {dialog->txtLeftMargin, dialog->txtRightMargin, dialog->txtTopMargin,
                              dialog->txtBottomMargin})
        margin->setText(QStringLiteral("0.5"));
    dialog->btnOK->click();
    // Retries while events are processed, since the dialog need not be gone the moment click()
    // returns.
    QTRY_VERIFY(!w.pageSetupDialog());
    // Sizes are in twips, 1440 to the inch: A4 is 8.27 by 11.69 inches, giving 11908.8 and
    // 16833.6, rounded to 11909 and 16834. The half-inch margin gives 720.
    QCOMPARE(doc->PageWidth(), 11909);
    QCOMPARE(doc->PageHeight(), 16834);
    QCOMPARE(doc->PageMarginL(), 720);
    // A lower count shows that the text was laid out again for the new page, not just that the
    // numbers were stored.
    QVERIFY2(doc->CurrentPages() < pagesBefore,
             qPrintable(QStringLiteral("%1 pages, before %2").arg(doc->CurrentPages()).arg(pagesBefore)));
}

void TestPrintCommands::pageSetupWithNoDocumentShowsNothing()
{
    Started s;
    MainWindow &w = s.window;
    {
        MessageRecorder no(platform::MsgResult::No);
        QVERIFY(w.documentArea()->activeSubWindow()->close());
    }
    w.action("mnuPageSet")->trigger();
    QVERIFY(!w.pageSetupDialog());
}

void TestPrintCommands::previewOpensOnceFromItsButton()
{
    Started s;
    MainWindow &w = s.window;
    w.tbBar2Click(QStringLiteral("PrintView"));
    auto *preview = qobject_cast<print::frmPrintView *>(w.printPreview());
    QVERIFY(preview && preview->isVisible());
    preview->activate();
    QVERIFY(!preview->cmdNPage->isEnabled()); // one page
    w.tbBar2Click(QStringLiteral("PrintView"));
    // The same pointer means the second click reused the open preview instead of building another.
    QCOMPARE(w.printPreview(), preview);
    preview->Command3->click();
    QTRY_VERIFY(!w.printPreview());
}

void TestPrintCommands::exportAsPdfWritesTamilText()
{
    Started s;
    MainWindow &w = s.window;
    typeText(w.activeDocument(), QStringLiteral("vaNakkam"));
    QString suggested;
    const QString pdf = dir_.filePath(QStringLiteral("export"));
    // Stands in for the file dialog: it gets the dialog and its kind, fills in FileName, and
    // returns true for accepted or false for cancelled.
    CommonDialog::setResponder([&](CommonDialog &d, DialogKind kind) {
        if (kind != DialogKind::Save)
            return false;
        suggested = d.FileName;
        d.FileName = pdf; // the suffix is added
        return true;
    });
    MessageRecorder messages;
    w.action("mnuFileExportPdf")->trigger();
    QCOMPARE(messages.shown.size(), 0);
    QCOMPARE(suggested, QStringLiteral("Document 1.pdf"));
    // Compares text read back from the file, so the PDF must carry the Tamil characters themselves
    // and not only their shapes.
    QCOMPARE(pdfText(pdf + QStringLiteral(".pdf")), QStringLiteral("வணக்கம்"));
}

void TestPrintCommands::exportRefusalIsExplained()
{
    Started s;
    MainWindow &w = s.window;
    platform::TextControl *doc = w.activeDocument();
    // Letter paper is 12240 twips wide, so two margins of 6000 leave 240, a sixth of an inch, for
    // the text.
    doc->SetPageMarginL(6000);
    doc->SetPageMarginR(6000);
    const QString pdf = dir_.filePath(QStringLiteral("refused.pdf"));
    CommonDialog::setResponder([&](CommonDialog &d, DialogKind) {
        d.FileName = pdf;
        return true;
    });
    MessageRecorder messages;
    w.action("mnuFileExportPdf")->trigger();
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY2(messages.shown.first().text.startsWith(QStringLiteral("Can't export to PDF: ") + pdf)
                 && messages.shown.first().text.contains(QStringLiteral("no room for text")),
             qPrintable(messages.shown.first().text));
    // A refused export must not leave even an empty file behind.
    QVERIFY(!QFile::exists(pdf));
}

void TestPrintCommands::printAsksForThePagesThereAre()
{
    Started s;
    MainWindow &w = s.window;
    QTextCursor cursor(w.activeDocument()->document());
    for (int i = 0; i < 120; ++i)
        cursor.insertText(QStringLiteral("A line of text to fill pages with.\n"));
    const int pages = w.activeDocument()->CurrentPages();
    QVERIFY(pages > 1);
    int asked = 0;
    CommonDialog::setResponder([&](CommonDialog &d, DialogKind kind) {
        if (kind == DialogKind::Print)
            asked = d.Max;
        return false; // cancelled: nothing printed
    });
    w.tbToolbarClick(QStringLiteral("Print"));
    QCOMPARE(asked, pages);
    // Reset so that the menu command can't pass on the value the toolbar button left.
    asked = 0;
    w.action("mnuFilePrint")->trigger();
    QCOMPARE(asked, pages);
}

void TestPrintCommands::internalErrorOffersToSaveThenEnds_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes saves each document") << int(platform::MsgResult::Yes);
    QTest::newRow("No saves nothing") << int(platform::MsgResult::No);
}

void TestPrintCommands::internalErrorOffersToSaveThenEnds()
{
    QFETCH(int, answer);
    Started s;
    MainWindow &w = s.window;
    w.activeDocument()->SetSelText(QStringLiteral("first"));
    w.action("mnuFileNew")->trigger();
    w.activeDocument()->SetSelText(QStringLiteral("second"));
    QStringList saved;
    CommonDialog::setResponder([&](CommonDialog &d, DialogKind kind) {
        if (kind != DialogKind::Save)
            return false;
        // The size is read before the name is appended, so the documents get 0 and 1, and the
        // answer keeps the two rows' files apart.
        d.FileName = dir_.filePath(QStringLiteral("saved-%1-%2.rtf").arg(answer).arg(saved.size()));
        saved << d.FileName;
        return true;
    });
    bool ended = false;
    // Replaces the real ending with a flag, so the test process lives on to check what happened.
    w.endProgram = [&] { ended = true; };

    MessageRecorder messages{platform::MsgResult(answer)};
    // Set after start-up, which would put it back to 1. The conversion has no case for 3, so it
    // reports an internal error and returns 0.
    tx::MeasurementUnit = 3;
    // The message, the offers to save and the call to endProgram all happen inside this one call,
    // which is why they can be checked straight after it.
    QCOMPARE(tx::DlgString2Twips(QStringLiteral("1")), 0);
    QVERIFY(ended);
    QCOMPARE(messages.shown.size(), 3);
    QCOMPARE(messages.shown.at(0).text, QStringLiteral("Internal Error in DlgString2Twips()"));
    QCOMPARE(messages.shown.at(0).buttons, platform::MsgButtons::OK);
    // Each document is offered a save, and no answer can stop the end.
    for (int i = 1; i <= 2; ++i) {
        QCOMPARE(messages.shown.at(i).text, QStringLiteral("Save Before Closing?"));
        QCOMPARE(messages.shown.at(i).title, QStringLiteral("Document %1").arg(i));
        QCOMPARE(messages.shown.at(i).buttons, platform::MsgButtons::YesNo);
    }
    if (answer == int(platform::MsgResult::Yes)) {
        QCOMPARE(saved.size(), 2);
        QVERIFY(fileBytes(saved.at(0)).contains("first"));
        QVERIFY(fileBytes(saved.at(1)).contains("second"));
    } else {
        QVERIFY(saved.isEmpty());
    }
}

// Supplies main() with an application object. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TestPrintCommands)
#include "tst_print_commands.moc"
