// Key press to repainted document, in a shown document window's editor
// (offscreen), at the end and in the middle of a 1 MB document.
#include "input/KeyRouting.h"
#include "inputstate/clsCommon.h"
#include "platform/ApplicationFonts.h"
#include "platform/TextControl.h"
#include "SampleDocument.h"
#include "tamil/GlyphCodec.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <benchmark/benchmark.h>

namespace {

// Everything before the loop is set-up and stays out of the timing, as the benchmark's clock runs
// only inside the range-for. The argument, 1024 or 1048576, is the size handed to sampleDocument.
void keyToRepaint(benchmark::State &state, bool middle)
{
    platform::TextControl document;
    document.resize(900, 700);
    document.setCurrentFont(QFont(QStringLiteral("Quillora Tamil"), 20));
    document.setPlainText(sampleDocument(int(state.range(0))));
    document.show();
    QCoreApplication::processEvents();
    document.SetSelStart(middle ? document.textLength() / 2 : document.textLength());
    document.ensureCursorVisible();
    document.viewport()->repaint();
    clsCommon::instance().LangFlag = clsCommon::kTamil;
    document.setKeyPressHandler(
        [&](platform::KeyCode &key) { KeyRouting::instance().route(document, key, Layout::Phonetic); });

    // 8 is Backspace. The index runs 0, 1, 2, 0, so each third key is a deletion, which holds back
    // the growth of the document over a long run.
    const char keys[] = {'k', 'a', 8};
    int i = 0;
    for (auto _ : state) {
        document.typeKey(keys[i++ % 3]);
        // repaint() paints before it returns. update() would only queue the paint, and nothing in
        // the loop runs the event queue, so the drawing would fall out of the measured time.
        document.viewport()->repaint();
    }
}

void BM_KeyToRepaintAtEnd(benchmark::State &state) { keyToRepaint(state, false); }
void BM_KeyToRepaintInMiddle(benchmark::State &state) { keyToRepaint(state, true); }

} // namespace

BENCHMARK(BM_KeyToRepaintAtEnd)->Arg(1 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_KeyToRepaintInMiddle)->Arg(1 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::registerBundledFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
