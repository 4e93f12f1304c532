#pragma once
// A started main window for the editor's tests; when the test ends its
// documents close without asking to be saved.
#include "shell/MainWindow.h"
#include "support/MessageRecorder.h"

#include <QtTest>

struct StartedEditor {
    enum class Shown { No, Yes };
    explicit StartedEditor(Shown shown = Shown::No)
    {
        window.load();
        if (shown == Shown::Yes) {
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                qWarning("the main window was not shown");
        }
    }
    ~StartedEditor()
    {
        MessageRecorder no(platform::MsgResult::No);
        window.close();
    }
    StartedEditor(const StartedEditor &) = delete;
    StartedEditor &operator=(const StartedEditor &) = delete;

    shell::MainWindow window;
};
