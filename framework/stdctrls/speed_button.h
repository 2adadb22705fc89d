// TSpeedButton: a button without a window, with a glyph and a caption. A press draws it down
// while the mouse is captured and over it; the click comes on the release over it. With a
// GroupIndex it stays down when clicked (Down), and pushing one button of a group up lets the
// others of the same parent and group go; AllowAllUp lets a click raise the last one. A flat
// button shows its edge only while the mouse is over it or it is down.
#pragma once

#include "framework/controls/custom_controls.h"
#include "framework/stdctrls/button_glyph.h"

namespace fw {

class TSpeedButton : public TGraphicControl {
    FW_CLASS(TSpeedButton, TGraphicControl)

public:
    explicit TSpeedButton(TComponent* AOwner);

    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    TBitmap* Glyph() const { return FGlyph.Glyph(); }
    void SetGlyph(TBitmap* Value) { FGlyph.SetGlyph(Value); }
    TNumGlyphs NumGlyphs() const { return FGlyph.NumGlyphs(); }
    void SetNumGlyphs(TNumGlyphs Value);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    // How the button is drawn now: bsDown while pressed by the mouse, bsExclusive while Down.
    TButtonState State() const { return FState; }
    // The mouse is over the button (a flat button shows its edge).
    bool MouseInControl() const { return FMouseInControl; }

    using TGraphicControl::Click;

    static void Published(TPublisher<TSpeedButton>& P);

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Dispatch(TMessage& Message) override;
    void CMMouseEnter(TMessage& Message) override;
    void CMMouseLeave(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;

private:
    void SetState(TButtonState Value);
    // Tells the buttons of the same group that this one went down.
    void UpdateExclusive();
    void CMButtonPressed(TMessage& Message);
    void CMDialogChar(TMessage& Message);
    void CancelPress();

    TButtonGlyph FGlyph;
    TButtonState FState = bsUp;
    bool FAllowAllUp = false;
    bool FDown = false;
    bool FFlat = false;
    bool FDragging = false;
    bool FMouseInControl = false;
    int FGroupIndex = 0;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
};

} // namespace fw
