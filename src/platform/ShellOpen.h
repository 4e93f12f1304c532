#pragma once
// The desktop shell's "Open": a file goes to the program the desktop uses for
// its kind (an HTML page to the browser). Tests install a handler that
// records what would have been opened.
#include <QString>
#include <QUrl>
#include <functional>

namespace platform {

// Asks the desktop to open the local file `path`; false when it could not be
// asked (no desktop opener). What the opened program does is its own affair.
bool shellOpen(const QString &path);

using ShellOpenHandler = std::function<bool(const QUrl &)>;
// Installs `handler` (empty: the desktop's own) and returns the one it replaces.
ShellOpenHandler setShellOpenHandler(ShellOpenHandler handler);

} // namespace platform
