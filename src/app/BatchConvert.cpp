/*
 * Converts many documents in one run. The arguments become a BatchOptions, then planJobs settles
 * the output names on the calling thread before a worker starts, so the jobs need no agreement
 * about names among themselves. Each job then runs on a thread pool and tells its outcome to one
 * Report, whose mutex guards the counts and the lines on standard error. Inputs refused in
 * planning go through the same Report, so the total and the exit code cover them too.
 */
#include "app/BatchConvert.h"
#include "app/CommandLine.h"
#include "convert/DocumentConversion.h"
#include "platform/ControlError.h"
#include "platform/TamilRuns.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <new>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using convert::Output;
using convert::Script;

struct BatchOptions {
    Output format = Output::Text;
    QString suffix;
    Script script = Script::Keep;
    QStringList inputs;
    QString outDir;
};

// Whatever is no option is a path, in order, and the last one is the folder: a.txt b.rtf out gives
// two inputs and the folder out. On false, error says why and options may be half filled.
bool parseOptions(const QStringList &args, BatchOptions &options, QString &error)
{
    QStringList paths;
    QString to;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--to")) {
            if (i + 1 == args.size()) {
                error = QStringLiteral("--to needs a format: txt, rtf, htm, odt or pdf");
                return false;
            }
            to = args.at(++i);
        } else if (arg.startsWith(QLatin1String("--to="))) {
            to = arg.mid(5);
        } else if (convert::takeScriptOption(arg, options.script, error)) {
            // True with an error set means the argument was taken as a script option but cannot be
            // accepted; true without one means parsing goes on.
            if (!error.isEmpty())
                return false;
        } else if (arg.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("unknown option '%1'").arg(arg);
            return false;
        } else {
            paths.append(arg);
        }
    }
    if (!convert::outputFormatForSuffix(to, &options.format)) {
        error = QStringLiteral("cannot write '%1': --to takes txt, rtf, htm, odt or pdf").arg(to);
        return false;
    }
    // The suffix goes into file names in lower case: --to RTF writes a.rtf.
    options.suffix = to.toLower();
    if (paths.size() < 2) {
        error = QStringLiteral("convert --to needs at least one input and an output folder");
        return false;
    }
    options.outDir = paths.takeLast();
    options.inputs = paths;
    const QFileInfo out(options.outDir);
    if (out.exists() && !out.isDir()) {
        error = QStringLiteral("'%1' is no folder").arg(options.outDir);
        return false;
    }
    return true;
}

// A file as the file system knows it, whatever the path that names it.
struct FileId {
    // Inode numbers repeat across devices, so only the pair identifies a file.
    dev_t device;
    ino_t inode;
    bool operator==(const FileId &o) const { return device == o.device && inode == o.inode; }
};
size_t qHash(const FileId &id, size_t seed = 0) { return qHashMulti(seed, quint64(id.device), quint64(id.inode)); }

bool fileId(const QString &path, FileId *id)
{
    // stat follows symbolic links, so a link and its target give the same id. When it fails, as
    // for an output not yet written, *id is left alone.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    *id = {st.st_dev, st.st_ino};
    return true;
}

struct Job {
    QString input;
    int inputFormat = 0;
    QString output;
};

// The output of each input: <name>.<suffix> in the folder, or <name>-2 and
// on where that would land on an input or on another input's output.
std::vector<Job> planJobs(const BatchOptions &options, QStringList &refused)
{
    // An input is known in two ways: the id catches links and other spellings of a path, the clean
    // absolute path catches inputs that stat cannot reach.
    QSet<FileId> inputs;
    QSet<QString> inputPaths;
    for (const QString &input : options.inputs) {
        FileId id;
        if (fileId(input, &id))
            inputs.insert(id);
        inputPaths.insert(QDir::cleanPath(QFileInfo(input).absoluteFilePath()));
    }
    const QDir dir(options.outDir);
    QSet<QString> planned;
    std::vector<Job> jobs;
    for (const QString &input : options.inputs) {
        Job job{input, 0, QString()};
        if (!convert::inputFormatFor(input, &job.inputFormat)) {
            refused << QStringLiteral("%1: cannot tell its format (.rtf, .txt, .htm or .html)").arg(input);
            continue;
        }
        const QString base = QFileInfo(input).completeBaseName();
        // With suffix rtf, x/a.txt and y/a.txt become a.rtf and a-2.rtf. The number goes up until
        // the name is free of both inputs and planned outputs; a file already in the folder that
        // is neither does not block its name.
        for (int n = 1;; ++n) {
            const QString name = n == 1 ? base : QStringLiteral("%1-%2").arg(base).arg(n);
            const QString candidate = QDir::cleanPath(dir.absoluteFilePath(name + QLatin1Char('.') + options.suffix));
            FileId id;
            const bool onInput = inputPaths.contains(candidate) || (fileId(candidate, &id) && inputs.contains(id));
            if (!onInput && !planned.contains(candidate)) {
                job.output = candidate;
                break;
            }
        }
        planned.insert(job.output);
        jobs.push_back(job);
    }
    return jobs;
}

// Lines on standard error from any worker, and on a terminal a progress line
// kept below them.
class Report {
public:
    explicit Report(int total) : total_(total), terminal_(::isatty(STDERR_FILENO) == 1) { clock_.start(); }

    void line(const QString &text)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (terminal_)
            std::fputs("\r\033[K", stderr);
        std::fprintf(stderr, "quillora: %s\n", qPrintable(text));
        drawProgress();
    }

    void fileDone(bool ok)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++done_;
        failed_ += ok ? 0 : 1;
        // At most ten times a second, and the last one always.
        if (done_ == total_ || clock_.elapsed() - drawnAt_ >= 100)
            drawProgress();
    }

    void finish()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (terminal_ && shown_)
            std::fputs("\n", stderr);
    }

    // Reads without the mutex, so call it only once the workers are done.
    int failed() const { return failed_; }

private:
    // The caller holds mutex_, which must not be locked again here, as std::mutex is not
    // recursive.
    void drawProgress()
    {
        if (!terminal_)
            return;
        drawnAt_ = clock_.elapsed();
        shown_ = true;
        std::fprintf(stderr, "\r\033[Kconverted %d of %d", done_, total_);
        if (failed_ > 0)
            std::fprintf(stderr, ", %d failed", failed_);
        std::fflush(stderr);
    }

    std::mutex mutex_;
    const int total_;
    const bool terminal_;
    int done_ = 0;
    int failed_ = 0;
    bool shown_ = false;
    QElapsedTimer clock_;
    // Far enough back that the first finished file draws at once: even at 0 ms elapsed, 0 -
    // (-1000) is past the 100 ms limit.
    qint64 drawnAt_ = -1000;
};

} // namespace

bool isBatchConvert(const QStringList &arguments)
{
    for (const QString &arg : arguments) {
        if (arg == QLatin1String("--to") || arg.startsWith(QLatin1String("--to=")))
            return true;
    }
    return false;
}

int runBatchConvert(const QStringList &arguments)
{
    BatchOptions options;
    QString error;
    if (!parseOptions(arguments, options, error))
        return usageError(error);
    if (!QDir().mkpath(options.outDir))
        return inputError(QStringLiteral("cannot make the folder '%1'").arg(options.outDir));

    QStringList refused;
    const std::vector<Job> jobs = planJobs(options, refused);
    // Counts refused inputs as well, so that done_ reaches total_ and the last progress line is
    // drawn.
    Report report(int(options.inputs.size()));
    for (const QString &why : refused) {
        report.line(why);
        report.fileDone(false);
    }

    // Each job reads and writes files of its own; the documents never meet.
    QThreadPool pool;
    pool.setMaxThreadCount(QThread::idealThreadCount());
    for (const Job &job : jobs) {
        // Each task owns a copy of its job. report and options are held by reference, which works
        // because waitForDone below returns before either goes out of scope.
        pool.start([&report, &options, job] {
            // Stays false on either caught exception. Characters without a glyph are reported but
            // do not make the file a failure.
            bool ok = false;
            try {
                const convert::Converted c =
                    convert::convertFile(job.input, job.inputFormat, job.output, options.format, options.script);
                if (c.unmapped > 0)
                    report.line(QStringLiteral("%1: %2 %3 no glyph in %4 and became '?'")
                                    .arg(job.input)
                                    .arg(c.unmapped)
                                    .arg(c.unmapped == 1 ? QStringLiteral("character has")
                                                         : QStringLiteral("characters have"),
                                         platform::documents::glyphTamilFace()));
                ok = true;
            } catch (const platform::ControlError &e) {
                report.line(QStringLiteral("%1: %2").arg(job.input, e.description));
            } catch (const std::bad_alloc &) {
                report.line(QStringLiteral("%1: too large to convert in the memory there is").arg(job.input));
            }
            report.fileDone(ok);
        });
    }
    pool.waitForDone();
    report.finish();
    return report.failed() > 0 ? 1 : 0;
}
