/*
 * The mail window: it shows a copy of the document as an editable body, with address and subject
 * above it and a status bar below. Send checks the two fields, then hands over to SendThroughMapi,
 * which starts job_; the rest of the window asks sending() to know whether it may close or start
 * again. Escape, the close button and reject() are all refused while a send runs. The private work
 * folder belongs to the window and is released when it closes.
 */
#include "mail/frmMail.h"
#include "mail/frmServSettings.h"
#include "mail/transport/SendJob.h"
#include "platform/ControlError.h"
#include "platform/DocumentFiles.h"
#include "platform/Messages.h"
#include "platform/RichTextBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace mail {

// Takes ownership of the folder; copyPath names the document's copy inside it and is kept because
// a later send may attach that file as it is.
frmMail::frmMail(std::unique_ptr<QTemporaryDir> workFolder, const QString &copyPath, QWidget *parent)
    : QDialog(parent), workFolder_(std::move(workFolder)), copyPath_(copyPath)
{
    setObjectName(QStringLiteral("frmMail"));
    setWindowTitle(QStringLiteral("E-Mail"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lblSendTo = new QLabel(QStringLiteral("Mail To:"), this);
    QFont addressFont(QStringLiteral("MS Sans Serif"));
    addressFont.setPointSizeF(8.25);
    addressFont.setUnderline(true);
    lblSendTo->setFont(addressFont);
    lblSendTo->setStyleSheet(QStringLiteral("color: #000080;"));
    txtTo = new QLineEdit(this);
    txtTo->setFont(addressFont);
    txtTo->setStyleSheet(QStringLiteral("color: #000080;"));
    lblSendTo->setBuddy(txtTo);
    Label1 = new QLabel(QStringLiteral("Subject:"), this);
    txtSub = new QLineEdit(this);
    Label1->setBuddy(txtSub);
    rtftext = new platform::RichTextBox(this);
    cmdSendMail = new QPushButton(QStringLiteral("&Send Mail"), this);
    cmdCheckServers = new QPushButton(QStringLiteral("S&ettings"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->hide();
    cmdCancel->setCursor(Qt::ArrowCursor); // clickable under the hourglass
    sbBar = new QStatusBar(this);
    sbBar->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panels_[i]->setContentsMargins(4, 0, 4, 0);
    }
    // The name, the wide progress panel, the time.
    sbBar->addWidget(panels_[0]);
    // The stretch of 1 gives this panel the spare width; the other two take only what their text
    // needs.
    sbBar->addWidget(panels_[1], 1);
    sbBar->addPermanentWidget(panels_[2]);
    panels_[0]->setText(QStringLiteral("E-mail"));

    auto *fields = new QGridLayout;
    fields->addWidget(lblSendTo, 0, 0);
    fields->addWidget(txtTo, 0, 1);
    fields->addWidget(Label1, 1, 0);
    fields->addWidget(txtSub, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdCheckServers);
    buttons->addWidget(cmdSendMail);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(rtftext, 1);
    layout->addLayout(buttons);
    layout->addWidget(sbBar);
    setFixedSize(600, 440);

    connect(cmdSendMail, &QPushButton::clicked, this, &frmMail::cmdSendMail_Click);
    connect(cmdCheckServers, &QPushButton::clicked, this, &frmMail::cmdCheckServers_Click);
    // Only asks the job to stop. The window stays in its sending state until sendFinished arrives,
    // and the button is disabled so that the request is made once.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        if (job_)
            job_->cancel();
        cmdCancel->setEnabled(false);
    });

    clock_ = new QTimer(this);
    const auto tick = [this] { panels_[2]->setText(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat)); };
    connect(clock_, &QTimer::timeout, this, tick);
    clock_->start(1000);
    // Fills the time panel now; the timer would leave it blank for the first second.
    tick();

    // The window sees every key before its controls.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    // Without a copy (no document was open) the body stays empty.
    platform::skipOnFailure([&] { platform::documents::loadFile(*rtftext->document(), copyPath); });
    // Unmodified, the body is still the copy on disk (see SendThroughMapi).
    rtftext->document()->setModified(false);
    // Placed after the body is loaded, so typing starts in the address field.
    txtTo->setFocus();
}

// Defined here, where QTemporaryDir is a complete type, as the unique_ptr needs in order to delete
// it.
frmMail::~frmMail() = default;

// Empty once the window has closed, because closeEvent resets the folder.
QString frmMail::workFolder() const
{
    return workFolder_ ? workFolder_->path() : QString();
}

// Catches Escape before the focused control can use it, whether that is the body or a line edit.
// Returning true ends the event there, so it is not handled a second time on its way up; other
// keys go on to the control. Widgets created after the constructor installed the filters are not
// covered.
bool frmMail::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmMail::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close(); // refused while sending
        return;
    }
    QDialog::keyPressEvent(event);
}

// Guards the ways of dismissing a dialog that do not start with a close event. QDialog::closeEvent
// comes through here as well, after this window's closeEvent has made the same check.
void frmMail::reject()
{
    if (!sending())
        QDialog::reject();
}

void frmMail::closeEvent(QCloseEvent *event)
{
    // Mid-send only Cancel stops the transfer; the window waits for it.
    if (sending()) {
        // Without this the folder would be released while the sending thread may still be reading
        // the attachment from it.
        event->ignore();
        return;
    }
    clock_->stop();
    workFolder_.reset(); // the copy and any attachment go with the window
    QDialog::closeEvent(event);
}

void frmMail::cmdCheckServers_Click()
{
    // open() returns at once, so the dialog must live on the heap and delete itself on closing.
    // SendThroughMapi reads the settings afresh for each send.
    auto *settings = new frmServSettings(this);
    settings->setAttribute(Qt::WA_DeleteOnClose);
    settings->open();
}

// Reports a problem by setting CancelMail and does not clear it when all is well;
// cmdSendMail_Click resets it. At most one message is shown, with the address checked first.
void frmMail::CheckMailTo()
{
    const QString to = txtTo->text();
    // A line break in the address or subject would start a header of its own.
    const auto breaks = [](const QString &text) { return text.contains(u'\r') || text.contains(u'\n'); };
    // A rough test only: an address needs an @ and a dot somewhere, so one with a bare host name
    // such as localhost is refused.
    if (to.trimmed().isEmpty() || !to.contains(u'@') || !to.contains(u'.') || breaks(to)) {
        platform::MsgBox(QStringLiteral("Invalid 'Mail To:' Address"), platform::MsgButtons::OK);
        CancelMail = true;
    } else if (breaks(txtSub->text())) {
        // Said of the box it is in: the address is not at fault.
        platform::MsgBox(QStringLiteral("The subject must be one line: take the line break out of it."),
                         platform::MsgButtons::OK);
        CancelMail = true;
    }
}

void frmMail::cmdSendMail_Click()
{
    // A second click must not start another job over the one running.
    if (sending())
        return;
    CheckMailTo();
    if (CancelMail) {
        // Reset here so that the next click, with the field corrected, is not refused because of
        // this one.
        CancelMail = false;
        return;
    }
    QCoreApplication::processEvents();
    panels_[1]->setText(QStringLiteral("Please Wait... Loading MAPI Client"));
    SendThroughMapi();
}

} // namespace mail
