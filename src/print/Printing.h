#pragma once
// Printing a document through the printer dialogs, print setup, and writing
// a document's pages to PDF: each page drawn by the text control itself.
#include <QString>

namespace platform {
class CommonDialog;
class TextControl;
} // namespace platform

namespace print {

// Shows the print dialog of `dlgComm` for `doc`'s pages and prints the
// copies and the page range chosen, one page at a time, each at its true
// size (the document's PrintZoom is 100 meanwhile and restored after). A
// step that fails is skipped and the job is always ended. False when the
// dialog was cancelled or failed: nothing was printed.
bool PrintDocument(platform::TextControl &doc, platform::CommonDialog &dlgComm, const QString &jobName);

// The copies from `copies` times over, pages `first` to `last` (from 1),
// after the dialog: what PrintDocument does once the user has chosen.
void PrintPages(platform::TextControl &doc, int first, int last, int copies, const QString &jobName);

// "Print Setup...": the print setup dialog, then its orientation to the
// printer; nothing else changes, the document's page least of all. Each
// step is tried even when the one before failed.
void PrintSetup(platform::CommonDialog &dlgComm);

// Writes the document's pages as the text control draws them, at their
// true size, to a PDF at `path` in place of what was there. Throws
// platform::ControlError: 380 for a page with no room for text (with the
// reason), 75 when the file cannot be written (the old one is kept).
void ExportPdf(platform::TextControl &doc, const QString &path, const QString &title);

} // namespace print
