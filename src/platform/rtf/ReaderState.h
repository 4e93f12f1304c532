#pragma once
// The state an RTF group carries: character and paragraph properties, the
// \uc count and the destination its text goes to.
#include <array>

namespace rtf {

enum class Destination {
    Body,             // text of the document (also list labels and field results)
    Skip,             // read and thrown away
    FontTable,
    ColorTable,
    Picture,
    InsidePicture,    // a group inside \pict: only \picprop is read there
    PictureProperties, // \picprop: shape properties of a picture
    FieldInstruction, // collected for the hyperlink target or linked picture
    LinkedPictureResult, // the result of a linked picture's field: its \pict gives the size
    Shape,            // \shp and \shpgrp
    ShapeInstruction, // \shpinst: the shape's position and properties
    ShapeProperty,    // \sp
    ShapePropertyName,  // \sn
    ShapePropertyValue, // \sv
    Object,           // \object
    ObjectClass,      // \objclass
    ObjectData,       // \objdata, and our own \quilloraobj inside a shape
};

// Plain integers only, so that two states compare field by field cheaply: the
// reader compares them before every piece of text to decide where a run ends.
struct CharState {
    int font = -1;        // \f index; -1 until resolved against \deff
    bool glyph = false;   // the font holds glyph codes of a Tamil font
    int codePage = 0;     // 0: the document's \ansicpg
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int vertical = 0;     // 1 superscript, -1 subscript
    int foreground = 0;   // colour table index; 0 is automatic
    int background = 0;
    int link = -1;        // index into the reader's hyperlink targets

    bool operator==(const CharState &o) const
    {
        return font == o.font && glyph == o.glyph && codePage == o.codePage && halfPoints == o.halfPoints
            && bold == o.bold && italic == o.italic && underline == o.underline && strike == o.strike
            && vertical == o.vertical && foreground == o.foreground && background == o.background
            && link == o.link;
    }
    bool operator!=(const CharState &o) const { return !(*this == o); }
};

enum class TabKind { Left, Right, Center, Decimal };

struct TabStop {
    int position = 0; // twips
    TabKind kind = TabKind::Left;
};

struct ParaState {
    static constexpr int kMaxTabs = 32;

    int alignment = 0; // 0 left, 1 right, 2 centre, 3 justify
    int leftIndent = 0, rightIndent = 0, firstIndent = 0, spaceBefore = 0, spaceAfter = 0; // twips
    int lineSpacing = 0;       // \sl: 0 single; with \slmult1 in 240ths of a line, else twips (negative: exactly)
    bool lineMultiple = false; // \slmult1
    bool keepTogether = false; // \keep
    bool pageBreakBefore = false;
    bool inTable = false;
    int nesting = 0; // \itap
    TabKind nextTabKind = TabKind::Left;
    int tabCount = 0;
    std::array<TabStop, kMaxTabs> tabs{};

    void addTab(int position)
    {
        if (tabCount < kMaxTabs)
            tabs[tabCount++] = TabStop{position, nextTabKind};
        nextTabKind = TabKind::Left;
    }
};

struct GroupState {
    CharState chars;
    ParaState para;
    int unicodeSkip = 1; // \uc
    Destination destination = Destination::Body;
    bool starred = false; // \* seen, waiting for the destination's word
    bool skipFieldResult = false; // the field's result stands for something read already
};

} // namespace rtf
