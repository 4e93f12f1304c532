// Checking a document in the background: the misspelt words of every
// paragraph are found, follow the text as it is edited, and only what an
// edit touched changes; the word being typed waits for the caret to leave.
#include "spell/BackgroundSpelling.h"
#include "spell/WordLists.h"
#include "support/GlyphText.h"

#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>
#include <algorithm>
#include <functional>

namespace {
const char *const kVanakkamam = "116 122 232 102 107 169"; // வணக்கமம், no such word

// A document of English paragraphs and one of Tamil glyph text in the Tamil font.
void fill(QTextDocument &document)
{
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("The wrold is round.\nAll is well.\n"));
    QTextCharFormat tamilFont;
    tamilFont.setFontFamilies({QStringLiteral("Quillora Tamil")});
    cursor.insertText(glyphs(QStringLiteral("116 122 232 102 169 32 %1").arg(kVanakkamam)), tamilFont);
}

QStringList marked(const spell::BackgroundSpelling &spelling)
{
    QStringList out;
    for (const QTextCursor &word : spelling.markedWords())
        out.append(codesOf(word.selectedText()));
    std::sort(out.begin(), out.end());
    return out;
}

QString codes(const char *text)
{
    return codesOf(QString::fromUtf8(text));
}

bool settle(spell::BackgroundSpelling &spelling)
{
    return QTest::qWaitFor([&] { return !spelling.busy(); }, 10000);
}
} // namespace

class TestBackgroundSpelling : public QObject {
    Q_OBJECT

private slots:
    void findsTheMisspeltWords();
    void editsAreCheckedAgain_data();
    void editsAreCheckedAgain();
    void theWordBeingTypedWaits();
    void forgottenWordsLoseTheirMarks();
    void leavesTheDocumentAlone();
    void checkingGoesOnAfterKeys();
};

void TestBackgroundSpelling::findsTheMisspeltWords()
{
    QTextDocument document;
    fill(document);
    spell::BackgroundSpelling spelling(&document, nullptr);
    QSignalSpy finished(&spelling, &spell::BackgroundSpelling::finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(marked(spelling), (QStringList{QString::fromLatin1(kVanakkamam), codes("wrold")}));
}

void TestBackgroundSpelling::editsAreCheckedAgain_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("remove");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QStringList>("atOnce"); // the marks before the paragraph is checked again
    QTest::addColumn<QStringList>("after");
    const QString tamil = QString::fromLatin1(kVanakkamam);
    const QStringList both{tamil, codes("wrold")};
    QTest::newRow("mending the word takes its mark away")
        << 4 << 5 << QStringLiteral("world") << QStringList{tamil} << QStringList{tamil};
    QTest::newRow("a misspelling typed in another paragraph is marked, the first kept")
        << 24 << 0 << QStringLiteral("qwzx ") << both << QStringList{tamil, codes("qwzx"), codes("wrold")};
    QTest::newRow("a paragraph put before moves the marks along")
        << 0 << 0 << QStringLiteral("Fine words.\n") << both << both;
    QTest::newRow("a word typed before the mark in its paragraph moves it along")
        << 0 << 0 << QStringLiteral("Big ") << both << both;
    QTest::newRow("joining two paragraphs keeps both marks") << 19 << 1 << QString() << both << both;
    QTest::newRow("deleting the paragraph deletes its mark")
        << 0 << 20 << QString() << QStringList{tamil} << QStringList{tamil};
}

void TestBackgroundSpelling::editsAreCheckedAgain()
{
    QFETCH(int, position);
    QFETCH(int, remove);
    QFETCH(QString, insert);
    QFETCH(QStringList, atOnce);
    QFETCH(QStringList, after);
    std::sort(atOnce.begin(), atOnce.end());
    std::sort(after.begin(), after.end());
    QTextDocument document;
    fill(document);
    spell::BackgroundSpelling spelling(&document, nullptr);
    QVERIFY(settle(spelling));

    QTextCursor edit(&document);
    edit.setPosition(position);
    edit.setPosition(position + remove, QTextCursor::KeepAnchor);
    edit.insertText(insert);
    // The marks the edit left moved with the text: each still covers its word.
    QCOMPARE(marked(spelling), atOnce);
    QVERIFY(spelling.busy());
    QVERIFY(settle(spelling));
    QCOMPARE(marked(spelling), after);
    // Each mark still selects its word where it now stands.
    for (const QTextCursor &word : spelling.markedWords())
        QCOMPARE(word.block().text().mid(word.selectionStart() - word.block().position(),
                                         word.selectionEnd() - word.selectionStart()),
                 word.selectedText());
}

void TestBackgroundSpelling::theWordBeingTypedWaits()
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("Good text here."));
    spell::BackgroundSpelling spelling(&document, nullptr);
    QVERIFY(settle(spelling));
    QTextCursor typing(&document);
    typing.setPosition(document.characterCount() - 1);
    typing.insertText(QStringLiteral(" Wrng"));
    spelling.setCaret(typing.position());
    QVERIFY(settle(spelling));
    QCOMPARE(marked(spelling), QStringList());
    // The caret leaves the word: now it is marked.
    spelling.setCaret(0);
    QVERIFY(settle(spelling));
    QCOMPARE(marked(spelling), QStringList{codes("Wrng")});
}

void TestBackgroundSpelling::forgottenWordsLoseTheirMarks()
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("wrold and wrold, and zqxv"));
    auto lists = std::make_shared<spell::WordLists>(QString());
    spell::BackgroundSpelling spelling(&document, lists);
    QVERIFY(settle(spelling));
    QCOMPARE(marked(spelling).size(), 3);
    lists->ignore(QStringLiteral("wrold"));
    spelling.forget(QStringLiteral("wrold"));
    QCOMPARE(marked(spelling), QStringList{codes("zqxv")});
    // An ignored word stays unmarked when its paragraph is checked again.
    QTextCursor(&document).insertText(QStringLiteral("So "));
    QVERIFY(settle(spelling));
    QCOMPARE(marked(spelling), QStringList{codes("zqxv")});
}

void TestBackgroundSpelling::leavesTheDocumentAlone()
{
    QTextDocument document;
    fill(document);
    const QString html = document.toHtml();
    document.clearUndoRedoStacks();
    document.setModified(false);
    spell::BackgroundSpelling spelling(&document, nullptr);
    QVERIFY(settle(spelling));
    QVERIFY(!spelling.markedWords().isEmpty());
    QCOMPARE(document.toHtml(), html);
    QVERIFY(!document.isUndoAvailable());
    QVERIFY(!document.isModified());
}

void TestBackgroundSpelling::checkingGoesOnAfterKeys()
{
    // Keys coming all through the first check hold its slices and results
    // back; once they stop, every paragraph is checked and none is lost.
    QTextDocument document;
    QStringList paragraphs;
    for (int i = 0; i < 2000; ++i)
        paragraphs.append(QStringLiteral("The wrold is round and the sea is wide, number %1.").arg(i));
    document.setPlainText(paragraphs.join(QLatin1Char('\n')));
    spell::BackgroundSpelling spelling(&document, nullptr);
    QElapsedTimer typing;
    typing.start();
    while (typing.elapsed() < 150) {
        spelling.stepAside();
        QTest::qWait(1);
    }
    QVERIFY(settle(spelling));
    QCOMPARE(spelling.markedWords().size(), 2000);
}

QTEST_MAIN(TestBackgroundSpelling)
#include "tst_background_spelling.moc"
