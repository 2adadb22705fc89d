#include "framework/stdctrls/panel.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/graphics/edges.h"

#include <algorithm>

namespace fw {

FW_IMPLEMENT_CLASS(TCustomPanel)
FW_IMPLEMENT_CLASS(TPanel)

namespace {
const bool Registered = (RegisterClasses({TPanel::StaticClass()}), true);

void BevelColors(TPanelBevel Bevel, TColor& TopColor, TColor& BottomColor) {
    TopColor = Bevel == bvLowered ? clBtnShadow : clBtnHighlight;
    BottomColor = Bevel == bvLowered ? clBtnHighlight : clBtnShadow;
}
} // namespace

void TCustomPanel::Published(TPublisher<TCustomPanel>&) {}

void TPanel::Published(TPublisher<TPanel>& P) {
    P.Enum("Align", &TControl::Align, &TControl::SetAlign, alNone);
    P.Enum("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment, taCenter);
    P.Enum("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner, bvNone);
    P.Enum("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter, bvRaised);
    P.Int("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth, 1);
    P.Int("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth, 0);
    P.Enum("BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle, bsNone);
    P.String("Caption", &TControl::Caption, &TControl::SetCaption, "");
    P.Color("Color", &TControl::Color, &TControl::SetColor, clBtnFace);
    P.Bool("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D, true);
    P.Int("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, crDrag);
    P.Enum("DragMode", &TControl::DragMode, &TControl::SetDragMode, dmManual);
    P.Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled, true);
    P.Bool("FullRepaint", &TCustomPanel::FullRepaint, &TCustomPanel::SetFullRepaint, true);
    P.Object("Font", &TControl::Font, &TControl::SetFont);
    P.Bool("Locked", &TCustomPanel::Locked, &TCustomPanel::SetLocked, false);
    P.Bool("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false);
    P.Bool("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D, true);
    P.Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true);
    P.Bool("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true);
    P.Component("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
    P.Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false);
    P.Int("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, -1);
    P.Bool("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, false);
    P.Bool("Visible", &TControl::Visible, &TControl::SetVisible, true);
    P.Event("OnClick", &TControl::OnClick);
    P.Event("OnDblClick", &TControl::OnDblClick);
    P.Event("OnEnter", &TWinControl::OnEnter);
    P.Event("OnExit", &TWinControl::OnExit);
    P.Event("OnMouseDown", &TControl::OnMouseDown);
    P.Event("OnMouseMove", &TControl::OnMouseMove);
    P.Event("OnMouseUp", &TControl::OnMouseUp);
    P.Event("OnResize", &TControl::OnResize);
}

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                     csOpaque,          csDoubleClicks, csReplicatable};
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

void TCustomPanel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel Value) {
    if (FBevelInner == Value) return;
    FBevelInner = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TPanelBevel Value) {
    if (FBevelOuter == Value) return;
    FBevelOuter = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelWidth(TBevelWidth Value) {
    const int width = std::max(1, Value);
    if (FBevelWidth == width) return;
    FBevelWidth = width;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderWidth(TBorderWidth Value) {
    const int width = std::max(0, Value);
    if (FBorderWidth == width) return;
    FBorderWidth = width;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    Realign();
    Invalidate();
}

int TCustomPanel::BorderFrameWidth() const {
    return FBorderStyle == bsSingle ? (Ctl3D() ? 2 : 1) : 0;
}

void TCustomPanel::AdjustClientRect(TRect& Rect) {
    inherited::AdjustClientRect(Rect);
    const int bevels = (FBevelOuter != bvNone ? FBevelWidth : 0) + (FBevelInner != bvNone ? FBevelWidth : 0);
    const int inset = BorderFrameWidth() + FBorderWidth + bevels;
    Rect = InflateRect(Rect, -inset, -inset);
}

void TCustomPanel::Dispatch(TMessage& Message) {
    inherited::Dispatch(Message);
    if (Message.Msg == CM_CTL3DCHANGED && FBorderStyle == bsSingle) Realign();
}

void TCustomPanel::WMSize(TMessage& Message) {
    inherited::WMSize(Message);
    if (FFullRepaint) Invalidate();
}

void TCustomPanel::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    if (FBorderStyle == bsSingle) {
        if (Ctl3D())
            DrawEdge(c, r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        else
            Frame3D(c, r, clWindowFrame, clWindowFrame, 1);
    }
    TColor top = Color();
    TColor bottom = Color();
    if (FBevelOuter != bvNone) {
        BevelColors(FBevelOuter, top, bottom);
        if (FBevelOuter == bvSpace) top = bottom = Color();
        Frame3D(c, r, top, bottom, FBevelWidth);
    }
    Frame3D(c, r, Color(), Color(), FBorderWidth);
    if (FBevelInner != bvNone) {
        BevelColors(FBevelInner, top, bottom);
        if (FBevelInner == bvSpace) top = bottom = Color();
        Frame3D(c, r, top, bottom, FBevelWidth);
    }
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(r);
    if (Caption().empty()) return;
    static constexpr unsigned Alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    c->Brush()->SetStyle(bsClear);
    c->Font()->Assign(Font());
    if (!Enabled()) c->Font()->SetColor(clGrayText);
    c->DrawText(Caption(), r, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | Alignments[FAlignment]);
}

} // namespace fw
