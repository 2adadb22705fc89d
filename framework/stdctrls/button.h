// TButton: a push button. It is pressed by a left click released over it, by Space while it has
// the focus, by Enter when it is the default button (or the focused one) and by Esc when it is
// the cancel button, unless the focused control claims those keys, and by its accelerator. Its
// modal result is given to its form before OnClick runs, so a modal form closes even when the
// handler fails.
#pragma once

#include "framework/controls/custom_controls.h"

namespace fw {

class TButton : public TCustomControl {
    FW_CLASS(TButton, TCustomControl)

public:
    explicit TButton(TComponent* AOwner);

    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int Value) { FModalResult = Value; }
    // Drawn pushed in: the left button is down over it, or Space is held.
    bool Pressed() const { return FPressed; }
    // Enter presses it: it is focused, or it is the default and no other button is focused.
    bool IsActive() const { return FActive; }

    void Click() override;

    static void Published(TPublisher<TButton>& P);

protected:
    // The face every push button shares: the default button's dark frame, the face colour, the
    // raised or (pressed) sunken edge and the focus mark; what lies on it is PaintContent's.
    void Paint() override;
    // Draws the caption (greyed while disabled) on Face, the area inside the edge, with the
    // canvas font set to the button's.
    virtual void PaintContent(const TRect& Face);
    void WMLButtonDown(TMessage& Message) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void WMGetDlgCode(TMessage& Message) override;
    void CMDialogKey(TMessage& Message) override;
    void CMDialogChar(TMessage& Message) override;
    void CMFocusChanged(TMessage& Message) override;
    void DoEnter() override;
    void DoExit() override;

private:
    void SetPressed(bool Value);

    bool FDefault = false;
    bool FCancel = false;
    bool FActive = false;
    bool FPressed = false;
    bool FSpaceDown = false;
    int FModalResult = 0;
};

} // namespace fw
