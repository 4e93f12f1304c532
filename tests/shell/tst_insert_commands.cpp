// The Insert and Table commands, Format Paragraph and Image, through the
// main window: the custom table and image attribute dialogs, the picture and
// object commands and their messages, page breaks, grid lines; and a whole
// document made with them, saved and opened again.
#include "dialogs/frmCustomTable.h"
#include "platform/ApplicationFonts.h"
#include "platform/CommonDialog.h"
#include "platform/TextControl.h"
#include "platform/rtf/DocumentObjects.h"
#include "platform/rtf/ParagraphProperties.h"
#include "print/Units.h"
#include "shell/DocumentWindow.h"
#include "shell/LanguageBar.h"
#include "shell/MainWindow.h"
#include "support/DialogAnswers.h"
#include "support/Files.h"
#include "support/GlyphText.h"
#include "support/MessageRecorder.h"
#include "support/StartedEditor.h"
#include "support/TypingFixture.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextTable>
#include <QtTest>

using platform::CommonDialog;
using platform::DialogKind;
using shell::MainWindow;

namespace {

using Started = StartedEditor;

// Looks only at frames directly under the root, so a table nested in another is not found. Other
// frames fail the cast and are passed over. Null means no such table, which several tests use to
// prove that nothing was inserted.
QTextTable *firstTable(platform::TextControl *doc)
{
    for (QTextFrame *frame : doc->document()->rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return table;
    }
    return nullptr;
}

// Encodes a plain one-colour image in memory, writing through the buffer straight into the
// returned bytes. `format` is a Qt image format name such as PNG.
QByteArray picture(const QColor &color, const char *format, QSize size = QSize(40, 30))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Answers the next file dialogs with `file`, or cancels; remembers the last one.
struct FileAnswers {
    // There is one responder at a time and the destructor clears it instead of restoring an
    // earlier one. Two of these must therefore not overlap: the end of the first would switch off
    // the second.
    explicit FileAnswers(const QString &file)
    {
        CommonDialog::setResponder([this, file](CommonDialog &d, DialogKind kind) {
            ++shown;
            // Title, flags and filter are copied before the dialog is answered, so they show what
            // the command asked for.
            title = d.DialogTitle;
            flags = d.Flags;
            filter = d.Filter;
            filterIndex = d.FilterIndex;
            this->kind = kind;
            // An empty name plays the user's Cancel: the dialog reports false and its FileName is
            // left alone.
            if (file.isEmpty())
                return false;
            d.FileName = file;
            return true;
        });
    }
    ~FileAnswers() { CommonDialog::setResponder(nullptr); }
    int shown = 0;
    QString title, filter;
    int flags = 0, filterIndex = 0;
    // Starts at a kind the insert commands do not expect, so a check for Open fails if no dialog
    // was ever shown.
    DialogKind kind = DialogKind::Color;
};

// Walks every block in document order, those inside table cells included, and adds one entry for
// each text fragment whose format describes an object. Plain text yields no object and is skipped.
QList<rtf::DocumentObject> objectsOf(platform::TextControl *doc)
{
    QList<rtf::DocumentObject> objects;
    for (QTextBlock block = doc->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (const std::optional<rtf::DocumentObject> o = rtf::DocumentObject::from(it.fragment().charFormat()))
                objects.append(*o);
        }
    }
    return objects;
}

} // namespace

// The tests start an editor, install the answers for its dialogs, and only then trigger a command,
// because a modal dialog would otherwise wait for a user. Results are read back from the document.
// Settings, the measurement unit and the dialog responders outlive one editor, so init and cleanup
// reset them around every test.
class TestInsertCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void customTableChecksItsBoxes_data();
    void customTableChecksItsBoxes();
    void countsReadTheNumberAtTheStart_data();
    void countsReadTheNumberAtTheStart();
    void customTableCancelInsertsNothing();
    void dropDownSizes_data();
    void dropDownSizes();
    void tableButtonOpensTheCustomDialog();
    void deleteLinesOutsideATableChangesNothing();
    void tableMenuFollowsTheCaret();
    void tamilTypedCellAfterCell();
    void gridLinesFromMenuAndPopUp();

    void insertImageDialogAndCancel();
    void insertImageSaysWhyItCannot();
    void imageAsObjectLandsBelowTheTopOfTheView();
    void insertObjectCancelIsSilent();
    void tamilGoesOnAfterAPicture();
    void pageBreakCommandStartsAPage();

    void imageDialog_data();
    void imageDialog();
    void paragraphCommand();

    void aDocumentMadeWithEverythingReopensTheSame();

private:
    // Holds the sample files written once by initTestCase, and the document saved by the last
    // test. It is removed together with the test object.
    QTemporaryDir dir_;
    QString path(const char *name) const { return dir_.filePath(QString::fromLatin1(name)); }
};

void TestInsertCommands::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(platform::registerBundledFonts()); // Tamil typing needs the Tamil font
    QVERIFY(dir_.isValid());
    QVERIFY(writeBytes(path("red.png"), picture(Qt::red, "PNG")));
    QVERIFY(writeBytes(path("photo.jpg"), picture(Qt::darkGreen, "JPEG", QSize(800, 600))));
    // Text under a picture's extension: the name passes for an image, and the failure comes only
    // when the content is read.
    QVERIFY(writeBytes(path("words.png"), "words, not a picture"));
}

void TestInsertCommands::init()
{
    QFile::remove(platform::SettingsStore().fileName());
    // A global that decides how typed lengths are converted. With 1 the dialogs show and read
    // inches, which the expected values below rely on.
    tx::MeasurementUnit = 1;
}

void TestInsertCommands::cleanup()
{
    // Clears both responders even when a test stopped early, since they may refer to locals of
    // that test.
    CommonDialog::setResponder(nullptr);
    platform::setDialogResponder(nullptr);
}

void TestInsertCommands::customTableChecksItsBoxes_data()
{
    // Columns are typed first and rows second, but the expected size is given as rows, then
    // columns.
    QTest::addColumn<QString>("columns"); // empty: left as it opens
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("refused"); // the box the message sends the user to, or empty
    QTest::addColumn<int>("tableRows");
    QTest::addColumn<int>("tableColumns");
    QTest::newRow("2 by 2 as it opens") << "" << "" << "" << 2 << 2;
    QTest::newRow("0 columns") << "0" << "2" << "txtCol" << 0 << 0;
    // One above the limit; the next row takes the limit itself in both boxes.
    QTest::newRow("51 columns") << "51" << "2" << "txtCol" << 0 << 0;
    QTest::newRow("50 rows by 50 columns") << "50" << "50" << "" << 50 << 50;
    QTest::newRow("5 columns and ab rows") << "5" << "ab" << "txtRow" << 0 << 0;
    // Unequal numbers, so that swapping rows and columns would show.
    QTest::newRow("3 columns by 2 rows") << "3" << "2" << "" << 2 << 3;
    QTest::newRow("\"1.\" is 1") << "1." << "4" << "" << 4 << 1;
    // The box gets a blank instead of an empty string, because an empty string in this table means
    // that the box is not touched.
    QTest::newRow("an empty box") << "4" << " " << "txtRow" << 0 << 0;
}

void TestInsertCommands::customTableChecksItsBoxes()
{
    QFETCH(QString, columns);
    QFETCH(QString, rows);
    QFETCH(QString, refused);
    QFETCH(int, tableRows);
    QFETCH(int, tableColumns);
    Started s;
    MessageRecorder messages;
    QString focused, selected;
    bool stayedOpen = false;
    // Tries to accept, notes the state of the dialog, then cancels. For a refused entry the cancel
    // is what ends the dialog; for an accepted one the dialog is already closed by then.
    DialogAnswers answers([&](QDialog &d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Create Custom Table"));
        QCOMPARE(box(d, "txtCol")->text(), QStringLiteral("2"));
        // Two characters are enough for 50 or 51, while 100 cannot be typed at all.
        QCOMPARE(box(d, "txtCol")->maxLength(), 2);
        if (!columns.isEmpty())
            typeInto(d, "txtCol", columns);
        if (!rows.isEmpty())
            typeInto(d, "txtRow", rows);
        click(d, "Command2");
        // Read straight after accepting: still visible means that the entry was refused.
        stayedOpen = d.isVisible();
        if (d.focusWidget())
            focused = d.focusWidget()->objectName();
        // A selected text is replaced by the next key, so the user can retype the bad number at
        // once.
        if (auto *edit = qobject_cast<QLineEdit *>(d.focusWidget()))
            selected = edit->selectedText();
        click(d, "Command1");
    });
    s.window.action("mnuTableInsert")->trigger();
    QCOMPARE(answers.shown, 1);
    QTextTable *table = firstTable(s.window.activeDocument());
    if (refused.isEmpty()) {
        QVERIFY(!stayedOpen);
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(table);
        QCOMPARE(table->rows(), tableRows);
        QCOMPARE(table->columns(), tableColumns);
        return;
    }
    QVERIFY(stayedOpen);
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().text, QStringLiteral("Please enter a value between 1 and 50"));
    QCOMPARE(messages.shown.first().title, QStringLiteral("Invalid Value"));
    QCOMPARE(messages.shown.first().icon, platform::MsgIcon::Exclamation);
    QCOMPARE(focused, refused);
    // The faulty box is selected whole, whichever of the two it is; for the blank row entry that
    // is the single space.
    QCOMPARE(selected, refused == QLatin1String("txtCol") ? columns : rows); // the whole text
    QVERIFY(!table);
}

// Calls countOf directly, because texts such as 50.5 are longer than the two characters the box
// accepts. The result 0 stands for every text without a usable count, whether it is too small, too
// large or not a number.
void TestInsertCommands::countsReadTheNumberAtTheStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("2.5 is its whole part") << "2.5" << 2;
    QTest::newRow("1. is 1") << "1." << 1;
    QTest::newRow("blanks before") << " 7" << 7;
    QTest::newRow("digits then letters") << "4x" << 4;
    QTest::newRow("a half is below 1") << "0.5" << 0;
    // The limit is applied before the fraction is dropped: cut first, 50.5 would become 50 and
    // pass.
    QTest::newRow("50.5 is above 50") << "50.5" << 0;
    QTest::newRow("letters") << "ab" << 0;
    QTest::newRow("nothing") << "" << 0;
}

void TestInsertCommands::countsReadTheNumberAtTheStart()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QCOMPARE(dialogs::frmCustomTable::countOf(text), count);
}

void TestInsertCommands::customTableCancelInsertsNothing()
{
    Started s;
    DialogAnswers answers([](QDialog &d) {
        // Something is typed first, so the cancel has a changed value to throw away.
        typeInto(d, "txtCol", QStringLiteral("4"));
        click(d, "Command1");
    });
    s.window.action("mnuPopTabInsert")->trigger();
    QCOMPARE(answers.shown, 1);
    QVERIFY(!firstTable(s.window.activeDocument()));
}

void TestInsertCommands::dropDownSizes_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::newRow("1 col. x 1 row.") << "OneByOne" << 1 << 1;
    QTest::newRow("2 cols. x 2 rows.") << "TwoByTwo" << 2 << 2;
    // The key says three by three, but the command makes 2 rows and 3 columns, as its label does.
    // The key is only a name for looking up the action.
    QTest::newRow("3 cols. x 2 rows. is 3 columns and 2 rows") << "ThreebyThree" << 2 << 3;
}

void TestInsertCommands::dropDownSizes()
{
    QFETCH(QString, key);
    QFETCH(int, rows);
    QFETCH(int, columns);
    Started s;
    s.window.action(key)->trigger();
    QTextTable *table = firstTable(s.window.activeDocument());
    QVERIFY(table);
    QCOMPARE(table->rows(), rows);
    QCOMPARE(table->columns(), columns);
}

void TestInsertCommands::tableButtonOpensTheCustomDialog()
{
    Started s;
    QVERIFY(s.window.mainButton("Table")->isEnabled());
    // Accepts the dialog with its boxes untouched. The same answer serves the toolbar button and
    // the TableCustom entry, so `shown` counts both.
    DialogAnswers answers([](QDialog &d) { click(d, "Command2"); });
    s.window.tbToolbarClick(QStringLiteral("Table"));
    QCOMPARE(answers.shown, 1);
    QVERIFY(firstTable(s.window.activeDocument()));
    s.window.action("TableCustom")->trigger();
    QCOMPARE(answers.shown, 2);
}

void TestInsertCommands::deleteLinesOutsideATableChangesNothing()
{
    Started s;
    platform::TextControl *doc = s.window.activeDocument();
    s.window.languageBar().selectEnglish();
    doc->SetSelText(QStringLiteral("no table here"));
    // With the history emptied, any edit by the two commands below would make undo available, even
    // one that leaves the text looking the same.
    doc->document()->clearUndoRedoStacks();
    s.window.action("mnuTableDeLine")->trigger();
    s.window.action("mnuPopTabDelete")->trigger();
    QCOMPARE(doc->Text(), QStringLiteral("no table here"));
    QVERIFY(!doc->document()->isUndoAvailable());
    // In a table, the row at the caret goes.
    s.window.action("TwoByTwo")->trigger();
    s.window.action("mnuTableDeLine")->trigger();
    // Of 2 rows one is left. The caret was not moved in between, so inserting a table must have
    // put it inside.
    QCOMPARE(firstTable(doc)->rows(), 1);
}

void TestInsertCommands::tableMenuFollowsTheCaret()
{
    Started s;
    MainWindow &w = s.window;
    platform::TextControl *doc = w.activeDocument();
    // Plays the opening of the menu, which is when its entries are enabled or disabled. It has to
    // be called again after each change of caret or selection, or the states read are old ones.
    w.prepareMenu(QStringLiteral("mnuTable"));
    for (const char *entry : {"mnuTableAttri", "mnuTableDeLine", "mnuTableRowAbove", "mnuTableColRight",
                              "mnuTableMerge", "mnuTableSplit"})
        QVERIFY2(!w.action(QString::fromLatin1(entry))->isEnabled(), entry);
    QVERIFY(w.action("mnuTableInsert")->isEnabled());
    QVERIFY(w.action("mnuTableGLines")->isEnabled());
    w.action("TwoByTwo")->trigger();
    w.prepareMenu(QStringLiteral("mnuTable"));
    for (const char *entry : {"mnuTableAttri", "mnuTableDeLine", "mnuTableRowAbove", "mnuTableColRight"})
        QVERIFY2(w.action(QString::fromLatin1(entry))->isEnabled(), entry);
    QVERIFY(!w.action("mnuTableInsert")->isEnabled()); // no table in a table
    // A caret in one cell is not enough: merging needs a selection that reaches over several
    // cells.
    QVERIFY(!w.action("mnuTableMerge")->isEnabled());
    QTextTable *table = firstTable(doc);
    QTextCursor both = table->cellAt(0, 0).firstCursorPosition();
    // Keeping the anchor in cell (0, 0) while moving to (0, 1) makes a selection across both
    // cells.
    both.setPosition(table->cellAt(0, 1).firstCursorPosition().position(), QTextCursor::KeepAnchor);
    doc->setTextCursor(both);
    w.prepareMenu(QStringLiteral("mnuTable"));
    QVERIFY(w.action("mnuTableMerge")->isEnabled());
    w.action("mnuTableMerge")->trigger();
    // After the merge both grid positions belong to one cell, so asking for column 1 returns the
    // cell that begins in column 0.
    QCOMPARE(table->cellAt(0, 1).column(), 0);
    w.prepareMenu(QStringLiteral("mnuTable"));
    // Splitting becomes possible because the caret is now in a merged cell.
    QVERIFY(w.action("mnuTableSplit")->isEnabled());
}

void TestInsertCommands::gridLinesFromMenuAndPopUp()
{
    Started s;
    MainWindow &w = s.window;
    platform::TextControl *doc = w.activeDocument();
    QVERIFY(w.action("mnuTableGLines")->isChecked()); // as a first start leaves it
    QVERIFY(doc->TableGridLines());
    w.action("mnuTableGLines")->trigger();
    QVERIFY(!w.action("mnuTableGLines")->isChecked());
    QVERIFY(!doc->TableGridLines());
    // Switched off from the menu and on again from the pop-up: both entries act on one setting,
    // and the menu's check mark follows either.
    w.action("mnuPopTabGrid")->trigger();
    QVERIFY(w.action("mnuTableGLines")->isChecked());
    QVERIFY(doc->TableGridLines());
}

void TestInsertCommands::insertImageDialogAndCancel()
{
    Started s;
    platform::TextControl *doc = s.window.activeDocument();
    {
        // Lives in its own block so that its destructor has cleared the responder before the next
        // FileAnswers installs another.
        FileAnswers files{QString()};
        MessageRecorder messages;
        s.window.action("mnuInsImgChar")->trigger();
        QCOMPARE(files.shown, 1);
        QCOMPARE(files.kind, DialogKind::Open);
        QCOMPARE(files.title, QStringLiteral("Insert Image"));
        QCOMPARE(files.flags, 6148);
        QCOMPARE(files.filterIndex, 1);
        QCOMPARE(files.filter, doc->ImageFilters());
        QVERIFY(messages.shown.isEmpty()); // a cancel says nothing
        QCOMPARE(doc->Text(), QString());
    }
    FileAnswers files{path("red.png")};
    s.window.action("mnuPopIma")->trigger();
    // A picture put in as a character takes exactly one place in the text.
    QCOMPARE(doc->Text(), QString(QChar::ObjectReplacementCharacter));
    // Not fixed means that it moves with the text, unlike the result of mnuInsImage, which the
    // view test below expects to be fixed.
    QVERIFY(!objectsOf(doc).first().fixed);
}

void TestInsertCommands::insertImageSaysWhyItCannot()
{
    Started s;
    FileAnswers files{path("words.png")};
    MessageRecorder messages;
    s.window.action("mnuInsImage")->trigger();
    QCOMPARE(messages.shown.size(), 1);
    const QString text = messages.shown.first().text;
    // Only the beginning, with the full path, and the closing full stop are checked; the error
    // wording between them is left open.
    QVERIFY2(text.startsWith(QStringLiteral("Cannot Insert image: ") + path("words.png") + QStringLiteral(". Error ")),
             qPrintable(text));
    QVERIFY(text.endsWith(QLatin1Char('.')));
    QCOMPARE(messages.shown.first().icon, platform::MsgIcon::None);
    QCOMPARE(s.window.activeDocument()->Text(), QString());
}

void TestInsertCommands::imageAsObjectLandsBelowTheTopOfTheView()
{
    // Shown, because the test depends on the scroll bar and on positions in the visible view.
    Started s{StartedEditor::Shown::Yes};
    platform::TextControl *doc = s.window.activeDocument();
    s.window.languageBar().selectEnglish();
    QStringList lines;
    for (int i = 0; i < 150; ++i)
        lines << QStringLiteral("line %1").arg(i);
    doc->SetSelText(lines.join(QLatin1Char('\n')));
    doc->verticalScrollBar()->setValue(1500); // well into the second page
    // Read back instead of assumed, since a scroll bar limits a value to its range.
    const int scrolled = doc->verticalScrollBar()->value();
    FileAnswers files{path("red.png")};
    s.window.action("mnuInsImage")->trigger();
    // The insertion must not scroll the view, as the position measured below is relative to its
    // top.
    QCOMPARE(doc->verticalScrollBar()->value(), scrolled);
    const int anchor = doc->Text().indexOf(QChar::ObjectReplacementCharacter);
    QVERIFY(anchor >= 0);
    QVERIFY(objectsOf(doc).first().fixed);
    const double scale = doc->ZoomFactor() / 100.0;
    // The object lands 1000 units below the top of the view, at 15 units to a pixel: 1000 / 15 is
    // about 66.7 pixels at 100 % zoom and 100 pixels at 150 %. The 1.5 pixels allow for rounding.
    QVERIFY2(qAbs(doc->objectRectInView(anchor).top() - 1000 / 15.0 * scale) <= 1.5,
             qPrintable(QString::number(doc->objectRectInView(anchor).top())));
}

void TestInsertCommands::insertObjectCancelIsSilent()
{
    Started s;
    platform::TextControl *doc = s.window.activeDocument();
    {
        FileAnswers files{QString()};
        MessageRecorder messages;
        s.window.action("mnuInsObject")->trigger();
        s.window.action("mnuInsObjChar")->trigger();
        // Both commands asked for a file and both were cancelled, so the silence is not due to a
        // dialog that never came.
        QCOMPARE(files.shown, 2);
        QCOMPARE(files.title, QStringLiteral("Insert Object"));
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(doc->Text(), QString());
    }
    FileAnswers files{path("photo.jpg")};
    s.window.action("mnuInsObjChar")->trigger();
    s.window.action("mnuInsObject")->trigger();
    const QList<rtf::DocumentObject> objects = objectsOf(doc);
    QCOMPARE(objects.size(), 2);
    // The file is a JPEG, yet these commands keep it as a file object, both as a character and
    // fixed.
    for (const rtf::DocumentObject &o : objects)
        QCOMPARE(o.kind, rtf::ObjectKind::File);
}

void TestInsertCommands::pageBreakCommandStartsAPage()
{
    Started s;
    platform::TextControl *doc = s.window.activeDocument();
    s.window.languageBar().selectEnglish();
    doc->SetSelText(QStringLiteral("one"));
    QCOMPARE(doc->CurrentPages(), 1);
    s.window.action("mnuInsPBreak")->trigger();
    doc->SetSelText(QStringLiteral("two"));
    QCOMPARE(doc->CurrentPages(), 2);
    // The break shows up as a new paragraph and not as a character of its own; the last test finds
    // it again as that paragraph's page break property.
    QCOMPARE(doc->Text(), QStringLiteral("one\ntwo"));
}

void TestInsertCommands::imageDialog_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QStringList>("borders"); // left, top, right, bottom as typed
    QTest::addColumn<bool>("fast");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QList<int>>("written"); // distances after OK
    QTest::addColumn<int>("fastAfter");
    // With nothing selected the lists stay empty, so no border is typed and no distance is
    // compared; only the options take effect.
    QTest::newRow("no object: the options only") << false << QStringList() << true << "" << QList<int>() << 1;
    QTest::newRow("1 inch is 1440") << true << QStringList{"1", "0", "0", "0"} << false << "" << QList<int>{1440, 0, 0, 0} << 0;
    // A comma works as the decimal sign: 0,25 x 1440 = 360, and 0.5 x 1440 = 720. An emptied box
    // counts as 0.
    QTest::newRow("0,25 is 360") << true << QStringList{"0", "0,25", "0.5", ""} << true << "" << QList<int>{0, 360, 720, 0} << 1;
    // Borders are applied in the order left, top, right, bottom, up to the first bad one. Left is
    // therefore already 1440 when the 23 is refused, right and bottom stay 0, and the fast display
    // option, though ticked, is not reached.
    QTest::newRow("23 inches is too far") << true << QStringList{"1", "23", "1", "1"} << true << "Invalid image border size"
                                          << QList<int>{1440, 0, 0, 0} << 0;
    // Here the first border is the bad one, so none is written.
    QTest::newRow("a negative border is refused") << true << QStringList{"-1", "0", "0", "0"} << true
                                                  << "Invalid image border size" << QList<int>{0, 0, 0, 0} << 0;
}

void TestInsertCommands::imageDialog()
{
    QFETCH(bool, selected);
    QFETCH(QStringList, borders);
    QFETCH(bool, fast);
    QFETCH(QString, message);
    QFETCH(QList<int>, written);
    QFETCH(int, fastAfter);
    Started s;
    platform::TextControl *doc = s.window.activeDocument();
    // Inserts through the control itself, so no file dialog is involved and the picture is the
    // first character of the text.
    doc->ObjectInsertAsChar(0, path("red.png"), -1, 100, 100, 0, 0);
    if (selected) {
        doc->SetSelStart(0);
        doc->SetSelLength(1);
    }
    s.window.prepareMenu(QStringLiteral("mnuFormat"));
    QVERIFY(s.window.action("mnuFormatImage")->isEnabled()); // the picture is just before the caret
    MessageRecorder messages;
    bool stayedOpen = false;
    DialogAnswers answers([&](QDialog &d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Image Attributes"));
        // In the same order as the typed borders and as the numbers in the label names, so `side`
        // serves for all of them.
        const char *boxes[] = {"txtLeftBorder", "txtTopBorder", "txtRightBorder", "txtBottomBorder"};
        for (int side = 0; side < 4; ++side) {
            QLineEdit *edit = box(d, boxes[side]);
            QCOMPARE(edit->isEnabled(), selected);
            // Without a selected picture there is no distance to show, so the boxes are blank as
            // well as disabled.
            QCOMPARE(edit->text(), selected ? QStringLiteral("0.00") : QString());
            QCOMPARE(d.findChild<QLabel *>(QStringLiteral("lblMeasurement(%1)").arg(side))->text(), QStringLiteral("inch"));
            QCOMPARE(d.findChild<QLabel *>(QStringLiteral("lblBorder(%1)").arg(side))->isEnabled(), selected);
            if (side < borders.size())
                typeInto(d, boxes[side], borders.at(side));
        }
        QCOMPARE(d.findChild<QGroupBox *>(QStringLiteral("frm3D(1)"))->isEnabled(), selected);
        QVERIFY(d.findChild<QCheckBox *>(QStringLiteral("chkSaveAsData"))->isChecked());
        d.findChild<QCheckBox *>(QStringLiteral("chkFastDisplay"))->setChecked(fast);
        click(d, "btnOK");
        // Tells a refused entry from an accepted one; the cancel that follows closes a dialog that
        // stayed open.
        stayedOpen = d.isVisible();
        click(d, "btnCancel");
    });
    s.window.action("mnuFormatImage")->trigger();
    QCOMPARE(answers.shown, 1);
    QCOMPARE(stayedOpen, !message.isEmpty());
    QCOMPARE(messages.shown.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(messages.shown.first().text, message);
    for (int side = 0; side < written.size(); ++side)
        QCOMPARE(doc->ObjectDistance(side + 1), written.at(side));
    QCOMPARE(doc->FastDisplay(), fastAfter);
    QCOMPARE(doc->SaveAsData(), 1);
}

void TestInsertCommands::paragraphCommand()
{
    Started s;
    platform::TextControl *doc = s.window.activeDocument();
    DialogAnswers answers([](QDialog &d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Paragraph"));
        // Half an inch, and 0.5 x 1440 = 720 is the indent expected below.
        typeInto(d, "txtLeftIndent", QStringLiteral("0.5"));
        d.findChild<QComboBox *>(QStringLiteral("cboAlignment"))->setCurrentIndex(2);
        click(d, "btnOK");
    });
    s.window.action("mnuPara")->trigger();
    QCOMPARE(answers.shown, 1);
    QCOMPARE(doc->paragraphAttributes().leftIndent, 720); // in inches, the unit in force
    QCOMPARE(doc->Alignment(), QVariant(2));
    QVERIFY(s.window.mainButton("Align Centre")->isChecked()); // the bar follows
}

// A picture put in Tamil text leaves the typing in Tamil, in the text's font
// and size; the words after it are text, not part of the picture.
void TestInsertCommands::tamilGoesOnAfterAPicture()
{
    Started s;
    MainWindow &w = s.window;
    platform::TextControl *doc = w.activeDocument();
    w.languageBar().selectTamil();
    QTest::keyClicks(doc, QStringLiteral("vaNakkam"));
    QTextCursor word(doc->document());
    // A cursor reports the format of the character before it, so position 1 gives that of the
    // first Tamil character.
    word.setPosition(1);
    const QTextCharFormat tamil = word.charFormat();
    {
        FileAnswers files{path("red.png")};
        w.action("mnuInsImgChar")->trigger();
    }
    QTest::keyClicks(doc, QStringLiteral("paar"));
    QVERIFY(w.languageBar().tamilSelected());
    const int picture = doc->Text().indexOf(QChar::ObjectReplacementCharacter);
    QVERIFY(picture > 0);
    // Types the same keys into an empty text as a reference. Equal codes mean that the picture
    // ends the word before it and that the new word is composed as if it stood alone.
    TypingFixture alone;
    alone.type(QStringLiteral("paar"));
    QCOMPARE(codesOf(doc->Text().mid(picture + 1)), alone.codes());
    QTextCursor after(doc->document());
    // One past the first new character, because the format is read backwards: picture + 1 would
    // still report the picture.
    after.setPosition(picture + 2);
    const QTextCharFormat typed = after.charFormat();
    QCOMPARE(typed.objectType(), int(QTextFormat::NoObject));
    // Text typed next to a picture could take over its image format, and would then be treated as
    // part of it.
    QVERIFY(!typed.hasProperty(QTextFormat::ImageName));
    QCOMPARE(typed.fontFamilies(), tamil.fontFamilies());
    QCOMPARE(typed.fontPointSize(), tamil.fontPointSize());
    // Still a single object, so none of the typed characters was counted as one.
    QCOMPARE(objectsOf(doc).size(), 1);
}

// A newcomer's table: Tamil words typed with Tab between them, row after
// row, each going whole into its own cell in the size of the text before it.
void TestInsertCommands::tamilTypedCellAfterCell()
{
    // Six words for the 2 rows of 3 cells made below.
    const QStringList words{QStringLiteral("thamizh"), QStringLiteral("pakkam"), QStringLiteral("kalvi"),
                            QStringLiteral("maNavar"), QStringLiteral("kka"), QStringLiteral("aam")};
    Started s;
    MainWindow &w = s.window;
    platform::TextControl *doc = w.activeDocument();
    w.languageBar().selectTamil();
    QTest::keyClicks(doc, QStringLiteral("vaNakkam"));
    QTest::keyClick(doc, Qt::Key_Return);
    QTextCursor before(doc->document());
    before.setPosition(1);
    const double size = before.charFormat().fontPointSize();
    // A format without a point size reports 0, which would make the size comparisons below
    // meaningless.
    QVERIFY(size > 0);
    DialogAnswers tableSize([](QDialog &d) {
        typeInto(d, "txtCol", QStringLiteral("3"));
        typeInto(d, "txtRow", QStringLiteral("2"));
        click(d, "Command2");
    });
    w.action("mnuTableInsert")->trigger();
    for (int i = 0; i < words.size(); ++i) {
        // No Tab before the first word, as the caret is already in the first cell once the table
        // is inserted.
        if (i > 0)
            QTest::keyClick(doc, Qt::Key_Tab);
        QTest::keyClicks(doc, words[i]);
    }
    QTextTable *table = firstTable(doc);
    QVERIFY(table);
    for (int i = 0; i < words.size(); ++i) {
        // A new fixture for each word, so that nothing typed for the previous cell influences the
        // expected codes.
        TypingFixture alone;
        alone.type(words[i]);
        // Cells fill row by row: word 4 goes to row 4 / 3 = 1 and column 4 % 3 = 1, the middle of
        // the second row.
        const QTextTableCell cell = table->cellAt(i / 3, i % 3);
        QTextCursor text = cell.firstCursorPosition();
        text.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
        QVERIFY2(codesOf(text.selectedText()) == alone.codes(), qPrintable(words[i]));
        // Just after the cell's first character, whose format is the one to read.
        text.setPosition(cell.firstPosition() + 1);
        const double typed = text.charFormat().fontPointSize();
        QVERIFY2(typed == size, qPrintable(QStringLiteral("%1 typed at %2 pt").arg(words[i]).arg(typed)));
    }
    // Below the table the text goes on in Tamil.
    QTest::keyClick(doc, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(w.languageBar().tamilSelected());
    // The cursor's own format is what the next typed character would take.
    QCOMPARE(doc->textCursor().charFormat().fontPointSize(), size);
}

void TestInsertCommands::aDocumentMadeWithEverythingReopensTheSame()
{
    const QString saved = path("made.rtf");
    const QString kTamil = QStringLiteral("Quillora Tamil");
    {
        // This editor is destroyed at the end of the block, so everything checked afterwards has
        // to come from the saved file.
        Started s;
        MainWindow &w = s.window;
        platform::TextControl *doc = w.activeDocument();
        w.languageBar().selectTamil();
        QTest::keyClicks(doc, QStringLiteral("vaNakkam"));
        QTest::keyClick(doc, Qt::Key_Return);
        DialogAnswers tableSize([](QDialog &d) {
            typeInto(d, "txtCol", QStringLiteral("3"));
            typeInto(d, "txtRow", QStringLiteral("2"));
            click(d, "Command2");
        });
        w.action("mnuTableInsert")->trigger();
        QTest::keyClicks(doc, QStringLiteral("thamizh"));
        QTest::keyClick(doc, Qt::Key_Tab);
        QTest::keyClicks(doc, QStringLiteral("naan"));
        // Leaves the table, so that the pictures and the new page come after it.
        doc->moveCursor(QTextCursor::End);
        {
            FileAnswers files{path("red.png")};
            // The same file twice: first as a character in the line, then as a fixed object. The
            // two are told apart after reopening by `fixed`.
            w.action("mnuInsImgChar")->trigger();
            w.action("mnuInsImage")->trigger();
        }
        w.action("mnuInsPBreak")->trigger();
        QTest::keyClicks(doc, QStringLiteral("inRu"));
        DialogAnswers spacing([](QDialog &d) {
            d.findChild<QComboBox *>(QStringLiteral("cboLineSpacing"))->setCurrentIndex(1); // 1.5 lines
            click(d, "btnOK");
        });
        w.action("mnuPara")->trigger();
        // The picture in the line gets borders through the image dialog: select it.
        const int inLine = doc->Text().indexOf(QChar::ObjectReplacementCharacter,
                                               doc->Text().indexOf(glyphs(QStringLiteral("192 174"))));
        // The search began at the glyphs 192 174 of the table's first word. The fixed picture has
        // its anchor before the first paragraph's text, so a search from the start would have
        // found that one instead.
        doc->SetSelStart(inLine);
        doc->SetSelLength(1);
        // Without a selected object the border boxes would be disabled and the dialog below could
        // not set them.
        QVERIFY(doc->ObjectSelected());
        DialogAnswers borders([](QDialog &d) {
            typeInto(d, "txtLeftBorder", QStringLiteral("0.1"));
            typeInto(d, "txtRightBorder", QStringLiteral("0.1"));
            click(d, "btnOK");
        });
        w.action("mnuFormatImage")->trigger();
        // Answers the save dialog with the path that the second editor opens.
        FileAnswers files{saved};
        w.FileSaveAs();
        QVERIFY(w.SaveSucceeded);
    }
    Started again;
    again.window.OpenDocument(saved);
    platform::TextControl *doc = again.window.activeDocument();
    // vaNakkam, with the fixed picture's anchor before it
    QVERIFY(doc->Text().remove(QChar::ObjectReplacementCharacter).startsWith(glyphs(QStringLiteral("116 122 232 102 169"))));
    QTextTable *table = firstTable(doc);
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 3);
    // Tamil typed in the cells, in the Tamil font.
    QCOMPARE(table->cellAt(0, 0).firstCursorPosition().block().text(), glyphs(QStringLiteral("106 192 174")));
    QTextCursor cell = table->cellAt(0, 0).firstCursorPosition();
    // Steps over the first glyph, because the cursor reports the format of the character before
    // it.
    cell.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(cell.charFormat().fontFamilies().toStringList().value(0), kTamil);
    // A block's length includes its paragraph end, so an empty cell has length 1 and anything
    // above that is text.
    QVERIFY(table->cellAt(0, 1).firstCursorPosition().block().length() > 1);
    const QList<rtf::DocumentObject> objects = objectsOf(doc);
    QCOMPARE(objects.size(), 2);
    int fixed = 0;
    for (const rtf::DocumentObject &o : objects) {
        // Adds 1 for each fixed object, to confirm below that one of the two is fixed and the
        // other is in the line.
        fixed += o.fixed;
        if (!o.fixed)
            QCOMPARE(o.distances, (std::array<int, 4>{144, 0, 144, 0}));
    }
    QCOMPARE(fixed, 1);
    QCOMPARE(doc->CurrentPages(), 2);
    // Puts the caret in the last paragraph, the one begun by the page break and given 1.5 line
    // spacing, so that both properties are read from it.
    doc->SetSelStart(doc->textLength());
    QVERIFY(doc->paragraphAttributes().pageBreakBefore);
    QCOMPARE(doc->paragraphAttributes().lineSpacing, platform::ParagraphAttributes::OneAndHalf);
}

QTEST_MAIN(TestInsertCommands)
#include "tst_insert_commands.moc"
