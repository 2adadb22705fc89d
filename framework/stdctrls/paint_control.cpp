/*
 * Creates a memo on first use, copies its owner's look and the kept text into it, and paints
 * through it until DestroyHandle frees it.
 */
#include "framework/stdctrls/paint_control.h"

#include "framework/core/class_impl.h"

namespace fw {

FW_IMPLEMENT_CLASS(TPaintControl)

TPaintControl::TPaintControl(TWinControl* AOwner, const std::string& WindowClass)
    : TComponent(AOwner), FOwner(AOwner), FWindowClass(WindowClass) {}

void TPaintControl::Destroy() {
    DestroyHandle();
    inherited::Destroy();
}

TCustomMemo* TPaintControl::Control() {
    if (!FControl) {
        // Made without an owner, so DestroyHandle has to free it, which Destroy does before the
        // inherited call.
        FControl = new TMemo(nullptr);
        FControl->SetBorderStyle(bsNone);
        FControl->SetBounds(0, 0, FOwner->Width(), FOwner->Height());
        FControl->SetFont(FOwner->Font());
        FControl->SetColor(FOwner->Color());
        FControl->SetText(FText);
    }
    return FControl;
}

void TPaintControl::DestroyHandle() {
    if (!FControl) return;
    FControl->Free();
    FControl = nullptr;
}

void TPaintControl::SetText(const std::string& Value) {
    // Kept here as well, so a memo made later starts with it.
    FText = Value;
    if (FControl) FControl->SetText(Value);
}

void TPaintControl::PaintTo(HDC DC, int X, int Y) {
    Control()->PaintTo(DC, X, Y);
}

} // namespace fw
