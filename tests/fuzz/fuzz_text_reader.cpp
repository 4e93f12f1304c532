// libFuzzer entry: any bytes as a plain text file: decoded, read into a
// document fitted to its page, and saved again. What is saved must read back
// as the text it was made from, or the fuzzer stops: a save would lose text.
#include "platform/DocumentFiles.h"
#include "platform/PageFit.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    namespace docs = platform::documents;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = docs::decodeText(bytes);
    if (docs::decodeText(docs::encodeText(text)) != text)
        std::abort();
    QTextDocument document;
    document.setPlainText(text);
    docs::fitToPage(document, rtf::PageSetup());
    const QString kept = docs::documentText(document);
    if (docs::decodeText(docs::encodeText(kept)) != kept)
        std::abort();
    return 0;
}
