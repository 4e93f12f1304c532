#pragma once
// What the reader knows of each control word, in one sorted table.
#include <string_view>

namespace rtf {

enum class WordKind {
    Flag,        // on, or off with parameter 0 (\b, \b0)
    Value,       // takes a number; the default stands in when none is given
    Command,     // acts, ignoring any parameter
    Symbol,      // stands for one character
    Destination, // starts a destination: the rest of its group is read by a handler
};

enum class Word {
    // destinations
    ColorTable, Field, FieldInstruction, FieldResult, FontTable, ListText, NonShapePicture,
    Picture, ShapePicture, SkippedDestination, Object, ObjectClass, ObjectData, ObjectResult,
    OwnObjectData, PictureProperties, Shape, ShapeInstruction, ShapeProperty, ShapePropertyName,
    ShapePropertyValue, ShapeResult,
    // document and section
    AnsiCodePage, DefaultFont, Landscape, MarginBottom, MarginLeft, MarginRight, MarginTop,
    PaperHeight, PaperWidth, Rtf,
    // font and colour tables
    Blue, CodePage, FontCharset, Green, Red,
    // character format
    Background, Bold, Font, FontSize, Foreground, Highlight, Italic, NoSuperSub, Plain, Strike,
    Subscript, Superscript, Underline, UnderlineNone, Unicode, UnicodeSkip,
    // paragraph format
    AlignCenter, AlignJustify, AlignLeft, AlignRight, FirstIndent, InTable, LeftIndent,
    NestingLevel, PageBreakBefore, ParagraphDefault, RightIndent, SpaceAfter, SpaceBefore,
    TabBar, TabCenter, TabDecimal, TabPosition, TabRight, LineSpacing, LineMultiple, KeepTogether,
    // table rows and cells
    RowLeft, RowGap, RowPaddingLeft, RowPaddingTop, RowPaddingRight, RowPaddingBottom,
    RowPaddingUnitLeft, RowPaddingUnitTop, RowPaddingUnitRight, RowPaddingUnitBottom,
    CellBorderLeft, CellBorderTop, CellBorderRight, CellBorderBottom, OtherBorder,
    BorderOn, BorderNone, BorderWidth, BorderColor, CellShading, CellMergeFirst, CellMergeNext,
    CellVerticalFirst, CellVerticalNext,
    // shapes and objects
    ShapeLeft, ShapeTop, ShapeRight, ShapeBottom, ShapeXPage, ShapeXMargin, ShapeXColumn, ShapeXIgnore,
    ShapeYPage, ShapeYMargin, ShapeYParagraph, ShapeYIgnore, ObjectWidth, ObjectHeight,
    // structure
    Cell, CellRight, Line, NestedCell, NestedRow, Page, Paragraph, Row, RowDefault, Section, Tab,
    // pictures
    PictureBitmap, PictureDib, PictureEmf, PictureHeight, PictureHeightGoal, PictureJpeg,
    PicturePng, PictureScaleX, PictureScaleY, PictureWidth, PictureWidthGoal, PictureWmf,
};

struct ControlWord {
    std::string_view name;
    WordKind kind;
    Word word;
    int defaultParameter; // for Value words; for Symbol words the character
};

// The entry for `name`, or nullptr for a word the reader ignores.
const ControlWord *findControlWord(std::string_view name);

} // namespace rtf
