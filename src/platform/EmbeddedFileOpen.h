#pragma once
// Opening a file embedded in a document with the desktop's program for its
// kind: the bytes go to a private temporary file first. Programs, scripts
// and launchers are refused, since a document from anyone could carry one.
#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

// The name an embedded file is shown, checked and written under: NUL and
// the other control characters become '_', so that no check reads a name
// that the file system would then cut short.
QString embeddedFileName(const QString &fileName);

// Whether a file of this name and content is a program or launcher that
// must not be opened from a document.
bool isRunnableFile(const QString &fileName, const QByteArray &bytes);

// Writes the bytes to a temporary file readable by the user alone and asks
// the desktop to open it. False when it could not; `error` says why.
bool openEmbeddedFile(const QString &fileName, const QByteArray &bytes, QString *error);

// Test seam: when set, `opener` receives the temporary file's path in place
// of the desktop, and answers whether it opened. Empty restores the desktop.
using DesktopOpener = std::function<bool(const QString &path)>;
void setDesktopOpener(DesktopOpener opener);

} // namespace platform
