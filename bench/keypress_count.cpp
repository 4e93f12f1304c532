// Instruction counts of key presses, for callgrind: wall-clock figures on a
// shared machine wobble, counts do not. Run as
//   valgrind --tool=callgrind --toggle-collect='typeKeys*' bench_keypress_count SIZE end|middle KEYS [paragraph]
// With "paragraph" the document is one paragraph of SIZE glyphs of Tamil
// words, as pasted text without line breaks makes.
#include "input/KeyRouting.h"
#include "inputstate/clsCommon.h"
#include "platform/TextControl.h"
#include "SampleDocument.h"
#include "tamil/GlyphCodec.h"

#include <QApplication>
#include <cstdio>

namespace {

// "k", "a", Backspace: a consonant, a composition, a deletion.
__attribute__((noinline)) void typeKeys(platform::TextControl &document, int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        document.typeKey('k');
        document.typeKey('a');
        document.typeKey(8);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s SIZE end|middle ROUNDS [paragraph]\n", argv[0]);
        return 2;
    }
    platform::TextControl document;
    document.resize(800, 600);
    const int size = std::atoi(argv[1]);
    if (argc > 4 && std::strcmp(argv[4], "paragraph") == 0) {
        const QString words = tamil::glyphsToText(QByteArray("\x66\x6B\x68\x20\xE8\xA9\x6D\x20\x76\x68\x79\x20", 12));
        QString text;
        while (text.size() < size)
            text += words;
        text.truncate(size);
        document.setCurrentFont(QFont(QStringLiteral("Quillora Tamil"), 20));
        document.setPlainText(text);
    } else {
        document.setPlainText(sampleDocument(size));
    }
    const bool middle = std::strcmp(argv[2], "middle") == 0;
    document.SetSelStart(middle ? document.textLength() / 2 : document.textLength());
    clsCommon::instance().LangFlag = clsCommon::kTamil;
    document.setKeyPressHandler(
        [&](platform::KeyCode &key) { KeyRouting::instance().route(document, key, Layout::Phonetic); });
    typeKeys(document, 200); // warm up: first-touch allocations are not per-key cost
    typeKeys(document, std::atoi(argv[3]));
    return 0;
}
