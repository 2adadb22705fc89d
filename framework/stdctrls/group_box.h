// TCustomGroupBox and TGroupBox: an etched frame with its caption in the top edge, holding other
// controls in the area inside the frame.
#pragma once

#include "framework/controls/custom_controls.h"

namespace fw {

class TCustomGroupBox : public TCustomControl {
    FW_CLASS(TCustomGroupBox, TCustomControl)

public:
    explicit TCustomGroupBox(TComponent* AOwner);

protected:
    void Paint() override;
    void AdjustClientRect(TRect& Rect) override;
    void CMDialogChar(TMessage& Message) override;
    void CMTextChanged(TMessage& Message) override;
    // The height of the caption's line (where the top edge runs through its middle).
    int CaptionHeight();
};

class TGroupBox : public TCustomGroupBox {
    FW_CLASS(TGroupBox, TCustomGroupBox)

public:
    explicit TGroupBox(TComponent* AOwner) : TCustomGroupBox(AOwner) {}
    static void Published(TPublisher<TGroupBox>& P);
};

} // namespace fw
