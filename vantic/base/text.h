// TxkCustomText: a window-less label that draws its caption raised, recessed or with a drop
// shadow, rotates it to any whole angle with a TrueType font (growing to the rotated text's
// bounding box), can centre itself on its parent, and carries the run-time move, resize and INI
// mechanism (text family, with mouse enter and leave events). TxkText publishes it.
#pragma once

#include "framework/stdctrls/label.h"
#include "vantic/base/runtime_layout.h"
#include "vantic/foundation/types.h"

namespace vantic {

class TxkCustomText : public fw::TCustomLabel, public TxkRunTimeLayout {
    FW_CLASS(TxkCustomText, fw::TCustomLabel)

public:
    // The text family's differences in the run-time mechanism.
    static const TxkLayoutOptions LayoutOptions;

    explicit TxkCustomText(fw::TComponent* AOwner);
    void Destroy() override;

    fw::TColor HighlightColor() const { return FHighlightColor; }
    fw::TColor ShadowColor() const { return FShadowColor; }
    int TextOffset() const { return FTextOffset; }
    TTextStyle TextStyle() const { return FTextStyle; }
    // Degrees, counter-clockwise, 0 to 359.
    int Rotation() const { return FRotation; }
    bool CenterOnParent() const { return FCenterOnParent; }
    void SetCenterOnParent(bool Value);
    TxkAboutInfo About() const { return FAbout; }
    void SetAbout(TxkAboutInfo Value) { FAbout = Value; }
    bool AutoSize() { return GetAutoSize(); }

    // Sizing to the text applies only while the text is not rotated; the wish is kept.
    virtual void setAutoSize(bool Value);
    virtual bool GetAutoSize();
    // The framework label's setter, routed through the wish.
    void SetAutoSize(bool Value) override { setAutoSize(Value); }
    virtual bool IsTrueType();
    // A new font handle for the rotated text; the caller owns it.
    virtual fw::HFONT rotateFont();
    // Where the rotated text starts (X, Y) in R; a rotation also sizes the label to the box.
    virtual void CalculateOrigin(fw::TRect R, fw::Word Flags, int& Y, int& X, int TextHeight, int TextWidth);
    virtual void Draw3DText(fw::TRect& R, fw::Word Flags);
    virtual void RedrawLabel();
    virtual void SetHighlightColor(fw::TColor Value);
    // Any value is brought into 0 to 359.
    virtual void SetRotation(int Value);
    virtual void SetShadowColor(fw::TColor Value);
    virtual void SetTextOffset(int Value);
    virtual void SetTextStyle(TTextStyle Value);

    TComponentResizeEvent OnComponentResizing;
    TComponentResizeEvent OnComponentSizeChanged;
    fw::TNotifyEvent OnMouseEnter;
    fw::TNotifyEvent OnMouseLeave;

    // The properties every published text of the library adds to the framework label's.
    template <class C> static void PublishText(fw::TPublisher<C>& P, bool AutoSizeDefault);
    // What TxkText publishes: the framework label's usual set and the above.
    template <class C> static void PublishStandardText(fw::TPublisher<C>& P, bool AutoSizeDefault);

protected:
    ~TxkCustomText() override = default;
    void Loaded() override;
    void Paint() override;
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void MouseMove(fw::TShiftState Shift, int X, int Y) override;
    void MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void CMFontChanged(fw::TMessage& Message) override;
    void CMTextChanged(fw::TMessage& Message) override;
    void CMMouseEnter(fw::TMessage& Message) override;
    void CMMouseLeave(fw::TMessage& Message) override;
    virtual void MouseEnter();
    virtual void MouseLeave();

private:
    // One pass of the text: at R unrotated, at the origin (X, Y) clipped to R when rotated.
    void DrawPass(const std::string& Text, fw::TRect R, int X, int Y, fw::Word Flags, fw::TColor Color);

    bool FAutoSizeWish = true;
    fw::TColor FHighlightColor = fw::clBtnHighlight;
    fw::TColor FShadowColor = fw::clBtnShadow;
    int FRotation = 0;
    int FTextOffset = 1;
    TTextStyle FTextStyle = tsRaised;
    TxkAboutInfo FAbout = aiVEVavadaComponents;
    bool FCenterOnParent = false;
};

class TxkText : public TxkCustomText {
    FW_CLASS(TxkText, TxkCustomText)

public:
    using TxkCustomText::TxkCustomText;
    static void Published(fw::TPublisher<TxkText>& P);

protected:
    ~TxkText() override = default;
};

template <class C> void TxkCustomText::PublishText(fw::TPublisher<C>& P, bool AutoSizeDefault) {
    P.Bool("AutoSize", &C::GetAutoSize, &C::setAutoSize, AutoSizeDefault);
    P.Enum("TextStyle", &C::TextStyle, &C::SetTextStyle, tsRaised);
    P.Color("HighlightColor", &C::HighlightColor, &C::SetHighlightColor, fw::clBtnHighlight);
    P.Color("ShadowColor", &C::ShadowColor, &C::SetShadowColor, fw::clBtnShadow);
    P.Int("TextOffset", &C::TextOffset, &C::SetTextOffset, 1);
    P.Int("Rotation", &C::Rotation, &C::SetRotation, 0);
    P.Bool("AllowDrag", &C::AllowDrag, &C::SetAllowDrag, false);
    P.Bool("AllowResize", &C::AllowResize, &C::SetAllowResize, false);
    P.Bool("AlwaysOnTopDuringDrag", &C::AlwaysOnTopDuringDrag, &C::SetAlwaysOnTopDuringDrag, true);
    P.Bool("IniAutoLoad", &C::GetIniAutoLoad, &C::SetIniAutoLoad, false);
    P.Bool("IniAutoSave", &C::GetIniAutoSave, &C::SetIniAutoSave, false);
    P.String("IniFileName", &C::GetIniFileName, &C::SetIniFileName, "");
    P.Event("OnComponentDragging", &C::OnComponentDragging);
    P.Event("OnComponentPositionChanged", &C::OnComponentPositionChanged);
    P.Event("OnComponentResizing", &C::OnComponentResizing);
    P.Event("OnComponentSizeChanged", &C::OnComponentSizeChanged);
    P.Event("OnMouseEnter", &C::OnMouseEnter);
    P.Event("OnMouseLeave", &C::OnMouseLeave);
    P.Enum("About", &C::About, &C::SetAbout, aiVEVavadaComponents).NeverStored();
}

template <class C> void TxkCustomText::PublishStandardText(fw::TPublisher<C>& P, bool AutoSizeDefault) {
    fw::PublishLabel(P);
    PublishText(P, AutoSizeDefault);
}

} // namespace vantic
