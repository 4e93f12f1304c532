#pragma once
// Figures the kernel keeps of this process, for the probes' memory lines.
#include <QByteArray>
#include <QFile>
#include <QList>

// A "Vm..." line of /proc/self/status in kilobytes ("VmHWM:" the peak
// resident memory, "VmRSS:" the resident now), or -1.
inline long statusKilobytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).simplified().split(' ').value(0).toLong();
    }
    return -1;
}
