// The demo's navigation page: the parts table twice, as a dBASE table and as a Paradox copy of it,
// each under a navigator with all seventeen buttons, with the state and position displays, a spin
// edit on the stock on hand and a meta grid (a grid with its own navigator and status bar). Pack,
// zap and duplication work on the real files, so the page works on copies kept in their own folder.
#pragma once

#include "framework/forms/form.h"

#include <string>

namespace demo {

// The page, owned by Owner, over copies of the parts table in Directory (made when missing).
fw::TForm* CreateNavigationPage(fw::TComponent* Owner, const std::string& Directory);

} // namespace demo
