/*
 * Builds a small dialog with two count boxes and inserts a table of that size into a text control.
 * OK passes each box through checkedCount, which relies on countOf to turn text into a number and
 * uses 0 to mean invalid. The insertion happens just when both counts pass; otherwise the dialog
 * stays open for a correction.
 */
#include "dialogs/frmCustomTable.h"

#include "platform/ControlError.h"
#include "platform/Messages.h"
#include "platform/TextControl.h"
#include "print/Units.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace dialogs {
namespace {

constexpr int kFewest = 1;
constexpr int kMost = 50;

} // namespace

frmCustomTable::frmCustomTable(platform::TextControl *document, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      document_(document)
{
    setObjectName(QStringLiteral("frmCustomTable"));
    setWindowTitle(QStringLiteral("Create Custom Table"));
    if (owner)
        setWindowIcon(owner->windowIcon());

    auto *lblText = new QLabel(QStringLiteral("Enter table specification and click OK to proceed or click Cancel to exit."));
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setWordWrap(true);
    txtCol = new QLineEdit(QStringLiteral("2"));
    txtCol->setObjectName(QStringLiteral("txtCol"));
    // Two characters are enough for the largest count, 50.
    txtCol->setMaxLength(2);
    txtRow = new QLineEdit(QStringLiteral("2"));
    txtRow->setObjectName(QStringLiteral("txtRow"));
    txtRow->setMaxLength(2);
    auto *boxes = new QFormLayout;
    auto *columns = new QLabel(QStringLiteral("&Columns:"));
    columns->setBuddy(txtCol);
    auto *rows = new QLabel(QStringLiteral("&Rows:"));
    rows->setBuddy(txtRow);
    boxes->addRow(columns, txtCol);
    boxes->addRow(rows, txtRow);

    auto *command2 = new QPushButton(QStringLiteral("&OK"));
    command2->setObjectName(QStringLiteral("Command2"));
    command2->setDefault(true);
    auto *command1 = new QPushButton(QStringLiteral("&Cancel"));
    command1->setObjectName(QStringLiteral("Command1"));
    connect(command2, &QPushButton::clicked, this, &frmCustomTable::okClicked);
    connect(command1, &QPushButton::clicked, this, &QDialog::reject); // Escape does the same
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(command2);
    buttons->addWidget(command1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblText);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    // Comes after the layouts are filled, because the size hint is computed from their contents.
    setFixedSize(sizeHint());
}

int frmCustomTable::countOf(const QString &text)
{
    QString copy = text;
    const double value = tx::DlgStringValue(copy);
    // The range is tested before rounding down, so "0.5" and a value of 50.5 are both refused,
    // although the latter would round to 50. Writing the test as a negated "in range" also refuses
    // NaN, for which both comparisons are false.
    if (!(value >= kFewest && value <= kMost))
        return 0;
    return int(std::floor(value));
}

int frmCustomTable::checkedCount(QLineEdit *box)
{
    const int count = countOf(box->text());
    if (count != 0)
        return count;
    platform::MsgBox(QStringLiteral("Please enter a value between 1 and 50"), platform::MsgButtons::OK,
                     platform::MsgIcon::Exclamation, QStringLiteral("Invalid Value"));
    // Focus and selection let the next keystroke replace the refused text.
    box->setFocus();
    box->selectAll();
    return 0;
}

void frmCustomTable::okClicked()
{
    // Columns are checked first and a failure returns at once, so one click shows at most one
    // message.
    const int columns = checkedCount(txtCol);
    if (columns == 0)
        return;
    const int rows = checkedCount(txtRow);
    if (rows == 0)
        return;
    // The QPointer is null once the document has been destroyed. In that case, and also when the
    // insertion fails, the dialog still closes as accepted.
    if (document_)
        platform::skipOnFailure([&] { document_->TableInsert(rows, columns, -1); });
    accept();
}

} // namespace dialogs
