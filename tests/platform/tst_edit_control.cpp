// The selection semantics the layout engines rely on, and the key events.
#include "platform/RichTextBox.h"
#include "platform/TextControl.h"
#include "support/GlyphText.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QtTest>
#include <sys/stat.h>

// Drives TextControl, and RichTextBox through EditTarget, with caret and selection calls,
// synthesized keys and a clipboard paste, then compares the text and selection that result.
// Row-driven tests take their inputs from the slot of the same name ending in _data. Each test
// builds its own control, so they share nothing but the application clipboard, which the paste
// test overwrites. Key press handlers are installed before keys are sent, because a handler gets
// the code by reference and what it leaves there decides what is typed.
class TestEditControl : public QObject {
    Q_OBJECT

private slots:
    void selectionOperations();
    void textCountsParagraphBreaksAsLineFeeds();
    void outOfRangeFailsWithNumberFive_data();
    void outOfRangeFailsWithNumberFive();
    void keyPressEvent_data();
    void keyPressEvent();
    void altChordsTypeNothing();
    void keyDownReportsShiftState();
    void richTextBoxIsAnEditTargetToo();
    void insertKeyTogglesOverwriting();
    void pastedHtmlIsTidied_data();
    void pastedHtmlIsTidied();
};

void TestEditControl::selectionOperations()
{
    platform::TextControl c;
    c.setPlainText(QStringLiteral("abcdef"));

    // The start goes before the length, since setting the start drops any selection. Start 2 and
    // length 3 cover positions 2 to 5 of abcdef.
    c.SetSelStart(2);
    c.SetSelLength(3);
    QCOMPARE(c.SelText(), QStringLiteral("cde"));
    QCOMPARE(c.SelStart(), 2);

    c.SetSelStart(1); // moves the caret and clears the selection
    QCOMPARE(c.SelLength(), 0);
    QCOMPARE(c.SelStart(), 1);

    // Selects bc. Three characters replace two, so the caret lands at 1 + 3 = 4.
    c.SetSelLength(2);
    c.SetSelText(QStringLiteral("XYZ")); // replaces, caret after, nothing selected
    QCOMPARE(c.Text(), QStringLiteral("aXYZdef"));
    QCOMPARE(c.SelStart(), 4);
    QCOMPARE(c.SelLength(), 0);

    c.SetSelText(QStringLiteral("-")); // inserts at the caret
    QCOMPARE(c.Text(), QStringLiteral("aXYZ-def"));

    // The text is now eight characters long, so from 6 only two are left and 50 is cut to 2
    // instead of failing.
    c.SetSelStart(6);
    c.SetSelLength(50); // stops at the end
    QCOMPARE(c.SelText(), QStringLiteral("ef"));

    // A selection made backwards still reports its start.
    QTextCursor cursor = c.textCursor();
    // The anchor is at 5 and the moving end at 2, so a start taken from the anchor would read 5.
    cursor.setPosition(5);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    c.setTextCursor(cursor);
    QCOMPARE(c.SelStart(), 2);
    QCOMPARE(c.SelLength(), 3);
}

void TestEditControl::textCountsParagraphBreaksAsLineFeeds()
{
    platform::TextControl c;
    // The document keeps the line feed as a paragraph break. It counts as one character, so the
    // length and the caret are both 2 + 1 + 2 = 5.
    c.SetSelText(QStringLiteral("ab\ncd"));
    QCOMPARE(c.Text(), QStringLiteral("ab\ncd"));
    QCOMPARE(c.textLength(), 5);
    QCOMPARE(c.charAt(2), QChar(u'\n'));
    QCOMPARE(c.SelStart(), 5);
    // Index in Text() and position agree across the break.
    c.SetSelStart(4);
    // Both sides read index 3, the c after the break. A break counted as two characters on one
    // side would shift them apart.
    QCOMPARE(c.Text().at(c.SelStart() - 1), c.charAt(c.SelStart() - 1));
    c.SetSelStart(1);
    c.SetSelLength(3);
    // QTextCursor::selectedText() has U+2029 at a paragraph break, so SelText() has to give a line
    // feed in its place.
    QCOMPARE(c.SelText(), QStringLiteral("b\nc"));
    // A no-break space is a glyph (160), not a space.
    c.setPlainText(glyphs(QStringLiteral("160 32")));
    // QTextDocument::toPlainText() turns no-break spaces into plain ones, so Text() cannot just
    // hand on that result.
    QCOMPARE(codesOf(c.Text()), QStringLiteral("160 32"));
    QCOMPARE(tamil::charToGlyph(c.charAt(0)), 160);
}

void TestEditControl::outOfRangeFailsWithNumberFive_data()
{
    // 0 calls SetSelStart, 1 SetSelLength and 2 charAt, on the text abc.
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("value");
    QTest::newRow("caret before the text") << 0 << -1;
    QTest::newRow("caret after the text") << 0 << 4;
    QTest::newRow("negative selection") << 1 << -1;
    QTest::newRow("character before the text") << 2 << -1;
    // Three characters have caret places 0 to 3 but indexes 0 to 2, so 3 already fails here while
    // the first caret past the text is 4.
    QTest::newRow("character at the end") << 2 << 3;
}

void TestEditControl::outOfRangeFailsWithNumberFive()
{
    QFETCH(int, operation);
    QFETCH(int, value);
    platform::TextControl c;
    c.setPlainText(QStringLiteral("abc"));
    // A caret at 1 instead of 0 shows whether a failed call has moved or reset it.
    c.SetSelStart(1);
    try {
        if (operation == 0)
            c.SetSelStart(value);
        else if (operation == 1)
            c.SetSelLength(value);
        else
            c.charAt(value);
        // QFAIL returns from the slot, so the checks after the try block run only once an error
        // has been caught.
        QFAIL("no failure raised");
    } catch (const platform::ControlError &e) {
        QCOMPARE(e.number, int(platform::kInvalidCall));
    }
    QCOMPARE(c.Text(), QStringLiteral("abc"));
    QCOMPARE(c.SelStart(), 1);
}

void TestEditControl::keyPressEvent_data()
{
    QTest::addColumn<int>("handlerSets"); // -1: leaves the code alone
    QTest::addColumn<QString>("typed");
    // The codes in the box afterwards, in decimal as codesOf writes them: an untouched k is 107.
    QTest::addColumn<QString>("expected");

    QTest::newRow("unchanged code types the key") << -1 << "k" << "107";
    QTest::newRow("0 swallows the key") << 0 << "k" << "";
    QTest::newRow("another code types that code") << 232 << "k" << "232";
    QTest::newRow("a code of the 0x80 range types its character") << 132 << "k" << "132";
    QTest::newRow("Enter swallowed") << 0 << "\n" << "";
}

void TestEditControl::keyPressEvent()
{
    QFETCH(int, handlerSets);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    platform::TextControl c;
    int seen = -1;
    // The code is noted before it is overwritten, so seen holds what the key sent and not what
    // gets typed.
    c.setKeyPressHandler([&](platform::KeyCode &key) {
        seen = key;
        if (handlerSets >= 0)
            key = platform::KeyCode(handlerSets);
    });
    if (typed == QLatin1String("\n"))
        QTest::keyClick(&c, Qt::Key_Return);
    else
        QTest::keyClicks(&c, typed);
    // Enter reaches the handler as a carriage return, 13, although the row writes it as a line
    // feed.
    QCOMPARE(seen, typed == QLatin1String("\n") ? 13 : int(typed.at(0).unicode()));
    QCOMPARE(codesOf(c.Text()), expected);
}

void TestEditControl::altChordsTypeNothing()
{
    // Alt+A with a found word selected, the focus in the box, must leave
    // the word as it is.
    platform::TextControl c;
    // This handler leaves the code alone, so it is the control itself that must drop the chord.
    c.setKeyPressHandler([](platform::KeyCode &) {});
    c.setPlainText(QStringLiteral("word"));
    c.selectAll();
    QTest::keyClick(&c, Qt::Key_A, Qt::AltModifier);
    QCOMPARE(c.toPlainText(), QStringLiteral("word"));
    QVERIFY(c.textCursor().hasSelection());
    // The same key without Alt replaces the word, which shows that the box was taking keys and the
    // selection was live.
    QTest::keyClick(&c, Qt::Key_A);
    QCOMPARE(c.toPlainText(), QStringLiteral("a"));
}

void TestEditControl::keyDownReportsShiftState()
{
    platform::TextControl c;
    QList<QPair<int, int>> downs;
    int presses = 0;
    c.setKeyDownHandler([&](int key, int shift) {
        if (key < 16 || key > 18) // the modifier keys have key downs of their own
            downs.append({key, shift});
    });
    c.setKeyPressHandler([&](platform::KeyCode &) { ++presses; });
    QTest::keyClick(&c, Qt::Key_L, Qt::ControlModifier);
    QTest::keyClick(&c, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&c, Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier);
    // The shift state adds up 1 for Shift, 2 for Ctrl and 4 for Alt, so Ctrl+Alt gives 6. The keys
    // are 76 for L, 37 for Left and 39 for Right.
    const QList<QPair<int, int>> expected = {{76, 2}, {37, 1}, {39, 6}};
    QCOMPARE(downs, expected);
    QCOMPARE(presses, 0); // chords and arrows type no character
}

void TestEditControl::richTextBoxIsAnEditTargetToo()
{
    platform::RichTextBox box;
    // The calls go through the interface, so RichTextBox must derive from EditTarget and apply
    // them to its own text.
    platform::EditTarget &target = box;
    target.SetSelText(QStringLiteral("xy"));
    target.SetSelStart(1);
    target.SetSelLength(1);
    QCOMPARE(target.SelText(), QStringLiteral("y"));
}

void TestEditControl::insertKeyTogglesOverwriting()
{
    platform::TextControl c;
    c.setPlainText(QStringLiteral("abcd"));
    c.SetSelStart(1);
    // Overwriting has to work both for a code left alone, x, and for one the handler changes, k to
    // 232.
    c.setKeyPressHandler([](platform::KeyCode &key) {
        if (key == 'k')
            key = 232; // as a layout would
    });
    QTest::keyClick(&c, Qt::Key_Insert);
    QVERIFY(c.overwriteMode());
    QTest::keyClicks(&c, QStringLiteral("xk"));
    QCOMPARE(codesOf(c.Text()), QStringLiteral("97 120 232 100")); // both typed over b and c
    QTest::keyClick(&c, Qt::Key_Insert);
    QVERIFY(!c.overwriteMode());
    // The caret stands before d, code 100, which is now pushed along instead of replaced.
    QTest::keyClicks(&c, QStringLiteral("k"));
    QCOMPARE(codesOf(c.Text()), QStringLiteral("97 120 232 232 100"));
}

void TestEditControl::pastedHtmlIsTidied_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("picture");
    // The second column is the address whose picture is looked up after the paste. PIPE is
    // replaced in both columns once the temporary folder is known.
    QTest::newRow("a picture of /dev/zero") << "<p>before<img src=\"/dev/zero\">after</p>" << "/dev/zero";
    QTest::newRow("a picture from a pipe") << "<p>before<img src=\"PIPE\">after</p>" << "PIPE";
    // Code that called itself once per level could run out of stack here. There is no picture to
    // look up in this row.
    QTest::newRow("div nested 100,000 deep")
        << "before" + QStringLiteral("<div>").repeated(100000) + "after" + QStringLiteral("</div>").repeated(100000)
        << QString();
}

void TestEditControl::pastedHtmlIsTidied()
{
    QFETCH(QString, html);
    QFETCH(QString, picture);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("pipe.png"));
    // Nothing opens the pipe for writing, so a plain open for reading would wait forever.
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    html.replace(QLatin1String("PIPE"), pipe);
    picture.replace(QLatin1String("PIPE"), pipe);

    platform::TextControl c;
    auto *data = new QMimeData;
    data->setHtml(html);
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    c.paste();
    // Asking for the size makes the layout run through the whole document, pictures included.
    c.document()->documentLayout()->documentSize();
    QVERIFY2(c.Text().contains(QLatin1String("before")) && c.Text().contains(QLatin1String("after")),
             qPrintable(c.Text().left(200)));
    // What the picture asks for is never read: a device or a pipe would abort or hang.
    if (!picture.isEmpty())
        QCOMPARE(c.document()->resource(QTextDocument::ImageResource, QUrl(picture)).value<QImage>().size(), QSize(16, 16));
}

QTEST_MAIN(TestEditControl)
#include "tst_edit_control.moc"
