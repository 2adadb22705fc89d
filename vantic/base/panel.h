// TxkCustomPanel: the windowed base of most of the library's components. A framework panel that
// paints its own background, bevels and a single-line caption in one of nine positions with a
// raised, recessed or shadowed look, and carries the run-time move, resize, avoidance and INI
// mechanism (panel family). TxkPanel publishes it.
#pragma once

#include "framework/stdctrls/panel.h"
#include "framework/stdctrls/published_controls.h"
#include "vantic/base/runtime_layout.h"
#include "vantic/foundation/types.h"

namespace vantic {

class TxkCustomPanel : public fw::TCustomPanel, public TxkRunTimeLayout {
    FW_CLASS(TxkCustomPanel, fw::TCustomPanel)

public:
    // The panel family's differences in the run-time mechanism: the defaults.
    static const TxkLayoutOptions LayoutOptions;

    explicit TxkCustomPanel(fw::TComponent* AOwner);
    void Destroy() override;

    TxkPanelTextAlignment Alignment() const { return FAlignment; }
    fw::TColor HighlightColor() const { return FHighlightColor; }
    fw::TColor ShadowColor() const { return FShadowColor; }
    int TextOffset() const { return FTextOffset; }
    TTextStyle TextStyle() const { return FTextStyle; }
    TxkAboutInfo About() const { return FAbout; }
    void SetAbout(TxkAboutInfo Value) { FAbout = Value; }

    virtual void SetAlignment(TxkPanelTextAlignment Value);
    virtual void SetHighlightColor(fw::TColor Value);
    virtual void SetTextOffset(int Value);
    virtual void SetShadowColor(fw::TColor Value);
    virtual void SetTextStyle(TTextStyle Value);

    // Fired at the release that ends a resize by the grip (OnResize follows each step).
    fw::TNotifyEvent OnSizeChanged;

    // The DT_ format of each caption position, without the single-line flag.
    static fw::Word TextFlags(TxkPanelTextAlignment Value);

protected:
    ~TxkCustomPanel() override = default;
    void Loaded() override;
    void Paint() override;
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void MouseMove(fw::TShiftState Shift, int X, int Y) override;
    void MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    // The bevels, the border and the background; answers the rectangle inside them.
    fw::TRect PaintFrame();
    // The caption on R in its three-dimensional look, by the text alignment, on a clear brush.
    void DrawCaptionLayers(const fw::TRect& R);

    // The properties every published panel of the library adds to the framework panel's.
    template <class C> static void PublishPanel(fw::TPublisher<C>& P);
    // What TxkPanel publishes: the framework panel's usual set with the key events, and the above.
    template <class C> static void PublishStandardPanel(fw::TPublisher<C>& P);

private:
    // Draws the caption on R in the canvas font's colour.
    void DrawCaption(fw::TRect R, unsigned Flags);

    TxkPanelTextAlignment FAlignment = ptaCenter;
    fw::TColor FHighlightColor = fw::clBtnHighlight;
    fw::TColor FShadowColor = fw::clBtnShadow;
    int FTextOffset = 1;
    TTextStyle FTextStyle = tsRaised;
    TxkAboutInfo FAbout = aiVEVavadaComponents;
};

class TxkPanel : public TxkCustomPanel {
    FW_CLASS(TxkPanel, TxkCustomPanel)

public:
    using TxkCustomPanel::TxkCustomPanel;
    static void Published(fw::TPublisher<TxkPanel>& P);

protected:
    ~TxkPanel() override = default;
};

template <class C> void TxkCustomPanel::PublishPanel(fw::TPublisher<C>& P) {
    P.Enum("Alignment", &C::Alignment, &C::SetAlignment, ptaCenter).AlwaysStored();
    P.Enum("TextStyle", &C::TextStyle, &C::SetTextStyle, tsRaised);
    P.Color("HighlightColor", &C::HighlightColor, &C::SetHighlightColor, fw::clBtnHighlight);
    P.Color("ShadowColor", &C::ShadowColor, &C::SetShadowColor, fw::clBtnShadow);
    P.Int("TextOffset", &C::TextOffset, &C::SetTextOffset, 1);
    P.Bool("AllowDrag", &C::AllowDrag, &C::SetAllowDrag, false);
    P.Bool("AllowResize", &C::AllowResize, &C::SetAllowResize, false);
    P.Bool("AlwaysOnTopDuringDrag", &C::AlwaysOnTopDuringDrag, &C::SetAlwaysOnTopDuringDrag, true);
    P.Bool("Avoidance", &C::Avoidance, &C::SetAvoidance, false);
    P.Bool("IniAutoLoad", &C::GetIniAutoLoad, &C::SetIniAutoLoad, false);
    P.Bool("IniAutoSave", &C::GetIniAutoSave, &C::SetIniAutoSave, false);
    P.String("IniFileName", &C::GetIniFileName, &C::SetIniFileName, "");
    P.Event("OnComponentDragging", &C::OnComponentDragging);
    P.Event("OnComponentPositionChanged", &C::OnComponentPositionChanged);
    P.Event("OnSizeChanged", &C::OnSizeChanged);
    P.Enum("About", &C::About, &C::SetAbout, aiVEVavadaComponents).NeverStored();
}

template <class C> void TxkCustomPanel::PublishStandardPanel(fw::TPublisher<C>& P) {
    fw::PublishWinControl(P, fw::clBtnFace, false);
    fw::PublishDragEvents(P);
    fw::PublishPanelFrame(P);
    PublishPanel(P);
}

} // namespace vantic
