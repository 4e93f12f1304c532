// Pictures and embedded files in the text control: inserting them in the
// line and fixed on a page, selecting, resizing and moving them with the
// mouse, their distances from the text, fast display, decoding only what is
// in view, opening an embedded file, and copying them between documents.
#include "platform/CommonDialog.h"
#include "platform/ControlError.h"
#include "platform/EmbeddedFileOpen.h"
#include "platform/ObjectPainter.h"
#include "platform/TextControl.h"
#include "platform/rtf/DocumentObjects.h"
#include "support/Files.h"
#include "support/MessageRecorder.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace {

// Gives the number of the ControlError that `action` throws, or 0 when it returns normally, so a
// table can list 0 for a call expected to succeed. Exceptions of other types pass through.
int failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const platform::ControlError &e) {
        return e.number;
    }
    return 0;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    // The buffer writes straight into `bytes`, so the array has to outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// One flat colour without alpha, so that countColor can find the picture again in a screen grab.
QImage filledImage(int width, int height, const QColor &color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The object at `position`, read from its character.
std::optional<rtf::DocumentObject> objectAt(platform::TextControl &c, int position)
{
    QTextCursor at(c.document());
    at.setPosition(position + 1);
    return rtf::DocumentObject::from(at.charFormat());
}

// A pixel counts when its red, green and blue each differ by less than 30 from the wanted colour.
// Against Qt::red (255, 0, 0), a pixel of (230, 20, 10) counts and one of (225, 0, 0) does not.
int countColor(const QImage &image, const QColor &color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (qAbs(p.red() - color.red()) < 30 && qAbs(p.green() - color.green()) < 30
                && qAbs(p.blue() - color.blue()) < 30)
                ++n;
        }
    return n;
}

// For the tests that click, grab the screen or measure in the view. Tests that look only at the
// stored object or at the text layout do without a window.
void shown(platform::TextControl &c)
{
    c.resize(900, 700);
    c.SetViewMode(1);
    c.show();
    // Showing a window is asynchronous. Without the wait, a click or a grab could come before the
    // window is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&c));
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table for
// the test of the same name, which then runs once per row. The tests share only dir_, the
// clipboard and the process-wide handlers that cleanup() resets. Controls are built anew inside
// the tests, so a position such as 0 or 1 can be relied on.
class TestTextControlObjects : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void picturesKeepTheirFile_data();
    void picturesKeepTheirFile();
    void whatIsNoPictureFails_data();
    void whatIsNoPictureFails();
    void aPhotoComesInNoWiderThanThePage();
    void aPictureWithoutASizeHasItsOwn_data();
    void aPictureWithoutASizeHasItsOwn();
    void imageFiltersOfferTheCommonFormats();
    void fixedObjectLandsBelowTheTopOfTheView_data();
    void fixedObjectLandsBelowTheTopOfTheView();
    void fixedObjectStaysWhileTextFlowsBeneath();
    void clickSelectsAndDeleteRemoves();
    void handlesResize_data();
    void handlesResize();
    void aFixedObjectMovesWithTheMouse();
    void distancesAreChecked_data();
    void distancesAreChecked();
    void distancesWidenTheLine();
    void fastDisplayDrawsBoxesOnScreenOnly();
    void onlyPicturesInViewAreDecoded();
    void embeddedFileKeepsItsBytesAndName();
    void cancelledObjectDialogInsertsNothing();
    void openingAnEmbeddedFile_data();
    void openingAnEmbeddedFile();
    void copyAndPasteCarryObjects();

private:
    // Lives as long as the test object, so files written by one test are still there for the next.
    // A name that must not exist, like "gone.png", must therefore not be written by another test.
    QTemporaryDir dir_;
    // Writes the file and returns its full path, so the call can stand directly in an argument
    // list: the file is there before the insertion begins.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir_.filePath(name);
        writeBytes(path, bytes);
        return path;
    }
};

// A failure here makes Qt Test skip the tests, which could not write their files without the
// directory.
void TestTextControlObjects::initTestCase()
{
    QVERIFY(dir_.isValid());
}

// Runs after each test function and each data row, also when a check ended the test early. The
// handlers are lambdas that capture a test's local variables by reference, so one left installed
// would point at variables that are gone.
void TestTextControlObjects::cleanup()
{
    platform::CommonDialog::setResponder(nullptr);
    platform::setDesktopOpener(nullptr);
}

void TestTextControlObjects::picturesKeepTheirFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("stored"); // "same": the file's own bytes
    QTest::addColumn<QSize>("size");
    // The sides differ, so that a mix-up of width and height would show.
    const QImage red = filledImage(40, 30, Qt::red);
    QTest::newRow("PNG kept as it is") << "p.png" << encoded(red, "PNG") << QByteArray("same") << QSize(40, 30);
    QTest::newRow("JPEG kept as it is") << "p.jpg" << encoded(red, "JPEG") << QByteArray("same") << QSize(40, 30);
    QTest::newRow("BMP becomes PNG") << "p.bmp" << encoded(red, "BMP") << QByteArray("png") << QSize(40, 30);
    // Qt writes no GIF: one red pixel, by hand.
    const QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00,\x00\x00\x00\x00"
                         "\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                         35);
    // The length is passed along with the bytes because they contain zeros, at which a plain C
    // string would end.
    QTest::newRow("GIF becomes PNG") << "p.gif" << gif << QByteArray("png") << QSize(1, 1);
    // A vector drawing has no pixels of its own: the width and height of its root element, 50 by
    // 20, decide the size of the PNG.
    QTest::newRow("SVG drawn as PNG at its size")
        << "p.svg"
        << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='50' height='20'>"
                      "<rect width='50' height='20' fill='red'/></svg>")
        << QByteArray("png") << QSize(50, 20);
}

void TestTextControlObjects::picturesKeepTheirFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, stored);
    QFETCH(QSize, size);
    platform::TextControl c;
    c.SetSelText(QStringLiteral("ab"));
    c.SetSelStart(1);
    // With -1 as the position the picture lands at the caret, here between "a" and "b". The two
    // 100s are the scale in percent, across and down.
    c.ObjectInsertAsChar(0, file(name, bytes), -1, 100, 100, 0, 0);
    QCOMPARE(c.Text(), QStringLiteral("a\uFFFCb"));
    QCOMPARE(c.SelStart(), 2); // the caret after the picture
    const std::optional<rtf::DocumentObject> object = objectAt(c, 1);
    QVERIFY(object && !object->fixed && object->kind == rtf::ObjectKind::Picture);
    const QByteArray kept = rtf::pictureBytes(*c.document(), object->data);
    // PNG and JPEG must come back byte for byte, which rules out a second, lossy encoding. For the
    // converted formats only the resulting format is checked, since the exact bytes are up to the
    // encoder.
    if (stored == "same")
        QCOMPARE(kept, bytes);
    else
        QCOMPARE(QByteArray(rtf::pictureFormat(kept)), stored);
    QCOMPARE(object->size, QSizeF(size));
    // A picture keeps its full path, whereas an embedded file keeps its bare name, as
    // embeddedFileKeepsItsBytesAndName checks.
    QCOMPARE(object->fileName, dir_.filePath(name));
    // Undo takes the picture out in one step.
    c.Undo();
    QCOMPARE(c.Text(), QStringLiteral("ab"));
}

// Two failures are told apart: 481 for a file that can be read but holds no usable picture, 75 for
// a path that cannot be read as a file at all.
void TestTextControlObjects::whatIsNoPictureFails_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("failure");
    QTest::newRow("a text file") << "text" << 481;
    QTest::newRow("a missing file") << "missing" << 75;
    QTest::newRow("a folder") << "folder" << 75;
    QTest::newRow("a PNG cut short") << "cut" << 481;
}

void TestTextControlObjects::whatIsNoPictureFails()
{
    QFETCH(QString, what);
    QFETCH(int, failure);
    // No test writes this name, so it serves the "missing" row as it stands, and the other rows
    // replace it. The "cut" row keeps 20 bytes: the 8-byte PNG signature is whole, but the first
    // chunk breaks off, so the file looks like a PNG and still cannot be decoded.
    QString path = dir_.filePath(QStringLiteral("gone.png"));
    if (what == QLatin1String("text"))
        path = file(QStringLiteral("words.png"), "just some words");
    else if (what == QLatin1String("folder"))
        path = dir_.path();
    else if (what == QLatin1String("cut"))
        path = file(QStringLiteral("cut.png"), encoded(filledImage(10, 10, Qt::blue), "PNG").left(20));
    platform::TextControl c;
    c.SetSelText(QStringLiteral("text"));
    QCOMPARE(failureOf([&] { c.ObjectInsertAsChar(0, path, -1, 100, 100, 0, 0); }), failure);
    // Both ways of inserting must fail with the same number.
    QCOMPARE(failureOf([&] { c.ObjectInsertFixed(0, path, 0, 0, 100, 100, 0, 0, 3, 3, 0, 0, 0, 0); }), failure);
    // A failed insertion must not leave an object character behind in the text.
    QCOMPARE(c.Text(), QStringLiteral("text"));
}

// Both sides shrink by the same factor: 576 / 4000 = 0.144, and 3000 × 0.144 = 432.
void TestTextControlObjects::aPhotoComesInNoWiderThanThePage()
{
    platform::TextControl c;
    c.ObjectInsertAsChar(0, file(QStringLiteral("photo.jpg"), encoded(filledImage(4000, 3000, Qt::darkGreen), "JPEG")),
                         -1, 100, 100, 0, 0);
    // A letter page with 1.25-inch margins has 6 inches of text: 576 pixels.
    QCOMPARE(objectAt(c, 0)->size, QSizeF(576, 432));
    // Scaled at insertion: half its size is still too wide.
    c.ObjectInsertAsChar(0, dir_.filePath(QStringLiteral("photo.jpg")), -1, 10, 10, 0, 0);
    // 10 percent of 4000 × 3000 is 400 × 300, which fits into 576, so the limit changes nothing.
    // The object is at 1 because the first insertion left the caret behind the picture at 0.
    QCOMPARE(objectAt(c, 1)->size, QSizeF(400, 300));
}

// A 0 stands for a side that is not given. The picture is 40 × 30, so a width of 80 doubles it to
// 80 × 60 and a height of 15 halves it to 20 × 15. With both sides given its own shape no longer
// counts.
void TestTextControlObjects::aPictureWithoutASizeHasItsOwn_data()
{
    QTest::addColumn<QSizeF>("given");
    QTest::addColumn<QSizeF>("laidOut");
    QTest::newRow("no size: its own") << QSizeF(0, 0) << QSizeF(40, 30);
    QTest::newRow("a width keeps its shape") << QSizeF(80, 0) << QSizeF(80, 60);
    QTest::newRow("a height keeps its shape") << QSizeF(0, 15) << QSizeF(20, 15);
    QTest::newRow("both given") << QSizeF(10, 50) << QSizeF(10, 50);
}

// Pictures that HTML or other code puts in may carry no size of their own.
void TestTextControlObjects::aPictureWithoutASizeHasItsOwn()
{
    QFETCH(QSizeF, given);
    QFETCH(QSizeF, laidOut);
    platform::TextControl c;
    // The document holds the bytes, and the image format refers to them by the name returned here.
    const QString name = rtf::addPicture(*c.document(), encoded(filledImage(40, 30, Qt::red), "PNG"));
    QTextImageFormat image;
    image.setName(name);
    // A side of 0 is left out of the format altogether, as in HTML without that attribute, rather
    // than stored as a zero.
    if (given.width() > 0)
        image.setWidth(given.width());
    if (given.height() > 0)
        image.setHeight(given.height());
    QTextCursor(c.document()).insertImage(image);
    // Asks the handler that the layout uses for images, so the computed size is checked directly
    // and not only through the line's height.
    QTextObjectInterface *handler = c.document()->documentLayout()->handlerForObject(QTextFormat::ImageObject);
    QVERIFY(handler);
    QCOMPARE(handler->intrinsicSize(c.document(), 0, image), laidOut);
    // At least as high, not equal: the line may also need room for its font.
    QVERIFY(c.document()->documentLayout()->blockBoundingRect(c.document()->begin()).height() >= laidOut.height());
}

void TestTextControlObjects::imageFiltersOfferTheCommonFormats()
{
    platform::TextControl c;
    // The string alternates descriptions and patterns, separated by "|". Section 0 is the first
    // description and section 1 the patterns that belong to it.
    const QString filters = c.ImageFilters();
    QVERIFY(filters.startsWith(QLatin1String("All Pictures (")));
    for (const char *pattern : {"*.png", "*.jpg", "*.bmp", "*.gif", "*.svg"})
        QVERIFY2(filters.section(QLatin1Char('|'), 1, 1).contains(QLatin1String(pattern)), pattern);
    // Every description has its patterns: the file dialog offers them as they are.
    const QStringList offered = platform::CommonDialog::qtFilters(filters);
    QVERIFY(offered.size() >= 6);
    QVERIFY(offered.first().contains(QLatin1String("*.svg")));
}

void TestTextControlObjects::fixedObjectLandsBelowTheTopOfTheView_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<double>("scrollPages"); // how far down the pages the view is scrolled
    QTest::newRow("not scrolled") << 100 << 0.0;
    QTest::newRow("scrolled into the first page") << 100 << 0.4;
    QTest::newRow("scrolled onto the third page") << 100 << 2.3;
    QTest::newRow("at 200 %, scrolled onto the second page") << 200 << 1.5;
}

void TestTextControlObjects::fixedObjectLandsBelowTheTopOfTheView()
{
    QFETCH(int, zoom);
    QFETCH(double, scrollPages);
    platform::TextControl c;
    shown(c);
    c.SetZoomFactor(zoom);
    QStringList lines;
    // Enough lines for four pages or more, so that the rows can scroll as far as 2.3 pages down.
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("line %1 of a document several pages long").arg(i);
    c.setPlainText(lines.join(QLatin1Char('\n')));
    QVERIFY(c.CurrentPages() >= 4);
    // A letter page is 11 inches, 1056 pixels at 96 to the inch. It grows with the zoom while the
    // 16 pixels of gap do not: 1072 at 100 %, 2128 at 200 %. Scrolled 2.3 pages at 100 %, the bar
    // stands at int(16 + 2465.6) = 2481.
    const double pageStride = 1056 * zoom / 100.0 + 16;
    c.verticalScrollBar()->setValue(int(16 + scrollPages * pageStride));
    const QString picture = file(QStringLiteral("fixed.png"), encoded(filledImage(60, 40, Qt::red), "PNG"));
    // Read before inserting. The vertical position given to ObjectInsertFixed counts from the top
    // of the document, so the scrolled distance has to be added to aim at a point in the window.
    const int scrolled = c.ScrollPosY();
    c.ObjectInsertFixed(0, picture, 1000, scrolled + 1000, 100, 100, 0, 0, 3, 3, 0, 0, 0, 0);
    // The control picks the anchor character's place itself, so it is searched for and not
    // assumed.
    int position = c.Text().indexOf(QChar::ObjectReplacementCharacter);
    QVERIFY(position >= 0);
    QCOMPARE(c.verticalScrollBar()->value(), int(16 + scrollPages * pageStride)); // the view stays
    const QRectF rect = c.objectRectInView(position);
    // A pixel is 15 twips, so 1000 twips are 66.7 pixels at 100 % and 133.3 at 200 %. The 1.5
    // pixels allowed below absorb the rounding of the scroll position and of the object's own
    // place.
    const double scale = zoom / 100.0;
    // 1000 twips below the top of what the window shows, 1000 right of the text's left edge.
    QVERIFY2(qAbs(rect.top() - 1000 / 15.0 * scale) <= 1.5, qPrintable(QString::number(rect.top())));
    QVERIFY2(qAbs(rect.left() - (c.rulerView().textLeft + 1000 / 15.0 * scale)) <= 1.5,
             qPrintable(QString::number(rect.left())));
    QCOMPARE(rect.size(), QSizeF(60 * scale, 40 * scale));
    QVERIFY(c.document()->isUndoAvailable());
}

void TestTextControlObjects::fixedObjectStaysWhileTextFlowsBeneath()
{
    platform::TextControl c;
    shown(c);
    c.setPlainText(QStringLiteral("first\nsecond\nthird"));
    const int pagesBefore = c.CurrentPages();
    const double heightBefore = c.document()->documentLayout()->documentSize().height();
    c.ObjectInsertFixed(0, file(QStringLiteral("f.png"), encoded(filledImage(200, 100, Qt::red), "PNG")), 500, 3000,
                        100, 100, 0, 0, 3, 3, 0, 0, 0, 0);
    const int anchor = c.Text().indexOf(QChar::ObjectReplacementCharacter);
    // The text lays out as if nothing were there: it flows beneath.
    QCOMPARE(c.document()->documentLayout()->documentSize().height(), heightBefore);
    QCOMPARE(c.CurrentPages(), pagesBefore);
    const QRectF before = c.objectRectInView(anchor);
    // Lines typed above its anchor move the text, not the picture.
    c.SetSelStart(0);
    c.SetSelText(QStringLiteral("new line\nanother\n"));
    const int moved = c.Text().indexOf(QChar::ObjectReplacementCharacter);
    // Makes sure that the anchor really moved. Otherwise the equal rectangles below would prove
    // nothing.
    QVERIFY(moved > anchor);
    QCOMPARE(c.objectRectInView(moved), before);
    // The picture is drawn over the text.
    const QImage screen = c.viewport()->grab().toImage();
    // Nine tenths leave room for the edges: of the 200 × 100 = 20000 pixels at 100 %, more than
    // 18000 must be red.
    QVERIFY(countColor(screen.copy(before.toRect()), Qt::red) > int(before.width() * before.height() * 0.9));
}

void TestTextControlObjects::clickSelectsAndDeleteRemoves()
{
    platform::TextControl c;
    shown(c);
    c.SetSelText(QStringLiteral("text "));
    c.ObjectInsertAsChar(0, file(QStringLiteral("c.png"), encoded(filledImage(80, 60, Qt::blue), "PNG")), -1, 100,
                         100, 0, 0);
    c.SetSelText(QStringLiteral(" more"));
    c.ObjectInsertFixed(0, dir_.filePath(QStringLiteral("c.png")), 3000, 4000, 100, 100, 0, 0, 3, 3, 0, 0, 0, 0);
    const QString text = c.Text();
    // The search starts at 1 to skip the fixed object at 0. The text is then the fixed object,
    // "text " at 1 to 5, and the picture in the line at 6.
    const int inLine = text.indexOf(QChar::ObjectReplacementCharacter, 1);
    const int fixed = text.indexOf(QChar::ObjectReplacementCharacter);
    QVERIFY(fixed < inLine); // the fixed one is anchored at the paragraph's start
    // The order matters: the loop ends with the fixed object selected, and that is the one the
    // Delete key below removes.
    for (int position : {inLine, fixed}) {
        // Moves the caret away first, so that the selection can only come from the click.
        c.SetSelStart(c.textLength());
        QTest::mouseClick(c.viewport(), Qt::LeftButton, {}, c.objectRectInView(position).center().toPoint());
        QCOMPARE(c.selectedObject(), position);
        QVERIFY(c.ObjectCurrent());
    }
    QTest::keyClick(&c, Qt::Key_Delete);
    QCOMPARE(c.Text().count(QChar::ObjectReplacementCharacter), 1);
    // With the fixed object gone the other has moved from 6 to 5. This time it is selected as an
    // ordinary character, so deleting by text selection is covered too. The spaces on either side
    // of it remain, hence two in the result.
    c.SetSelStart(inLine - 1);
    c.SetSelLength(1);
    QTest::keyClick(&c, Qt::Key_Delete);
    QCOMPARE(c.Text(), QStringLiteral("text  more"));
}

// Without Shift each side grows by the drag: 80 + 40 = 120 and 40 + 40 = 80. With Shift the larger
// factor rules: 120 / 80 is 1.5 and 80 / 40 is 2, so both sides double to 160 × 80.
void TestTextControlObjects::handlesResize_data()
{
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QSizeF>("size");
    // 80 × 40 dragged by its bottom right corner 40 right and 40 down.
    QTest::newRow("in the line") << false << false << QSizeF(120, 80);
    QTest::newRow("in the line, Shift keeps its proportions") << false << true << QSizeF(160, 80);
    QTest::newRow("fixed") << true << false << QSizeF(120, 80);
    QTest::newRow("fixed, Shift keeps its proportions") << true << true << QSizeF(160, 80);
}

void TestTextControlObjects::handlesResize()
{
    QFETCH(bool, fixed);
    QFETCH(bool, shift);
    QFETCH(QSizeF, size);
    platform::TextControl c;
    shown(c);
    const QString picture = file(QStringLiteral("h.png"), encoded(filledImage(80, 40, Qt::green), "PNG"));
    if (fixed)
        c.ObjectInsertFixed(0, picture, 2000, 3000, 100, 100, 0, 0, 3, 3, 0, 0, 0, 0);
    else
        c.ObjectInsertAsChar(0, picture, -1, 100, 100, 0, 0);
    const QRectF rect = c.objectRectInView(0);
    // The object is selected first, and the drag then starts at the corner of the selected object.
    QTest::mouseClick(c.viewport(), Qt::LeftButton, {}, rect.center().toPoint());
    QCOMPARE(c.selectedObject(), 0);
    const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
    const QPoint corner = rect.bottomRight().toPoint();
    QTest::mousePress(c.viewport(), Qt::LeftButton, mods, corner);
    // Built by hand because QTest::mouseMove takes neither buttons nor modifiers. A move is caused
    // by no button, hence NoButton, while the held left button and Shift are passed as state.
    QMouseEvent move(QEvent::MouseMove, QPointF(corner + QPoint(40, 40)), c.viewport()->mapToGlobal(QPointF(corner + QPoint(40, 40))),
                     Qt::NoButton, Qt::LeftButton, mods);
    QCoreApplication::sendEvent(c.viewport(), &move);
    QTest::mouseRelease(c.viewport(), Qt::LeftButton, mods, corner + QPoint(40, 40));
    QCOMPARE(objectAt(c, 0)->size, size);
    if (fixed)
        QCOMPARE(c.objectRectInView(0).topLeft(), rect.topLeft()); // its corner stays where it was
    // The whole drag is a single undo step: one Undo brings back 80 × 40 and leaves the object
    // itself in place.
    c.Undo();
    QCOMPARE(objectAt(c, 0)->size, QSizeF(80, 40));
}

void TestTextControlObjects::aFixedObjectMovesWithTheMouse()
{
    platform::TextControl c;
    shown(c);
    c.ObjectInsertFixed(0, file(QStringLiteral("m.png"), encoded(filledImage(80, 40, Qt::green), "PNG")), 1500, 3000,
                        100, 100, 0, 0, 3, 3, 0, 0, 0, 0);
    const QRectF rect = c.objectRectInView(0);
    // The centre is far from the corners, so the drag moves the object instead of resizing it. No
    // click comes first: the press alone takes hold of the object.
    const QPoint from = rect.center().toPoint();
    QTest::mousePress(c.viewport(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(30, 15)), c.viewport()->mapToGlobal(QPointF(from + QPoint(30, 15))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(c.viewport(), &move);
    QTest::mouseRelease(c.viewport(), Qt::LeftButton, {}, from + QPoint(30, 15));
    const std::optional<rtf::DocumentObject> object = objectAt(c, 0);
    // Mouse pixels become twips at 15 each: 30 to the right make 1500 + 450 = 1950, and 15 down
    // make 3000 + 225 = 3225.
    QCOMPARE(object->left, 1500 + 30 * 15);
    QCOMPARE(object->top, 3000 + 15 * 15);
    QCOMPARE(c.objectRectInView(0), rect.translated(30, 15));
}

// The failure is 91 when no object is selected and 380 when the side or the distance is out of
// range. Sides run from 1 to 4, and 32768 is the first value beyond a signed 16-bit number.
void TestTextControlObjects::distancesAreChecked_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("failure");
    QTest::newRow("no object selected") << false << 1 << 100 << 91;
    QTest::newRow("side 0") << true << 0 << 100 << 380;
    QTest::newRow("side 5") << true << 5 << 100 << 380;
    QTest::newRow("negative") << true << 2 << -1 << 380;
    QTest::newRow("past 16 bits") << true << 3 << 32768 << 380;
    QTest::newRow("an inch on the left") << true << 1 << 1440 << 0;
    QTest::newRow("a quarter inch at the bottom") << true << 4 << 360 << 0;
}

void TestTextControlObjects::distancesAreChecked()
{
    QFETCH(bool, selected);
    QFETCH(int, side);
    QFETCH(int, twips);
    QFETCH(int, failure);
    platform::TextControl c;
    c.ObjectInsertAsChar(0, file(QStringLiteral("d.png"), encoded(filledImage(20, 20, Qt::red), "PNG")), -1, 100, 100,
                         0, 0);
    // Insertion leaves the caret behind the object with nothing selected, which is the state the
    // first row needs.
    if (selected) {
        c.SetSelStart(0);
        c.SetSelLength(1);
    }
    QCOMPARE(failureOf([&] { c.SetObjectDistance(side, twips); }), failure);
    if (failure == 0) {
        QCOMPARE(c.ObjectDistance(side), twips);
        // Setting one side must leave the other three alone.
        for (int other = 1; other <= 4; ++other) {
            if (other != side)
                QCOMPARE(c.ObjectDistance(other), 0);
        }
    } else if (selected) {
        // After a refused call all four sides are still 0, including the one that was aimed at.
        for (int other = 1; other <= 4; ++other)
            QCOMPARE(c.ObjectDistance(other), 0);
    }
}

void TestTextControlObjects::distancesWidenTheLine()
{
    platform::TextControl c;
    c.ObjectInsertAsChar(0, file(QStringLiteral("w.png"), encoded(filledImage(20, 20, Qt::red), "PNG")), -1, 100, 100,
                         0, 0);
    c.SetSelText(QStringLiteral("x"));
    // The x of cursor position 1 is where the object ends and "x" begins, so it shows how much
    // width the object takes up.
    QTextLine line = c.document()->begin().layout()->lineAt(0);
    const double before = line.cursorToX(1);
    c.SetSelStart(0);
    c.SetSelLength(1);
    c.SetObjectDistance(1, 150); // ten pixels left
    c.SetObjectDistance(3, 300); // twenty right
    // Fetched again because the changed distances cause a new layout, and the earlier line belongs
    // to the old one. 150 twips are 10 pixels and 300 are 20, together the 30 expected.
    line = c.document()->begin().layout()->lineAt(0);
    QCOMPARE(line.cursorToX(1), before + 30);
}

void TestTextControlObjects::fastDisplayDrawsBoxesOnScreenOnly()
{
    platform::TextControl c;
    shown(c);
    c.ObjectInsertAsChar(0, file(QStringLiteral("r.png"), encoded(filledImage(100, 80, Qt::red), "PNG")), -1, 100, 100,
                         0, 0);
    // The picture has 100 × 80 = 8000 pixels, so 7000 leaves some room at the edges.
    QVERIFY(countColor(c.viewport()->grab().toImage(), Qt::red) > 7000);
    c.SetFastDisplay(1);
    QCOMPARE(c.FastDisplay(), 1);
    QCOMPARE(countColor(c.viewport()->grab().toImage(), Qt::red), 0);
    // Anything else drawn on, a printer as much as this image, gets the picture.
    QImage printed(800, 400, QImage::Format_RGB32);
    printed.fill(Qt::white);
    QPainter painter(&printed);
    // Fast display is still on here. What counts is that the painter draws on an image and not on
    // the control's viewport.
    c.document()->drawContents(&painter);
    painter.end();
    QVERIFY(countColor(printed, Qt::red) > 7000);
    QCOMPARE(failureOf([&] { c.SetFastDisplay(2); }), 380);
}

void TestTextControlObjects::onlyPicturesInViewAreDecoded()
{
    platform::TextControl c;
    shown(c);
    const QString photo = file(QStringLiteral("many.jpg"), encoded(filledImage(600, 400, Qt::darkCyan), "JPEG"));
    // One picture to a page. Pages are taller than the 700-pixel window, so the top of the
    // document shows the first picture and hardly more than that.
    for (int i = 0; i < 30; ++i) {
        c.ObjectInsertAsChar(0, photo, -1, 100, 100, 0, 0);
        c.InsertPageBreak();
    }
    c.verticalScrollBar()->setValue(0);
    // Inserting may already have decoded pictures, so only the difference from this count is
    // judged.
    const int before = c.objectPainter()->decodeCount();
    // repaint() paints before it returns, whereas update() would only schedule it and the count
    // would be read too early.
    c.viewport()->repaint();
    const int firstScreen = c.objectPainter()->decodeCount() - before;
    QVERIFY2(firstScreen >= 1 && firstScreen <= 2, qPrintable(QString::number(firstScreen)));
    // The same picture again in view: from the cache.
    c.viewport()->repaint();
    QCOMPARE(c.objectPainter()->decodeCount() - before, firstScreen);
}

void TestTextControlObjects::embeddedFileKeepsItsBytesAndName()
{
    platform::TextControl c;
    const QByteArray bytes("PK\x03\x04 a spreadsheet, say", 24);
    // The first argument chooses the kind: 1 embeds the file as it is, 0 inserts a picture.
    c.ObjectInsertAsChar(1, file(QStringLiteral("accounts.ods"), bytes), -1, 100, 100, 0, 0);
    const std::optional<rtf::DocumentObject> object = objectAt(c, 0);
    QVERIFY(object && object->kind == rtf::ObjectKind::File && !object->fixed);
    QCOMPARE(object->fileName, QStringLiteral("accounts.ods"));
    QCOMPARE(rtf::fileBytes(*c.document(), object->data), bytes);
    // A file has no dimensions of its own, so it gets the common size for embedded files.
    QCOMPARE(object->size, rtf::filePresentationSize());
}

void TestTextControlObjects::cancelledObjectDialogInsertsNothing()
{
    platform::TextControl c;
    QString title;
    // An empty path makes the control ask with a file dialog, and this responder answers in the
    // user's place: false cancels, true accepts. The title is noted to show that the dialog really
    // came up.
    platform::CommonDialog::setResponder([&](platform::CommonDialog &d, platform::DialogKind kind) {
        title = d.DialogTitle;
        return kind != platform::DialogKind::Open; // cancel
    });
    // Cancelling is reported as error 32755, not passed over in silence.
    QCOMPARE(failureOf([&] { c.ObjectInsertAsChar(1, QString(), -1, 100, 100, 0, 0); }), 32755);
    QCOMPARE(title, QStringLiteral("Insert Object"));
    QCOMPARE(c.Text(), QString());
    // Picking a file inserts it.
    const QString picked = file(QStringLiteral("notes.txt"), "notes");
    platform::CommonDialog::setResponder([&](platform::CommonDialog &d, platform::DialogKind) {
        d.FileName = picked;
        return true;
    });
    c.ObjectInsertFixed(1, QString(), 0, 0, 100, 100, 0, 0, 3, 3, 0, 0, 0, 0);
    QCOMPARE(objectAt(c, 0)->fileName, QStringLiteral("notes.txt"));
    QVERIFY(objectAt(c, 0)->fixed);
}

// Where no question is expected the prepared answer is still Yes, so that consent cannot be what
// decides. The script has a harmless .txt name, so it must be recognised by its content.
void TestTextControlObjects::openingAnEmbeddedFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("answer"); // MsgResult to the question
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("heldName"); // the name the document holds, when not the file's
    QTest::addColumn<QString>("openedAs"); // the name of the file given to the desktop; empty: none
    const QByteArray launcher("[Desktop Entry]\nExec=rm -rf ~\n");
    const int yes = int(platform::MsgResult::Yes);
    QTest::newRow("yes opens it") << "letter.txt" << QByteArray("dear friend") << yes << true << QString() << "letter.txt";
    QTest::newRow("no leaves it") << "letter.txt" << QByteArray("dear friend") << int(platform::MsgResult::No) << true
                                  << QString() << QString();
    QTest::newRow("a launcher is never opened") << "run.desktop" << launcher << yes << false << QString() << QString();
    QTest::newRow("a script is never opened") << "notes.txt" << QByteArray("#!/bin/sh\nrm -rf ~\n") << yes << false
                                              << QString() << QString();
    // A NUL would cut the name short on the disk, to a launcher's: it is
    // checked and written as a harmless name instead.
    QTest::newRow("a launcher's name hidden behind a NUL")
        << "run.txt" << QByteArray("Exec=rm -rf ~\n") << yes << true
        << QStringLiteral("evil.desktop") + QChar(0) + QStringLiteral(".txt") << "evil.desktop_.txt";
}

void TestTextControlObjects::openingAnEmbeddedFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(QString, heldName);
    QFETCH(QString, openedAs);
    platform::TextControl c;
    c.ObjectInsertAsChar(1, file(name, bytes), -1, 100, 100, 0, 0);
    // No file on disk can have a NUL in its name, so such a name is written into the object's
    // format directly.
    if (!heldName.isEmpty()) {
        rtf::DocumentObject held = *objectAt(c, 0);
        held.fileName = heldName;
        QTextCursor at(c.document());
        // Keeping the anchor at 0 selects exactly the object's character, and the changed format
        // replaces the one it had.
        at.setPosition(1, QTextCursor::KeepAnchor);
        at.setCharFormat(held.format());
    }
    QByteArray openedBytes;
    QStringList onDisk;
    bool calls = false;
    // Stands in for the desktop. The file is examined inside the call, so the test does not depend
    // on how long the control keeps it afterwards.
    platform::setDesktopOpener([&](const QString &path) {
        calls = true;
        openedBytes = fileBytes(path);
        // Lists the whole folder, so a stray second file beside the opened one would show up as
        // well.
        onDisk = QDir(QFileInfo(path).path()).entryList(QDir::Files);
        // Only its owner may read it, and nobody run it.
        return QFileInfo(path).permissions() == (QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                 | QFileDevice::ReadUser | QFileDevice::WriteUser);
    });
    MessageRecorder messages{platform::MsgResult(answer)};
    c.OpenObject(0);
    // A refusal is a message too, only without Yes and No buttons, so one message is expected in
    // each row.
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().buttons == platform::MsgButtons::YesNo, asked);
    QCOMPARE(calls, !openedAs.isEmpty());
    if (calls) {
        QCOMPARE(openedBytes, bytes);
        QCOMPARE(onDisk, QStringList{openedAs});
    }
}

// One object in the line and one fixed, one picture and one file, so both kinds and both
// placements go through the clipboard.
void TestTextControlObjects::copyAndPasteCarryObjects()
{
    platform::TextControl from;
    from.SetSelText(QStringLiteral("a"));
    const QByteArray png = encoded(filledImage(30, 20, Qt::magenta), "PNG");
    from.ObjectInsertAsChar(0, file(QStringLiteral("copy.png"), png), -1, 100, 100, 0, 0);
    from.ObjectInsertFixed(1, file(QStringLiteral("copy.txt"), "copied"), 100, 200, 100, 100, 0, 0, 3, 3, 0, 0, 0, 0);
    from.SelectAll();
    from.Copy();
    platform::TextControl to;
    // The objects travel as RTF, so this format has to be on offer before pasting can bring them
    // along.
    QVERIFY(QGuiApplication::clipboard()->mimeData()->formats().contains(QStringLiteral("text/rtf")));
    to.Paste();
    // Without this count the loop below would also pass if no object had arrived.
    QCOMPARE(to.Text().count(QChar::ObjectReplacementCharacter), 2);
    // The target's positions are not assumed: each character is tried, and the object's kind tells
    // which bytes to expect. They are read from the target's own document.
    for (int position = 0; position < to.textLength(); ++position) {
        const std::optional<rtf::DocumentObject> object = objectAt(to, position);
        if (!object)
            continue;
        if (object->kind == rtf::ObjectKind::Picture)
            QCOMPARE(rtf::pictureBytes(*to.document(), object->data), png);
        else
            QCOMPARE(rtf::fileBytes(*to.document(), object->data), QByteArray("copied"));
    }
}

// Supplies main() with the application object that widgets need. As the class is declared in a
// .cpp file, moc's output has to be included after it.
QTEST_MAIN(TestTextControlObjects)
#include "tst_text_control_objects.moc"
