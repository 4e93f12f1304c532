/*
 * Turns the stored mail settings into a MailAccount and back, and checks whether an account can be
 * used. Signing on loads the account, asks the user when the check fails, and saves what was
 * entered once it passes. The password has no key here, so loading leaves it unset and saving
 * leaves it out.
 */
#include "mail/MailSettings.h"
#include "platform/SettingsStore.h"

#include <QSysInfo>

namespace mail {

namespace {
QString key(const char *name)
{
    return QString::fromLatin1(name);
}
} // namespace

QString sendmailProgram(const platform::SettingsStore &settings)
{
    return settings.GetSetting(key(kSendmailKey), key(kDefaultSendmail));
}

MailAccount loadAccount(const platform::SettingsStore &settings)
{
    MailAccount account;
    account.from = settings.GetSetting(key(kFromKey));
    account.smtp.server = settings.GetSetting(key(kServerKey));
    // Only "TLS", in upper or lower case, selects it; an empty or other value means STARTTLS.
    const bool tls = settings.GetSetting(key(kSecurityKey)).compare(QLatin1String("TLS"), Qt::CaseInsensitive) == 0;
    account.smtp.security = tls ? transport::Security::Tls : transport::Security::StartTls;
    bool ok = false;
    const int port = settings.GetSetting(key(kPortKey)).toInt(&ok);
    // Empty or non-numeric text gives the usual port for the security chosen. A number such as
    // 70000 is kept and left for accountProblem to refuse.
    account.smtp.port = ok ? port : (tls ? 465 : 587);
    account.smtp.user = settings.GetSetting(key(kUserKey));
    account.smtp.caFile = settings.GetSetting(key(kCaFileKey));
    return account;
}

void saveAccount(platform::SettingsStore &settings, const MailAccount &account)
{
    settings.SaveSetting(key(kFromKey), account.from);
    settings.SaveSetting(key(kServerKey), account.smtp.server);
    settings.SaveSetting(key(kPortKey), QString::number(account.smtp.port));
    settings.SaveSetting(key(kSecurityKey), account.smtp.security == transport::Security::Tls
                                                ? QStringLiteral("TLS") : QStringLiteral("STARTTLS"));
    // caFile is not written back, so a value stored under its key survives a save.
    settings.SaveSetting(key(kUserKey), account.smtp.user);
}

bool accountComplete(const MailAccount &account)
{
    return accountProblem(account).isEmpty();
}

QString accountProblem(const MailAccount &account)
{
    // Blanks around the address are forgiven, but a blank, angle bracket or line break inside it
    // is not, so a display name followed by a bracketed address is refused.
    const QString from = account.from.trimmed();
    if (!from.contains(u'@') || from.contains(u'\r') || from.contains(u'\n') || from.contains(u'<')
        || from.contains(u'>') || from.contains(u' '))
        return QStringLiteral("The sender address is not an e-mail address.");
    if (!transport::validServerName(account.smtp.server))
        return QStringLiteral("The mail server is not a server name.");
    if (account.smtp.port < 1 || account.smtp.port > 65535)
        return QStringLiteral("The port is not a port number.");
    return {};
}

QString localSender()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QStringLiteral("user");
    return user + u'@' + QSysInfo::machineHostName();
}

} // namespace mail
