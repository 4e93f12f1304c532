/*
 * Finds the font file for a requested family, weight and slant and opens it twice, for shaping
 * with HarfBuzz and for drawing with cairo. A request goes through a fontconfig pattern to load(),
 * which keeps one Face per file, index and made-up style; face() and faceFor() remember which Face
 * answered which question. Both take the mutex before touching these maps, and load() relies on
 * its caller holding it. Nothing is erased from the maps, so references handed out stay good while
 * the single instance lives.
 */
#include "print/pdf/FontFaces.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <tuple>

namespace pdf {
namespace {

FT_Library freeType()
{
    // Never released: cairo's font faces may outlive every writer.
    static FT_Library library = [] {
        FT_Library l = nullptr;
        FT_Init_FreeType(&l);
        return l;
    }();
    return library;
}

const cairo_user_data_key_t kFaceKey{};

// Run by cairo when the last reference to its font face goes, which may be later than the end of
// the Face that made it.
void releaseFace(void *face)
{
    FT_Done_Face(static_cast<FT_Face>(face));
}

} // namespace

Face::~Face()
{
    hb_font_destroy(hb);
    // cairo keeps the face for as long as a surface of its own still uses it.
    if (cairo)
        cairo_font_face_destroy(cairo);
}

// Glyph 0 is the font's mark for a missing character, so it counts as not covered.
bool Face::covers(char32_t c) const
{
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(hb, c, &glyph) && glyph != 0;
}

FontFaces &FontFaces::instance()
{
    static FontFaces faces;
    return faces;
}

FontFaces::FontFaces()
{
    FcInit();
}

// The caller owns the result and must destroy it. Both substitutions have to run before matching:
// the configuration's rules first, then defaults for whatever is still unset.
FcPattern *FontFaces::pattern(const QString &family, int weight, bool italic) const
{
    FcPattern *p = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    FcPatternAddInteger(p, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    return p;
}

const Face &FontFaces::load(FcPattern *match, int weight, bool italic)
{
    FcChar8 *file = nullptr;
    int index = 0, matchedWeight = FC_WEIGHT_REGULAR, matchedSlant = FC_SLANT_ROMAN;
    FcPatternGetString(match, FC_FILE, 0, &file);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight);
    FcPatternGetInteger(match, FC_SLANT, 0, &matchedSlant);
    // The string belongs to `match`, which the callers destroy; the copy outlives it.
    const QString path = file ? QString::fromUtf8(reinterpret_cast<const char *>(file)) : QString();

    // As Qt does on screen: a family without a bold or italic face gets
    // its regular one emboldened or slanted.
    unsigned synthesize = 0;
    // Asking for 700 and getting a regular face (80 on fontconfig's scale, below its demibold 180)
    // adds the made-up bold; asking for 500 does not.
    if (weight >= 600 && matchedWeight < FC_WEIGHT_DEMIBOLD)
        synthesize |= CAIRO_FT_SYNTHESIZE_BOLD;
    if (italic && matchedSlant == FC_SLANT_ROMAN)
        synthesize |= CAIRO_FT_SYNTHESIZE_OBLIQUE;

    auto &slot = loaded_[{path, index, int(synthesize)}];
    if (slot)
        return *slot;
    auto face = std::make_unique<Face>();
    face->file = path;
    const QByteArray localPath = path.toLocal8Bit();
    FT_Face ftFace = nullptr;
    if (!path.isEmpty() && FT_New_Face(freeType(), localPath.constData(), index, &ftFace) == 0) {
        face->cairo = cairo_ft_font_face_create_for_ft_face(ftFace, FT_LOAD_NO_HINTING);
        // Hands ftFace over to cairo's face: from here releaseFace ends it, not ~Face().
        cairo_font_face_set_user_data(face->cairo, &kFaceKey, ftFace, releaseFace);
        cairo_ft_font_face_set_synthesize(face->cairo, synthesize);
        hb_blob_t *blob = hb_blob_create_from_file(localPath.constData());
        hb_face_t *hbFace = hb_face_create(blob, unsigned(index));
        hb_blob_destroy(blob);
        face->unitsPerEm = hb_face_get_upem(hbFace);
        // A new HarfBuzz font is scaled to the face's units per em, so shaping gives font units.
        // It holds its own reference to the face, and the face to the blob, hence the early
        // destroys.
        face->hb = hb_font_create(hbFace);
        hb_face_destroy(hbFace);
    } else {
        // No usable file: shapes to nothing and draws nothing, but does not crash.
        face->hb = hb_font_get_empty();
        face->cairo = cairo_toy_font_face_create("", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    }
    slot = std::move(face);
    return *slot;
}

const Face &FontFaces::face(const QString &family, int weight, bool italic)
{
    const Request request{family, weight, italic};
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto known = byRequest_.find(request);
    if (known != byRequest_.end())
        return *known->second;
    FcPattern *p = pattern(family, weight, italic);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, p, &result);
    // Without a match the request itself is passed on; it names no file, so load() gives the empty
    // face.
    const Face &face = load(match ? match : p, weight, italic);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(p);
    byRequest_[request] = &face;
    return face;
}

const Face &FontFaces::faceFor(char32_t c, const Face &primary, const QString &family, int weight, bool italic)
{
    if (primary.covers(c))
        return primary;
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto known = fallbacks_.find({&primary, c});
    if (known != fallbacks_.end())
        return *known->second;

    // Stays the primary face when no font has the character; that answer is remembered too, so the
    // sorted search runs once per face and character.
    const Face *chosen = &primary;
    FcPattern *p = pattern(family, weight, italic);
    FcResult result = FcResultNoMatch;
    FcFontSet *set = FcFontSort(nullptr, p, FcTrue, nullptr, &result);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcCharSet *chars = nullptr;
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &chars) != FcResultMatch || !FcCharSetHasChar(chars, c))
            continue;
        FcPattern *match = FcFontRenderPrepare(nullptr, p, set->fonts[i]);
        const Face &candidate = load(match, weight, italic);
        FcPatternDestroy(match);
        // The character set came from fontconfig; the opened file has the last word, and a file
        // that failed to open covers nothing, so the search goes on.
        if (candidate.covers(c)) {
            chosen = &candidate;
            break;
        }
    }
    if (set)
        FcFontSetDestroy(set);
    FcPatternDestroy(p);
    fallbacks_[{&primary, c}] = chosen;
    return *chosen;
}

} // namespace pdf
