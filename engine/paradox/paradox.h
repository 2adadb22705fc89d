// The Paradox table kind: .db tables with .mb blob files and the .px primary index. Reads file
// versions 3 to 12 (Paradox 3.0 to 7) with every field type; writes new tables at the lowest level
// that holds their fields. Keyed tables stay in key order (the primary key is the first n fields)
// and their .px is rewritten with every change, so other tools accept the table; records are
// numbered by sequence number in key order. Changes are journalled and crash-safe; Empty and Pack
// build new files and rename them into place and need an exclusive open.
#pragma once

#include "engine/driver.h"

namespace engine::paradox {

TDriverKind& ParadoxDriverKind();

} // namespace engine::paradox
