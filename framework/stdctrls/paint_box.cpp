/*
 * Readies the canvas with the control's font and colour, then hands the drawing to the OnPaint
 * handler, if one is set.
 */
#include "framework/stdctrls/paint_box.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/stdctrls/published_controls.h"

namespace fw {

FW_IMPLEMENT_CLASS(TPaintBox)

namespace {
const bool Registered = (RegisterClasses({TPaintBox::StaticClass()}), true);
} // namespace

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
    FControlStyle = {csCaptureMouse, csClickEvents, csDoubleClicks, csReplicatable};
    SetBounds(0, 0, 105, 105);
    SetParentColor(true);
}

void TPaintBox::Paint() {
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    c->Brush()->SetColor(Color());
    // While designing, a dashed outline marks the box; the clear brush leaves its inside
    // unpainted. Pen and brush keep these styles when OnPaint runs.
    if (ComponentState().Contains(csDesigning)) {
        c->Pen()->SetStyle(psDash);
        c->Brush()->SetStyle(bsClear);
        c->Rectangle(ClientRect());
    }
    if (OnPaint) OnPaint(this);
}

void TPaintBox::Published(TPublisher<TPaintBox>& P) {
    PublishControl(P, clWindow, true);
    P.Event("OnPaint", &TPaintBox::OnPaint);
}

} // namespace fw
