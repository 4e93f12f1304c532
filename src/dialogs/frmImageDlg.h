#pragma once
// frmImageDlg: the image attributes of the document it was opened for: the
// two display options and, with an object selected, its four distances from
// the text (borders), in the measurement unit.
#include <QDialog>
#include <QPointer>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace platform {
class TextControl;
}

namespace dialogs {

class frmImageDlg : public QDialog {
    Q_OBJECT
public:
    frmImageDlg(platform::TextControl *document, QWidget *owner);

    QCheckBox *chkFastDisplay;
    QCheckBox *chkSaveAsData;
    QLineEdit *txtLeftBorder, *txtTopBorder, *txtRightBorder, *txtBottomBorder;

private:
    void okClicked();

    QPointer<platform::TextControl> document_;
    bool objectSelected_ = false;
    std::array<QLineEdit *, 4> borders_{};
};

} // namespace dialogs
