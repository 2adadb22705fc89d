// TPaintControl: a hidden edit that paints text into a device context it does not own, for a
// control that draws copies of itself (a replicating container shows one per record). The edit
// is made on demand with its owner's current size and font; the owner destroys it whenever those
// change (on its own window's creation, moves and font changes) so the next paint makes it afresh.
#pragma once

#include "framework/stdctrls/memo.h"

namespace fw {

class TPaintControl : public TComponent {
    FW_CLASS(TPaintControl, TComponent)

public:
    // WindowClass names the kind of edit, "EDIT" as the owner's window would be.
    TPaintControl(TWinControl* AOwner, const std::string& WindowClass);
    void Destroy() override;

    const std::string& WindowClass() const { return FWindowClass; }
    // The hidden edit, made now if it does not exist.
    TCustomMemo* Control();
    bool HandleAllocated() const { return FControl != nullptr; }
    void DestroyHandle();
    void SetText(const std::string& Value);
    // Erases the background in the owner's colour and paints the text, top-left at (X, Y).
    void PaintTo(HDC DC, int X, int Y);

private:
    TWinControl* FOwner;
    std::string FWindowClass;
    TMemo* FControl = nullptr;
    std::string FText;
};

} // namespace fw
