#pragma once
// frmPageDlg: the page setup dialog. It shows the active document's paper
// and margins in the unit in force, offers the named paper sizes, and on OK
// writes the six values to the document active then. Not modal.
#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class TextControl;
}

namespace print {

class frmPageDlg : public QDialog {
    Q_OBJECT
public:
    using ActiveDocument = std::function<platform::TextControl *()>;

    frmPageDlg(QWidget *mainWindow, ActiveDocument activeDocument);
    // Fills the dialog from the active document; with none, fails with 91
    // and the dialog is not to be shown.
    void load();

    // The list index of the paper the two boxes hold, chosen in the list
    // (with the list's click): a named size within 4 twips, else "User
    // Defined". Sizes beyond 16 bits are "User Defined".
    void RecognisePaperSize();
    // Whether the six boxes hold a page the document can take.
    bool PageValuesValid() const;
    // Why they do not, naming the box: shown under the boxes while OK is
    // not offered. Empty when they do.
    QString pageProblem() const;

    QComboBox *cboPaperSize;
    QLineEdit *txtPaperWidth, *txtPaperHeight;
    QLineEdit *txtLeftMargin, *txtTopMargin, *txtRightMargin, *txtBottomMargin;
    QLabel *lblMeasurement[6];
    QPushButton *btnOK, *btnCancel;
    QLabel *lblProblem;

private:
    void paperListClick();
    void updateOK();
    void accept() override;

    ActiveDocument activeDocument_;
};

} // namespace print
