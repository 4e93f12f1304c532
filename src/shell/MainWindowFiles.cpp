// File commands: open, recent files, save, save as, insert a file.
#include "shell/DocumentWindow.h"
#include "shell/LanguageBar.h"
#include "shell/MainWindow.h"
#include "shell/ScreenPointer.h"
#include "shell/files/FileFormats.h"
#include "shell/files/RecentFiles.h"
#include "platform/ControlError.h"
#include "platform/DocumentFiles.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "platform/TamilRuns.h"
#include "platform/TextControl.h"
#include "convert/DocumentConversion.h"

#include <QApplication>
#include <QDir>
#include <QTextDocument>
#include <memory>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace shell {
namespace {

using platform::ControlError;

const QString kOpenFilter = QStringLiteral("Rich Text File (*.rtf) |*.rtf|Text File (*.txt) |*.txt|HyperText File (*.htm) |*.htm|");
// The order of these pairs must match the two tables in savedFormatForSaveFilter, which finds its
// row as FilterIndex - 1: filter 2 is the .txt pair and row 1.
const QString kSaveFilter = QStringLiteral("Rich Text File (*.rtf)|*.rtf|Text File (*.txt)|*.txt|HyperText File (*.htm)|*.htm");
const QString kInsertFilter = QStringLiteral("Rich Text Format (*.rtf)|*.rtf|Text Documents (*.txt)|*.txt");
// Save As Unicode writes the formats other programs read Unicode Tamil from.
const QString kUnicodeSaveFilter = QStringLiteral(
    "Rich Text File (*.rtf)|*.rtf|Text File (*.txt)|*.txt|HyperText File (*.htm)|*.htm|"
    "OpenDocument Text (*.odt)|*.odt|PDF Document (*.pdf)|*.pdf");
// One extension for each pair of kUnicodeSaveFilter, in the same order: filter 4 is row 3, "odt".
// A format added to one must be added to the other at the same place, and the range check in
// FileSaveAsUnicode widened.
const char *const kUnicodeSaveExtensions[] = {"rtf", "txt", "htm", "odt", "pdf"};
constexpr int kFileMustExist = 0x1000;
constexpr int kHideReadOnly = 0x4;
constexpr int kInsertFlags = 2054; // path must exist, hide read-only, prompt before overwriting

// The format a name chosen in the Save dialog is written in, by the filter
// chosen there; a name without an extension takes the filter's.
int savedFormatForSaveFilter(int filterIndex, QString *path)
{
    static const char *const extensions[] = {".rtf", ".txt", ".htm"};
    static const int formats[] = {files::kSavedRtf, files::kSavedPlainText, files::kSavedHtml};
    // The filter index counts from 1; anything outside 1 to 3 falls back to RTF.
    const int index = (filterIndex >= 1 && filterIndex <= 3) ? filterIndex - 1 : 0;
    // "notes" under filter 2 becomes "notes.txt". The caller's path is changed in place, so the
    // name that is written and later remembered carries the extension.
    if (QFileInfo(*path).suffix().isEmpty())
        path->append(QLatin1String(extensions[index]));
    // A name that says its format keeps it, whatever the filter.
    const QString upper = path->right(3).toUpper();
    // "notes.rtf" under filter 2 is still written as RTF, while "notes.doc" under filter 2 keeps
    // its name and is written as plain text.
    if (upper == QLatin1String("RTF") || upper == QLatin1String("TXT") || upper == QLatin1String("HTM"))
        return files::formatForPath(*path).saved;
    return formats[index];
}

} // namespace

void MainWindow::LoadRecentFiles()
{
    // The list is refreshed first; the loop then copies it onto the menu entries MnuFilemru(0) to
    // MnuFilemru(kCount - 1).
    recent_->LoadRecentFiles();
    for (int i = 0; i < files::RecentFiles::kCount; ++i) {
        const files::RecentEntry &entry = recent_->entries()[i];
        QAction *item = action(QStringLiteral("MnuFilemru(%1)").arg(i));
        item->setText(entry.caption);
        item->setVisible(entry.visible);
        // An entry without a caption cannot be chosen, even when the list marks it enabled.
        item->setEnabled(entry.enabled && !entry.caption.isEmpty());
    }
    action("mnuFileBar4")->setVisible(recent_->submenuVisible());
}

void MainWindow::AddRecentFile(const QString &path)
{
    // The menu holds copies of the captions, so it is filled again after the list changes.
    recent_->AddRecentFile(path);
    LoadRecentFiles();
}

// An empty path asks the user through the dialog; a given path goes straight to loading. The
// window is created and attached before the file is read, so a load that fails has a counted
// window to take down again.
void MainWindow::OpenDocument(const QString &path)
{
    const bool fromDialog = path.isEmpty();
    QString fileName = path;
    // Declared outside the try so that the handler can tell a failure before the window existed
    // from one after it.
    DocumentWindow *window = nullptr;
    try {
        if (fromDialog) {
            dlgComm_.Flags = kFileMustExist | kHideReadOnly;
            dlgComm_.Filter = kOpenFilter;
            dlgComm_.DialogTitle = QStringLiteral("Open File");
            dlgComm_.FileName.clear(); // a cancel leaves it empty
            dlgComm_.ShowOpen();
            fileName = dlgComm_.FileName;
        }
        if (fileName.isEmpty())
            return;
        // A name with bytes that are not UTF-8 comes from the dialog or the
        // recent list with U+FFFD in their place; find the file it shows.
        fileName = platform::filesystem::onDiskPath(fileName);
        // The count goes up first, because EnableDocumentCommands shows the menus and buttons only
        // when it is exactly 1. Closing the window takes it down again through MenuDisabler.
        ++DocumentCount;
        EnableDocumentCommands();
        window = new DocumentWindow;
        // The title is set before attachDocument, which copies it to the window's frame.
        window->setWindowTitle(fileName);
        window->SavedName = fileName;
        attachDocument(window);
        const files::FileFormat format = files::formatForPath(fileName);
        {
            ScreenPointer busy(Qt::WaitCursor);
            window->rtftext()->Load(fileName, 0, format.load);
        }
        // Kept as the number in text form, which FileSave turns back with toInt; "%none%" in its
        // place marks a document with no format yet.
        window->SavedFormat = QString::number(format.saved);
        if (platform::documents::hasUnicodeTamil(*window->rtftext()->document()))
            window->offerUnicodeConversion();
        // A ControlError from the load skips this line, so a file that failed to load is not added
        // here.
        AddRecentFile(fileName);
        // The filter chosen in this very dialog may say the format; a file
        // named on the command line or in the recent list keeps its name's.
        if (fromDialog)
            window->SavedFormat = QString::number(files::savedFormatForFilterIndex(dlgComm_.FilterIndex, format.saved));
    } catch (const ControlError &error) {
        if (error.number == platform::kCancelled || error.number == platform::kTypeMismatch
            || error.number == platform::kObjectNotSet)
            return;
        if (error.number == platform::kFileAccess)
            platform::MsgBox(QStringLiteral("File Not Found"));
        else
            platform::MsgBox(error.description);
        if (window) {
            // Set before close(), so that documentClosing drops the journal and lowers the count
            // without asking about a document that never loaded. It clears the flag itself.
            SkipClosePrompt = true;
            if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
                sub->close();
        }
    }
}

// Writes the active document and clears its modified flag, which is what later lets
// documentClosing close it without asking. A failure is shown to the user here, so callers only
// act on the result. They must have checked that a document is active.
bool MainWindow::writeActiveDocument(const QString &path, int savedFormat)
{
    platform::TextControl *doc = activeDocument();
    ScreenPointer busy(Qt::WaitCursor);
    try {
        switch (savedFormat) {
        case files::kSavedPlainText:
            platform::documents::saveText(*doc->document(), path);
            break;
        case files::kSavedHtml:
            platform::documents::saveHtml(*doc->document(), path);
            break;
        // Any number other than the plain text and HTML ones is written as RTF.
        default:
            doc->RTFExport(path);
            break;
        }
        // The file holds every change now (and the journal lets go of them).
        doc->document()->setModified(false);
        return true;
    } catch (const ControlError &error) {
        // The message waits for the user, so the busy pointer goes first.
        busy.restore();
        platform::MsgBox(QStringLiteral("Can't save file: %1\n%2").arg(path, error.description));
        return false;
    }
}

// The outcome is left in SaveSucceeded, which documentClosing reads right after the call: while it
// is false the window stays open.
void MainWindow::FileSave()
{
    // Cleared before anything else, so that each early return, a cancelled dialog included, counts
    // as not saved.
    SaveSucceeded = false;
    DocumentWindow *window = activeDocumentWindow();
    if (!window)
        return;
    // Without both a name and a format there is nowhere to save to. A recovered document first
    // gets the offer of its old file.
    if (window->SavedName == QLatin1String("%none%") || window->SavedFormat == QLatin1String("%none%")) {
        if (window->RecoveredFrom.isEmpty())
            FileSaveAs();
        else
            saveRecovered(window);
        return;
    }
    SaveSucceeded = writeActiveDocument(window->SavedName, window->SavedFormat.toInt());
}

void MainWindow::saveRecovered(DocumentWindow *window)
{
    const QString path = window->RecoveredFrom;
    bool formatKnown = false;
    const int format = window->RecoveredFormat.toInt(&formatKnown);
    // Without a readable format number the old file cannot be offered, so the answer is taken as
    // No and Save As opens with the old path suggested.
    const platform::MsgResult answer =
        formatKnown ? platform::MsgBox(QStringLiteral("This document was recovered. Save it to its old file?\n%1")
                                           .arg(path),
                                       platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question)
                    : platform::MsgResult::No;
    if (answer == platform::MsgResult::Cancel)
        return;
    if (answer == platform::MsgResult::Yes)
        saveActiveDocumentAs(window, path, format);
    else
        FileSaveAs();
    // From here SavedName and SavedFormat lead, and the next save goes straight to the file. After
    // a cancel or a failure the old path stays, and the next save asks again.
    if (SaveSucceeded)
        window->RecoveredFrom.clear();
}

void MainWindow::FileSaveAs()
{
    SaveSucceeded = false;
    DocumentWindow *window = activeDocumentWindow();
    if (!window)
        return;
    dlgComm_.Filter = kSaveFilter;
    dlgComm_.DialogTitle = QStringLiteral("Save As");
    // The suggested name is the saved one, else the path the document was recovered from, else the
    // window title, such as "Document 1".
    dlgComm_.FileName = window->SavedName != QLatin1String("%none%") ? window->SavedName
                        : !window->RecoveredFrom.isEmpty()          ? window->RecoveredFrom
                                                                    : window->windowTitle();
    // A cancel must be told apart from choosing the name already shown.
    dlgComm_.CancelError = true;
    if (!platform::skipOnFailure([this] { dlgComm_.ShowSave(); }))
        return; // cancelled: nothing written, the document stays as it is
    QString path = dlgComm_.FileName;
    if (path.isEmpty())
        return;
    // This may add an extension to path, so it comes before the path is written and remembered.
    const int format = savedFormatForSaveFilter(dlgComm_.FilterIndex, &path);
    saveActiveDocumentAs(window, path, format);
}

// The window must be the active one: the text written is the active document's, while the name,
// format and caption go to this window.
void MainWindow::saveActiveDocumentAs(DocumentWindow *window, const QString &path, int format)
{
    // After a failed write the window keeps its earlier name and format, and SaveSucceeded stays
    // false as the callers set it.
    if (!writeActiveDocument(path, format))
        return;
    window->SavedName = path;
    window->SavedFormat = QString::number(format);
    setDocumentCaption(window, path);
    SaveSucceeded = true;
}

// Exports a copy and leaves the window's SavedName, SavedFormat and modified flag alone, so a
// later Save still goes to the document's own file.
void MainWindow::FileSaveAsUnicode()
{
    DocumentWindow *window = activeDocumentWindow();
    if (!window)
        return;
    dlgComm_.Filter = kUnicodeSaveFilter;
    dlgComm_.DialogTitle = QStringLiteral("Save As Unicode");
    const QString named = window->SavedName == QLatin1String("%none%") ? window->windowTitle() : window->SavedName;
    const QFileInfo info(named);
    // The extension is dropped so that the chosen filter can supply one: "/docs/letter.rtf" is
    // suggested as "/docs/letter". A name without a folder, whose path is ".", stays bare.
    dlgComm_.FileName = info.path() == QLatin1String(".") ? info.completeBaseName()
                                                          : info.dir().filePath(info.completeBaseName());
    // The dialog object is shared by the file commands, so the filter is put back to the first
    // pair.
    dlgComm_.FilterIndex = 1;
    dlgComm_.CancelError = true;
    if (!platform::skipOnFailure([this] { dlgComm_.ShowSave(); }))
        return;
    QString path = dlgComm_.FileName;
    if (path.isEmpty())
        return;
    // A name that says a format it can write keeps it; any other takes the
    // filter's extension.
    convert::Output format;
    // "letter" under filter 4 becomes "letter.odt", and the second call then sets format from the
    // new name.
    if (!convert::outputFormatFor(path, &format)) {
        const int index = (dlgComm_.FilterIndex >= 1 && dlgComm_.FilterIndex <= 5) ? dlgComm_.FilterIndex - 1 : 0;
        path += QLatin1Char('.') + QLatin1String(kUnicodeSaveExtensions[index]);
        convert::outputFormatFor(path, &format);
    }
    platform::TextControl *doc = window->rtftext();
    ScreenPointer busy(Qt::WaitCursor);
    try {
        // The conversion works on a copy: the open document keeps its glyph text.
        std::unique_ptr<QTextDocument> copy(doc->document()->clone());
        // The runs are converted before the export, which writes what the copy holds at that
        // moment.
        platform::documents::glyphRunsToUnicode(*copy);
        convert::exportDocument(*copy, path, format, doc->pageSetup());
    } catch (const ControlError &error) {
        busy.restore();
        platform::MsgBox(QStringLiteral("Can't save file: %1\n%2").arg(path, error.description));
    }
}

void MainWindow::InsertTextFile()
{
    platform::TextControl *doc = activeDocument();
    if (!doc)
        return;
    dlgComm_.DialogTitle = QStringLiteral("Insert Text");
    dlgComm_.Filter = kInsertFilter;
    dlgComm_.Flags = kInsertFlags;
    dlgComm_.CancelError = true;
    // Cleared because the shared dialog may still hold the name from an earlier open or save.
    dlgComm_.FileName.clear();
    if (!platform::skipOnFailure([this] { dlgComm_.ShowOpen(); }))
        return;
    const QString path = dlgComm_.FileName;
    if (path.isEmpty())
        return;
    ScreenPointer sizing(Qt::SizeVerCursor);
    try {
        // The name decides, not the filter chosen: whatever does not end in RTF, in either case,
        // goes in through TextImport.
        if (path.right(3).toUpper() == QLatin1String("RTF"))
            doc->RTFImport(path);
        else
            doc->TextImport(path);
    } catch (const ControlError &) {
        sizing.restore();
        platform::MsgBox(QStringLiteral("Can't insert file: ") + path);
    }
}

} // namespace shell
