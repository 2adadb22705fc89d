// The enhanced grid: the data grid with typed columns (standard, check box, pick list, lookup,
// graphic, memo), each painted and edited by its kind, a column layout streamed with the form and
// kept in an INI file, and a scroll thumb that stands for the record's place in the table.
#pragma once

#include "vantic/grid/brimex_calls.h"
#include "vantic/grid/column_kinds.h"
#include "vantic/grid/db_grid.h"
#include "vantic/grid/grid_editors.h"
#include "vantic/grid/meta_grid.h"
#include "vantic/grid/vantic_column.h"
