// Figures for tables and pictures, each sample in a process of its own:
//   table             inserting a 50 × 50 table, and key to repainted page
//                     while typing Tamil in its last cell, in page view
//   table-box         the same table laid out by the column layout's own
//                     table layout alone, whole and a key at a time
//   photos-make FILE  a document of 200 photos (4000 × 3000 JPEG) saved as FILE
//   photos-open FILE  opening FILE, scrolling through every page, saving it
//                     again, and the peak memory of all that
#include "input/KeyRouting.h"
#include "inputstate/clsCommon.h"
#include "platform/ApplicationFonts.h"
#include "platform/ObjectPainter.h"
#include "platform/TextControl.h"
#include "platform/layout/TableBox.h"
#include "platform/rtf/FontFace.h"
#include "platform/rtf/DocumentObjects.h"

#include "ProcessStatus.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kPhotos = 200;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double percentile90(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() * 9 / 10];
}

void showPageView(platform::TextControl &document)
{
    document.resize(900, 700);
    document.SetViewMode(1);
    document.show();
    QCoreApplication::processEvents();
}

void tableProbe()
{
    QElapsedTimer clock;
    std::vector<double> inserts;
    for (int round = 0; round < 5; ++round) {
        platform::TextControl document;
        showPageView(document);
        clock.start();
        document.TableInsert(50, 50, -1);
        document.CurrentPages(); // laid out and cut into pages
        document.viewport()->repaint();
        inserts.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("50 x 50 table: inserted, laid out and shown in median %.1f ms (of 5)\n", median(inserts));

    platform::TextControl document;
    showPageView(document);
    document.SetFontName(QStringLiteral("Quillora Tamil"));
    document.SetFontSize(QStringLiteral("12"));
    document.TableInsert(50, 50, -1);
    // Every cell holds a word, as a filled table does; laid out once.
    QTextTable *table = document.textCursor().currentTable();
    QTextCursor fill(document.document());
    fill.beginEditBlock();
    for (int r = 0; r < 50; ++r)
        for (int c = 0; c < 50; ++c)
            table->cellAt(r, c).firstCursorPosition().insertText(QString::fromLatin1("\xe8\x66\xa1"));
    fill.endEditBlock();
    // Fifty columns of one glyph run past the page's right edge: the window
    // is wide enough to show the last one.
    document.resize(1800, 700);
    QCoreApplication::processEvents();
    document.setTextCursor(table->cellAt(49, 49).lastCursorPosition());
    document.ensureCursorVisible();
    document.viewport()->repaint();
    std::printf("  the table fills %d pages\n", document.CurrentPages());

    clsCommon::instance().LangFlag = clsCommon::kTamil;
    document.setKeyPressHandler(
        [&](platform::KeyCode &key) { KeyRouting::instance().route(document, key, Layout::Phonetic); });
    const char keys[] = {'k', 'a', 8};
    // In cells this narrow most keys add or take away a line: the table is
    // laid out again. A key that leaves the cell's lines as they were lays
    // out that cell's paragraph alone.
    const auto cellLines = [&] { return table->cellAt(49, 49).lastCursorPosition().block().layout()->lineCount(); };
    std::vector<double> dirty, whole, linesKept, linesChanged;
    for (int i = 0; i < 600; ++i) {
        const int linesBefore = cellLines();
        clock.restart();
        document.typeKey(keys[i % 3]);
        QCoreApplication::processEvents();
        const double ms = clock.nsecsElapsed() / 1e6;
        dirty.push_back(ms);
        (cellLines() == linesBefore ? linesKept : linesChanged).push_back(ms);
    }
    std::vector<double> wholeKept;
    for (int i = 0; i < 300; ++i) {
        const int linesBefore = cellLines();
        clock.restart();
        document.typeKey(keys[i % 3]);
        document.viewport()->repaint();
        const double ms = clock.nsecsElapsed() / 1e6;
        whole.push_back(ms);
        if (cellLines() == linesBefore)
            wholeKept.push_back(ms);
    }
    std::printf("  typing in the last cell, zoom 100 %%: key to repainted page median %.2f ms (90th percentile "
                "%.2f ms); with the whole window repainted: median %.2f ms\n",
                median(dirty), percentile90(dirty), median(whole));
    if (!linesKept.empty() && !linesChanged.empty())
        std::printf("  keys that kept the cell's lines: median %.2f ms (%zu keys), %.2f ms with the whole window "
                    "repainted; keys that changed them: median %.2f ms (%zu keys)\n",
                    median(linesKept), linesKept.size(), wholeKept.empty() ? 0.0 : median(wholeKept),
                    median(linesChanged), linesChanged.size());
}

// A photo-like picture: smooth light with fine grain, as a camera gives.
QByteArray photoJpeg()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    std::mt19937 grain(7);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = noise(grain);
            line[x] = qRgb(std::clamp(60 + x / 25 + n, 0, 255), std::clamp(90 + y / 20 + n, 0, 255),
                           std::clamp(200 - (x + y) / 40 + n, 0, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

// Photo `n`: the same pixels, a JPEG comment of its own, so that no two are one file.
QByteArray photo(const QByteArray &jpeg, int n)
{
    const QByteArray text = QByteArray("photo ") + QByteArray::number(n);
    QByteArray comment("\xFF\xFE", 2);
    comment.append(char(0));
    comment.append(char(text.size() + 2));
    comment.append(text);
    return jpeg.left(2) + comment + jpeg.mid(2);
}

void photosMake(const QString &file)
{
    QElapsedTimer clock;
    clock.start();
    const QByteArray jpeg = photoJpeg();
    std::printf("one 4000 x 3000 photo: %lld KB as JPEG, made in %.1f s\n", static_cast<long long>(jpeg.size() / 1024),
                clock.nsecsElapsed() / 1e9);
    platform::TextControl document;
    QTextCursor cursor(document.document());
    cursor.beginEditBlock();
    for (int n = 0; n < kPhotos; ++n) {
        cursor.insertText(QStringLiteral("Photo %1, as the camera took it:").arg(n + 1));
        cursor.insertBlock();
        rtf::DocumentObject picture;
        picture.data = rtf::addPicture(*document.document(), photo(jpeg, n));
        picture.size = QSizeF(576, 432); // the page's width, as it is inserted
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), picture.format());
        cursor.insertBlock();
    }
    cursor.endEditBlock();
    clock.restart();
    document.RTFExport(file);
    std::printf("%d photos: saved in %.1f s, %lld MB of RTF\n", kPhotos, clock.nsecsElapsed() / 1e9,
                static_cast<long long>(QFileInfo(file).size() / (1024 * 1024)));
}

void photosOpen(const QString &file)
{
    const long startKb = statusKilobytes("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    platform::TextControl document;
    showPageView(document);
    document.Load(file, 0, 5);
    const int pages = document.CurrentPages();
    document.viewport()->repaint();
    const double openSeconds = clock.nsecsElapsed() / 1e9;
    const long openedKb = statusKilobytes("VmRSS:");
    std::printf("%d photos: opened and first page shown in %.1f s; %d pages; resident %ld MB (%ld MB more "
                "than before)\n",
                kPhotos, openSeconds, pages, openedKb / 1024, (openedKb - startKb) / 1024);

    // Through every page, a window's height at a time, each view painted.
    QScrollBar *bar = document.verticalScrollBar();
    const int decodesBefore = document.objectPainter()->decodeCount();
    int views = 0;
    clock.restart();
    for (int y = 0; y <= bar->maximum(); y += bar->pageStep()) {
        bar->setValue(y);
        document.viewport()->repaint();
        ++views;
    }
    const double scrollSeconds = clock.nsecsElapsed() / 1e9;
    std::printf("  scrolled through in %.1f s: %d views, %.1f ms a view; %d pictures decoded on the way\n",
                scrollSeconds, views, scrollSeconds * 1000 / views,
                document.objectPainter()->decodeCount() - decodesBefore);
    std::printf("  resident after scrolling %ld MB\n", statusKilobytes("VmRSS:") / 1024);

    clock.restart();
    document.RTFExport(file + QStringLiteral(".again.rtf"));
    std::printf("  saved again in %.1f s\n", clock.nsecsElapsed() / 1e9);
    QFile::remove(file + QStringLiteral(".again.rtf"));
    std::printf("  peak resident memory of the whole run: %ld MB\n", statusKilobytes("VmHWM:") / 1024);
}

} // namespace

// The table layout of the column layout's own, alone: a filled 50 x 50
// table laid out whole, then keys in its last cell laid out one paragraph
// at a time (what a key costs there before drawing).
void tableBoxProbe()
{
    QTextDocument document;
    document.setPageSize(QSizeF(1700, -1));
    QTextCursor cursor(&document);
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(4);
    format.setColumnWidthConstraints(QList<QTextLength>(50, QTextLength(QTextLength::FixedLength, 30)));
    QTextCharFormat glyphs;
    rtf::setFontFace(glyphs, QStringLiteral("Quillora Tamil"));
    glyphs.setFontPointSize(12);
    cursor.setCharFormat(glyphs);
    QTextTable *table = cursor.insertTable(50, 50, format);
    cursor.beginEditBlock();
    for (int r = 0; r < 50; ++r)
        for (int c = 0; c < 50; ++c)
            table->cellAt(r, c).firstCursorPosition().insertText(QString::fromLatin1("\xe8\x66\xa1"), glyphs);
    cursor.endEditBlock();
    for (QTextBlock b = document.findBlock(table->firstPosition()); b.isValid() && b.position() <= table->lastPosition();
         b = b.next())
        b.setVisible(false);
    platform::layout::TableBox box(table);
    QElapsedTimer clock;
    clock.start();
    box.layoutAll(1700);
    std::printf("table box: 50 x 50 filled table laid out whole in %.1f ms\n", clock.nsecsElapsed() / 1e6);
    std::vector<double> kept, moved;
    QTextCursor typing = table->cellAt(49, 49).lastCursorPosition();
    for (int i = 0; i < 300; ++i) {
        clock.restart();
        if (i % 3 == 2)
            typing.deletePreviousChar();
        else
            typing.insertText(QString(QChar(i % 3 == 0 ? 0xe8 : 0x66)), glyphs);
        const int row = box.relayout(typing.block());
        (row >= 0 ? moved : kept).push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("  keys in the last cell: keeping the rows median %.3f ms (%zu keys), moving them median %.3f ms (%zu)\n",
                kept.empty() ? 0.0 : median(kept), kept.size(), moved.empty() ? 0.0 : median(moved), moved.size());
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::registerBundledFonts();
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("table");
    if (mode == QLatin1String("table")) {
        tableProbe();
    } else if (mode == QLatin1String("table-box")) {
        tableBoxProbe();
    } else if (argc > 2 && mode == QLatin1String("photos-make")) {
        photosMake(QString::fromLocal8Bit(argv[2]));
    } else if (argc > 2 && mode == QLatin1String("photos-open")) {
        photosOpen(QString::fromLocal8Bit(argv[2]));
    } else {
        std::fprintf(stderr, "usage: %s table | table-box | photos-make FILE | photos-open FILE\n", argv[0]);
        return 2;
    }
    return 0;
}
