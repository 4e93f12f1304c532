// libFuzzer entry: any bytes as an HTML page, decoded as a file's are, tidied,
// read, fitted to the page, laid out on it, and written as RTF and HTML.
// Pictures are looked for beside a page that does not exist: nothing on the
// disk is read. Built with -DQUILLORA_FUZZ=ON (.ci/run, make fuzz).
#include "platform/DocumentFiles.h"
#include "platform/HtmlImport.h"
#include "platform/PageFit.h"

#include <QAbstractTextDocumentLayout>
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
    QTextDocument document;
    QStringList warnings;
    docs::readHtml(document, docs::decodeHtml(bytes), QStringLiteral("/nonexistent/page.htm"), warnings);
    const rtf::PageSetup page;
    docs::fitToPage(document, page);
    document.setPageSize(QSizeF((page.paperWidth - page.marginLeft - page.marginRight) / 15.0,
                                (page.paperHeight - page.marginTop - page.marginBottom) / 15.0));
    document.documentLayout()->documentSize();
    QTextDocument again;
    rtf::read(rtf::write(document, page), again);
    docs::documentHtml(document);
    return 0;
}
