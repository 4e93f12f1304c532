#include "mail/MailActiveDocument.h"
#include "mail/frmMail.h"
#include "platform/ControlError.h"
#include "platform/DocumentFiles.h"
#include "platform/TextControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

namespace mail {

frmMail *MailActiveDocument(const platform::TextControl *document, QWidget *owner)
{
    // A folder only this user can read: the copy is the user's letter.
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quillora-mail-XXXXXX"));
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
