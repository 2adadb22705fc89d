// The demo's page of record editing over a copy of the parts table: a navigator whose edit-dialog
// button opens the record edit dialog beside the page, buttons that open it modal and modeless, a
// generated record editor, a labelled edit, a calendar on the last-ordered date and a row of data
// buttons.
#pragma once

#include "framework/forms/form.h"

#include <string>

namespace demo {

// The page, owned by Owner, over a copy of the parts table in Directory (made when missing).
fw::TForm* CreateRecordsPage(fw::TComponent* Owner, const std::string& Directory);

} // namespace demo
