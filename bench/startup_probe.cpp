// Start-up figures of the editor: time from process start to the main window
// shown and idle (the splash's 400 ms wait left out), and memory at idle with
// one document. Starts the editor as the program does, without the splash.
#include "platform/ApplicationFonts.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// Seconds since this process started, from the kernel's own record.
double secondsSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble(); // field 22 of the whole line
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return now.tv_sec + now.tv_nsec / 1e9 - startTicks / double(sysconf(_SC_CLK_TCK));
}

QByteArray statusLine(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.simplified();
    }
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // leave the user's settings alone
    platform::registerBundledFonts();
    shell::MainWindow window;
    window.load();
    window.show();
    QTimer::singleShot(0, [&] {
        // The first pass of an empty event queue: shown, painted and idle.
        std::printf("start to idle: %.0f ms\n", secondsSinceProcessStart() * 1000);
        std::fflush(stdout);
        QTimer::singleShot(500, [&] {
            std::printf("%s\n%s\n", statusLine("VmRSS").constData(), statusLine("VmHWM").constData());
            std::fflush(stdout);
            std::_Exit(0); // skip the close prompts of a real shutdown
        });
    });
    return app.exec();
}
