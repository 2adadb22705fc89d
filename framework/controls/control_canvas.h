// TControlCanvas: the canvas a control paints with. While painting it draws into the device
// context the painting pipeline hands over (the form's back buffer, or another canvas for a copy),
// with the control's origin and clip; outside painting it draws into a scratch surface, so text can
// be measured before any window exists.
#pragma once

#include "framework/graphics/canvas.h"

#include <functional>

namespace fw {

class TControl;

class TControlCanvas : public TCanvas {
    FW_CLASS(TControlCanvas, TCanvas)

public:
    explicit TControlCanvas(TControl* Control);

    TControl* Control() const { return FControl; }
    // Draws into DC's surface with DC's origin and clip until Release.
    void Attach(HDC DC);
    void Release();
    // Runs Paint attached to DC, and releases after it, also when it fails.
    void PaintOn(HDC DC, const std::function<void()>& Paint);

private:
    TControl* FControl;
    TSurface FScratch{1, 1};
};

} // namespace fw
