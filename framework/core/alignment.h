// How a text lines up across its space; shared by the controls and the fields that they show.
#pragma once

#include "framework/core/properties.h"
#include "framework/core/types.h"

namespace fw {

FW_ENUM(TAlignment, Byte,
        {
            taLeftJustify,
            taRightJustify,
            taCenter,
        })

} // namespace fw
