// The small types the grids share: cell coordinates and rectangles, the options, the mouse states
// and the draw state a cell is painted with.
#pragma once

#include "framework/core/exceptions.h"
#include "framework/core/properties.h"
#include "framework/core/set.h"
#include "framework/stdctrls/scroll_bar_part.h" // TScrollStyle, TScrollBarPart

#include <algorithm>
#include <vector>

namespace fw {

FW_DECLARE_EXCEPTION(EInvalidGridOperation, Exception);

struct TGridCoord {
    int X = 0;
    int Y = 0;
    bool operator==(const TGridCoord&) const = default;
};

// A block of cells, both corners included.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TGridRect&) const = default;
    bool Contains(int ACol, int ARow) const {
        return ACol >= Left && ACol <= Right && ARow >= Top && ARow <= Bottom;
    }
};

// The rectangle spanned by two corners in either order.
inline TGridRect GridRect(TGridCoord A, TGridCoord B) {
    return {std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)};
}

// Moves the entry at From to To, shifting those between (columns, rows and their sizes move so).
template <class T> void MoveGridEntry(std::vector<T>& Items, int From, int To) {
    const auto f = Items.begin() + From;
    const auto t = Items.begin() + To;
    if (From < To)
        std::rotate(f, f + 1, t + 1);
    else
        std::rotate(t, f, f + 1);
}

FW_ENUM(TGridOption, Byte,
        {
            goFixedVertLine,     // vertical lines between fixed cells
            goFixedHorzLine,     // horizontal lines between fixed cells
            goVertLine,          // vertical lines between data cells
            goHorzLine,          // horizontal lines between data cells
            goRangeSelect,       // Shift and dragging select a block
            goDrawFocusSelected, // the focused cell is highlighted like the rest of the selection
            goRowSizing,         // row heights change by dragging a line in the fixed columns
            goColSizing,         // column widths change by dragging a line in the fixed rows
            goRowMoving,         // rows move by dragging their fixed cell
            goColMoving,         // columns move by dragging their fixed cell
            goEditing,           // cells are edited in place
            goTabs,              // Tab and Shift+Tab move between cells
            goRowSelect,         // whole rows are selected
            goAlwaysShowEditor,  // the editor is shown without Enter or F2
            goThumbTracking,     // the grid follows the scroll thumb while it is dragged
        })
using TGridOptions = TSet<TGridOption>;

// What the left button is doing since it went down on the grid.
enum TGridState : Byte {
    gsNormal,
    gsSelecting,
    gsRowSizing,
    gsColSizing,
    gsRowMoving,
    gsColMoving,
};

enum TGridDrawStateMember : Byte {
    gdSelected,
    gdFocused,
    gdFixed,
};
using TGridDrawState = TSet<TGridDrawStateMember>;

} // namespace fw
