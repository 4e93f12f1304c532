// `quillora convert --to FORMAT IN... OUTDIR` as a user runs it on a folder of
// old documents: what lands in the folder, what is said about bad files, the
// exit code, and that no input is ever written over.
#include "support/Files.h"
#include "support/GlyphText.h"

#include <QtTest>

#include <unistd.h>

namespace {

// An RTF document with a glyph run (வணக்கம், in glyph codes) and English.
QByteArray glyphRtf(const QByteArray &english)
{
    // The first space after \f0 ends the control word and the second is text, so with "number 7"
    // the document reads வணக்கம், number 7. The last glyph code, 2e (46), is the one the Tamil
    // font shows as a comma.
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}{\\f1 Quillora Tamil;}}"
           "{\\f1 \\'74\\'7a\\'e8\\'66\\'a9\\'2e}{\\f0  "
           + english + "}\\par}";
}

// Text output that holds Unicode Tamil starts with these bytes.
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// The text of an ODT file, paragraph by paragraph, read with Debian's Python.
// (The writer names its styles in no fixed order, so the XML itself differs
// from one run to the next.)
QByteArray odtContent(const QString &file)
{
    // itertext() also gathers the text of nested spans, so a change of font does not split a
    // paragraph. The doubled backslash leaves the \n for Python to read.
    static const char *const kReadText =
        "import sys, zipfile, xml.etree.ElementTree as ET\n"
        "root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('content.xml'))\n"
        "p = '{urn:oasis:names:tc:opendocument:xmlns:text:1.0}p'\n"
        "sys.stdout.buffer.write('\\n'.join(''.join(e.itertext()) for e in root.iter(p)).encode())\n";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {"-c", kReadText, file});
    p.waitForFinished(60000);
    return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
}
const QByteArray kVanakkamComma = QStringLiteral("வணக்கம்,").toUtf8();

} // namespace

// Each test, and each row of a table test, works in a folder of its own, so a test may count what
// is in out and reuse names such as in/a.txt.
class TestBatchConvert : public QObject {
    Q_OBJECT

private slots:
    void init();
    void convertsEveryInputIntoTheFolder();
    void eachOutputIsWhatTheSingleFormWrites_data();
    void eachOutputIsWhatTheSingleFormWrites();
    void badFilesAreReportedAndTheRestConverted();
    void neverWritesOverAnInput_data();
    void neverWritesOverAnInput();
    void inputsOfOneNameGetOutputsOfTheirOwn();
    void usageErrors_data();
    void usageErrors();
    void progressShowsOnlyOnATerminal();

private:
    struct Result {
        int exitCode;
        QByteArray out, err;
    };
    Result run(const QStringList &args);
    QString path(const QString &name) const { return dir_->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir_;
};

// Runs convert with no display named in its environment and waits for it to end. The exit code is
// the program's own, except -1 after a wait of two minutes and -2 after a crash, which no test
// expects.
TestBatchConvert::Result TestBatchConvert::run(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUILLORA_BINARY), QStringList{QStringLiteral("convert")} + args);
    if (!p.waitForFinished(120000))
        return {-1, {}, "timed out"};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// Qt Test calls this before every test function and every data row. Only in is made: out is left
// for the command to create, and usageErrors relies on its absence.
void TestBatchConvert::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("in")));
}

// Forty inputs in one command must give forty files and a silent stderr. Document 7 becomes
// out/doc7.txt with the Tamil word, its comma, " number 7" and a line break, so a mix-up between
// inputs shows as a wrong number.
void TestBatchConvert::convertsEveryInputIntoTheFolder()
{
    QStringList inputs;
    for (int i = 0; i < 40; ++i) {
        const QString name = path(QStringLiteral("in/doc%1.rtf").arg(i));
        QVERIFY(writeBytes(name, glyphRtf("number " + QByteArray::number(i))));
        inputs << name;
    }
    const Result r = run(QStringList{"--to", "txt", "--unicode"} + inputs + QStringList{path("out")});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    QCOMPARE(QDir(path("out")).entryList(QDir::Files).size(), 40);
    for (int i = 0; i < 40; ++i)
        QCOMPARE(fileBytes(path(QStringLiteral("out/doc%1.txt").arg(i))),
                 kUtf8Bom + kVanakkamComma + " number " + QByteArray::number(i) + "\n");
}

void TestBatchConvert::eachOutputIsWhatTheSingleFormWrites_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("options");
    for (const char *format : {"txt", "rtf", "htm", "odt"}) {
        QTest::addRow("%s as it is", format) << format << QStringList();
        QTest::addRow("%s --unicode", format) << format << QStringList{"--unicode"};
    }
    QTest::newRow("txt --legacy") << "txt" << QStringList{"--legacy"};
}

// Converts the same two inputs together, with --to and a folder, and then one by one, where the
// extension of the output name picks the format. The options stand before the files in the first
// form and after them in the second.
void TestBatchConvert::eachOutputIsWhatTheSingleFormWrites()
{
    QFETCH(QString, format);
    QFETCH(QStringList, options);
    const QString rtf = path("in/a.rtf");
    const QString html = path("in/b.htm");
    QVERIFY(writeBytes(rtf, glyphRtf("English")));
    QVERIFY(writeBytes(html, QStringLiteral("<p>உலகம். words</p>").toUtf8()));
    const Result batch = run(QStringList{"--to", format} + options + QStringList{rtf, html, path("out")});
    QVERIFY2(batch.exitCode == 0, batch.err.constData());
    for (const QString &input : {rtf, html}) {
        const QString name = QFileInfo(input).completeBaseName() + '.' + format;
        const QString single = path("single-" + name);
        const Result one = run(QStringList{input, single} + options);
        QVERIFY2(one.exitCode == 0, one.err.constData());
        // An ODT file is a zip with time stamps: its text must agree.
        const auto held = [&format](const QString &file) {
            return format == QLatin1String("odt") ? odtContent(file) : fileBytes(file);
        };
        const QByteArray actual = held(path("out/" + name));
        // odtContent gives an empty result when it fails, so two broken files would otherwise
        // compare equal.
        QVERIFY(!actual.isEmpty());
        QCOMPARE(actual, held(single));
    }
}

// Four of the six inputs are bad, each in its own way, and good ones stand first and last, so the
// batch has to carry on past the failures. Exit code 1 means some input failed; 2 is kept for a
// wrong command line.
void TestBatchConvert::badFilesAreReportedAndTheRestConverted()
{
    QVERIFY(writeBytes(path("in/good1.rtf"), glyphRtf("one")));
    QVERIFY(writeBytes(path("in/not-rtf.rtf"), "just words"));
    QVERIFY(writeBytes(path("in/notes.doc"), "a word processor's own format"));
    QVERIFY(QDir(dir_->path()).mkpath("in/folder.rtf"));
    QVERIFY(writeBytes(path("in/good2.txt"), "two"));
    const QStringList inputs{path("in/good1.rtf"), path("in/not-rtf.rtf"), path("in/missing.rtf"),
                             path("in/notes.doc"), path("in/folder.rtf"), path("in/good2.txt")};
    const Result r = run(QStringList{"--to", "txt"} + inputs + QStringList{path("out")});
    QCOMPARE(r.exitCode, 1);
    const QList<QByteArray> lines = r.err.trimmed().split('\n');
    QCOMPARE(lines.size(), 4);
    for (const char *bad : {"not-rtf.rtf", "missing.rtf", "notes.doc", "folder.rtf"}) {
        int mentions = 0;
        for (const QByteArray &line : lines)
            mentions += line.startsWith("quillora: ") && line.contains(bad);
        QVERIFY2(mentions == 1, bad);
    }
    // entryList sorts by name, so the expected list is in that order. A bad file must leave no
    // output, not even an empty one.
    QCOMPARE(QDir(path("out")).entryList(QDir::Files), QStringList({"good1.txt", "good2.txt"}));
    QCOMPARE(fileBytes(path("out/good2.txt")), QByteArray("two"));
}

void TestBatchConvert::neverWritesOverAnInput_data()
{
    QTest::addColumn<QString>("outDir");
    QTest::addColumn<QString>("link"); // a hard link to the input, by this name in outDir
    QTest::newRow("the input's own folder") << "in" << QString();
    QTest::newRow("a hard link to the input where its output would go") << "out" << "x.txt";
    QTest::newRow("a symbolic link to the input where its output would go") << "out" << "symlink:x.txt";
}

// x.txt converted to txt wants the name x.txt again, and in all three rows that name already leads
// to the input, so the result has to go to x-2.txt. A hard link has a path of its own, so
// comparing paths would not notice the clash.
void TestBatchConvert::neverWritesOverAnInput()
{
    QFETCH(QString, outDir);
    QFETCH(QString, link);
    const QString input = path("in/x.txt");
    QVERIFY(writeBytes(input, "the only copy"));
    QVERIFY(QDir(dir_->path()).mkpath(outDir));
    // Cutting the eight characters of "symlink:" leaves x.txt. QFile::link makes symbolic links on
    // Unix, so the hard link needs the system call, written ::link because the local variable
    // hides the name.
    if (link.startsWith(QLatin1String("symlink:")))
        QVERIFY(QFile::link(input, path(outDir + '/' + link.mid(8))));
    else if (!link.isEmpty())
        QCOMPARE(::link(QFile::encodeName(input).constData(), QFile::encodeName(path(outDir + '/' + link)).constData()), 0);

    const Result r = run({"--to", "txt", "--unicode", input, path(outDir)});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QCOMPARE(fileBytes(input), QByteArray("the only copy"));
    QCOMPARE(fileBytes(path(outDir + "/x-2.txt")), QByteArray("the only copy"));
}

// All three inputs want out/x.txt. The first on the command line gets it, and the later ones get
// x-2.txt and x-3.txt in the order given, whatever their folder or kind. In the sorted listing the
// hyphen comes before the dot.
void TestBatchConvert::inputsOfOneNameGetOutputsOfTheirOwn()
{
    QVERIFY(QDir(dir_->path()).mkpath("in/b"));
    QVERIFY(writeBytes(path("in/x.rtf"), glyphRtf("first")));
    QVERIFY(writeBytes(path("in/b/x.rtf"), glyphRtf("second")));
    QVERIFY(writeBytes(path("in/x.txt"), "third"));
    const Result r = run({"--to", "txt", path("in/x.rtf"), path("in/b/x.rtf"), path("in/x.txt"), path("out")});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QCOMPARE(QDir(path("out")).entryList(QDir::Files), QStringList({"x-2.txt", "x-3.txt", "x.txt"}));
    QVERIFY(fileBytes(path("out/x.txt")).endsWith(" first\n"));
    QVERIFY(fileBytes(path("out/x-2.txt")).endsWith(" second\n"));
    QCOMPARE(fileBytes(path("out/x-3.txt")), QByteArray("third"));
}

void TestBatchConvert::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("--to without a format") << QStringList{"in/a.txt", "out", "--to"};
    QTest::newRow("--to a format it cannot write") << QStringList{"--to", "docx", "in/a.txt", "out"};
    QTest::newRow("no output folder") << QStringList{"--to", "txt", "in/a.txt"};
    QTest::newRow("output folder is a file") << QStringList{"--to", "txt", "in/a.txt", "in/a.txt"};
    QTest::newRow("both directions") << QStringList{"--to", "txt", "--unicode", "--legacy", "in/a.txt", "out"};
    QTest::newRow("unknown option") << QStringList{"--to", "txt", "--fast", "in/a.txt", "out"};
}

void TestBatchConvert::usageErrors()
{
    QFETCH(QStringList, args);
    QVERIFY(writeBytes(path("in/a.txt"), "words"));
    // Only words with a slash, and out, are paths; --to, txt and docx must reach the command
    // unchanged.
    for (QString &arg : args) {
        if (arg.contains('/') || arg == QLatin1String("out"))
            arg = path(arg);
    }
    const Result r = run(args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.startsWith("quillora: ") && r.err.count('\n') == 1, r.err.constData());
    // A wrong command line has to be found before the output folder is made.
    QVERIFY(!QFileInfo::exists(path("out")));
    QCOMPARE(fileBytes(path("in/a.txt")), QByteArray("words"));
}

void TestBatchConvert::progressShowsOnlyOnATerminal()
{
    for (int i = 0; i < 3; ++i)
        QVERIFY(writeBytes(path(QStringLiteral("in/p%1.txt").arg(i)), "p"));
    const QStringList args{"--to", "rtf", path("in/p0.txt"), path("in/p1.txt"), path("in/p2.txt"), path("out")};
    const Result piped = run(args);
    QCOMPARE(piped.exitCode, 0);
    QCOMPARE(piped.err, QByteArray()); // a pipe gets no progress

    // script(1) gives the program a terminal of its own.
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty())
        QSKIP("script(1) is not installed: no terminal to show progress on");
    // script -c takes one string and hands it to a shell, so the arguments are quoted to survive
    // word splitting.
    QStringList quoted{QStringLiteral(QUILLORA_BINARY), QStringLiteral("convert")};
    for (const QString &a : args)
        quoted << QLatin1Char('\'') + a + QLatin1Char('\'');
    QProcess p;
    // -e passes on the exit code of the command, -q leaves out script's own messages, and
    // /dev/null takes the recording. The terminal carries stdout and stderr together, so progress
    // arrives on script's stdout.
    p.start(script, {"-qec", quoted.join(' '), "/dev/null"});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);
    QVERIFY2(p.readAllStandardOutput().contains("converted 3 of 3"), "no progress on the terminal");
}

QTEST_GUILESS_MAIN(TestBatchConvert)
#include "tst_batch_convert.moc"
