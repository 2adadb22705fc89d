/*
 * Holds the three-way state and maps it onto the mark's drawing flags. The setters and Toggle all
 * end in SetState, which stores, repaints and then calls Click, so a click handler reads the new
 * value.
 */
#include "framework/stdctrls/check_box.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/graphics/edges.h"

namespace fw {

FW_IMPLEMENT_CLASS(TCustomCheckBox)
FW_IMPLEMENT_CLASS(TCheckBox)

namespace {
const bool Registered = (RegisterClasses({TCheckBox::StaticClass()}), true);
} // namespace

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {}

void TCustomCheckBox::SetState(TCheckBoxState Value) {
    // Setting the same state again raises no Click, which also ends a handler that sets the state
    // it was called for.
    if (FState == Value) return;
    FState = Value;
    Invalidate();
    Click();
}

void TCustomCheckBox::Toggle() {
    switch (FState) {
    case cbUnchecked:
        SetState(cbChecked);
        break;
    case cbChecked:
        SetState(FAllowGrayed ? cbGrayed : cbUnchecked);
        break;
    case cbGrayed:
        SetState(cbUnchecked);
        break;
    }
}

void TCustomCheckBox::PaintMark(const TRect& Rect) {
    unsigned state = DFCS_BUTTONCHECK;
    if (FState != cbUnchecked) state |= DFCS_CHECKED;
    // Grayed is drawn as a ticked box in the inactive look.
    if (FState == cbGrayed || !Enabled()) state |= DFCS_INACTIVE;
    if (Pressed()) state |= DFCS_PUSHED;
    TRect r = Rect;
    DrawFrameControl(Canvas(), r, DFC_BUTTON, state);
}

void TCheckBox::Published(TPublisher<TCheckBox>& P) {
    PublishButtonControl(P);
    P.Bool("AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed, false);
    // Checked can't express cbGrayed, so State is the one stored.
    P.Bool("Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked, false).NeverStored();
    P.Enum("State", &TCustomCheckBox::State, &TCustomCheckBox::SetState, cbUnchecked);
}

} // namespace fw
