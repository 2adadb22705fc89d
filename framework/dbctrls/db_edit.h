// TDBEdit: a masked edit on one field. It shows the field's display text, or its edit text (and
// edit mask) while it has the focus and the field can change; a typed change starts editing the
// record, Esc puts back the field's value, and leaving writes the text into the field.
#pragma once

#include "framework/dbctrls/field_control.h"
#include "framework/stdctrls/mask_edit.h"

namespace fw {

class TDBEdit : public TCustomMaskEdit, public TFieldControl {
    FW_CLASS(TDBEdit, TCustomMaskEdit)

public:
    explicit TDBEdit(TComponent* AOwner);
    void Destroy() override;
    static void Published(TPublisher<TDBEdit>& P);

    // The link's: a read-only control still shows the caret and lets text be selected.
    using TFieldControl::ReadOnly;
    using TFieldControl::SetReadOnly;

protected:
    bool EditCanModify() override { return FDataLink->Edit(); }
    void Change() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    void Dispatch(TMessage& Message) override;
    void CMEnter(TMessage& Message) override;
    void CMExit(TMessage& Message) override;

private:
    void DataChange();
    void UpdateData();
    void SetFocused(bool Value);

    bool FFocused = false;
};

} // namespace fw
