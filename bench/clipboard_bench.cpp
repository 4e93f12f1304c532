// Copy of a 1 MB glyph-text selection (RTF, Unicode text and Unicode HTML
// onto the real clipboard) and paste of the same text as Unicode Tamil from
// another program (turned into glyph text on the way in), in an editor.
#include "platform/rtf/FontFace.h"
#include "platform/ApplicationFonts.h"
#include "platform/TextControl.h"
#include "SampleDocument.h"
#include "tamil/UnicodeConversion.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextCursor>
#include <benchmark/benchmark.h>

namespace {

void glyphDocument(platform::TextControl &control, int characters)
{
    QTextCharFormat glyph;
    rtf::setFontFace(glyph, QStringLiteral("Quillora Tamil")); // as the font box sets it
    QTextCursor(control.document()).insertText(sampleDocument(characters), glyph);
}

void BM_Copy(benchmark::State &state)
{
    platform::TextControl control;
    glyphDocument(control, int(state.range(0)));
    control.SelectAll();
    for (auto _ : state) {
        control.Copy();
        benchmark::DoNotOptimize(QGuiApplication::clipboard()->mimeData());
    }
    state.counters["text/plain chars"] = double(QGuiApplication::clipboard()->text().size());
}

void BM_PasteUnicode(benchmark::State &state)
{
    const QString unicode = tamil::toUnicode(sampleDocument(int(state.range(0))));
    auto *data = new QMimeData;
    data->setText(unicode);
    QGuiApplication::clipboard()->setMimeData(data);
    platform::TextControl control;
    for (auto _ : state) {
        state.PauseTiming();
        control.clear();
        state.ResumeTiming();
        control.Paste();
    }
    state.counters["UTF-8 bytes"] = double(unicode.toUtf8().size());
}

} // namespace

BENCHMARK(BM_Copy)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_PasteUnicode)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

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
