#pragma once
// Signing on to the mail system: the submission program when it is there,
// else SMTP with the stored account, asking for the account the first time
// and for the password whenever the keyring does not keep it.
#include "mail/MailSettings.h"
#include "mail/transport/MailMessage.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace platform {
class SettingsStore;
}

namespace mail {

// What the sign-on dialog shows and what the user entered.
struct SignOnRequest {
    MailAccount account;
    QString password;
};

class SignOnDialog : public QDialog {
    Q_OBJECT
public:
    explicit SignOnDialog(const SignOnRequest &request, QWidget *parent = nullptr);
    SignOnRequest entered() const;

    // Asks the user; false when cancelled. A test answers through the responder.
    static bool ask(QWidget *owner, SignOnRequest &request);
    using Responder = std::function<bool(SignOnRequest &)>;
    static void setResponder(Responder responder);

    QLineEdit *txtFrom, *txtServer, *txtUser, *txtPassword;
    QSpinBox *spnPort;
    QComboBox *cboSecurity;
};

struct Session {
    std::unique_ptr<transport::Transport> transport;
    QString from;
    // Set when the user typed the password: it goes to the keyring once
    // the server has taken it.
    std::optional<SignOnRequest> typed;
};

// Nothing when the user cancelled or entered an account that cannot work
// (the second case says why).
std::optional<Session> signOn(QWidget *owner, platform::SettingsStore &settings);

} // namespace mail
