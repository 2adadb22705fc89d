// The orders of a work area's table: the engine's indexes of the table, numbered from 1 as the
// engine lists them (0 is natural record order), and the calls that need the table to themselves
// (adding an order, packing), which close the work area's cursor, work on the table alone and open
// it again in the same work area under the same alias, filter and order.
#pragma once

#include "plugins/jnv/work_areas.h"

#include <string>
#include <vector>

namespace jnv {

std::vector<engine::IDXDesc> Orders(const TWorkArea& Area);
int CurrentOrder(const TWorkArea& Area);
// The key expression of the current order (field names joined by + for a field index); "" in
// natural order.
std::string CurrentOrderKey(const TWorkArea& Area);
// Staying on the current record; DBIERR_OBJNOTFOUND (nothing changed) for a number it lacks.
engine::DBIResult SwitchOrder(TWorkArea& Area, int Order);

// Builds an order over Key named Tag and makes it current; false with the reason when the key
// does not compile, the tag is in use or the engine fails (the table then has no such order).
bool AddOrder(TWorkArea& Area, const std::string& Tag, const std::string& Key, bool Descending,
              std::string& Problem);
engine::DBIResult Pack(TWorkArea& Area);

} // namespace jnv
