// THintWindow: the small borderless window that shows a control's hint near the pointer. It is a
// top-level window of its own that never takes the focus and is not one of the screen's forms.
#pragma once

#include "framework/forms/form.h"

namespace fw {

class THintWindow : public TCustomForm {
    FW_CLASS(THintWindow, TCustomForm)

public:
    explicit THintWindow(TComponent* AOwner);
    // The size the hint text needs, wrapped at MaxWidth.
    TRect CalcHintRect(int MaxWidth, const std::string& Hint);
    // Shows Hint in Rect (screen coordinates) and paints it at once.
    void ActivateHint(const TRect& Rect, const std::string& Hint);
    void ReleaseHint();

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
};

} // namespace fw
