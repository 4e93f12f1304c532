#include "platform/ShellOpen.h"

#include <QDesktopServices>

namespace platform {
namespace {
ShellOpenHandler &handler()
{
    static ShellOpenHandler h;
    return h;
}
} // namespace

bool shellOpen(const QString &path)
{
    // A file URL, never a command line: the path reaches the opener as one
    // argument whatever characters it holds.
    const QUrl url = QUrl::fromLocalFile(path);
    if (handler())
        return handler()(url);
    return QDesktopServices::openUrl(url);
}

ShellOpenHandler setShellOpenHandler(ShellOpenHandler h)
{
    return std::exchange(handler(), std::move(h));
}

} // namespace platform
