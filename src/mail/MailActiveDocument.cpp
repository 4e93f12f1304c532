#include "mail/MailActiveDocument.h"
#include "mail/frmMail.h"
#include "platform/ControlError.h"
#include "platform/DocumentFiles.h"
#include "platform/FileSystem.h"
#include "platform/TextControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

#include <unistd.h>

namespace mail {
namespace {

const QString kFolderPrefix = QStringLiteral("quillora-mail-");

// Folders that an editor killed while its mail window was open left behind:
// their names carry the editor's process id, and that process is gone.
void removeLeftFolders()
{
    const QDir temp(QDir::tempPath());
    for (const QFileInfo &left : temp.entryInfoList({kFolderPrefix + QStringLiteral("*")}, QDir::Dirs | QDir::NoSymLinks)) {
        bool isNumber = false;
        const qint64 pid = left.fileName().mid(kFolderPrefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&isNumber);
        if (isNumber && left.ownerId() == ::geteuid() && platform::filesystem::processEnded(pid))
            QDir(left.absoluteFilePath()).removeRecursively();
    }
}

} // namespace

frmMail *MailActiveDocument(const platform::TextControl *document, QWidget *owner)
{
    removeLeftFolders();
    // A folder only this user can read: the copy is the user's letter.
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + kFolderPrefix
                                                  + QString::number(QCoreApplication::applicationPid())
                                                  + QStringLiteral("-XXXXXX"));
    const QString copyPath = folder->filePath(QStringLiteral("EML00TMP.RTF"));
    if (document && folder->isValid()) {
        // The space goes into a clone, so the document itself keeps its
        // caret, undo steps and saved state.
        std::unique_ptr<QTextDocument> copy(document->document()->clone());
        QTextCursor start(copy.get());
        start.insertText(QStringLiteral(" "));
        QCoreApplication::processEvents();
        platform::skipOnFailure([&] { platform::documents::rtfExport(*copy, copyPath, document->pageSetup()); });
    }
    auto *window = new frmMail(std::move(folder), copyPath, owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
    return window;
}

} // namespace mail
