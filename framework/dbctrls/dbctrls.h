// The data-aware controls: the standard controls, each joined to one field of a dataset through a
// field data link (framework/data). Each shows its field (the display text, or the edit text while
// it can be edited), starts editing the record on a user's change, puts the field's value back on
// Esc, and writes its value into the record when the focus leaves it. When that write fails the
// focus stays on the control and the error is shown once. Each answers CM_GETDATALINK with its
// link, and is read-only while its field, its dataset or its ReadOnly property says so.
#pragma once

#include "framework/dbctrls/db_check_box.h"
#include "framework/dbctrls/db_combo_box.h"
#include "framework/dbctrls/db_edit.h"
#include "framework/dbctrls/db_grid.h"
#include "framework/dbctrls/db_grid_inplace_edit.h"
#include "framework/dbctrls/db_image.h"
#include "framework/dbctrls/db_list_box.h"
#include "framework/dbctrls/db_lookup.h"
#include "framework/dbctrls/db_memo.h"
#include "framework/dbctrls/db_navigator.h"
#include "framework/dbctrls/db_radio_group.h"
#include "framework/dbctrls/db_text.h"
