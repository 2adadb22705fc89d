// The grids layer: self-drawn tables of cells. TCustomGrid lays out, paints and navigates cells
// and hosts the in-place editor; TDrawGrid hands the drawing and the editing to events;
// TStringGrid keeps a string and an object per cell. Everything here is above the back-end
// seam: the grids draw with the canvas and take input as framework messages.
#pragma once

#include "framework/grids/custom_grid.h"
#include "framework/grids/draw_grid.h"
#include "framework/grids/grid_types.h"
#include "framework/grids/inplace_edit.h"
#include "framework/grids/string_grid.h"
