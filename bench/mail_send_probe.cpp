// Mail: from "&Send Mail" to the server's acceptance of a 1 MB Tamil document
// with the font attached, over a real mail server on 127.0.0.1 (aiosmtpd,
// STARTTLS, a password), and the longest stall of the window's thread
// meanwhile. Usage: bench_mail_send_probe [smtp|sendmail] [runs]
#include "mail/MailActiveDocument.h"
#include "mail/MailSettings.h"
#include "mail/SignOn.h"
#include "mail/frmMail.h"
#include "mail/transport/Keyring.h"
#include "platform/ApplicationFonts.h"
#include "platform/SettingsStore.h"
#include "platform/TextControl.h"
#include "SampleDocument.h"
#include "support/LocalMailServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

// The defaults describe a run that never ended: not sent, with no send time. The stall is filled
// in whether or not the mail went out.
struct Run {
    double sendMs = 0;
    double stallMs = 0;
    bool sent = false;
};

// Opens a mail window for the document, fills in the addressee and subject, clicks Send Mail and
// waits in an event loop of its own until the window reports the end or the time limit passes.
Run sendOnce(const platform::TextControl &document)
{
    Run run;
    mail::frmMail *window = mail::MailActiveDocument(&document, nullptr);
    window->txtTo->setText(QStringLiteral("friend@example.org"));
    window->txtSub->setText(QStringLiteral("வணக்கம்"));
    QCoreApplication::processEvents();

    // The window's thread ticks every millisecond; the widest gap between two
    // ticks is the longest time it could not answer the user.
    QElapsedTimer sinceTick;
    // In nanoseconds. The tick handler updates it through a reference, so it has to outlive the
    // ticker's last tick.
    qint64 widest = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // If ticks come 1 ms and then 8 ms apart, this ends at 8 ms, and the stall is reported as
        // 7 ms once the tick's own millisecond is taken off.
        widest = std::max(widest, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });

    QEventLoop wait;
    QElapsedTimer clock;
    // A failed send ends the wait as well. Only the status tells it from an accepted one, so the
    // time alone proves nothing.
    QObject::connect(window, &mail::frmMail::sendEnded, [&](const mail::transport::SendResult &result) {
        run.sendMs = clock.nsecsElapsed() / 1e6;
        run.sent = result.status == mail::transport::SendResult::Sent;
        wait.quit();
    });
    ticker.start();
    sinceTick.start();
    // Started before the click is queued, so the send time also includes the wait for the event
    // loop to deliver it. Since the click arrives inside wait.exec(), even a send that ended at
    // once could still quit the loop.
    clock.start();
    // The click as the button delivers it: from the event loop, which keeps ticking.
    QTimer::singleShot(0, window->cmdSendMail, &QPushButton::click);
    // Gives up after two minutes, leaving the run marked as not sent. With the loop as receiver, a
    // timer still pending when this function returns is dropped and cannot disturb the next run.
    QTimer::singleShot(120000, &wait, &QEventLoop::quit);
    wait.exec();
    ticker.stop();
    run.stallMs = widest / 1e6 - 1.0; // less the tick's own millisecond
    // A window still on screen, for instance after a failure, is closed so that it does not stay
    // open into the next run.
    if (window->isVisible())
        window->close();
    QCoreApplication::processEvents();
    return run;
}

// For an even count this is the upper of the two middle values: index 2 of 4. The list must not be
// empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillora"));
    // Has to come before the settings store is created and anything is saved.
    QStandardPaths::setTestModeEnabled(true); // settings of its own, not the user's
    platform::registerBundledFonts();
    mail::transport::keyring::setEnabled(false);
    // Any word but "sendmail" takes the SMTP branch below.
    const QString route = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("smtp");
    // A count that is not a number reads as 0 and becomes 1, so the medians and maxima below have
    // at least one value.
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    LocalMailServer server;
    if (!server.started()) {
        std::fprintf(stderr, "mail server: %s\n", qPrintable(server.error));
        return 1;
    }
    platform::SettingsStore settings;
    // For SMTP the setting names a path inside the server's own folder, so that a sendmail
    // installed on the machine does not take the mail.
    settings.SaveSetting(mail::kSendmailKey, route == QLatin1String("sendmail")
                                                 ? server.sendmailWrapper(server.options().password)
                                                 : server.folder() + QStringLiteral("/no-such-sendmail"));
    settings.SaveSetting(mail::kFromKey, QStringLiteral("writer@example.org"));
    settings.SaveSetting(mail::kServerKey, QStringLiteral("127.0.0.1"));
    settings.SaveSetting(mail::kPortKey, QString::number(server.port()));
    settings.SaveSetting(mail::kSecurityKey, QStringLiteral("STARTTLS"));
    settings.SaveSetting(mail::kUserKey, server.options().user);
    // The server's own certificate is given as the authority file, for the STARTTLS connection to
    // be checked against.
    settings.SaveSetting(mail::kCaFileKey, server.certFile());
    settings.SaveSetting(QStringLiteral("AttachFnt"), QStringLiteral("Yes"));
    // Answers the password request in code. A dialog would wait for a user who is not there, until
    // the time limit ended the run.
    mail::SignOnDialog::setResponder([&](mail::SignOnRequest &request) {
        request.password = server.options().password;
        return true;
    });

    platform::TextControl document;
    document.setPlainText(sampleDocument(1 << 20));
    // The font name applies to the selection, so the whole text is selected first.
    document.selectAll();
    document.SetFontName(QStringLiteral("Quillora Tamil"));
    document.SetSelStart(0);

    std::vector<double> send, stall;
    for (int i = 0; i < runs; ++i) {
        const Run run = sendOnce(document);
        // One failure ends the probe, since its send time of zero would pull the median down.
        if (!run.sent) {
            std::fprintf(stderr, "run %d: not sent\n", i + 1);
            return 1;
        }
        send.push_back(run.sendMs);
        stall.push_back(run.stallMs);
    }
    const QList<QJsonObject> received = server.messages();
    const QString eml = server.outFolder() + QStringLiteral("/001.eml");
    std::printf("mail over %s, 1 MB document (%lld bytes on the wire) with the font, %d runs\n", qPrintable(route),
                QFileInfo(eml).size(), runs);
    std::printf("  Send Mail to acceptance: median %.0f ms, max %.0f ms\n", median(send),
                *std::max_element(send.begin(), send.end()));
    std::printf("  longest stall of the window's thread: median %.1f ms, max %.1f ms\n", median(stall),
                *std::max_element(stall.begin(), stall.end()));
    // The window's word is checked against the server's: success needs exactly one received
    // message per run.
    return received.size() == runs ? 0 : 1;
}
