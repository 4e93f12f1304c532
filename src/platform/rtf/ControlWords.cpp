/*
 * Looks up a control word's name in a constant table that gives its kind, its Word and a default
 * parameter. The lookup is a binary search, so the table's order is part of its correctness, and a
 * compile-time check guards it. Several names may share one Word, as li and lin both give
 * LeftIndent, so a handler need not know the spellings. The kind matters as well as the Word: u
 * and emdash both carry Unicode, but u is a Value that takes its character from the parameter,
 * while emdash is a Symbol whose character, 0x2014, sits in the table.
 */
#include "ControlWords.h"

#include <algorithm>
#include <iterator>

namespace rtf {
namespace {

using K = WordKind;
using W = Word;

// Sorted by name (checked below). Destinations that hold text nobody should
// see in the body (headers, footnotes, document information, list and
// revision tables) are skipped whole; a starred destination not listed here
// is skipped by the reader without being listed.
constexpr ControlWord kWords[] = {
    {"annotation", K::Destination, W::SkippedDestination, 0},
    {"ansicpg", K::Value, W::AnsiCodePage, 1252},
    {"atnauthor", K::Destination, W::SkippedDestination, 0},
    {"atnid", K::Destination, W::SkippedDestination, 0},
    {"b", K::Flag, W::Bold, 1},
    {"bkmkend", K::Destination, W::SkippedDestination, 0},
    {"bkmkstart", K::Destination, W::SkippedDestination, 0},
    {"blue", K::Value, W::Blue, 0},
    {"bullet", K::Symbol, W::Unicode, 0x2022},
    {"cb", K::Value, W::Background, 0},
    {"cell", K::Command, W::Cell, 0},
    {"cellx", K::Value, W::CellRight, 0},
    {"cf", K::Value, W::Foreground, 0},
    {"chcbpat", K::Value, W::Background, 0},
    {"colortbl", K::Destination, W::ColorTable, 0},
    {"cpg", K::Value, W::CodePage, 0},
    {"deff", K::Value, W::DefaultFont, 0},
    {"dibitmap", K::Command, W::PictureDib, 0},
    {"emdash", K::Symbol, W::Unicode, 0x2014},
    {"emfblip", K::Command, W::PictureEmf, 0},
    {"emspace", K::Symbol, W::Unicode, 0x2003},
    {"endash", K::Symbol, W::Unicode, 0x2013},
    {"enspace", K::Symbol, W::Unicode, 0x2002},
    {"f", K::Value, W::Font, 0},
    {"falt", K::Destination, W::SkippedDestination, 0},
    {"fcharset", K::Value, W::FontCharset, 0},
    {"fi", K::Value, W::FirstIndent, 0},
    {"field", K::Destination, W::Field, 0},
    {"filetbl", K::Destination, W::SkippedDestination, 0},
    {"fldinst", K::Destination, W::FieldInstruction, 0},
    {"fldrslt", K::Destination, W::FieldResult, 0},
    {"fonttbl", K::Destination, W::FontTable, 0},
    {"footer", K::Destination, W::SkippedDestination, 0},
    {"footerf", K::Destination, W::SkippedDestination, 0},
    {"footerl", K::Destination, W::SkippedDestination, 0},
    {"footerr", K::Destination, W::SkippedDestination, 0},
    {"footnote", K::Destination, W::SkippedDestination, 0},
    {"fs", K::Value, W::FontSize, 24},
    {"green", K::Value, W::Green, 0},
    {"header", K::Destination, W::SkippedDestination, 0},
    {"headerf", K::Destination, W::SkippedDestination, 0},
    {"headerl", K::Destination, W::SkippedDestination, 0},
    {"headerr", K::Destination, W::SkippedDestination, 0},
    {"highlight", K::Value, W::Highlight, 0},
    {"i", K::Flag, W::Italic, 1},
    {"info", K::Destination, W::SkippedDestination, 0},
    {"intbl", K::Command, W::InTable, 0},
    {"itap", K::Value, W::NestingLevel, 1},
    {"jpegblip", K::Command, W::PictureJpeg, 0},
    {"landscape", K::Command, W::Landscape, 0},
    {"ldblquote", K::Symbol, W::Unicode, 0x201C},
    {"li", K::Value, W::LeftIndent, 0},
    {"lin", K::Value, W::LeftIndent, 0},
    {"line", K::Command, W::Line, 0},
    {"listoverridetable", K::Destination, W::SkippedDestination, 0},
    {"listtable", K::Destination, W::SkippedDestination, 0},
    {"listtext", K::Destination, W::ListText, 0},
    {"lndscpsxn", K::Command, W::Landscape, 0},
    {"lquote", K::Symbol, W::Unicode, 0x2018},
    {"margb", K::Value, W::MarginBottom, 1440},
    {"margbsxn", K::Value, W::MarginBottom, 1440},
    {"margl", K::Value, W::MarginLeft, 1800},
    {"marglsxn", K::Value, W::MarginLeft, 1800},
    {"margr", K::Value, W::MarginRight, 1800},
    {"margrsxn", K::Value, W::MarginRight, 1800},
    {"margt", K::Value, W::MarginTop, 1440},
    {"margtsxn", K::Value, W::MarginTop, 1440},
    {"nestcell", K::Command, W::NestedCell, 0},
    {"nestrow", K::Command, W::NestedRow, 0},
    {"nesttableprops", K::Destination, W::SkippedDestination, 0},
    {"nonesttables", K::Destination, W::SkippedDestination, 0},
    {"nonshppict", K::Destination, W::NonShapePicture, 0},
    {"nosupersub", K::Command, W::NoSuperSub, 0},
    {"objclass", K::Destination, W::SkippedDestination, 0},
    {"objdata", K::Destination, W::SkippedDestination, 0},
    {"page", K::Command, W::Page, 0},
    {"pagebb", K::Flag, W::PageBreakBefore, 1},
    {"paperh", K::Value, W::PaperHeight, 15840},
    {"paperw", K::Value, W::PaperWidth, 12240},
    {"par", K::Command, W::Paragraph, 0},
    {"pard", K::Command, W::ParagraphDefault, 0},
    {"pghsxn", K::Value, W::PaperHeight, 15840},
    {"pgwsxn", K::Value, W::PaperWidth, 12240},
    {"pich", K::Value, W::PictureHeight, 0},
    {"pichgoal", K::Value, W::PictureHeightGoal, 0},
    {"picscalex", K::Value, W::PictureScaleX, 100},
    {"picscaley", K::Value, W::PictureScaleY, 100},
    {"pict", K::Destination, W::Picture, 0},
    {"picw", K::Value, W::PictureWidth, 0},
    {"picwgoal", K::Value, W::PictureWidthGoal, 0},
    {"plain", K::Command, W::Plain, 0},
    {"pn", K::Destination, W::SkippedDestination, 0},
    {"pngblip", K::Command, W::PicturePng, 0},
    {"pntext", K::Destination, W::ListText, 0},
    {"pntxta", K::Destination, W::SkippedDestination, 0},
    {"pntxtb", K::Destination, W::SkippedDestination, 0},
    {"qc", K::Command, W::AlignCenter, 0},
    {"qj", K::Command, W::AlignJustify, 0},
    {"ql", K::Command, W::AlignLeft, 0},
    {"qmspace", K::Symbol, W::Unicode, 0x2005},
    {"qr", K::Command, W::AlignRight, 0},
    {"rdblquote", K::Symbol, W::Unicode, 0x201D},
    {"red", K::Value, W::Red, 0},
    {"revtbl", K::Destination, W::SkippedDestination, 0},
    {"ri", K::Value, W::RightIndent, 0},
    {"rin", K::Value, W::RightIndent, 0},
    {"row", K::Command, W::Row, 0},
    {"rquote", K::Symbol, W::Unicode, 0x2019},
    {"rtf", K::Value, W::Rtf, 1},
    {"sa", K::Value, W::SpaceAfter, 0},
    {"sb", K::Value, W::SpaceBefore, 0},
    {"sect", K::Command, W::Section, 0},
    {"shppict", K::Destination, W::ShapePicture, 0},
    {"strike", K::Flag, W::Strike, 1},
    {"striked", K::Flag, W::Strike, 1},
    {"stylesheet", K::Destination, W::SkippedDestination, 0},
    {"sub", K::Command, W::Subscript, 0},
    {"super", K::Command, W::Superscript, 0},
    {"tab", K::Command, W::Tab, 0},
    {"tb", K::Value, W::TabBar, 0},
    {"tc", K::Destination, W::SkippedDestination, 0},
    {"template", K::Destination, W::SkippedDestination, 0},
    {"tqc", K::Command, W::TabCenter, 0},
    {"tqdec", K::Command, W::TabDecimal, 0},
    {"tqr", K::Command, W::TabRight, 0},
    {"trowd", K::Command, W::RowDefault, 0},
    {"tx", K::Value, W::TabPosition, 0},
    {"txe", K::Destination, W::SkippedDestination, 0},
    {"u", K::Value, W::Unicode, 0},
    {"uc", K::Value, W::UnicodeSkip, 1},
    {"ul", K::Flag, W::Underline, 1},
    {"uld", K::Flag, W::Underline, 1},
    {"uldash", K::Flag, W::Underline, 1},
    {"uldb", K::Flag, W::Underline, 1},
    {"ulnone", K::Command, W::UnderlineNone, 0},
    {"ulth", K::Flag, W::Underline, 1},
    {"ulw", K::Flag, W::Underline, 1},
    {"ulwave", K::Flag, W::Underline, 1},
    {"wbitmap", K::Command, W::PictureBitmap, 0},
    {"wmetafile", K::Command, W::PictureWmf, 0},
    {"xe", K::Destination, W::SkippedDestination, 0},
};

// Compares each name with the one before it. Neighbours are enough, because string order is
// transitive: if every pair is in order, so is the whole table. Being constexpr, it can run inside
// the static_assert below and costs nothing at run time.
constexpr bool isSorted()
{
    // Starts at 1 so that i - 1 is a valid index from the first step.
    for (std::size_t i = 1; i < std::size(kWords); ++i) {
        // The test is strict, so a name entered twice fails as well as one out of place; with
        // duplicates the search would find the first and the second would be dead. Names compare
        // character by character and a prefix comes before its longer forms: fi, field, filetbl,
        // then fldinst, since 'i' is less than 'l'.
        if (!(kWords[i - 1].name < kWords[i].name))
            return false;
    }
    return true;
}
// A new word has to go in at its sorted place or the build stops here. Without this check a
// misplaced entry would compile, and the binary search could then miss it or its neighbours, so
// that words in the table would look unknown.
static_assert(isSorted(), "the control word table must stay sorted by name");

} // namespace

// The match is exact and case-sensitive, so the name has to come without its backslash or number:
// b is found, b0 is not. The pointer returned leads into the constant table, so it stays valid for
// the whole run and the caller must not free it.
const ControlWord *findControlWord(std::string_view name)
{
    const auto *end = std::end(kWords);
    // Finds the first entry whose name is not less than the key, in about eight comparisons for a
    // table of this size. The lambda takes an entry on the left and a bare name on the right, so
    // no ControlWord has to be built for the key.
    const auto *it = std::lower_bound(std::begin(kWords), end, name,
                                      [](const ControlWord &entry, std::string_view key) { return entry.name < key; });
    // The search gives a position even when the name is absent, so both tests are needed. For foot
    // it stops at footer, which differs, and the result is nullptr; for a name after xe, such as
    // zz, it gives end, which must not be dereferenced, hence the order of the tests. An empty
    // name stops at the first entry and also gives nullptr.
    return it != end && it->name == name ? it : nullptr;
}

} // namespace rtf
