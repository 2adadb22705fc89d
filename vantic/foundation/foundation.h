// The library's foundation: the enumerations, event types and alignment tables every component
// shares, the free helper routines (table kinds, record numbers and counts read from the engine,
// memo display text, value matching, naming, data-source search, directories and table paths,
// the edit height, the button face and the avoidance step) and a growable object list for
// applications. Nothing here keeps state between calls.
#pragma once

#include "vantic/foundation/data_sources.h"
#include "vantic/foundation/helpers.h"
#include "vantic/foundation/jnv_binding.h"
#include "vantic/foundation/memory.h"
#include "vantic/foundation/object_list.h"
#include "vantic/foundation/table_helpers.h"
#include "vantic/foundation/types.h"
