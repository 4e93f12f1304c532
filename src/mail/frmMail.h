#pragma once
// The mail window: the document's copy as the body under "Mail To:" and
// "Subject:", sent through the mail system with its progress in the status bar.
#include "mail/SignOn.h"
#include "mail/transport/MailMessage.h"

#include <QDialog>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTemporaryDir;
class QTimer;

namespace platform {
class RichTextBox;
}
namespace mail::transport {
class SendJob;
}

namespace mail {

class frmMail : public QDialog {
    Q_OBJECT
public:
    // `workFolder` holds the document's copy (`copyPath`) and, while sending,
    // the attached document; it goes when the window closes.
    frmMail(std::unique_ptr<QTemporaryDir> workFolder, const QString &copyPath, QWidget *parent = nullptr);
    ~frmMail() override;

    QLabel *lblSendTo, *Label1;
    QLineEdit *txtTo, *txtSub;
    platform::RichTextBox *rtftext;
    QPushButton *cmdSendMail, *cmdCheckServers;
    // Shown while sending: aborts the transfer.
    QPushButton *cmdCancel;
    QStatusBar *sbBar;
    QLabel *panel(int number) const { return panels_[number - 1]; }

    bool CancelMail = false;

    void cmdSendMail_Click();
    void cmdCheckServers_Click();
    void CheckMailTo();
    bool sending() const { return job_ != nullptr; }
    // The private folder of the copy and the attachment; empty once closed.
    QString workFolder() const;

signals:
    // After each send that ended without closing the window, and before the
    // window closes after a sent mail.
    void sendEnded(const mail::transport::SendResult &result);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void SendThroughMapi();
    void showProgress(qint64 done, qint64 total);
    void sendFinished(const transport::SendResult &result);
    // Hourglass off, controls back; the transport is already signed off.
    void endSend();

    QLabel *panels_[3];
    QTimer *clock_;
    std::unique_ptr<QTemporaryDir> workFolder_;
    transport::SendJob *job_ = nullptr;
    QString attachedFile_;
    QString copyPath_;
    std::optional<SignOnRequest> typedSignOn_;
};

} // namespace mail
