/*
 * Lists the installed scalable font families under plain names and sorts face names into Tamil and
 * English lists, each ordered without regard to case.
 */
#include "input/FontLists.h"

#include "tamil/TamilFont.h"

#include <QFontDatabase>
#include <QSet>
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

QString plainFamilyName(const QString &family)
{
    // "C059 [UKWN]": the font database names the foundry when two foundries
    // make a family of the same name.
    const qsizetype bracket = family.lastIndexOf(QLatin1String(" ["));
    // In "C059 [UKWN]" the bracket is found at 4, leaving "C059". A match at 0 is refused, since
    // cutting there would leave an empty name.
    if (bracket > 0 && family.endsWith(QLatin1Char(']')))
        return family.left(bracket);
    return family;
}

QStringList installedOutlineFaces()
{
    QStringList faces;
    QSet<QString> listed;
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        if (!QFontDatabase::isSmoothlyScalable(family) || QFontDatabase::isPrivateFamily(family))
            continue;
        const QString plain = plainFamilyName(family);
        // Families that differ just by foundry share one plain name, so it is listed once, where
        // it first came up.
        if (!listed.contains(plain)) {
            listed.insert(plain);
            faces.append(plain);
        }
    }
    return faces;
}

} // namespace fontlists
