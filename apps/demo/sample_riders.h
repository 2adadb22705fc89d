// The demo's second sample table: the riders of the workshop's club, each with a membership flag,
// a discipline, a home town, a favourite part (a number of the parts table), a card kind (0 to 4),
// remarks, rich-text notes and a picture. Written into a Paradox table the first time the demo
// needs it; from then on the table is the user's.
#pragma once

#include "framework/data/table.h"

#include <string>

namespace demo {

// The riders table of Directory, opened; written first when missing. The caller frees it.
fw::TTable* OpenRidersTable(const std::string& Directory);

} // namespace demo
