// The library's navigation and status components: the seventeen-button navigator that moves
// through and edits a data source's dataset, and the read-only displays of its state, its current
// record's position and the table's file name. Each reaches its data source through a data link
// of its own and follows the dataset's notices; none writes to the dataset except through the
// navigator's buttons. Their published classes are registered for form streaming at start-up.
#pragma once

#include "vantic/navigation/db_navigator.h"
#include "vantic/navigation/db_record_pos.h"
#include "vantic/navigation/db_state.h"
#include "vantic/navigation/db_status_panel.h"
#include "vantic/navigation/nav_edit_dialog.h"
#include "vantic/navigation/visible_buttons.h"
