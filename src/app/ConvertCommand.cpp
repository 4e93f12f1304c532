#include "app/ConvertCommand.h"
#include "app/CommandLine.h"
#include "platform/ControlError.h"
#include "platform/DocumentFiles.h"
#include "tamil/TamilFont.h"
#include "tamil/UnicodeConversion.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace docs = platform::documents;

namespace {

// The fonts runs are moved into. The Unicode font comes with the system's
// Tamil fonts; the glyph font is the one Quillora bundles.
const QString kUnicodeTamilFont = QStringLiteral("Lohit Tamil");
const QString kGlyphTamilFont = QStringLiteral("Quillora Tamil");

enum class Script { Keep, ToUnicode, ToGlyphs };
enum class Output { Rtf, Text, Html, Odt, Pdf };

struct ConvertOptions {
    QString input, output;
    int inputFormat = docs::kRtf;
    Output outputFormat = Output::Rtf;
    Script script = Script::Keep;
};

struct Extension {
    const char *suffix;
    int format;
};

constexpr Extension kInputs[] = {
    {"rtf", docs::kRtf}, {"txt", docs::kPlainText}, {"htm", docs::kHtml}, {"html", docs::kHtml}};

constexpr struct {
    const char *suffix;
    Output format;
} kOutputs[] = {{"rtf", Output::Rtf}, {"txt", Output::Text}, {"htm", Output::Html},
                {"html", Output::Html}, {"odt", Output::Odt}, {"pdf", Output::Pdf}};

bool parseOptions(const QStringList &args, ConvertOptions &options, QString &error)
{
    QStringList paths;
    for (const QString &arg : args) {
        if (arg == QLatin1String("--unicode") || arg == QLatin1String("--legacy")) {
            const Script script = arg == QLatin1String("--unicode") ? Script::ToUnicode : Script::ToGlyphs;
            if (options.script != Script::Keep && options.script != script) {
                error = QStringLiteral("--unicode and --legacy exclude each other");
                return false;
            }
            options.script = script;
        } else if (arg.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("unknown option '%1'").arg(arg);
            return false;
        } else {
            paths.append(arg);
        }
    }
    if (paths.size() != 2) {
        error = QStringLiteral("convert needs an INPUT and an OUTPUT file");
        return false;
    }
    options.input = paths.at(0);
    options.output = paths.at(1);

    const QString in = QFileInfo(options.input).suffix().toLower();
    const QString out = QFileInfo(options.output).suffix().toLower();
    bool known = false;
    for (const Extension &e : kInputs) {
        if (in == QLatin1String(e.suffix)) {
            options.inputFormat = e.format;
            known = true;
        }
    }
    if (!known) {
        error = QStringLiteral("cannot tell the format of '%1' (.rtf, .txt, .htm or .html)").arg(options.input);
        return false;
    }
    known = false;
    for (const auto &e : kOutputs) {
        if (out == QLatin1String(e.suffix)) {
            options.outputFormat = e.format;
            known = true;
        }
    }
    if (!known) {
        error = QStringLiteral("cannot write '%1' (.rtf, .txt, .htm, .html, .odt or .pdf)").arg(options.output);
        return false;
    }
    return true;
}

QString runFamily(const QTextCharFormat &format)
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

bool isTamilLetter(QChar ch)
{
    const char16_t u = ch.unicode();
    return (u >= 0x0B80 && u <= 0x0BFF) || u == 0x200C || u == 0x200D;
}

void setFamily(QTextCharFormat &format, const QString &family)
{
    format.setFontFamilies(QStringList{family});
}

// One run to rewrite: [position, position + length) becomes text in format.
struct Rewrite {
    int position, length;
    QString text;
    QTextCharFormat format;
};

// The runs of Unicode Tamil in one fragment: Tamil letters, signs and joiners,
// with the spaces between two of them, so that a phrase stays one run.
void tamilSegments(const QTextFragment &fragment, std::vector<Rewrite> &rewrites, int &unmapped)
{
    const QString text = fragment.text();
    QTextCharFormat format = fragment.charFormat();
    setFamily(format, kGlyphTamilFont);
    int i = 0;
    while (i < text.size()) {
        if (!isTamilLetter(text.at(i))) {
            ++i;
            continue;
        }
        int end = i + 1;
        for (int j = end; j < text.size(); ++j) {
            if (isTamilLetter(text.at(j)))
                end = j + 1;
            else if (text.at(j) != QLatin1Char(' '))
                break;
        }
        int missing = 0;
        rewrites.push_back({fragment.position() + i, end - i, tamil::fromUnicode(text.mid(i, end - i), &missing),
                            format});
        unmapped += missing;
        i = end;
    }
}

// Rewrites runs of one script into the other. The changes are gathered first
// and made from the end backwards, so that every position gathered stays
// true and each change costs the same however long the document is.
int convertScript(QTextDocument &document, Script script)
{
    std::vector<Rewrite> rewrites;
    int unmapped = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat())
                continue;
            const bool glyphRun = tamil::isTamilFontName(runFamily(format));
            if (script == Script::ToUnicode && glyphRun) {
                QTextCharFormat unicodeFormat = format;
                setFamily(unicodeFormat, kUnicodeTamilFont);
                rewrites.push_back({fragment.position(), fragment.length(), tamil::toUnicode(fragment.text()),
                                    unicodeFormat});
            } else if (script == Script::ToGlyphs && !glyphRun) {
                tamilSegments(fragment, rewrites, unmapped);
            }
        }
    }
    QTextCursor cursor(&document);
    // One edit block: the document settles (frames, change signals) once at
    // the end instead of after every run.
    cursor.beginEditBlock();
    for (auto r = rewrites.rbegin(); r != rewrites.rend(); ++r) {
        cursor.setPosition(r->position);
        cursor.setPosition(r->position + r->length, QTextCursor::KeepAnchor);
        cursor.insertText(r->text, r->format);
    }
    cursor.endEditBlock();
    return unmapped;
}

QPageLayout pageLayout(const rtf::PageSetup &page)
{
    const auto points = [](int twips) { return twips / 20.0; };
    // The page size goes in upright; the orientation turns it.
    const double shortSide = points(std::min(page.paperWidth, page.paperHeight));
    const double longSide = points(std::max(page.paperWidth, page.paperHeight));
    return QPageLayout(QPageSize(QSizeF(shortSide, longSide), QPageSize::Point),
                       page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(points(page.marginLeft), points(page.marginTop), points(page.marginRight),
                                 points(page.marginBottom)),
                       QPageLayout::Point);
}

QByteArray pdfBytes(const QTextDocument &document, const rtf::PageSetup &page)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Quillora"));
        writer.setPageLayout(pageLayout(page));
        document.print(&writer); // QPdfWriter embeds the fonts it uses
    }
    return buffer.data();
}

QByteArray odtBytes(const QTextDocument &document, const QString &path)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    if (!writer.write(&document))
        throw platform::ControlError(platform::kFileAccess, QStringLiteral("Can't write %1 as ODF").arg(path));
    return buffer.data();
}

void write(const QTextDocument &document, const ConvertOptions &options, const rtf::PageSetup &page)
{
    switch (options.outputFormat) {
    case Output::Rtf:
        docs::rtfExport(document, options.output, page);
        break;
    case Output::Text:
        docs::saveText(document, options.output);
        break;
    case Output::Html:
        docs::saveHtml(document, options.output);
        break;
    case Output::Odt:
        docs::writeFileAtomically(options.output, odtBytes(document, options.output));
        break;
    case Output::Pdf:
        docs::writeFileAtomically(options.output, pdfBytes(document, page));
        break;
    }
}

} // namespace

int runConvertCommand(const QStringList &arguments)
{
    ConvertOptions options;
    QString error;
    if (!parseOptions(arguments, options, error))
        return usageError(error);

    QTextDocument document;
    document.setUndoRedoEnabled(false); // one pass, nothing to undo
    docs::Loaded loaded;
    try {
        loaded = docs::load(document, options.input, options.inputFormat);
    } catch (const platform::ControlError &e) {
        return inputError(e.description);
    }

    if (options.script != Script::Keep) {
        const int unmapped = convertScript(document, options.script);
        if (unmapped > 0) // a warning: the rest of the document is still worth having
            std::fprintf(stderr, "quillora: %d %s no glyph in %s and became '?'\n", unmapped,
                         unmapped == 1 ? "character has" : "characters have", qPrintable(kGlyphTamilFont));
    }

    try {
        write(document, options, loaded.page);
    } catch (const platform::ControlError &e) {
        return inputError(e.description);
    }
    return 0;
}
