// libFuzzer entry: any bytes through the reader, then what was read through
// the writer and the reader again. Built with -DQUILLORA_FUZZ=ON (make fuzz).
#include "platform/rtf/Rtf.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Fonts and images want a GUI application; the offscreen platform needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument document;
    const rtf::ReadResult result = rtf::read(bytes, document);
    if (!result.error.isEmpty())
        return 0;
    QTextDocument again;
    rtf::read(rtf::write(document, result.page), again);
    return 0;
}
