// The mail command end to end: a letter typed in the editor, sent from the
// mail window through a real mail server on this machine (aiosmtpd with TLS
// and a password), directly over SMTP and through msmtp as the system's
// submission program; the server's reading of what arrived is checked.
#include "mail/SignOn.h"
#include "platform/ApplicationFonts.h"
#include "platform/DocumentFiles.h"
#include "platform/RichTextBox.h"
#include "support/Files.h"
#include "mail/MailFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using mail::frmMail;

namespace {

// The tests compare the note whole, so a change to the wording that the mail window sends must be
// made here too. This one is expected when the font is attached, kNoteWithoutFont when it is not.
const QString kNoteWithFont = QStringLiteral(
    "This is a Tamil Mail, sent through Quillora. To view this mail you must open the '.RTF' file attached with this "
    "mail. A Tamil Font 'Riduv100.TTF' is included with this mail, install it using Control Panel if you see English "
    "Text instead of Tamil.");
const QString kNoteWithoutFont = QStringLiteral(
    "This is a Tamil Language Mail, sent through Quillora. To view this mail you must open the file attached with "
    "this mail. If you see English characters instead of Tamil, ask the mailer to send you the Tamil font for viewing "
    "the mail.");

// Answers the sign-on with `password`, counting how often it was asked.
struct SignOnAnswer {
    // The responder belongs to SignOnDialog as a whole and captures this object, so it must not
    // outlive it; the destructor puts an empty one back. Returning true accepts the sign-on.
    explicit SignOnAnswer(const QString &password)
    {
        mail::SignOnDialog::setResponder([this, password](mail::SignOnRequest &request) {
            ++asked;
            // Copied before the password is filled in, so seen keeps the request as the mail code
            // made it.
            seen = request;
            request.password = password;
            return true;
        });
    }
    ~SignOnAnswer() { mail::SignOnDialog::setResponder({}); }
    int asked = 0;
    mail::SignOnRequest seen;
};

// A port that was free a moment ago and is closed again.
int closedPort()
{
    // The port stays 0 in the zeroed address, which makes bind pick a free one; getsockname then
    // reads the choice back. The socket never listens, and once it is closed a connection to that
    // port on the loopback address finds nobody.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(fd);
    // getsockname gives the port in network byte order, while the settings need the ordinary
    // number.
    return ntohs(address.sin_port);
}

// An index past the end yields an undefined value and so an empty object. A missing part therefore
// shows up as a failed comparison in the test and not as a crash.
QJsonObject part(const QJsonObject &message, int index)
{
    return message.value("parts").toArray().at(index).toObject();
}

// The loader takes a path, so the bytes go through a file in a temporary folder that is removed on
// return. Comparing the loaded text and not the RTF itself keeps the tests independent of how the
// formatting is written.
QString documentTextOf(const QByteArray &rtf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("got.rtf");
    writeBytes(path, rtf);
    QTextDocument document;
    platform::documents::load(document, path, platform::documents::kRtf);
    return platform::documents::documentText(document);
}

} // namespace

// Each sending test follows the same path: start a LocalMailServer, store settings that point to
// it, install the sign-on answer and the message recorder, then type, open the mail window and
// press its button. The result is checked on both sides, in the window's status, messages and work
// folder, and in what the server says it received. The server has to start first because the
// settings are built from its port, folder and certificate.
class TestMailSending : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void lettersArriveWhole_data();
    void lettersArriveWhole();
    void attachFontSettingDecidesParts_data();
    void attachFontSettingDecidesParts();
    void subjectNamesTheAttachment_data();
    void subjectNamesTheAttachment();
    void refusedSendsSayWhyAndKeepTheWindow_data();
    void refusedSendsSayWhyAndKeepTheWindow();
    void anEditedBodyIsWhatIsAttached();
    void escapeSendsNothing();
    void cancelAbortsTheTransfer();
    void accountIsAskedOnceAndPasswordNeverStored();
};

void TestMailSending::initTestCase()
{
    // Test mode moves the standard paths to separate test locations, so settings kept under them
    // do not mix with those of the user running the tests.
    QStandardPaths::setTestModeEnabled(true);
    // Queued signals and QSignalSpy find argument types through the meta-type system at run time,
    // so SendResult is registered before a test listens for the end of a send.
    qRegisterMetaType<mail::transport::SendResult>();
    QVERIFY2(QFileInfo::exists(platform::tamilFontFile()), qPrintable(platform::tamilFontFile()));
}

// Qt Test calls this before every data row as well as every plain test, so no row starts with the
// settings of the one before.
void TestMailSending::init()
{
    resetMailSettings();
}

void TestMailSending::cleanup()
{
    // Every send, whatever its end, gives the pointer back.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // Covers a test that installs its own responder instead of a SignOnAnswer:
    // accountIsAskedOnceAndPasswordNeverStored captures its locals by reference, and they are gone
    // by now.
    mail::SignOnDialog::setResponder({});
}

void TestMailSending::lettersArriveWhole_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QString>("tls");
    QTest::newRow("SMTP with STARTTLS") << "smtp" << "starttls";
    QTest::newRow("SMTP with TLS from the start") << "smtp" << "implicit";
    QTest::newRow("msmtp as the submission program") << "sendmail" << "starttls";
}

void TestMailSending::lettersArriveWhole()
{
    QFETCH(QString, transport);
    QFETCH(QString, tls);
    LocalMailServer::Options options;
    options.tls = tls;
    LocalMailServer server(options);
    QVERIFY2(server.started(), qPrintable(server.error));
    QHash<QString, QString> settings = smtpSettings(server);
    // smtpSettings names a submission program that does not exist, which leaves SMTP as the way
    // out. Replacing that entry with the wrapper is what turns this row into a sendmail send.
    if (transport == QLatin1String("sendmail"))
        settings[mail::kSendmailKey] = server.sendmailWrapper(options.password);
    resetMailSettings(settings);
    SignOnAnswer answer(options.password);
    MessageRecorder messages;

    // The editor is declared last so that it is destroyed first, while the server, the sign-on
    // answer and the message recorder are still there for anything its closing sets off.
    StartedEditor editor;
    editor.type(QStringLiteral("vaNakkam nanpa"));
    // Read back from the document because the text that results from the keys depends on the
    // language in force.
    const QString letter = editor.document()->Text();
    QVERIFY(!letter.isEmpty());
    // A QPointer turns null when the window is deleted, which is how the test can later see that a
    // finished send disposed of it.
    QPointer<frmMail> window = editor.openMail();
    QVERIFY(window);
    // Kept now, because after the send there is no window left to ask.
    const QString folder = window->workFolder();
    QVERIFY(QFileInfo(folder).isDir());
    const QString subject = QStringLiteral("வணக்கம் நண்பரே, ஒரு கடிதம்");
    window->txtTo->setText(QStringLiteral("friend@example.org"));
    window->txtSub->setText(subject);

    QCOMPARE(sendAndWait(window), QStringLiteral("Your Mail is sent..."));
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.value(0).text));
    // The check is repeated while events are processed, since the window may be deleted only after
    // control returns to the event loop.
    QTRY_VERIFY(!window); // closed and gone
    QVERIFY(!QFileInfo::exists(folder));
    // Over SMTP the sign-on is asked once for the password. The msmtp wrapper was given the
    // password when it was made, so nothing is asked there.
    QCOMPARE(answer.asked, transport == QLatin1String("smtp") ? 1 : 0);

    const QList<QJsonObject> received = server.messages();
    QCOMPARE(received.size(), 1);
    const QJsonObject m = received.first();
    QVERIFY(m.value("tls").toBool());
    QVERIFY(m.value("authenticated").toBool());
    QCOMPARE(m.value("subject").toString(), subject);
    QCOMPARE(m.value("to").toString(), QStringLiteral("friend@example.org"));
    // The "to" value is the header that the reader sees, while rcpt_tos holds the envelope
    // recipients that decide delivery. They travel separately, so both are checked.
    QCOMPARE(m.value("rcpt_tos").toArray().first().toString(), QStringLiteral("friend@example.org"));
    QVERIFY(m.value("from").toString().contains(u'@'));
    QVERIFY(!m.value("date").toString().isEmpty());
    QVERIFY(m.value("message_id").toString().startsWith(u'<'));
    QCOMPARE(m.value("content_type").toString(), QStringLiteral("multipart/mixed"));
    // Three parts in a fixed order: the note, the document and the font. The checks below rely on
    // these indexes.
    QCOMPARE(m.value("parts").toArray().size(), 3);

    QCOMPARE(part(m, 0).value("content_type").toString(), QStringLiteral("text/plain"));
    QCOMPARE(part(m, 0).value("charset").toString(), QStringLiteral("utf-8"));
    QCOMPARE(part(m, 0).value("text").toString(), kNoteWithFont);

    QCOMPARE(part(m, 1).value("content_type").toString(), QStringLiteral("application/rtf"));
    QCOMPARE(part(m, 1).value("filename").toString(), subject + QStringLiteral(".RTF"));
    // The mail window's copy has one space more in front than the document, so a letter "abc"
    // arrives as " abc".
    QCOMPARE(documentTextOf(fileBytes(part(m, 1).value("file").toString())), QStringLiteral(" ") + letter);

    QCOMPARE(part(m, 2).value("content_type").toString(), QStringLiteral("font/ttf"));
    QCOMPARE(part(m, 2).value("filename").toString(), QStringLiteral("Riduv100.ttf"));
    QCOMPARE(part(m, 2).value("disposition").toString(), QStringLiteral("attachment"));
    // Compared byte for byte with the bundled file, so damage from encoding the binary part would
    // be noticed even when name and type are right.
    QVERIFY(fileBytes(part(m, 2).value("file").toString()) == fileBytes(platform::tamilFontFile()));
}

void TestMailSending::attachFontSettingDecidesParts_data()
{
    QTest::addColumn<QString>("stored"); // "" stores nothing
    QTest::addColumn<int>("attachments");
    QTest::addColumn<QString>("note");
    QTest::newRow("Yes attaches the font with the first note") << "Yes" << 2 << kNoteWithFont;
    QTest::newRow("No sends the document alone with the second note") << "No" << 1 << kNoteWithoutFont;
    QTest::newRow("nothing stored attaches the font") << "" << 2 << kNoteWithFont;
}

void TestMailSending::attachFontSettingDecidesParts()
{
    QFETCH(QString, stored);
    QFETCH(int, attachments);
    QFETCH(QString, note);
    LocalMailServer server;
    QVERIFY2(server.started(), qPrintable(server.error));
    QHash<QString, QString> settings = smtpSettings(server);
    // With an empty value the key is left out altogether, so the mail code falls back on its
    // default for a missing setting and is not handed an empty one.
    if (!stored.isEmpty())
        settings.insert(QStringLiteral("AttachFnt"), stored);
    resetMailSettings(settings);
    SignOnAnswer answer(server.options().password);
    MessageRecorder messages;
    StartedEditor editor;
    editor.type(QStringLiteral("amma"));
    QPointer<frmMail> window = editor.openMail();
    QVERIFY(window);
    window->txtTo->setText(QStringLiteral("friend@example.org"));
    window->txtSub->setText(QStringLiteral("Letter"));
    QCOMPARE(sendAndWait(window), QStringLiteral("Your Mail is sent..."));

    const QJsonObject m = server.messages().value(0);
    const QJsonArray parts = m.value("parts").toArray();
    // The note comes on top of the attachments: "Yes" gives 1 + 2 = 3 parts, "No" gives 1 + 1 = 2.
    QCOMPARE(parts.size(), 1 + attachments);
    QCOMPARE(part(m, 0).value("text").toString(), note);
    QCOMPARE(part(m, 1).value("filename").toString(), QStringLiteral("Letter.RTF"));
    if (attachments == 2)
        QCOMPARE(part(m, 2).value("filename").toString(), QStringLiteral("Riduv100.ttf"));
}

void TestMailSending::subjectNamesTheAttachment_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("a slash becomes an underscore") << "Reports 2024/25" << "Reports 2024_25.RTF";
    // The slashes become underscores, giving ".._.._etc_passwd", and then the leading dots go,
    // leaving "_.._etc_passwd". Dots further inside are kept.
    QTest::newRow("dot dot slash stays in the folder") << "../../etc/passwd" << "_.._etc_passwd.RTF";
    QTest::newRow("an empty subject gives Document") << "" << "Document.RTF";
    QTest::newRow("a long English subject") << QString(90, u'x') << QString(90, u'x') + ".RTF";
}

void TestMailSending::subjectNamesTheAttachment()
{
    QFETCH(QString, subject);
    QFETCH(QString, fileName);
    LocalMailServer server;
    QVERIFY2(server.started(), qPrintable(server.error));
    resetMailSettings(smtpSettings(server));
    SignOnAnswer answer(server.options().password);
    MessageRecorder messages;
    StartedEditor editor;
    QPointer<frmMail> window = editor.openMail();
    QVERIFY(window);
    window->txtTo->setText(QStringLiteral("friend@example.org"));
    window->txtSub->setText(subject);
    QCOMPARE(sendAndWait(window), QStringLiteral("Your Mail is sent..."));
    QVERIFY(messages.shown.isEmpty());

    // value(0) gives an empty object when nothing arrived, so the comparisons below fail in the
    // ordinary way instead of reading past the list.
    const QJsonObject m = server.messages().value(0);
    // Only the file name is altered: the subject header must still read "Reports 2024/25" although
    // the attachment is called "Reports 2024_25.RTF".
    QCOMPARE(m.value("subject").toString(), subject);
    QCOMPARE(part(m, 1).value("filename").toString(), fileName);
}

void TestMailSending::refusedSendsSayWhyAndKeepTheWindow_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QString>("refusal");
    // A fragment of the message and not its whole text, so the rest of the wording may change
    // without breaking the row.
    QTest::addColumn<QString>("says");
    QTest::newRow("a wrong password") << "smtp" << "password" << "refused the user name or password";
    QTest::newRow("a port nobody listens on") << "smtp" << "port" << "could not be reached";
    QTest::newRow("a certificate nobody vouched for") << "smtp" << "certificate" << "could not be trusted";
    QTest::newRow("msmtp with a wrong password") << "sendmail" << "password" << "did not accept the mail";
}

void TestMailSending::refusedSendsSayWhyAndKeepTheWindow()
{
    QFETCH(QString, transport);
    QFETCH(QString, refusal);
    QFETCH(QString, says);
    LocalMailServer server;
    QVERIFY2(server.started(), qPrintable(server.error));
    QHash<QString, QString> settings = smtpSettings(server);
    // The same password goes to the sign-on answer and to the msmtp wrapper, so the two password
    // rows fail for the same reason by different routes. The other rows use the right one, which
    // leaves the port or the certificate as the only cause.
    const QString password = refusal == QLatin1String("password") ? QStringLiteral("wrong") : server.options().password;
    if (refusal == QLatin1String("port"))
        settings[mail::kPortKey] = QString::number(closedPort());
    // Without the CA file nothing vouches for the test server's certificate, so the TLS check has
    // to refuse it.
    if (refusal == QLatin1String("certificate"))
        settings.remove(mail::kCaFileKey);
    if (transport == QLatin1String("sendmail"))
        settings[mail::kSendmailKey] = server.sendmailWrapper(password);
    resetMailSettings(settings);
    SignOnAnswer answer(password);
    MessageRecorder messages;
    StartedEditor editor;
    editor.type(QStringLiteral("kadithamH"));
    QPointer<frmMail> window = editor.openMail();
    QVERIFY(window);
    window->txtTo->setText(QStringLiteral("friend@example.org"));
    window->txtSub->setText(QStringLiteral("Letter"));
    const QString folder = window->workFolder();

    QCOMPARE(sendAndWait(window), QStringLiteral("Not sent"));
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].title, QStringLiteral("Error Sending Mail"));
    QCOMPARE(messages.shown[0].icon, platform::MsgIcon::Exclamation);
    QVERIFY2(messages.shown[0].text.contains(says), qPrintable(messages.shown[0].text));
    // Whatever the refusal, the text shown to the user must not repeat the account's password.
    QVERIFY(!messages.shown[0].text.contains(server.options().password));
    // The QPointer is tested first because a window that had wrongly closed would leave it null.
    QVERIFY(window && window->isVisible());
    // sendAndWait read this panel at the moment the send ended; reading it again shows that the
    // text is still there after the message was answered.
    QCOMPARE(window->panel(2)->text(), QStringLiteral("Not sent"));
    QVERIFY(window->cmdSendMail->isEnabled());
    QVERIFY(window->cursor().shape() != Qt::WaitCursor);
    // The attachment is gone; the copy stays for another try.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("EML00TMP.RTF")});
    QVERIFY(server.messages().isEmpty());

    window->close();
    QTRY_VERIFY(!window);
    // The folder outlives the failed send but not the window: closing removes it together with the
    // copy kept for another try.
    QVERIFY(!QFileInfo::exists(folder));
}

void TestMailSending::anEditedBodyIsWhatIsAttached()
{
    LocalMailServer server;
    QVERIFY2(server.started(), qPrintable(server.error));
    resetMailSettings(smtpSettings(server));
    SignOnAnswer answer(server.options().password);
    MessageRecorder messages;
    StartedEditor editor;
    editor.type(QStringLiteral("amma"));
    const QString letter = editor.document()->Text();
    QPointer<frmMail> window = editor.openMail();
    QVERIFY(window);
    // The cursor is moved to the end first so that the added text follows the letter. The
    // attachment must then read as a space, the letter and " PS", which shows that it is made from
    // the body at the time of sending and not from the copy made on opening.
    window->rtftext->moveCursor(QTextCursor::End);
    window->rtftext->insertPlainText(QStringLiteral(" PS"));
    window->txtTo->setText(QStringLiteral("friend@example.org"));
    window->txtSub->setText(QStringLiteral("Letter"));
    QCOMPARE(sendAndWait(window), QStringLiteral("Your Mail is sent..."));
    const QJsonObject m = server.messages().value(0);
    QCOMPARE(documentTextOf(fileBytes(part(m, 1).value("file").toString())), QStringLiteral(" ") + letter + " PS");
}

void TestMailSending::escapeSendsNothing()
{
    LocalMailServer server;
    QVERIFY2(server.started(), qPrintable(server.error));
    resetMailSettings(smtpSettings(server));
    SignOnAnswer answer(server.options().password);
    MessageRecorder messages;
    StartedEditor editor;
    QPointer<frmMail> window = editor.openMail();
    QVERIFY(window);
    window->txtTo->setText(QStringLiteral("friend@example.org"));
    const QString folder = window->workFolder();
    QTest::keyClick(window->txtTo, Qt::Key_Escape);
    QTRY_VERIFY(!window);
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(answer.asked, 0);
    QVERIFY(messages.shown.isEmpty());
    // Gives a send started by mistake 200 ms to reach the server; without the wait the empty list
    // could merely mean that it was too early to look.
    QTest::qWait(200);
    QVERIFY(server.messages().isEmpty());
}

// sendAndWait cannot be used here because it returns only after the send has ended. The test
// clicks by itself, checks the window in mid-send, and then cancels while the server is still
// holding its reply.
void TestMailSending::cancelAbortsTheTransfer()
{
    LocalMailServer::Options options;
    options.rcptDelay = 3; // the server sits on the recipient while the test cancels
    LocalMailServer server(options);
    QVERIFY2(server.started(), qPrintable(server.error));
    resetMailSettings(smtpSettings(server));
    SignOnAnswer answer(options.password);
    MessageRecorder messages;
    StartedEditor editor;
    editor.type(QStringLiteral("vaNakkam"));
    QPointer<frmMail> window = editor.openMail();
    QVERIFY(window);
    window->txtTo->setText(QStringLiteral("friend@example.org"));
    window->txtSub->setText(QStringLiteral("Letter"));
    // Set up before the click so that an end reported early would still be recorded.
    QSignalSpy ended(window.data(), &frmMail::sendEnded);
    window->cmdSendMail->click();
    // The click returns while the transfer is still going on, and by then the window must already
    // offer Cancel and have the send button disabled.
    QVERIFY(window->sending());
    QVERIFY(window->cmdCancel->isVisible());
    QVERIFY(!window->cmdSendMail->isEnabled());

    // Mid-send the window stays, whether closed or escaped.
    window->close();
    QTest::keyClick(window->cmdCancel, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(window && window->isVisible());

    QElapsedTimer clock;
    clock.start();
    window->cmdCancel->click();
    QVERIFY(ended.wait(10000));
    // The limit lies below the server's delay of 3 seconds: a cancel that sat through the delay
    // would take close to 3000 ms, one that drops the connection ends well before 2500.
    QVERIFY2(clock.elapsed() < 2500, "the cancel waited for the server");
    QVERIFY(!window->sending());
    QCOMPARE(window->panel(2)->text(), QStringLiteral("Not sent"));
    // A cancel was the user's own choice, so unlike a refused send it brings up no error message.
    QVERIFY(messages.shown.isEmpty());
    // 3 * 1000 + 500 = 3500 ms, longer than the server's delay, so a mail that went through in
    // spite of the cancel would have arrived by the time the list is checked.
    QTest::qWait(int(options.rcptDelay * 1000) + 500);
    QVERIFY(server.messages().isEmpty());
    window->close();
    QTRY_VERIFY(!window);
}

// The first send starts without an account and gets one from the responder; the second shows what
// was remembered in between. Server, port and sender must come back already filled in, the
// password must not.
void TestMailSending::accountIsAskedOnceAndPasswordNeverStored()
{
    LocalMailServer server;
    QVERIFY2(server.started(), qPrintable(server.error));
    // Only what the account cannot be asked for: where the program is not,
    // and the certificate to trust.
    resetMailSettings({{mail::kSendmailKey, server.folder() + QStringLiteral("/no-such-sendmail")},
                       {mail::kCaFileKey, server.certFile()}});
    const QString password = server.options().password;
    int asked = 0;
    mail::SignOnRequest firstSeen, secondSeen;
    // The request is stored before it is filled in, so firstSeen and secondSeen show what the mail
    // code knew on its own. The captures are references to locals, so the responder is of use only
    // while this test runs.
    mail::SignOnDialog::setResponder([&](mail::SignOnRequest &request) {
        (++asked == 1 ? firstSeen : secondSeen) = request;
        request.account.from = QStringLiteral("writer@example.org");
        request.account.smtp.server = QStringLiteral("127.0.0.1");
        request.account.smtp.port = server.port();
        request.account.smtp.security = mail::transport::Security::StartTls;
        request.account.smtp.user = server.options().user;
        request.password = password;
        return true;
    });
    MessageRecorder messages;
    StartedEditor editor;
    // Every round opens a new window, because a successful send closes the one it came from.
    for (int send = 0; send < 2; ++send) {
        QPointer<frmMail> window = editor.openMail();
        QVERIFY(window);
        window->txtTo->setText(QStringLiteral("friend@example.org"));
        window->txtSub->setText(QStringLiteral("Letter"));
        QCOMPARE(sendAndWait(window), QStringLiteral("Your Mail is sent..."));
        QTRY_VERIFY(!window);
    }
    QCOMPARE(asked, 2); // no keyring runs here: the password is asked for each time
    QVERIFY(firstSeen.account.smtp.server.isEmpty());
    QCOMPARE(secondSeen.account.smtp.server, QStringLiteral("127.0.0.1"));
    QCOMPARE(secondSeen.account.smtp.port, server.port());
    QCOMPARE(secondSeen.account.from, QStringLiteral("writer@example.org"));
    QVERIFY(secondSeen.password.isEmpty());
    QCOMPARE(server.messages().size(), 2);
    const platform::SettingsStore settings;
    QCOMPARE(settings.GetSetting(mail::kUserKey), server.options().user);
    // Searches the raw settings file and not a particular key, so the password would be found
    // under whatever name it had been written.
    QVERIFY(!fileBytes(settings.fileName()).contains(password.toUtf8()));
}

// Creates the application object and its event loop, which the windows and the waiting for signals
// depend on.
QTEST_MAIN(TestMailSending)
#include "tst_mail_sending.moc"
