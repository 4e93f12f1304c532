/*
 * Prints a range of pages through the printer dialog, or writes all pages to a PDF; in both cases
 * the document draws itself on the device it has been given. TrueSize brackets the drawing: it
 * sets the zoom to 100, and at the end restores it and takes the device away. Printing wraps its
 * steps in skipOnFailure() and carries on, while ExportPdf() lets errors out, so a page that fails
 * to draw ends the export before the target file is replaced.
 */
#include "print/Printing.h"
#include "print/pdf/DocumentPdf.h"
#include "print/pdf/PdfWriter.h"
#include "platform/CommonDialog.h"
#include "platform/ControlError.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "platform/Printer.h"
#include "platform/TextControl.h"

#include <QPainter>
#include <QPrinter>
#include <QBuffer>

#include <cstdint>

namespace print {
namespace {

using platform::skipOnFailure;

// Draws at the page's true size while it lives, then puts the zoom back.
class TrueSize {
public:
    // The old zoom is read in the initialiser list, before the body overwrites it.
    explicit TrueSize(platform::TextControl &doc) : doc_(doc), zoom_(doc.PrintZoom()) { doc.SetPrintZoom(100); }
    ~TrueSize()
    {
        // An exception leaving a destructor would end the program.
        skipOnFailure([this] { doc_.SetPrintZoom(zoom_); });
        doc_.SetPrintDevice(nullptr);
    }
    TrueSize(const TrueSize &) = delete;
    TrueSize &operator=(const TrueSize &) = delete;

private:
    platform::TextControl &doc_;
    int zoom_;
};

} // namespace

void PrintPages(platform::TextControl &doc, int first, int last, int copies, const QString &jobName)
{
    platform::Printer &printer = platform::Printer::instance();
    printer.device().setDocName(jobName);
    TrueSize trueSize(doc);
    bool started = false;
    // Whole sets follow one another: two copies of pages 1 to 3 come out as 1, 2, 3, 1, 2, 3, with
    // NewPage() after each but the last.
    for (int copy = 1; copy <= copies; ++copy) {
        for (int page = first; page <= last; ++page) {
            // The |= does not short-circuit, so Print() runs for every page, and `started` stays
            // true once one call has succeeded.
            started |= skipOnFailure([&] { printer.Print(); });
            skipOnFailure([&] { doc.SetPrintDevice(printer.hDC()); });
            skipOnFailure([&] { doc.PrintPage(page); });
            if (!(page == last && copy == copies))
                skipOnFailure([&] { printer.NewPage(); });
        }
    }
    skipOnFailure([&] { printer.EndDoc(); });
    // Steps fail quietly, but a printer that took nothing at all is news.
    if (!started && first <= last && copies > 0)
        platform::MsgBox(QStringLiteral("The printer could not start printing."), platform::MsgButtons::OK,
                         platform::MsgIcon::Exclamation);
}

bool PrintDocument(platform::TextControl &doc, platform::CommonDialog &dlgComm, const QString &jobName)
{
    int first = 1;
    int last = 1;
    // If the count cannot be read, `last` stays 1.
    skipOnFailure([&] { last = std::int16_t(doc.CurrentPages()); });
    skipOnFailure([&] {
        dlgComm.Copies = 1;
        dlgComm.FromPage = first;
        dlgComm.ToPage = last;
        dlgComm.Min = 1;
        dlgComm.Max = last;
        dlgComm.Flags = platform::CommonDialog::kHidePrintToFile | platform::CommonDialog::kNoSelection;
        dlgComm.CancelError = true;
    });
    try {
        dlgComm.ShowPrinter();
    } catch (const platform::ControlError &) {
        return false; // cancelled, or no dialog: nothing printed
    }
    // Without this flag no range was picked, and the pages from 1 to `last` are printed.
    if (dlgComm.Flags & platform::CommonDialog::kPageNums) {
        first = dlgComm.FromPage;
        last = dlgComm.ToPage;
    }
    PrintPages(doc, first, last, dlgComm.Copies, jobName);
    return true;
}

void PrintSetup(platform::CommonDialog &dlgComm)
{
    skipOnFailure([&] { dlgComm.Flags = platform::CommonDialog::kPrintSetup; });
    skipOnFailure([&] { dlgComm.ShowPrinter(); });
    // Runs after a failed dialog too, with whatever orientation `dlgComm` then holds.
    skipOnFailure([&] { platform::Printer::instance().SetOrientation(dlgComm.Orientation); });
}

void ExportPdf(platform::TextControl &doc, const QString &path, const QString &title)
{
    const rtf::PageSetup &page = doc.pageSetup();
    const QString problem = pdf::pageProblem(page);
    if (!problem.isEmpty())
        throw platform::ControlError(platform::kInvalidProperty, problem);

    // Made in memory, then put in place by the careful save every file goes through.
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    QString error;
    {
        pdf::PdfWriter writer(file, pdf::paperPoints(page));
        writer.setTitle(title);
        {
            QPainter painter(&writer);
            // Declared after the painter so that it is destroyed first: the document lets go of
            // the painter before it ends, and both are gone before finish().
            TrueSize trueSize(doc);
            doc.SetPrintDevice(&painter);
            const int pages = doc.CurrentPages();
            for (int i = 1; i <= pages; ++i) {
                if (i > 1)
                    writer.newPage();
                doc.PrintPage(i);
            }
        }
        if (!writer.finish())
            error = writer.errorString();
    }
    if (!error.isEmpty())
        throw platform::ControlError(platform::kFileAccess, error);
    // Reached only with a finished PDF in memory, so an earlier failure leaves the file at `path`
    // alone.
    platform::filesystem::replaceFile(path, file.data());
}

} // namespace print
