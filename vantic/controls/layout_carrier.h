// TxkLayoutCarrier<Base>: a framework control with the run-time move, resize and INI mechanism
// routed through it: the mouse handlers, Loaded (the auto-load) and Destroy (the auto-save). The
// windowed controls of the library derive from it instead of forwarding the handlers themselves,
// and publish the mechanism with PublishLayout (which any carrier may use).
#pragma once

#include "framework/core/properties.h"
#include "vantic/base/runtime_layout.h"
#include "vantic/foundation/types.h"

namespace vantic {

template <class Base> class TxkLayoutCarrier : public Base, public TxkRunTimeLayout {
public:
    void Destroy() override {
        LayoutDestroying();
        Base::Destroy();
    }

    TxkAboutInfo About() const { return FAbout; }
    void SetAbout(TxkAboutInfo Value) { FAbout = Value; }

protected:
    // Resizing and SizeChanged are the carrier's own events (either may be nullptr).
    TxkLayoutCarrier(fw::TComponent* AOwner, const TxkLayoutOptions& Options, fw::TNotifyEvent* Resizing,
                     fw::TNotifyEvent* SizeChanged)
        : Base(AOwner), TxkRunTimeLayout(*this, Options, Resizing, SizeChanged) {}
    ~TxkLayoutCarrier() override = default;

    void Loaded() override {
        Base::Loaded();
        LayoutLoaded();
    }
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override {
        LayoutMouseDown(X, Y, [&] { Base::MouseDown(Button, Shift, X, Y); });
    }
    void MouseMove(fw::TShiftState Shift, int X, int Y) override {
        LayoutMouseMove(X, Y, [&] { Base::MouseMove(Shift, X, Y); });
    }
    void MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override {
        LayoutMouseUp([&] { Base::MouseUp(Button, Shift, X, Y); });
    }

private:
    TxkAboutInfo FAbout = aiVEVavadaComponents;
};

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

// The mechanism and its resize events as the copies on framework controls publish them: OnResize while
// resizing, OnSizeChanged after.
template <class C> void PublishWindowedLayout(fw::TPublisher<C>& P) {
    PublishLayout(P);
    P.Event("OnResize", &fw::TControl::OnResize);
    P.Event("OnSizeChanged", &C::OnSizeChanged);
}

} // namespace vantic
