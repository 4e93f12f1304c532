#pragma once
// Where mail goes: the keys of the settings section that name the mail
// submission program and the SMTP account. The password is never among them.
#include "mail/transport/SmtpTransport.h"

namespace platform {
class SettingsStore;
}

namespace mail {

// Settings keys, section "Settings".
inline constexpr char kSendmailKey[] = "SendmailPath";   // the submission program
inline constexpr char kDefaultSendmail[] = "/usr/sbin/sendmail";
inline constexpr char kFromKey[] = "MailFrom";           // sender address
inline constexpr char kServerKey[] = "MailServer";
inline constexpr char kPortKey[] = "MailPort";
inline constexpr char kSecurityKey[] = "MailSecurity";   // "STARTTLS" or "TLS"
inline constexpr char kUserKey[] = "MailUser";
inline constexpr char kCaFileKey[] = "MailCAFile";       // a certificate to trust besides the system's

struct MailAccount {
    QString from;
    transport::SmtpAccount smtp; // without the password
};

QString sendmailProgram(const platform::SettingsStore &settings);
MailAccount loadAccount(const platform::SettingsStore &settings);
void saveAccount(platform::SettingsStore &settings, const MailAccount &account);
// An account with a sender, a server and a port; the user may be empty.
bool accountComplete(const MailAccount &account);
// What is wrong with an account the user entered, or nothing.
QString accountProblem(const MailAccount &account);
// The sender when the submission program sends and no address is stored.
QString localSender();

} // namespace mail
