// TxkSpinEdit: a single-line integer edit with a spin button at its right edge. The buttons and
// the arrow keys step Value by Increment; MinValue and MaxValue bound it unless they are equal.
// Typing is limited to signs, digits and the decimal separator (none with EditorEnabled off), and
// leaving the edit brings an out-of-bounds number back inside.
#pragma once

#include "framework/stdctrls/edit.h"
#include "vantic/controls/spin_button.h"

#include <cstdint>

namespace vantic {

class TxkSpinEdit : public fw::TCustomEdit {
    FW_CLASS(TxkSpinEdit, fw::TCustomEdit)

public:
    explicit TxkSpinEdit(fw::TComponent* AOwner);
    static void Published(fw::TPublisher<TxkSpinEdit>& P);

    TxkSpinButton* Button() const { return FButton; }
    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value) { FMinValue = Value; }
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value) { FMaxValue = Value; }
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value) { FIncrement = Value; }
    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool Value) { FEditorEnabled = Value; }
    // The text as a number; a text that is not an integer reads as MinValue.
    int Value() const;
    // Shows the number brought inside the bounds (while loading, as the form file gives it).
    void SetValue(int NewValue);
    // Value inside the bounds; unchanged when MinValue equals MaxValue.
    int CheckValue(int NewValue) const;
    // The least height that shows the font's text inside the border.
    int GetMinHeight();
    // The spin button is the edit's own: a stream never holds it.
    void GetChildren(fw::TGetChildProc, fw::TComponent*) override {}

    // The characters typing may enter.
    virtual bool IsValidChar(fw::Char Key);
    virtual void UpClick(fw::TObject* Sender);
    virtual void DownClick(fw::TObject* Sender);

protected:
    ~TxkSpinEdit() override = default;
    void CreateParams(fw::TCreateParams& Params) override;
    void CreateWnd() override;
    void Dispatch(fw::TMessage& Message) override;
    void WMSize(fw::TMessage& Message) override;
    void CMEnter(fw::TMessage& Message) override;
    void CMExit(fw::TMessage& Message) override;
    void KeyDown(fw::Word& Key, fw::TShiftState Shift) override;
    void KeyPress(fw::Char& Key) override;

    // Value moved by Delta, held at the integer limits.
    int SteppedValue(std::int64_t Delta) const;

private:
    void SetEditRect();

    int FMinValue = 0;
    int FMaxValue = 0;
    int FIncrement = 1;
    bool FEditorEnabled = true;
    TxkSpinButton* FButton;
};

} // namespace vantic
