// Page-view figures for a 300-page Tamil document: the time to lay it out and
// show it, the memory it takes, and the time from a key press at its end to
// the repainted page, as a median over many keys at several zooms.
#include "input/KeyRouting.h"
#include "inputstate/clsCommon.h"
#include "platform/ApplicationFonts.h"
#include "platform/TextControl.h"
#include "SampleDocument.h"

#include "ProcessStatus.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPages = 300;

// Tamil glyph text as typed in the editor, or denser English text.
struct Sample {
    const char *name;
    QFont font;
    QString (*text)(int bytes);
};

QString englishDocument(int bytes)
{
    const QString line = QStringLiteral("The quick brown fox jumps over the lazy dog, and the dog sleeps on. ").repeated(6);
    QString text;
    while (text.size() < bytes)
        text += line + QChar(u'\n');
    text.truncate(bytes);
    return text;
}

void setUp(platform::TextControl &document, const Sample &sample, const QString &text)
{
    document.SetViewMode(1);
    document.setCurrentFont(sample.font);
    document.setPlainText(text);
}

// The text that lays out to kPages pages, found from a sample's page count.
QString threeHundredPages(const Sample &sample)
{
    platform::TextControl probe;
    probe.resize(900, 700);
    QString text = sample.text(200 * 1024);
    setUp(probe, sample, text);
    const int pages = probe.CurrentPages();
    text = sample.text(int(qint64(text.size()) * kPages / pages));
    setUp(probe, sample, text);
    // Trim or grow by paragraphs until it is exactly kPages pages.
    while (probe.CurrentPages() > kPages) {
        text.chop(text.size() - text.lastIndexOf(QChar(u'\n'), -2) - 1);
        setUp(probe, sample, text);
    }
    return text;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double percentile90(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() * 9 / 10];
}

void probe(const Sample &sample)
{
    // What the process takes with an empty document shown, to set against.
    long before = 0;
    {
        platform::TextControl empty;
        empty.resize(900, 700);
        empty.SetViewMode(1);
        empty.show();
        QCoreApplication::processEvents();
        before = statusKilobytes("VmRSS:");
    }
    const QString text = threeHundredPages(sample);
    QElapsedTimer clock;
    clock.start();
    platform::TextControl document;
    document.resize(900, 700);
    setUp(document, sample, text);
    document.show();
    QCoreApplication::processEvents();
    document.viewport()->repaint();
    const int pages = document.CurrentPages(); // waits for the whole layout
    const double layoutMs = clock.nsecsElapsed() / 1e6;
    const long after = statusKilobytes("VmRSS:");
    std::printf("%s: %d pages, %d characters: laid out and shown in %.0f ms; resident memory %ld KB, "
                "%ld KB more than with an empty document\n",
                sample.name, pages, int(text.size()), layoutMs, after, after - before);

    clsCommon::instance().LangFlag = clsCommon::kTamil;
    document.setKeyPressHandler(
        [&](platform::KeyCode &key) { KeyRouting::instance().route(document, key, Layout::Phonetic); });
    const char keys[] = {'k', 'a', 8};
    for (int zoom : {100, 50, 200, 400, 10}) {
        document.SetZoomFactor(zoom);
        document.SetSelStart(document.textLength());
        document.ensureCursorVisible();
        document.viewport()->repaint();
        // As the event loop does it (only what the key changed is painted),
        // and, for a bound, with the whole window painted again.
        std::vector<double> dirty, whole;
        for (int i = 0; i < 600; ++i) {
            clock.restart();
            document.typeKey(keys[i % 3]);
            QCoreApplication::processEvents();
            dirty.push_back(clock.nsecsElapsed() / 1e6);
        }
        for (int i = 0; i < 300; ++i) {
            clock.restart();
            document.typeKey(keys[i % 3]);
            document.viewport()->repaint();
            whole.push_back(clock.nsecsElapsed() / 1e6);
        }
        std::printf("  zoom %3d %%: key to repainted page at the end: median %.2f ms (90th percentile %.2f ms); "
                    "with the whole window repainted: median %.2f ms\n",
                    zoom, median(dirty), percentile90(dirty), median(whole));
    }
    // In the middle of the document, a key that keeps the line count and
    // one that pushes every later line down (Enter, then Backspace).
    document.SetZoomFactor(100);
    for (const char *what : {"letters", "Enter and Backspace"}) {
        const bool enter = what[0] == 'E';
        document.SetSelStart(document.textLength() / 2);
        document.ensureCursorVisible();
        QCoreApplication::processEvents();
        std::vector<double> times;
        for (int i = 0; i < 200; ++i) {
            clock.restart();
            document.typeKey(enter ? (i % 2 ? 8 : 13) : keys[i % 3]);
            QCoreApplication::processEvents();
            times.push_back(clock.nsecsElapsed() / 1e6);
        }
        std::printf("  zoom 100 %%, middle of the document, %s: median %.2f ms (90th percentile %.2f ms)\n", what,
                    median(times), percentile90(times));
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::registerBundledFonts();
    // One sample per process, so that one's memory does not count in the other's.
    if (argc > 1 && qstrcmp(argv[1], "english") == 0)
        probe({"English, 11 pt", QFont(QStringLiteral("Liberation Serif"), 11), &englishDocument});
    else
        probe({"Tamil, 20 pt", QFont(QStringLiteral("Quillora Tamil"), 20), &sampleDocument});
    return 0;
}
