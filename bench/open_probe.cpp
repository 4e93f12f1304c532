// Opening a document in the editor's page view: the time the file takes to
// load, until its first page is drawn, and until the program is idle again
// (no more layout going on in the background), with the peak memory.
//
//   bench_open_probe FILE.rtf [FILE.rtf...]
#include "platform/ApplicationFonts.h"
#include "platform/TextControl.h"

#include "ProcessStatus.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

double cpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Runs the event loop until a tenth of a second passes with almost no work
// done; returns the wall time at which that quiet tenth began.
double runUntilIdle(const QElapsedTimer &clock, double limitMs)
{
    for (;;) {
        const double wallBefore = clock.nsecsElapsed() / 1e6;
        const double cpuBefore = cpuMilliseconds();
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
        if (cpuMilliseconds() - cpuBefore < 5 || wallBefore > limitMs)
            return wallBefore;
    }
}

void open(const QString &path)
{
    QElapsedTimer clock;
    platform::TextControl document;
    document.resize(900, 700);
    document.SetViewMode(1);
    document.show();
    QCoreApplication::processEvents();
    const double cpuStart = cpuMilliseconds();
    clock.start();
    document.Load(path, 0, 5); // RTF
    const double loaded = clock.nsecsElapsed() / 1e6;
    document.viewport()->repaint();
    const double shown = clock.nsecsElapsed() / 1e6;
    const double idle = runUntilIdle(clock, 600e3);
    std::printf("%s: loaded %.0f ms, first page drawn %.0f ms, idle after %.0f ms (%.0f ms of CPU), %d pages, "
                "peak memory %.0f MB\n",
                qPrintable(path), loaded, shown, idle, cpuMilliseconds() - cpuStart, document.CurrentPages(),
                statusKilobytes("VmHWM:") / 1024.0);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::registerBundledFonts();
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_open_probe FILE.rtf [FILE.rtf...]\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i)
        open(QString::fromLocal8Bit(argv[i]));
    return 0;
}
