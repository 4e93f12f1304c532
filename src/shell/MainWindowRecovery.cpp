// Crash recovery: every document keeps an autosave journal; journals left by
// an editor that ended without closing its documents are offered at start.
#include "recovery/Journal.h"
#include "recovery/RecoveryWindow.h"
#include "shell/DocumentWindow.h"
#include "shell/MainWindow.h"
#include "platform/ControlError.h"
#include "platform/Messages.h"
#include "platform/TextControl.h"

#include <QFileInfo>
#include <QMdiSubWindow>

#include <exception>

namespace shell {

void MainWindow::startJournal(DocumentWindow *window)
{
    platform::TextControl *rtftext = window->rtftext();
    const auto describe = [window] {
        // A recovered document not saved yet keeps naming its old file, still to be confirmed.
        if (window->SavedName == QLatin1String("%none%") && !window->RecoveredFrom.isEmpty())
            return recovery::Description{window->windowTitle(), window->RecoveredFrom, window->RecoveredFormat};
        return recovery::Description{window->windowTitle(), window->SavedName, window->SavedFormat};
    };
    window->journal = new recovery::DocumentJournal(rtftext->document(), *journals_, describe,
                                                    [rtftext] { return rtftext->pageSetup(); }, window);
}

void MainWindow::offerRecovery()
{
    const QList<recovery::JournalEntry> orphans = journals_->orphans();
    if (orphans.isEmpty())
        return;
    // Not modal: the editor is there to use while the offer stands.
    auto *offer = new recovery::RecoveryWindow(orphans, this);
    connect(offer, &recovery::RecoveryWindow::recoverChosen, this, &MainWindow::recoverDocuments);
    offer->show();
    offer->raise();
}

void MainWindow::recoverDocuments(const QList<recovery::JournalEntry> &recover,
                                  const QList<recovery::JournalEntry> &drop)
{
    for (const recovery::JournalEntry &entry : recover) {
        NewDocumentWindow();
        DocumentWindow *window = activeDocumentWindow();
        if (!window)
            return;
        QString failure;
        try {
            window->rtftext()->Load(entry.rtfPath(), 0, 5);
        } catch (const platform::ControlError &error) {
            failure = error.description;
        } catch (const std::exception &error) {
            failure = QString::fromLocal8Bit(error.what());
        }
        if (!failure.isEmpty()) {
            // The empty window goes; the journal stays for another try.
            SkipClosePrompt = true;
            if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
                sub->close();
            platform::MsgBox(QStringLiteral("Can't recover %1\n%2").arg(recovery::entryTitle(entry), failure));
            continue;
        }
        const recovery::Description &d = entry.description;
        if (!d.savedName.isEmpty() && d.savedName != QLatin1String("%none%")) {
            window->RecoveredFrom = d.savedName;
            window->RecoveredFormat = d.savedFormat;
            setDocumentCaption(window, QStringLiteral("%1 (recovered)").arg(QFileInfo(d.savedName).fileName()));
        }
        // Not saved anywhere yet: the close prompt asks, and the new journal
        // holds it before the old one goes.
        window->rtftext()->document()->setModified(true);
        window->journal->writeNow();
        journals_->flush();
        recovery::Session::remove(entry);
    }
    for (const recovery::JournalEntry &entry : drop)
        recovery::Session::remove(entry);
}

} // namespace shell
