// The hostile-input table measured. Each row's file is made, then read in a
// process of its own three times: read (load and fit to the page, as every
// reader does), read and saved as RTF (as the command line converts it), and
// read and laid out on its page (as the editor shows it). Each run's wall
// time and peak memory are printed. Every run must finish in under 10 s, and
// reading within 20 times the file's size plus the floor (the highest peak
// of the floor rows: a line of each format, and a picture); the probe exits 1
// when a row does not. Saving and showing cost what the document holds, not
// what the file held: an RTF table writes its borders for every cell, and Qt
// lays a table cell out in about a kilobyte and 50 microseconds.
//
//   bench_hostile_input_probe [ROW-NAME-PART]
#include "platform/ControlError.h"
#include "platform/DocumentFiles.h"
#include "platform/SettingsStore.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace docs = platform::documents;

namespace {

QByteArray repeated(const char *piece, int times) { return QByteArray(piece).repeated(times); }

// Depth 2 with "<b>" and "</b>" gives <b><b>deep</b></b>: each opening is closed, so only the
// depth is unusual.
QByteArray nested(const char *open, const char *close, int depth)
{
    return repeated(open, depth) + "deep" + repeated(close, depth);
}

QByteArray htmlTable(qint64 bytes)
{
    // A row is 87 bytes, so 1 << 20 bytes make 12052 rows, or 84364 cells. The division rounds
    // down, and the table tags add 15 bytes on top.
    const QByteArray row = "<tr><td>c1</td><td>c2</td><td>c3</td><td>c4</td><td>c5</td><td>c6</td><td>c7</td></tr>\n";
    return "<table>" + row.repeated(int(bytes / row.size())) + "</table>";
}

QByteArray paragraphs(int count)
{
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < count; ++i)
        rtf += "Paragraph " + QByteArray::number(i) + " holds a sentence of ordinary length, as prose does.\\par\n";
    return rtf + "}";
}

QByteArray rtfTable(qint64 bytes)
{
    QByteArray row = "\\trowd";
    // Right cell edges at 1200, 2400 and so on to 8400, one for each of the seven \cell marks
    // below. A row comes to 148 bytes, so 1 << 20 bytes make 7084 rows.
    for (int c = 1; c <= 7; ++c)
        row += "\\cellx" + QByteArray::number(c * 1200);
    row += "\\pard\\intbl c1\\cell c2\\cell c3\\cell c4\\cell c5\\cell c6\\cell c7\\cell\\row\n";
    return "{\\rtf1 " + row.repeated(int(bytes / row.size())) + "\\pard end}";
}

// How makeFile puts a row's file in place. Sparse sets a length without writing data, so a file
// over a size limit costs next to nothing to make. SettingsPipe makes the same pipe as Pipe, but
// readRow opens it through SettingsStore instead of loading a document.
enum class Make { Bytes, LinkToZero, Pipe, Sparse, SettingsPipe };

struct Row {
    const char *name;
    const char *file; // its extension says the format
    Make make;
    // A function, so that a large input is built only when its row is made. It is empty for links
    // and pipes, and makeFile must not call it there, since calling an empty std::function throws.
    std::function<QByteArray()> content; // Bytes: the file; Sparse: its size as text
};

// Parent and child share this table by index: the parent passes a row's number and the child looks
// it up in its own copy. The floor rows have to stay first, because main raises the floor from
// them before it judges the others. File names must differ, as all rows share one directory and
// earlier files are still there.
const std::vector<Row> &rows()
{
    static const std::vector<Row> table = {
        // The floor: a line of each format, read, laid out and saved.
        {"floor: a line of RTF", "line.rtf", Make::Bytes, [] { return QByteArray("{\\rtf1 one line\\par}"); }},
        {"floor: a line of HTML", "line.htm", Make::Bytes, [] { return QByteArray("<p>one line</p>"); }},
        {"floor: a line of text", "line.txt", Make::Bytes, [] { return QByteArray("one line\n"); }},
        {"floor: a line of HTML and a picture", "picture.htm", Make::Bytes,
         [] {
             return QByteArray("<p>one line<img src=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1Pe"
                               "AAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC\"></p>");
         }},
        {"RTF: 300,000 broken \\' escapes", "escapes.rtf", Make::Bytes,
         [] { return "{\\rtf1 " + repeated("\\'", 300000) + "x}"; }},
        {"RTF: a million nested groups", "groups.rtf", Make::Bytes,
         [] { return "{\\rtf1 " + nested("{", "}", 1000000) + "}"; }},
        {"RTF: \\cellx of plus and minus a billion", "cellx.rtf", Make::Bytes,
         [] { return QByteArray("{\\rtf1\\trowd\\cellx1000000000\\cellx-1000000000\\cellx1000000000\\cellx-1000000000"
                                "\\intbl a\\cell b\\cell c\\cell d\\cell\\row}"); }},
        {"RTF: \\paperw0", "paperw.rtf", Make::Bytes, [] { return QByteArray("{\\rtf1\\paperw0 text\\par}"); }},
        {"RTF: \\paperh-1", "paperh.rtf", Make::Bytes, [] { return QByteArray("{\\rtf1\\paperh-1 text\\par}"); }},
        {"RTF: \\margl20000", "margl.rtf", Make::Bytes, [] { return QByteArray("{\\rtf1\\margl20000 text\\par}"); }},
        {"RTF: \\sb1000000000", "sb9.rtf", Make::Bytes, [] { return QByteArray("{\\rtf1\\sb1000000000 text\\par}"); }},
        {"RTF: \\sb10000000", "sb7.rtf", Make::Bytes, [] { return QByteArray("{\\rtf1\\sb10000000 text\\par}"); }},
        {"RTF: 60,000 paragraphs", "paragraphs.rtf", Make::Bytes, [] { return paragraphs(60000); }},
        {"RTF: a table of 1 MB", "table1.rtf", Make::Bytes, [] { return rtfTable(1 << 20); }},
        {"RTF: over the size limit (64 MB)", "big.rtf", Make::Sparse, [] { return QByteArray::number(docs::kMaxRtfBytes + 1); }},
        {"HTML: div nested 100,000 deep", "div.htm", Make::Bytes, [] { return nested("<div>", "</div>", 100000); }},
        {"HTML: span nested 100,000 deep", "span.htm", Make::Bytes, [] { return nested("<span>", "</span>", 100000); }},
        {"HTML: b nested 100,000 deep", "b.htm", Make::Bytes, [] { return nested("<b>", "</b>", 100000); }},
        {"HTML: tables nested 18 deep", "t18.htm", Make::Bytes,
         [] { return nested("<table><tr><td>", "</td></tr></table>", 18); }},
        {"HTML: tables nested 20 deep", "t20.htm", Make::Bytes,
         [] { return nested("<table><tr><td>", "</td></tr></table>", 20); }},
        {"HTML: tables nested 50 deep", "t50.htm", Make::Bytes,
         [] { return nested("<table><tr><td>", "</td></tr></table>", 50); }},
        {"HTML: tables nested 3,000 deep", "t3000.htm", Make::Bytes,
         [] { return nested("<table><tr><td>", "</td></tr></table>", 3000); }},
        {"HTML: a table of 1 MB", "table1.htm", Make::Bytes, [] { return htmlTable(1 << 20); }},
        {"HTML: a table of 150 MB (over the limit)", "table150.htm", Make::Bytes, [] { return htmlTable(150 << 20); }},
        {"HTML: <img src=\"/dev/zero\">", "zero.htm", Make::Bytes,
         [] { return QByteArray("<p>before<img src=\"/dev/zero\">after</p>"); }},
        {"HTML: a pipe as picture", "pipe.htm", Make::Bytes,
         [] { return QByteArray("<p>before<img src=\"picture-pipe\">after</p>"); }},
        {"HTML: @import of /dev/zero", "import.htm", Make::Bytes,
         [] { return QByteArray("<style>@import \"/dev/zero\";</style><p>text</p>"); }},
        {"HTML: a style of 300,000 escapes", "escapes.htm", Make::Bytes,
         [] { return "<p style=\"font-family:" + repeated("\\41", 300000) + "\">x</p>"; }},
        {"text: a .txt linked to /dev/zero", "zero.txt", Make::LinkToZero, {}},
        {"text: a pipe named .txt", "pipe.txt", Make::Pipe, {}},
        {"text: over the size limit (16 MB)", "big.txt", Make::Sparse, [] { return QByteArray::number(docs::kMaxTextBytes + 1); }},
        {"settings: the settings file is a pipe", "settings.ini", Make::SettingsPipe, {}},
    };
    return table;
}

// Goes by the ending alone, and is case-sensitive: anything but .rtf and .htm is read as plain
// text.
int formatOf(const QString &name)
{
    if (name.endsWith(QLatin1String(".rtf")))
        return docs::kRtf;
    return name.endsWith(QLatin1String(".htm")) ? docs::kHtml : docs::kPlainText;
}

// The values serve as indexes into kModeNames and into main's array of three runs, so the order
// here, in the names and in main's read, save and view must stay the same.
enum class Mode { Read, Save, View };
const char *const kModeNames[] = {"read", "save", "view"};

// The child: read the row's file, then save it or lay it out as `mode` says.
int readRow(const QString &path, Make make, Mode mode)
{
    // No document is loaded here. Opening the store on the pipe and saving one value is the whole
    // test, and it passes if the child gets through both in time. The mode makes no difference, so
    // this row does the same work three times.
    if (make == Make::SettingsPipe) {
        platform::SettingsStore store(path);
        store.SaveSetting(QStringLiteral("Layout"), QStringLiteral("Rem"));
        return 0;
    }
    try {
        QTextDocument document;
        const docs::Loaded loaded = docs::load(document, path, formatOf(path));
        const rtf::PageSetup &page = loaded.page;
        if (mode == Mode::View) {
            // The text area is the paper less its margins, scaled down by 15: a width of 12240
            // with margins of 1800 on both sides gives 8640 / 15 = 576.
            document.setPageSize(QSizeF((page.paperWidth - page.marginLeft - page.marginRight) / 15.0,
                                        (page.paperHeight - page.marginTop - page.marginBottom) / 15.0));
            // Qt lays a document out lazily. Asking for its size forces the layout through to the
            // end, which is the work this mode measures, so the result itself is dropped.
            document.documentLayout()->documentSize();
        } else if (mode == Mode::Save) {
            // The copy goes beside the input under a longer name, so the row's file stays as it
            // was for the view run that follows.
            docs::rtfExport(document, path + QStringLiteral(".saved.rtf"), page);
        }
    } catch (const platform::ControlError &) {
        // runRow takes this code for an orderly end. Any other exception leaves the child
        // uncaught, ends it by a signal, and makes the row count as crashed.
        return 3; // refused, as it must be for some rows
    }
    return 0;
}

void makeFile(const Row &row, const QString &path)
{
    switch (row.make) {
    case Make::Bytes: {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(row.content());
        break;
    }
    case Make::LinkToZero:
        // Makes a symbolic link, so the path looks like a small text file while reading it never
        // reaches an end.
        QFile::link(QStringLiteral("/dev/zero"), path);
        break;
    case Make::Pipe:
    // Nothing here opens the pipe for writing, so a reader that opens it in the ordinary blocking
    // way waits until the alarm in runRow ends it.
    case Make::SettingsPipe:
        ::mkfifo(QFile::encodeName(path).constData(), 0600);
        break;
    case Make::Sparse: {
        QFile file(path);
        // The content is the length in decimal, one byte past the limit. Extending the empty file
        // this way leaves a hole that reads as zeros.
        if (file.open(QIODevice::WriteOnly))
            file.resize(row.content().toLongLong());
        break;
    }
    }
}

// What one child run came to. `exited` means an orderly end, with code 0 or 3, and `refused` is
// the part of those with code 3, so a refused run has both set.
struct Run {
    double seconds = 0, peakMb = 0;
    bool exited = false, refused = false;
};

// Starts this same program again for one row and one mode, and waits for it. The time covers
// starting the process and Qt as well as the work, which the floor rows show too.
Run runRow(const char *self, std::size_t index, const QString &path, Mode mode)
{
    QElapsedTimer timer;
    timer.start();
    const pid_t child = ::fork();
    // The alarm outlives the exec, so the 60 seconds cover the child's whole run. Its signal ends
    // the child without an exit code, which leaves `exited` false.
    if (child == 0) {
        ::alarm(60); // a row that hangs is killed, and shows as crashed
        const QByteArray number = QByteArray::number(qulonglong(index));
        // Together with the program name these make the five arguments that main recognises as a
        // child's: "--row", the index, the path and the mode's name.
        const QByteArray file = QFile::encodeName(path);
        ::execl("/proc/self/exe", self, "--row", number.constData(), file.constData(), kModeNames[int(mode)], nullptr);
        // Reached only when the exec fails. _exit leaves out the exit handlers and output buffers
        // copied from the parent, and 127 is neither 0 nor 3, so the run shows as crashed.
        _exit(127);
    }
    int status = 0;
    // wait4 reports the usage of this one child. getrusage for all children would give the highest
    // peak so far, and one heavy row would hide the later ones.
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    Run run;
    run.seconds = timer.nsecsElapsed() / 1e9;
    // Linux gives ru_maxrss in kilobytes, so 51200 becomes 50 MB.
    run.peakMb = usage.ru_maxrss / 1024.0;
    run.exited = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3);
    run.refused = WIFEXITED(status) && WEXITSTATUS(status) == 3;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    // The child's role is settled before any application object is made: it needs a
    // QGuiApplication for fonts and layout, the parent only a QCoreApplication, and a process may
    // hold just one.
    if (argc == 5 && QByteArray(argv[1]) == "--row") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        const Row &row = rows().at(std::size_t(std::atoi(argv[2])));
        const QByteArray mode(argv[4]);
        // A mode name other than "view" or "save" falls back to reading alone.
        return readRow(QString::fromLocal8Bit(argv[3]), row.make,
                       mode == "view" ? Mode::View : mode == "save" ? Mode::Save : Mode::Read);
    }
    QCoreApplication app(argc, argv);
    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    // Removed with its contents when main returns. The pipe made in it next lies beside the rows'
    // files because pipe.htm names its picture by a relative path.
    QTemporaryDir dir;
    ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("picture-pipe"))).constData(), 0600);

    std::printf("%-42s %7s | %6s %7s %7s | %6s %7s | %6s %7s\n", "row", "file MB", "read s", "peak MB", "bound",
                "save s", "peak MB", "view s", "peak MB");
    double floorMb = 0, worstSeconds = 0;
    bool allWithin = true;
    for (std::size_t i = 0; i < rows().size(); ++i) {
        const Row &row = rows().at(i);
        const bool floorRow = QByteArray(row.name).startsWith("floor:");
        // Floor rows run whatever the filter says, since the bound of the chosen rows rests on
        // them. The filter is case-sensitive and matches any part of a name.
        if (!floorRow && !only.isEmpty() && !QByteArray(row.name).contains(only))
            continue;
        const QString path = dir.filePath(QLatin1String(row.file));
        makeFile(row, path);
        struct stat st {};
        // Links and pipes count as 0 MB, so their bound is the floor alone: stat would follow the
        // link, and a pipe has no size of its own. A sparse file counts with its full length.
        const double fileMb = (row.make == Make::Bytes || row.make == Make::Sparse)
                                  && ::stat(QFile::encodeName(path).constData(), &st) == 0
                                  ? st.st_size / 1048576.0 : 0;
        Run runs[3];
        bool exited = true;
        double slowest = 0;
        for (Mode mode : {Mode::Read, Mode::Save, Mode::View}) {
            runs[int(mode)] = runRow(argv[0], i, path, mode);
            exited &= runs[int(mode)].exited;
            slowest = std::max(slowest, runs[int(mode)].seconds);
        }
        const Run &read = runs[0], &save = runs[1], &view = runs[2];
        // Raised before the bound is worked out, so a floor row always meets its own memory bound
        // and can fail only on time or on how it ended.
        if (floorRow)
            floorMb = std::max(floorMb, read.peakMb);
        // With a floor of 40 MB, a 1 MB file may take 20 * 1 + 40 = 60 MB to read.
        const double boundMb = 20 * fileMb + floorMb;
        // The time limit holds for the slowest of the three runs, the memory bound for reading
        // only. A refusal counts as within, provided it comes quickly and cheaply.
        const bool within = exited && slowest < 10 && read.peakMb <= boundMb;
        allWithin &= within;
        worstSeconds = std::max(worstSeconds, slowest);
        std::printf("%-42s %7.2f | %6.2f %7.1f %7.1f | %6.2f %7.1f | %6.2f %7.1f  %s%s\n", row.name, fileMb,
                    read.seconds, read.peakMb, boundMb, save.seconds, save.peakMb, view.seconds, view.peakMb,
                    read.refused ? "refused " : "", within ? "ok" : exited ? "OVER" : "CRASHED");
        // Shows each row as soon as it is done, even into a file or pipe, and leaves no buffered
        // text to be copied into the next fork.
        std::fflush(stdout);
    }
    std::printf("worst time %.2f s; floor %.1f MB; %s\n", worstSeconds, floorMb,
                allWithin ? "every row within 10 s, and reading within 20 x file + floor" : "A ROW IS OVER ITS BOUND");
    return allWithin ? 0 : 1;
}
