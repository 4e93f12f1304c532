/*
 * Builds the form from one TableAttributes and, on OK, turns the boxes back into a copy of it plus
 * a bit mask of what changed. The constructor writes the values into the boxes as text, and
 * accept() formats the initial values again in the same way to compare, so a width or padding that
 * is rounded for display is not altered by merely pressing OK. The background lives in
 * background_, which the two colour buttons change and showBackground() paints. result_ and
 * changed_ are written together after the last check, so a caller sees either the attributes it
 * gave or a complete new set.
 */
#include "platform/TableAttributesDialog.h"

#include "platform/CommonDialog.h"
#include "platform/ControlError.h"
#include "platform/Messages.h"
#include "platform/ModalDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {
namespace {

// Column and padding limits are in twips, border limits in points: 0.25 pt is 5 twips and 12 pt is
// 240.
constexpr int kTwipsPerPoint = 20;
constexpr int kNarrowestColumn = 144;  // a tenth of an inch
constexpr int kWidestLength = 31680;   // 22 inches: more than any paper
constexpr int kWidestPadding = 1440;
constexpr double kThinnestBorder = 0.25, kThickestBorder = 12; // points

// The starting text has to fit in 12 characters: setMaxLength cuts a longer one, and accept()
// would take the cut text for an edit.
QLineEdit *lengthBox(const QString &name, const QString &text)
{
    auto *box = new QLineEdit(text);
    box->setObjectName(name);
    box->setMaxLength(12);
    return box;
}

// The layout makes the box and the label children of the row, and the row gets its own parent from
// the form it is added to, so nothing here is deleted by hand.
QWidget *withUnit(QWidget *box, const QString &unit)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    layout->addWidget(new QLabel(unit));
    return row;
}

// Four significant digits without trailing zeros: 15 twips give "0.75" and 240 give "12". accept()
// compares the box with this same text, so both places must format alike.
QString pointsText(int twips)
{
    return QString::number(twips / double(kTwipsPerPoint), 'g', 4);
}

// Points as typed, with a point or a comma before the fraction; -1 if no number.
double pointsOf(QString text)
{
    text = text.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : -1;
}

} // namespace

TableAttributesDialog::TableAttributesDialog(const TableAttributes &current, QWidget *parent)
    : QDialog(parent), initial_(current), result_(current), background_(current.background)
{
    setObjectName(QStringLiteral("TableAttributesDialog"));
    setWindowTitle(QStringLiteral("Table Attributes"));
    const LengthUnits &units = lengthUnits();
    const QString unit = units.label();

    // One box stands for all selected columns and shows the width of the first; the clamp brings
    // an index past the end of the list back to its last column.
    const int column = std::clamp(current.firstColumn, 0, int(current.columnWidths.size()) - 1);
    width_ = lengthBox(QStringLiteral("txtColumnWidth"),
                       current.columnWidths.isEmpty() ? QString() : units.toText(current.columnWidths.at(column)));
    padding_ = lengthBox(QStringLiteral("txtCellPadding"), units.toText(current.cellPadding));
    auto *sizes = new QFormLayout;
    // Columns count from 0 inside and from 1 on screen, so 0 to 2 reads "columns 1 to 3".
    const QString columns = current.firstColumn == current.lastColumn
        ? QStringLiteral("Width of column %1:").arg(current.firstColumn + 1)
        : QStringLiteral("Width of columns %1 to %2:").arg(current.firstColumn + 1).arg(current.lastColumn + 1);
    sizes->addRow(columns, withUnit(width_, unit));
    sizes->addRow(QStringLiteral("Cell &padding:"), withUnit(padding_, unit));

    auto *borderBox = new QGroupBox(QStringLiteral("Borders of the selected cells"));
    borders_ = new QCheckBox(QStringLiteral("Show &borders"));
    borders_->setObjectName(QStringLiteral("chkBorders"));
    borders_->setChecked(current.borders);
    borderWidth_ = lengthBox(QStringLiteral("txtBorderWidth"), pointsText(current.borderWidth));
    // Set by hand because toggled reports later changes only; the connection below keeps the box
    // in step from then on.
    borderWidth_->setEnabled(current.borders);
    connect(borders_, &QCheckBox::toggled, borderWidth_, &QWidget::setEnabled);
    auto *borderForm = new QFormLayout(borderBox);
    borderForm->addRow(borders_);
    borderForm->addRow(QStringLiteral("&Width:"), withUnit(borderWidth_, QStringLiteral("pt")));

    auto *shadeBox = new QGroupBox(QStringLiteral("Background of the selected cells"));
    swatch_ = new QLabel;
    swatch_->setObjectName(QStringLiteral("lblBackground"));
    swatch_->setMinimumSize(48, 20);
    swatch_->setFrameShape(QFrame::Box);
    swatch_->setAutoFillBackground(true);
    auto *choose = new QPushButton(QStringLiteral("&Colour..."));
    choose->setObjectName(QStringLiteral("cmdBackground"));
    auto *none = new QPushButton(QStringLiteral("&None"));
    none->setObjectName(QStringLiteral("cmdNoBackground"));
    connect(choose, &QPushButton::clicked, this, &TableAttributesDialog::chooseBackground);
    connect(none, &QPushButton::clicked, this, [this] {
        // An invalid colour means no background, which is not the same as white.
        background_ = QColor();
        showBackground();
    });
    auto *shadeRow = new QHBoxLayout(shadeBox);
    shadeRow->addWidget(swatch_);
    shadeRow->addWidget(choose);
    shadeRow->addWidget(none);
    showBackground();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TableAttributesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sizes);
    layout->addWidget(borderBox);
    layout->addWidget(shadeBox);
    layout->addWidget(buttons);
    // Comes last, since the size hint is right only when the whole layout is in place.
    setFixedSize(sizeHint());
}

void TableAttributesDialog::chooseBackground()
{
    CommonDialog colour(this);
    colour.DialogTitle = QStringLiteral("Cell Background");
    colour.Color = background_.isValid() ? background_ : QColor(Qt::white);
    // Makes a cancelled dialog throw, which is how the catch below tells cancelling from choosing
    // the colour already set.
    colour.CancelError = true;
    try {
        colour.ShowColor();
    } catch (const ControlError &) {
        return; // cancelled: the colour stays
    }
    background_ = colour.Color;
    showBackground();
}

void TableAttributesDialog::showBackground()
{
    QPalette p = swatch_->palette();
    // No background and a chosen white are painted alike; the word "none" tells them apart.
    p.setColor(QPalette::Window, background_.isValid() ? background_ : QColor(Qt::white));
    swatch_->setPalette(p);
    swatch_->setText(background_.isValid() ? QString() : QStringLiteral("none"));
    swatch_->setAlignment(Qt::AlignCenter);
}

void TableAttributesDialog::accept()
{
    const LengthUnits &units = lengthUnits();
    // Edits go into a local copy, so an early return below keeps the dialog open and drops what
    // was read so far.
    TableAttributes a = initial_;
    unsigned changed = 0;
    const int column = std::clamp(initial_.firstColumn, 0, int(initial_.columnWidths.size()) - 1);
    const QString shownWidth = initial_.columnWidths.isEmpty() ? QString() : units.toText(initial_.columnWidths.at(column));
    // With columns of 1000, 2000 and 3000 twips selected, the box shows the 1000. Left alone, all
    // three keep their widths; once edited, all three get the new one.
    if (width_->text() != shownWidth) {
        int twips = 0;
        if (!readLengthBox(width_, kNarrowestColumn, kWidestLength, QStringLiteral("column width"), &twips))
            return;
        for (int c = initial_.firstColumn; c <= initial_.lastColumn && c < a.columnWidths.size(); ++c)
            a.columnWidths[c] = twips;
        changed |= TextControl::kWidths;
    }
    if (padding_->text() != units.toText(initial_.cellPadding)) {
        if (!readLengthBox(padding_, 0, kWidestPadding, QStringLiteral("cell padding"), &a.cellPadding))
            return;
        changed |= TextControl::kPadding;
    }
    if (borders_->isChecked() != initial_.borders || borderWidth_->text() != pointsText(initial_.borderWidth)) {
        a.borders = borders_->isChecked();
        // With borders off the width text is not read: whatever was typed there cannot hold up OK,
        // and the copy keeps its earlier width.
        if (a.borders) {
            const double points = pointsOf(borderWidth_->text());
            if (points < kThinnestBorder || points > kThickestBorder) {
                MsgBox(QStringLiteral("Please enter a border width between %1 and %2 pt")
                           .arg(kThinnestBorder)
                           .arg(kThickestBorder),
                       MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Invalid Value"));
                borderWidth_->setFocus();
                borderWidth_->selectAll();
                return;
            }
            a.borderWidth = qRound(points * kTwipsPerPoint);
        }
        changed |= TextControl::kBorders;
    }
    // Needs no check of its own, since background_ comes from the buttons and not from typed text.
    if (background_ != initial_.background) {
        a.background = background_;
        changed |= TextControl::kBackground;
    }
    result_ = a;
    changed_ = changed;
    QDialog::accept();
}

} // namespace platform
