// The library's base controls: the run-time layout mechanism (move with the mouse, resize by the
// corner grip, edge away from the pointer, keep the bounds in an INI file) that almost every
// visible component carries; the panel that most components derive from, painting its caption in
// nine positions with a three-dimensional look; the three-dimensional, rotatable label; and the
// data-aware panel and label that show a field. Their published classes are registered for form
// streaming at start-up.
#pragma once

#include "vantic/base/db_panel.h"
#include "vantic/base/db_text.h"
#include "vantic/base/field_binding.h"
#include "vantic/base/panel.h"
#include "vantic/base/runtime_layout.h"
#include "vantic/base/text.h"
