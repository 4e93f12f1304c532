#include "input/FontLists.h"

#include "tamil/TamilFont.h"

#include <QFontDatabase>
#include <algorithm>

namespace fontlists {

FontLists sortFaces(const QStringList &faceNames)
{
    FontLists lists;
    for (const QString &face : faceNames)
        (tamil::isTamilFontName(face) ? lists.tamil : lists.english).append(face);
    const auto byName = [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    std::sort(lists.tamil.begin(), lists.tamil.end(), byName);
    std::sort(lists.english.begin(), lists.english.end(), byName);
    return lists;
}

QStringList installedOutlineFaces()
{
    QStringList faces;
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        if (QFontDatabase::isSmoothlyScalable(family) && !QFontDatabase::isPrivateFamily(family))
            faces.append(family);
    }
    return faces;
}

} // namespace fontlists
