/*
 * Shows and edits two display options of a text control and the four border distances of its
 * selected object. The constructor reads the current values, and whether an object is selected
 * then decides if the border boxes can be used. OK writes the borders first, one side at a time,
 * and goes on to the options just when all four succeed. A refused border leaves the dialog open
 * with the options unwritten.
 */
#include "dialogs/frmImageDlg.h"

#include "platform/ControlError.h"
#include "platform/Messages.h"
#include "platform/TextControl.h"
#include "print/Units.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {
namespace {

// The border boxes in the order the control numbers the sides from 1.
constexpr const char *kBoxNames[] = {"txtLeftBorder", "txtTopBorder", "txtRightBorder", "txtBottomBorder"};
// Runs parallel to kBoxNames: one index picks the name and the caption of the same side, so both
// arrays must keep the same order.
constexpr const char *kCaptions[] = {"&Left:", "&Top:", "&Right:", "&Bottom:"};

} // namespace

frmImageDlg::frmImageDlg(platform::TextControl *document, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      document_(document)
{
    setObjectName(QStringLiteral("frmImageDlg"));
    setWindowTitle(QStringLiteral("Image Attributes"));
    if (owner)
        setWindowIcon(owner->windowIcon());

    auto *options = new QGroupBox(QStringLiteral("Options"));
    options->setObjectName(QStringLiteral("frm3D(2)"));
    chkFastDisplay = new QCheckBox(QStringLiteral("&Fast Display"));
    chkFastDisplay->setObjectName(QStringLiteral("chkFastDisplay"));
    chkSaveAsData = new QCheckBox(QStringLiteral("&Save As Data"));
    chkSaveAsData->setObjectName(QStringLiteral("chkSaveAsData"));
    auto *optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(chkFastDisplay);
    optionsLayout->addWidget(chkSaveAsData);

    auto *frame = new QGroupBox(QStringLiteral("Image Borders"));
    frame->setObjectName(QStringLiteral("frm3D(1)"));
    auto *grid = new QGridLayout(frame);
    // Taken once, when the dialog is built; okClicked relies on this stored answer and does not
    // ask the document again.
    objectSelected_ = document_ && document_->ObjectSelected();
    for (int side = 0; side < 4; ++side) {
        auto *box = new QLineEdit;
        box->setObjectName(QString::fromLatin1(kBoxNames[side]));
        auto *caption = new QLabel(QString::fromLatin1(kCaptions[side]));
        caption->setObjectName(QStringLiteral("lblBorder(%1)").arg(side));
        caption->setBuddy(box);
        auto *unit = new QLabel(tx::unitLabel());
        unit->setObjectName(QStringLiteral("lblMeasurement(%1)").arg(side));
        grid->addWidget(caption, side, 0);
        grid->addWidget(box, side, 1);
        grid->addWidget(unit, side, 2);
        // The index is the side number less one: borders_[0] is side 1, left, and borders_[3] is
        // side 4, bottom. okClicked uses the same offset when it writes.
        borders_[std::size_t(side)] = box;
        if (objectSelected_) {
            // If the distance can't be read, the box stays empty but enabled, and the other sides
            // are still filled.
            platform::skipOnFailure(
                [&] { box->setText(tx::Twips2DlgString(float(document_->ObjectDistance(side + 1)))); });
        } else {
            // No object: nothing to show or change, and the boxes stay empty.
            box->setEnabled(false);
            caption->setEnabled(false);
            unit->setEnabled(false);
        }
    }
    frame->setEnabled(objectSelected_);
    txtLeftBorder = borders_[0];
    txtTopBorder = borders_[1];
    txtRightBorder = borders_[2];
    txtBottomBorder = borders_[3];

    if (document_) {
        // Just the value 1 counts as on; anything else shows an unchecked box.
        chkFastDisplay->setChecked(document_->FastDisplay() == 1);
        chkSaveAsData->setChecked(document_->SaveAsData() == 1);
    }

    auto *btnOK = new QPushButton(QStringLiteral("OK"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    auto *btnCancel = new QPushButton(QStringLiteral("Cancel"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &frmImageDlg::okClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(options);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());
}

void frmImageDlg::okClicked()
{
    // The document can be destroyed while the dialog is open, which clears the QPointer. There is
    // then nothing to write to, so OK ends like Cancel.
    if (!document_) {
        reject();
        return;
    }
    if (objectSelected_) {
        for (int side = 0; side < 4; ++side) {
            const std::int32_t twips = tx::DlgString2Twips(borders_[std::size_t(side)]->text());
            // Borders written before a failing one stay written.
            const bool written = tx::fitsInt16(twips)
                && platform::skipOnFailure([&] { document_->SetObjectDistance(side + 1, int(twips)); });
            if (!written) {
                platform::MsgBox(QStringLiteral("Invalid image border size"), platform::MsgButtons::OK);
                // Returning without accept() keeps the dialog open, so the user can correct the
                // value and press OK again.
                return;
            }
        }
    }
    // Each option is written under its own guard, so a failure in the first does not stop the
    // second, and neither keeps the dialog from closing.
    platform::skipOnFailure([&] { document_->SetFastDisplay(chkFastDisplay->isChecked() ? 1 : 0); });
    platform::skipOnFailure([&] { document_->SetSaveAsData(chkSaveAsData->isChecked() ? 1 : 0); });
    accept();
}

} // namespace dialogs
