#include "shell/Zoom.h"

#include <QRegularExpression>

namespace shell {
namespace {
// Room the view keeps around the page: beside it, and above and below it.
constexpr double kSideRoom = 300;
constexpr double kEndRoom = 700;
} // namespace

double zoomForChoice(const QString &choice, const ZoomGeometry &g)
{
    const double w = g.pageWidth + kSideRoom;
    if (choice == QLatin1String("Fit Width"))
        return 100.0 * g.controlWidth / w;
    if (choice == QLatin1String("Fit Page")) {
        const double h = g.pageHeight + kEndRoom;
        return w < h ? 100.0 * g.controlHeight / h : 100.0 * g.controlWidth / w;
    }
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)"));
    const QRegularExpressionMatch m = leadingNumber.match(choice);
    return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
}

} // namespace shell
