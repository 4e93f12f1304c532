/*
 * Decides how a message will travel and gathers what that needs. signOn takes the submission
 * program if it is available; otherwise it loads the SMTP account, looks for its password in the
 * keyring, and shows SignOnDialog when either is lacking. An account the user enters is checked
 * and then saved, while its password only travels back in the Session, for the caller to store
 * after the server accepts it.
 */
#include "mail/SignOn.h"
#include "mail/transport/Keyring.h"
#include "mail/transport/SendmailTransport.h"
#include "platform/Messages.h"
#include "platform/SettingsStore.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace mail {

namespace {

// The static sits inside a function so that it is built on first use; it stays empty until
// setResponder fills it.
SignOnDialog::Responder &responder()
{
    static SignOnDialog::Responder r;
    return r;
}

} // namespace

SignOnDialog::SignOnDialog(const SignOnRequest &request, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Sign On"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *form = new QFormLayout(this);
    txtFrom = new QLineEdit(request.account.from, this);
    txtServer = new QLineEdit(request.account.smtp.server, this);
    spnPort = new QSpinBox(this);
    // The spin box clamps to this range, so a stored port of 70000 is shown as 65535.
    spnPort->setRange(1, 65535);
    spnPort->setValue(request.account.smtp.port);
    cboSecurity = new QComboBox(this);
    cboSecurity->addItem(QStringLiteral("STARTTLS"));
    cboSecurity->addItem(QStringLiteral("TLS"));
    // Set before the signal below is connected, so opening the dialog leaves a stored port alone,
    // even 465 with STARTTLS.
    cboSecurity->setCurrentIndex(request.account.smtp.security == transport::Security::Tls ? 1 : 0);
    // The usual port follows the security chosen.
    connect(cboSecurity, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Only the two usual ports are swapped: choosing TLS turns 587 into 465, while a port such
        // as 2525 stays as entered.
        if (spnPort->value() == 587 || spnPort->value() == 465)
            spnPort->setValue(index == 1 ? 465 : 587);
    });
    txtUser = new QLineEdit(request.account.smtp.user, this);
    txtPassword = new QLineEdit(request.password, this);
    txtPassword->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("&Your address:"), txtFrom);
    form->addRow(QStringLiteral("&Mail server:"), txtServer);
    form->addRow(QStringLiteral("P&ort:"), spnPort);
    form->addRow(QStringLiteral("&Security:"), cboSecurity);
    form->addRow(QStringLiteral("&User name:"), txtUser);
    form->addRow(QStringLiteral("&Password:"), txtPassword);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    (txtServer->text().isEmpty() ? txtFrom : txtPassword)->setFocus();
}

SignOnRequest SignOnDialog::entered() const
{
    SignOnRequest r;
    r.account.from = txtFrom->text().trimmed();
    r.account.smtp.server = txtServer->text().trimmed();
    r.account.smtp.port = spnPort->value();
    r.account.smtp.security = cboSecurity->currentIndex() == 1 ? transport::Security::Tls : transport::Security::StartTls;
    r.account.smtp.user = txtUser->text().trimmed();
    // Not trimmed like the text fields above, since blanks can be part of a password.
    r.password = txtPassword->text();
    return r;
}

bool SignOnDialog::ask(QWidget *owner, SignOnRequest &request)
{
    // A responder replaces the dialog entirely: it edits the request itself, and its answer stands
    // for OK or Cancel.
    if (responder())
        return responder()(request);
    SignOnDialog dialog(request, owner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog has no field for caFile, so entered() returns it empty. Without carrying it over,
    // this send would lose the extra certificate.
    const QString caFile = request.account.smtp.caFile;
    request = dialog.entered();
    request.account.smtp.caFile = caFile;
    return true;
}

void SignOnDialog::setResponder(Responder r)
{
    responder() = std::move(r);
}

std::optional<Session> signOn(QWidget *owner, platform::SettingsStore &settings)
{
    const QString program = sendmailProgram(settings);
    // This route needs no account or password, so session.typed stays empty and nothing reaches
    // the keyring afterwards.
    if (transport::SendmailTransport::available(program)) {
        const QString from = settings.GetSetting(QString::fromLatin1(kFromKey));
        Session session;
        session.transport = std::make_unique<transport::SendmailTransport>(program);
        session.from = from.isEmpty() ? localSender() : from;
        return session;
    }

    SignOnRequest request{loadAccount(settings), {}};
    std::optional<QString> kept;
    // Without a user name there is no password to look up, and an incomplete account goes to the
    // dialog anyway.
    if (accountComplete(request.account) && !request.account.smtp.user.isEmpty())
        kept = transport::keyring::lookup(request.account.smtp.server, request.account.smtp.user);
    Session session;
    // The dialog appears when the account fails its check, or when it names a user whose password
    // the keyring lacks. A complete account without a user goes straight on with an empty
    // password.
    if (!accountComplete(request.account) || (!request.account.smtp.user.isEmpty() && !kept)) {
        if (!SignOnDialog::ask(owner, request))
            return std::nullopt;
        const QString problem = accountProblem(request.account);
        if (!problem.isEmpty()) {
            platform::MsgBox(problem, platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                             QStringLiteral("Error Sending Mail"));
            return std::nullopt;
        }
        // Saved before the server has seen it, so the next attempt starts from these values even
        // if this one fails. sendFinished relies on this too when it looks up which password to
        // forget.
        saveAccount(settings, request.account);
        session.typed = request;
    } else if (kept) {
        request.password = *kept;
    }
    transport::SmtpAccount smtp = request.account.smtp;
    smtp.password = request.password;
    session.transport = std::make_unique<transport::SmtpTransport>(smtp, request.account.from);
    session.from = request.account.from;
    return session;
}

} // namespace mail
