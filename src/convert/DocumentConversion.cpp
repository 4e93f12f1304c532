/*
 * Loads a document file, optionally converts its Tamil text between glyph and Unicode form, and
 * writes it in another format. Two suffix tables map file names to formats, and the caller passes
 * the chosen formats to convertFile. That function works on one local QTextDocument: the loader
 * fills it, the script step changes it in place, and exportDocument picks the writer. The page
 * setup found while loading travels with it to the writers that take one.
 */
#include "convert/DocumentConversion.h"
#include "platform/ControlError.h"
#include "platform/DocumentFiles.h"
#include "platform/TamilRuns.h"
#include "platform/rtf/Units.h"
#include "print/pdf/DocumentPdf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <algorithm>

namespace docs = platform::documents;

namespace convert {

// The return value says whether arg was one of the two script options. A contradiction also
// returns true, with error set and script unchanged, so the caller has to look at error as well.
bool takeScriptOption(const QString &arg, Script &script, QString &error)
{
    if (arg != QLatin1String("--unicode") && arg != QLatin1String("--legacy"))
        return false;
    const Script asked = arg == QLatin1String("--unicode") ? Script::ToUnicode : Script::ToGlyphs;
    // Giving the same option twice is accepted; just a different one after the first is a
    // contradiction.
    if (script != Script::Keep && script != asked)
        error = QStringLiteral("--unicode and --legacy exclude each other");
    else
        script = asked;
    return true;
}

namespace {

constexpr struct {
    const char *suffix;
    int format;
} kInputs[] = {{"rtf", docs::kRtf}, {"txt", docs::kPlainText}, {"htm", docs::kHtml}, {"html", docs::kHtml}};

constexpr struct {
    const char *suffix;
    Output format;
} kOutputs[] = {{"rtf", Output::Rtf}, {"txt", Output::Text}, {"htm", Output::Html},
                {"html", Output::Html}, {"odt", Output::Odt}, {"pdf", Output::Pdf}};


// Qt places text in 26.6 fixed point, which holds positions below 2^25 units;
// a document laid out taller than that loses its text. Half of it, so that
// sums of positions stay in range too: about 19,000 Letter pages.
constexpr qreal kMaxLayoutPixels = 1 << 24;

void checkFitsLayout(QTextDocument &document, const rtf::PageSetup &page)
{
    // Lays the text out on the paper area inside the margins, which fixes both the height measured
    // below and the page count in the message. The new page size stays on the document.
    document.setPageSize(QSizeF(rtf::twipsToPixels(page.paperWidth - page.marginLeft - page.marginRight),
                                rtf::twipsToPixels(page.paperHeight - page.marginTop - page.marginBottom)));
    const qreal height = document.documentLayout()->documentSize().height();
    if (height >= kMaxLayoutPixels)
        throw platform::ControlError(
            platform::kFileAccess,
            QStringLiteral("the document is too long for a PDF: %1 pages, at most %2 pages of this size")
                .arg(document.pageCount())
                .arg(qint64(kMaxLayoutPixels / document.pageSize().height())));
}

// Builds the ODF file in memory, so a writer failure throws before the output file is touched;
// path serves just for the message.
QByteArray odtBytes(const QTextDocument &document, const QString &path)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    if (!writer.write(&document))
        throw platform::ControlError(platform::kFileAccess, QStringLiteral("Can't write %1 as ODF").arg(path));
    return buffer.data();
}

} // namespace

bool inputFormatFor(const QString &path, int *format)
{
    // The suffix is what follows the last dot, so "letter.old.TXT" gives "txt". When no entry
    // matches, *format is left as it was.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const auto &e : kInputs) {
        if (suffix == QLatin1String(e.suffix)) {
            *format = e.format;
            return true;
        }
    }
    return false;
}

bool outputFormatForSuffix(const QString &suffix, Output *format)
{
    const QString lower = suffix.toLower();
    for (const auto &e : kOutputs) {
        if (lower == QLatin1String(e.suffix)) {
            *format = e.format;
            return true;
        }
    }
    return false;
}

bool outputFormatFor(const QString &path, Output *format)
{
    return outputFormatForSuffix(QFileInfo(path).suffix(), format);
}

void exportDocument(QTextDocument &document, const QString &path, Output format, const rtf::PageSetup &page)
{
    switch (format) {
    case Output::Rtf:
        docs::rtfExport(document, path, page);
        break;
    case Output::Text:
        docs::saveText(document, path);
        break;
    case Output::Html:
        docs::saveHtml(document, path);
        break;
    case Output::Odt:
        docs::writeFileAtomically(path, odtBytes(document, path));
        break;
    case Output::Pdf:
        // Must come before the writer, so that a document too tall for the layout throws while the
        // output is still untouched.
        checkFitsLayout(document, page);
        pdf::writeDocument(document, page, path, QFileInfo(path).completeBaseName());
        break;
    }
}

Converted convertFile(const QString &input, int inputFormat, const QString &output, Output outputFormat,
                      Script script)
{
    QTextDocument document;
    document.setUndoRedoEnabled(false); // one pass, nothing to undo
    const docs::Loaded loaded = docs::load(document, input, inputFormat);
    Converted result;
    result.warnings = loaded.warnings;
    // With Script::Keep neither branch runs. The unmapped count stays 0 unless Unicode is being
    // turned into glyphs.
    if (script == Script::ToUnicode)
        docs::glyphRunsToUnicode(document);
    else if (script == Script::ToGlyphs)
        result.unmapped = docs::unicodeRunsToGlyphs(document).unmapped;
    exportDocument(document, output, outputFormat, loaded.page);
    return result;
}

} // namespace convert
