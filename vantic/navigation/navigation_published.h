// What the navigation components publish of the run-time layout mechanism and of the panel: the
// move and resize, avoidance and the INI file, and (for the state and position displays) the
// framework panel's set with the caption's look.
#pragma once

#include "framework/stdctrls/panel.h"
#include "framework/stdctrls/published_controls.h"
#include "vantic/base/panel.h"

namespace vantic {

template <class C> void PublishMoveAndResize(fw::TPublisher<C>& P) {
    P.Bool("AllowDrag", &C::AllowDrag, &C::SetAllowDrag, false);
    P.Bool("AllowResize", &C::AllowResize, &C::SetAllowResize, false);
    P.Bool("AlwaysOnTopDuringDrag", &C::AlwaysOnTopDuringDrag, &C::SetAlwaysOnTopDuringDrag, true);
    P.Event("OnComponentDragging", &C::OnComponentDragging);
    P.Event("OnComponentPositionChanged", &C::OnComponentPositionChanged);
    P.Event("OnSizeChanged", &C::OnSizeChanged);
}

template <class C> void PublishAvoidanceAndIni(fw::TPublisher<C>& P) {
    P.Bool("Avoidance", &C::Avoidance, &C::SetAvoidance, false);
    P.Bool("IniAutoLoad", &C::GetIniAutoLoad, &C::SetIniAutoLoad, false);
    P.Bool("IniAutoSave", &C::GetIniAutoSave, &C::SetIniAutoSave, false);
    P.String("IniFileName", &C::GetIniFileName, &C::SetIniFileName, "");
}

// The state and position displays: no avoidance, no INI file; a lowered inner bevel and a
// recessed caption unless told otherwise.
template <class C> void PublishDisplay(fw::TPublisher<C>& P) {
    fw::PublishWinControl(P, fw::clBtnFace, false);
    fw::PublishDragEvents(P);
    P.Enum("BevelInner", &fw::TCustomPanel::BevelInner, &fw::TCustomPanel::SetBevelInner, fw::bvLowered);
    P.Enum("BevelOuter", &fw::TCustomPanel::BevelOuter, &fw::TCustomPanel::SetBevelOuter, fw::bvRaised);
    P.Int("BevelWidth", &fw::TCustomPanel::BevelWidth, &fw::TCustomPanel::SetBevelWidth, 1);
    P.Int("BorderWidth", &fw::TCustomPanel::BorderWidth, &fw::TCustomPanel::SetBorderWidth, 0);
    P.Enum("BorderStyle", &fw::TCustomPanel::BorderStyle, &fw::TCustomPanel::SetBorderStyle, fw::bsNone);
    P.Event("OnResize", &fw::TControl::OnResize);
    P.Enum("Alignment", &C::Alignment, &C::SetAlignment, ptaCenter).AlwaysStored();
    P.Enum("TextStyle", &C::TextStyle, &C::SetTextStyle, tsRecessed);
    P.Color("HighlightColor", &C::HighlightColor, &C::SetHighlightColor, fw::clBtnHighlight);
    P.Color("ShadowColor", &C::ShadowColor, &C::SetShadowColor, fw::clBtnShadow);
    P.Int("TextOffset", &C::TextOffset, &C::SetTextOffset, 1);
    PublishMoveAndResize(P);
}

} // namespace vantic
