// The attachment's file name from the subject: one name in the private
// folder whatever the subject holds.
#include "mail/transport/AttachmentName.h"

#include <QtTest>

// Checks attachmentFileName as a plain function from subject to file name, with no window and no
// mail server. nameFromSubject_data fills a table with a subject and the expected name in each
// row, and Qt Test calls nameFromSubject once per row to fetch both and compare them.
// QTEST_APPLESS_MAIN starts no application object, which is enough for code that is given a string
// and returns one.
class TestAttachmentName : public QObject {
    Q_OBJECT

private slots:
    void nameFromSubject_data();
    void nameFromSubject();
};

void TestAttachmentName::nameFromSubject_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("name");
    QTest::newRow("a plain subject keeps its words") << "Letter to Amma" << "Letter to Amma.RTF";
    QTest::newRow("every reserved character becomes an underscore")
        << "a/b\\c:d*e?f\"g<h>i|j" << "a_b_c_d_e_f_g_h_i_j.RTF";
    // The literal is split because a hex escape takes every hex digit after it: \x01 followed
    // directly by c would be read as the single character 0x1c.
    QTest::newRow("control characters become underscores") << QString::fromUtf8("a\tb\x01" "c\x7f" "d")
                                                           << "a_b_c_d.RTF";
    // The slash turns into an underscore and the leading dots are dropped, so "../secret" passes
    // through ".._secret" to "_secret".
    QTest::newRow("dot dot slash cannot leave the folder") << "../secret" << "_secret.RTF";
    QTest::newRow("dots alone give Document") << ".." << "Document.RTF";
    QTest::newRow("an empty subject gives Document") << "" << "Document.RTF";
    QTest::newRow("blanks only give Document") << "   " << "Document.RTF";
    QTest::newRow("trailing dots and blanks go") << "notes. . " << "notes.RTF";
    QTest::newRow("a Tamil subject stays Tamil") << QStringLiteral("வணக்கம் நண்பரே") << QStringLiteral("வணக்கம் நண்பரே.RTF");
    QTest::newRow("a long subject is cut to 100 characters") << QString(300, u'a') << QString(100, u'a') + ".RTF";
    // U+1F600 takes two QChars, at positions 99 and 100 counted from 0. A cut at exactly 100 would
    // keep half of the pair, so the expected name stops at 99.
    QTest::newRow("the cut never splits a character")
        << QString(99, u'a') + QStringLiteral("\U0001F600") + QString(20, u'b') << QString(99, u'a') + ".RTF";
}

void TestAttachmentName::nameFromSubject()
{
    QFETCH(QString, subject);
    QFETCH(QString, name);
    QCOMPARE(mail::transport::attachmentFileName(subject), name);
}

QTEST_APPLESS_MAIN(TestAttachmentName)
#include "tst_attachment_name.moc"
