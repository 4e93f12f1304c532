#pragma once
// Everything the user must be told goes through MsgBox. The editor installs a
// handler that shows a real message box; tests install one that records and
// answers; without a handler the message goes to standard error.
#include <QString>
#include <functional>

namespace platform {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class MsgResult { OK, Cancel, Yes, No };

struct MessageRequest {
    QString text;
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    QString title;
};

using MessageHandler = std::function<MsgResult(const MessageRequest &)>;

// The application's title, used wherever a window or message needs it.
QString appTitle();

MsgResult MsgBox(const QString &text, MsgButtons buttons = MsgButtons::OK,
                 MsgIcon icon = MsgIcon::None, const QString &title = appTitle());

// Installs `handler` and returns the one it replaces.
MessageHandler setMessageHandler(MessageHandler handler);

} // namespace platform
