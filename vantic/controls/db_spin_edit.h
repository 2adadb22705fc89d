// TxkDBSpinEdit: a spin edit on one numeric field of a dataset, with the run-time move, resize and
// INI mechanism. Stepping, typing, Delete and paste put the dataset into edit mode; leaving writes
// the number into the field (a text that is not an integer is refused with the conversion error
// and the focus stays); Esc shows the field's value again. Its ReadOnly only keeps entering the
// control from starting an edit.
#pragma once

#include "vantic/base/field_binding.h"
#include "vantic/base/runtime_layout.h"
#include "vantic/controls/spin_edit.h"

namespace vantic {

class TxkDBSpinEdit : public TxkSpinEdit, public TxkFieldBinding, public TxkRunTimeLayout {
    FW_CLASS(TxkDBSpinEdit, TxkSpinEdit)

public:
    // The spin edit's differences in the run-time mechanism.
    static const TxkLayoutOptions LayoutOptions;

    // Created in the form designer on a form, it binds to the form's first data source and its
    // first small integer, integer or float field.
    explicit TxkDBSpinEdit(fw::TComponent* AOwner);
    void Destroy() override;
    static void Published(fw::TPublisher<TxkDBSpinEdit>& P);

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    TxkAboutInfo About() const { return FAbout; }
    void SetAbout(TxkAboutInfo Value) { FAbout = Value; }

    void DataChange(fw::TObject* Sender) override;
    void UpdateData(fw::TObject* Sender) override;
    void UpClick(fw::TObject* Sender) override;
    void DownClick(fw::TObject* Sender) override;

    fw::TNotifyEvent OnSizeChanged;

protected:
    ~TxkDBSpinEdit() override = default;
    void Loaded() override;
    void Notification(fw::TComponent* AComponent, fw::TOperation Operation) override;
    void Dispatch(fw::TMessage& Message) override;
    void CMEnter(fw::TMessage& Message) override;
    void CMExit(fw::TMessage& Message) override;
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void MouseMove(fw::TShiftState Shift, int X, int Y) override;
    void MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void KeyDown(fw::Word& Key, fw::TShiftState Shift) override;
    void KeyPress(fw::Char& Key) override;
    void Change() override;

private:
    // The first small integer, integer or float field of the data source's dataset.
    void BindFirstNumericField();

    bool FReadOnly = false;
    TxkAboutInfo FAbout = aiVEVavadaComponents;
};

} // namespace vantic
