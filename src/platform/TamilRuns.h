#pragma once
// The Tamil of a formatted document in either form: glyph codes in the Tamil
// display font, or Unicode Tamil in a Unicode face. Each change rewrites the
// runs it finds in one edit block, so that an editor's undo takes it back in
// one step, and costs time linear in the document.
#include <QString>

class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace platform::documents {

// The glyph font Quillora bundles, and the Unicode face its glyphs come from.
QString glyphTamilFace();
QString unicodeTamilFace();

// Text in a glyph font (a face named QUILLO...) becomes Unicode Tamil in the
// Unicode face. Returns the number of runs changed.
int glyphRunsToUnicode(QTextDocument &document);

struct GlyphRuns {
    int runs = 0;     // stretches of Unicode Tamil turned into glyph text
    int unmapped = 0; // characters no glyph shows, now '?'
};

// Unicode Tamil outside the glyph fonts becomes glyph text in the glyph font.
// A stretch runs from a Tamil letter to a Tamil letter over the spaces,
// digits and marks the glyph font shows, and takes in the marks right before
// and after it, so that "வணக்கம், உலகம்." is one run and its comma and full
// stop are glyph codes too. Everything else keeps its text and its font.
GlyphRuns unicodeRunsToGlyphs(QTextDocument &document);

// The same stretches keep their Unicode but take the Unicode face, so that
// Unicode Tamil shows in a face that has it. Returns the number of runs.
int unicodeRunsToUnicodeFace(QTextDocument &document);

// Plain text put in at the cursor in `format`, each stretch of Unicode
// Tamil in it (as unicodeRunsToGlyphs finds them) as glyph text in the glyph
// font, or with `keepUnicode` as Unicode in the Unicode face: what inserting
// the text and then converting its runs gives, with no copy of it made.
// Returns whether the last character before any trailing spaces went in as
// Tamil.
bool insertTamilText(QTextCursor &cursor, const QString &text, const QTextCharFormat &format, bool keepUnicode);

// Whether any text outside the glyph fonts is Unicode Tamil.
bool hasUnicodeTamil(const QTextDocument &document);

} // namespace platform::documents
