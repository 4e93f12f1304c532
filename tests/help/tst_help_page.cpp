// The help page's typing tables agree with `quillora type` for every letter,
// and cover the whole alphabet in both layouts.
#include <QRegularExpression>
#include <QtTest>

namespace {

// Parses the letter tables out of the help page's HTML and compares each cell with what the
// program prints for the same keys. The parsed rows and each layout's program output are kept in
// function statics, so the page is read once and the program runs once per layout, however many
// test rows ask. Output is matched to cells by position alone: the order of the parsed rows
// decides the order of the lines sent, and each test row carries its index within its layout. A
// change to that order or to the filtering by layout must be made on both sides.
struct Row {
    QString layout;
    QString letter;
    QString keys;
};

QString unescaped(QString html)
{
    html.replace(QLatin1String("&#39;"), QLatin1String("'"));
    html.replace(QLatin1String("&quot;"), QLatin1String("\""));
    html.replace(QLatin1String("&lt;"), QLatin1String("<"));
    html.replace(QLatin1String("&gt;"), QLatin1String(">"));
    // The ampersand comes last, so that "&amp;lt;" ends as the text "&lt;"; replaced first, it
    // would be decoded twice and end as "<".
    html.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return html;
}

// Every cell of every typing table: its layout, its letter and its keys.
const QList<Row> &tableRows()
{
    static const QList<Row> rows = [] {
        QList<Row> found;
        QFile page(QStringLiteral(QUILLORA_HELP_PAGE));
        // An unreadable page gives an empty list, which is kept for the whole run;
        // rowTypesItsLetter_data() then fails on its emptiness check.
        if (!page.open(QIODevice::ReadOnly))
            return found;
        const QString html = QString::fromUtf8(page.readAll());
        // The lazy (.*?) stops at the nearest closing tag. A greedy match would run on into later
        // tables and file their cells under the first layout.
        static const QRegularExpression table(QStringLiteral("<table class=\"letters\" data-layout=\"(\\w+)\">(.*?)</table>"),
                                              QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression cell(QStringLiteral("<td data-letter=\"([^\"]*)\" data-keys=\"([^\"]*)\">"));
        for (auto t = table.globalMatch(html); t.hasNext();) {
            const auto tm = t.next();
            for (auto c = cell.globalMatch(tm.captured(2)); c.hasNext();) {
                const auto cm = c.next();
                QString keys = unescaped(cm.captured(2));
                keys.replace(QChar(0x232B), QChar(u'\b')); // the page shows Backspace as ⌫
                found.append({tm.captured(1), unescaped(cm.captured(1)), keys});
            }
        }
        return found;
    }();
    return rows;
}

// What `quillora type` prints for each row of one layout, each typed on a
// line of its own, so one run answers for the whole table.
QStringList typedByTheProgram(const QString &layout)
{
    static QHash<QString, QStringList> typed;
    if (typed.contains(layout))
        return typed.value(layout);
    QByteArray keys;
    for (const Row &row : tableRows()) {
        // Keys must fit Latin-1 here, which holds for Backspace because tableRows() has already
        // turned its sign into the control code.
        if (row.layout == layout)
            keys += row.keys.toLatin1() + '\n';
    }
    QProcess p;
    p.start(QStringLiteral(QUILLORA_BINARY),
            {QStringLiteral("type"), QStringLiteral("--layout"), layout, QStringLiteral("--format"), QStringLiteral("unicode")});
    p.write(keys);
    // End of input lets a program that reads all its lines finish, instead of waiting out the time
    // limit below.
    p.closeWriteChannel();
    QStringList lines;
    if (p.waitForFinished(60000) && p.exitCode() == 0)
        lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    // A failed or timed-out run is stored as an empty list too, so the layout's other rows fail at
    // once without starting the program again.
    typed.insert(layout, lines);
    return lines;
}

} // namespace

class TestHelpPage : public QObject {
    Q_OBJECT

private slots:
    void tablesCoverTheAlphabet_data();
    void tablesCoverTheAlphabet();
    void rowTypesItsLetter_data();
    void rowTypesItsLetter();
};

void TestHelpPage::tablesCoverTheAlphabet_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("phonetic") << "phonetic";
    QTest::newRow("remington") << "remington";
}

void TestHelpPage::tablesCoverTheAlphabet()
{
    QFETCH(QString, layout);
    // 12 vowels, the aytham, ஸ்ரீ, and 23 consonants with 13 forms each.
    QSet<QString> letters;
    for (const Row &row : tableRows()) {
        if (row.layout == layout) {
            // The set would swallow a repeated letter silently, so repeats are caught before the
            // insertion.
            QVERIFY2(!letters.contains(row.letter), qPrintable(row.letter + QStringLiteral(" twice")));
            letters.insert(row.letter);
        }
    }
    // 14 single letters and 23 * 13 = 299 syllables make 313.
    QCOMPARE(letters.size(), 12 + 1 + 1 + 23 * 13);
    for (const char16_t *letter : {u"ழ", u"ழ்", u"ஔ", u"க்ஷௌ", u"ஸ்ரீ", u"ஃ", u"னூ"})
        QVERIFY2(letters.contains(QString::fromUtf16(letter)), qPrintable(QString::fromUtf16(letter)));
}

void TestHelpPage::rowTypesItsLetter_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("letter");
    QVERIFY(!tableRows().isEmpty());
    QHash<QString, int> index;
    for (const Row &row : tableRows()) {
        QTest::addRow("%s %s is %s", qPrintable(row.layout), qPrintable(row.letter),
                      qPrintable(QString(row.keys).replace(QChar(u'\b'), QLatin1String("<BS>"))))
            << row.layout << index[row.layout]++ << row.letter;
    }
}

void TestHelpPage::rowTypesItsLetter()
{
    QFETCH(QString, layout);
    QFETCH(int, index);
    QFETCH(QString, letter);
    const QStringList typed = typedByTheProgram(layout);
    QVERIFY2(index < typed.size(), "quillora type printed too few lines");
    QCOMPARE(typed.at(index), letter);
}

QTEST_MAIN(TestHelpPage)
#include "tst_help_page.moc"
