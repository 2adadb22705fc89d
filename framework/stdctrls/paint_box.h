// TPaintBox: a rectangle its owner paints in OnPaint. Its canvas works at any time, also before
// the form is shown: outside painting it draws on a scratch surface, which is how text is
// measured ahead of layout.
#pragma once

#include "framework/controls/custom_controls.h"

namespace fw {

class TPaintBox : public TGraphicControl {
    FW_CLASS(TPaintBox, TGraphicControl)

public:
    explicit TPaintBox(TComponent* AOwner);

    static void Published(TPublisher<TPaintBox>& P);

    TNotifyEvent OnPaint;

protected:
    void Paint() override;
};

} // namespace fw
