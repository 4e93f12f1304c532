#include "print/pdf/TextRun.h"
#include "print/pdf/FontFaces.h"

#include <cairo.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

namespace pdf {
namespace {

// What the layout shows as blank space: shaped as a space, so that no font
// draws a box for a tab or a line separator.
bool isBlank(QChar c)
{
    return c.isSpace() || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(QChar::ObjectReplacementCharacter)
           || c.category() == QChar::Other_Control;
}

// Marks and joiners belong to the letter before them, whatever face has them.
bool joinsPrevious(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
           || category == QChar::Mark_Enclosing || c == 0x200C || c == 0x200D;
}

} // namespace

TextRun::TextRun(const QString &text, const TextStyle &style) : style_(style)
{
    QString clean = text;
    for (qsizetype i = 0; i < clean.size(); ++i) {
        QChar &c = clean[i];
        if (isBlank(c) && c != QChar::Nbsp) {
            c = QLatin1Char(' ');
        } else if (c.isHighSurrogate() && i + 1 < clean.size() && clean.at(i + 1).isLowSurrogate()) {
            ++i; // a pair: one letter
        } else if (c.isSurrogate()) {
            // Half a pair is no letter and has no UTF-8 of its own: shown and
            // written as the replacement mark, so clusters keep their places.
            c = QChar(QChar::ReplacementCharacter);
        }
    }
    FontFaces &faces = FontFaces::instance();
    const Face &primary = faces.face(style.family, style.weight, style.italic);

    // Split where the face changes; blanks and marks stay with the face before.
    const Face *current = nullptr;
    int start = 0;
    for (int i = 0; i < clean.size();) {
        const char32_t c = clean.at(i).isHighSurrogate() && i + 1 < clean.size()
                               ? QChar::surrogateToUcs4(clean.at(i), clean.at(i + 1))
                               : clean.at(i).unicode();
        const int width = c > 0xFFFF ? 2 : 1;
        const Face *face = current;
        if (!current || !(c == ' ' || joinsPrevious(c)))
            face = &faces.faceFor(c, primary, style.family, style.weight, style.italic);
        if (current && face != current) {
            shapeSegment(clean, start, i, *current);
            start = i;
        }
        current = face;
        i += width;
    }
    if (current)
        shapeSegment(clean, start, int(clean.size()), *current);
}

void TextRun::shapeSegment(const QString &text, int from, int to, const Face &face)
{
    hb_buffer_t *buffer = hb_buffer_create();
    // The whole text is context for shaping; clusters count from its start.
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t *>(text.utf16()), int(text.size()),
                        unsigned(from), to - from);
    hb_buffer_guess_segment_properties(buffer);
    const bool backward = HB_DIRECTION_IS_BACKWARD(hb_buffer_get_direction(buffer));
    hb_shape(face.hb, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t *position = hb_buffer_get_glyph_positions(buffer, &count);

    Segment segment;
    segment.face = &face;
    segment.backward = backward;
    const QString part = text.mid(from, to - from);
    segment.utf8 = part.toUtf8();
    // UTF-8 offset of each UTF-16 index of the part, and of its end.
    std::vector<int> offset(std::size_t(part.size()) + 1, 0);
    int bytes = 0;
    for (int i = 0; i < part.size(); ++i) {
        offset[std::size_t(i)] = bytes;
        const char16_t u = part.at(i).unicode();
        if (QChar::isHighSurrogate(u))
            bytes += 4;
        else if (!QChar::isLowSurrogate(u))
            bytes += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
    }
    offset.back() = bytes;

    // A cluster stands for the text from its value to the next value up; the
    // first one from the part's start, so that every letter is covered.
    std::vector<int> starts;
    for (unsigned g = 0; g < count; ++g)
        starts.push_back(int(info[g].cluster) - from);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    const auto textEnd = [&](int start) {
        const auto next = std::upper_bound(starts.begin(), starts.end(), start);
        return next == starts.end() ? int(part.size()) : *next;
    };

    const double scale = style_.pixelSize / face.unitsPerEm;
    double penX = advance_;
    for (unsigned g = 0; g < count;) {
        const unsigned cluster = info[g].cluster;
        unsigned end = g;
        while (end < count && info[end].cluster == cluster)
            ++end;
        int first = int(cluster) - from;
        const int last = textEnd(first);
        if (first == starts.front())
            first = 0;
        for (unsigned k = g; k < end; ++k) {
            segment.glyphs.push_back({info[k].codepoint, penX + position[k].x_offset * scale,
                                      -position[k].y_offset * scale});
            penX += position[k].x_advance * scale;
        }
        const bool blank = first < part.size() && part.at(first) == QLatin1Char(' ');
        segment.clusters.push_back({offset[std::size_t(last)] - offset[std::size_t(first)], int(end - g), blank});
        g = end;
    }
    hb_buffer_destroy(buffer);
    advance_ = penX;
    segments_.push_back(std::move(segment));
}

void TextRun::fitTo(double width)
{
    const double delta = width - advance_;
    if (width <= 0 || std::abs(delta) < 1e-3)
        return;
    int blanks = 0, clusters = 0;
    for (const Segment &s : segments_) {
        for (const Cluster &c : s.clusters) {
            blanks += c.blank;
            ++clusters;
        }
    }
    if (clusters == 0)
        return;
    const bool toBlanks = blanks > 0;
    const double step = delta / (toBlanks ? blanks : clusters);
    double shift = 0;
    for (Segment &s : segments_) {
        std::size_t glyph = 0;
        for (const Cluster &c : s.clusters) {
            for (int k = 0; k < c.glyphs; ++k)
                s.glyphs[glyph++].x += shift;
            if (!toBlanks || c.blank)
                shift += step;
        }
    }
    advance_ = width;
}

void TextRun::draw(cairo_t *cr, double x, double y) const
{
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    for (const Segment &s : segments_) {
        if (s.glyphs.empty())
            continue;
        glyphs.clear();
        clusters.clear();
        for (const Glyph &g : s.glyphs)
            glyphs.push_back({g.index, x + g.x, y + g.y});
        for (const Cluster &c : s.clusters)
            clusters.push_back({c.bytes, c.glyphs});
        cairo_set_font_face(cr, s.face->cairo);
        cairo_set_font_size(cr, style_.pixelSize);
        cairo_show_text_glyphs(cr, s.utf8.constData(), int(s.utf8.size()), glyphs.data(), int(glyphs.size()),
                               clusters.data(), int(clusters.size()),
                               s.backward ? CAIRO_TEXT_CLUSTER_FLAG_BACKWARD : cairo_text_cluster_flags_t(0));
    }
}

} // namespace pdf
