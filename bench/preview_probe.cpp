// Print preview figures for a 300-page document of Tamil glyph text and
// English, with a table every 40 paragraphs and a picture every 100: the time
// to draw one page in the preview's picture at the zoom that fits it, and to
// step through every page with "Next Page", each page painted.
#include "platform/rtf/FontFace.h"
#include "platform/ApplicationFonts.h"
#include "platform/CommonDialog.h"
#include "platform/TextControl.h"
#include "print/PrintPreview.h"
#include "SampleDocument.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextTable>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A lower bound. Pages are counted only between batches of paragraphs, so the document can run
// past it, and the output gives the real count.
constexpr int kPages = 300;

QTextCharFormat font(const char *family, double points)
{
    QTextCharFormat f;
    rtf::setFontFace(f, QString::fromLatin1(family));
    f.setFontPointSize(points);
    return f;
}

// Fills the document at its end until it has enough pages. Page view has to be set before the
// call, as the loop is steered by the page count.
void writeDocument(platform::TextControl &document)
{
    QImage picture(240, 160, QImage::Format_RGB32);
    picture.fill(QColor(40, 110, 170));
    // The temporary painter is gone at the end of this statement, so painting has finished before
    // the image is handed to the document.
    QPainter(&picture).fillRect(40, 40, 120, 60, QColor(240, 200, 40));
    // The text refers to the image only by this name, so every picture inserted below shares one
    // resource. The name must match the one given to setName.
    document.document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture")), picture);
    // Only the first line is kept. A line break in it would split the paragraph it shares with the
    // English text.
    const QString tamil = sampleDocument(2000).section(QChar(u'\n'), 0, 0);
    const QString english = QStringLiteral("The letter arrived today with news from home and school. ");
    QTextCursor cursor(document.document());
    for (int n = 1; document.CurrentPages() < kPages; ++n) {
        // Pages are counted every few paragraphs: counting lays out.
        for (int k = 0; k < 20; ++k, ++n) {
            // Each piece brings its own format, because two fonts alternate within one paragraph.
            cursor.insertText(english.repeated(2), font("Liberation Serif", 12));
            cursor.insertText(tamil, font("Quillora Tamil", 14));
            cursor.insertBlock();
            if (n % 40 == 0) {
                QTextTable *table = cursor.insertTable(3, 3);
                // Row by row: cell 5 is row 1, column 2.
                for (int cell = 0; cell < 9; ++cell)
                    table->cellAt(cell / 3, cell % 3).firstCursorPosition().insertText(tamil.left(20),
                                                                                      font("Quillora Tamil", 12));
                // insertTable leaves the cursor in the first cell. Without this move the following
                // paragraphs would be written into the table.
                cursor.movePosition(QTextCursor::End);
            }
            // Paragraph 200 meets both conditions and gets its table first, then the picture below
            // it.
            if (n % 100 == 0) {
                QTextImageFormat image;
                image.setName(QStringLiteral("picture"));
                cursor.insertImage(image);
                cursor.insertBlock();
            }
        }
    }
}

struct Times {
    double median, p90, worst;
};

// Of 60 times, the median is index 30, the 90th percentile index 54 and the worst the last.
// Sorting works on a copy, so the caller's order stays. The list must not be empty.
Times summary(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[v.size() * 9 / 10], v.back()};
}

} // namespace

int main(int argc, char **argv)
{
    // No platform is forced here, so the window opens on the one the environment selects, and the
    // figures depend on it.
    QApplication app(argc, argv);
    platform::registerBundledFonts();
    platform::TextControl document;
    document.resize(900, 700);
    document.SetViewMode(1);
    writeDocument(document);
    const int pages = document.CurrentPages();

    platform::CommonDialog dlgComm;
    // The preview gets the document through a function and keeps to the dialog object passed in.
    // Both are declared before it, and so are destroyed after it.
    print::frmPrintView preview(nullptr, [&] { return &document; }, dlgComm);
    preview.show();
    preview.activate();
    QCoreApplication::processEvents();
    std::printf("%d pages; the preview's picture is %d x %d pixels, drawn at %d %%\n", pages,
                preview.picView->width(), preview.picView->height(), document.PrintZoom());

    QElapsedTimer clock;
    std::vector<double> one;
    for (int i = 0; i < 60; ++i) {
        clock.start();
        // repaint() paints before it returns. update() would only queue the work, and the clock
        // would miss it.
        preview.picView->repaint();
        one.push_back(clock.nsecsElapsed() / 1e6);
    }
    const Times page = summary(one);
    std::printf("one page drawn in the preview: median %.2f ms, 90th percentile %.2f ms, worst %.2f ms\n",
                page.median, page.p90, page.worst);

    std::vector<double> steps;
    clock.start();
    // The other clock restarts at each step, so the whole walk needs one of its own.
    QElapsedTimer total;
    total.start();
    // The button's own state ends the walk: it is expected to go disabled on the last page, and
    // nothing else stops the loop.
    while (preview.cmdNPage->isEnabled()) {
        clock.restart();
        // click() runs the connected slots before it returns, so the repaint after it shows the
        // new page and the step covers both.
        preview.cmdNPage->click();
        preview.picView->repaint();
        steps.push_back(clock.nsecsElapsed() / 1e6);
    }
    const Times step = summary(steps);
    std::printf("stepping with Next Page through all %d pages: %.0f ms in all; each step median %.2f ms, "
                "90th percentile %.2f ms, worst %.2f ms\n",
                pages, total.nsecsElapsed() / 1e6, step.median, step.p90, step.worst);
    // What was timed drew a page: the last one's picture has its text.
    const QImage shown = preview.picView->grab().toImage();
    // Counts pixels darker than middle grey: black (0) counts, white (255) does not.
    int ink = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ink += qGray(shown.pixel(x, y)) < 128;
    // The scroll bar counts from zero, so a value of 299 is page 300.
    std::printf("last page shown: %d, with %d dark pixels\n", preview.VScroll1->value() + 1, ink);
    // A blank last page fails the run, since the times would then be those of drawing nothing.
    return ink > 0 ? 0 : 1;
}
