#pragma once
// Font files as the PDF writer uses them: found by fontconfig as Qt finds
// them, shaped by HarfBuzz in font units, drawn by cairo, which embeds the
// glyphs it draws as a subset.
#include <QHash>
#include <QString>

#include <map>
#include <tuple>
#include <memory>
#include <mutex>
#include <utility>

typedef struct hb_font_t hb_font_t;
typedef struct _cairo_font_face cairo_font_face_t;
typedef struct _FcPattern FcPattern;

namespace pdf {

struct Face {
    hb_font_t *hb = nullptr;             // scaled to font units, owned
    cairo_font_face_t *cairo = nullptr;  // a reference of our own
    double unitsPerEm = 1000;
    QString file;
    bool covers(char32_t c) const;

    Face() = default;
    Face(const Face &) = delete;
    Face &operator=(const Face &) = delete;
    ~Face();
};

// Faces by the family, weight (Qt's 100 to 900) and slant a text asks for.
// Faces, once loaded, stay for the life of the process: cairo may hold on
// to them after a PDF is written. Batch conversion writes PDFs on several
// threads at once: the lists of faces are theirs in turn.
class FontFaces {
public:
    static FontFaces &instance();

    // The face fontconfig matches, with bold or oblique made up where the
    // family has no such face.
    const Face &face(const QString &family, int weight, bool italic);
    // The face for `c`: `primary` when it has a glyph, else the first face
    // in fontconfig's order for the family that does.
    const Face &faceFor(char32_t c, const Face &primary, const QString &family, int weight, bool italic);

    FontFaces(const FontFaces &) = delete;
    FontFaces &operator=(const FontFaces &) = delete;

private:
    FontFaces();
    FcPattern *pattern(const QString &family, int weight, bool italic) const;
    const Face &load(FcPattern *match, int weight, bool italic);

    struct Request {
        QString family;
        int weight;
        bool italic;
        bool operator<(const Request &o) const
        {
            return std::tie(family, weight, italic) < std::tie(o.family, o.weight, o.italic);
        }
    };
    std::map<Request, const Face *> byRequest_;
    std::map<std::pair<const Face *, char32_t>, const Face *> fallbacks_;
    std::mutex mutex_;
    // Keyed by file, index and what is made up.
    std::map<std::tuple<QString, int, int>, std::unique_ptr<Face>> loaded_;
};

} // namespace pdf
