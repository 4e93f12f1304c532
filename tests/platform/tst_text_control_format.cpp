// The character and paragraph format of the document editor at the caret and
// over a selection, tables and images at the caret, and the edit commands.
#include "platform/CommonDialog.h"
#include "platform/ControlError.h"
#include "platform/TextControl.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

namespace {

// The values travel through the data tables as plain int, which needs no metatype registration,
// and the two functions below turn them back into calls.
enum Property { Name, Size, Bold, Italic, Underline, Strike, Fore, Back };

// The getters return a QVariant so that they can answer "mixed" with an invalid one. An unknown
// number gives an invalid value too, so a property added to the enum needs a case both here and in
// writeProperty.
QVariant readProperty(const platform::TextControl &c, int property)
{
    switch (property) {
    case Name: return c.FontName();
    case Size: return c.FontSize();
    case Bold: return c.FontBold();
    case Italic: return c.FontItalic();
    case Underline: return c.FontUnderline();
    case Strike: return c.FontStrikeThru();
    case Fore: return c.ForeColor();
    case Back: return c.TextBkColor();
    }
    return {};
}

void writeProperty(platform::TextControl &c, int property, const QVariant &value)
{
    switch (property) {
    case Name: c.SetFontName(value.toString()); break;
    // The size setter takes text, as from a font size box, so the number is written out first:
    // 10.5 becomes "10.5".
    case Size: c.SetFontSize(QString::number(value.toDouble())); break;
    case Bold: c.SetFontBold(value.toBool()); break;
    case Italic: c.SetFontItalic(value.toBool()); break;
    case Underline: c.SetFontUnderline(value.toBool()); break;
    case Strike: c.SetFontStrikeThru(value.toBool()); break;
    case Fore: c.SetForeColor(value.value<QColor>()); break;
    case Back: c.SetTextBkColor(value.value<QColor>()); break;
    }
}

void select(platform::TextControl &c, int start, int length)
{
    // The start goes first. SetSelStart on its own leaves a bare caret, which the tests rely on,
    // so a length set before it would be lost.
    c.SetSelStart(start);
    c.SetSelLength(length);
}

// Two values of each property; the first is never the editor's default, so
// that reading it back shows the write took effect.
void addPropertyRows()
{
    // Three tests share these eight rows. The columns hold QVariant because that is what the
    // getters return, so one comparison serves names, numbers, flags and colours alike.
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("second");
    QTest::newRow("font name") << int(Name) << QVariant(QStringLiteral("Liberation Serif"))
                               << QVariant(QStringLiteral("Lohit Tamil"));
    QTest::newRow("font size") << int(Size) << QVariant(30.0) << QVariant(10.5);
    QTest::newRow("bold") << int(Bold) << QVariant(true) << QVariant(false);
    QTest::newRow("italic") << int(Italic) << QVariant(true) << QVariant(false);
    QTest::newRow("underline") << int(Underline) << QVariant(true) << QVariant(false);
    QTest::newRow("strike-through") << int(Strike) << QVariant(true) << QVariant(false);
    QTest::newRow("text colour") << int(Fore) << QVariant(QColor(Qt::red))
                                 << QVariant(QColor(Qt::blue));
    QTest::newRow("background colour") << int(Back) << QVariant(QColor(Qt::yellow))
                                       << QVariant(QColor(Qt::green));
}

} // namespace

// Each test builds its own control. Two things outlast a test, the clipboard and the responder of
// CommonDialog, so the tests that use them set them first, and those that install a responder
// remove it at the end.
class TestTextControlFormat : public QObject {
    Q_OBJECT

private slots:
    void readAtCaretAndOverSelection_data() { addPropertyRows(); }
    void readAtCaretAndOverSelection();
    void writeWithNothingSelectedTakesTypedText_data() { addPropertyRows(); }
    void writeWithNothingSelectedTakesTypedText();
    void selectionAcrossParagraphs_data() { addPropertyRows(); }
    void selectionAcrossParagraphs();
    void formatReadsFollowTheLayout();
    void alignmentCodes_data();
    void alignmentCodes();
    void alignmentOverParagraphs();
    void invalidValuesFailWith380_data();
    void invalidValuesFailWith380();
    void fontSizeLimits_data();
    void fontSizeLimits();
    void storedSettings();
    void tablesAtTheCaret();
    void tableCanInsert_data();
    void tableCanInsert();
    void objectCurrent_data();
    void objectCurrent();
    void fontDialogAppliesTheChoice();
    void fontDialogCancelFailsWith32755();
    void editCommandsMatchKeyChords_data();
    void editCommandsMatchKeyChords();
    void selectAll_data();
    void selectAll();
    void positionChangedOncePerKeyAndEdit();
    void gridLinesAreDrawn();
};

// After the two writes "ab" and "ef" have the first value and "cd" has the second. The boundaries
// at 2 and 4 are then read in both ways, as a caret and as the edge of a selection.
void TestTextControlFormat::readAtCaretAndOverSelection()
{
    QFETCH(int, property);
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);

    platform::TextControl c;
    c.setPlainText(QStringLiteral("abcdef"));
    select(c, 0, 6);
    writeProperty(c, property, first);
    select(c, 2, 2); // "cd"
    writeProperty(c, property, second);

    // At the caret: the format of the character before it, which typing uses.
    c.SetSelStart(2);
    // The caret at 2 stands between "b" and "c" and reports "b", so the first value is expected
    // although the next character has the second. At 4 the same rule gives the value of "d".
    QCOMPARE(readProperty(c, property), first);
    c.SetSelStart(3);
    QCOMPARE(readProperty(c, property), second);
    c.SetSelStart(4);
    QCOMPARE(readProperty(c, property), second);
    c.SetSelStart(6);
    QCOMPARE(readProperty(c, property), first);

    select(c, 2, 2);
    QCOMPARE(readProperty(c, property), second);
    select(c, 4, 2);
    QCOMPARE(readProperty(c, property), first);
    select(c, 0, 2);
    QCOMPARE(readProperty(c, property), first);

    select(c, 1, 2); // "bc": mixed
    const QVariant mixed = readProperty(c, property);
    // A mixed selection must give an invalid QVariant, not the value of its first or last
    // character. The message shows which value came back instead.
    QVERIFY2(!mixed.isValid(), qPrintable(mixed.toString()));
    select(c, 3, 2); // "de": mixed
    QVERIFY(!readProperty(c, property).isValid());
    select(c, 0, 6);
    QVERIFY(!readProperty(c, property).isValid());

    // A write over a mixed selection makes it uniform.
    writeProperty(c, property, second);
    QCOMPARE(readProperty(c, property), second);
}

// A write without a selection changes no text. It is kept as the format for the next typed
// character, is read back at once, and is lost when the caret moves.
void TestTextControlFormat::writeWithNothingSelectedTakesTypedText()
{
    QFETCH(int, property);
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);

    platform::TextControl c;
    c.setPlainText(QStringLiteral("ab"));
    select(c, 0, 2);
    writeProperty(c, property, first);
    c.SetSelStart(2);
    writeProperty(c, property, second);
    QCOMPARE(readProperty(c, property), second); // what typing will use
    QTest::keyClicks(&c, QStringLiteral("xy"));
    c.typeKey(platform::KeyCode('w')); // the layout engines' way of typing
    QCOMPARE(c.Text(), QStringLiteral("abxyw"));

    // Covers "xyw", so characters from key events and the one from typeKey must all have taken the
    // pending format.
    select(c, 2, 3);
    QCOMPARE(readProperty(c, property), second);
    select(c, 0, 2); // the text already there is left alone
    QCOMPARE(readProperty(c, property), first);

    // Moving the caret away forgets the pending format.
    c.SetSelStart(2);
    writeProperty(c, property, second);
    c.SetSelStart(1);
    QCOMPARE(readProperty(c, property), first);
    QTest::keyClicks(&c, QStringLiteral("z"));
    // The "z" went in at position 1, after "a", and so takes the format of "a" and not the one set
    // while the caret was at 2.
    select(c, 1, 1);
    QCOMPARE(readProperty(c, property), first);
}

void TestTextControlFormat::selectionAcrossParagraphs()
{
    QFETCH(int, property);
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);

    platform::TextControl c;
    // A break counts as one character: "ab" is at 0 and 1, the break at 2, "cd" at 3 and 4, the
    // break at 5, "ef" at 6 and 7, eight in all.
    c.SetSelText(QStringLiteral("ab\ncd\nef"));
    select(c, 0, 8);
    writeProperty(c, property, first);
    select(c, 1, 4); // "b\ncd"
    writeProperty(c, property, second);

    select(c, 1, 4);
    QCOMPARE(readProperty(c, property), second);
    select(c, 3, 2); // "cd", the whole middle paragraph
    QCOMPARE(readProperty(c, property), second);
    // The break at position 5 was outside the second write, yet the answer is not "mixed": the
    // format of a closing paragraph break must not count against the visible text.
    select(c, 1, 5); // up to and including the break after "cd"
    QCOMPARE(readProperty(c, property), second);
    // Here "d" has the second value and "e" the first, so characters on both sides of a break are
    // compared.
    select(c, 4, 3); // "d\ne"
    QVERIFY(!readProperty(c, property).isValid());
    select(c, 0, 2); // "ab"
    QVERIFY(!readProperty(c, property).isValid());
}

void TestTextControlFormat::formatReadsFollowTheLayout()
{
    // What the properties report is what the layout draws with.
    platform::TextControl c;
    c.setPlainText(QStringLiteral("abc"));
    select(c, 0, 3);
    c.SetFontName(QStringLiteral("Liberation Serif"));
    c.SetFontSize(QStringLiteral("20"));
    c.SetFontBold(true);
    c.SetFontItalic(true);
    c.SetFontUnderline(true);
    c.SetFontStrikeThru(true);
    // A cursor of its own, so the control's selection stays in place for the write further down.
    // At position 2 it reads the format of "b", the character before it.
    QTextCursor at(c.document());
    at.setPosition(2);
    const QFont font = at.charFormat().font();
    QCOMPARE(font.families().value(0), QStringLiteral("Liberation Serif"));
    QCOMPARE(font.pointSizeF(), 20.0);
    QVERIFY(font.bold());
    QVERIFY(font.italic());
    QVERIFY(font.underline());
    QVERIFY(font.strikeOut());

    c.SetFontBold(false);
    QCOMPARE(c.FontBold(), QVariant(false));
    // The cursor reads the document afresh on each call, so the same one now sees the changed
    // format.
    QVERIFY(!at.charFormat().font().bold());
}

void TestTextControlFormat::alignmentCodes_data()
{
    // The codes are the control's own and not Qt's flag values (centre is 2 here, while Qt's flag
    // is 4), so the numbers must be translated both ways.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("qtAlignment");
    QTest::newRow("0 is left") << 0 << int(Qt::AlignLeft);
    QTest::newRow("1 is right") << 1 << int(Qt::AlignRight);
    QTest::newRow("2 is centre") << 2 << int(Qt::AlignHCenter);
    QTest::newRow("3 is justify") << 3 << int(Qt::AlignJustify);
}

void TestTextControlFormat::alignmentCodes()
{
    QFETCH(int, code);
    QFETCH(int, qtAlignment);
    platform::TextControl c;
    c.setPlainText(QStringLiteral("abc"));
    c.SetSelStart(1);
    c.SetAlignment(code);
    QCOMPARE(c.Alignment(), QVariant(code));
    // The mask leaves out the vertical flags, so only the horizontal direction is compared.
    QCOMPARE(int(c.document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask),
             qtAlignment);
    // Read back from a paragraph set by other code (a file read, say).
    platform::TextControl other;
    QTextBlockFormat f;
    f.setAlignment(Qt::Alignment(qtAlignment));
    // textCursor() returns a copy, but the merge edits the document itself, so the control sees
    // the new alignment without the copy being set back.
    other.textCursor().mergeBlockFormat(f);
    QCOMPARE(other.Alignment(), QVariant(code));
}

void TestTextControlFormat::alignmentOverParagraphs()
{
    platform::TextControl c;
    c.SetSelText(QStringLiteral("one\ntwo\nthree\nfour"));
    QCOMPARE(c.Alignment(), QVariant(0)); // a new paragraph is left-aligned

    // Positions 5 to 10 begin inside "two" (4 to 6) and end inside "three" (8 to 12). Alignment
    // belongs to whole paragraphs, so touching a part of each is enough to change both.
    select(c, 5, 5); // "wo\nth": paragraphs two and three
    c.SetAlignment(2);
    const QTextDocument *doc = c.document();
    // Tests for the absence of centring and not for the left flag, so it does not matter whether
    // the paragraph stores left or nothing.
    QVERIFY(!(doc->findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHCenter));
    QVERIFY(!(doc->findBlockByNumber(3).blockFormat().alignment() & Qt::AlignHCenter));
    QVERIFY(doc->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHCenter);
    QVERIFY(doc->findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHCenter);
    QCOMPARE(c.Alignment(), QVariant(2));

    c.SetSelStart(1);
    QCOMPARE(c.Alignment(), QVariant(0));
    c.SetSelStart(9);
    QCOMPARE(c.Alignment(), QVariant(2));
    // Positions 2 to 7 reach from "one", still left, into "two", now centred. As with character
    // formats, a mixed answer is an invalid QVariant.
    select(c, 2, 5); // paragraphs one and two differ
    QVERIFY(!c.Alignment().isValid());

    // With nothing selected, the paragraph holding the caret.
    c.SetSelStart(16);
    c.SetAlignment(1);
    QCOMPARE(c.Alignment(), QVariant(1));
    select(c, 0, 3);
    QCOMPARE(c.Alignment(), QVariant(0));

    // textLength() also counts the three breaks, so this takes in all four paragraphs, which by
    // now hold three different alignments.
    select(c, 0, c.textLength());
    c.SetAlignment(3);
    QCOMPARE(c.Alignment(), QVariant(3));
}

void TestTextControlFormat::invalidValuesFailWith380_data()
{
    // Values are kept as text because the font size setter takes text and has to refuse "big", ""
    // and "12pt" itself. The other properties are converted with toInt first, so only their range
    // is tried.
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    QTest::newRow("font size 0") << "FontSize" << "0";
    // One above the largest size allowed. The row "largest" in fontSizeLimits_data shows that 1638
    // itself is accepted.
    QTest::newRow("font size 1639") << "FontSize" << "1639";
    QTest::newRow("font size negative") << "FontSize" << "-12";
    QTest::newRow("font size not a number") << "FontSize" << "big";
    QTest::newRow("font size empty") << "FontSize" << "";
    QTest::newRow("font size with a unit") << "FontSize" << "12pt";
    QTest::newRow("alignment 4") << "Alignment" << "4";
    QTest::newRow("alignment -1") << "Alignment" << "-1";
    QTest::newRow("tab type 0") << "TabType" << "0";
    QTest::newRow("tab type 5") << "TabType" << "5";
    QTest::newRow("view mode 2") << "ViewMode" << "2";
    QTest::newRow("view mode -1") << "ViewMode" << "-1";
}

void TestTextControlFormat::invalidValuesFailWith380()
{
    QFETCH(QString, property);
    QFETCH(QString, value);

    platform::TextControl c;
    c.setPlainText(QStringLiteral("abc"));
    select(c, 0, 3);
    // Valid values that are set first, so the checks at the end can tell "left as it was" from
    // "reset".
    c.SetFontSize(QStringLiteral("14"));
    c.SetAlignment(2);
    c.SetTabType(3);
    c.SetViewMode(1);
    const QString before = c.document()->toHtml();

    try {
        if (property == QLatin1String("FontSize"))
            c.SetFontSize(value);
        else if (property == QLatin1String("Alignment"))
            c.SetAlignment(value.toInt());
        else if (property == QLatin1String("TabType"))
            c.SetTabType(value.toInt());
        else
            c.SetViewMode(value.toInt());
        // Reached only when the setter returned normally. QFAIL ends the test there, so a value
        // that is accepted without an error cannot slip through.
        QFAIL("no failure raised");
    } catch (const platform::ControlError &e) {
        QCOMPARE(e.number, int(platform::kInvalidProperty));
        QCOMPARE(e.description, QStringLiteral("Invalid property value"));
    }
    // The failure must come before any change: the whole document is compared as HTML, then each
    // property, including those the HTML does not show.
    QCOMPARE(c.document()->toHtml(), before);
    QCOMPARE(c.FontSize(), QVariant(14.0));
    QCOMPARE(c.Alignment(), QVariant(2));
    QCOMPARE(c.TabType(), 3);
    QCOMPARE(c.ViewMode(), 1);
    // Nor is typing affected.
    c.SetSelStart(3);
    QTest::keyClicks(&c, QStringLiteral("d"));
    // The typed "d" stands at position 3. A refused size left behind as the format for typing
    // would show up in it.
    select(c, 3, 1);
    QCOMPARE(c.FontSize(), QVariant(14.0));
}

void TestTextControlFormat::fontSizeLimits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("points");
    // Both ends of the range are allowed, 1 and 1638, while 0 and 1639 are refused by the rows of
    // invalidValuesFailWith380.
    QTest::newRow("smallest") << "1" << 1.0;
    QTest::newRow("largest") << "1638" << 1638.0;
    QTest::newRow("half point") << "10.5" << 10.5;
    QTest::newRow("spaces around") << " 24 " << 24.0;
}

void TestTextControlFormat::fontSizeLimits()
{
    QFETCH(QString, text);
    QFETCH(double, points);
    platform::TextControl c;
    // The document is empty, so there is no text to hold the size. It has to be readable straight
    // away from the format kept for typing.
    c.SetFontSize(text);
    QCOMPARE(c.FontSize(), QVariant(points));
}

void TestTextControlFormat::storedSettings()
{
    platform::TextControl c;
    // A new control starts with these values. The ones set afterwards all differ from the defaults
    // checked here, so a setter that did nothing would be noticed.
    QCOMPARE(c.PageWidth(), 12240);
    QCOMPARE(c.PageHeight(), 15840);
    QCOMPARE(c.TabType(), 1);
    c.SetPageWidth(16838);
    c.SetPageHeight(11906);
    c.SetTabType(4);
    c.SetViewMode(1);
    c.SetTableGridLines(true);
    QCOMPARE(c.PageWidth(), 16838);
    QCOMPARE(c.PageHeight(), 11906);
    QCOMPARE(c.TabType(), 4);
    QCOMPARE(c.ViewMode(), 1);
    QVERIFY(c.TableGridLines());
}

void TestTextControlFormat::tablesAtTheCaret()
{
    platform::TextControl c;
    c.SetSelText(QStringLiteral("before"));
    QTextCursor cursor = c.textCursor();
    QTextTable *first = cursor.insertTable(2, 2);
    // The cursor is inside the new table after the insertion. Moving to the end puts "between" in
    // the paragraph after it instead of in a cell.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("between"));
    QTextTable *second = cursor.insertTable(1, 3);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("after"));

    c.SetSelStart(3);
    // Zero means that the caret is in no table, so a table's number must be above zero.
    QCOMPARE(c.TableAtInputPos(), 0);

    c.setTextCursor(first->cellAt(0, 0).firstCursorPosition());
    const int firstId = c.TableAtInputPos();
    QVERIFY(firstId > 0);
    c.setTextCursor(first->cellAt(1, 1).firstCursorPosition());
    // All cells of one table give the same number. The test compares numbers with each other and
    // never expects a particular one.
    QCOMPARE(c.TableAtInputPos(), firstId);

    c.setTextCursor(second->cellAt(0, 2).firstCursorPosition());
    const int secondId = c.TableAtInputPos();
    QVERIFY(secondId > 0);
    QVERIFY(secondId != firstId);

    c.SetSelStart(c.textLength());
    QCOMPARE(c.TableAtInputPos(), 0);

    // The number stays with its table while text is typed before it.
    c.SetSelStart(0);
    QTest::keyClicks(&c, QStringLiteral("xyz"));
    c.setTextCursor(first->cellAt(0, 1).firstCursorPosition());
    // The typed "xyz" has moved the table three positions along, so the number may not be derived
    // from where the table stands.
    QCOMPARE(c.TableAtInputPos(), firstId);
}

void TestTextControlFormat::tableCanInsert_data()
{
    // Positions in "ab" + a 2x2 table with "A","B","C","D" + "cd".
    QTest::addColumn<QString>("from"); // "text:N" or "cell:R,C:N"
    // An empty value means a bare caret at "from" with no selection.
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("canInsert");
    QTest::newRow("caret in text") << "text:1" << "" << true;
    // No table inside a table: saving would write it as the cell's paragraphs.
    QTest::newRow("caret in a cell") << "cell:1,0:0" << "" << false;
    QTest::newRow("selection of text") << "text:0" << "text:2" << true;
    // A selection that touches a table is refused in each of these four rows, whether it stays in
    // one cell, crosses cells, begins in the text outside or surrounds the table.
    QTest::newRow("selection inside one cell") << "cell:0,1:0" << "cell:0,1:1" << false;
    QTest::newRow("selection across two cells") << "cell:0,0:0" << "cell:0,1:1" << false;
    QTest::newRow("selection from text into a cell") << "text:1" << "cell:0,0:1" << false;
    QTest::newRow("selection around the whole table") << "text:1" << "text:end" << false;
}

void TestTextControlFormat::tableCanInsert()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, canInsert);

    platform::TextControl c;
    c.SetSelText(QStringLiteral("ab"));
    QTextCursor cursor = c.textCursor();
    QTextTable *table = cursor.insertTable(2, 2);
    const QStringList texts = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                               QStringLiteral("D")};
    // Fills row by row: 0 and 1 give the cells of the first row, and 2 gives row 1, column 0,
    // which gets "C".
    for (int i = 0; i < 4; ++i)
        table->cellAt(i / 2, i % 2).firstCursorPosition().insertText(texts.at(i));
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("cd"));

    // Turns a place into a document position: "text:1" is 1, "text:end" is the length of the text,
    // and "cell:0,1:1" is the first position of row 0, column 1 plus 1, just after its "B". Each
    // cell holds one character, so only offsets 0 and 1 stay inside it. The places are worked out
    // after the whole text is in, because insertions move the cells.
    auto positionOf = [&](const QString &where) {
        const QStringList parts = where.split(u':');
        if (parts.first() == QLatin1String("text"))
            return parts.at(1) == QLatin1String("end") ? c.textLength() : parts.at(1).toInt();
        const QStringList rc = parts.at(1).split(u',');
        return table->cellAt(rc.at(0).toInt(), rc.at(1).toInt()).firstPosition()
            + parts.at(2).toInt();
    };
    // The anchor is set first, and the second position keeps it only when "to" is given.
    QTextCursor selection(c.document());
    selection.setPosition(positionOf(from));
    if (!to.isEmpty())
        selection.setPosition(positionOf(to), QTextCursor::KeepAnchor);
    c.setTextCursor(selection);
    QCOMPARE(c.TableCanInsert(), canInsert);
}

void TestTextControlFormat::objectCurrent_data()
{
    // The text is "ab" + image + "cd"; the image is at position 2.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("current");
    // An image takes up one character, so 3 is just behind it. A bare caret looks at the character
    // before it, as the format reads do, which is why position 2 does not count.
    QTest::newRow("caret just after the image") << 3 << 0 << true;
    QTest::newRow("caret just before the image") << 2 << 0 << false;
    QTest::newRow("caret in the text") << 5 << 0 << false;
    QTest::newRow("the image selected") << 2 << 1 << true;
    // Positions 1 to 4 take "b", the image and "c". The image counts as current only when it is
    // the whole selection.
    QTest::newRow("text and image selected") << 1 << 3 << false;
    // The selection starts right behind the image, where a bare caret would count. With a
    // selection, only what is selected matters.
    QTest::newRow("text selected") << 3 << 2 << false;
}

void TestTextControlFormat::objectCurrent()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(bool, current);

    platform::TextControl c;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The image format holds just the name "pic", and the picture is looked up under it in the
    // document's resources, so it is added before the image is inserted.
    c.document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic")), picture);
    c.SetSelText(QStringLiteral("ab"));
    QTextCursor cursor = c.textCursor();
    QTextImageFormat image;
    image.setName(QStringLiteral("pic"));
    cursor.insertImage(image);
    cursor.insertText(QStringLiteral("cd"));

    select(c, start, length);
    QCOMPARE(c.ObjectCurrent(), current);
    // A table may not be placed on an image.
    if (current)
        QVERIFY(!c.TableCanInsert());
}

void TestTextControlFormat::fontDialogAppliesTheChoice()
{
    platform::TextControl c;
    c.setPlainText(QStringLiteral("abcdef"));
    select(c, 2, 2);
    c.SetFontBold(true);
    c.SetFontSize(QStringLiteral("18"));

    QFont offered;
    int calls = 0;
    // The responder stands in for the user: it gets the dialog before it would show, may change
    // its fields, and returns true for OK and false for Cancel. It holds references to the local
    // variables above, so it is removed before they go out of scope.
    platform::CommonDialog::setResponder([&](platform::CommonDialog &d, platform::DialogKind kind) {
        ++calls;
        if (kind != platform::DialogKind::Font)
            return false;
        offered = d.Font;
        QFont chosen(QStringLiteral("Liberation Mono"));
        chosen.setPointSizeF(28);
        // Each value differs from what the selection has, bold being turned off, so every property
        // read below shows that the choice was applied.
        chosen.setBold(false);
        chosen.setItalic(true);
        chosen.setUnderline(true);
        chosen.setStrikeOut(true);
        d.Font = chosen;
        return true;
    });
    c.FontDialog();
    // Exactly one dialog was opened for one call.
    QCOMPARE(calls, 1);
    // The dialog opens on the selection's font.
    QVERIFY(offered.bold());
    QCOMPARE(offered.pointSizeF(), 18.0);

    QCOMPARE(c.FontName(), QVariant(QStringLiteral("Liberation Mono")));
    QCOMPARE(c.FontSize(), QVariant(28.0));
    QCOMPARE(c.FontBold(), QVariant(false));
    QCOMPARE(c.FontItalic(), QVariant(true));
    QCOMPARE(c.FontUnderline(), QVariant(true));
    QCOMPARE(c.FontStrikeThru(), QVariant(true));
    select(c, 0, 2); // outside the selection nothing changed
    QCOMPARE(c.FontItalic(), QVariant(false));
    // No name was ever set on this text, so the property falls back to the document's default
    // family.
    QCOMPARE(c.FontName(), QVariant(c.document()->defaultFont().family()));

    // With nothing selected the choice is for what is typed next.
    c.SetSelStart(6);
    // The same responder answers again, so the same font is chosen, this time with a bare caret
    // behind the "f".
    c.FontDialog();
    QTest::keyClicks(&c, QStringLiteral("g"));
    select(c, 6, 1);
    QCOMPARE(c.FontName(), QVariant(QStringLiteral("Liberation Mono")));
    QCOMPARE(c.FontItalic(), QVariant(true));
    platform::CommonDialog::setResponder({});
}

void TestTextControlFormat::fontDialogCancelFailsWith32755()
{
    platform::TextControl c;
    c.setPlainText(QStringLiteral("abc"));
    select(c, 0, 3);
    const QString before = c.document()->toHtml();
    platform::CommonDialog::setResponder([](platform::CommonDialog &d, platform::DialogKind) {
        // The font is changed before the refusal on purpose: a control that took over the dialog's
        // font without looking at the answer would fail the comparison at the end.
        d.Font = QFont(QStringLiteral("Liberation Mono")); // then cancelled
        return false;
    });
    try {
        c.FontDialog();
        QFAIL("no failure raised");
    } catch (const platform::ControlError &e) {
        QCOMPARE(e.number, int(platform::kCancelled));
        QCOMPARE(e.description, QStringLiteral("Cancel was selected."));
    }
    platform::CommonDialog::setResponder({});
    // Cancelling is reported as an error to the caller, but the document must be exactly as it
    // was.
    QCOMPARE(c.document()->toHtml(), before);
}

void TestTextControlFormat::editCommandsMatchKeyChords_data()
{
    // Each row runs the same steps on two editors, one through the commands
    // and one through the key chords, from "hello world" with "world" selected.
    QTest::addColumn<QString>("steps"); // letters: x cut, c copy, v paste, z undo, e caret to end
    QTest::newRow("cut") << "x";
    QTest::newRow("copy then paste at the end") << "cev";
    QTest::newRow("cut then paste twice") << "xvv";
    QTest::newRow("cut then undo") << "xz";
    // The undo takes back only the paste. The result on both sides is "hello world" again, with
    // the copied word still on the clipboard.
    QTest::newRow("copy, paste over the selection, undo") << "cvz";
}

void TestTextControlFormat::editCommandsMatchKeyChords()
{
    QFETCH(QString, steps);

    auto setUp = [](platform::TextControl &c) {
        c.setPlainText(QStringLiteral("hello world"));
        // Leaves the insertion of the text out of the undo history, so an undo in the steps cannot
        // empty the editor.
        c.document()->clearUndoRedoStacks();
        select(c, 6, 5);
        c.SetFontBold(true); // formatting travels with cut and paste
        select(c, 6, 5);
    };
    struct Outcome {
        QString text;
        QString html;
        int selStart;
        int selLength;
        QString clipboard;
    };
    auto run = [&](bool chords) {
        // The clipboard is shared by both runs. Without this marker the second run would find the
        // "world" of the first one there, and a chord that copied nothing would go unnoticed.
        QGuiApplication::clipboard()->setText(QStringLiteral("(empty)"));
        platform::TextControl c;
        setUp(c);
        for (QChar step : steps) {
            const char key = char(step.unicode());
            // Moving the caret is the same in both runs, since it only prepares the next step and
            // is not under test.
            if (key == 'e') {
                c.SetSelStart(c.textLength());
            } else if (chords) {
                // The step letters are also the letters of the chords, x, c, v and z with Ctrl, so
                // no second table is needed.
                QTest::keyClick(&c, key, Qt::ControlModifier);
            } else {
                switch (key) {
                case 'x': c.Cut(); break;
                case 'c': c.Copy(); break;
                case 'v': c.Paste(); break;
                case 'z': c.Undo(); break;
                }
            }
        }
        // Everything is read before the control is destroyed at the end of the run. The HTML
        // carries the bold of the word, so formatting lost in a paste shows up even when the text
        // is right.
        return Outcome{c.Text(), c.document()->toHtml(), c.SelStart(), c.SelLength(),
                       QGuiApplication::clipboard()->text()};
    };
    const Outcome byCommand = run(false);
    const Outcome byChord = run(true);
    QCOMPARE(byCommand.text, byChord.text);
    QCOMPARE(byCommand.html, byChord.html);
    QCOMPARE(byCommand.selStart, byChord.selStart);
    QCOMPARE(byCommand.selLength, byChord.selLength);
    QCOMPARE(byCommand.clipboard, byChord.clipboard);
    // The steps did something: the clipboard holds the selected word.
    QCOMPARE(byCommand.clipboard, QStringLiteral("world"));
}

void TestTextControlFormat::selectAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::newRow("empty document") << "" << 0;
    QTest::newRow("one paragraph, caret inside") << "abc" << 1;
    // The text ends in a break, so the caret at 6 stands in an empty last paragraph, and that last
    // break must be selected too.
    QTest::newRow("paragraphs, caret at the end") << "ab\ncd\n" << 6;
}

void TestTextControlFormat::selectAll()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    platform::TextControl c;
    c.SetSelText(text);
    c.SetSelStart(caret);
    c.SelectAll();
    QCOMPARE(c.SelStart(), 0);
    // Each break counts as one character in the length, so "ab" and "cd" with their breaks give 6,
    // and SelText has to return the breaks as line feeds for the comparison below to hold.
    QCOMPARE(c.SelLength(), text.size());
    QCOMPARE(c.SelText(), text);
}

void TestTextControlFormat::positionChangedOncePerKeyAndEdit()
{
    platform::TextControl c;
    c.setPlainText(QStringLiteral("abc"));
    c.SetSelStart(3);
    // Connected only after the text and the caret are set, so the count starts from zero.
    QSignalSpy spy(&c, &platform::TextControl::positionChanged);

    QTest::keyClicks(&c, QStringLiteral("de"));
    // One signal for each character, although typing changes both the text and the caret.
    QCOMPARE(spy.count(), 2);
    QTest::keyClick(&c, Qt::Key_Left);
    QCOMPARE(spy.count(), 3);
    QTest::keyClick(&c, Qt::Key_Delete); // an edit that leaves the caret where it was
    // The caret was at 4, before the "e", and stays there. The signal still comes, because the
    // text after the caret has changed.
    QCOMPARE(spy.count(), 4);
    QCOMPARE(c.Text(), QStringLiteral("abcd"));
    c.SetSelStart(0);
    QCOMPARE(spy.count(), 5);
    c.typeKey(platform::KeyCode('z'));
    QCOMPARE(spy.count(), 6);
    // A format for what is typed next is not a caret move.
    c.SetFontBold(true);
    QCOMPARE(spy.count(), 6);
}

void TestTextControlFormat::gridLinesAreDrawn()
{
    // A table without borders shows nothing of its cells unless grid lines are on.
    platform::TextControl c;
    c.resize(400, 300);
    QTextCursor cursor = c.textCursor();
    QTextTableFormat format;
    // With no border and no spacing the table draws no lines of its own, so whatever grey is added
    // later comes from the grid lines.
    format.setBorder(0);
    format.setCellSpacing(0);
    // The full width gives the empty cells long edges, enough to be counted clearly.
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    cursor.insertTable(3, 3, format);
    c.SetSelStart(0);
    c.SetTableGridLines(false);

    // Draws the viewport into an image and counts the pixels of a neutral middle grey, above 100
    // and below 230 in all three channels. White paper and black marks fall outside that range,
    // and tinted pixels fail the test for equal channels.
    auto greyPixels = [&c]() {
        const QImage image = c.viewport()->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                if (p.red() == p.green() && p.green() == p.blue() && p.red() > 100 && p.red() < 230)
                    ++count;
            }
        return count;
    };
    const int off = greyPixels();
    c.SetTableGridLines(true);
    const int on = greyPixels();
    // Asks for more than 300 extra pixels and not just for a higher count, so a few stray grey
    // pixels cannot pass for a grid.
    QVERIFY2(on > off + 300, qPrintable(QStringLiteral("%1 grey pixels on, %2 off").arg(on).arg(off)));
    c.SetTableGridLines(false);
    // The text, size and caret have not changed, so switching the lines off must bring back the
    // same count as before.
    QCOMPARE(greyPixels(), off);
}

QTEST_MAIN(TestTextControlFormat)
#include "tst_text_control_format.moc"
