/*
 * Keeps one printer for the whole program and runs its print job through a painter whose presence
 * means that a job is open. Print creates the painter, NewPage requires it, and EndDoc ends and
 * drops it, so pointers from hDC are good only until then.
 */
#include "platform/Printer.h"
#include "platform/ControlError.h"

#include <QPainter>
#include <QPrinter>

namespace platform {
namespace {

ControlError printerError()
{
    return ControlError(kPrinterError, QStringLiteral("Printer error"));
}

} // namespace

Printer &Printer::instance()
{
    static Printer printer;
    return printer;
}

Printer::Printer() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // Pages are drawn from the paper's corner; their margins are the document's.
    printer_->setFullPage(true);
}

Printer::~Printer()
{
    EndDoc();
}

void Printer::Print()
{
    if (painter_)
        return;
    // Held locally until begin succeeds; a failed start throws with painter_ still null, so a
    // later Print can try again.
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer_.get()))
        throw printerError();
    painter_ = std::move(painter);
}

void Printer::NewPage()
{
    if (!painter_ || !printer_->newPage())
        throw printerError();
}

void Printer::EndDoc()
{
    if (!painter_)
        return;
    painter_->end();
    painter_.reset();
}

int Printer::Orientation() const
{
    return printer_->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void Printer::SetOrientation(int orientation)
{
    if (orientation != 1 && orientation != 2)
        throw ControlError(kInvalidProperty, QStringLiteral("Invalid property value"));
    printer_->setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

} // namespace platform
