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

// A family name as the font database lists it, without the foundry it adds
// in brackets when two foundries make a family of that name.
QString plainFamilyName(const QString &family);

// The installed scalable outline faces, one per family under its plain name
// (bitmap faces are left out).
QStringList installedOutlineFaces();

} // namespace fontlists
