/*
 * Holds the captions, shortcuts and starting states of the menu bar, its submenus and the document
 * pop-up as constant tables, and hands them out through three functions. A row flagged Sub gives a
 * menu name in its fifth field, and the MenuDefinition with that name stands in the array that
 * submenus() returns. The pop-up's own submenus are found in that same array.
 */
#include "shell/MenuTable.h"

#include <iterator>

namespace shell {
namespace {
using R = MenuRow;
// Flags combine with |, so Sub | Sep is 8 | 4 = 12. The result is an int, and it may initialise
// the one-byte flags field in braces only because it is a constant that fits.
constexpr auto Sep = R::SeparatorAfter;
constexpr auto Chk = R::Checkable;
// Already contains the Checkable bit, so a row with On needs no Chk beside it: On | Sep is 3 | 4 =
// 7.
constexpr auto On = R::Checked;
constexpr auto Sub = R::Submenu;

// The separator belongs to the row above it, so moving or deleting a row with Sep takes the
// dividing line along.
constexpr MenuRow kFile[] = {
    {"mnuFileNew", "&New", "Ctrl+N", R::None},
    {"mnuFileOpen", "&Open...", "Ctrl+O", Sep},
    {"mnuFileSave", "&Save...", "Ctrl+S", R::None},
    {"mnuFileSaveAs", "Save &As...", "", R::None},
    {"mnuFileSaveUnicode", "Save As Un&icode...", "", Sep},
    {"mnuPrintSetup", "Print Se&tup...", "", R::None},
    {"mnuFilePrint", "&Print...", "Ctrl+P", R::None},
    {"mnuFileExportPdf", "&Export as PDF...", "", R::None},
    {"mnuPageSet", "Page Set&up...", "", Sep},
    {"mnuFileBar4", "&Recent Files", "", Sub | Sep, "mnuFileBar4"},
    {"mnuFileExit", "E&xit", "Ctrl+Q", R::None},
};
// The captions are empty because recent paths are known only at run time; RecentFiles reads them
// from the settings store. The numbers in the names count from 0, as its keys do.
constexpr MenuRow kRecent[] = {
    {"MnuFilemru(0)", "", "", R::None},
    {"MnuFilemru(1)", "", "", R::None},
    {"MnuFilemru(2)", "", "", R::None},
    {"MnuFilemru(3)", "", "", R::None},
};
// In Qt menu text a single & marks the access key and && shows one ampersand, so "Find &&
// &Replace..." reads "Find & Replace..." with R as its key.
constexpr MenuRow kEdit[] = {
    // The text control takes these chords itself; the menu shows them.
    {"mnuUndo", "&Undo Last Action", "Ctrl+Z", R::None},
    {"mnuEditRedo", "&Redo", "Ctrl+Y", Sep},
    {"mnuEditCut", "Cu&t", "Ctrl+X", R::None},
    {"mnuEditCopy", "&Copy", "Ctrl+C", R::None},
    {"mnuEditPaste", "&Paste", "Ctrl+V", R::None},
    {"mnuEditPasteUnicode", "Paste as &Unicode", "", R::None},
    {"mnuEditSelect", "&Select All", "Ctrl+A", R::None},
    {"mnuEditClear", "C&lear Selection", "Ctrl+D", Sep},
    {"mnuFind", "&Find...", "Ctrl+F", R::None},
    {"mnuEditFind", "Find && &Replace...", "Ctrl+H", Sep},
    {"mnuEditSpell", "Chec&k Spelling As You Type", "", Chk},
};
constexpr MenuRow kView[] = {
    {"mnuViewToolB", "&ToolBars", "", On},
    {"mnuViewLangBar", "&Languages Bar", "", On},
    {"mnuViewStatus", "&Status Bar", "", On | Sep},
    {"mnuViewKeyB", "Romanised &Keyboard Layout...", "", Sep},
    {"mnuViewZoom", "&Zoom Level", "", Sub | Sep, "mnuViewZoom"},
    {"mnuViewPView", "&Page View", "", Sub, "mnuViewPView"},
};
// These captions can't go to zoomForChoice as they stand, because the ampersand breaks its
// matching: "1&00 %" would give 1 and "&Fit Width" would give -1. With the ampersand removed they
// give 100 and the fitted width.
constexpr MenuRow kZoom[] = {
    {"mnuZoomTen", "&10 %", "", Chk},
    {"mnuZoomTwo5", "&25 %", "", Chk},
    {"mnuZoomFifty", "&50 %", "", Chk},
    {"mnuZoomHundred", "1&00 %", "", Chk},
    {"mnuZoom200", "200 %", "", Chk},
    {"mnuZoom400", "&400 %", "", Chk},
    {"mnuZoomFitWidth", "&Fit Width", "", Chk},
    {"mnuZoomFitPage", "Fit &Page", "", Chk},
};
constexpr MenuRow kPageView[] = {
    {"mnuViewEditor", "&Editor (Continuous)", "", Chk},
    {"mnuViewPageView", "&Page View", "", Chk},
};
constexpr MenuRow kInsert[] = {
    {"mnuInsile", "&File...", "", Sep},
    {"mnuInsImage", "&Image As Object...", "F5", R::None},
    {"mnuInsImgChar", "Image As &Character...", "", Sep},
    {"mnuInsObject", "&Object...", "F6", R::None},
    {"mnuInsObjChar", "O&bject As Character...", "", Sep},
    {"mnuInsPBreak", "&Page Break", "", R::None},
};
// One language row starts on and the other off, so changing the starting language means moving the
// mark, not adding a second one.
constexpr MenuRow kLanguages[] = {
    {"mnuLangsTam", "&Tamil", "Ctrl+K", On},
    {"mnuLangsEng", "&English", "Ctrl+E", Chk | Sep},
    {"mnuEditKeyLayout", "Typing &Layout", "", Sub, "mnuEditKeyLayout"},
};
constexpr MenuRow kLayout[] = {
    {"mnuEditLayRem", "&Remington Layout", "F3", Chk},
    {"mnuEditLayRom", "T&ype as you speak", "F4", Chk},
};
constexpr MenuRow kFormat[] = {
    {"mnuFormFonts", "&Fonts...", "", Sep},
    {"mnuFormatImage", "&Image...", "", R::None},
    {"mnuStyle", "Text &Style", "", Sub, "mnuStyle"},
    {"mnuFormAli", "&Alignment", "", Sub | Sep, "mnuFormAli"},
    {"mnuFormCol", "Text &Colour...", "", R::None},
    {"mnuFormTxTBk", "&Text Background Color...", "", Sep},
    {"mnuFormTabs", "&Tabs", "", Sub, "mnuFormTabs"},
    {"mnuPara", "&Paragraph...", "", R::None},
};
constexpr MenuRow kStyle[] = {
    {"mnuFormBol", "&Bold", "Ctrl+B", Chk},
    {"mnuFormIta", "&Italic", "Ctrl+I", Chk},
    {"mnuFormUnd", "&Underline", "Ctrl+U", Chk},
    {"mnuFormStrk", "&Strikethru", "", Chk},
};
// No key chord occurs twice in these tables. Check a new one against every table, since Qt treats
// a shortcut shared by two active actions as ambiguous and triggers neither.
constexpr MenuRow kAlignment[] = {
    {"mnuLAlign", "&Left Align", "Ctrl+R", Chk},
    {"mnuCenAlign", "&Center Align", "Ctrl+W", Chk},
    {"mnuRAlign", "&Right Align", "Ctrl+G", Chk},
    {"mnuJustify", "&Justify", "Ctrl+J", Chk},
};
constexpr MenuRow kTabs[] = {
    {"mnuTabLeft", "&Left Aligned Tab", "", On},
    {"mnuTabRight", "&Right Aligned Tab", "", Chk},
    {"mnuTabDecimal", "&Decimal Tab", "", Chk},
    {"mnuTabCenter", "&Center Aligned Tab", "", Chk},
};
constexpr MenuRow kTable[] = {
    {"mnuTableInsert", "&Insert...", "", R::None},
    {"mnuTableAttri", "&Attributes...", "", R::None},
    {"mnuTableDeLine", "&Delete Lines", "", R::None},
    {"mnuTableGLines", "&Grid Lines", "", On | Sep},
    // Rows, columns and merged cells, which users of tables expect.
    {"mnuTableRowAbove", "Insert Row Abo&ve", "", R::None},
    {"mnuTableRowBelow", "Insert Row &Below", "", R::None},
    {"mnuTableColLeft", "Insert Column &Left", "", R::None},
    {"mnuTableColRight", "Insert Column &Right", "", R::None},
    {"mnuTableDelCols", "Delete &Columns", "", Sep},
    {"mnuTableMerge", "&Merge Cells", "", R::None},
    {"mnuTableSplit", "&Split Cell", "", R::None},
};
constexpr MenuRow kWindow[] = {
    {"mnuWinCascade", "&Cascade", "", R::None},
    {"mnuWinTileH", "Tile &Horizontal", "", R::None},
    {"mnuWinTileV", "Tile &Vertical", "", R::None},
    {"mnuWinArrange", "&Arrange Icons", "", R::None},
};
constexpr MenuRow kHelp[] = {
    {"mnuHelpContents", "&Contents...", "F1", Sep},
    {"mnuHelpAbout", "&About Quillora...", "", R::None},
};
// The pop-up and its submenus leave the shortcut empty. Cut, Copy, Paste and the alignments
// already have their chords in the menu bar's rows, and repeating them here would list the same
// chord twice.
constexpr MenuRow kPopUp[] = {
    {"mnuPopCut", "&Cut", "", R::None},
    {"mnuPopCopy", "C&opy", "", R::None},
    {"mnuPopPaste", "&Paste", "", R::None},
    {"mnuPopDelete", "&Delete", "", Sep},
    {"mnuPopAlign", "&Alignment", "", Sub | Sep, "mnuPopAlign"},
    {"mnuPopTable", "&Table", "", Sub | Sep, "mnuPopTable"},
    {"mnuPopIma", "I&nsert Image", "", R::None},
    {"mnuPopFont", "&Font...", "", Sep},
    {"mnuPopFind", "F&ind...", "", R::None},
    {"mnuPopFindR", "Find && &Replace...", "", R::None},
};
constexpr MenuRow kPopAlign[] = {
    {"mnuPopLAlign", "&Left Align", "", Chk},
    {"mnuPopCAlign", "&Center Align", "", Chk},
    {"mnuPopRAlign", "&Right Align", "", Chk},
    {"mnuPopJustify", "&Justify Text", "", Chk},
};
constexpr MenuRow kPopTable[] = {
    {"mnuPopTabInsert", "&Insert Table", "", R::None},
    {"mnuPopTabDelete", "&Delete Table Line", "", R::None},
    {"mnuPopTabAttri", "&Table Attributes", "", R::None},
    {"mnuPopTabGrid", "&Grid Lines", "", R::None},
};

// Takes the row count from the array itself, so adding a row needs no second edit: kFile has 11
// rows and gets count 11. The argument must be a real array, as std::size does not compile for a
// plain pointer.
#define MENU(name, caption, rows) MenuDefinition{name, caption, rows, int(std::size(rows))}

const MenuDefinition kMenuBar[] = {
    MENU("mnuFile", "&File", kFile),
    MENU("mnuEdit", "&Edit", kEdit),
    MENU("mnuView", "&View", kView),
    MENU("mnuInsert", "&Insert", kInsert),
    MENU("mnuLangs", "&Languages", kLanguages),
    MENU("mnuFormat", "F&ormat", kFormat),
    MENU("mnuTable", "&Table", kTable),
    MENU("mnuWindow", "&Window", kWindow),
    MENU("mnuHelp", "&Help", kHelp),
};
// Each name here must equal the submenu field of the row that opens it, letter for letter; the
// compiler does not check this. The last two entries serve the pop-up, the others the menu bar.
const MenuDefinition kSubmenus[] = {
    MENU("mnuFileBar4", "&Recent Files", kRecent),
    MENU("mnuViewZoom", "&Zoom Level", kZoom),
    MENU("mnuViewPView", "&Page View", kPageView),
    MENU("mnuEditKeyLayout", "Typing &Layout", kLayout),
    MENU("mnuStyle", "Text &Style", kStyle),
    MENU("mnuFormAli", "&Alignment", kAlignment),
    MENU("mnuFormTabs", "&Tabs", kTabs),
    MENU("mnuPopAlign", "&Alignment", kPopAlign),
    MENU("mnuPopTable", "&Table", kPopTable),
};
const MenuDefinition kPopUpMenu = MENU("mnuPopUp", "PopUp", kPopUp);
#undef MENU

} // namespace

// Writes through count unconditionally, so it must point to an int. The array is static: the
// caller must not free it and may keep the pointer while the program runs.
const MenuDefinition *menuBarMenus(int *count)
{
    *count = int(std::size(kMenuBar));
    return kMenuBar;
}

const MenuDefinition *submenus(int *count)
{
    *count = int(std::size(kSubmenus));
    return kSubmenus;
}

// Gives a single definition, so there is no count to return; the number of rows is in its count
// field.
const MenuDefinition &popUpMenu()
{
    return kPopUpMenu;
}

} // namespace shell
