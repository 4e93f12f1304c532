#pragma once
// The help page, "REDUZIV.htm" in the HELP folder of the program's data
// folder, opened in the desktop's browser.
#include <QString>

namespace help {

// The folder the help page is looked for in.
QString helpFolder();
// Looks in `folder` instead (tests); an empty string goes back to the data
// folder's HELP.
void setHelpFolder(const QString &folder);

QString helpPage();

// Opens the help page with the desktop's program for HTML. Every failure is
// silent: with no page, or no program to show it, nothing happens at all.
void openHelpFile();

} // namespace help
