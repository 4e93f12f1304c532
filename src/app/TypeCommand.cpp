/*
 * Replays a stream of key bytes through the keyboard routing into a text control and prints the
 * resulting text in one of three forms. Options are parsed first and the whole input is read into
 * memory next, so a bad argument or an unreadable source ends the run before a document exists.
 * The control's key press handler passes its keys to KeyRouting together with the chosen layout.
 * The typing language is shared state in the clsCommon singleton, so it is set before the first
 * key.
 */
#include "app/TypeCommand.h"
#include "platform/ControlError.h"
#include "platform/FileSystem.h"
#include "app/CommandLine.h"
#include "input/KeyRouting.h"
#include "inputstate/clsCommon.h"
#include "platform/TextControl.h"
#include "tamil/GlyphCodec.h"
#include "tamil/UnicodeConversion.h"

#include <QFile>
#include <cstdio>

namespace {

enum class OutputFormat { Codes, Unicode, Bytes };

struct TypeOptions {
    Layout layout = Layout::Phonetic;
    OutputFormat format = OutputFormat::Codes;
    QString keyFile; // empty: standard input
};

// Parses the arguments after "type"; returns false with a usage message.
bool parseOptions(const QStringList &args, TypeOptions &options, QString &error)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--layout") || arg == QLatin1String("--format")) {
            if (i + 1 >= args.size()) {
                error = arg + QStringLiteral(" needs a value");
                return false;
            }
            // Steps over the value as well, so the loop does not meet it again as a key file name.
            const QString value = args.at(++i);
            if (arg == QLatin1String("--layout")) {
                if (value == QLatin1String("phonetic"))
                    options.layout = Layout::Phonetic;
                else if (value == QLatin1String("remington"))
                    options.layout = Layout::Remington;
                else {
                    error = QStringLiteral("unknown layout '%1' (phonetic or remington)").arg(value);
                    return false;
                }
            } else {
                if (value == QLatin1String("codes"))
                    options.format = OutputFormat::Codes;
                else if (value == QLatin1String("unicode"))
                    options.format = OutputFormat::Unicode;
                else if (value == QLatin1String("bytes"))
                    options.format = OutputFormat::Bytes;
                else {
                    error = QStringLiteral("unknown format '%1' (codes, unicode or bytes)").arg(value);
                    return false;
                }
            }
        } else if (arg.startsWith(QLatin1String("--")) || !options.keyFile.isEmpty()) {
            // A second file name ends here too: with "a.key b.key" the first fills keyFile and the
            // second is refused.
            error = QStringLiteral("unexpected argument '%1'").arg(arg);
            return false;
        } else {
            options.keyFile = arg;
        }
    }
    return true;
}

// A key file is a file of at most this many keys; standard input too.
constexpr qint64 kMaxKeys = 16 << 20;

bool readKeys(const QString &path, QByteArray &keys, QString &error)
{
    if (!path.isEmpty()) {
        // The exception becomes a false return with its text in error, so that a file and standard
        // input report failure to the caller in the same way.
        try {
            keys = platform::filesystem::readRegularFile(path, kMaxKeys);
            return true;
        } catch (const platform::ControlError &e) {
            error = e.description;
            return false;
        }
    }
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read standard input: %1").arg(input.errorString());
        return false;
    }
    // A pipe gives what has been written so far at each read: read on to its end.
    while (keys.size() <= kMaxKeys) {
        // Asks for up to one byte beyond the limit. That extra byte is how the check after the
        // loop tells an input of exactly 16,777,216 keys, which is accepted, from a longer one.
        const QByteArray more = input.read(kMaxKeys + 1 - keys.size());
        if (more.isEmpty())
            break;
        keys.append(more);
    }
    if (keys.size() > kMaxKeys) {
        error = QStringLiteral("standard input holds more than %1 keys").arg(platform::filesystem::sizeText(kMaxKeys));
        return false;
    }
    return true;
}

// One line per paragraph: its glyph codes in decimal, separated by spaces.
QByteArray asCodes(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 4);
    bool lineStart = true;
    for (QChar ch : text) {
        if (ch == QChar(u'\n')) {
            out.append('\n');
            lineStart = true;
            continue;
        }
        if (!lineStart)
            out.append(' ');
        // A negative result means the character has no glyph code; its UTF-16 value is printed in
        // its place, so the character still shows in the output.
        const int glyph = tamil::charToGlyph(ch);
        out.append(QByteArray::number(glyph >= 0 ? glyph : int(ch.unicode())));
        lineStart = false;
    }
    // Ends the last paragraph, which has no newline of its own in the text. An empty document
    // therefore prints one empty line.
    out.append('\n');
    return out;
}

// UTF-8 Unicode Tamil; each paragraph on a line of its own.
QByteArray asUnicode(const QString &text)
{
    QByteArray out = tamil::toUnicode(text).toUtf8();
    out.append('\n');
    return out;
}

} // namespace

int runTypeCommand(const QStringList &arguments)
{
    TypeOptions options;
    QString error;
    if (!parseOptions(arguments, options, error))
        return usageError(error);
    QByteArray keys;
    if (!readKeys(options.keyFile, keys, error))
        return inputError(error);

    clsCommon::instance().LangFlag = clsCommon::kTamil;
    platform::TextControl document;
    KeyRouting &routing = KeyRouting::instance();
    // The handler holds references to document and options, so both must outlive the typing loop
    // below.
    document.setKeyPressHandler([&](platform::KeyCode &key) { routing.route(document, key, options.layout); });

    for (int i = 0; i < keys.size(); ++i) {
        // Where char is signed, a byte such as 0xE0 would otherwise become -32 instead of key 224.
        const auto byte = std::uint8_t(keys.at(i));
        if (byte == '\r' && i + 1 < keys.size() && keys.at(i + 1) == '\n')
            continue; // a CRLF line end is one Enter
        // A line feed is typed as key 13, the same as a lone carriage return. "a\r\nb" thus types
        // 97, 13, 98.
        document.typeKey(platform::KeyCode(byte == '\n' ? 13 : byte));
    }

    const QString text = document.Text();
    QByteArray out;
    switch (options.format) {
    case OutputFormat::Codes: out = asCodes(text); break;
    // Unlike the other two forms, this one gets no closing newline: the output is exactly what
    // textToGlyphs returns.
    case OutputFormat::Bytes: out = tamil::textToGlyphs(text); break;
    case OutputFormat::Unicode: out = asUnicode(text); break;
    }
    // The length is passed explicitly, so a zero byte in the output does not cut it short.
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}
