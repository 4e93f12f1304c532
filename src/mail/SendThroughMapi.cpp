// "&Send Mail"'s second half: the message put together from the window and
// the settings, sent off the window's thread, and what the window shows after.
#include "mail/frmMail.h"
#include "mail/transport/AttachmentName.h"
#include "mail/transport/Keyring.h"
#include "mail/transport/SendJob.h"
#include "platform/ApplicationFonts.h"
#include "platform/ControlError.h"
#include "platform/DocumentFiles.h"
#include "platform/Messages.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>

namespace mail {

namespace {

// The message body, by whether the font travels with it.
const char kNoteWithFont[] =
    "This is a Tamil Mail, sent through Quillora. To view this mail you must open the '.RTF' file attached with "
    "this mail. A Tamil Font 'Riduv100.TTF' is included with this mail, install it using Control Panel if you see "
    "English Text instead of Tamil.";
// Used when the font stays behind, so it tells the reader to ask for it instead of pointing to an
// attachment.
const char kNoteWithoutFont[] =
    "This is a Tamil Language Mail, sent through Quillora. To view this mail you must open the file attached with "
    "this mail. If you see English characters instead of Tamil, ask the mailer to send you the Tamil font for "
    "viewing the mail.";
// The name the recipient sees, whatever the font file is called on this machine.
const char kFontAttachmentName[] = "Riduv100.ttf";

const QString kErrorCaption = QStringLiteral("Error Sending Mail");

} // namespace

// Runs on the window's thread up to job_->start() and returns while the mail is still going out;
// sendFinished does the rest. Every exit before the job exists goes through fail, which puts the
// window back in order and emits sendEnded, so each attempt that gets this far reports an end.
void frmMail::SendThroughMapi()
{
    const platform::SettingsStore settings;
    // A missing setting counts as "Yes". The comparison is exact, so "yes" leaves the font out.
    const bool attachFont = settings.GetSetting(QStringLiteral("AttachFnt"), QStringLiteral("Yes")) == QLatin1String("Yes");
    setCursor(Qt::WaitCursor);

    // The controls and cursor are restored before the message box opens, so the window does not
    // sit behind it under an hourglass. An empty reason shows no box but still emits sendEnded.
    const auto fail = [this](const QString &why) {
        panels_[1]->setText(QStringLiteral("Not sent"));
        endSend();
        if (!why.isEmpty())
            platform::MsgBox(why, platform::MsgButtons::OK, platform::MsgIcon::Exclamation, kErrorCaption);
        transport::SendResult result;
        result.error = why;
        emit sendEnded(result);
    };

    platform::SettingsStore writable;
    // Comes before any file is written, so cancelling the sign-on leaves nothing to remove. It
    // needs a writable store because an account typed in the dialog is saved there.
    std::optional<Session> session = signOn(this, writable);
    if (!session) {
        fail(QString()); // cancelled, or already told why
        return;
    }
    // Held until sendFinished knows whether the server accepted the password; only then may it go
    // to the keyring.
    typedSignOn_ = std::move(session->typed);

    // The folder can be missing because it could not be created, or because closeEvent has already
    // released it.
    if (!workFolder_ || !workFolder_->isValid()) {
        fail(QStringLiteral("No private folder for the attachment could be made."));
        return;
    }
    const QString name = transport::attachmentFileName(txtSub->text());
    attachedFile_ = workFolder_->filePath(name);
    // An edited body, or one that has no copy on disk because no document was open, must be
    // written from the text itself. Otherwise no file is written here, and the exists test further
    // down hands the work to the job.
    if (rtftext->document()->isModified() || !QFileInfo::exists(copyPath_)) {
        try {
            platform::documents::saveFile(*rtftext->document(), attachedFile_);
        } catch (const platform::ControlError &error) {
            fail(error.description);
            return;
        }
    }

    transport::MailMessage message;
    message.from = session->from;
    message.to = txtTo->text().trimmed();
    message.subject = txtSub->text();
    message.attachments.append({attachedFile_, name, "application/rtf"});
    if (attachFont) {
        message.attachments.append({platform::tamilFontFile(), QString::fromLatin1(kFontAttachmentName), "font/ttf"});
        message.note = QString::fromLatin1(kNoteWithFont);
    } else {
        message.note = QString::fromLatin1(kNoteWithoutFont);
    }

    // The transport and the message are moved into the job, so neither session->transport nor
    // message may be used after this line.
    job_ = new transport::SendJob(std::move(session->transport), std::move(message), this);
    if (!QFileInfo::exists(attachedFile_)) {
        // The body is still the copy it was loaded from: the copy's bytes are
        // the attachment, copied on the sending thread, for writing a long
        // document out again would hold the window still.
        job_->setPreparation([copy = copyPath_, path = attachedFile_]() -> QString {
            if (copy == path || QFile::copy(copy, path))
                return {};
            return QStringLiteral("The attachment could not be written: %1").arg(path);
        });
    }
    // Connected before start(), so that no early progress or finish is missed.
    connect(job_, &transport::SendJob::progress, this, &frmMail::showProgress);
    connect(job_, &transport::SendJob::finished, this, &frmMail::sendFinished);
    // The body and fields must not change under a running send. endSend enables the same five
    // widgets, so keep the two lists alike.
    for (QWidget *w : {static_cast<QWidget *>(txtTo), static_cast<QWidget *>(txtSub),
                       static_cast<QWidget *>(rtftext), static_cast<QWidget *>(cmdSendMail),
                       static_cast<QWidget *>(cmdCheckServers)})
        w->setEnabled(false);
    // Clicking Cancel disables the button, so each send has to enable it again.
    cmdCancel->setEnabled(true);
    cmdCancel->show();
    cmdCancel->setFocus();
    panels_[1]->setText(QStringLiteral("Sending..."));
    job_->start();
}

void frmMail::showProgress(qint64 done, qint64 total)
{
    // With a known total the panel shows whole percent, multiplied before dividing so integer
    // division keeps the value: 3 of 7 gives 300 / 7 = 42. With no total it shows whole kilobytes:
    // 5000 bytes read as 4 KB.
    if (total > 0)
        panels_[1]->setText(QStringLiteral("Sending... %1 %").arg(done * 100 / total));
    else
        panels_[1]->setText(QStringLiteral("Sending... %1 KB").arg(done / 1024));
}

void frmMail::sendFinished(const transport::SendResult &result)
{
    // The job is still emitting the signal that led here, so it is deleted later, from the event
    // loop. Clearing job_ at once keeps the Cancel handler away from it.
    job_->deleteLater();
    job_ = nullptr;
    // The attachment goes whether the mail went or not; a new send writes it anew.
    QFile::remove(attachedFile_);
    // Taken out and cleared whatever the result, so a typed password does not outlive its send in
    // the window. Without a typed sign-on, account is null and the keyring is left as it is.
    const std::optional<SignOnRequest> typed = std::exchange(typedSignOn_, std::nullopt);
    const transport::SmtpAccount *account = typed ? &typed->account.smtp : nullptr;

    if (result.status == transport::SendResult::Sent) {
        // The server took the password: now it is worth keeping.
        if (account && !account->user.isEmpty())
            transport::keyring::store(account->server, account->user, typed->password);
        panels_[1]->setText(QStringLiteral("Your Mail is sent..."));
        endSend();
        emit sendEnded(result);
        // Last, since closing releases the work folder and may delete the window; listeners to
        // sendEnded have been told by then.
        close();
        return;
    }
    // Forgetting the refused password makes the next signOn find none and ask again. The stored
    // account is the right one to look up even after typing, because signOn saved it before the
    // send.
    if (result.loginDenied) {
        const MailAccount stored = loadAccount(platform::SettingsStore());
        transport::keyring::forget(stored.smtp.server, stored.smtp.user);
    }
    panels_[1]->setText(QStringLiteral("Not sent"));
    endSend();
    // Any other outcome, such as a cancelled send, ends with just the "Not sent" panel.
    if (result.status == transport::SendResult::Failed)
        platform::MsgBox(result.error, platform::MsgButtons::OK, platform::MsgIcon::Exclamation, kErrorCaption);
    emit sendEnded(result);
}

// Undoes what SendThroughMapi did to the window. It also runs when a send fails before the
// controls were disabled, where enabling them again changes nothing.
void frmMail::endSend()
{
    unsetCursor();
    cmdCancel->hide();
    for (QWidget *w : {static_cast<QWidget *>(txtTo), static_cast<QWidget *>(txtSub),
                       static_cast<QWidget *>(rtftext), static_cast<QWidget *>(cmdSendMail),
                       static_cast<QWidget *>(cmdCheckServers)})
        w->setEnabled(true);
}

} // namespace mail
