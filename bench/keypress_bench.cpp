// Cost of one key press (engine and the control's edit, no painting) at the
// end and in the middle of documents of growing size. Each iteration types
// "k", "a" (a composition) and Backspace, so the document keeps its size.
#include "input/KeyRouting.h"
#include "inputstate/clsCommon.h"
#include "platform/TextControl.h"
#include "SampleDocument.h"
#include "tamil/GlyphCodec.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void typeAt(benchmark::State &state, bool middle)
{
    platform::TextControl document;
    document.resize(800, 600);
    document.setPlainText(sampleDocument(int(state.range(0))));
    document.SetSelStart(middle ? document.textLength() / 2 : document.textLength());
    clsCommon::instance().LangFlag = clsCommon::kTamil;
    KeyRouting &routing = KeyRouting::instance();
    document.setKeyPressHandler([&](platform::KeyCode &key) { routing.route(document, key, Layout::Phonetic); });

    for (auto _ : state) {
        document.typeKey('k');
        document.typeKey('a');
        document.typeKey(8);
    }
    state.SetItemsProcessed(state.iterations() * 3);
    state.counters["us_per_key"] = benchmark::Counter(double(state.iterations()) * 3,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_KeyPressAtEnd(benchmark::State &state) { typeAt(state, false); }
void BM_KeyPressInMiddle(benchmark::State &state) { typeAt(state, true); }

} // namespace

BENCHMARK(BM_KeyPressAtEnd)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_KeyPressInMiddle)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
