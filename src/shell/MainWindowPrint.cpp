// Page setup, print preview, printing, print setup and PDF export, and what
// an internal error of the measurement units does.
#include "shell/DocumentWindow.h"
#include "shell/MainWindow.h"
#include "shell/ScreenPointer.h"
#include "platform/ControlError.h"
#include "platform/Messages.h"
#include "platform/TextControl.h"
#include "print/PageSetupDialog.h"
#include "print/PrintPreview.h"
#include "print/Printing.h"
#include "print/Units.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <cstdlib>

namespace shell {
namespace {

// Caption and pattern are separated by a bar. This is the only pair, which exportPdf selects with
// FilterIndex 1.
const QString kPdfFilter = QStringLiteral("PDF File (*.pdf)|*.pdf|");

} // namespace

void MainWindow::wirePrint()
{
    wire("mnuPageSet", [this] { openPageSetup(); });
    wire("mnuPrintSetup", [this] { print::PrintSetup(dlgComm_); });
    wire("mnuFilePrint", [this] { printActiveDocument(); });
    wire("mnuFileExportPdf", [this] { exportPdf(); });
    wireButton(mainButtons_, mainDispatch_, "Print", [this] { printActiveDocument(); });
    wireButton(secondButtons_, secondDispatch_, "PrintView", [this] { openPrintPreview(); });

    // std::exit does not return and does not unwind the stack, so locals of the callers are not
    // destroyed. internalError therefore calls this as its very last step.
    endProgram = [] { std::exit(1); };
    tx::setInternalErrorHandler([this](const QString &message) { internalError(message); });
}

void MainWindow::openPageSetup()
{
    // One dialog at a time: asked again, the open one comes forward.
    if (pageSetup_) {
        pageSetup_->raise();
        pageSetup_->activateWindow();
        return;
    }
    // The dialog gets a way to ask for the active document, not a pointer to one, because it is
    // not modal and the user can switch windows while it is open.
    auto *dialog = new print::frmPageDlg(this, [this] { return activeDocument(); });
    try {
        dialog->load();
    } catch (const platform::ControlError &) {
        delete dialog; // no document to set up
        return;
    }
    // Remembered only after load() has succeeded, so a failed load never leaves the member
    // pointing at the deleted dialog.
    pageSetup_ = dialog;
    dialog->show();
}

void MainWindow::openPrintPreview()
{
    // Checked before the open preview is looked for, so with no document even an existing preview
    // is not brought forward.
    if (!activeDocument())
        return;
    if (printPreview_) {
        printPreview_->raise();
        printPreview_->activateWindow();
        return;
    }
    auto *preview = new print::frmPrintView(this, [this] { return activeDocument(); }, dlgComm_);
    printPreview_ = preview;
    preview->show();
    preview->activateWindow();
}

void MainWindow::printActiveDocument()
{
    DocumentWindow *window = activeDocumentWindow();
    if (!window)
        return;
    print::PrintDocument(*window->rtftext(), dlgComm_, window->windowTitle());
}

// Suggests a name, asks for the target, then exports. Cancelling or an empty name ends it with
// nothing written.
void MainWindow::exportPdf()
{
    DocumentWindow *window = activeDocumentWindow();
    if (!window)
        return;
    // "%none%" marks a document without a saved file; its window title then supplies the name.
    const QString source = window->SavedName == QLatin1String("%none%") ? window->windowTitle() : window->SavedName;
    const QFileInfo info(source);
    dlgComm_.Filter = kPdfFilter;
    dlgComm_.FilterIndex = 1;
    dlgComm_.DialogTitle = QStringLiteral("Export as PDF");
    // Only the last suffix is replaced: "/docs/letter.v2.rtf" suggests "/docs/letter.v2.pdf". A
    // bare title such as "Document1" has the path "." and becomes plain "Document1.pdf".
    dlgComm_.FileName = info.path() == QLatin1String(".") ? info.completeBaseName() + QStringLiteral(".pdf")
                                                           : info.dir().filePath(info.completeBaseName() + ".pdf");
    dlgComm_.CancelError = true;
    // CancelError turns a cancel into an error, and skipOnFailure reports it as false. Any other
    // failure of the dialog ends the export here too.
    if (!platform::skipOnFailure([this] { dlgComm_.ShowSave(); }))
        return; // cancelled
    QString path = dlgComm_.FileName;
    if (path.isEmpty())
        return;
    // "report" becomes "report.pdf", while "Report.PDF" is kept because case is ignored.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    ScreenPointer busy(Qt::WaitCursor);
    try {
        print::ExportPdf(*window->rtftext(), path, window->windowTitle());
    } catch (const platform::ControlError &error) {
        // The wait cursor goes before the message box opens, otherwise it would stay up while the
        // user has to answer.
        busy.restore();
        platform::MsgBox(QStringLiteral("Can't export to PDF: %1\n%2").arg(path, error.description),
                         platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    }
}

void MainWindow::internalError(const QString &message)
{
    platform::MsgBox(message, platform::MsgButtons::OK, platform::MsgIcon::Critical);
    // The program ends whatever is answered: each document is offered a
    // save first, as closing it would, and no answer can stop the end.
    for (DocumentWindow *window : documentWindows()) {
        // FileSave takes no document, so the window in question has to be made active before it is
        // called.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
            mdi_->setActiveSubWindow(sub);
        const platform::MsgResult answer = platform::MsgBox(QStringLiteral("Save Before Closing?"),
                                                            platform::MsgButtons::YesNo,
                                                            platform::MsgIcon::Question, window->windowTitle());
        if (answer == platform::MsgResult::Yes) {
            // Cancelling the save dialog then arrives as an error that skipOnFailure absorbs, and
            // the loop goes on to the next document.
            dlgComm_.CancelError = true;
            platform::skipOnFailure([this] { FileSave(); });
        }
    }
    endProgram();
}

} // namespace shell
