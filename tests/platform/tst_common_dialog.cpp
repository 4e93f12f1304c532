// The shared common dialog: properties that stay set between uses, the filter
// list, cancel, and the real Qt dialogs behind the seam.
#include "platform/CommonDialog.h"
#include "platform/ControlError.h"
#include "platform/KeyboardState.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using platform::CommonDialog;
using platform::DialogKind;

// QVariant has to carry this enum, because cancel_data() adds a DialogKind column and cancel()
// fetches it back. The macro belongs at global scope, so it stays outside the namespace below.
Q_DECLARE_METATYPE(platform::DialogKind)

namespace {

// Description and pattern alternate, each closed by a bar. The rtf pair is FilterIndex 1 and the
// txt pair is FilterIndex 2, which the index checks below rely on.
const QString kDocumentFilter =
    QStringLiteral("Rich Text File (*.rtf) |*.rtf|Text File (*.txt) |*.txt|");

// Installs a responder for one test and removes it afterwards.
struct Responder {
    // The responder is set through a static call, not on one dialog object, so hold only one of
    // these at a time.
    explicit Responder(CommonDialog::Responder r) { CommonDialog::setResponder(std::move(r)); }
    // Runs even when a failed QCOMPARE returns early, so the tests that need real Qt dialogs don't
    // inherit a stale responder. Declare the guard after the locals its lambda captures by
    // reference, so that it goes first.
    ~Responder() { CommonDialog::setResponder({}); }
};

void show(CommonDialog &d, DialogKind kind)
{
    switch (kind) {
    case DialogKind::Open: d.ShowOpen(); break;
    case DialogKind::Save: d.ShowSave(); break;
    case DialogKind::Color: d.ShowColor(); break;
    case DialogKind::Font: d.ShowFont(); break;
    // Both print kinds go through ShowPrinter(). This helper leaves Flags alone, so a caller
    // wanting the setup variant must set them beforehand.
    case DialogKind::Print:
    case DialogKind::PrintSetup: d.ShowPrinter(); break;
    }
}

// Runs `answer` on the modal dialog once it is up.
template<typename T>
void whenShown(std::function<void(T *)> answer)
{
    // Call this before the Show method: that call blocks, and the zero timer fires once the
    // dialog's own event loop runs. Captures by reference work because the test's locals are still
    // alive then. Callers name T explicitly, since it can't be deduced from a lambda.
    QTimer::singleShot(0, [answer]() {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        answer(dialog);
    });
}

} // namespace

// QtTest runs the private slots in declaration order and calls a slot once for each row of its
// _data partner. Some tests answer through a Responder and never need a window; the "real" ones
// and the print test drive actual Qt dialogs through whenShown().
class TestCommonDialog : public QObject {
    Q_OBJECT

private slots:
    void qtFilters_data();
    void qtFilters();
    void propertiesStayBetweenUses();
    void cancel_data();
    void cancel();
    void colourCancelKeepsTheLastColour();
    void realOpenDialog_data();
    void realOpenDialog();
    void realSaveDialogCancel();
    void realColourDialog();
    void printDialogsKeepTheirOwnTitles_data();
    void printDialogsKeepTheirOwnTitles();
    void lockIndicatorsWithoutX11();
};

void TestCommonDialog::qtFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("descriptions that show their pattern")
        << kDocumentFilter
        << QStringList{"Rich Text File (*.rtf)", "Text File (*.txt)"};
    // The last pair must count even when no bar follows its pattern.
    QTest::newRow("no closing bar")
        << "Rich Text File (*.rtf)|*.rtf|Text File (*.txt)|*.txt"
        << QStringList{"Rich Text File (*.rtf)", "Text File (*.txt)"};
    // A description lacking its pattern gets it appended in brackets, with semicolons turned into
    // spaces: "Pictures" with "*.bmp;*.jpg" becomes "Pictures (*.bmp *.jpg)".
    QTest::newRow("description without its pattern")
        << "Pictures|*.bmp;*.jpg|All Files|*.*|"
        << QStringList{"Pictures (*.bmp *.jpg)", "All Files (*.*)"};
    // An empty filter gives an empty list, not a list holding one blank entry.
    QTest::newRow("empty") << "" << QStringList{};
}

void TestCommonDialog::qtFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(CommonDialog::qtFilters(filter), expected);
}

void TestCommonDialog::propertiesStayBetweenUses()
{
    CommonDialog dlg;
    QCOMPARE(dlg.FilterIndex, 1);
    QCOMPARE(dlg.Color, QColor(Qt::black));
    QVERIFY(!dlg.CancelError);

    QList<DialogKind> kinds;
    QStringList seenNames;
    QList<int> seenIndexes;
    // Records what each dialog starts with before changing anything. FilterIndex is seen as 1 by
    // Open, then 2 by Color and 2 by Save. Returning true stands for the user accepting.
    Responder r([&](CommonDialog &d, DialogKind kind) {
        kinds << kind;
        seenNames << d.FileName;
        seenIndexes << d.FilterIndex;
        if (kind == DialogKind::Open) {
            d.FileName = QStringLiteral("/tmp/letter.txt");
            d.FilterIndex = 2;
        } else if (kind == DialogKind::Color) {
            d.Color = QColor(Qt::red);
        }
        return true;
    });

    dlg.Filter = kDocumentFilter;
    dlg.DialogTitle = QStringLiteral("Open");
    dlg.Flags = 4;
    dlg.ShowOpen();
    QCOMPARE(dlg.FileName, QStringLiteral("/tmp/letter.txt"));
    QCOMPARE(dlg.FilterIndex, 2);

    dlg.ShowColor();
    QCOMPARE(dlg.Color, QColor(Qt::red));

    dlg.ShowSave(); // opens on the file and filter chosen before
    QCOMPARE(kinds, (QList<DialogKind>{DialogKind::Open, DialogKind::Color, DialogKind::Save}));
    QCOMPARE(seenNames.last(), QStringLiteral("/tmp/letter.txt"));
    QCOMPARE(seenIndexes.last(), 2);
    QCOMPARE(dlg.Filter, kDocumentFilter);
    QCOMPARE(dlg.DialogTitle, QStringLiteral("Open"));
    QCOMPARE(dlg.Flags, 4);
    QCOMPARE(dlg.Color, QColor(Qt::red));
}

void TestCommonDialog::cancel_data()
{
    QTest::addColumn<DialogKind>("kind");
    QTest::addColumn<bool>("cancelError");
    QTest::newRow("open, quietly") << DialogKind::Open << false;
    QTest::newRow("open, as failure") << DialogKind::Open << true;
    QTest::newRow("save, quietly") << DialogKind::Save << false;
    QTest::newRow("save, as failure") << DialogKind::Save << true;
    QTest::newRow("colour, quietly") << DialogKind::Color << false;
    QTest::newRow("colour, as failure") << DialogKind::Color << true;
    QTest::newRow("font, quietly") << DialogKind::Font << false;
    QTest::newRow("font, as failure") << DialogKind::Font << true;
}

void TestCommonDialog::cancel()
{
    QFETCH(DialogKind, kind);
    QFETCH(bool, cancelError);

    CommonDialog dlg;
    dlg.Filter = kDocumentFilter;
    dlg.FileName = QStringLiteral("/tmp/kept.rtf");
    dlg.FilterIndex = 2;
    dlg.Color = QColor(Qt::green);
    dlg.Font = QFont(QStringLiteral("Liberation Serif"), 14);
    dlg.CancelError = cancelError;

    // The user changes everything, then cancels.
    Responder r([](CommonDialog &d, DialogKind) {
        // These writes land directly on the caller's object, so the checks after show() pass only
        // if a false return puts all four properties back, including those the shown kind doesn't
        // edit.
        d.FileName = QStringLiteral("/tmp/other.txt");
        d.FilterIndex = 1;
        d.Color = QColor(Qt::blue);
        d.Font = QFont(QStringLiteral("Liberation Mono"), 30);
        return false;
    });
    bool failed = false;
    try {
        show(dlg, kind);
    } catch (const platform::ControlError &e) {
        failed = true;
        QCOMPARE(e.number, 32755);
        QCOMPARE(e.description, QStringLiteral("Cancel was selected."));
    }
    // An exception must come exactly when CancelError is set; the restored values below are
    // required either way.
    QCOMPARE(failed, cancelError);
    QCOMPARE(dlg.FileName, QStringLiteral("/tmp/kept.rtf"));
    QCOMPARE(dlg.FilterIndex, 2);
    QCOMPARE(dlg.Color, QColor(Qt::green));
    QCOMPARE(dlg.Font.family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(dlg.Font.pointSize(), 14);
}

void TestCommonDialog::colourCancelKeepsTheLastColour()
{
    CommonDialog dlg;
    bool ok = false;
    QColor choice;
    // Captures by reference let the test change the answer between calls without installing a new
    // responder.
    Responder r([&](CommonDialog &d, DialogKind) {
        if (ok)
            d.Color = choice;
        return ok;
    });
    dlg.ShowColor(); // cancelled before any choice
    QCOMPARE(dlg.Color, QColor(Qt::black));
    ok = true;
    choice = QColor(Qt::red);
    dlg.ShowColor();
    // The second cancel must return to red, the last accepted colour, and not to the initial
    // black.
    ok = false;
    dlg.ShowColor();
    QCOMPARE(dlg.Color, QColor(Qt::red));
}

void TestCommonDialog::realOpenDialog_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("filterChosen"); // 0-based in the dialog
    QTest::addColumn<bool>("accepted");
    QTest::newRow("existing text file, second filter") << "notes.txt" << 1 << true;
    QTest::newRow("existing rtf file, first filter") << "letter.rtf" << 0 << true;
    QTest::newRow("cancelled") << "notes.txt" << 0 << false;
}

void TestCommonDialog::realOpenDialog()
{
    QFETCH(QString, file);
    QFETCH(int, filterChosen);
    QFETCH(bool, accepted);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The files must exist on disk because the dialog runs in ExistingFile mode.
    for (const char *name : {"notes.txt", "letter.rtf"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString path = dir.filePath(file);

    CommonDialog dlg;
    dlg.Filter = kDocumentFilter;
    dlg.FilterIndex = 2;
    dlg.FileName = dir.filePath(QStringLiteral("letter.rtf"));
    dlg.DialogTitle = QStringLiteral("Open a document");
    dlg.CancelError = true;

    QString titleShown;
    QString filterShown;
    // Title and filter are read before the selection changes, so they show what the properties
    // passed in.
    whenShown<QFileDialog>([&](QFileDialog *d) {
        titleShown = d->windowTitle();
        filterShown = d->selectedNameFilter();
        QCOMPARE(d->fileMode(), QFileDialog::ExistingFile); // only files that exist
        QCOMPARE(d->acceptMode(), QFileDialog::AcceptOpen);
        d->selectNameFilter(d->nameFilters().at(filterChosen));
        d->selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own override still runs.
        if (accepted)
            static_cast<QDialog *>(d)->accept();
        else
            d->reject();
    });
    try {
        dlg.ShowOpen();
        // Getting here means nothing was thrown, which with CancelError on is right only for
        // accepted rows.
        QVERIFY(accepted);
        QCOMPARE(QFileInfo(dlg.FileName), QFileInfo(path));
        // The dialog counts filters from 0 and FilterIndex from 1, so choosing entry 0 moves the
        // index from 2 to 1.
        QCOMPARE(dlg.FilterIndex, filterChosen + 1);
    } catch (const platform::ControlError &e) {
        QVERIFY(!accepted);
        QCOMPARE(e.number, 32755);
        // The cancelled row had picked filter 0 and notes.txt in the dialog; neither may reach the
        // properties.
        QCOMPARE(dlg.FilterIndex, 2);
        QCOMPARE(dlg.FileName, dir.filePath(QStringLiteral("letter.rtf")));
    }
    QCOMPARE(titleShown, QStringLiteral("Open a document"));
    QCOMPARE(filterShown, QStringLiteral("Text File (*.txt)")); // FilterIndex 2
}

void TestCommonDialog::realSaveDialogCancel()
{
    CommonDialog dlg;
    dlg.Filter = kDocumentFilter;
    dlg.FileName = QStringLiteral("/tmp/unchanged.rtf");
    whenShown<QFileDialog>([](QFileDialog *d) {
        QCOMPARE(d->acceptMode(), QFileDialog::AcceptSave);
        d->reject();
    });
    dlg.ShowSave(); // CancelError off: returns quietly
    QCOMPARE(dlg.FileName, QStringLiteral("/tmp/unchanged.rtf"));
}

void TestCommonDialog::realColourDialog()
{
    CommonDialog dlg;
    dlg.Color = QColor(Qt::darkGreen);
    QColor offered;
    // Reads the starting colour before replacing it, which checks both directions: property to
    // dialog, then dialog to property.
    whenShown<QColorDialog>([&](QColorDialog *d) {
        offered = d->currentColor();
        d->setCurrentColor(QColor(Qt::magenta));
        d->accept();
    });
    dlg.ShowColor();
    QCOMPARE(offered, QColor(Qt::darkGreen));
    QCOMPARE(dlg.Color, QColor(Qt::magenta));
}

void TestCommonDialog::printDialogsKeepTheirOwnTitles_data()
{
    QTest::addColumn<int>("flags");
    QTest::newRow("Print") << 0;
    QTest::newRow("Print Setup") << int(CommonDialog::kPrintSetup);
}

void TestCommonDialog::printDialogsKeepTheirOwnTitles()
{
    // One dialog object serves the whole window: the title an Open or an
    // Export left must not name the print dialogs.
    QFETCH(int, flags);
    CommonDialog dlg;
    dlg.DialogTitle = QStringLiteral("Open File");
    dlg.Flags = flags;
    QString shown;
    // Plain QDialog matches whichever print dialog the flags bring up.
    whenShown<QDialog>([&](QDialog *d) {
        shown = d->windowTitle();
        d->reject();
    });
    try {
        dlg.ShowPrinter();
    } catch (const platform::ControlError &) {
        // cancelled
    }
    // An empty title would pass the comparison below, so first make sure that a dialog was seen
    // and had a title.
    QVERIFY(!shown.isEmpty());
    QVERIFY2(shown != QLatin1String("Open File"), qPrintable(shown));
}

void TestCommonDialog::lockIndicatorsWithoutX11()
{
    // Without an X11 display there is nothing to ask: both read off.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QVERIFY(!platform::capsLockOn());
    QVERIFY(!platform::numLockOn());
}

// Creates the QApplication that the widget dialogs need before running the slots.
QTEST_MAIN(TestCommonDialog)
#include "tst_common_dialog.moc"
