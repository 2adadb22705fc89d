/*
 * Runs a button as a small state machine on its parent's surface. FDown holds the lasting choice,
 * FDragging marks a press under way, and FState is the look derived from them, changed through
 * SetState so that it repaints. Group changes travel as CM_BUTTONPRESSED: UpdateExclusive
 * broadcasts through the parent, and Dispatch passes the message to CMButtonPressed in the
 * receiving buttons. A GroupIndex of 0 takes no part in this.
 */
#include "framework/stdctrls/speed_button.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/graphics/edges.h"

namespace fw {

FW_IMPLEMENT_CLASS(TSpeedButton)

namespace {
const bool Registered = (RegisterClasses({TSpeedButton::StaticClass()}), true);
} // namespace

void TSpeedButton::Published(TPublisher<TSpeedButton>& P) {
    P.Bool("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp, false);
    // Listed before Down because SetDown turns true into false while the group is 0; properties
    // applied in this order keep their Down value.
    P.Int("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex, 0);
    P.Bool("Down", &TSpeedButton::Down, &TSpeedButton::SetDown, false);
    P.String("Caption", &TControl::Caption, &TControl::SetCaption, "");
    P.Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled, true);
    P.Bool("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat, false);
    P.Object("Font", &TControl::Font, &TControl::SetFont).StoredIf(&TControl::IsFontStored);
    P.Object("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph);
    P.Enum("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout, blGlyphLeft);
    P.Int("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin, -1);
    P.Int("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs, 1);
    P.Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true);
    P.Bool("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true);
    P.Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false);
    P.Int("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing, 4);
    P.Bool("Visible", &TControl::Visible, &TControl::SetVisible, true);
    P.Event("OnClick", &TControl::OnClick);
    P.Event("OnDblClick", &TControl::OnDblClick);
    P.Event("OnMouseDown", &TControl::OnMouseDown);
    P.Event("OnMouseMove", &TControl::OnMouseMove);
    P.Event("OnMouseUp", &TControl::OnMouseUp);
}

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    FControlStyle = {csCaptureMouse, csDoubleClicks};
    SetBounds(0, 0, 23, 22);
    SetParentFont(true);
    // SetGlyph does not invalidate by itself and relies on this handler for the repaint. FGlyph is
    // a member, so the captured pointer belongs to the object that owns the handler.
    FGlyph.OnChange() = [this](TObject*) { Invalidate(); };
}

void TSpeedButton::SetState(TButtonState Value) {
    if (FState == Value) return;
    FState = Value;
    Invalidate();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
    if (FAllowAllUp == Value) return;
    FAllowAllUp = Value;
    // The broadcast carries the new value to the group, since CMButtonPressed copies it from the
    // sender.
    UpdateExclusive();
}

void TSpeedButton::SetDown(bool Value) {
    if (FGroupIndex == 0) Value = false;
    if (Value == FDown) return;
    // Value differs from FDown here, so a button that is down is being asked to rise, which needs
    // AllowAllUp.
    if (FDown && !FAllowAllUp) return;
    FDown = Value;
    SetState(Value ? bsExclusive : bsUp);
    // Only going down is announced; a button that rises has nobody to release.
    if (Value) UpdateExclusive();
}

void TSpeedButton::SetFlat(bool Value) {
    if (FFlat == Value) return;
    FFlat = Value;
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int Value) {
    if (FGroupIndex == Value) return;
    FGroupIndex = Value;
    // If this button is down, joining a group releases the button that was down there.
    UpdateExclusive();
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs Value) {
    if (Value == FGlyph.NumGlyphs()) return;
    FGlyph.SetNumGlyphs(Value);
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    Invalidate();
}

void TSpeedButton::SetMargin(int Value) {
    // Values below -1 are ignored and the old margin stays.
    if (FMargin == Value || Value < -1) return;
    FMargin = Value;
    Invalidate();
}

void TSpeedButton::SetSpacing(int Value) {
    if (FSpacing == Value) return;
    FSpacing = Value;
    Invalidate();
}

void TSpeedButton::UpdateExclusive() {
    if (FGroupIndex == 0 || !Parent()) return;
    // WParam carries the group and LParam the sender, which receivers use to skip themselves and
    // to read Down and AllowAllUp.
    TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
    Parent()->Broadcast(m);
}

void TSpeedButton::CMButtonPressed(TMessage& Message) {
    auto* sender = reinterpret_cast<TSpeedButton*>(Message.LParam);
    if (static_cast<int>(Message.WParam) != FGroupIndex || sender == this) return;
    if (sender->Down() && FDown) {
        // FDown is cleared directly because SetDown would refuse without AllowAllUp. If A is down
        // and B is clicked, B's broadcast finds both down and A rises.
        FDown = false;
        SetState(bsUp);
    }
    // Written to the field, not through the setter, which would broadcast again from every
    // receiver.
    FAllowAllUp = sender->AllowAllUp();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled()) return;
    // A button already down keeps its bsExclusive look during the press.
    if (!FDown) SetState(bsDown);
    FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
    inherited::MouseMove(Shift, X, Y);
    if (!FDragging) return;
    const bool over = MouseCapture() && ClientRect().Contains({X, Y});
    // A button that is down looks the same on or off it; otherwise leaving raises the button and
    // returning presses it again.
    if (FDown)
        SetState(bsExclusive);
    else
        SetState(over ? bsDown : bsUp);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseUp(Button, Shift, X, Y);
    if (!FDragging || Button != mbLeft) return;
    // Cleared before Click, so a handler that disables the button finds no press left to cancel.
    FDragging = false;
    const bool click = ClientRect().Contains({X, Y});
    if (FGroupIndex == 0) {
        SetState(bsUp);
    } else if (click) {
        SetDown(!FDown);
        // The look comes from FDown, not from the click, because SetDown may have refused:
        // clicking the one button down in a group without AllowAllUp leaves it down.
        SetState(FDown ? bsExclusive : bsUp);
    } else {
        SetState(FDown ? bsExclusive : bsUp);
    }
    // Comes last so that an OnClick handler reads the settled Down and State. It runs even when
    // SetDown refused the change.
    if (click) Click();
}

// Ends a press without a click; the release that follows finds FDragging false and does nothing
// more here.
void TSpeedButton::CancelPress() {
    if (!FDragging) return;
    FDragging = false;
    SetState(FDown ? bsExclusive : bsUp);
}

void TSpeedButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_BUTTONPRESSED:
        CMButtonPressed(Message);
        break;
    case CM_DIALOGCHAR:
        CMDialogChar(Message);
        break;
    case CM_CANCELMODE:
        // A cancel that names this button leaves its press alone.
        if (reinterpret_cast<TControl*>(Message.LParam) != this) CancelPress();
        break;
    default:
        inherited::Dispatch(Message);
    }
}

void TSpeedButton::CMDialogChar(TMessage& Message) {
    // The parent must be showing as well, since Visible covers only the button's own setting.
    if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && Enabled() && Visible() && Parent() &&
        Parent()->Showing()) {
        Click();
        Message.Result = 1;
    }
}

void TSpeedButton::CMMouseEnter(TMessage& Message) {
    inherited::CMMouseEnter(Message);
    FMouseInControl = true;
    // Only a flat, enabled button changes its look with the mouse, so others skip the repaint.
    if (FFlat && Enabled()) Invalidate();
}

void TSpeedButton::CMMouseLeave(TMessage& Message) {
    inherited::CMMouseLeave(Message);
    FMouseInControl = false;
    if (FFlat && Enabled()) Invalidate();
}

void TSpeedButton::CMEnabledChanged(TMessage& Message) {
    inherited::CMEnabledChanged(Message);
    if (!Enabled()) CancelPress();
    // Needed even without a press to cancel, because the glyph and caption are drawn differently
    // when disabled.
    Invalidate();
}

void TSpeedButton::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    const bool pushed = FState == bsDown || FState == bsExclusive;
    c->Brush()->SetColor(clBtnFace);
    c->Brush()->SetStyle(bsSolid);
    // A flat button leaves its background unfilled.
    if (!FFlat) c->FillRect(r);
    // Odd rows start one pixel further right, which makes the checkers. At 23 by 22, row 2 sets x
    // = 2, 4 to 20 and row 3 sets x = 3, 5 to 19, leaving two pixels for the edge.
    if (FState == bsExclusive && !FDragging) {
        // A button held down shows a checkered face.
        for (int y = r.Top + 2; y < r.Bottom - 2; ++y)
            for (int x = r.Left + 2 + (y & 1); x < r.Right - 2; x += 2)
                c->SetPixels(x, y, ColorToRGB(clBtnHighlight));
    }
    // A copy, so that r stays whole for placing the glyph below.
    TRect edge = r;
    if (!FFlat)
        DrawEdge(c, edge, pushed ? BDR_SUNKENOUTER | BDR_SUNKENINNER : EDGE_RAISED, BF_RECT);
    else if (pushed)
        DrawEdge(c, edge, BDR_SUNKENOUTER, BF_RECT);
    else if (FMouseInControl && Enabled())
        DrawEdge(c, edge, BDR_RAISEDINNER, BF_RECT);
    c->Font()->Assign(Font());
    // Glyph and caption shift one pixel right and down with the pushed face.
    const TPoint offset = pushed ? TPoint{1, 1} : TPoint{0, 0};
    FGlyph.Draw(c, InflateRect(r, -1, -1), offset, Caption(), FLayout, FMargin, FSpacing,
                Enabled() ? FState : bsDisabled, Enabled());
}

} // namespace fw
