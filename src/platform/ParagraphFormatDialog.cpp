/*
 * Builds a form from a set of paragraph attributes and turns the edits back into a new set plus a
 * mask of the fields that changed. The constructor fills the controls from the current values, and
 * accept compares the controls with those same values, so both must work out the starting text
 * alike, down to the 240 twips shown when no line height applies. Lengths pass through readLength,
 * which leaves untouched boxes unread. The first refused value ends accept early, with the dialog
 * still open and the earlier result in place.
 */
#include "platform/ParagraphFormatDialog.h"

#include "platform/Messages.h"
#include "platform/ModalDialog.h"

#include <QCheckBox>
#include <QComboBox>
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

constexpr int kLongest = 31680; // 22 inches
constexpr int kThinnestLine = 20; // one point

// Alignment in the order of the control's codes: 0 left, 1 right, 2 centre, 3 justify.
constexpr const char *kAlignments[] = {"Left", "Right", "Centre", "Justify"};
// Line spacing in the order of ParagraphAttributes::LineSpacing.
constexpr const char *kSpacings[] = {"Single", "1.5 Lines", "Double", "Exactly", "At Least"};

QLineEdit *lengthBox(const QString &name, int twips)
{
    auto *box = new QLineEdit(lengthUnits().toText(twips));
    box->setObjectName(name);
    box->setMaxLength(12);
    return box;
}

// The row comes back without a parent; the form layout it is added to gives it one, and the box
// and its unit label go with it.
QWidget *withUnit(QWidget *box)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    layout->addWidget(new QLabel(lengthUnits().label()));
    return row;
}

// Takes an int so that both a LineSpacing value and a bare combo box index can be tested; this
// works because the list follows the enum's order.
bool needsHeight(int spacing)
{
    return spacing == ParagraphAttributes::Exactly || spacing == ParagraphAttributes::AtLeast;
}

} // namespace

ParagraphFormatDialog::ParagraphFormatDialog(const ParagraphAttributes &current, QWidget *parent)
    : QDialog(parent), initial_(current), result_(current)
{
    setObjectName(QStringLiteral("ParagraphFormatDialog"));
    setWindowTitle(QStringLiteral("Paragraph"));

    alignment_ = new QComboBox;
    alignment_->setObjectName(QStringLiteral("cboAlignment"));
    for (const char *a : kAlignments)
        alignment_->addItem(QString::fromLatin1(a));
    alignment_->setCurrentIndex(std::clamp(current.alignment, 0, 3));
    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Ali&gnment:"), alignment_);

    auto *indents = new QGroupBox(QStringLiteral("Indents"));
    left_ = lengthBox(QStringLiteral("txtLeftIndent"), current.leftIndent);
    right_ = lengthBox(QStringLiteral("txtRightIndent"), current.rightIndent);
    first_ = lengthBox(QStringLiteral("txtFirstIndent"), current.firstIndent);
    auto *indentForm = new QFormLayout(indents);
    indentForm->addRow(QStringLiteral("&Left:"), withUnit(left_));
    indentForm->addRow(QStringLiteral("&Right:"), withUnit(right_));
    indentForm->addRow(QStringLiteral("&First line:"), withUnit(first_));

    auto *spacing = new QGroupBox(QStringLiteral("Spacing"));
    before_ = lengthBox(QStringLiteral("txtSpaceBefore"), current.spaceBefore);
    after_ = lengthBox(QStringLiteral("txtSpaceAfter"), current.spaceAfter);
    lineSpacing_ = new QComboBox;
    lineSpacing_->setObjectName(QStringLiteral("cboLineSpacing"));
    for (const char *s : kSpacings)
        lineSpacing_->addItem(QString::fromLatin1(s));
    lineSpacing_->setCurrentIndex(int(current.lineSpacing));
    // Spacings that take no height show 240 twips, which at 20 to the point is 12 points. accept
    // repeats this choice to tell whether the box was edited.
    lineHeight_ = lengthBox(QStringLiteral("txtLineHeight"), needsHeight(current.lineSpacing) ? current.lineHeight : 240);
    // The signal connected below fires only on later changes, so the starting state is set by
    // hand.
    lineHeight_->setEnabled(needsHeight(current.lineSpacing));
    connect(lineSpacing_, &QComboBox::currentIndexChanged, this,
            [this](int index) { lineHeight_->setEnabled(needsHeight(index)); });
    auto *spacingForm = new QFormLayout(spacing);
    spacingForm->addRow(QStringLiteral("&Before:"), withUnit(before_));
    spacingForm->addRow(QStringLiteral("&After:"), withUnit(after_));
    spacingForm->addRow(QStringLiteral("Line &spacing:"), lineSpacing_);
    spacingForm->addRow(QStringLiteral("A&t:"), withUnit(lineHeight_));

    keep_ = new QCheckBox(QStringLiteral("&Keep lines together"));
    keep_->setObjectName(QStringLiteral("chkKeepTogether"));
    keep_->setChecked(current.keepTogether);
    pageBreak_ = new QCheckBox(QStringLiteral("&Page break before"));
    pageBreak_->setObjectName(QStringLiteral("chkPageBreakBefore"));
    pageBreak_->setChecked(current.pageBreakBefore);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &ParagraphFormatDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(indents);
    layout->addWidget(spacing);
    layout->addWidget(keep_);
    layout->addWidget(pageBreak_);
    layout->addWidget(buttons);
    // Comes last because the size hint counts only what the layout already holds.
    setFixedSize(sizeHint());
}

// Compares text, not twips: a stored length that the unit can only show rounded would otherwise
// come back altered from a box nobody touched. For an unchanged box the call succeeds without
// range checking and leaves `twips` as the caller set it. `changed` is set even when the reading
// then fails.
bool ParagraphFormatDialog::readLength(QLineEdit *box, int shown, int least, int most, const QString &what,
                                       int *twips, bool *changed)
{
    *changed = box->text() != lengthUnits().toText(shown);
    return !*changed || readLengthBox(box, least, most, what, twips);
}

void ParagraphFormatDialog::accept()
{
    // Starts from the initial values, so fields the user left alone keep them in the result.
    ParagraphAttributes a = initial_;
    unsigned changed = 0;
    bool did = false;
    if (alignment_->currentIndex() != initial_.alignment) {
        a.alignment = alignment_->currentIndex();
        changed |= ParagraphAttributes::kAlignment;
    }
    // Each row ties a box to its field, its lower limit and its change bit. The member pointer
    // lets one loop read the old value from initial_ and write the new one to `a`. Only the first
    // line indent may be negative, which makes a hanging indent.
    const struct {
        QLineEdit *box;
        int ParagraphAttributes::*field;
        int least;
        const char *what;
        unsigned bit;
    } lengths[] = {
        {left_, &ParagraphAttributes::leftIndent, 0, "left indent", ParagraphAttributes::kLeftIndent},
        {right_, &ParagraphAttributes::rightIndent, 0, "right indent", ParagraphAttributes::kRightIndent},
        {first_, &ParagraphAttributes::firstIndent, -kLongest, "first line indent", ParagraphAttributes::kFirstIndent},
        {before_, &ParagraphAttributes::spaceBefore, 0, "space before", ParagraphAttributes::kSpaceBefore},
        {after_, &ParagraphAttributes::spaceAfter, 0, "space after", ParagraphAttributes::kSpaceAfter},
    };
    for (const auto &l : lengths) {
        if (!readLength(l.box, initial_.*l.field, l.least, kLongest, QString::fromLatin1(l.what), &(a.*l.field), &did))
            return;
        if (did)
            changed |= l.bit;
    }
    // Needs both indents, so it waits until the loop has read them. A left indent of 720 with a
    // first line of -720 gives 0 and passes; -721 gives -1 and is refused, with the focus put back
    // in the first line box.
    if (a.leftIndent + a.firstIndent < 0) {
        // A hanging first line cannot start left of the text area.
        MsgBox(QStringLiteral("The first line cannot start before the left margin"), MsgButtons::OK,
               MsgIcon::Exclamation, QStringLiteral("Invalid Value"));
        first_->setFocus();
        first_->selectAll();
        return;
    }
    const auto spacing = ParagraphAttributes::LineSpacing(lineSpacing_->currentIndex());
    const int shownHeight = needsHeight(initial_.lineSpacing) ? initial_.lineHeight : 240;
    int height = shownHeight;
    // The height is read only for Exactly and At Least, so leftover text in the disabled box
    // cannot block OK.
    if (needsHeight(spacing)
        && !readLength(lineHeight_, shownHeight, kThinnestLine, kLongest, QStringLiteral("line height"), &height, &did))
        return;
    // Kind and height share one change bit. Going from Single to Exactly with the box untouched
    // stores 240; going from Exactly to Double stores 0; staying at Exactly with the same height
    // sets nothing.
    if (spacing != initial_.lineSpacing || (needsHeight(spacing) && height != initial_.lineHeight)) {
        a.lineSpacing = spacing;
        a.lineHeight = needsHeight(spacing) ? height : 0;
        changed |= ParagraphAttributes::kLineSpacing;
    }
    if (keep_->isChecked() != initial_.keepTogether) {
        a.keepTogether = keep_->isChecked();
        changed |= ParagraphAttributes::kKeepTogether;
    }
    if (pageBreak_->isChecked() != initial_.pageBreakBefore) {
        a.pageBreakBefore = pageBreak_->isChecked();
        changed |= ParagraphAttributes::kPageBreakBefore;
    }
    // Reached only when every check has passed, so the result and its mask are always replaced
    // together.
    result_ = a;
    changed_ = changed;
    QDialog::accept();
}

} // namespace platform
