// Record editing: data-aware edits, edits that carry a three-dimensional label beside or above
// them wherever they move, a scroll box that generates one labelled edit per visible field of a
// dataset, and a dialog that shows such an editor between a navigator and a status bar.
#pragma once

#include "vantic/records/db_edit.h"
#include "vantic/records/edit_dialog.h"
#include "vantic/records/label_edit.h"
#include "vantic/records/record_edit.h"
#include "vantic/records/record_edit_form.h"
