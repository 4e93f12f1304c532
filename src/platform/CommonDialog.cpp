/*
 * Shows the open, save, colour, font and print dialogs and carries their results in the object's
 * own properties. The Show methods lead into show, which asks the shared responder if one is set
 * and otherwise runs the Qt dialog for the kind. The run methods wait for the user and write
 * properties back only after OK, so show has to restore them for the responder alone. The print
 * dialogs start from the shared Printer, and a cancel turns into a ControlError only when
 * CancelError is set.
 */
#include "platform/CommonDialog.h"

#include "platform/ControlError.h"

#include "platform/Printer.h"

#include <algorithm>

#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QPageRanges>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>

namespace platform {
namespace {

CommonDialog::Responder &responder()
{
    // One responder serves all CommonDialog objects; as a local static it exists before its first
    // use.
    static CommonDialog::Responder instance;
    return instance;
}

} // namespace

void CommonDialog::setResponder(Responder r)
{
    responder() = std::move(r);
}

QStringList CommonDialog::qtFilters(const QString &filter)
{
    QStringList result;
    const QStringList parts = filter.split(u'|');
    // Parts go in pairs. "A|*.a|B|*.b|" splits into five, and the empty last one has no partner,
    // so the loop stops after two pairs.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QStringList patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        const QString list = patterns.join(u' ');
        if (description.isEmpty() && list.isEmpty())
            continue;
        // Qt reads the patterns from the last parentheses; descriptions
        // usually show them already.
        const QString tail = QLatin1Char('(') + list + QLatin1Char(')');
        // "Text File (*.txt) " trims to a text that already ends in "(*.txt)" and stays as it is;
        // a bare "Text File" becomes "Text File (*.txt)".
        if (description.endsWith(tail))
            result << description;
        else if (description.isEmpty())
            result << tail;
        else
            result << description + QLatin1Char(' ') + tail;
    }
    return result;
}

void CommonDialog::ShowOpen()
{
    show(DialogKind::Open);
}

void CommonDialog::ShowSave()
{
    show(DialogKind::Save);
}

void CommonDialog::ShowColor()
{
    show(DialogKind::Color);
}

void CommonDialog::ShowFont()
{
    show(DialogKind::Font);
}

void CommonDialog::ShowPrinter()
{
    show(Flags & kPrintSetup ? DialogKind::PrintSetup : DialogKind::Print);
}

void CommonDialog::show(DialogKind kind)
{
    bool ok = false;
    if (responder()) {
        // A cancelled dialog leaves every property as it was, whatever the
        // responder touched.
        const QString fileName = FileName;
        const int filterIndex = FilterIndex;
        const QColor color = Color;
        const QFont font = Font;
        const int flags = Flags, copies = Copies, from = FromPage, to = ToPage, orientation = Orientation;
        ok = responder()(*this, kind);
        if (!ok) {
            FileName = fileName;
            FilterIndex = filterIndex;
            Color = color;
            Font = font;
            Flags = flags;
            Copies = copies;
            FromPage = from;
            ToPage = to;
            Orientation = orientation;
        }
    } else {
        ok = runDialog(kind);
    }
    // The properties are back to their old values before the throw. Without CancelError a
    // cancelled call returns normally.
    if (!ok && CancelError)
        throw ControlError(kCancelled, QStringLiteral("Cancel was selected."));
}

bool CommonDialog::runDialog(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Open:
    case DialogKind::Save:
        return runFileDialog(kind);
    case DialogKind::Color: {
        QColorDialog dialog(Color, owner_);
        if (!DialogTitle.isEmpty())
            dialog.setWindowTitle(DialogTitle);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        Color = dialog.selectedColor();
        return true;
    }
    case DialogKind::Font: {
        QFontDialog dialog(Font, owner_);
        if (!DialogTitle.isEmpty())
            dialog.setWindowTitle(DialogTitle);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        Font = dialog.selectedFont();
        return true;
    }
    case DialogKind::Print:
        return runPrintDialog();
    case DialogKind::PrintSetup:
        return runPrintSetupDialog();
    }
    return false;
}

namespace {

// Where Qt keeps the options it hands CUPS with the job, as key and value
// pairs; a page range chosen in the dialog's "Pages" box lands there.
const auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Keys and values alternate, so both go together. The program sends only the chosen pages: for 3
// to 5 the job holds three pages, and a page-ranges of 3-5 left in place would print just its
// third.
void dropServerSidePageChoice(QPrinter &printer)
{
    QPrintEngine *engine = printer.printEngine();
    const QStringList options = engine->property(kCupsOptions).toStringList();
    QStringList kept;
    for (int i = 0; i + 1 < options.size(); i += 2) {
        if (options.at(i) != QLatin1String("page-ranges") && options.at(i) != QLatin1String("page-set"))
            kept << options.at(i) << options.at(i + 1);
    }
    engine->setProperty(kCupsOptions, kept);
}

// Print setup takes the orientation alone: every other choice the dialog
// offers (paper, margins, pages per sheet, units) is shown but locked, so
// that nothing looks chosen that is not.
void lockAllButOrientation(QWidget &dialog)
{
    const auto radios = dialog.findChildren<QRadioButton *>();
    // The parent of the first radio button is taken as the orientation group. With no radio button
    // it is null, and each box is locked.
    QWidget *orientation = radios.isEmpty() ? nullptr : radios.first()->parentWidget();
    const auto locks = [&](QWidget *w) { return !orientation || !orientation->isAncestorOf(w); };
    for (QComboBox *box : dialog.findChildren<QComboBox *>())
        box->setEnabled(!locks(box));
    for (QAbstractSpinBox *box : dialog.findChildren<QAbstractSpinBox *>())
        box->setEnabled(!locks(box));
}

} // namespace

bool CommonDialog::runPrintDialog()
{
    QPrinter &printer = Printer::instance().device();
    // The print dialogs keep their own titles: DialogTitle names the file
    // dialogs, and one set for an Open or an Export stays set.
    QPrintDialog dialog(&printer, owner_);
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintPageRange
                                                       | QAbstractPrintDialog::PrintShowPageSize;
    if (!(Flags & kHidePrintToFile))
        options |= QAbstractPrintDialog::PrintToFile;
    if (!(Flags & kNoSelection))
        options |= QAbstractPrintDialog::PrintSelection;
    dialog.setOptions(options);
    // Max at 0 sets no limits. A Min of 0 is raised to 1, since pages count from 1.
    if (Max > 0)
        dialog.setMinMax(std::max(1, Min), Max);
    printer.setFromTo(FromPage, ToPage);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setCopyCount(std::max(1, Copies));
    if (dialog.exec() != QDialog::Accepted)
        return false;

    // Copies and range are read before the printer is reset below; after the reset they would be
    // gone.
    Copies = std::max(1, printer.copyCount());
    // Cleared first, so that a page range from an earlier dialog does not count when the user now
    // prints all pages.
    Flags &= ~kPageNums;
    if (printer.printRange() == QPrinter::PageRange) {
        const QPageRanges ranges = printer.pageRanges();
        FromPage = ranges.isEmpty() ? printer.fromPage() : ranges.firstPage();
        ToPage = ranges.isEmpty() ? printer.toPage() : ranges.lastPage();
        Flags |= kPageNums;
    }
    // The program prints the copies and the range itself: the printer and
    // the print server must not repeat or pick pages again.
    printer.setCopyCount(1);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageRanges(QPageRanges());
    dropServerSidePageChoice(printer);
    return true;
}

bool CommonDialog::runPrintSetupDialog()
{
    // The choices are made on a copy: only the orientation is taken over.
    QPrinter &real = Printer::instance().device();
    QPrinter scratch(QPrinter::HighResolution);
    scratch.setPrinterName(real.printerName());
    scratch.setPageLayout(real.pageLayout());
    QPageSetupDialog dialog(&scratch, owner_);
    lockAllButOrientation(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The choice leaves through Orientation alone, 2 for landscape and 1 otherwise; the real
    // printer keeps its layout here.
    Orientation = scratch.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    return true;
}

bool CommonDialog::runFileDialog(DialogKind kind)
{
    QFileDialog dialog(owner_, DialogTitle);
    const bool open = kind == DialogKind::Open;
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Open takes one existing file, while save must also accept a name that does not exist yet.
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList filters = qtFilters(Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1, so 2 selects the filter at position 1. A value outside the
        // list selects none, and the dialog keeps its own first choice.
        if (FilterIndex >= 1 && FilterIndex <= filters.size())
            dialog.selectNameFilter(filters.at(FilterIndex - 1));
    }
    if (!FileName.isEmpty())
        dialog.selectFile(FileName);
    // OK without a file counts as a cancel, so first() below has an entry.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().first();
    // indexOf gives -1 when no listed filter was in use, as with an empty Filter, and FilterIndex
    // then stays.
    const int chosen = filters.indexOf(dialog.selectedNameFilter());
    if (chosen >= 0)
        FilterIndex = chosen + 1;
    return true;
}

} // namespace platform
