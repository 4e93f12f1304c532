#pragma once
// The program's read-only data folder, the fonts it brings along and its icon.
#include <QIcon>
#include <QString>

namespace platform {

// The folder of the program's read-only files (the Tamil font, help, pictures):
// share/quillora beside an installed binary's bin folder, or the build tree's
// share/quillora when the program runs from where it was built.
QString dataFolder();

// The Tamil font file in the data folder.
QString tamilFontFile();

// Makes the bundled Tamil font available to this process, whether or not it
// is installed on the system. True when the font is there to use.
bool registerBundledFonts();

// The family of the Tamil glyph font this process can draw with (the bundled
// one once registered), or an empty string when there is none.
QString tamilFontFamily();

// The program's icon `appId`, from the PNGs of its sizes beside the data
// folder: share/icons/hicolor, installed or in the build tree.
QIcon applicationIcon(const QString &appId);

} // namespace platform
