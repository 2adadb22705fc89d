// The demo's page of data-aware controls: the club's riders (a Paradox table of their own, kept in
// the per-user directory beside the parts) shown one record at a time in every kind of control of
// the library: check box and LED, combo and list box, memo, rich text with its style menu, both
// lookups (into the parts table), radio group, spin image and picture. The page is a form file read
// at run time, so each control is loaded as a designed form loads it.
#pragma once

#include "framework/forms/form.h"

#include <string>

namespace demo {

// The page, owned by Owner, over the riders and parts tables of Directory (written there when
// missing).
fw::TForm* CreateControlsPage(fw::TComponent* Owner, const std::string& Directory);

} // namespace demo
