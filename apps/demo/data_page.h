// The demo's data page: the sample parts table in a data grid with a navigator above it and a
// record's description, vendor and notes in data-aware edits below, all on one data source.
// Browsing, editing, inserting, deleting and posting work with the mouse and the keyboard, and
// what is posted stays in the table for the next run.
#pragma once

#include "framework/forms/form.h"

#include <string>

namespace demo {

// The page, owned by Owner, over the parts table of Directory (written there when missing).
fw::TForm* CreateDataPage(fw::TComponent* Owner, const std::string& Directory);

} // namespace demo
