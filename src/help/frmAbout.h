#pragma once
// The about box: the product picture, the version and the tagline, and one
// button that is both the default and the cancel button.
#include <QDialog>

class QLabel;
class QPushButton;

namespace help {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *owner);

    QLabel *lblVersion = nullptr;
    QLabel *lblTagline = nullptr;
    QPushButton *cmdOK = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace help
