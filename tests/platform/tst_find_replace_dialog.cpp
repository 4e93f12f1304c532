// The text control's own find and replace dialogs: Find Next in both
// directions with its options, the finished message and starting over,
// Replace, Replace All as one undo step, Escape, and Tamil typed in Unicode.
#include "platform/FindReplaceDialog.h"
#include "platform/TextControl.h"
#include "support/GlyphText.h"
#include "support/MessageRecorder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QtTest>

namespace {

// Works the find and replace dialogs with keys, clicks and direct calls, and reads the outcome
// from the control's text, its selection and the recorded messages. Control sets up a shown window
// with the text control in it. FindReplace(1) opens the find form and FindReplace(2) the replace
// form; only then does dialog() have something to find below the window. Selections are compared
// as position:length, and a MessageRecorder is created before any step whose messages are counted.
struct Control {
    Control()
    {
        window.resize(600, 400);
        control = new platform::TextControl(&window);
        control->resize(600, 400);
        window.show();
    }
    // findChild searches all levels below the window and gives null while no dialog has been made.
    platform::FindReplaceDialog *dialog() const { return window.findChild<platform::FindReplaceDialog *>(); }
    QString selection() const
    {
        return QStringLiteral("%1:%2").arg(control->SelStart()).arg(control->SelLength());
    }

    // The window is the parent of control and deletes it, so the pointer is good as long as this
    // struct lives and must not be deleted separately.
    QWidget window;
    platform::TextControl *control;
};

QString str(const char16_t *s) { return QString::fromUtf16(s); }

} // namespace

class TestFindReplaceDialog : public QObject {
    Q_OBJECT

private slots:
    // Standard paths now lead to test folders, so files kept under them stay apart from the user's
    // own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void findNext_data();
    void findNext();
    void tamilInUnicodeFindsItsGlyphs();
    void replace_data();
    void replace();
    void replaceAllIsOneUndoStep();
    void modes();
};

void TestFindReplaceDialog::findNext_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("options"); // letters among c (case), w (whole word), u (up)
    QTest::addColumn<QString>("presses"); // "position:length" or "finished" after each Find Next

    // The matches start at 0, 3 and 6. From 1 the search meets 3 and 6, the next press only
    // reports the end, and the one after it starts again at 0.
    QTest::newRow("down from the caret, finished, then from the top")
        << "ab ab ab" << 1 << "ab" << "" << "3:2 6:2 finished 0:2";
    // The match at 6 ends at 8, beyond the caret at 7, so the first one going up is at 3.
    QTest::newRow("up from the caret, finished, then from the bottom")
        << "ab ab ab" << 7 << "ab" << "u" << "3:2 0:2 finished 6:2";
    QTest::newRow("without match case any case is found") << "AB ab" << 0 << "ab" << "" << "0:2 3:2";
    QTest::newRow("match case finds its case only") << "AB ab" << 0 << "ab" << "c" << "3:2 finished";
    // The cat inside concat, at 7, is passed over.
    QTest::newRow("whole words only") << "cat concat cat" << 0 << "cat" << "w" << "0:3 11:3 finished";
    // Starting over also finds nothing, so the second press must report again and not circle
    // forever.
    QTest::newRow("nothing to find") << "abc" << 0 << "x" << "" << "finished finished";
}

void TestFindReplaceDialog::findNext()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, what);
    QFETCH(QString, options);
    QFETCH(QString, presses);
    Control c;
    MessageRecorder messages;
    c.control->SetSelText(text);
    // Inserting the text left the caret at its end, so the starting place is set afterwards.
    c.control->SetSelStart(caret);
    c.control->FindReplace(1);
    platform::FindReplaceDialog *d = c.dialog();
    // Find Next is disabled while this field is empty, so the text has to be typed before the
    // button is clicked.
    QTest::keyClicks(d->findWhat, what);
    d->matchCase->setChecked(options.contains(QLatin1Char('c')));
    d->wholeWord->setChecked(options.contains(QLatin1Char('w')));
    (options.contains(QLatin1Char('u')) ? d->up : d->down)->setChecked(true);
    for (const QString &expected : presses.split(QLatin1Char(' '))) {
        // Counting before the click lets each press be checked for exactly one new message, or for
        // none.
        const qsizetype shown = messages.shown.size();
        QTest::mouseClick(d->findNextButton, Qt::LeftButton);
        if (expected == QLatin1String("finished")) {
            QCOMPARE(messages.shown.size(), shown + 1);
            QCOMPARE(messages.shown.last().title, QStringLiteral("Finished Searching"));
            QCOMPARE(messages.shown.last().icon, platform::MsgIcon::Information);
        } else {
            QCOMPARE(messages.shown.size(), shown);
            QCOMPARE(c.selection(), expected);
        }
    }
}

void TestFindReplaceDialog::tamilInUnicodeFindsItsGlyphs()
{
    Control c;
    QTextCharFormat tamil;
    tamil.setFontFamilies({QStringLiteral("Quillora Tamil")});
    QTextCursor cursor(c.control->document());
    cursor.insertText(QStringLiteral("hello "));
    // hello and its space fill positions 0 to 5, so these five glyph codes are found as 6:5. The
    // face in the format marks the run as glyph text.
    cursor.insertText(glyphs("116 122 232 102 169"), tamil); // vaNakkam
    c.control->SetSelStart(0);
    c.control->FindReplace(1);
    platform::FindReplaceDialog *d = c.dialog();
    QVERIFY(!d->matchLetters->isChecked());
    // Unicode Tamil in the field must tick letter matching by itself, without a click on the box.
    d->findWhat->setText(str(u"வணக்கம்")); // pasted
    QVERIFY(d->matchLetters->isChecked());
    QVERIFY(d->findNext());
    QCOMPARE(c.selection(), QStringLiteral("6:5"));
    // Letter matching left off, Unicode cannot meet glyph codes.
    MessageRecorder messages;
    d->matchLetters->setChecked(false);
    c.control->SetSelStart(0);
    QVERIFY(!d->findNext());
    QCOMPARE(messages.shown.size(), 1);
}

void TestFindReplaceDialog::replace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectLength");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("selected"); // afterwards

    // X takes the place of the first ab, which moves the second from 3 to 2.
    QTest::newRow("a selected match is replaced and the next found") << "ab ab" << 0 << 2 << "X ab" << "2:2";
    // The selection is b and the space, so nothing is replaced and the search goes on from its
    // end, 3.
    QTest::newRow("a selection that is no match is only passed") << "ab ab" << 1 << 2 << "ab ab" << "3:2";
    // The selection starts with a match but takes in the space too; replacing it would lose that
    // space.
    QTest::newRow("a selection longer than a match is only passed") << "ab ab" << 0 << 3 << "ab ab" << "3:2";
}

void TestFindReplaceDialog::replace()
{
    QFETCH(QString, text);
    QFETCH(int, selectFrom);
    QFETCH(int, selectLength);
    QFETCH(QString, result);
    QFETCH(QString, selected);
    Control c;
    MessageRecorder messages;
    c.control->SetSelText(text);
    c.control->SetSelStart(selectFrom);
    c.control->SetSelLength(selectLength);
    c.control->FindReplace(2);
    platform::FindReplaceDialog *d = c.dialog();
    QTest::keyClicks(d->findWhat, QStringLiteral("ab"));
    QTest::keyClicks(d->replaceWith, QStringLiteral("X"));
    QTest::mouseClick(d->replaceButton, Qt::LeftButton);
    QCOMPARE(c.control->Text(), result);
    QCOMPARE(c.selection(), selected);
}

void TestFindReplaceDialog::replaceAllIsOneUndoStep()
{
    Control c;
    MessageRecorder messages;
    c.control->SetSelText(QStringLiteral("one two one two one"));
    // The insertion above must not count as an undo step, or the last check could not show that
    // Replace All made just one.
    c.control->document()->clearUndoRedoStacks();
    // The caret is at the second one, so replacing all three shows that the text before the caret
    // is covered too.
    c.control->SetSelStart(8);
    c.control->FindReplace(2);
    platform::FindReplaceDialog *d = c.dialog();
    QTest::keyClicks(d->findWhat, QStringLiteral("one"));
    // The replacement contains the word searched for, so the search must go on after the inserted
    // text or it would never end.
    QTest::keyClicks(d->replaceWith, QStringLiteral("three one"));
    QTest::mouseClick(d->replaceAllButton, Qt::LeftButton);
    QCOMPARE(c.control->Text(), QStringLiteral("three one two three one two three one"));
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().text, QStringLiteral("Finished searching the document.\n3 replacements made."));
    c.control->Undo();
    QCOMPARE(c.control->Text(), QStringLiteral("one two one two one"));
    QVERIFY(!c.control->document()->isUndoAvailable());
}

void TestFindReplaceDialog::modes()
{
    Control c;
    c.control->FindReplace(1);
    platform::FindReplaceDialog *d = c.dialog();
    QVERIFY(d->isVisible());
    QVERIFY(!d->replaceWith->isVisible());
    QVERIFY(!d->replaceAllButton->isVisible());
    // The default button is the one Enter presses in the dialog.
    QVERIFY(d->findNextButton->isDefault());
    QVERIFY(!d->findNextButton->isEnabled()); // nothing to find yet
    c.control->FindReplace(2);
    QCOMPARE(c.dialog(), d); // one dialog per control
    QVERIFY(d->replaceWith->isVisible());
    // Escape sent to the field has to reach the dialog, which is hidden and not deleted: d is used
    // again below.
    QTest::keyClick(d->findWhat, Qt::Key_Escape);
    QVERIFY(!d->isVisible());
    try {
        // Only 1 and 2 open a form here. Another mode must fail with kInvalidProperty and leave
        // the hidden dialog hidden.
        c.control->FindReplace(3);
        QFAIL("mode 3 accepted");
    } catch (const platform::ControlError &error) {
        QCOMPARE(error.number, int(platform::kInvalidProperty));
    }
    QVERIFY(!d->isVisible());
}

QTEST_MAIN(TestFindReplaceDialog)
#include "tst_find_replace_dialog.moc"
