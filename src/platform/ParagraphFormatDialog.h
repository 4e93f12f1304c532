#pragma once
// The text control's own paragraph dialog: alignment, indents, spacing
// before and after, line spacing, keeping lines together and a page break
// before. Lengths show in the program's unit (lengthUnits). Only what the
// user changed is applied, so paragraphs of mixed formats keep the rest.
#include "platform/TextControl.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace platform {

class ParagraphFormatDialog : public QDialog {
    Q_OBJECT
public:
    ParagraphFormatDialog(const ParagraphAttributes &current, QWidget *parent = nullptr);

    // After OK: the attributes and which of them (ParagraphAttributes::Field) changed.
    const ParagraphAttributes &attributes() const { return result_; }
    unsigned changedFields() const { return changed_; }

private:
    void accept() override;
    // A changed length box read into `twips`; false after telling the user its range.
    bool readLength(QLineEdit *box, int shown, int least, int most, const QString &what, int *twips,
                    bool *changed);

    ParagraphAttributes initial_;
    ParagraphAttributes result_;
    unsigned changed_ = 0;
    QComboBox *alignment_;
    QLineEdit *left_, *right_, *first_, *before_, *after_, *lineHeight_;
    QComboBox *lineSpacing_;
    QCheckBox *keep_, *pageBreak_;
};

} // namespace platform
