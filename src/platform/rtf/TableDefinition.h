#pragma once
// A table row's definition as RTF gives it before the row's cells: where
// each cell ends, its borders, shading and merging, and the row's padding.
#include <array>
#include <vector>

namespace rtf {

struct BorderSide {
    bool on = false;
    int width = 15; // twips
    int color = 0;  // colour table index; 0 is automatic (black)
};

struct CellDefinition {
    int right = 0; // \cellx, twips from the row's origin
    std::array<BorderSide, 4> borders{}; // by Side: left, top, right, bottom
    int shading = 0; // \clcbpat colour index; 0 none
    bool mergeFirst = false, mergeNext = false;       // \clmgf, \clmrg
    bool verticalFirst = false, verticalNext = false; // \clvmgf, \clvmrg
};

struct RowDefinition {
    // Cells past this many are read as part of the last one.
    static constexpr int kMaxCells = 64;

    std::vector<CellDefinition> cells;
    CellDefinition pending; // the cell whose \cellx is still to come
    int left = 0;           // \trleft
    int gap = -1;           // \trgaph: the space between a cell's edge and its text
    std::array<int, 4> padding{-1, -1, -1, -1}; // \trpadd*, by Side; -1 unset
    std::array<int, 4> paddingUnit{};           // \trpaddf*: 3 means twips, else the padding is not set
    // Which side of the pending cell the next \brdr words describe, or -1.
    int borderTarget = -1;

    void endCell(int right)
    {
        pending.right = right;
        if (int(cells.size()) < kMaxCells)
            cells.push_back(pending);
        pending = CellDefinition();
        borderTarget = -1;
    }
};

} // namespace rtf
