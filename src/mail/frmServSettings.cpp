/*
 * Builds a fixed-size dialog with one visible check box and two buttons, and moves mail settings
 * between the settings store and its controls. The constructor creates the controls first and then
 * runs load(), which fills them from the store or from defaults. cmdOK_Click() writes the same
 * keys back from the controls, so the hidden controls carry their values from one step to the
 * other. Cancel and Escape go through reject() and write nothing.
 */
#include "mail/frmServSettings.h"
#include "platform/SettingsStore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mail {

namespace {

// The stored form of a flag. load() compares with exactly "Yes", so both must change together.
QString yesNo(bool on)
{
    return on ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace

frmServSettings::frmServSettings(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmServSettings"));
    setWindowTitle(QStringLiteral("E Mail Settings"));
    // A fixed dialog border, no minimise or maximise button, no task bar entry.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    chkAttFont = new QCheckBox(QStringLiteral("Attach &Font With Mail"), this);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    Command1 = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmServSettings::cmdOK_Click);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject); // Escape runs it too

    chkFontInfo = new QCheckBox(this);
    optMAPI = new QRadioButton(this);
    optWinsock = new QRadioButton(this);
    // The group makes the pair exclusive: checking one button unchecks the other, so cmdOK_Click()
    // can derive USEIE from optMAPI alone.
    auto *pair = new QButtonGroup(this);
    pair->addButton(optMAPI);
    pair->addButton(optWinsock);
    txtInServ = new QLineEdit(this);
    txtOutServ = new QLineEdit(this);
    TxtUserID = new QLineEdit(this);
    // These are children of the dialog but in no layout; unless hidden they would appear with it,
    // on top of the laid-out controls.
    for (QWidget *hidden : {static_cast<QWidget *>(chkFontInfo), static_cast<QWidget *>(optMAPI),
                            static_cast<QWidget *>(optWinsock), static_cast<QWidget *>(txtInServ),
                            static_cast<QWidget *>(txtOutServ), static_cast<QWidget *>(TxtUserID)})
        hidden->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(chkAttFont);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(Command1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Comes last because load() writes to the controls created above.
    load();
}

// A missing key takes its default. A flag with any value other than "Yes", even "yes", loads as
// off and is stored as "No" on the next OK.
void frmServSettings::load()
{
    const platform::SettingsStore settings;
    const QString server = QString::fromLatin1(kDefaultServer);
    txtInServ->setText(settings.GetSetting(QStringLiteral("InServ"), server));
    txtOutServ->setText(settings.GetSetting(QStringLiteral("OutServ"), server));
    TxtUserID->setText(settings.GetSetting(QStringLiteral("UserID"), QStringLiteral("xyz")));
    chkFontInfo->setChecked(settings.GetSetting(QStringLiteral("FntInfo"), QStringLiteral("Yes")) == QLatin1String("Yes"));
    chkAttFont->setChecked(settings.GetSetting(QStringLiteral("AttachFnt"), QStringLiteral("Yes")) == QLatin1String("Yes"));
    const bool mapi = settings.GetSetting(QStringLiteral("USEIE"), QStringLiteral("Yes")) == QLatin1String("Yes");
    optMAPI->setChecked(mapi);
    optWinsock->setChecked(!mapi);
}

// Writes all six values, hidden ones included, so the first OK also stores the defaults that
// load() filled in for missing keys.
void frmServSettings::cmdOK_Click()
{
    platform::SettingsStore settings;
    settings.SaveSetting(QStringLiteral("InServ"), txtInServ->text());
    settings.SaveSetting(QStringLiteral("OutServ"), txtOutServ->text());
    settings.SaveSetting(QStringLiteral("UserID"), TxtUserID->text());
    settings.SaveSetting(QStringLiteral("FntInfo"), yesNo(chkFontInfo->checkState() != Qt::Unchecked));
    settings.SaveSetting(QStringLiteral("AttachFnt"), yesNo(chkAttFont->checkState() != Qt::Unchecked));
    settings.SaveSetting(QStringLiteral("USEIE"), yesNo(optMAPI->isChecked()));
    accept();
}

} // namespace mail
