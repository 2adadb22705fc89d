// The enumerations, event types and alignment tables that the whole library shares. Member order
// is the stored ordinal.
#pragma once

#include "framework/controls/control.h"
#include "framework/core/events.h"
#include "framework/core/properties.h"
#include "framework/core/types.h"
#include "framework/stdctrls/check_box.h"

#include <array>

namespace vantic {

FW_ENUM(TxkGridColType, fw::Byte,
        {
            ctStandard,
            ctCheckBox,
            ctPickList,
            ctLookup,
            ctGraphic,
            ctMemo,
        })

// The check-box state is the framework's enumeration; the library spells its first member cbUnChecked.
using fw::cbChecked;
using fw::cbGrayed;
using fw::cbUnChecked;
using fw::TCheckBoxState;

// The three-dimensional look of a caption.
FW_ENUM(TTextStyle, fw::Byte,
        {
            tsRaised,   // light copy up-left, dark copy down-right
            tsRecessed, // dark copy up-left, light copy down-right
            tsShadow,   // one dark copy down-right
            tsNormal,   // no copies
        })

// Face style of xkDrawButtonFace.
FW_ENUM(TxkButtonStyle, fw::Byte,
        {
            bsWin32,
            bsWin16,
        })

// How a picture is placed in a cell or image area.
FW_ENUM(TxkDrawStyle, fw::Byte,
        {
            dsNone,
            dsCenter,
            dsStretch,
        })

// Type of the design-time About entry every component carries.
FW_ENUM(TxkAboutInfo, fw::Byte,
        {
            aiVEVavadaComponents,
        })

// The nine caption positions of the panels.
FW_ENUM(TxkPanelTextAlignment, fw::Byte,
        {
            ptaUpperLeft,
            ptaUpperCenter,
            ptaUpperRight,
            ptaLeftJustify,
            ptaCenter,
            ptaRightJustify,
            ptaLowerLeft,
            ptaLowerCenter,
            ptaLowerRight,
        })

// Events of the run-time move and resize; Sender is the control itself.
using TComponentDragEvent = fw::TNotifyEvent;
using TComponentResizeEvent = fw::TNotifyEvent;

// Text-drawing (DT_) and text-output (TA_) alignment flags, indexed by fw::TAlignment.
inline constexpr std::array<fw::Word, 3> DrawTextAlignments = {0, 2, 1};
inline constexpr std::array<fw::Word, 3> SetTextAlignments = {0, 2, 6};

} // namespace vantic
