// TCustomPanel/TPanel: a container with a caption, drawn as an outer bevel, a border of the
// panel's colour and an inner bevel, each on the rectangle the previous one left, with a frame
// around them when BorderStyle is bsSingle. Aligned children are placed inside all of that.
#pragma once

#include "framework/controls/custom_controls.h"
#include "framework/stdctrls/published_controls.h"

namespace fw {

FW_ENUM(TBevelCut, Byte,
        {
            bvNone, bvLowered, bvRaised,
            bvSpace, // as wide as a bevel, in the panel's colour
        })
using TPanelBevel = TBevelCut;
using TBevelWidth = int;
using TBorderWidth = int;

class TCustomPanel : public TCustomControl {
    FW_CLASS(TCustomPanel, TCustomControl)

public:
    explicit TCustomPanel(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TPanelBevel BevelInner() const { return FBevelInner; }
    void SetBevelInner(TPanelBevel Value);
    TPanelBevel BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TPanelBevel Value);
    TBevelWidth BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(TBevelWidth Value);
    TBorderWidth BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(TBorderWidth Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    bool Locked() const { return FLocked; }
    void SetLocked(bool Value) { FLocked = Value; }
    // Repaints the whole panel when it is resized.
    bool FullRepaint() const { return FFullRepaint; }
    void SetFullRepaint(bool Value) { FFullRepaint = Value; }

    static void Published(TPublisher<TCustomPanel>& P);

protected:
    void Paint() override;
    void AdjustClientRect(TRect& Rect) override;
    void WMSize(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;
    // The width of the frame BorderStyle draws.
    int BorderFrameWidth() const;

private:
    TAlignment FAlignment = taCenter;
    TPanelBevel FBevelInner = bvNone;
    TPanelBevel FBevelOuter = bvRaised;
    TBevelWidth FBevelWidth = 1;
    TBorderWidth FBorderWidth = 0;
    TBorderStyle FBorderStyle = bsNone;
    bool FLocked = false;
    bool FFullRepaint = true;
};

// The published frame of the panels: bevels, border, caption, lock and the resize event.
template <class C> void PublishPanelFrame(TPublisher<C>& P) {
    P.Enum("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner, bvNone);
    P.Enum("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter, bvRaised);
    P.Int("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth, 1);
    P.Int("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth, 0);
    P.Enum("BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle, bsNone);
    P.String("Caption", &TControl::Caption, &TControl::SetCaption, "");
    P.Bool("Locked", &TCustomPanel::Locked, &TCustomPanel::SetLocked, false);
    P.Event("OnResize", &TControl::OnResize);
}

class TPanel : public TCustomPanel {
    FW_CLASS(TPanel, TCustomPanel)

public:
    using TCustomPanel::TCustomPanel;
    static void Published(TPublisher<TPanel>& P);
};

} // namespace fw
