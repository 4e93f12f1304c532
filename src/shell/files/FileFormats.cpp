#include "shell/files/FileFormats.h"

namespace shell::files {

namespace {

struct FormatByName {
    const char *lastThree;
    FileFormat format;
};

constexpr FormatByName kFormats[] = {
    {"RTF", {kLoadRtf, kSavedRtf}},
    {"TXT", {kLoadPlainText, kSavedPlainText}},
    {"HTM", {kLoadHtml, kSavedHtml}},
};

constexpr FileFormat kOtherFiles = {kLoadPlainText, kSavedPlainText};

} // namespace

FileFormat formatForPath(const QString &path)
{
    const QString lastThree = path.right(3).toUpper();
    for (const FormatByName &entry : kFormats) {
        if (lastThree == QLatin1String(entry.lastThree))
            return entry.format;
    }
    return kOtherFiles;
}

int savedFormatForFilterIndex(int filterIndex, int savedFromName)
{
    switch (filterIndex) {
    case 1: // Rich Text File (*.rtf)
        return kSavedRtf;
    case 2: // Text File (*.txt)
        return kSavedPlainText;
    case 3:
        // The HyperText filter. The old rule gave 0 here, so the next save
        // wrote RTF into the .htm file, which then reopened as HTML showing
        // RTF codes; the document came from an HTML file, so it saves as one.
        return kSavedHtml;
    default:
        // No filter chosen yet (or one this dialog does not offer): the name
        // has already said what the file is.
        return savedFromName;
    }
}

} // namespace shell::files
