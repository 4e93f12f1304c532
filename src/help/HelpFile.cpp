#include "help/HelpFile.h"
#include "platform/ApplicationFonts.h"
#include "platform/ShellOpen.h"

#include <QFileInfo>

namespace help {
namespace {
QString &chosenFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString helpFolder()
{
    return chosenFolder().isEmpty() ? platform::dataFolder() + QStringLiteral("/HELP") : chosenFolder();
}

void setHelpFolder(const QString &folder)
{
    chosenFolder() = folder;
}

QString helpPage()
{
    return helpFolder() + QStringLiteral("/REDUZIV.htm");
}

void openHelpFile()
{
    // A missing page is not handed on: the desktop's opener would show an
    // error of its own, and the help command shows nothing when it fails.
    const QString page = helpPage();
    if (!QFileInfo(page).isFile())
        return;
    platform::shellOpen(page);
}

} // namespace help
