// The library's data-aware controls and the plain controls they are built from: check box, combo
// and list box, memo and rich edit, lookup list and combo, radio group, spin button and spin edits,
// spin image and image. Their published classes are registered for form streaming at start-up.
#pragma once

#include "vantic/controls/db_check_box.h"
#include "vantic/controls/db_combo_box.h"
#include "vantic/controls/db_image.h"
#include "vantic/controls/db_lookup.h"
#include "vantic/controls/db_memo.h"
#include "vantic/controls/db_radio_group.h"
#include "vantic/controls/db_rich_edit.h"
#include "vantic/controls/db_spin_edit.h"
#include "vantic/controls/db_spin_image.h"
#include "vantic/controls/spin_button.h"
#include "vantic/controls/spin_edit.h"
