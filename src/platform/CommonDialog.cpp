#include "platform/CommonDialog.h"

#include "platform/ControlError.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

namespace platform {
namespace {

CommonDialog::Responder &responder()
{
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
        ok = responder()(*this, kind);
        if (!ok) {
            FileName = fileName;
            FilterIndex = filterIndex;
            Color = color;
            Font = font;
        }
    } else {
        ok = runDialog(kind);
    }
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
    }
    return false;
}

bool CommonDialog::runFileDialog(DialogKind kind)
{
    QFileDialog dialog(owner_, DialogTitle);
    const bool open = kind == DialogKind::Open;
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList filters = qtFilters(Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        if (FilterIndex >= 1 && FilterIndex <= filters.size())
            dialog.selectNameFilter(filters.at(FilterIndex - 1));
    }
    if (!FileName.isEmpty())
        dialog.selectFile(FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().first();
    const int chosen = filters.indexOf(dialog.selectedNameFilter());
    if (chosen >= 0)
        FilterIndex = chosen + 1;
    return true;
}

} // namespace platform
