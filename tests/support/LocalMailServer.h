/*
 * Runs a mail server as a child process for the life of one object and lets a test read back what
 * it accepted. The constructor makes a key and certificate, starts the script and waits for the
 * line that names its port. A step that fails there sets `error` and leaves the port at 0, so a
 * test has to ask started() before it relies on the rest. Messages come back through a folder of
 * JSON files, read afresh at each call. Certificate, messages and msmtp settings share one
 * temporary folder, which goes with the object.
 */
#pragma once
// A real mail server for a test: Python's aiosmtpd on 127.0.0.1 at a free
// port, with TLS on a certificate made for the test and a user and password,
// keeping every message it accepts (see smtp_server.py). Stopped with the object.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

class LocalMailServer {
public:
    struct Options {
        QString tls = QStringLiteral("starttls"); // or "implicit"
        // An empty user leaves both the user and the password off the server's command line.
        QString user = QStringLiteral("writer");
        QString password = QStringLiteral("pa55-for-tests");
        double rcptDelay = 0; // seconds before RCPT is answered
    };

    LocalMailServer() : LocalMailServer(Options()) {}
    explicit LocalMailServer(const Options &options) : options_(options)
    {
        QDir().mkpath(outFolder());
        if (!run(QStringLiteral("openssl"),
                 {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                  "-keyout", keyFile(), "-out", certFile(), "-days", "2", "-subj", "/CN=localhost",
                  "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"})) {
            error = QStringLiteral("openssl could not make a certificate");
            return;
        }
        QStringList args = {QStringLiteral(QUILLORA_TEST_SUPPORT_DIR "/smtp_server.py"),
                            "--out", outFolder(), "--cert", certFile(), "--key", keyFile(),
                            "--tls", options.tls, "--rcpt-delay", QString::number(options.rcptDelay)};
        if (!options.user.isEmpty())
            args << "--user" << options.user << "--password" << options.password;
        // Only the error channel is passed on to the test's output; standard output stays readable
        // here for the port line.
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start(QStringLiteral("/usr/bin/python3"), args);
        if (!server_.waitForStarted(10000)) {
            error = QStringLiteral("python3 did not start");
            return;
        }
        // A read may bring only part of a line, so this waits on until a whole one is there. It
        // ends as well when the server exits or is silent for 20 seconds; the check of the prefix
        // below then reports the failure.
        while (!server_.canReadLine() && server_.waitForReadyRead(20000)) {
        }
        const QByteArray line = server_.readLine().trimmed();
        if (!line.startsWith("PORT ")) {
            error = QStringLiteral("the mail server did not start: ") + QString::fromUtf8(line);
            return;
        }
        // The prefix "PORT " is 5 characters long, so "PORT 2525" gives 2525.
        port_ = line.mid(5).toInt();
    }

    // This body runs before the members are destroyed, so the server has been stopped before dir_
    // removes the folder it writes to.
    ~LocalMailServer()
    {
        if (server_.state() != QProcess::NotRunning) {
            server_.closeWriteChannel(); // the server stops when its input closes
            if (!server_.waitForFinished(5000)) {
                server_.kill();
                server_.waitForFinished(5000);
            }
        }
    }

    bool started() const { return port_ > 0; }
    QString error;
    int port() const { return port_; }
    const Options &options() const { return options_; }
    QString certFile() const { return dir_.filePath(QStringLiteral("cert.pem")); }
    QString keyFile() const { return dir_.filePath(QStringLiteral("key.pem")); }
    QString outFolder() const { return dir_.filePath(QStringLiteral("received")); }
    QString folder() const { return dir_.path(); }

    // What the server read in each message it accepted, in order.
    QList<QJsonObject> messages() const
    {
        QList<QJsonObject> found;
        // The order is that of the file names, so it is the order of arrival only as long as the
        // script's names sort that way.
        const QStringList names = QDir(outFolder()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        for (const QString &name : names) {
            QFile file(QDir(outFolder()).filePath(name));
            // A file that does not parse still adds an empty object; only one that cannot be
            // opened is left out.
            if (file.open(QIODevice::ReadOnly))
                found.append(QJsonDocument::fromJson(file.readAll()).object());
        }
        return found;
    }

    // A wrapper that runs msmtp as the system's sendmail, sending here.
    // `password` lets a test give a wrong one.
    QString sendmailWrapper(const QString &password) const
    {
        // Both file names are fixed, so a second call overwrites the first one's settings: a
        // wrapper handed out earlier then uses the newer password too.
        const QString config = dir_.filePath(QStringLiteral("msmtprc"));
        QFile rc(config);
        if (!rc.open(QIODevice::WriteOnly))
            return {};
        // The last four values go in with a single arg() call, which does not look for place
        // markers inside them, so a password containing "%1" is written as it is.
        rc.write(QStringLiteral("account default\nhost 127.0.0.1\nport %1\ntls on\ntls_starttls %2\n"
                                "tls_trust_file %3\nauth on\nuser %4\npassword %5\n"
                                "from quillora-test@example.org\nsyslog off\n")
                     .arg(port_)
                     .arg(options_.tls == QLatin1String("starttls") ? "on" : "off", certFile(), options_.user, password)
                     .toUtf8());
        rc.close();
        // msmtp refuses a file with a password that others can read.
        rc.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        const QString wrapper = dir_.filePath(QStringLiteral("sendmail"));
        QFile script(wrapper);
        if (!script.open(QIODevice::WriteOnly))
            return {};
        // "$@" hands on each argument unchanged, and exec makes msmtp's exit status that of the
        // wrapper.
        script.write(QStringLiteral("#!/bin/sh\nexec /usr/bin/msmtp -C '%1' \"$@\"\n").arg(config).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return wrapper;
    }

private:
    static bool run(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        // False as well when the program could not be started or took longer than 30 seconds.
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    Options options_;
    QTemporaryDir dir_;
    QProcess server_;
    int port_ = 0;
};
