#pragma once
// The installed fonts, sorted into the Tamil and English lists.
#include <QString>
#include <QStringList>

namespace fontlists {

struct FontLists {
    QStringList tamil;
    QStringList english;
};

// Sorts face names into the two lists, alphabetically.
FontLists sortFaces(const QStringList &faceNames);

// The installed scalable outline faces, one per family (bitmap faces are left out).
QStringList installedOutlineFaces();

} // namespace fontlists
