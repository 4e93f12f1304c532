#pragma once
// A run of text shaped for the PDF: glyphs placed by HarfBuzz, and for each
// shaped cluster the letters it stands for, so that a reader of the PDF can
// search and copy the text.
#include <QByteArray>
#include <QString>

#include <vector>

typedef struct _cairo cairo_t;

namespace pdf {

struct Face;

struct TextStyle {
    QString family;
    int weight = 400;     // Qt's 100 to 900
    bool italic = false;
    double pixelSize = 16; // em size in the unit the run is placed in
};

class TextRun {
public:
    // Shapes `text`; characters the style's face lacks come from a face
    // that has them.
    TextRun(const QString &text, const TextStyle &style);

    // How far the run advances, in the unit of the style's size.
    double advance() const { return advance_; }
    // Makes the run advance `width`: the difference goes to its blanks (a
    // justified line widens them) or, without blanks, evenly between its
    // clusters.
    void fitTo(double width);

    // Draws the run with its baseline starting at (x, y) of the cairo
    // context's user space, in the context's source colour.
    void draw(cairo_t *cr, double x, double y) const;

private:
    struct Glyph {
        unsigned index;
        double x, y; // from the run's start
    };
    struct Cluster {
        int bytes;  // UTF-8 bytes of text it stands for
        int glyphs;
        bool blank;
    };
    // Consecutive text drawn from one face.
    struct Segment {
        const Face *face;
        QByteArray utf8;
        std::vector<Glyph> glyphs;
        std::vector<Cluster> clusters;
        bool backward = false; // right to left: clusters in the glyphs' order
    };
    void shapeSegment(const QString &text, int from, int to, const Face &face);

    TextStyle style_;
    std::vector<Segment> segments_;
    double advance_ = 0;
};

} // namespace pdf
