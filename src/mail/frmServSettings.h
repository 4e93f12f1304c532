#pragma once
// The mail settings dialog: whether the Tamil font travels with the mail.
// Five more values live in controls that are never shown; the dialog loads
// them and writes them back as they were.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class SettingsStore;
}

namespace mail {

class frmServSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmServSettings(QWidget *parent = nullptr);

    QCheckBox *chkAttFont;
    QPushButton *cmdOK;
    QPushButton *Command1;
    // Never shown.
    QCheckBox *chkFontInfo;
    QRadioButton *optMAPI, *optWinsock;
    QLineEdit *txtInServ, *txtOutServ, *TxtUserID;

private:
    void load();
    void cmdOK_Click();
};

// The default of InServ and OutServ; nothing connects to it.
inline constexpr char kDefaultServer[] = "localhost";

} // namespace mail
