// TxkLayoutCarrier<Base>: a framework control with the run-time move, resize and INI mechanism
// routed through it: the mouse handlers, Loaded (the auto-load) and Destroy (the auto-save). The
// windowed controls of the library derive from it instead of forwarding the handlers themselves,
// and publish the mechanism with PublishLayout (vantic/base/layout_publishing.h).
#pragma once

#include "framework/core/properties.h"
#include "vantic/base/layout_publishing.h"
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

} // namespace vantic
