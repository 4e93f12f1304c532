#include "app/CommandLine.h"
#include "app/ConvertCommand.h"
#include "app/TypeCommand.h"
#include "platform/ApplicationFonts.h"
#include "platform/FileSystem.h"
#include "platform/MessageBoxes.h"
#include "shell/MainWindow.h"
#include "shell/Splash.h"

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

bool isCommand(int argc, char **argv, const char *name)
{
    return argc > 1 && std::strcmp(argv[1], name) == 0;
}

// The arguments from `first` on, byte for byte: a file name that is not
// UTF-8 must reach the file it names (QCoreApplication::arguments() would
// put U+FFFD in place of its bytes).
QStringList rawArguments(int argc, char **argv, int first)
{
    QStringList args;
    for (int i = first; i < argc; ++i)
        args.append(platform::filesystem::decodePath(QByteArray(argv[i])));
    return args;
}

// The command line prints only its own output: Qt's notes about the session
// (such as a missing runtime folder) are of no use to a pipe.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char **argv)
{
    if (isCommand(argc, argv, "--help") || isCommand(argc, argv, "-h")) {
        printUsage();
        return 0;
    }
    if (isCommand(argc, argv, "--version")) {
        std::printf("quillora %s\n", QUILLORA_VERSION);
        return 0;
    }
    const bool commandLine = isCommand(argc, argv, "type") || isCommand(argc, argv, "convert");
    if (commandLine) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen"); // the command line needs no display
        qInstallMessageHandler(quietMessages);
    }

    QApplication app(argc, argv);
    platform::registerBundledFonts();
    QApplication::setApplicationName(QStringLiteral("Quillora"));

    // QApplication has taken its own options out of argv by now.
    if (isCommand(argc, argv, "type"))
        return runTypeCommand(rawArguments(argc, argv, 2));
    if (isCommand(argc, argv, "convert"))
        return runConvertCommand(rawArguments(argc, argv, 2));

    platform::installWidgetMessageBoxes();
    // The desktop matches the windows to the menu entry and shows its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUILLORA_APP_ID));
    QApplication::setWindowIcon(platform::applicationIcon(QStringLiteral(QUILLORA_APP_ID)));
    std::unique_ptr<shell::MainWindow> mainWindow;
    const QStringList files = rawArguments(argc, argv, 1);
    auto *splash = new shell::Splash([&mainWindow, files] {
        mainWindow = std::make_unique<shell::MainWindow>();
        mainWindow->load();
        mainWindow->show();
        for (const QString &file : files)
            mainWindow->OpenDocument(platform::filesystem::absolutePath(file));
    });
    splash->show();
    return app.exec();
}
