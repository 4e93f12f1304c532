#pragma once
// A document file read, its Tamil turned into the other form if asked, and
// written in the format another file name says: what `quillora convert` does
// for each file, and what the editor's Save As Unicode writes. No widgets:
// the batch form runs it on worker threads.
//
// Every failure throws platform::ControlError with words for the user, and
// leaves the output as it was (or not there).
#include "platform/rtf/Rtf.h"

#include <QString>
#include <QStringList>

class QTextDocument;

namespace convert {

enum class Script { Keep, ToUnicode, ToGlyphs };

// "--unicode" or "--legacy" read into `script`, for both forms of the convert
// command. False when `arg` is neither; false with `error` set when it
// contradicts the one given before.
bool takeScriptOption(const QString &arg, Script &script, QString &error);
enum class Output { Rtf, Text, Html, Odt, Pdf };

// The load format (platform::documents::Format) an input's extension names:
// .rtf, .txt, .htm, .html in any case. False for any other.
bool inputFormatFor(const QString &path, int *format);
// The output format an extension (without the dot) or a path's extension
// names: rtf, txt, htm, html, odt, pdf in any case. False for any other.
bool outputFormatForSuffix(const QString &suffix, Output *format);
bool outputFormatFor(const QString &path, Output *format);

// Writes `document` to `path` in `format` with `page`, all at once.
void exportDocument(QTextDocument &document, const QString &path, Output format, const rtf::PageSetup &page);

struct Converted {
    int unmapped = 0;     // letters with no glyph, now '?' (--legacy only)
    QStringList warnings; // what the reader skipped or guessed
};

// Reads `input`, changes its Tamil by `script` and writes `output`, the
// formats by the names' extensions (already checked by the caller).
Converted convertFile(const QString &input, int inputFormat, const QString &output, Output outputFormat,
                      Script script);

} // namespace convert
