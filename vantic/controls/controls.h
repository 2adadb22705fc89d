// The library's data-aware controls and the plain controls they are built from: so far the spin
// button, the integer spin edit and the spin edit on a numeric field. Their published classes are
// registered for form streaming at start-up.
#pragma once

#include "vantic/controls/db_spin_edit.h"
#include "vantic/controls/spin_button.h"
#include "vantic/controls/spin_edit.h"
