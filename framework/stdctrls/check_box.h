// TCustomCheckBox and TCheckBox: a box with a tick beside a caption. A click or Space moves the
// state on (unchecked, checked, and grayed when AllowGrayed allows it). Every change of the state,
// by the user or by code, raises Click.
#pragma once

#include "framework/stdctrls/button_control.h"

namespace fw {

FW_ENUM(TCheckBoxState, Byte,
        {
            cbUnchecked, cbChecked,
            cbGrayed, // neither: a mixed or unknown value
        })
inline constexpr TCheckBoxState cbUnChecked = cbUnchecked;

class TCustomCheckBox : public TButtonControl {
    FW_CLASS(TCustomCheckBox, TButtonControl)

public:
    explicit TCustomCheckBox(TComponent* AOwner);

    TCheckBoxState State() const { return FState; }
    virtual void SetState(TCheckBoxState Value);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
    bool Checked() const override { return FState == cbChecked; }
    void SetChecked(bool Value) override { SetState(Value ? cbChecked : cbUnchecked); }

protected:
    void Toggle() override;
    void PaintMark(const TRect& Rect) override;

private:
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
};

class TCheckBox : public TCustomCheckBox {
    FW_CLASS(TCheckBox, TCustomCheckBox)

public:
    explicit TCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner) {}
    static void Published(TPublisher<TCheckBox>& P);
};

} // namespace fw
