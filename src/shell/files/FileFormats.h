#pragma once
// Which format a document file is opened and saved in, decided the way the
// File commands decide it: by the last three letters of the path, and then by
// the filter chosen in the last Open dialog.
#include <QString>

namespace shell::files {

// The text control's load formats.
enum LoadFormat : int { kLoadPlainText = 1, kLoadHtml = 4, kLoadRtf = 5 };

// The document window's SavedFormat values.
enum SavedFormat : int { kSavedRtf = 0, kSavedPlainText = 1, kSavedHtml = 3 };

struct FileFormat {
    int load;  // LoadFormat
    int saved; // SavedFormat
};

// "RTF", "TXT" or "HTM" as the last three letters, in any case; anything else
// (page.html, a name without an extension) is plain text.
FileFormat formatForPath(const QString &path);

// The SavedFormat an open ends with, given the filter index the shared file
// dialog holds (1-based, as the dialog reports it) and the value the name gave.
int savedFormatForFilterIndex(int filterIndex, int savedFromName);

} // namespace shell::files
