// What opening the layout picture costs: every key of a layout typed through
// the engines, and for the phonetic picture the typing guide's search; and
// the guide of each layout, which the help page's build runs.
#include "keyboard/KeyboardPicture.h"
#include "keyboard/TypingGuide.h"
#include "platform/ApplicationFonts.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_LayoutPicture(benchmark::State &state)
{
    const Layout layout = state.range(0) ? Layout::Remington : Layout::Phonetic;
    for (auto _ : state) {
        keyboard::KeyboardPicture picture(layout);
        benchmark::DoNotOptimize(picture.caps().size());
    }
}

void BM_TypingGuide(benchmark::State &state)
{
    const Layout layout = state.range(0) ? Layout::Remington : Layout::Phonetic;
    for (auto _ : state) {
        keyboard::TypingGuide guide(layout);
        benchmark::DoNotOptimize(guide.keysFor(QStringLiteral("a")));
    }
}

} // namespace

// Argument 0 is the phonetic layout, 1 the Remington.
BENCHMARK(BM_LayoutPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypingGuide)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::registerBundledFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
