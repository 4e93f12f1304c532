#pragma once
// Works a modal dialog of the program's own from a test: finds its controls
// by name, types into boxes, clicks buttons. Installed for the life of the
// object; each dialog shown goes to `answer`.
#include "platform/ModalDialog.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QtTest>

class DialogAnswers {
public:
    explicit DialogAnswers(std::function<void(QDialog &)> answer)
    {
        platform::setDialogResponder([this, answer = std::move(answer)](QDialog &dialog) {
            ++shown;
            answer(dialog);
        });
    }
    ~DialogAnswers() { platform::setDialogResponder(nullptr); }
    DialogAnswers(const DialogAnswers &) = delete;
    DialogAnswers &operator=(const DialogAnswers &) = delete;

    int shown = 0;
};

inline QLineEdit *box(QDialog &dialog, const char *name)
{
    auto *found = dialog.findChild<QLineEdit *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no box %s", name);
    return found;
}

// Replaces a box's text as a user would: select it all and type.
inline void typeInto(QDialog &dialog, const char *name, const QString &text)
{
    QLineEdit *edit = box(dialog, name);
    edit->selectAll();
    edit->insert(text);
}

inline void click(QDialog &dialog, const char *name)
{
    auto *button = dialog.findChild<QAbstractButton *>(QString::fromLatin1(name));
    if (!button) {
        qWarning("no button %s", name);
        return;
    }
    button->click();
}
