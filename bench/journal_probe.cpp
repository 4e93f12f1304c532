// What the autosave journal costs: per key while typing (a timer restarted;
// the journal itself is written only in pauses), and one write of the
// journal of documents of several sizes, which happens at most every few
// seconds of typing.
#include "inputstate/clsCommon.h"
#include "input/KeyRouting.h"
#include "platform/ApplicationFonts.h"
#include "platform/TextControl.h"
#include "recovery/Journal.h"
#include "SampleDocument.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextCursor>
#include <cstdio>

namespace {

// Median microseconds per key over rounds of keys typed at the end.
double perKey(platform::TextControl &document, int keys)
{
    const char cycle[] = {'k', 'a', 8};
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < keys; ++i) {
        document.typeKey(cycle[i % 3]);
        QCoreApplication::processEvents();
    }
    return clock.nsecsElapsed() / 1e3 / keys;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::registerBundledFonts();
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    clsCommon::instance().LangFlag = clsCommon::kTamil;
    recovery::Session session;

    for (int bytes : {10 * 1024, 1024 * 1024}) {
        double with = 0, without = 0;
        for (int round = 0; round < 3; ++round) {
            for (bool journalled : {false, true}) {
                platform::TextControl document;
                document.setPlainText(sampleDocument(bytes));
                document.document()->setModified(false);
                document.setKeyPressHandler(
                    [&](platform::KeyCode &key) { KeyRouting::instance().route(document, key, Layout::Phonetic); });
                document.SetSelStart(document.textLength());
                std::unique_ptr<recovery::DocumentJournal> journal;
                if (journalled)
                    journal = std::make_unique<recovery::DocumentJournal>(
                        document.document(), session, [] { return recovery::Description{}; },
                        [&] { return document.pageSetup(); });
                (journalled ? with : without) += perKey(document, 3000) / 3;
                if (journal)
                    journal->discard();
            }
        }
        // One write of the whole journal, as a pause in typing brings.
        platform::TextControl document;
        document.setPlainText(sampleDocument(bytes));
        recovery::DocumentJournal journal(document.document(), session, [] { return recovery::Description{}; },
                                          [&] { return document.pageSetup(); });
        QTextCursor(document.document()).insertText(QStringLiteral("x"));
        QElapsedTimer clock;
        clock.start();
        journal.writeNow();
        const double windowMs = clock.nsecsElapsed() / 1e6;
        session.flush();
        const double writeMs = clock.nsecsElapsed() / 1e6;
        journal.discard();
        std::printf("%5d KB document: %.1f us per key without the journal, %.1f us with it (%.3f ms more); "
                    "one journal write: %.1f ms on the window's thread, %.1f ms until it is on disk\n",
                    bytes / 1024, without, with, (with - without) / 1000, windowMs, writeMs);
    }
    return 0;
}
