// `quillora type` as a user runs it: keys on standard input or in a file.
#include <QtTest>

// Starts the built program as a child process with `type` as its first argument and compares its
// exit code and what it writes on its two output streams. The tests hand their arguments and keys
// to run(), which sends the input in one go and returns a Result. Only readsAPipeToItsEnd() drives
// a process of its own, because it has to control when each piece of input arrives. Each run is a
// fresh process, so the tests share no state.
class TestTypeCommand : public QObject {
    Q_OBJECT

private slots:
    void typesKeys_data();
    void typesKeys();
    void readsAKeyFile();
    void readsAPipeToItsEnd_data();
    void readsAPipeToItsEnd();
    void badArguments_data();
    void badArguments();

private:
    struct Result {
        int exitCode;
        QByteArray out, err;
    };
    Result run(const QStringList &args, const QByteArray &input = {});
};

TestTypeCommand::Result TestTypeCommand::run(const QStringList &args, const QByteArray &input)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // it must work with no display of its own
    env.remove(QStringLiteral("DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUILLORA_BINARY), QStringList{QStringLiteral("type")} + args);
    p.write(input);
    // Closing the channel is what gives the child its end of input; a child still reading would
    // otherwise wait until the 30 seconds are up.
    p.closeWriteChannel();
    // An exit code of -1 marks a run that did not finish, which includes a program that could not
    // be started, and it fails every comparison with an expected code.
    if (!p.waitForFinished(30000))
        return {-1, {}, "timed out"};
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

void TestTypeCommand::typesKeys_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QByteArray>("output");

    QTest::newRow("phonetic by default") << QStringList() << QByteArray("kaa") << QByteArray("102 104\n");
    QTest::newRow("n k a") << QStringList() << QByteArray("nka") << QByteArray("161\n");
    QTest::newRow("Remington") << QStringList{"--layout", "remington"} << QByteArray("L:") << QByteArray("233\n");
    // The last Enter opens a third, empty paragraph, and each paragraph ends in a newline: hence
    // 102, 184 and a blank line.
    QTest::newRow("newline is Enter: one line per paragraph")
        << QStringList() << QByteArray("ka\nki\n") << QByteArray("102\n184\n\n");
    QTest::newRow("CRLF is one Enter") << QStringList() << QByteArray("ka\r\nki") << QByteArray("102\n184\n");
    // The m is erased, so the i meets the 102 of "ka" and puts 105 in front of it.
    QTest::newRow("byte 8 is Backspace") << QStringList() << QByteArray("kam\bi") << QByteArray("105 102\n");
    QTest::newRow("no keys: one empty paragraph") << QStringList() << QByteArray() << QByteArray("\n");
    // The same codes as single bytes: 102 is 0x66 and 104 is 0x68. Here no newline follows the
    // last paragraph.
    QTest::newRow("raw bytes") << QStringList{"--format", "bytes"} << QByteArray("kaa\nf")
                               << QByteArray("\x66\x68\n\x60\xA8");
}

void TestTypeCommand::typesKeys()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, keys);
    QFETCH(QByteArray, output);
    const Result r = run(args, keys);
    // Compared before the exit code, so that a failing run shows the program's own message.
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, output);
}

void TestTypeCommand::readsAKeyFile()
{
    QTemporaryFile keys;
    QVERIFY(keys.open());
    keys.write("vaNakkam");
    keys.close();
    // The text on standard input must leave no trace in the output once a key file is named.
    const Result r = run({keys.fileName()}, "ignored");
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("116 122 232 102 169\n"));
}

void TestTypeCommand::readsAPipeToItsEnd_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces"); // written a moment apart
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("a word written in two pieces")
        << QList<QByteArray>{"vaNa", "kkam"} << QByteArray("116 122 232 102 169\n");
    // More than a pipe holds at once: 70,000 Enters make as many paragraphs more.
    QTest::newRow("more than a pipe's buffer")
        << QList<QByteArray>{QByteArray(70000, '\n'), "ka"} << QByteArray(70000, '\n') + "102\n";
}

void TestTypeCommand::readsAPipeToItsEnd()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QByteArray, output);
    QProcess p;
    p.start(QStringLiteral(QUILLORA_BINARY), {QStringLiteral("type")});
    QVERIFY(p.waitForStarted());
    for (const QByteArray &piece : pieces) {
        p.write(piece);
        QVERIFY(p.waitForBytesWritten(30000));
        // The pause lets the child meet a pipe that is empty but still open; a reader that took
        // this for the end would lose the second piece.
        QThread::msleep(300);
    }
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAllStandardOutput(), output);
}

void TestTypeCommand::badArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("unknown layout") << QStringList{"--layout", "qwerty"} << 2;
    QTest::newRow("unknown format") << QStringList{"--format", "hex"} << 2;
    QTest::newRow("option without value") << QStringList{"--layout"} << 2;
    QTest::newRow("unknown option") << QStringList{"--fast"} << 2;
    // Neither file needs to exist: the number of files is refused with 2, before a missing one
    // could give 1.
    QTest::newRow("two key files") << QStringList{"a", "b"} << 2;
    QTest::newRow("missing key file") << QStringList{"/nonexistent/keys.txt"} << 1;
    // This device can be read without end, so the program must refuse it rather than read it
    // through.
    QTest::newRow("a device as key file") << QStringList{"/dev/zero"} << 1;
}

void TestTypeCommand::badArguments()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    const Result r = run(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err.count('\n'), 1); // one clear line
}

QTEST_GUILESS_MAIN(TestTypeCommand)
#include "tst_type_command.moc"
