#pragma once
// The window that offers, after a start, the documents an editor left in
// its journals when it ended without closing them: each can be looked at
// before it is recovered.
#include "recovery/Journal.h"

#include <QWidget>

class QListWidget;
class QPushButton;
class QTextEdit;

namespace recovery {

class RecoveryWindow : public QWidget {
    Q_OBJECT
public:
    explicit RecoveryWindow(QList<JournalEntry> entries, QWidget *parent = nullptr);

    QListWidget *list() const { return list_; }
    QTextEdit *preview() const { return preview_; }
    QPushButton *recoverButton() const { return recover_; }
    QPushButton *laterButton() const { return later_; }

signals:
    // The ticked journals, to open as documents; the others are let go.
    void recoverChosen(const QList<recovery::JournalEntry> &recover, const QList<recovery::JournalEntry> &drop);

private:
    void showPreview(int row);
    void chooseRecover();

    QList<JournalEntry> entries_;
    QListWidget *list_;
    QTextEdit *preview_;
    QPushButton *recover_;
    QPushButton *later_;
};

// How a journal's document is named in the list.
QString entryTitle(const JournalEntry &entry);

} // namespace recovery
