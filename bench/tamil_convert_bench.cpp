// Throughput of the glyph text <-> Unicode Tamil conversion on 10 MB of text.
// Glyph text is measured in glyph bytes, Unicode in UTF-8 bytes.
#include "tamil/GlyphCodec.h"
#include "tamil/UnicodeConversion.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kTenMB = 10 * 1024 * 1024;

// A paragraph of everyday Tamil with every kind of form: split vowels, two-glyph
// u forms, the stroke, stand-alone vowels, grantha, digits and punctuation.
QString sampleUnicode()
{
    return QStringLiteral("வணக்கம் நண்பர்களே, இன்று கோயிலுக்குப் போனோம். ஔவையார் எழுதிய "
                          "பாடல்களைப் படித்தோம்; ஜன்னல் வழியே பூக்களைப் பார்த்தோம் (2024). "
                          "ஸ்ரீ ஷண்முகம் க்ஷேத்திரம் ஹரி ஸூர்யன் மொழி தமிழ் ஊஞ்சல் ஐயா லூ ஞூ\n");
}

QString repeatTo(const QString &unit, qsizetype size)
{
    QString text;
    text.reserve(size + unit.size());
    while (text.size() < size)
        text += unit;
    return text;
}

void BM_GlyphsToUnicode(benchmark::State &state)
{
    const QString glyphText = repeatTo(tamil::fromUnicode(sampleUnicode()), kTenMB);
    for (auto _ : state) {
        QString unicode = tamil::toUnicode(glyphText);
        benchmark::DoNotOptimize(unicode.constData());
    }
    state.SetBytesProcessed(state.iterations() * glyphText.size());
}

void BM_UnicodeToGlyphs(benchmark::State &state)
{
    const QString unit = sampleUnicode();
    const qsizetype unitBytes = unit.toUtf8().size();
    const QString unicode = repeatTo(unit, unit.size() * (kTenMB / unitBytes + 1));
    const qsizetype bytes = unicode.toUtf8().size();
    for (auto _ : state) {
        QString glyphText = tamil::fromUnicode(unicode);
        benchmark::DoNotOptimize(glyphText.constData());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

} // namespace

BENCHMARK(BM_GlyphsToUnicode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnicodeToGlyphs)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
