// The column layout lays long paragraphs out itself, a line at a time, and
// hands the rest to Qt's own layout. Whatever it does, the lines, positions,
// caret, hit tests and pixels must be those Qt's layout gives the same
// document, after every kind of edit.
#include "platform/ApplicationFonts.h"
#include "platform/TextControl.h"
#include "platform/layout/ColumnLayout.h"
#include "tamil/GlyphCodec.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

#include <memory>

using platform::layout::ColumnLayout;

namespace {

// The column's width in pixels, shared by the page size, the drawn images and their clips.
// Changing it moves the line breaks, so the fixed clips and line numbers in the tests below would
// meet other text.
constexpr double kWidth = 480;

// Words of several lengths, the same every run.
QString englishWords(int characters, quint32 seed = 7)
{
    // The modulus below must equal the number of words here, fifteen. Fewer words would read past
    // the end, and more would leave some unused.
    static const char *const words[] = {"a", "column", "of", "text", "wraps", "where", "the", "width",
                                        "ends", "and", "justified", "lines", "stretch", "their", "spaces"};
    QString text;
    quint32 state = seed;
    while (text.size() < characters) {
        // A linear congruential generator whose product wraps at 32 bits, which is well defined
        // for unsigned numbers. The word comes from the upper half because the low bits repeat
        // after short cycles. Seed 7 gives 3429651764, shifted 52332, and 52332 % 15 = 12, so the
        // first word is "stretch".
        state = state * 1103515245u + 12345u;
        text += QLatin1String(words[(state >> 16) % 15]) + QLatin1Char(' ');
    }
    // The length must be exact, since it decides which layout takes the paragraph. The last word
    // may be cut short, or the text may end in a space.
    text.truncate(characters);
    return text;
}

QString tamilWords(int characters)
{
    // The length is passed with the bytes. They form four groups of three glyphs, each followed by
    // a space, so the lines have places to wrap.
    const QString words = tamil::glyphsToText(QByteArray("\x66\x6B\x68\x20\xE8\xA9\x6D\x20\x76\x68\x79\x20\x70\x79\x68\x20", 16));
    QString text;
    while (text.size() < characters)
        text += words;
    text.truncate(characters);
    return text;
}

// A document with the column layout, as the text control sets it up.
std::unique_ptr<QTextDocument> columnDocument()
{
    auto document = std::make_unique<QTextDocument>();
    // The document takes ownership of its layout, so nobody else may delete it. The layout must
    // not outlive the document it was made for.
    document->setDocumentLayout(new ColumnLayout(document.get()));
    // Qt's default margin would narrow the column. Without it the lines have the full kWidth.
    document->setDocumentMargin(0);
    document->setDefaultFont(QFont(QStringLiteral("Liberation Serif"), 12));
    // A height of -1 means no pages: the text runs on in one column, so page breaks cannot move
    // lines.
    document->setPageSize(QSizeF(kWidth, -1));
    return document;
}

// The same document laid out by Qt's own layout alone.
std::unique_ptr<QTextDocument> qtCopy(const QTextDocument &document)
{
    // The clone is a snapshot. It has to be taken after the edit under test, because later changes
    // to the original do not reach it.
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->documentLayout(); // a copy has no layout until asked for one
    // The settings that shape lines are set to the original's values. If one differed, the tests
    // would report a layout fault that is only a difference in setup.
    copy->setDocumentMargin(0);
    copy->setDefaultFont(document.defaultFont());
    copy->setDefaultTextOption(document.defaultTextOption());
    copy->setPageSize(document.pageSize());
    return copy;
}

// Gives null for a document that Qt lays out alone. linesOf uses that to tell the two sorts apart;
// the other callers pass a document that has the column layout.
ColumnLayout *columnOf(const QTextDocument &document)
{
    return qobject_cast<ColumnLayout *>(document.documentLayout());
}

// The start counts from the beginning of the paragraph, while the top is measured from the top of
// the document.
struct Line {
    int start, length;
    double top;
};

QList<Line> linesOf(const QTextDocument &document, const QTextBlock &block)
{
    QList<Line> lines;
    // The column layout is asked for every paragraph, also the short ones it hands to Qt, so this
    // checks its answers for both kinds.
    if (const ColumnLayout *column = columnOf(document)) {
        column->forEachLine(block, [&](const ColumnLayout::LineBox &box) {
            lines.append({box.start, box.length, box.top});
        });
        return lines;
    }
    // Qt gives a line's y within its paragraph, so the paragraph's own top is added to get a place
    // in the document.
    const QRectF box = document.documentLayout()->blockBoundingRect(block);
    const QTextLayout *layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        lines.append({line.textStart(), line.textLength(), box.top() + line.y()});
    }
    return lines;
}

// Every paragraph's lines and place, and the document's height, as Qt's
// layout gives them; "" when they agree.
QString differencesFromQt(const QTextDocument &document)
{
    const std::unique_ptr<QTextDocument> qt = qtCopy(document);
    // The heights are asked for first. Qt finishes its whole layout to answer, so the line
    // positions read from the copy further down are final.
    const double height = document.documentLayout()->documentSize().height();
    const double qtHeight = qt->documentLayout()->documentSize().height();
    if (std::abs(height - qtHeight) > 0.5)
        return QStringLiteral("height %1, Qt's %2").arg(height).arg(qtHeight);
    // The paragraphs are walked in pairs. The copy has the same paragraphs, so both sides run out
    // together.
    for (QTextBlock ours = document.begin(), theirs = qt->begin(); ours.isValid() && theirs.isValid();
         ours = ours.next(), theirs = theirs.next()) {
        const QList<Line> a = linesOf(document, ours);
        const QList<Line> b = linesOf(*qt, theirs);
        const QString where = QStringLiteral("paragraph %1: ").arg(ours.blockNumber());
        // The counts are compared before the lines, so the index in the loop below is valid for
        // both lists. The first difference found ends the search.
        if (a.size() != b.size())
            return where + QStringLiteral("%1 lines, Qt's %2").arg(a.size()).arg(b.size());
        for (int i = 0; i < a.size(); ++i) {
            // What a line holds must match exactly, while positions may differ by half a pixel of
            // rounding.
            if (a[i].start != b[i].start || a[i].length != b[i].length)
                return where + QStringLiteral("line %1 holds %2+%3, Qt's %4+%5")
                                   .arg(i).arg(a[i].start).arg(a[i].length).arg(b[i].start).arg(b[i].length);
            if (std::abs(a[i].top - b[i].top) > 0.5)
                return where + QStringLiteral("line %1 at %2, Qt's at %3").arg(i).arg(a[i].top).arg(b[i].top);
        }
    }
    return QString();
}

// Qt's layout lays out the paragraphs this one does not; this one hides
// from Qt exactly the paragraphs it lays out.
QString hidingDisagrees(const QTextDocument &document)
{
    const ColumnLayout *column = columnOf(document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // One of the two must hold and not both: a paragraph laid out here must be hidden from Qt,
        // and the others visible. Equal answers mean a paragraph drawn twice or not at all.
        if (column->laysOut(block) == block.isVisible())
            return QStringLiteral("paragraph %1").arg(block.blockNumber());
    }
    return QString();
}

// short, long, short, long, long, short
void fillMixed(QTextDocument &document)
{
    QTextCursor c(&document);
    // Paragraphs 1, 3 and 4 are the long ones, so a fresh document has three. 3 and 4 are
    // neighbours, which the joining test needs, and short ones stand before, between and after.
    const int lengths[] = {120, 3000, 200, 1500, 2200, 80};
    for (int i = 0; i < 6; ++i) {
        if (i > 0)
            c.insertBlock();
        // Each paragraph has a seed of its own, so their line breaks differ and a mix-up between
        // paragraphs cannot pass unseen.
        c.insertText(englishWords(lengths[i], quint32(i + 1)));
    }
}

QImage drawn(QTextDocument &document, const QRectF &clip, const QTextCursor &selection)
{
    // The image starts at the document's top and reaches to the clip's bottom. A clip from 611,
    // 300 high, gives 912 rows, and image rows equal document rows.
    QImage image(int(kWidth), int(clip.bottom()) + 1, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Without the fill, places where nothing is drawn would
    // differ at random.
    image.fill(Qt::white);
    QPainter painter(&image);
    // Whatever the painter last drew with, plain text takes the palette's colour.
    painter.setPen(Qt::red);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    // An empty selection is left out of the context, so rows with equal ends draw plain text only.
    if (selection.hasSelection()) {
        QAbstractTextDocumentLayout::Selection s;
        s.cursor = selection;
        s.format.setBackground(Qt::darkBlue);
        s.format.setForeground(Qt::white);
        context.selections.append(s);
    }
    document.documentLayout()->draw(&painter, context);
    return image;
}

} // namespace

// Each test builds a document with the column layout, clones it with qtCopy into one that Qt lays
// out alone, and compares the two: lines and heights, carets, pixels, or where a key moves the
// caret. Qt's result is thus the expected value, and no positions are written down here. Checks
// that a paragraph is really laid out by the column layout go with the comparisons, since
// otherwise Qt would only be compared with itself. The edit tests lay the document out once before
// changing it, so they exercise the update and not a first layout.
class ColumnLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void linesAreQtsOwn_data();
    void linesAreQtsOwn();
    void editsLayOutAsQtWould_data();
    void editsLayOutAsQtWould();
    void caretAndHitTestAreQtsOwn();
    void drawsWhatQtDraws_data();
    void drawsWhatQtDraws();
    void keysMoveAsInQtsLayout_data();
    void keysMoveAsInQtsLayout();
    void filesKeepEveryParagraph();
    void cellEditsLayOutAsQtWould_data();
    void cellEditsLayOutAsQtWould();
};

void ColumnLayoutTest::initTestCase()
{
    // This runs once before the other tests. The documents name their font families, and with a
    // substitute font the line breaks would depend on the machine.
    QVERIFY(platform::registerBundledFonts());
}

void ColumnLayoutTest::linesAreQtsOwn_data()
{
    QTest::addColumn<QString>("kind");
    // The name is both the row's title and the key the body compares with. A misspelt kind matches
    // no branch and quietly tests a plain left-aligned paragraph, so change both places together.
    for (const char *kind : {"left", "justified", "centred", "right", "indents and a hanging first line",
                             "a first-line indent", "tab stops", "one and a half line spacing",
                             "exact line spacing", "at least line spacing", "mixed sizes and bold",
                             "Tamil glyph text", "one long word", "spacing before and after", "after a table",
                             "first in the document"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void ColumnLayoutTest::linesAreQtsOwn()
{
    QFETCH(QString, kind);
    auto document = columnDocument();
    QTextCursor c(document.get());
    if (kind == QLatin1String("after a table")) {
        // The table needs no text. After it the cursor goes to the end, into the paragraph Qt
        // keeps behind a table, and the long text starts there.
        c.insertTable(2, 2);
        c.movePosition(QTextCursor::End);
    } else if (kind != QLatin1String("first in the document")) {
        // A short paragraph that Qt lays out comes first, so the long one must find its top from a
        // neighbour laid out by the other side.
        c.insertText(englishWords(150));
        c.insertBlock();
    }
    QTextBlockFormat format;
    QString text = englishWords(4000);
    if (kind == QLatin1String("justified"))
        format.setAlignment(Qt::AlignJustify);
    else if (kind == QLatin1String("centred"))
        format.setAlignment(Qt::AlignHCenter);
    else if (kind == QLatin1String("right"))
        format.setAlignment(Qt::AlignRight);
    else if (kind == QLatin1String("indents and a hanging first line")) {
        format.setLeftMargin(40);
        format.setRightMargin(30);
        // The first line starts at 40 - 20 = 20 px and the others at 40, so the first line is
        // wider than the rest.
        format.setTextIndent(-20);
    } else if (kind == QLatin1String("a first-line indent"))
        format.setTextIndent(50);
    else if (kind == QLatin1String("tab stops")) {
        format.setTabPositions({QTextOption::Tab(90, QTextOption::LeftTab), QTextOption::Tab(300, QTextOption::RightTab)});
        // The tab takes the place of the space, so the text stays 4000 characters long. Many lines
        // then need a tab's width, which depends on where in the line it falls.
        text.replace(QStringLiteral("the "), QStringLiteral("the\t"));
    } else if (kind == QLatin1String("one and a half line spacing"))
        format.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    else if (kind == QLatin1String("exact line spacing"))
        format.setLineHeight(30, QTextBlockFormat::FixedHeight);
    else if (kind == QLatin1String("at least line spacing"))
        format.setLineHeight(25, QTextBlockFormat::MinimumHeight);
    else if (kind == QLatin1String("spacing before and after")) {
        // The space below this paragraph, 22, meets 30 above the next one, set further down. How
        // the two combine has to match Qt.
        format.setTopMargin(14);
        format.setBottomMargin(22);
    } else if (kind == QLatin1String("one long word"))
        text = QStringLiteral("x").repeated(3000);
    // The format goes on before the text, so the text is inserted into a paragraph that already
    // has it.
    c.setBlockFormat(format);
    if (kind == QLatin1String("Tamil glyph text")) {
        QTextCharFormat tamil;
        tamil.setFontFamilies({QStringLiteral("Quillora Tamil")});
        tamil.setFontPointSize(20);
        c.insertText(tamilWords(4000), tamil);
    } else if (kind == QLatin1String("mixed sizes and bold")) {
        // Twenty runs of 200 characters make 4000 again. Sizes go round 10, 14, 18 and 22 and
        // every third run is bold, so one line can hold several heights and must take the tallest.
        for (int i = 0; i < 20; ++i) {
            QTextCharFormat run;
            run.setFontPointSize(10 + (i % 4) * 4);
            run.setFontWeight(i % 3 ? QFont::Normal : QFont::Bold);
            c.insertText(englishWords(200, quint32(i)), run);
        }
    } else {
        c.insertText(text);
    }
    // The block is kept now because the cursor moves on to the next paragraph straight after.
    const QTextBlock paragraph = c.block();
    // The empty format keeps the next paragraph from taking over the alignment, margins or tabs
    // under test.
    c.insertBlock(QTextBlockFormat());
    c.insertText(englishWords(150, 3));
    if (kind == QLatin1String("spacing before and after")) {
        QTextBlockFormat apart;
        apart.setTopMargin(30);
        c.setBlockFormat(apart);
    }

    // Without this check a paragraph handed to Qt would agree with Qt trivially, and the row would
    // prove nothing.
    QVERIFY(columnOf(*document)->laysOut(paragraph));
    QCOMPARE(differencesFromQt(*document), QString());
    QCOMPARE(hidingDisagrees(*document), QString());
}

void ColumnLayoutTest::editsLayOutAsQtWould_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("longAfter"); // long paragraphs the document then has
    // Each pair is an edit and the number of long paragraphs expected after it, starting from
    // three. A split adds one and a join of two long ones takes one away. Cutting 2000 of 3000
    // characters leaves 1000, which still counts as long, while 200 does not, so the limit lies
    // between those.
    for (const auto &[edit, longs] : std::initializer_list<std::pair<const char *, int>>{
             {"a letter at the end of a long paragraph", 3},
             {"a letter in the middle", 3},
             {"a letter in a line's first word", 3},
             {"a space in a line's first word", 3},
             {"a letter at the start", 3},
             {"Backspace in the middle", 3},
             {"a letter replaced, as a layout composes", 3},
             {"a long word pasted in the middle", 3},
             {"three thousand characters pasted", 3},
             {"two thousand characters cut", 3},
             {"Enter in the middle splits it", 4},
             {"Backspace at its start joins it to the short one before", 3},
             {"two long paragraphs joined", 2},
             {"bold over part of it", 3},
             {"centred", 3},
             {"a narrower column", 3},
             {"larger type for the whole document", 3},
             {"cut below the limit, it goes back to Qt", 2},
             {"a short paragraph typed past the limit", 4},
             {"an image in it gives it back to Qt", 2},
             {"the paste undone", 3},
         })
        QTest::newRow(edit) << QString::fromLatin1(edit) << longs;
}

void ColumnLayoutTest::editsLayOutAsQtWould()
{
    QFETCH(QString, edit);
    QFETCH(int, longAfter);
    auto document = columnDocument();
    fillMixed(*document);
    // This comparison makes both layouts do their work before the edit, so what follows tests the
    // update of an existing layout.
    QCOMPARE(differencesFromQt(*document), QString());
    const QTextBlock long1 = document->findBlockByNumber(1);
    // The block's length counts its separator: 3001 / 2 = 1500. The paragraph starts at 121,
    // behind 120 characters and a separator, so the middle is position 1621.
    const int middle = long1.position() + long1.length() / 2;
    QTextCursor c(document.get());
    // Finds where a line starts, as a position in the document, counting lines from 0. The layout
    // has to be asked at run time because the breaks depend on the font.
    const auto lineStart = [&](int line) {
        int start = -1;
        int n = 0;
        columnOf(*document)->forEachLine(long1, [&](const ColumnLayout::LineBox &box) {
            if (n++ == line)
                start = box.start;
        });
        return long1.position() + start;
    };

    if (edit.startsWith(QLatin1String("a letter at the end"))) {
        c.setPosition(long1.position() + long1.length() - 1);
        c.insertText(QStringLiteral("x"));
    } else if (edit == QLatin1String("a letter in the middle")) {
        c.setPosition(middle);
        c.insertText(QStringLiteral("x"));
    } else if (edit == QLatin1String("a letter in a line's first word")) {
        // One character into a line's first word. A change there can affect the line above,
        // because a shorter first part may now fit on it, so laying out from the edited line alone
        // is not enough.
        c.setPosition(lineStart(5) + 1);
        c.insertText(QStringLiteral("w"));
    } else if (edit == QLatin1String("a space in a line's first word")) {
        c.setPosition(lineStart(5) + 1);
        c.insertText(QStringLiteral(" "));
    } else if (edit == QLatin1String("a letter at the start")) {
        c.setPosition(long1.position());
        c.insertText(QStringLiteral("x"));
    } else if (edit == QLatin1String("Backspace in the middle")) {
        c.setPosition(middle);
        c.deletePreviousChar();
    } else if (edit.startsWith(QLatin1String("a letter replaced"))) {
        // The edit block joins the removal and the insertion into one change, so the layout hears
        // of both at once, with different lengths removed and added.
        c.beginEditBlock();
        c.setPosition(middle);
        c.setPosition(middle - 1, QTextCursor::KeepAnchor);
        c.insertText(QStringLiteral("WW"));
        c.endEditBlock();
    } else if (edit == QLatin1String("a long word pasted in the middle")) {
        c.setPosition(middle);
        c.insertText(QStringLiteral("y").repeated(120));
    } else if (edit == QLatin1String("three thousand characters pasted") || edit == QLatin1String("the paste undone")) {
        c.setPosition(middle);
        c.insertText(englishWords(3000, 99));
        // Undo must take out the whole paste, so the lines have to return to what they were and
        // not merely stay consistent.
        if (edit == QLatin1String("the paste undone"))
            document->undo();
    } else if (edit == QLatin1String("two thousand characters cut")) {
        // The cut starts and ends inside the paragraph, so the lines behind it have to move up and
        // wrap anew.
        c.setPosition(long1.position() + 300);
        c.setPosition(long1.position() + 2300, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    } else if (edit == QLatin1String("Enter in the middle splits it")) {
        c.setPosition(middle);
        c.insertBlock();
    } else if (edit.startsWith(QLatin1String("Backspace at its start"))) {
        c.setPosition(long1.position());
        // Deleting at the start removes the separator. The short paragraph in front, laid out by
        // Qt until now, becomes part of a long one.
        c.deletePreviousChar();
    } else if (edit == QLatin1String("two long paragraphs joined")) {
        // Paragraphs 3 and 4 are both long, so 1500 and 2200 characters become a single paragraph
        // and the count falls to 2.
        c.setPosition(document->findBlockByNumber(4).position());
        c.deletePreviousChar();
    } else if (edit == QLatin1String("bold over part of it")) {
        c.setPosition(middle - 400);
        c.setPosition(middle + 400, QTextCursor::KeepAnchor);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        // The larger size matters as much as the weight: lines that hold part of this run get
        // taller, and those below must move.
        bold.setFontPointSize(16);
        c.mergeCharFormat(bold);
    } else if (edit == QLatin1String("centred")) {
        c.setPosition(middle);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        // No text changes here, only the paragraph's format, and without a selection it applies to
        // the paragraph the cursor is in.
        c.mergeBlockFormat(centred);
    } else if (edit == QLatin1String("a narrower column")) {
        // The column shrinks from 480 to 350 px. No text is edited, so the layout must notice the
        // new width and wrap each paragraph again.
        document->setPageSize(QSizeF(kWidth - 130, -1));
    } else if (edit == QLatin1String("larger type for the whole document")) {
        // The runs have no size of their own and follow the default font, so the whole document is
        // laid out anew.
        document->setDefaultFont(QFont(QStringLiteral("Liberation Serif"), 17));
    } else if (edit.startsWith(QLatin1String("cut below the limit"))) {
        // The first 100 characters stay. The paragraph must be shown to Qt again, or it would
        // vanish from the page.
        c.setPosition(long1.position() + 100);
        c.setPosition(long1.position() + long1.length() - 1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    } else if (edit == QLatin1String("a short paragraph typed past the limit")) {
        QTextBlock shortOne = document->findBlockByNumber(2);
        c.setPosition(shortOne.position() + shortOne.length() - 1);
        // 900 separate insertions of two characters take the paragraph from 200 to 2000. It
        // crosses the limit part of the way through, so the takeover happens while typing goes on.
        for (int i = 0; i < 900; ++i)
            c.insertText(QStringLiteral("z "));
    } else if (edit == QLatin1String("an image in it gives it back to Qt")) {
        c.setPosition(middle);
        QTextImageFormat image;
        // The size is given in the format, so the layout can reserve the space although the
        // picture has no name and no data.
        image.setWidth(40);
        image.setHeight(30);
        c.insertImage(image);
    }

    QCOMPARE(differencesFromQt(*document), QString());
    QCOMPARE(hidingDisagrees(*document), QString());
    int longs = 0;
    // The count shows which layout holds the paragraphs. Line comparison alone would still pass if
    // a long one had been left with Qt.
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        longs += columnOf(*document)->laysOut(b) ? 1 : 0;
    QCOMPARE(longs, longAfter);
}

void ColumnLayoutTest::caretAndHitTestAreQtsOwn()
{
    auto document = columnDocument();
    fillMixed(*document);
    const std::unique_ptr<QTextDocument> qt = qtCopy(*document);
    const ColumnLayout *column = columnOf(*document);
    const QTextBlock paragraph = document->findBlockByNumber(3);
    const QTextBlock theirs = qt->findBlockByNumber(3);
    QVERIFY(column->laysOut(paragraph));
    const QRectF theirBox = qt->documentLayout()->blockBoundingRect(theirs);
    // Steps of 37 through 1500 characters give 41 positions, from 0 to 1480, at varying places in
    // the lines. The separator at the end is not counted as a position.
    for (int inBlock = 0; inBlock < paragraph.length() - 1; inBlock += 37) {
        const QRectF caret = column->caretRect(paragraph, inBlock);
        const QTextLine line = theirs.layout()->lineForTextPosition(inBlock);
        // Qt answers within the paragraph, so the box's corner is added to both coordinates. The
        // width of 1 is only filler and is not compared.
        const QRectF qtCaret(theirBox.left() + line.cursorToX(inBlock), theirBox.top() + line.y(), 1, line.height());
        QVERIFY2(std::abs(caret.left() - qtCaret.left()) < 0.5 && std::abs(caret.top() - qtCaret.top()) < 0.5
                     && std::abs(caret.height() - qtCaret.height()) < 0.5,
                 qPrintable(QStringLiteral("position %1").arg(inBlock)));
        // The middle of a character's left half finds the position before it.
        const int hit = column->hitTest(QPointF(caret.left() + 1, caret.center().y()), Qt::FuzzyHit);
        // hitTest gives a position in the document, so the paragraph's start is taken off before
        // comparing.
        QCOMPARE(hit - paragraph.position(), inBlock);
    }
}

void ColumnLayoutTest::drawsWhatQtDraws_data()
{
    QTest::addColumn<QRectF>("clip");
    QTest::addColumn<int>("selectionFrom");
    QTest::addColumn<int>("selectionTo");
    QTest::addColumn<bool>("justified");
    QTest::newRow("the top, a short and a long paragraph") << QRectF(0, 0, kWidth, 900) << 0 << 0 << false;
    QTest::newRow("justified") << QRectF(0, 0, kWidth, 900) << 0 << 0 << true;
    // The clip starts in the middle of the long paragraph, so drawing has to find the first line
    // that shows without drawing from the top.
    QTest::newRow("a window into the middle of it") << QRectF(0, 611, kWidth, 300) << 0 << 0 << false;
    QTest::newRow("across two long paragraphs and a short one") << QRectF(0, 1100, kWidth, 1400) << 0 << 0 << true;
    // Positions 400 to 1300 lie within paragraph 1, which runs from 121 to 3121, so the selection
    // has whole lines between two partial ones.
    QTest::newRow("a selection over lines of one") << QRectF(0, 0, kWidth, 700) << 400 << 1300 << false;
    // The selection begins in paragraph 0, drawn by Qt, and ends in paragraph 1, drawn by the
    // column layout. Each must paint its own share and the break between them.
    QTest::newRow("a selection from a short one into a long one") << QRectF(0, 0, kWidth, 400) << 50 << 700 << true;
}

void ColumnLayoutTest::drawsWhatQtDraws()
{
    QFETCH(QRectF, clip);
    QFETCH(int, selectionFrom);
    QFETCH(int, selectionTo);
    QFETCH(bool, justified);
    auto document = columnDocument();
    fillMixed(*document);
    if (justified) {
        QTextCursor all(document.get());
        all.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setAlignment(Qt::AlignJustify);
        all.mergeBlockFormat(format);
    }
    // The copy is made after the alignment is merged, so both documents are justified.
    const std::unique_ptr<QTextDocument> qt = qtCopy(*document);
    // A cursor belongs to one document, so the same selection is made separately in each.
    const auto select = [&](QTextDocument &d) {
        QTextCursor c(&d);
        c.setPosition(selectionFrom);
        c.setPosition(selectionTo, QTextCursor::KeepAnchor);
        return c;
    };
    const QImage ours = drawn(*document, clip, select(*document));
    const QImage theirs = drawn(*qt, clip, select(*qt));
    int differing = 0;
    // Rows above the clip are skipped, since only the clip was asked for.
    for (int y = int(clip.top()); y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x)
            differing += ours.pixel(x, y) != theirs.pixel(x, y) ? 1 : 0;
    // A selection's edge over the space a line wrapped at may fall a pixel
    // apart on a few lines; a line out of place differs by thousands.
    QVERIFY2(differing <= 120, qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
}

void ColumnLayoutTest::keysMoveAsInQtsLayout_data()
{
    QTest::addColumn<int>("paragraph");
    QTest::addColumn<int>("line"); // where the caret starts: a line of the paragraph, -1 its last
    QTest::addColumn<int>("column"); // characters into that line
    QTest::addColumn<int>("key");
    // The same movement is given twice: as the key pressed in the control and as the cursor
    // operation asked of Qt's copy. The two must match in each row.
    QTest::addColumn<int>("move");
    QTest::newRow("Down from the short one above into the long one") << 0 << -1 << 10 << int(Qt::Key_Down) << int(QTextCursor::Down);
    QTest::newRow("Down a line in the long one") << 1 << 3 << 25 << int(Qt::Key_Down) << int(QTextCursor::Down);
    QTest::newRow("Up a line in the long one") << 1 << 3 << 25 << int(Qt::Key_Up) << int(QTextCursor::Up);
    QTest::newRow("Up from the long one's first line") << 1 << 0 << 5 << int(Qt::Key_Up) << int(QTextCursor::Up);
    QTest::newRow("Down from the long one's last line") << 1 << -1 << 4 << int(Qt::Key_Down) << int(QTextCursor::Down);
    QTest::newRow("Up from the short one below into the long one") << 2 << 0 << 30 << int(Qt::Key_Up) << int(QTextCursor::Up);
    QTest::newRow("End of a line") << 1 << 6 << 3 << int(Qt::Key_End) << int(QTextCursor::EndOfLine);
    QTest::newRow("Home of a line") << 1 << 6 << 17 << int(Qt::Key_Home) << int(QTextCursor::StartOfLine);
    QTest::newRow("End of the last line") << 1 << -1 << 2 << int(Qt::Key_End) << int(QTextCursor::EndOfLine);
    QTest::newRow("Left in the long one") << 1 << 3 << 25 << int(Qt::Key_Left) << int(QTextCursor::Left);
    QTest::newRow("Right in the long one") << 1 << 3 << 25 << int(Qt::Key_Right) << int(QTextCursor::Right);
    // From the first position of the long paragraph, Left has to cross into the end of the one
    // before it.
    QTest::newRow("Left from the long one's start") << 1 << 0 << 0 << int(Qt::Key_Left) << int(QTextCursor::Left);
    QTest::newRow("Left from the short one below into the long one") << 2 << 0 << 0 << int(Qt::Key_Left) << int(QTextCursor::Left);
}

void ColumnLayoutTest::keysMoveAsInQtsLayout()
{
    QFETCH(int, paragraph);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, key);
    QFETCH(int, move);
    platform::TextControl control;
    control.resize(700, 500);
    control.SetViewMode(0);
    control.show();
    // The control must really be on screen first, as keys are sent to a window and its width sets
    // the column.
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QTextCursor fill(control.document());
    fill.insertText(englishWords(160));
    // The 2500 characters of the middle paragraph make it the long one, with a short one on each
    // side, so the rows can move across both borders.
    fill.insertBlock();
    fill.insertText(englishWords(2500, 5));
    fill.insertBlock();
    fill.insertText(englishWords(160, 9));
    // Pending events are handled first, so the copy below takes the page width the control has
    // settled on.
    QCoreApplication::processEvents();
    const std::unique_ptr<QTextDocument> qt = qtCopy(*control.document());

    const QTextBlock block = control.document()->findBlockByNumber(paragraph);
    QList<Line> lines = linesOf(*control.document(), block);
    const Line &start = line < 0 ? lines.last() : lines[line];
    // The start is a place in the text and not on the screen, so the same number can be used in
    // both documents.
    const int position = block.position() + start.start + column;

    // Qt's own answer, in a copy it lays out alone and at the same width.
    QTextCursor theirs(qt.get());
    theirs.setPosition(position);
    QTextCursor anchor = theirs;
    theirs.movePosition(QTextCursor::MoveOperation(move));
    // If Qt's cursor stayed put, a control that ignored the key would pass. This makes sure that a
    // vertical move has somewhere to go.
    if (move == QTextCursor::Down || move == QTextCursor::Up)
        QVERIFY2(theirs.position() != anchor.position(), "the row moves nowhere in Qt's layout");

    QTextCursor ours = control.textCursor();
    ours.setPosition(position);
    control.setTextCursor(ours);
    QTest::keyClick(&control, Qt::Key(key));
    QCOMPARE(control.textCursor().position(), theirs.position());
    // The selecting twin keeps the anchor.
    ours.setPosition(position);
    control.setTextCursor(ours);
    QTest::keyClick(&control, Qt::Key(key), Qt::ShiftModifier);
    QCOMPARE(control.textCursor().anchor(), position);
    QCOMPARE(control.textCursor().position(), theirs.position());
}

void ColumnLayoutTest::filesKeepEveryParagraph()
{
    // Long paragraphs are hidden from Qt's layout, never from the files.
    platform::TextControl control;
    QTextCursor c(control.document());
    c.insertText(englishWords(200));
    c.insertBlock();
    c.insertText(englishWords(5000, 4));
    c.insertBlock();
    c.insertText(englishWords(200, 8));
    const QString text = control.document()->toPlainText();
    // The test means something only while the paragraph is hidden, since a writer that skips
    // invisible blocks would otherwise pass.
    QVERIFY(!control.document()->findBlockByNumber(1).isVisible());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.rtf"));
    control.RTFExport(path);
    platform::TextControl reopened;
    reopened.Load(path, 0, 5);
    // The file is opened in a second control, so nothing can come from the first one's document.
    QCOMPARE(reopened.document()->toPlainText(), text);
    // The control's own text must hold the hidden paragraph too, not only the file.
    QCOMPARE(control.Text(), text);
}

void ColumnLayoutTest::cellEditsLayOutAsQtWould_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("fixedColumns");
    // Tells whether the edit should leave the lines in place. It is checked in both directions:
    // extra moves fail, and so does a missing move where the height changes.
    QTest::addColumn<bool>("inPlace"); // laid out without moving any line
    QTest::newRow("a letter in a word") << "letter" << true << true;
    QTest::newRow("a letter replaced, as a layout composes") << "replace" << true << true;
    QTest::newRow("Backspace in a word") << "backspace" << true << true;
    QTest::newRow("the letter undone") << "undo" << true << true;
    QTest::newRow("words that take a new line") << "wrap" << true << false;
    QTest::newRow("a line's words deleted") << "unwrap" << true << false;
    QTest::newRow("Enter in a cell") << "enter" << true << false;
    // The cell gets a new paragraph and loses it again. The text ends as it began, but the lines
    // below have moved in between, so this is not in place.
    QTest::newRow("two paragraphs of a cell joined") << "join" << true << false;
    QTest::newRow("a word longer than the cell") << "longword" << true << false;
    QTest::newRow("larger type for a letter") << "bigger" << true << false;
    // When columns are sized by their text, a single letter may change the widths, so the table
    // cannot be treated as unchanged.
    QTest::newRow("a letter in columns sized by their text") << "letter" << false << false;
}

void ColumnLayoutTest::cellEditsLayOutAsQtWould()
{
    QFETCH(QString, edit);
    QFETCH(bool, fixedColumns);
    QFETCH(bool, inPlace);
    auto document = columnDocument();
    QTextCursor c(document.get());
    c.insertText(englishWords(200));
    QTextTableFormat format;
    format.setCellPadding(3);
    // Three columns of 150 make 450 px, which fits in the 480 of the page. With fixed widths,
    // typing in a cell cannot widen its column.
    if (fixedColumns)
        format.setColumnWidthConstraints(QList<QTextLength>(3, QTextLength(QTextLength::FixedLength, 150)));
    QTextTable *table = c.insertTable(3, 3, format);
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col)
            table->cellAt(r, col).firstCursorPosition().insertText(englishWords(40 + 15 * r + 7 * col, r * 3 + col));
    }
    QTextCursor after(document.get());
    after.movePosition(QTextCursor::End);
    // Text below the table must move whenever the table's height changes, so a missed update shows
    // here as well.
    after.insertText(englishWords(300, 5));
    QCOMPARE(differencesFromQt(*document), QString());

    // The middle cell: its row and the one below move when its height changes.
    const QTextTableCell cell = table->cellAt(1, 1);
    const int start = cell.firstPosition();
    const auto *column = columnOf(*document);
    // The counter is read after the first comparison, when the layout is done, so only moves
    // caused by the edit are counted.
    const quint64 moves = column->moves();
    QTextCursor e(document.get());
    if (edit == QLatin1String("letter") || edit == QLatin1String("undo")) {
        e.setPosition(start + 3);
        e.insertText(QStringLiteral("i"));
        if (edit == QLatin1String("undo"))
            document->undo();
    } else if (edit == QLatin1String("replace")) {
        // As one edit block, the replaced letter reaches the layout as a single change. Seen
        // apart, the removal and the insertion could each cause a layout.
        e.beginEditBlock();
        e.setPosition(start + 3);
        e.setPosition(start + 2, QTextCursor::KeepAnchor);
        e.insertText(QStringLiteral("m"));
        e.endEditBlock();
    } else if (edit == QLatin1String("backspace")) {
        e.setPosition(start + 3);
        e.deletePreviousChar();
    } else if (edit == QLatin1String("wrap")) {
        e.setPosition(cell.lastPosition());
        e.insertText(englishWords(60, 11));
    } else if (edit == QLatin1String("unwrap")) {
        // Only the first ten characters stay, so the cell loses its further lines and its row may
        // shrink.
        e.setPosition(start + 10);
        e.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
        e.removeSelectedText();
    } else if (edit == QLatin1String("enter")) {
        e.setPosition(start + 5);
        e.insertBlock();
    } else if (edit == QLatin1String("join")) {
        e.setPosition(start + 5);
        e.insertBlock();
        e.deletePreviousChar();
    } else if (edit == QLatin1String("longword")) {
        e.setPosition(start + 3);
        e.insertText(QStringLiteral("w").repeated(40));
    } else if (edit == QLatin1String("bigger")) {
        e.setPosition(start + 3);
        e.setPosition(start + 4, QTextCursor::KeepAnchor);
        QTextCharFormat big;
        // The letter keeps its place in the text but its line grows taller, so the lines below
        // must move although no character was added.
        big.setFontPointSize(30);
        e.mergeCharFormat(big);
    }

    // The counter is compared before the checks below ask for sizes and drawing, so only the
    // edit's own effect is measured.
    QCOMPARE(column->moves() == moves, inPlace);
    QCOMPARE(differencesFromQt(*document), QString());
    // What is drawn is what Qt draws for the same document.
    const QRectF clip(0, 0, kWidth, document->documentLayout()->documentSize().height());
    auto qt = qtCopy(*document);
    // No difference is allowed here, unlike in drawsWhatQtDraws, where selection edges may be a
    // pixel off; nothing is selected in these images.
    QCOMPARE(drawn(*document, clip, QTextCursor()), drawn(*qt, clip, QTextCursor()));
}

QTEST_MAIN(ColumnLayoutTest)
#include "tst_column_layout.moc"
