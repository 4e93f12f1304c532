#pragma once
// frmCustomTable: asks for a table's columns and rows (1 to 50 each) and
// inserts it at the caret of the document it was opened for.
#include <QDialog>
#include <QPointer>

class QLineEdit;

namespace platform {
class TextControl;
}

namespace dialogs {

class frmCustomTable : public QDialog {
    Q_OBJECT
public:
    frmCustomTable(platform::TextControl *document, QWidget *owner);

    QLineEdit *txtCol;
    QLineEdit *txtRow;

    // The count a box holds: the number at its start, as its whole part
    // ("2.5" is 2, "1." is 1), or 0 when it is outside 1 to 50 or no number.
    static int countOf(const QString &text);

private:
    void okClicked();
    // The count in `box`; 0 after telling the user and selecting the box's text.
    int checkedCount(QLineEdit *box);

    QPointer<platform::TextControl> document_;
};

} // namespace dialogs
