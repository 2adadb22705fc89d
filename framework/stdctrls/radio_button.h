// TRadioButton: one choice of several. Checking it, by the user or by code, unchecks the other
// radio buttons of the same parent and raises Click; a click on a checked one changes nothing.
#pragma once

#include "framework/stdctrls/button_control.h"

namespace fw {

class TRadioButton : public TButtonControl {
    FW_CLASS(TRadioButton, TButtonControl)

public:
    explicit TRadioButton(TComponent* AOwner);

    bool Checked() const override { return FChecked; }
    void SetChecked(bool Value) override;

    static void Published(TPublisher<TRadioButton>& P);

protected:
    void Toggle() override { SetChecked(true); }
    void PaintMark(const TRect& Rect) override;

private:
    bool FChecked = false;
};

} // namespace fw
