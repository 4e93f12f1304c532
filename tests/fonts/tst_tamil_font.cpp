// The bundled Tamil font: it registers, it is recognised as a Tamil font, and
// every glyph code draws what the glyph inventory says it shows, compared
// pixel by pixel with the same Unicode Tamil drawn in the font it was made from.
#include "platform/ApplicationFonts.h"
#include "tamil/GlyphCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QtTest>

namespace {

struct InventoryEntry {
    QString kind;
    QString text;
};

QMap<int, InventoryEntry> readInventory(const QString &path)
{
    QMap<int, InventoryEntry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() >= 2)
            entries.insert(fields[0].toInt(), {fields[1], fields.value(2)});
    }
    return entries;
}

// The reviewed table of every code: whether the font draws it.
QMap<int, bool> readDrawnColumn(const QString &path)
{
    QMap<int, bool> drawn;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return drawn;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (!line.startsWith(QLatin1Char('#')) && fields.size() == 4)
            drawn.insert(fields[0].toInt(), fields[3] == QLatin1String("drawn"));
    }
    return drawn;
}

QString codesToText(std::initializer_list<int> codes)
{
    QString text;
    for (int code : codes)
        text += tamil::glyphToChar(std::uint8_t(code));
    return text;
}

// Hinting is left out of the comparison: the font's glyphs are reached through
// Latin characters, so an auto-hinter aligns them to Latin heights where it
// aligns the same outlines to Tamil ones in the source font.
QFont testFont(const QString &family)
{
    QFont font(family);
    font.setPixelSize(48);
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QImage blankImage()
{
    QImage image(400, 140, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Black text on white, antialiased; ink is any pixel darker than mid grey.
QImage render(const QString &family, const QString &text)
{
    QImage image = blankImage();
    QPainter painter(&image);
    painter.setFont(testFont(family));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(60, 90), text);
    return image;
}

// The glyphs that Unicode shaping gives `text` in `family`.
QList<QGlyphRun> shape(const QString &family, const QString &text)
{
    QTextLayout layout(text, testFont(family));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

QList<quint32> glyphIndexes(const QList<QGlyphRun> &runs)
{
    QList<quint32> indexes;
    for (const QGlyphRun &run : runs)
        indexes += run.glyphIndexes();
    return indexes;
}

// `text` shaped in `family` and drawn without the glyphs of `dropped`.
QImage renderWithout(const QString &family, const QString &text, const QString &dropped)
{
    const QList<quint32> drop = glyphIndexes(shape(family, dropped));
    QImage image = blankImage();
    QPainter painter(&image);
    painter.setPen(Qt::black);
    for (QGlyphRun run : shape(family, text)) {
        QList<quint32> indexes;
        QList<QPointF> positions;
        for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i)
            if (!drop.contains(run.glyphIndexes()[i])) {
                indexes.append(run.glyphIndexes()[i]);
                positions.append(run.positions()[i]);
            }
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        painter.drawGlyphRun(QPointF(60, 20), run);
    }
    return image;
}


bool ink(const QImage &image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 128;
}

QRect inkBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ink(image, x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

struct Comparison {
    int differing = 0;
    int inked = 0; // pixels inked in either picture
    QSize sizeA, sizeB;
    double differingShare() const { return inked ? double(differing) / inked : 1.0; }
};

QByteArray describe(const Comparison &c)
{
    return QStringLiteral("%1 of %2 inked pixels differ; ink %3x%4 against %5x%6")
        .arg(c.differing).arg(c.inked).arg(c.sizeA.width()).arg(c.sizeA.height())
        .arg(c.sizeB.width()).arg(c.sizeB.height()).toUtf8();
}

// At most this share of the pixels inked in either picture may differ.
constexpr double tolerance = 0.04;

bool inkNear(const QImage &image, int x, int y, int slack)
{
    for (int dy = -slack; dy <= slack; ++dy)
        for (int dx = -slack; dx <= slack; ++dx)
            if (ink(image, x + dx, y + dy))
                return true;
    return false;
}

// Both pictures cropped to their ink and laid over each other at the top left.
// With `slack`, an inked pixel matches ink that far away in the other picture.
Comparison compareInk(const QImage &a, const QImage &b, int slack = 0)
{
    Comparison c;
    const QRect ra = inkBounds(a), rb = inkBounds(b);
    c.sizeA = ra.size();
    c.sizeB = rb.size();
    const int w = qMax(ra.width(), rb.width()), h = qMax(ra.height(), rb.height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inA = ink(a, ra.x() + x, ra.y() + y) && x < ra.width() && y < ra.height();
            const bool inB = ink(b, rb.x() + x, rb.y() + y) && x < rb.width() && y < rb.height();
            c.inked += inA || inB;
            if (inA != inB)
                c.differing += inA ? !inkNear(b, rb.x() + x, rb.y() + y, slack)
                                   : !inkNear(a, ra.x() + x, ra.y() + y, slack);
        }
    return c;
}

} // namespace

class TestTamilFont : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void registersAsATamilFont();
    void mapsExactlyTheCodesThatShowSomething_data();
    void mapsExactlyTheCodesThatShowSomething();
    void tamilCodesDrawLikeUnicode_data();
    void tamilCodesDrawLikeUnicode();
    void signsDrawWithoutDottedCircle_data();
    void signsDrawWithoutDottedCircle();
    void signsJoinTheirLetterLikeUnicode_data();
    void signsJoinTheirLetterLikeUnicode();
    void punctuationDrawsLikeTheSourceFont_data();
    void punctuationDrawsLikeTheSourceFont();
    void codesShowingOneLetterDrawOneShape_data();
    void codesShowingOneLetterDrawOneShape();

private:
    QMap<int, InventoryEntry> inventory_;
    QMap<int, bool> drawn_;
    QString tamilFamily_;
    QString sourceFamily_;
    QRawFont rawFont_;
};

void TestTamilFont::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    inventory_ = readInventory(QStringLiteral(QUILLORA_GLYPH_INVENTORY));
    QVERIFY2(!inventory_.isEmpty(), QUILLORA_GLYPH_INVENTORY);
    drawn_ = readDrawnColumn(QStringLiteral(QUILLORA_GLYPH_CODES));
    QCOMPARE(drawn_.size(), 256);

    QVERIFY(platform::registerBundledFonts());
    QVERIFY(platform::registerBundledFonts()); // a second call is harmless
    for (const QString &family : QFontDatabase::families())
        if (family.toUpper().startsWith(QLatin1String("QUILLO")))
            tamilFamily_ = family;
    QVERIFY2(!tamilFamily_.isEmpty(), "no Tamil font family after registering the bundled font");

    const int source = QFontDatabase::addApplicationFont(QStringLiteral(QUILLORA_TAMIL_SOURCE_FONT));
    QVERIFY(source != -1);
    sourceFamily_ = QFontDatabase::applicationFontFamilies(source).value(0);
    QVERIFY(!sourceFamily_.isEmpty());

    rawFont_.loadFromFile(platform::tamilFontFile(), 48, QFont::PreferDefaultHinting);
    QVERIFY(rawFont_.isValid());
}

void TestTamilFont::registersAsATamilFont()
{
    QCOMPARE(tamilFamily_, QStringLiteral("Quillora Tamil"));
    QCOMPARE(rawFont_.familyName(), tamilFamily_);
    QFont font(tamilFamily_);
    QCOMPARE(QFontInfo(font).family(), tamilFamily_);
    QVERIFY(QFileInfo(platform::tamilFontFile()).fileName() == QLatin1String("RIDAZI.TTF"));
}

void TestTamilFont::mapsExactlyTheCodesThatShowSomething_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("drawn");
    for (int code = 0; code < 256; ++code) {
        const InventoryEntry entry = inventory_.value(code, {QStringLiteral("unknown"), {}});
        const QChar ch = tamil::glyphToChar(std::uint8_t(code));
        // A control character has no picture in any font, whatever the inventory
        // calls it; and Qt answers for tab and no-break space with the space glyph.
        if (ch.category() == QChar::Other_Control || ch == QLatin1Char('\t') || ch == QChar(0xA0))
            continue;
        const bool drawn = drawn_.value(code);
        QCOMPARE(drawn, entry.kind != QLatin1String("unknown"));
        QTest::addRow("%d %s %s", code, qPrintable(entry.kind), entry.text.toUtf8().constData()) << code << drawn;
    }
}

void TestTamilFont::mapsExactlyTheCodesThatShowSomething()
{
    QFETCH(int, code);
    QFETCH(bool, drawn);
    const QChar windows1252 = tamil::glyphToChar(std::uint8_t(code));
    const QChar symbol(char16_t(0xF000 + code));
    QCOMPARE(rawFont_.supportsCharacter(windows1252), drawn);
    QCOMPARE(rawFont_.supportsCharacter(symbol), drawn);
    if (drawn)
        QCOMPARE(rawFont_.glyphIndexesForString(QString(symbol)), rawFont_.glyphIndexesForString(QString(windows1252)));
}

void TestTamilFont::tamilCodesDrawLikeUnicode_data()
{
    QTest::addColumn<QString>("glyphs");
    QTest::addColumn<QString>("unicode");
    for (auto it = inventory_.cbegin(); it != inventory_.cend(); ++it)
        if (it->kind == QLatin1String("tamil"))
            QTest::addRow("%d %s", it.key(), it->text.toUtf8().constData()) << codesToText({it.key()}) << it->text;
}

void TestTamilFont::tamilCodesDrawLikeUnicode()
{
    QFETCH(QString, glyphs);
    QFETCH(QString, unicode);
    const Comparison c = compareInk(render(tamilFamily_, glyphs), render(sourceFamily_, unicode));
    QVERIFY2(c.inked > 0, "nothing drawn");
    QVERIFY2(c.differingShare() <= tolerance, describe(c).constData());
}

// A sign drawn alone is the sign's own glyph, without the dotted circle that
// Unicode shaping puts under a sign with no letter.
void TestTamilFont::signsDrawWithoutDottedCircle_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("sign");
    for (auto it = inventory_.cbegin(); it != inventory_.cend(); ++it)
        if (it->kind == QLatin1String("prebase") || it->kind == QLatin1String("postbase"))
            QTest::addRow("%d %s %s", it.key(), qPrintable(it->kind), it->text.toUtf8().constData())
                << it.key() << it->text;
}

void TestTamilFont::signsDrawWithoutDottedCircle()
{
    QFETCH(int, code);
    QFETCH(QString, sign);
    const QString dottedCircle(QChar(0x25CC));
    // After the circle the sign stands at a fractional pixel position, which
    // moves its antialiased edges by up to a pixel.
    const Comparison c = compareInk(render(tamilFamily_, codesToText({code})),
                                    renderWithout(sourceFamily_, dottedCircle + sign, dottedCircle), 1);
    QVERIFY2(c.inked > 0, "nothing drawn");
    QVERIFY2(c.differingShare() <= tolerance, describe(c).constData());
}

// A sign's code beside a letter's code looks like the letter with the sign in
// Unicode, wherever Unicode keeps the letter and the sign apart. The grantha ja
// takes most signs without a ligature.
void TestTamilFont::signsJoinTheirLetterLikeUnicode_data()
{
    QTest::addColumn<QString>("glyphs");
    QTest::addColumn<QString>("unicode");
    const QString ja = QStringLiteral("\u0B9C");
    int letter = -1;
    for (auto it = inventory_.cbegin(); it != inventory_.cend() && letter < 0; ++it)
        if (it->kind == QLatin1String("tamil") && it->text == ja)
            letter = it.key();
    if (letter < 0)
        QSKIP("the inventory has no code for ja");
    for (auto it = inventory_.cbegin(); it != inventory_.cend(); ++it) {
        if (it->kind == QLatin1String("prebase"))
            QTest::addRow("%d %s before ja", it.key(), it->text.toUtf8().constData())
                << codesToText({it.key(), letter}) << ja + it->text;
        else if (it->kind == QLatin1String("postbase"))
            QTest::addRow("%d %s after ja", it.key(), it->text.toUtf8().constData())
                << codesToText({letter, it.key()}) << ja + it->text;
    }
}

void TestTamilFont::signsJoinTheirLetterLikeUnicode()
{
    QFETCH(QString, unicode);
    const QList<quint32> letter = glyphIndexes(shape(sourceFamily_, unicode.left(1)));
    const QList<quint32> joined = glyphIndexes(shape(sourceFamily_, unicode));
    if (!joined.contains(letter.value(0)))
        QSKIP("Unicode draws this letter and sign as one ligature");
    tamilCodesDrawLikeUnicode();
}

// Digits, brackets and the punctuation the layouts type look like the marks
// of the font the Tamil comes from, whatever code the layout put them at.
void TestTamilFont::punctuationDrawsLikeTheSourceFont_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("mark");
    QRawFont source;
    source.loadFromFile(QStringLiteral(QUILLORA_TAMIL_SOURCE_FONT), 48, QFont::PreferNoHinting);
    for (auto it = inventory_.cbegin(); it != inventory_.cend(); ++it) {
        if (it->kind != QLatin1String("latin") && it->kind != QLatin1String("punctuation"))
            continue;
        const QString mark = it->text.isEmpty() ? QString(tamil::glyphToChar(std::uint8_t(it.key()))) : it->text;
        // A space has no ink; a mark the source lacks comes from the Latin font.
        if (mark.trimmed().isEmpty() || !source.supportsCharacter(mark.at(0)))
            continue;
        QTest::addRow("%d %s %s", it.key(), qPrintable(it->kind), qPrintable(mark)) << it.key() << mark;
    }
}

void TestTamilFont::punctuationDrawsLikeTheSourceFont()
{
    QFETCH(int, code);
    QFETCH(QString, mark);
    const Comparison c = compareInk(render(tamilFamily_, codesToText({code})), render(sourceFamily_, mark));
    QVERIFY2(c.inked > 0, "nothing drawn");
    QVERIFY2(c.differingShare() <= tolerance, describe(c).constData());
}

// Where two codes show one letter (the layouts type either), they draw the
// same shape, pixel for pixel.
void TestTamilFont::codesShowingOneLetterDrawOneShape_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("other");
    QMap<QString, int> firstShowing;
    for (auto it = inventory_.cbegin(); it != inventory_.cend(); ++it) {
        if (it->kind == QLatin1String("unknown") || it->text.isEmpty())
            continue;
        const QString key = it->kind + QLatin1Char(' ') + it->text;
        if (!firstShowing.contains(key)) {
            firstShowing.insert(key, it.key());
            continue;
        }
        QTest::addRow("%d and %d show %s", firstShowing.value(key), it.key(), it->text.toUtf8().constData())
            << firstShowing.value(key) << it.key();
    }
}

void TestTamilFont::codesShowingOneLetterDrawOneShape()
{
    QFETCH(int, first);
    QFETCH(int, other);
    const Comparison c = compareInk(render(tamilFamily_, codesToText({first})), render(tamilFamily_, codesToText({other})));
    QVERIFY2(c.inked > 0, "nothing drawn");
    QVERIFY2(c.differing == 0, describe(c).constData());
}

QTEST_MAIN(TestTamilFont)
#include "tst_tamil_font.moc"
