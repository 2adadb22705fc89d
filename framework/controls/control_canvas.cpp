/*
 * Switches a control's canvas between its own scratch surface and a borrowed device context, for
 * the length of one paint callback.
 */
#include "framework/controls/control_canvas.h"

#include "framework/core/class_impl.h"

namespace fw {

FW_IMPLEMENT_CLASS(TControlCanvas)

TControlCanvas::TControlCanvas(TControl* Control) : FControl(Control) {
    SetSurface(&FScratch);
}

void TControlCanvas::Attach(HDC DC) {
    if (DC == this) return;
    const TPoint vp = DC->ViewportOrg();
    const TPoint wo = DC->WindowOrg();
    const TRect clip = DC->ClipRect();
    SetSurface(DC->Surface());
    // Viewport and window origin fold into one offset: 30 and 10 give 20, so a clip edge at 5
    // lands at 25.
    SetViewportOrg({vp.X - wo.X, vp.Y - wo.Y});
    SetDeviceClip(IntersectRect(DC->DeviceClip(), OffsetRect(clip, vp.X - wo.X, vp.Y - wo.Y)));
}

void TControlCanvas::Release() {
    SetSurface(&FScratch);
}

void TControlCanvas::PaintOn(HDC DC, const std::function<void()>& Paint) {
    Attach(DC);
    try {
        Paint();
    } catch (...) {
        Release();
        throw;
    }
    Release();
}

} // namespace fw
