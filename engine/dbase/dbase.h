// The dBASE table kind: .dbf tables with .dbt (dBASE III and IV block formats) or FoxPro .fpt memo
// files. Reads every version the format notes list (dBASE III, IV, 5, 7, FoxPro, Visual FoxPro);
// writes versions 0x03 (no memo), 0x83 (text memos, dBASE III .dbt) and 0x8B (binary or picture
// memos, dBASE IV .dbt). Text is converted between the table's code page (its language-driver byte,
// or the open's override) and UTF-8. A table whose header announces a production .mdx opens
// read-only, since the engine does not maintain that index format.
#pragma once

#include "engine/driver.h"

namespace engine::dbase {

TDriverKind& DBaseDriverKind();

} // namespace engine::dbase
