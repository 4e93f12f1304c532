/*
 * Writes a file held in a document to a temporary folder and hands it to the desktop, unless its
 * name or leading bytes mark it as something to run. Judging and writing both start from the name
 * with its control characters replaced. The hand-over goes through one opener shared by the whole
 * process, which falls back to QDesktopServices while none is set. The copy stays on disk after
 * the call, because the program that shows it may read it later.
 */
#include "platform/EmbeddedFileOpen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace platform {
namespace {

DesktopOpener &opener()
{
    static DesktopOpener instance;
    return instance;
}

// Kinds the desktop would run rather than show.
constexpr const char *kRunnable[] = {
    "application/x-desktop",       "application/x-executable",    "application/x-sharedlib",
    "application/x-shellscript",   "application/x-ms-dos-executable", "application/x-msdownload",
    "application/x-msi",           "application/vnd.microsoft.portable-executable",
    "application/java-archive",    "application/x-java-jnlp-file", "application/vnd.appimage",
    "application/x-iso9660-appimage", "application/x-perl",        "text/x-python",
    "text/x-python3",              "application/x-ruby",          "application/x-csh",
    "application/x-bat",           "application/x-ms-shortcut",
};

// QMimeType::inherits also follows parent types, so a type derived from a listed one matches too.
bool inheritsRunnable(const QMimeType &type)
{
    for (const char *name : kRunnable) {
        if (type.inherits(QLatin1String(name)))
            return true;
    }
    return false;
}

// The folder of this run's opened files; it goes when the program ends.
QTemporaryDir &openedFiles()
{
    static QTemporaryDir dir(QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                 .filePath(QStringLiteral("quillora-objects-XXXXXX")));
    return dir;
}

} // namespace

QString embeddedFileName(const QString &fileName)
{
    QString name = fileName;
    for (QChar &c : name) {
        // Replaced one for one: "a\nb.txt" becomes "a_b.txt". Slashes stay; openEmbeddedFile cuts
        // the folders off.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return name;
}

bool isRunnableFile(const QString &givenName, const QByteArray &bytes)
{
    const QString fileName = embeddedFileName(givenName);
    const QMimeDatabase mimes;
    if (fileName.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive) || bytes.startsWith("#!")
        || bytes.startsWith("\x7F" "ELF") || bytes.startsWith("MZ"))
        return true;
    // Content can outweigh the name in the first lookup, so the second goes by extension alone;
    // either match is enough.
    return inheritsRunnable(mimes.mimeTypeForFileNameAndData(fileName, bytes))
        || inheritsRunnable(mimes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension));
}

void setDesktopOpener(DesktopOpener o)
{
    opener() = std::move(o);
}

// `error` must not be null: it is written on each false return and left alone on success.
bool openEmbeddedFile(const QString &fileName, const QByteArray &bytes, QString *error)
{
    if (isRunnableFile(fileName, bytes)) {
        *error = QStringLiteral("it is a program or launcher, which is not run from a document");
        return false;
    }
    QTemporaryDir &dir = openedFiles();
    if (!dir.isValid()) {
        *error = dir.errorString();
        return false;
    }
    // Each opening in a folder of its own, so that two files of one name never meet.
    static int openings = 0;
    const QString folder = QDir(dir.path()).filePath(QString::number(++openings));
    // Only the part after the last slash is kept: "../../a.txt" gives "a.txt", while "dir/" gives
    // an empty name and becomes "object".
    QString name = QFileInfo(embeddedFileName(fileName)).fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("object");
    QFile file(QDir(folder).filePath(name));
    // The order matters: the folder must exist before the file opens, and the permissions, without
    // an execute bit, are set before any content is written.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(bytes) != bytes.size()) {
        *error = file.errorString();
        return false;
    }
    // Closing flushes buffered bytes, so the other program finds the whole file.
    file.close();
    const bool opened = opener() ? opener()(file.fileName())
                                 : QDesktopServices::openUrl(QUrl::fromLocalFile(file.fileName()));
    if (!opened)
        *error = QStringLiteral("no program on this desktop opens it");
    return opened;
}

} // namespace platform
