/*
 * Converts one document, or hands the arguments to the batch converter when they name --to. The
 * arguments are checked before convertFile runs, so a usage error ends with 2 before any
 * conversion starts. Exceptions caught from the conversion become a message and exit code 1, while
 * warnings and characters without a glyph are printed and still end with 0.
 */
#include "app/ConvertCommand.h"
#include "app/BatchConvert.h"
#include "app/CommandLine.h"
#include "convert/DocumentConversion.h"
#include "platform/ControlError.h"
#include "platform/TamilRuns.h"

#include <cstdio>
#include <exception>
#include <new>

namespace {

using convert::Output;
using convert::Script;

struct ConvertOptions {
    QString input, output;
    int inputFormat = 0;
    Output outputFormat = Output::Rtf;
    Script script = Script::Keep;
};

// Both formats come from the file names, so each name is checked here as well as the count. On
// false, error holds the message for usageError.
bool parseOptions(const QStringList &args, ConvertOptions &options, QString &error)
{
    QStringList paths;
    for (const QString &arg : args) {
        if (convert::takeScriptOption(arg, options.script, error)) {
            if (!error.isEmpty())
                return false;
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

    if (!convert::inputFormatFor(options.input, &options.inputFormat)) {
        error = QStringLiteral("cannot tell the format of '%1' (.rtf, .txt, .htm or .html)").arg(options.input);
        return false;
    }
    if (!convert::outputFormatFor(options.output, &options.outputFormat)) {
        error = QStringLiteral("cannot write '%1' (.rtf, .txt, .htm, .html, .odt or .pdf)").arg(options.output);
        return false;
    }
    return true;
}

} // namespace

int runConvertCommand(const QStringList &arguments)
{
    // This comes first because the parser below would reject --to as an unknown option.
    if (isBatchConvert(arguments))
        return runBatchConvert(arguments);

    ConvertOptions options;
    QString error;
    if (!parseOptions(arguments, options, error))
        return usageError(error);

    // Declared outside the try since the warnings are read after it. Each handler returns, so past
    // them the conversion has succeeded.
    convert::Converted converted;
    try {
        converted = convert::convertFile(options.input, options.inputFormat, options.output, options.outputFormat,
                                         options.script);
    } catch (const platform::ControlError &e) {
        return inputError(e.description);
    } catch (const std::bad_alloc &) {
        // std::bad_alloc derives from std::exception, so it must be caught before the general
        // handler or its own message would never show.
        return inputError(QStringLiteral("%1 is too large to convert in the memory there is").arg(options.input));
    } catch (const std::exception &e) {
        return inputError(QStringLiteral("%1 could not be converted: %2").arg(options.input, QString::fromLocal8Bit(e.what())));
    }
    // What a reader skipped, guessed or left out is worth knowing; the
    // document is still worth having.
    for (const QString &warning : converted.warnings)
        std::fprintf(stderr, "quillora: warning: %s\n", qPrintable(warning));
    if (converted.unmapped > 0) // a warning: the rest of the document is still worth having
        std::fprintf(stderr, "quillora: %d %s no glyph in %s and became '?'\n", converted.unmapped,
                     converted.unmapped == 1 ? "character has" : "characters have",
                     qPrintable(platform::documents::glyphTamilFace()));
    return 0;
}
