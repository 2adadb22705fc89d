// The published properties and events most standard controls share, declared once here and
// called from each class's Published table (a class adds its own entries after them).
#pragma once

#include "framework/controls/win_control.h"
#include "framework/core/properties.h"

namespace fw {

// Appearance, state and the mouse events of any control. ParentColor is the control's own
// default: True for the controls that take their parent's colour unless told otherwise.
template <class C> void PublishControl(TPublisher<C>& P, TColor DefaultColor, bool ParentColor = false) {
    P.Enum("Align", &TControl::Align, &TControl::SetAlign, alNone);
    P.Color("Color", &TControl::Color, &TControl::SetColor, DefaultColor).StoredIf([](const C& c) {
        return !c.ParentColor();
    });
    P.Int("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, crDrag).IntegerConsts("TCursor");
    P.Enum("DragMode", &TControl::DragMode, &TControl::SetDragMode, dmManual);
    P.Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled, true);
    P.Object("Font", &TControl::Font, &TControl::SetFont).StoredIf([](const C& c) {
        return !c.ParentFont();
    });
    P.Bool("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, ParentColor);
    P.Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true);
    P.Bool("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true);
    P.Component("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
    P.Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false);
    P.Bool("Visible", &TControl::Visible, &TControl::SetVisible, true);
    P.Event("OnClick", &TControl::OnClick);
    P.Event("OnDblClick", &TControl::OnDblClick);
    P.Event("OnMouseDown", &TControl::OnMouseDown);
    P.Event("OnMouseMove", &TControl::OnMouseMove);
    P.Event("OnMouseUp", &TControl::OnMouseUp);
}

// The above, with the tab order, 3-D look and focus events of a windowed control; for the
// controls that publish no key events (panels).
template <class C>
void PublishWinControlWithoutKeys(TPublisher<C>& P, TColor DefaultColor, bool TabStop,
                                  bool ParentColor = false) {
    PublishControl(P, DefaultColor, ParentColor);
    P.Bool("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D, true).StoredIf([](const C& c) {
        return !c.ParentCtl3D();
    });
    P.Bool("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D, true);
    P.Int("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, -1);
    P.Bool("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, TabStop);
    P.Event("OnEnter", &TWinControl::OnEnter);
    P.Event("OnExit", &TWinControl::OnExit);
}

// The above, with the key events.
template <class C>
void PublishWinControl(TPublisher<C>& P, TColor DefaultColor, bool TabStop, bool ParentColor = false) {
    PublishWinControlWithoutKeys(P, DefaultColor, TabStop, ParentColor);
    P.Event("OnKeyDown", &TWinControl::OnKeyDown);
    P.Event("OnKeyPress", &TWinControl::OnKeyPress);
    P.Event("OnKeyUp", &TWinControl::OnKeyUp);
}

// The drag-and-drop events, which the panels, labels and most of the library publish.
template <class C> void PublishDragEvents(TPublisher<C>& P) {
    P.Event("OnDragDrop", &TControl::OnDragDrop);
    P.Event("OnDragOver", &TControl::OnDragOver);
    P.Event("OnEndDrag", &TControl::OnEndDrag);
    P.Event("OnStartDrag", &TControl::OnStartDrag);
}

} // namespace fw
