// Printing through a real print system: a cupsd of the test's own on
// 127.0.0.1 with a cups-pdf queue, the document printed through the
// preview, and the sheets counted in the PDF cups-pdf writes.
#include "print/PrintPreview.h"
#include "print/Printing.h"
#include "platform/CommonDialog.h"
#include "platform/Printer.h"
#include "platform/TextControl.h"

#include <QApplication>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::CommonDialog;
using platform::TextControl;

namespace {

const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
const QString kBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
// cups-pdf reads the settings of a queue whose device is cups-pdf:/NAME
// from this folder, fixed in the backend.
const QString kCupsPdfConfigFolder = QStringLiteral("/etc/cups");

// True only when at least one byte was written, so an empty text counts as failure. The file
// object closes on return, which puts the content on disk before another program is started to
// read it.
bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
}

// Runs a program and returns its normal and error output as one text, waiting at most 60 seconds.
// A crash is reported as exit code -1; callers that pass no pointer judge by the output alone.
QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

// A cupsd with its own folders, listening on a free port of 127.0.0.1, and
// a cups-pdf queue that writes into a folder of the test's.
class PrivateCups {
public:
    // Why this machine cannot run it at all, or empty.
    static QString cannotRun();
    // Empty when it runs; else what went wrong.
    QString start();
    ~PrivateCups();

    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    QString queue() const { return QStringLiteral("QuilloraTest"); }
    // The PDFs written so far, the newest last.
    QStringList outputs() const;
    // Waits until no job is left and `count` PDFs are written; the error
    // log's end when that does not happen.
    QString waitForOutputs(int count);
    QString logTail() const;

private:
    // Members are destroyed in reverse order, so the folder is removed after the process object
    // that works in it.
    QTemporaryDir dir_;
    QProcess cupsd_;
    // Stays empty until start() has chosen a name, which is how the destructor knows whether there
    // is a settings file to remove.
    QString configName_;
    quint16 port_ = 0;
};

// Gives the first obstacle found as a text for the skip message. It is static, so it can be asked
// before any server object or folder exists.
QString PrivateCups::cannotRun()
{
    for (const QString &needed : {kCupsd, kBackend, kPpd}) {
        if (!QFile::exists(needed))
            return needed + QStringLiteral(" is missing: run scripts/install-deps");
    }
    // The cups-pdf backend may be run by root alone, so only a cupsd started
    // by root can print through it; it reads its settings from /etc/cups.
    if (geteuid() != 0)
        return QStringLiteral("the cups-pdf backend runs only under a cupsd started by root, and this test "
                              "runs as user %1")
            .arg(geteuid());
    return QString();
}

// The steps depend on one another: the port goes into the server's settings, the settings must
// exist before cupsd starts, and the queue can be added only once cupsd answers. Each failure
// returns at once with its reason, and the destructor tidies up whatever had been done by then.
QString PrivateCups::start()
{
    if (!dir_.isValid())
        return QStringLiteral("no temporary folder");
    // Listening on port 0 makes the system choose a free port. The probe has to be closed again
    // before cupsd can listen on the same number.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return QStringLiteral("no free port on 127.0.0.1");
    port_ = probe.serverPort();
    probe.close();

    const QString root = dir_.path();
    // Filters run as the print system's own user: its temporary folder is open to all.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                    | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                    | QFileDevice::ExeOther);
    // These names are repeated in the settings written below: etc holds both server files, and out
    // is where cups-pdf writes and outputs() looks.
    for (const char *sub : {"etc", "spool", "cache", "state", "log", "tmp", "out", "pdfspool"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    ::chmod(QFile::encodeName(root + QStringLiteral("/tmp")).constData(), 01777);

    // Every %1 becomes the temporary folder, so the server's state, spool and logs stay apart from
    // those of the machine's own cupsd. Programs and data are still the installed ones.
    writeText(root + QStringLiteral("/etc/cups-files.conf"),
              QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                             "TempDir %1/tmp\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                             "PageLog %1/log/page_log\nPrintcap %1/printcap\nServerBin /usr/lib/cups\n"
                             "DataDir /usr/share/cups\nSystemGroup root\n")
                  .arg(root));
    // Here %1 is the port. The debug log level matters to logTail(), which picks out the lines
    // about single jobs.
    writeText(root + QStringLiteral("/etc/cupsd.conf"),
              QStringLiteral("Listen 127.0.0.1:%1\nLogLevel debug\nWebInterface No\nBrowsing No\n"
                             "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow from 127.0.0.1\n"
                             "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                             "    Allow from all\n  </Limit>\n</Policy>\n")
                  .arg(port_));
    // The process id and port keep two test runs from sharing a settings file in the common
    // folder. The same name goes into the queue's device, which is how cups-pdf finds this file.
    configName_ = QStringLiteral("quillora-test-%1-%2").arg(getpid()).arg(port_);
    if (!writeText(QStringLiteral("%1/cups-pdf-%2.conf").arg(kCupsPdfConfigFolder, configName_),
                   QStringLiteral("Out %1/out\nAnonDirName %1/out\nSpool %1/pdfspool\nLog %1/log\nGrp root\n")
                       .arg(root)))
        return QStringLiteral("cannot write the queue's settings into ") + kCupsPdfConfigFolder;

    // cupsd goes when the test goes, however it ends.
    cupsd_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Both output streams are joined, so the one readAll() in the failure message below carries
    // everything cupsd said.
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    // With -f cupsd stays in the foreground. It therefore remains the process that cupsd_ watches,
    // and state() and terminate() act on the server itself.
    cupsd_.start(kCupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/etc/cupsd.conf"),
                          QStringLiteral("-s"), root + QStringLiteral("/etc/cups-files.conf")});
    if (!cupsd_.waitForStarted(10000))
        return QStringLiteral("cupsd does not start: ") + cupsd_.errorString();
    // A started process does not listen yet, so the port is tried until it answers. Each round
    // takes up to 500 ms for the connection and pauses 100 ms; the loop gives up after 20 seconds,
    // or earlier when cupsd has ended.
    QDeadlineTimer deadline(20000);
    for (;;) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port_);
        if (socket.waitForConnected(500))
            break;
        if (deadline.hasExpired() || cupsd_.state() == QProcess::NotRunning)
            return QStringLiteral("cupsd does not listen: ") + QString::fromUtf8(cupsd_.readAll()) + logTail();
        QThread::msleep(100);
    }
    int exitCode = 0;
    // The position of -E matters: after -p it enables the queue and lets it accept jobs, while in
    // front it would ask for encryption.
    const QString out = run(QStringLiteral("lpadmin"),
                            {QStringLiteral("-h"), server(), QStringLiteral("-p"), queue(), QStringLiteral("-v"),
                             QStringLiteral("cups-pdf:/") + configName_, QStringLiteral("-P"), kPpd,
                             QStringLiteral("-E")},
                            &exitCode);
    if (exitCode != 0)
        return QStringLiteral("lpadmin failed: ") + out;
    run(QStringLiteral("lpadmin"), {QStringLiteral("-h"), server(), QStringLiteral("-d"), queue()});
    return QString();
}

// Asks cupsd to stop and gives it 10 seconds, then kills it. The second wait collects a killed
// process and returns at once for one that has already finished.
PrivateCups::~PrivateCups()
{
    if (cupsd_.state() != QProcess::NotRunning) {
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(10000))
            cupsd_.kill();
        cupsd_.waitForFinished(5000);
    }
    // This file lies outside the temporary folder, so removing that folder does not take it along.
    if (!configName_.isEmpty())
        QFile::remove(QStringLiteral("%1/cups-pdf-%2.conf").arg(kCupsPdfConfigFolder, configName_));
}

QStringList PrivateCups::outputs() const
{
    QStringList files;
    const QDir out(dir_.filePath(QStringLiteral("out")));
    // Sorting by time puts the newest first; Reversed turns that round, so callers can take
    // constLast() as the latest print.
    for (const QString &name : out.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed))
        files << out.filePath(name);
    return files;
}

// Keeps error lines and lines about jobs, cut to 240 bytes each, and returns the last 40. With 100
// such lines, mid(60) is taken; with 10, the max() turns -30 into 0 and all are returned. A log
// that cannot be opened gives an empty text.
QString PrivateCups::logTail() const
{
    QFile log(dir_.filePath(QStringLiteral("log/error_log")));
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray all = log.readAll();
    QList<QByteArray> lines = all.split('\n');
    QStringList wanted;
    for (const QByteArray &line : lines) {
        if (line.startsWith("E ") || line.contains("[Job"))
            wanted << QString::fromUtf8(line.left(240));
    }
    return wanted.mid(std::max<qsizetype>(0, wanted.size() - 40)).join(QLatin1Char('\n'));
}

// The count covers all PDFs since the server started, so a test that runs after another must add
// the number already there.
QString PrivateCups::waitForOutputs(int count)
{
    QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired()) {
        const QString pending = run(QStringLiteral("lpstat"), {QStringLiteral("-h"), server(), QStringLiteral("-o")});
        // Both conditions are needed: a job can have left the queue list without a PDF to show for
        // it, and a file can be there while its job is still at work.
        if (pending.trimmed().isEmpty() && outputs().size() >= count)
            return QString();
        // Waits with the event loop running, so the application's own events are still handled
        // between two looks at the queue.
        QTest::qWait(200);
    }
    return QStringLiteral("no PDF from the print system:\n") + logTail();
}

// Reads the number after "Pages:" in pdfinfo's output. When there is none the result is -1, which
// no expected number of sheets can equal.
int sheetsOf(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Page k of the document holds k lines, so that a sheet tells which page
// it is by its lines alone: the print system's PDF keeps no readable text.
void writeCountedPages(QTextDocument &document, int pages)
{
    QTextCursor cursor(&document);
    for (int k = 1; k <= pages; ++k) {
        for (int line = 1; line <= k; ++line) {
            // A fresh format for each line: only the first line of a page asks for a break.
            // Passing the plain format to the other lines keeps them from taking over the break of
            // the block before.
            QTextBlockFormat format;
            if (k > 1 && line == 1)
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            // A new document already holds one empty block, which takes the first line. Inserting
            // a block there too would put a blank line at the top of page 1.
            if (k > 1 || line > 1)
                cursor.insertBlock(format);
            cursor.insertText(QStringLiteral("Page %1, line %2").arg(k).arg(line));
        }
    }
}

// The lines of text on each sheet: bands of rows with ink, seen at 36 dpi.
QList<int> linesPerSheet(const QString &pdf, int sheets, const QString &scratch)
{
    QList<int> counts;
    for (int i = 1; i <= sheets; ++i) {
        // The same number for -f and -l renders a single sheet, and -singlefile leaves the page
        // number out of the file name. Each round thus writes the same .pgm file, which is read
        // straight away.
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), QString::number(i), QStringLiteral("-l"),
                                         QString::number(i), QStringLiteral("-r"), QStringLiteral("36"),
                                         QStringLiteral("-gray"), QStringLiteral("-singlefile"), pdf, scratch});
        const QImage sheet(scratch + QStringLiteral(".pgm"));
        int bands = 0;
        bool inBand = false;
        for (int y = 0; y < sheet.height(); ++y) {
            bool ink = false;
            for (int x = 0; x < sheet.width() && !ink; ++x)
                ink = qGray(sheet.pixel(x, y)) < 128;
            // A band is counted where a row with ink follows one without: the rows blank, ink,
            // ink, blank, ink give 2. Starting with inBand false counts a band that begins in the
            // top row.
            bands += ink && !inBand;
            inBand = ink;
        }
        // An unreadable picture gives -1, to tell it from a blank sheet, which gives 0.
        counts << (sheet.isNull() ? -1 : bands);
    }
    return counts;
}

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void pagesTwoToThreeTwiceGiveFourSheets();
    void theRealDialogsCopiesAreNotPrintedTwice();

private:
    // One server serves all tests of the class, so PDFs from earlier tests are still in its folder
    // when a later one starts.
    std::unique_ptr<PrivateCups> cups_;
    std::unique_ptr<TextControl> doc_;
    CommonDialog dlgComm_;
};

// A skip or failure here keeps the print tests from running, so they can rely on cups_ being set
// and its queue being selected.
void TestPrinting::initTestCase()
{
    const QString why = PrivateCups::cannotRun();
    if (!why.isEmpty())
        QSKIP(qPrintable(QStringLiteral("cupsd cannot run here: ") + why));
    cups_ = std::make_unique<PrivateCups>();
    const QString failure = cups_->start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Before anything asks the print system: the client finds it once.
    qputenv("CUPS_SERVER", cups_->server().toUtf8());
    platform::Printer::instance().device().setPrinterName(cups_->queue());
    // Reading the name back makes a queue that was not taken over fail here, and not later as a
    // missing PDF.
    QCOMPARE(platform::Printer::instance().device().printerName(), cups_->queue());
}

void TestPrinting::cleanupTestCase()
{
    // cups_ is still null where cupsd could not be run, and reset() then does nothing.
    cups_.reset();
}

void TestPrinting::init()
{
    doc_ = std::make_unique<TextControl>();
    doc_->SetViewMode(1);
    writeCountedPages(*doc_->document(), 5);
    // The sheet checks rest on five pages exactly; if a page break were missing, the tests would
    // end here.
    QCOMPARE(doc_->CurrentPages(), 5);
}

void TestPrinting::pagesTwoToThreeTwiceGiveFourSheets()
{
    // Nothing in the test deletes this window. It has to go by itself after printing, and the
    // QPointer below shows when it has.
    auto *preview = new print::frmPrintView(nullptr, [this] { return doc_.get(); }, dlgComm_);
    QPointer<print::frmPrintView> alive(preview);
    preview->show();
    preview->activate();
    const int previewZoom = doc_->PrintZoom();
    QVERIFY(previewZoom < 100);
    int zoomWhilePrinting = 0;
    CommonDialog::setResponder([&](CommonDialog &d, platform::DialogKind kind) {
        if (kind != platform::DialogKind::Print)
            return false;
        d.Copies = 2;
        d.FromPage = 2;
        d.ToPage = 3;
        // Added with |= so that the flags already set for the dialog remain.
        d.Flags |= CommonDialog::kPageNums;
        zoomWhilePrinting = doc_->PrintZoom();
        return true;
    });
    preview->cmdPrint->click();
    // The lambda refers to locals of this function, so it is removed right after the click, before
    // any check can return early.
    CommonDialog::setResponder({});
    QTRY_VERIFY(!alive); // printed: the preview closes
    QCOMPARE(doc_->PrintZoom(), 100); // the zoom before the preview

    const QString failure = cups_->waitForOutputs(1);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QString pdf = cups_->outputs().constLast();
    // Two pages printed twice: 2 * 2 = 4.
    QCOMPARE(sheetsOf(pdf), 4);
    QTemporaryDir scratch;
    // Page k has k lines, so 2, 3, 2, 3 means pages 2 and 3 in order and then the whole set again.
    // Copies made page by page would give 2, 2, 3, 3.
    QCOMPARE(linesPerSheet(pdf, 4, scratch.filePath(QStringLiteral("sheet"))), (QList<int>{2, 3, 2, 3}));
}

void TestPrinting::theRealDialogsCopiesAreNotPrintedTwice()
{
    // Earlier tests may have left PDFs, so the wait below asks for one more than were there.
    const int before = cups_->outputs().size();
    // The user asks for two copies of pages 2 to 3 in the print dialog.
    QString seen;
    // ShowPrinter() blocks in the dialog's own event loop, and this timer fires within it.
    // Problems are noted in seen and checked after the dialog has closed.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            seen = QStringLiteral("no print dialog");
            return;
        }
        auto *copies = dialog->findChild<QSpinBox *>(QStringLiteral("copies"));
        auto *range = dialog->findChild<QRadioButton *>(QStringLiteral("printRange"));
        auto *from = dialog->findChild<QSpinBox *>(QStringLiteral("from"));
        auto *to = dialog->findChild<QSpinBox *>(QStringLiteral("to"));
        if (!copies || !range || !from || !to) {
            seen = QStringLiteral("the dialog's boxes are not where expected");
            // The dialog must be closed on this path too, or ShowPrinter() would not return.
            dialog->reject();
            return;
        }
        copies->setValue(2);
        range->setChecked(true);
        from->setValue(2);
        to->setValue(3);
        dialog->accept();
    });
    // No responder is set here, so the real dialog opens. The fields below are its starting
    // values, each different from what the timer enters, except the limits.
    dlgComm_.Flags = CommonDialog::kHidePrintToFile | CommonDialog::kNoSelection;
    dlgComm_.Min = 1;
    dlgComm_.Max = 5;
    dlgComm_.FromPage = 1;
    dlgComm_.ToPage = 5;
    dlgComm_.Copies = 1;
    dlgComm_.ShowPrinter();
    QVERIFY2(seen.isEmpty(), qPrintable(seen));
    QCOMPARE(dlgComm_.Copies, 2);
    QVERIFY(dlgComm_.Flags & CommonDialog::kPageNums);
    QCOMPARE(dlgComm_.FromPage, 2);
    QCOMPARE(dlgComm_.ToPage, 3);
    // The program prints the copies and the range itself.
    QCOMPARE(platform::Printer::instance().device().copyCount(), 1);

    print::PrintPages(*doc_, dlgComm_.FromPage, dlgComm_.ToPage, dlgComm_.Copies, QStringLiteral("copies"));
    const QString failure = cups_->waitForOutputs(before + 1);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // If the printer object had kept the dialog's two copies as well, each page would come out
    // four times, 8 sheets instead of 4.
    QCOMPARE(sheetsOf(cups_->outputs().constLast()), 4);
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
