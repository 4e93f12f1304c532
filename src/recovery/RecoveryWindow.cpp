/*
 * Lists the journals left behind, each with a tick box, and previews the selected one. Row i of
 * the list stands for entries_[i], and both the preview and the final choice rely on that. Recover
 * splits the entries by their ticks and emits them in one signal; the window itself opens no
 * document and removes no journal.
 */
#include "recovery/RecoveryWindow.h"
#include "platform/ControlError.h"
#include "platform/DocumentFiles.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace recovery {

// An empty name or "%none%" counts as never saved, and the window's caption stands in for the file
// name. A savedName of "/home/notes.rtf" gives "notes.rtf (changes not saved), " and the time
// written.
QString entryTitle(const JournalEntry &entry)
{
    const Description &d = entry.description;
    const bool saved = !d.savedName.isEmpty() && d.savedName != QLatin1String("%none%");
    const QString name = saved ? QFileInfo(d.savedName).fileName() : d.caption;
    const QString state = saved ? QStringLiteral("changes not saved") : QStringLiteral("never saved");
    // One arg() call fills all three places at once, so a "%1" inside a file name is left as it
    // is.
    return QStringLiteral("%1 (%2), %3")
        .arg(name, state, QLocale().toString(entry.written, QLocale::ShortFormat));
}

RecoveryWindow::RecoveryWindow(QList<JournalEntry> entries, QWidget *parent)
    : QWidget(parent, Qt::Window), entries_(std::move(entries)), list_(new QListWidget(this)),
      preview_(new QTextEdit(this)), recover_(new QPushButton(QStringLiteral("&Recover"), this)),
      later_(new QPushButton(QStringLiteral("&Later"), this))
{
    setWindowTitle(QStringLiteral("Recover Documents"));
    // The window deletes itself once closed, so it must be created with new and not used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *note = new QLabel(QStringLiteral("Quillora ended without closing these documents. "
                                           "Tick the ones to open again; the others are let go."),
                            this);
    note->setWordWrap(true);
    // Rows are added in the order of entries_; sorting or removing rows alone would break the
    // match.
    for (const JournalEntry &entry : std::as_const(entries_)) {
        auto *item = new QListWidgetItem(entryTitle(entry), list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    preview_->setReadOnly(true);
    connect(list_, &QListWidget::currentRowChanged, this, &RecoveryWindow::showPreview);
    connect(recover_, &QPushButton::clicked, this, &RecoveryWindow::chooseRecover);
    // Later keeps every journal for the next start.
    connect(later_, &QPushButton::clicked, this, &QWidget::close);
    recover_->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(recover_);
    buttons->addWidget(later_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(list_, 1);
    layout->addWidget(new QLabel(QStringLiteral("What will be recovered:"), this));
    layout->addWidget(preview_, 3);
    layout->addLayout(buttons);
    resize(560, 520);
    // Comes after the connect above, so that selecting the first row also fills the preview.
    list_->setCurrentRow(0);
}

void RecoveryWindow::showPreview(int row)
{
    // Cleared first, so that row -1, sent when nothing is selected, leaves the preview empty.
    preview_->clear();
    if (row < 0 || row >= entries_.size())
        return;
    try {
        platform::documents::load(*preview_->document(), entries_[row].rtfPath(), platform::documents::kRtf);
    } catch (const platform::ControlError &error) {
        // The message takes the document's place; the entry keeps its row and its tick.
        preview_->setPlainText(QStringLiteral("This document cannot be read: %1").arg(error.description));
    }
}

void RecoveryWindow::chooseRecover()
{
    // With three entries and the second unticked, recover gets the first and third, drop the
    // second.
    QList<JournalEntry> recover, drop;
    for (int i = 0; i < entries_.size(); ++i)
        (list_->item(i)->checkState() == Qt::Checked ? recover : drop).append(entries_[i]);
    // Emitted before close(), which leads to the window's deletion. Closing it any other way emits
    // nothing.
    emit recoverChosen(recover, drop);
    close();
}

} // namespace recovery
