#include "platform/ApplicationFonts.h"
#include "tamil/TamilFont.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

namespace platform {

namespace {
const char tamilFontName[] = "RIDAZI.TTF";
}

QString dataFolder()
{
    const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath()
                                              + QStringLiteral("/../share/quillora"));
    if (QFileInfo::exists(installed + QLatin1Char('/') + QLatin1String(tamilFontName)))
        return installed;
    return QStringLiteral(QUILLORA_BUILD_DATA_DIR);
}

QString tamilFontFile()
{
    return dataFolder() + QLatin1Char('/') + QLatin1String(tamilFontName);
}

bool registerBundledFonts()
{
    // Registering twice would list the family twice in the font boxes.
    static bool registered = false;
    if (!registered)
        registered = QFontDatabase::addApplicationFont(tamilFontFile()) != -1;
    return registered;
}

QString tamilFontFamily()
{
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        if (tamil::isTamilFontName(family))
            return family;
    }
    return {};
}

QIcon applicationIcon(const QString &appId)
{
    // Read from the files rather than through the icon theme: a theme lookup
    // this early fixes the theme before the toolbars can name their fallback.
    QIcon drawn;
    const QDir hicolor(dataFolder() + QStringLiteral("/../icons/hicolor"));
    const QStringList sizes = hicolor.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &size : sizes) {
        const QString file = hicolor.filePath(size + QStringLiteral("/apps/") + appId + QStringLiteral(".png"));
        if (QFileInfo::exists(file))
            drawn.addFile(file);
    }
    return drawn;
}

} // namespace platform
