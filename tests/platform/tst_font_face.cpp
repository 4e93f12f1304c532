// Glyph faces are laid out without text shaping, wherever a run gets its
// face, and draw exactly as shaped text would; other faces stay shaped.
#include "platform/ApplicationFonts.h"
#include "platform/TamilClipboard.h"
#include "platform/TamilRuns.h"
#include "platform/TextControl.h"
#include "platform/rtf/Rtf.h"
#include "support/GlyphText.h"
#include "tamil/GlyphInventory.h"
#include "tamil/TamilFont.h"

#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <functional>

namespace {

// Checks that a run's font asks for no shaping when its face is the glyph font and not otherwise,
// and that leaving shaping out changes no pixel. Each row of the first test carries a function
// that fills a control by RTF, paste, conversion or font choice, after which the first run's
// strategy is read. The drawing test renders the same codes with both strategies and compares the
// images. The bundled fonts are registered before either, since another face in their place would
// prove nothing.
bool unshaped(const QTextFormat &format)
{
    // The strategy is a set of flags, so one bit is tested and others may be set beside it.
    return format.toCharFormat().font().styleStrategy() & QFont::PreferNoShaping;
}

// The strategy of the run that starts the document.
bool firstRunUnshaped(const QTextDocument &document)
{
    // The document must start with text: an empty first block has no fragment to read.
    return unshaped(document.begin().begin().fragment().charFormat());
}

QImage drawn(const QString &text, QFont font)
{
    // Size, background and drawing position are the same on each call, so two images differ only
    // by what the font draws.
    QImage image(1600, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QPainter painter(&image);
    layout.draw(&painter, QPointF(4, 4));
    return image;
}

} // namespace

class TestFontFace : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::registerBundledFonts(); }
    void runsGetTheirShapingWithTheirFace_data();
    void runsGetTheirShapingWithTheirFace();
    void unshapedGlyphTextDrawsAsShapedText();
};

using Make = std::function<void(platform::TextControl &)>;
// Test columns carry their values in a QVariant, which needs the function type declared as a
// metatype.
Q_DECLARE_METATYPE(Make)

void TestFontFace::runsGetTheirShapingWithTheirFace_data()
{
    QTest::addColumn<Make>("make");
    QTest::addColumn<bool>("expectUnshaped");
    // The escapes e8 and a9 are the glyph codes 232 and 169.
    QTest::newRow("glyph face read from RTF") << Make([](platform::TextControl &c) {
        rtf::read("{\\rtf1{\\fonttbl{\\f0 Quillora Tamil;}}\\f0 \\'e8\\'a9}", *c.document());
    }) << true;
    QTest::newRow("English face read from RTF") << Make([](platform::TextControl &c) {
        rtf::read("{\\rtf1{\\fonttbl{\\f0 Liberation Serif;}}\\f0 Hi}", *c.document());
    }) << false;
    QTest::newRow("Unicode Tamil pasted as glyph text") << Make([](platform::TextControl &c) {
        QMimeData data;
        data.setText(QStringLiteral("வணக்கம்"));
        QTextCursor cursor(c.document());
        platform::documents::pasteMimeData(cursor, data, platform::documents::PasteScript::Glyphs);
    }) << true;
    // Reading the RTF turns shaping off, so the conversion must turn it on again: Unicode Tamil
    // needs it to place and join its vowel signs.
    QTest::newRow("glyph text turned into Unicode") << Make([](platform::TextControl &c) {
        rtf::read("{\\rtf1{\\fonttbl{\\f0 Quillora Tamil;}}\\f0 \\'e8\\'a9}", *c.document());
        platform::documents::glyphRunsToUnicode(*c.document());
    }) << false;
    // The face decides and not the characters, so even Hi loses its shaping.
    QTest::newRow("glyph face chosen for English text") << Make([](platform::TextControl &c) {
        c.setPlainText(QStringLiteral("Hi"));
        c.selectAll();
        c.SetFontName(platform::documents::glyphTamilFace());
    }) << true;
    // Changing the face must also clear the flag that came with the glyph face.
    QTest::newRow("English face chosen for glyph text") << Make([](platform::TextControl &c) {
        rtf::read("{\\rtf1{\\fonttbl{\\f0 Quillora Tamil;}}\\f0 \\'e8\\'a9}", *c.document());
        c.selectAll();
        c.SetFontName(QStringLiteral("Liberation Serif"));
    }) << false;
}

void TestFontFace::runsGetTheirShapingWithTheirFace()
{
    QFETCH(Make, make);
    QFETCH(bool, expectUnshaped);
    platform::TextControl control;
    make(control);
    QCOMPARE(firstRunUnshaped(*control.document()), expectUnshaped);
}

void TestFontFace::unshapedGlyphTextDrawsAsShapedText()
{
    // Every code the glyph font draws, in one line: skipping shaping must
    // change nothing on the page, or the font has gained shaping rules.
    QString text;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the
    // loop.
    for (int code = 32; code < 256; ++code) {
        const tamil::GlyphKind kind = tamil::glyphInfo(std::uint8_t(code)).kind;
        if (kind != tamil::GlyphKind::Unknown && kind != tamil::GlyphKind::Control)
            text += tamil::glyphToChar(std::uint8_t(code));
    }
    // Guards against an inventory that yields few or no codes, with which the comparison below
    // would pass without testing much.
    QVERIFY(text.size() > 100);
    QFont shaped(platform::documents::glyphTamilFace(), 14);
    // QFontInfo names the face really in use, so a silent substitute for the glyph font is caught
    // here.
    QCOMPARE(QFontInfo(shaped).family(), platform::documents::glyphTamilFace());
    QFont unshapedFont = shaped;
    // The cast is needed because combining two enum values with | gives an integer.
    unshapedFont.setStyleStrategy(QFont::StyleStrategy(QFont::PreferDefault | QFont::PreferNoShaping));
    // Forty characters at a time keep each line short for the fixed image width; the last piece
    // may be shorter.
    for (int start = 0; start < text.size(); start += 40) {
        const QString piece = text.mid(start, 40);
        const QImage unshapedImage = drawn(piece, unshapedFont);
        QVERIFY(unshapedImage != drawn(QString(), unshapedFont)); // something was drawn
        QCOMPARE(unshapedImage, drawn(piece, shaped));
    }
}

QTEST_MAIN(TestFontFace)
#include "tst_font_face.moc"
