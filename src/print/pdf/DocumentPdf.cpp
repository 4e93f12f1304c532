#include "print/pdf/DocumentPdf.h"
#include "print/pdf/PdfWriter.h"
#include "platform/ControlError.h"
#include "platform/FileSystem.h"
#include "platform/PageDrawing.h"

#include <QPainter>
#include <QBuffer>
#include <QTextDocument>

#include <algorithm>

namespace pdf {
namespace {

constexpr int kMaxSide = 200 * 1440; // PDF pages are at most 14400 points a side
constexpr int kTwipsPerPoint = 20;
// The narrowest text area the page view lays out, in twips.
constexpr int kLeastTextArea = int(platform::PageGeometry::kMinTextExtent * 15);

} // namespace

QSizeF paperPoints(const rtf::PageSetup &page)
{
    return QSizeF(double(page.paperWidth) / kTwipsPerPoint, double(page.paperHeight) / kTwipsPerPoint);
}

rtf::PageSetup clampedPage(const rtf::PageSetup &page)
{
    rtf::PageSetup p = page;
    for (int *margin : {&p.marginLeft, &p.marginTop, &p.marginRight, &p.marginBottom})
        *margin = std::max(0, *margin);
    return p;
}

QString pageProblem(const rtf::PageSetup &page)
{
    if (page.paperWidth < 1 || page.paperHeight < 1 || page.paperWidth > kMaxSide || page.paperHeight > kMaxSide)
        return QStringLiteral("The page is %1 x %2 twips; a PDF page is 1 to %3 twips (200 inches) a side.")
            .arg(page.paperWidth)
            .arg(page.paperHeight)
            .arg(kMaxSide);
    const rtf::PageSetup p = clampedPage(page);
    const qint64 across = qint64(p.paperWidth) - p.marginLeft - p.marginRight;
    const qint64 down = qint64(p.paperHeight) - p.marginTop - p.marginBottom;
    if (across < kLeastTextArea || down < kLeastTextArea)
        return QStringLiteral("The margins leave no room for text on the %1 x %2 twip page "
                              "(left %3, top %4, right %5, bottom %6); at least %7 twips must remain "
                              "across and down.")
            .arg(p.paperWidth)
            .arg(p.paperHeight)
            .arg(p.marginLeft)
            .arg(p.marginTop)
            .arg(p.marginRight)
            .arg(p.marginBottom)
            .arg(kLeastTextArea);
    return QString();
}

void writeDocument(QTextDocument &document, const rtf::PageSetup &page, const QString &path, const QString &title)
{
    const QString problem = pageProblem(page);
    if (!problem.isEmpty())
        throw platform::ControlError(platform::kInvalidProperty, problem);
    const platform::PagedDocument pages(document, clampedPage(page));

    // Made in memory, then put in place by the one careful save every file
    // goes through: never written through a link to a device or into another
    // user's file.
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    QString error;
    {
        PdfWriter writer(file, paperPoints(page));
        writer.setTitle(title);
        {
            QPainter painter(&writer);
            // Document pixels are 1/96 inch, the writer's unit the point.
            painter.scale(72.0 / 96.0, 72.0 / 96.0);
            for (int i = 0; i < pages.pages(); ++i) {
                if (i > 0)
                    writer.newPage();
                pages.drawPage(painter, i);
            }
        }
        if (!writer.finish())
            error = writer.errorString();
    }
    if (!error.isEmpty())
        throw platform::ControlError(platform::kFileAccess, QStringLiteral("Can't write %1: %2").arg(path, error));
    platform::filesystem::replaceFile(path, file.data());
}

} // namespace pdf
