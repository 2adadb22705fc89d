// The demo's grid page: a gear list in the library's typed grid, one column of each kind (text,
// a check box, LEDs, a pick list, a lookup into the vendors table, a picture and a memo), titles
// that order the table when clicked, and a scroll thumb that follows the record's place. The two
// sample tables are written into the per-user directory the first time; edits persist.
#pragma once

#include "framework/forms/form.h"

#include <string>

namespace demo {

// The page, owned by Owner, over the gear and vendor tables of Directory (written when missing).
fw::TForm* CreateGridPage(fw::TComponent* Owner, const std::string& Directory);

} // namespace demo
