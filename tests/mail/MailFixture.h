#pragma once
// The editor started with a document, and the mail window opened from its
// "Email" button, with the mail settings of each test set afresh.
#include "mail/MailSettings.h"
#include "mail/frmMail.h"
#include "mail/transport/Keyring.h"
#include "platform/ApplicationFonts.h"
#include "platform/SettingsStore.h"
#include "platform/TextControl.h"
#include "shell/MainWindow.h"
#include "support/LocalMailServer.h"
#include "support/MessageRecorder.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

struct StartedEditor {
    StartedEditor()
    {
        mail::transport::keyring::setEnabled(false); // no test reads or writes a real keyring
        platform::registerBundledFonts();
        window.load();
    }
    ~StartedEditor()
    {
        MessageRecorder no(platform::MsgResult::No);
        window.close();
    }

    platform::TextControl *document() const { return window.activeDocument(); }

    // Types `keys` into the document as the keyboard would, in the language in force.
    void type(const QString &keys)
    {
        for (QChar ch : keys)
            document()->typeKey(platform::KeyCode(ch.unicode()));
    }

    // Presses "Email" and returns the mail window it opened.
    mail::frmMail *openMail()
    {
        const QList<mail::frmMail *> before = window.findChildren<mail::frmMail *>();
        QAction *button = window.mainButton(QStringLiteral("Email"));
        if (!button || !button->isEnabled())
            return nullptr;
        button->trigger();
        for (mail::frmMail *m : window.findChildren<mail::frmMail *>()) {
            if (!before.contains(m))
                return m;
        }
        return nullptr;
    }

    shell::MainWindow window;
};

// The mail settings a test starts from: nothing stored but what it sets.
inline void resetMailSettings(const QHash<QString, QString> &values = {})
{
    platform::SettingsStore settings;
    for (const char *key : {mail::kSendmailKey, mail::kFromKey, mail::kServerKey, mail::kPortKey,
                            mail::kSecurityKey, mail::kUserKey, mail::kCaFileKey, "AttachFnt", "FntInfo",
                            "USEIE", "InServ", "OutServ", "UserID"})
        settings.DeleteSetting(QString::fromLatin1(key));
    for (auto it = values.begin(); it != values.end(); ++it)
        settings.SaveSetting(it.key(), it.value());
}

// Settings that send through SMTP to `server` as its user; the password
// is asked for at sign-on, as it is with no keyring.
inline QHash<QString, QString> smtpSettings(const LocalMailServer &server)
{
    return {
        {mail::kSendmailKey, server.folder() + QStringLiteral("/no-such-sendmail")},
        {mail::kFromKey, QStringLiteral("writer@example.org")},
        {mail::kServerKey, QStringLiteral("127.0.0.1")},
        {mail::kPortKey, QString::number(server.port())},
        {mail::kSecurityKey, server.options().tls == QLatin1String("implicit") ? QStringLiteral("TLS") : QStringLiteral("STARTTLS")},
        {mail::kUserKey, server.options().user},
        {mail::kCaFileKey, server.certFile()},
    };
}

// Presses "&Send Mail" and waits for the send to end; what status panel 2
// said at the end, or "" when nothing ended.
inline QString sendAndWait(mail::frmMail *window, int timeoutMs = 60000)
{
    QString status;
    QSignalSpy ended(window, &mail::frmMail::sendEnded);
    QObject::connect(window, &mail::frmMail::sendEnded, window, [&status, window] { status = window->panel(2)->text(); });
    window->cmdSendMail->click();
    if (ended.isEmpty())
        ended.wait(timeoutMs);
    return status;
}
