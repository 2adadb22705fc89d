// The spin button: two arrow buttons stacked one above the other that step a value up and down.
// TxkTimerSpeedButton is one of them: a speed button that clicks again and again while it is held
// down (first after 400 ms, then every 100 ms, on fw::Clock) and can draw a focus mark.
// TxkSpinButton holds the pair, reports their clicks as OnUpClick and OnDownClick, and with the
// focus steps by the arrow keys and Space.
#pragma once

#include "framework/core/set.h"
#include "framework/forms/timer.h"
#include "framework/stdctrls/speed_button.h"

namespace vantic {

enum TTimeBtnFlag : fw::Byte {
    tbFocusRect,  // draws a focus rectangle
    tbAllowTimer, // repeats its click while held
};
using TTimeBtnState = fw::TSet<TTimeBtnFlag>;

class TxkTimerSpeedButton : public fw::TSpeedButton {
    FW_CLASS(TxkTimerSpeedButton, fw::TSpeedButton)

public:
    static constexpr fw::Cardinal InitRepeatPause = 400; // ms from the press to the first repeat
    static constexpr fw::Cardinal RepeatPause = 100;     // ms between repeats

    using fw::TSpeedButton::TSpeedButton;

    TTimeBtnState TimeBtnState() const { return FTimeBtnState; }
    void SetTimeBtnState(TTimeBtnState Value) { FTimeBtnState = Value; }

protected:
    ~TxkTimerSpeedButton() override = default;
    void Paint() override;
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;

private:
    void TimerExpired();

    TTimeBtnState FTimeBtnState;
    fw::TTimer* FRepeatTimer = nullptr;
};

class TxkSpinButton : public fw::TWinControl {
    FW_CLASS(TxkSpinButton, fw::TWinControl)

public:
    static constexpr int MinWidth = 15;

    explicit TxkSpinButton(fw::TComponent* AOwner);
    static void Published(fw::TPublisher<TxkSpinButton>& P);

    fw::TBitmap* UpGlyph() const { return FUpButton->Glyph(); }
    // None given: the built-in arrow again.
    void SetUpGlyph(fw::TBitmap* Value);
    fw::TBitmap* DownGlyph() const { return FDownButton->Glyph(); }
    void SetDownGlyph(fw::TBitmap* Value);
    fw::TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(fw::TWinControl* Value);
    TxkTimerSpeedButton* UpButton() const { return FUpButton; }
    TxkTimerSpeedButton* DownButton() const { return FDownButton; }
    TxkTimerSpeedButton* FocusedButton() const { return FFocusedButton; }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // The buttons are the spin button's own: a stream holds none of them.
    void GetChildren(fw::TGetChildProc, fw::TComponent*) override {}

    fw::TNotifyEvent OnUpClick;
    fw::TNotifyEvent OnDownClick;

protected:
    ~TxkSpinButton() override = default;
    void Loaded() override;
    void Notification(fw::TComponent* AComponent, fw::TOperation Operation) override;
    void WMSize(fw::TMessage& Message) override;
    void WMSetFocus(fw::TMessage& Message) override;
    void WMKillFocus(fw::TMessage& Message) override;
    void WMGetDlgCode(fw::TMessage& Message) override;
    void KeyDown(fw::Word& Key, fw::TShiftState Shift) override;

private:
    TxkTimerSpeedButton* CreateButton(const char* Name);
    // Widens W to the minimum and places the two buttons; false while it cannot yet.
    bool AdjustSize(int& W, int& H);
    // Applies the size the buttons need when it differs from the current one.
    void FitToButtons();
    void SetFocusBtn(TxkTimerSpeedButton* Button);
    void BtnClick(fw::TObject* Sender);
    void BtnMouseDown(fw::TObject* Sender, fw::TMouseButton Button);

    TxkTimerSpeedButton* FUpButton = nullptr;
    TxkTimerSpeedButton* FDownButton = nullptr;
    TxkTimerSpeedButton* FFocusedButton = nullptr;
    fw::TWinControl* FFocusControl = nullptr;
};

} // namespace vantic
