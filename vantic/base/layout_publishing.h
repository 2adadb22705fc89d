// The published properties of the run-time move, resize and INI mechanism, written once for every
// class that carries it: the flags, the INI settings, the drag events and About.
#pragma once

#include "framework/controls/control.h"
#include "framework/core/properties.h"
#include "vantic/foundation/types.h"

namespace vantic {

// How a class publishes the mechanism.
struct TxkLayoutPublishing {
    // The Boolean flags are written whatever their value (AllowDrag only with DragAlwaysStored).
    bool FlagsAlwaysStored = false;
    bool DragAlwaysStored = false;
    bool Avoidance = true;
};

// The mechanism's published properties, the drag events and About.
template <class C> void PublishLayout(fw::TPublisher<C>& P, const TxkLayoutPublishing& How = {}) {
    auto flag = [&](const char* Name, auto Get, auto Set, bool AlwaysStored) {
        auto entry = P.Bool(Name, Get, Set, false);
        if (AlwaysStored) entry.AlwaysStored();
    };
    flag("AllowDrag", &C::AllowDrag, &C::SetAllowDrag, How.DragAlwaysStored);
    flag("AllowResize", &C::AllowResize, &C::SetAllowResize, How.FlagsAlwaysStored);
    P.Bool("AlwaysOnTopDuringDrag", &C::AlwaysOnTopDuringDrag, &C::SetAlwaysOnTopDuringDrag, true);
    if (How.Avoidance) flag("Avoidance", &C::Avoidance, &C::SetAvoidance, How.FlagsAlwaysStored);
    flag("IniAutoLoad", &C::GetIniAutoLoad, &C::SetIniAutoLoad, How.FlagsAlwaysStored);
    flag("IniAutoSave", &C::GetIniAutoSave, &C::SetIniAutoSave, How.FlagsAlwaysStored);
    P.String("IniFileName", &C::GetIniFileName, &C::SetIniFileName, "");
    P.Event("OnComponentDragging", &C::OnComponentDragging);
    P.Event("OnComponentPositionChanged", &C::OnComponentPositionChanged);
    P.Enum("About", &C::About, &C::SetAbout, aiVEVavadaComponents).NeverStored();
}

// The mechanism with its resize events: OnResize while resizing, OnSizeChanged after.
template <class C> void PublishWindowedLayout(fw::TPublisher<C>& P, const TxkLayoutPublishing& How = {}) {
    PublishLayout(P, How);
    P.Event("OnResize", &fw::TControl::OnResize);
    P.Event("OnSizeChanged", &C::OnSizeChanged);
}

} // namespace vantic
