// Key cost against the length of the paragraph typed into: at the end and in
// the middle of one paragraph of 100, 5,000, 50,000 and 1,000,000 glyphs, with each
// layout, from the key event to the repainted page in page view (median and
// 99th percentile over many keys). A long paragraph must cost about what a
// short one does.
#include "input/KeyRouting.h"
#include "inputstate/clsCommon.h"
#include "platform/ApplicationFonts.h"
#include "platform/TextControl.h"
#include "tamil/GlyphCodec.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// Tamil glyph words, as typed, in one paragraph of `glyphs` characters.
QString paragraph(int glyphs)
{
    // The length 16 is passed with the bytes and covers the whole literal. It holds no line break,
    // so however often the words repeat, the text stays one paragraph.
    const QString words = tamil::glyphsToText(QByteArray("\x66\x6B\x68\x20\xE8\xA9\x6D\x20\x76\x68\x79\x20\x70\x79\x68\x20", 16));
    QString text;
    while (text.size() < glyphs)
        text += words;
    // The loop adds whole repetitions and so can overshoot. The cut brings the text to exactly the
    // size asked for, which the printed figures are labelled with.
    text.truncate(glyphs);
    return text;
}

// Takes its own copy to sort, so the caller can ask for several percentiles of the same times. The
// list must hold at least one value.
double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    // With 600 times, p = 0.5 gives index 300 and p = 0.99 index 594. The minimum keeps p = 1 on
    // the last value instead of one past it.
    return v[std::min(v.size() - 1, std::size_t(double(v.size()) * p))];
}

struct Key {
    int key;
    const char *text;
};

void press(QWidget *target, const Key &key)
{
    // sendEvent delivers at once and takes no ownership, so an event on the stack is enough. When
    // it returns, the control has handled the key, and only posted work such as the repaint is
    // left.
    QKeyEvent event(QEvent::KeyPress, key.key, Qt::NoModifier, QString::fromLatin1(key.text));
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::registerBundledFonts();
    // This is state shared by the whole process. It is set once, before the first key, and holds
    // for both layouts.
    clsCommon::instance().LangFlag = clsCommon::kTamil;

    // Each cycle ends in Backspace, which takes back some of what was typed. The 600 keys of a
    // measurement are 200 such cycles.
    const struct {
        const char *name;
        Layout layout;
        std::vector<Key> keys;
    } layouts[] = {
        {"phonetic", Layout::Phonetic, {{Qt::Key_K, "k"}, {Qt::Key_A, "a"}, {Qt::Key_Backspace, "\b"}}},
        {"Remington", Layout::Remington, {{Qt::Key_J, "j"}, {Qt::Key_P, "p"}, {Qt::Key_Backspace, "\b"}}},
    };
    std::vector<int> sizes = {100, 5000, 50000, 1000000};
    // Sizes on the command line replace the default list as a whole.
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i)
            sizes.push_back(std::atoi(argv[i]));
    }
    constexpr int kKeys = 600;
    // The keys are layout, place and size run together, such as "phoneticend5000". The ratio line
    // below builds the same strings, so the two must change together.
    std::map<std::string, double> medians;
    for (const auto &layout : layouts) {
        for (const char *where : {"end", "middle"}) {
            for (int glyphs : sizes) {
                // A new control for every size, so no layout or undo history of an earlier
                // measurement weighs on this one.
                platform::TextControl document;
                document.resize(900, 700);
                document.SetViewMode(1);
                document.setCurrentFont(QFont(QStringLiteral("Quillora Tamil"), 20));
                document.setPlainText(paragraph(glyphs));
                document.setKeyPressHandler([&](platform::KeyCode &key) {
                    KeyRouting::instance().route(document, key, layout.layout);
                });
                document.show();
                document.setFocus();
                // Showing, first layout and first painting are finished before the clock runs, or
                // the first keys would carry their cost.
                QCoreApplication::processEvents();
                document.SetSelStart(where[0] == 'e' ? document.textLength() : document.textLength() / 2);
                document.ensureCursorVisible();
                document.viewport()->repaint();
                QCoreApplication::processEvents();
                std::vector<double> times;
                QElapsedTimer clock;
                for (int i = 0; i < kKeys; ++i) {
                    clock.restart();
                    press(&document, layout.keys[std::size_t(i) % layout.keys.size()]);
                    QCoreApplication::processEvents(); // the repaint of what the key changed
                    times.push_back(clock.nsecsElapsed() / 1e6);
                }
                const double median = percentile(times, 0.5);
                medians[std::string(layout.name) + where + std::to_string(glyphs)] = median;
                std::printf("%-9s %-6s of %6d glyphs: key to repainted page median %.3f ms, 99th percentile %.3f ms\n",
                            layout.name, where, glyphs, median, percentile(times, 0.99));
                std::fflush(stdout);
            }
            const std::string at = std::string(layout.name) + where;
            // Sizes chosen by the user may lack these, and then no ratio is printed. A ratio near
            // 1 means the length hardly matters: medians of 0.6 ms and 0.5 ms give 1.20.
            if (medians.count(at + "1000000") && medians.count(at + "50000") && medians.count(at + "100"))
                std::printf("%-9s %-6s: 1,000,000 / 100 glyphs = %.2f, 50,000 / 100 = %.2f, 5,000 / 100 = %.2f\n",
                        layout.name, where, medians[at + "1000000"] / medians[at + "100"],
                        medians[at + "50000"] / medians[at + "100"], medians[at + "5000"] / medians[at + "100"]);
        }
    }
    return 0;
}
