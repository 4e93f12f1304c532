#pragma once
// The text control's own table attribute dialog: the width of the selected
// columns, the cell padding, the borders and background of the selected
// cells. Lengths show in the program's unit (lengthUnits), border widths in
// points. Only what the user changed is applied.
#include "platform/TextControl.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace platform {

class TableAttributesDialog : public QDialog {
    Q_OBJECT
public:
    TableAttributesDialog(const TableAttributes &current, QWidget *parent = nullptr);

    // After OK: the attributes, and which of them (TextControl::TableAttributeField) changed.
    const TableAttributes &attributes() const { return result_; }
    unsigned changedFields() const { return changed_; }

private:
    void chooseBackground();
    void showBackground();
    void accept() override;
    // The box's value, or false after telling the user its range.

    TableAttributes initial_;
    TableAttributes result_;
    unsigned changed_ = 0;
    QColor background_;
    QLineEdit *width_;
    QLineEdit *padding_;
    QCheckBox *borders_;
    QLineEdit *borderWidth_;
    QLabel *swatch_;
};

} // namespace platform
