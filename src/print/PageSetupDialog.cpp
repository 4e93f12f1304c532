/*
 * Builds a modeless dialog for a document's paper size and margins, and carries values between its
 * text boxes and the document. load() fills the boxes after construction; from then on their text
 * is the state that counts, parsed to twips afresh whenever it is needed. A text change runs
 * pageProblem(), which decides whether OK is offered, and finishing an edit of a paper box matches
 * the size against the named ones. accept() asks for the active document again and writes the
 * values to it.
 */
#include "print/PageSetupDialog.h"
#include "print/Units.h"
#include "platform/ControlError.h"
#include "platform/TextControl.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace print {
namespace {

// Adds one row of caption, box and unit label, and hands the unit label back through `unit` so
// that load() can set its text. The buddy link makes the & letter in the caption move the focus to
// the box.
QLineEdit *addBox(QGridLayout *grid, int row, const QString &caption, const char *name, QLabel *&unit,
                  int unitIndex)
{
    auto *box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    auto *label = new QLabel(caption);
    label->setBuddy(box);
    unit = new QLabel;
    unit->setObjectName(QStringLiteral("lblMeasurement(%1)").arg(unitIndex));
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(unit, row, 2);
    return box;
}

} // namespace

frmPageDlg::frmPageDlg(QWidget *mainWindow, ActiveDocument activeDocument)
    : QDialog(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                              | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      activeDocument_(std::move(activeDocument))
{
    setObjectName(QStringLiteral("frmPageDlg"));
    setWindowTitle(QStringLiteral("Page Setup"));
    // The dialog deletes itself when it is closed or accepted, so it must be created with new and
    // not used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto *paper = new QGroupBox(QStringLiteral("&Paper"));
    paper->setObjectName(QStringLiteral("frm3D(0)"));
    auto *paperGrid = new QGridLayout(paper);
    cboPaperSize = new QComboBox;
    cboPaperSize->setObjectName(QStringLiteral("cboPaperSize"));
    paperGrid->addWidget(cboPaperSize, 0, 0, 1, 3);
    txtPaperWidth = addBox(paperGrid, 1, QStringLiteral("&Width:"), "txtPaperWidth", lblMeasurement[0], 0);
    txtPaperHeight = addBox(paperGrid, 2, QStringLiteral("&Height:"), "txtPaperHeight", lblMeasurement[1], 1);

    auto *margins = new QGroupBox(QStringLiteral("Page Margins"));
    margins->setObjectName(QStringLiteral("frm3D(1)"));
    auto *marginGrid = new QGridLayout(margins);
    txtLeftMargin = addBox(marginGrid, 0, QStringLiteral("&Left:"), "txtLeftMargin", lblMeasurement[2], 2);
    txtTopMargin = addBox(marginGrid, 1, QStringLiteral("&Top:"), "txtTopMargin", lblMeasurement[3], 3);
    txtRightMargin = addBox(marginGrid, 2, QStringLiteral("&Right:"), "txtRightMargin", lblMeasurement[4], 4);
    txtBottomMargin = addBox(marginGrid, 3, QStringLiteral("&Bottom:"), "txtBottomMargin", lblMeasurement[5], 5);

    btnOK = new QPushButton(QStringLiteral("&OK"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch();

    auto *boxes = new QHBoxLayout;
    boxes->addWidget(paper);
    boxes->addWidget(margins);
    lblProblem = new QLabel;
    lblProblem->setObjectName(QStringLiteral("lblProblem"));
    lblProblem->setWordWrap(true);
    lblProblem->setStyleSheet(QStringLiteral("color: #b00000"));
    lblProblem->hide();
    auto *left = new QVBoxLayout;
    left->addLayout(boxes);
    left->addWidget(lblProblem);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(buttons);
    // Keeps the window at the size its layout asks for, so it grows and shrinks as lblProblem is
    // shown and hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnOK, &QPushButton::clicked, this, &frmPageDlg::accept);
    // Escape closes it too, as the cancel button does.
    connect(btnCancel, &QPushButton::clicked, this, &frmPageDlg::reject);
    // activated fires only for a choice the user makes, so setCurrentIndex() in
    // RecognisePaperSize() does not come back through here.
    connect(cboPaperSize, &QComboBox::activated, this, [this] { paperListClick(); });
    connect(txtPaperWidth, &QLineEdit::editingFinished, this, &frmPageDlg::RecognisePaperSize);
    connect(txtPaperHeight, &QLineEdit::editingFinished, this, &frmPageDlg::RecognisePaperSize);
    // textChanged fires for setText() too, so OK is judged again when load() or the paper list
    // fills the boxes.
    for (QLineEdit *box : {txtPaperWidth, txtPaperHeight, txtLeftMargin, txtTopMargin, txtRightMargin, txtBottomMargin})
        connect(box, &QLineEdit::textChanged, this, &frmPageDlg::updateOK);
}

void frmPageDlg::load()
{
    if (parentWidget())
        setWindowIcon(parentWidget()->windowIcon());
    for (QLabel *unit : lblMeasurement)
        unit->setText(tx::MeasurementUnit == 1 ? QStringLiteral("inch") : QStringLiteral("cm"));
    // Items go in table order because paperIndexFor() returns a table index that is used as the
    // row.
    for (const tx::PaperSize &paper : tx::kPaperSizes)
        cboPaperSize->addItem(QString::fromLatin1(paper.name));
    cboPaperSize->addItem(QString::fromLatin1(tx::kUserDefinedName));

    const platform::TextControl *doc = activeDocument_ ? activeDocument_() : nullptr;
    if (!doc)
        throw platform::ControlError(platform::kObjectNotSet, QStringLiteral("Object variable not set"));
    txtLeftMargin->setText(tx::Twips2DlgString(float(doc->PageMarginL())));
    txtTopMargin->setText(tx::Twips2DlgString(float(doc->PageMarginT())));
    txtRightMargin->setText(tx::Twips2DlgString(float(doc->PageMarginR())));
    txtBottomMargin->setText(tx::Twips2DlgString(float(doc->PageMarginB())));
    txtPaperWidth->setText(tx::Twips2DlgString(float(doc->PageWidth())));
    txtPaperHeight->setText(tx::Twips2DlgString(float(doc->PageHeight())));
    // setText() does not emit editingFinished, so the list has to be matched by a direct call,
    // once both paper boxes are filled.
    RecognisePaperSize();
}

// Runs after either paper box is edited. On a match paperListClick() rewrites both boxes with the
// exact named size, so a near miss snaps to it; otherwise the typed values stay.
void frmPageDlg::RecognisePaperSize()
{
    const std::int32_t height = tx::DlgString2Twips(txtPaperHeight->text());
    const std::int32_t width = tx::DlgString2Twips(txtPaperWidth->text());
    // Beyond 16 bits no named size can match.
    const int index = tx::fitsInt16(width) && tx::fitsInt16(height) ? tx::paperIndexFor(width, height)
                                                                   : tx::kUserDefinedPaper;
    cboPaperSize->setCurrentIndex(index);
    paperListClick();
}

// Copies the size of the chosen name into the boxes. A name with no row in the table leaves them
// as they are.
void frmPageDlg::paperListClick()
{
    const QString name = cboPaperSize->currentText();
    for (const tx::PaperSize &paper : tx::kPaperSizes) {
        if (name == QLatin1String(paper.name)) {
            txtPaperWidth->setText(tx::Twips2DlgString(float(paper.width)));
            txtPaperHeight->setText(tx::Twips2DlgString(float(paper.height)));
            return;
        }
    }
}

// Returns the first problem found, in the order width, height, margins, text room, so one message
// shows at a time. An empty or unreadable box parses as 0 and fails its check. In inches, a width
// of 8.5 with side margins of 1 leaves 12240 - 1440 - 1440 = 9360 twips for text, well above the
// 1440 needed.
QString frmPageDlg::pageProblem() const
{
    // The page must fit the 16 bits it is kept in, and leave text room: at
    // least two inches of paper and an inch of text across and down, as
    // the page view and the PDF writer need.
    constexpr qint64 kLeastPaper = 2 * 1440;
    constexpr qint64 kLeastText = 1440;
    // These are 64 bits wide because a huge entry is clamped to the 32-bit limit, and doubling it
    // or subtracting from it could overflow there.
    const qint64 w = tx::DlgString2Twips(txtPaperWidth->text());
    const qint64 h = tx::DlgString2Twips(txtPaperHeight->text());
    const qint64 l = tx::DlgString2Twips(txtLeftMargin->text());
    const qint64 t = tx::DlgString2Twips(txtTopMargin->text());
    const qint64 r = tx::DlgString2Twips(txtRightMargin->text());
    const qint64 b = tx::DlgString2Twips(txtBottomMargin->text());
    // The largest width that passes is 16383 twips: 11.37 inches is 16373, while 11.38 is 16387,
    // which doubles to 32774.
    if (w < kLeastPaper || 2 * w >= 32767)
        return QStringLiteral("Width: the paper must be from 2 to 11.37 inches wide.");
    if (h < kLeastPaper || h > 32767)
        return QStringLiteral("Height: the paper must be from 2 to 22.75 inches tall.");
    const struct {
        qint64 value;
        const char *name;
    } margins[] = {{l, "Left"}, {t, "Top"}, {r, "Right"}, {b, "Bottom"}};
    // Checked before the sums below, so that a negative margin cannot add to the text room.
    for (const auto &margin : margins) {
        if (margin.value <= 0)
            return QStringLiteral("%1: a margin must be more than 0.").arg(QLatin1String(margin.name));
    }
    if (w - l - r < kLeastText)
        return QStringLiteral("Left and Right: the margins must leave at least an inch of the paper's width for text.");
    if (h - t - b < kLeastText)
        return QStringLiteral("Top and Bottom: the margins must leave at least an inch of the paper's height for text.");
    return QString();
}

bool frmPageDlg::PageValuesValid() const
{
    return pageProblem().isEmpty();
}

void frmPageDlg::updateOK()
{
    const QString problem = pageProblem();
    btnOK->setEnabled(problem.isEmpty());
    lblProblem->setText(problem);
    lblProblem->setVisible(!problem.isEmpty());
}

void frmPageDlg::accept()
{
    // The document active now takes the values; with none, nothing does.
    if (platform::TextControl *doc = activeDocument_ ? activeDocument_() : nullptr) {
        // Valid values fit the 16 bits the page keeps.
        const auto twips = [](const QLineEdit *box) { return int(tx::DlgString2Twips(box->text())); };
        // Each value is written on its own, so one that fails does not stop the rest.
        platform::skipOnFailure([&] { doc->SetPageMarginL(twips(txtLeftMargin)); });
        platform::skipOnFailure([&] { doc->SetPageMarginT(twips(txtTopMargin)); });
        platform::skipOnFailure([&] { doc->SetPageMarginR(twips(txtRightMargin)); });
        platform::skipOnFailure([&] { doc->SetPageMarginB(twips(txtBottomMargin)); });
        platform::skipOnFailure([&] { doc->SetPageWidth(twips(txtPaperWidth)); });
        platform::skipOnFailure([&] { doc->SetPageHeight(twips(txtPaperHeight)); });
    }
    // The dialog closes even when there was no document or a value could not be written.
    QDialog::accept();
}

} // namespace print
