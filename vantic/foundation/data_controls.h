// The framework's controls and its data layer, for the library's data-aware controls. Both layers
// declare the framework's TAlignment (the same three members) until it comes from one shared
// header; the data layer's copy is renamed here so both can be included in one unit. Include this
// before any other data header.
#pragma once

#include "framework/controls/control.h"

#define TAlignment TDataLayerAlignment
#define taLeftJustify dataLeftJustify
#define taRightJustify dataRightJustify
#define taCenter dataCenter
#include "framework/data/db_types.h"
#undef TAlignment
#undef taLeftJustify
#undef taRightJustify
#undef taCenter

#include "framework/data/data.h"
