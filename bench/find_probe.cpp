// Figures of the Tamil find: entering search mode (the copy made and shown),
// Find Next to a match at the end of the document, and Replace All of many
// matches with the undo that takes it back. One figure per process, so that
// no run inherits another's layout or caches:
//
//   bench_find_probe enter BYTES
//   bench_find_probe findnext BYTES
//   bench_find_probe replaceall BYTES MATCHES
#include "platform/rtf/FontFace.h"
#include "find/FindCommands.h"
#include "find/SearchCopy.h"
#include "find/frmFind.h"
#include "inputstate/clsCommon.h"
#include "platform/ApplicationFonts.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"
#include "platform/TextControl.h"
#include "shell/DocumentWindow.h"
#include "tamil/GlyphCodec.h"
#include "SampleDocument.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>

namespace {

// Setup uses this both for the loaded text and for the function it hands to FindCommands, so the
// two agree on one face.
const QString kFont = QStringLiteral("Quillora Tamil");
// A word the sample text never holds: thamizh.
const QString kMarker = tamil::glyphsToText(QByteArray("\x6A\xC0\xAE"));

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The sample Tamil text with `matches` markers spread evenly through it, and
// one at its very end when none are asked for.
QString documentText(int bytes, int matches)
{
    QString text = sampleDocument(bytes);
    if (matches <= 0) {
        // The cut makes room for the space and the marker added next, so the text still has
        // `bytes` characters and its last match ends exactly at the text's end, which findNext
        // checks.
        text.chop(kMarker.size() + 1);
        return text + QChar(u' ') + kMarker;
    }
    // Whole division drops the remainder: 1048576 characters and 10000 matches give a step of 104,
    // so 1040000 characters come out. The step has to be at least as long as the marker, or the
    // length passed to mid() below turns negative.
    const int step = bytes / matches;
    QString spread;
    spread.reserve(bytes + matches * kMarker.size());
    for (int i = 0; i < matches; ++i) {
        // The last characters of each step give way to the marker, so match i ends at (i + 1) *
        // step and the matches lie evenly.
        spread += text.mid(qsizetype(i) * step, step - kMarker.size());
        spread += kMarker;
    }
    return spread;
}

// The window, settings and find commands that each figure starts from, with the document already
// loaded and painted. The commands hold a function that captures `this`, so a Setup has to stay
// where it was built.
struct Setup {
    explicit Setup(const QString &text)
    {
        window.resize(1000, 800);
        QTextCharFormat tamil;
        rtf::setFontFace(tamil, kFont); // as the font box sets it
        tamil.setFontPointSize(24);
        QElapsedTimer timer;
        timer.start();
        // The format goes in ahead of the text, so that setPlainText inserts the text with this
        // face and size.
        window.rtftext()->setCurrentCharFormat(tamil);
        window.rtftext()->setPlainText(text);
        window.show();
        // Lets the window paint now, so that the first layout counts in the loading time and not
        // in the figures taken later.
        QApplication::processEvents();
        std::printf("  (document of %lld characters loaded and shown in %.0f ms)\n",
                    static_cast<long long>(text.size()), msSince(timer));
        clsCommon::instance().LangFlag = clsCommon::kTamil;
        commands = std::make_unique<find::FindCommands>(
            &window, settings,
            [this] {
                return find::FindCommands::Document{&window, window.rtftext(), window.Text3()};
            },
            [] { return kFont; });
    }

    // Members are destroyed in reverse order, so the commands go before the settings and the
    // window they were given.
    shell::DocumentWindow window;
    platform::SettingsStore settings;
    std::unique_ptr<find::FindCommands> commands;
};

int enter(int bytes)
{
    Setup s(documentText(bytes, 0));
    QElapsedTimer timer;
    timer.start();
    s.commands->FindAndReplace();
    // Both times run from the same start, so the second includes the first: 300 ms made and 450 ms
    // shown mean 150 ms of event handling and painting.
    const double made = msSince(timer);
    QApplication::processEvents();
    const double shown = msSince(timer);
    std::printf("enter search mode, %d bytes: copy made %.0f ms, shown and painted %.0f ms\n", bytes, made, shown);
    return 0;
}

int findNext(int bytes)
{
    Setup s(documentText(bytes, 0));
    s.commands->FindAndReplace();
    QApplication::processEvents();
    find::frmFind *f = s.commands->dialog();
    f->Text1->SetSelText(kMarker);
    // The text box of the search copy, where the match gets selected; the document's own box is
    // not looked at here.
    platform::RichTextBox *text3 = f->copy().Text3();

    // The user types the word meanwhile (FIND_PROBE_IDLE ms); by default
    // Find Next comes at once.
    if (qEnvironmentVariableIsSet("FIND_PROBE_IDLE")) {
        // Pending events are handled while waiting, so work queued on the event loop can run
        // before Find Next is timed. A value that is not a number reads as 0 and ends the wait at
        // once.
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < qEnvironmentVariableIntValue("FIND_PROBE_IDLE"))
            QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QElapsedTimer timer;
    timer.start();
    f->FindNext_Click();
    const double selected = msSince(timer);
    QApplication::processEvents();
    const double shown = msSince(timer);

    // The same search from the start, without selecting or scrolling. It gives the cost of
    // searching alone, and its result is what the selection is checked against.
    timer.restart();
    const platform::FoundText first = text3->FindText(kMarker, 0, -1, platform::kFindMatchCase);
    const double searchAgain = msSince(timer);
    // The only marker closes the text, so the first match must end at the text's length, and Find
    // Next must have selected that same place.
    const bool atEnd = text3->SelStart() == first.position && first.end() == text3->textLength();
    std::printf("find next, %d bytes, match at the end (%s), the first search after entering: "
                "match selected %.0f ms, scrolled to and painted %.0f ms (the search alone, again: %.1f ms)\n",
                bytes, atEnd ? "found" : "NOT FOUND", selected, shown, searchAgain);
    return atEnd ? 0 : 1;
}

int replaceAll(int bytes, int matches)
{
    const QString text = documentText(bytes, matches);
    Setup s(text);
    s.commands->FindAndReplace();
    QApplication::processEvents();
    find::frmFind *f = s.commands->dialog();
    f->Text1->SetSelText(kMarker);
    // Built from other bytes than the marker, so a marker found afterwards is one that Replace All
    // left behind.
    f->Text2->SetSelText(tamil::glyphsToText(QByteArray("\x66\x68")));
    // The first search is done before the clock starts, so the figure below is that of replacing.
    f->FindNext_Click();
    QApplication::processEvents();
    platform::RichTextBox *text3 = f->copy().Text3();

    QElapsedTimer timer;
    timer.start();
    f->ReplaceAll_Click();
    const double replaced = msSince(timer);
    QApplication::processEvents();
    const double shown = msSince(timer);
    const int left = text3->Find(kMarker, 0, -1, platform::kFindMatchCase);
    const QString after = text3->Text();

    // One undo must bring back the whole original text. The redo then restores the replacements,
    // because closing has to write them to the document.
    text3->document()->undo();
    const bool oneUndo = text3->Text() == text;
    text3->document()->redo();

    timer.restart();
    f->Close->click();
    const double written = msSince(timer);
    QApplication::processEvents();
    const bool back = s.window.rtftext()->Text() == after;
    // Taken after `back` is compared, since it changes the document: a single undo must return it
    // to the text first loaded.
    s.window.rtftext()->Undo();
    const bool documentOneUndo = s.window.rtftext()->Text() == text;

    std::printf("replace all, %d matches in %d bytes (%s): %.0f ms, painted %.0f ms; one undo step in the copy: %s; "
                "written back on closing %.0f ms (%s), one undo step in the document: %s\n",
                matches, bytes, left < 0 ? "all replaced" : "SOME LEFT", replaced, shown, oneUndo ? "yes" : "NO",
                written, back ? "the copy" : "NOT THE COPY", documentOneUndo ? "yes" : "NO");
    return left < 0 && oneUndo && back && documentOneUndo ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // leave the user's settings alone
    // Needs the application object, and comes before a Setup lays out text in the bundled face.
    platform::registerBundledFonts();
    const QString what = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    const int bytes = argc > 2 ? std::atoi(argv[2]) : 1 << 20;
    if (what == QLatin1String("enter"))
        return enter(bytes);
    if (what == QLatin1String("findnext"))
        return findNext(bytes);
    // A MATCHES of 0 puts a single marker at the end of the text instead of spreading them.
    if (what == QLatin1String("replaceall"))
        return replaceAll(bytes, argc > 3 ? std::atoi(argv[3]) : 10000);
    std::fprintf(stderr, "usage: bench_find_probe enter|findnext|replaceall BYTES [MATCHES]\n");
    return 2;
}
