#pragma once
// LibreOffice as a second reader and writer: converts files with its own
// profile in a folder of the test's, so that it neither reads nor changes a
// user's settings.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

class PeerOffice {
public:
    explicit PeerOffice(const QString &workFolder)
        : folder_(workFolder), soffice_(QStandardPaths::findExecutable(QStringLiteral("soffice")))
    {
    }

    bool installed() const { return !soffice_.isEmpty(); }

    // Converts `files` into `format` ("rtf", "pdf", "txt:Text (encoded):UTF8"); the new
    // paths, or none when it did not finish.
    QStringList convert(const QStringList &files, const QString &format, const QString &inFilter = {}) const
    {
        const QString out = QDir(folder_).filePath(
            QStringLiteral("peer-") + QString(format).replace(QLatin1Char(':'), QLatin1Char('_')).left(8));
        QDir().mkpath(out);
        QStringList args{QStringLiteral("-env:UserInstallation=file://") + QDir(folder_).filePath(QStringLiteral("peer-profile")),
                         QStringLiteral("--headless"), QStringLiteral("--norestore")};
        if (!inFilter.isEmpty())
            args << QStringLiteral("--infilter=") + inFilter;
        args << QStringLiteral("--convert-to") << format << QStringLiteral("--outdir") << out;
        args << files;
        QProcess soffice;
        soffice.start(soffice_, args);
        if (!soffice.waitForFinished(180000)) {
            soffice.kill();
            soffice.waitForFinished();
            return {};
        }
        const QString extension = format.section(QLatin1Char(':'), 0, 0);
        QStringList converted;
        for (const QString &file : files)
            converted << out + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QLatin1Char('.') + extension;
        return converted;
    }

private:
    QString folder_;
    QString soffice_;
};
