#pragma once
// The text pdftotext reads from a PDF, blanks squeezed.
#include <QProcess>
#include <QString>

inline QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}
