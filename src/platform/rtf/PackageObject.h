#pragma once
// An embedded file as RTF carries it in \objdata: an OLE 1 "Package" object,
// which word processors on other systems show as the file's icon and open
// with the program for its kind.
#include <QByteArray>
#include <QString>

namespace rtf {

QByteArray packageObject(const QString &fileName, const QByteArray &bytes);

// The file a Package object holds. False for anything else (another class,
// or data cut short); every length is checked against what is there.
bool readPackageObject(const QByteArray &data, QString *fileName, QByteArray *bytes);

} // namespace rtf
