// Spell checking a 300-page Tamil document in the background: the time from
// switching checking on until every paragraph is checked and underlined,
// while keys are typed into the page on screen every 30 ms; and the cost of
// each of those keys from the key event to the repainted page (median, 99th
// percentile, worst), against the same keys with checking off.
#include "platform/rtf/FontFace.h"
#include "input/KeyRouting.h"
#include "inputstate/clsCommon.h"
#include "platform/ApplicationFonts.h"
#include "platform/TextControl.h"
#include "shell/DocumentWindow.h"
#include "spell/BackgroundSpelling.h"
#include "spell/WordLists.h"
#include "tamil/UnicodeConversion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// About a page: 40 lines of some 60 glyphs, in paragraphs of 10 lines;
// one word in twelve is misspelt.
constexpr int kPages = 300;
constexpr int kParagraphsPerPage = 4;
constexpr int kWordsPerParagraph = 100;

QString tamilParagraph(int seed)
{
    static const QStringList words = [] {
        QStringList out;
        for (const char *w : {"வணக்கம்", "உலகம்", "தமிழ்", "மொழி", "நண்பர்", "பள்ளி", "வீடு", "மக்கள்", "நாடு",
                              "அரசு", "கல்வி", "வணக்கமம்"})
            out.append(tamil::fromUnicode(QString::fromUtf8(w)));
        return out;
    }();
    QStringList paragraph;
    for (int i = 0; i < kWordsPerParagraph; ++i)
        paragraph.append(words[(seed * 7 + i * 5) % words.size()]);
    return paragraph.join(QLatin1Char(' '));
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, std::size_t(double(v.size()) * p))];
}

void press(QWidget *target, int key, const char *text)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
    QCoreApplication::sendEvent(target, &event);
}

// Waits `ms`, letting the event loop run (and the checking go on).
// (processEvents with a time limit never sleeps: it would spin, competing
// with the checker for the machine's cores.)
void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

struct KeyRun {
    std::vector<double> times;
    qint64 finishedMs = -1;
};

// Types k, a, Backspace into the visible page every 30 ms until `done`
// says so (or `keys` keys when it never does).
KeyRun typeWhile(platform::TextControl &doc, const std::function<bool()> &done, int keys)
{
    static const struct { int key; const char *text; } cycle[] = {{Qt::Key_K, "k"}, {Qt::Key_A, "a"}, {Qt::Key_Backspace, "\b"}};
    KeyRun run;
    QElapsedTimer total;
    total.start();
    QElapsedTimer clock;
    for (int i = 0; i < keys || (done && !done()); ++i) {
        clock.restart();
        press(&doc, cycle[i % 3].key, cycle[i % 3].text);
        QCoreApplication::processEvents(); // the repaint of what the key changed
        run.times.push_back(double(clock.nsecsElapsed()) / 1e6);
        idle(30);
        if (done && run.finishedMs < 0 && done())
            run.finishedMs = total.elapsed();
        if (done && done() && i >= keys)
            break;
    }
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // figures survive a run cut short
    QApplication app(argc, argv);
    platform::registerBundledFonts();
    clsCommon::instance().LangFlag = clsCommon::kTamil;
    QTemporaryDir home;

    shell::DocumentWindow window;
    window.resize(1000, 800);
    platform::TextControl &doc = *window.rtftext();
    doc.SetViewMode(1);
    QTextCharFormat tamilFont;
    rtf::setFontFace(tamilFont, QStringLiteral("Quillora Tamil")); // as the font box sets it
    tamilFont.setFontPointSize(14);
    {
        QTextCursor cursor(doc.document());
        cursor.beginEditBlock();
        for (int p = 0; p < kPages * kParagraphsPerPage; ++p) {
            if (p > 0)
                cursor.insertBlock();
            cursor.insertText(tamilParagraph(p), tamilFont);
        }
        cursor.endEditBlock();
    }
    doc.setKeyPressHandler([&](platform::KeyCode &key) { KeyRouting::instance().route(doc, key, Layout::Phonetic); });
    window.show();
    doc.setFocus();
    QCoreApplication::processEvents();
    // The caret at the end of the tenth paragraph, on screen.
    QTextCursor caret(doc.document()->findBlockByNumber(10));
    caret.movePosition(QTextCursor::EndOfBlock);
    doc.setTextCursor(caret);
    doc.ensureCursorVisible();
    doc.viewport()->repaint();
    QCoreApplication::processEvents();
    std::printf("document: %d pages' worth, %d paragraphs, %d glyphs, %d page(s) in page view\n", kPages,
                doc.document()->blockCount(), doc.document()->characterCount(), doc.CurrentPages());

    const KeyRun off = typeWhile(doc, nullptr, 200);
    std::printf("checking off: key to repainted page median %.3f ms, 99th percentile %.3f ms, worst %.3f ms (%zu keys)\n",
                percentile(off.times, 0.5), percentile(off.times, 0.99), percentile(off.times, 1.0), off.times.size());

    // Alone: nothing typed while it checks.
    {
        auto lists = std::make_shared<spell::WordLists>(home.filePath(QStringLiteral("alone.txt")));
        QElapsedTimer clock;
        clock.start();
        window.setSpelling(lists);
        while (window.spelling()->busy())
            idle(5);
        std::printf("checking alone: whole document checked in %lld ms, %lld words marked, %lld underlined near the screen\n",
                    clock.elapsed(), qlonglong(window.spelling()->markedWords().size()),
                    qlonglong(doc.extraSelections().size()));
        window.setSpelling(nullptr);
    }

    // While typing: the first check takes a fraction of a second, so only a
    // few keys fall in one; it runs again from the start with a fresh word
    // list until enough keys have been timed.
    constexpr int kChecks = 20;
    std::shared_ptr<spell::WordLists> lists;
    KeyRun on;
    std::vector<qint64> finished;
    for (int run = 0; run < kChecks; ++run) {
        window.setSpelling(nullptr);
        idle(100); // the page repainted without the last run's underlines
        lists = std::make_shared<spell::WordLists>(home.filePath(QStringLiteral("typing%1.txt").arg(run)));
        QElapsedTimer clock;
        clock.start();
        window.setSpelling(lists);
        // Keys every 30 ms never leave the pause after which edits are
        // checked, so a run ends when the rest of the document is checked.
        const KeyRun one = typeWhile(doc, [&] { return window.spelling()->caughtUp(); }, 0);
        on.times.insert(on.times.end(), one.times.begin(), one.times.end());
        finished.push_back(one.finishedMs);
    }
    std::sort(finished.begin(), finished.end());
    std::printf("checking while typing: whole document checked in %lld ms (median of %d runs), %lld words marked, %lld underlined near the screen\n",
                finished[finished.size() / 2], kChecks, qlonglong(window.spelling()->markedWords().size()),
                qlonglong(doc.extraSelections().size()));
    std::printf("checking on: key to repainted page median %.3f ms, 99th percentile %.3f ms, worst %.3f ms (%zu keys)\n",
                percentile(on.times, 0.5), percentile(on.times, 0.99), percentile(on.times, 1.0), on.times.size());
    const KeyRun after = typeWhile(doc, nullptr, 200);
    std::printf("checked, underlines shown: key to repainted page median %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n",
                percentile(after.times, 0.5), percentile(after.times, 0.99), percentile(after.times, 1.0));
    return 0;
}
