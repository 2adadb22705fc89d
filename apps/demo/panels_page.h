// The demo's page of panels and three-dimensional text: the nine caption positions, the four
// text styles, disabled panels, labels rotated by 0, 45, 90, 180 and 270 degrees, and a
// data-aware panel and label on a small sample table.
#pragma once

#include "framework/forms/form.h"

namespace demo {

// The page, owned by Owner; its sample table lives in a scratch directory.
fw::TForm* CreatePanelsPage(fw::TComponent* Owner);

} // namespace demo
