// TDBListBox: a list box on one field. The item whose text is the field's text is selected (none
// when no item matches); a user's pick, by mouse or keys, starts editing the record first, Esc
// puts back the field's value, and leaving writes the selected item (empty for none).
#pragma once

#include "framework/dbctrls/field_control.h"
#include "framework/stdctrls/list_box.h"

namespace fw {

class TDBListBox : public TCustomListBox, public TFieldControl {
    FW_CLASS(TDBListBox, TCustomListBox)

public:
    explicit TDBListBox(TComponent* AOwner);
    void Destroy() override;
    static void Published(TPublisher<TDBListBox>& P);

protected:
    void Click() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    void Dispatch(TMessage& Message) override;
    void CMExit(TMessage& Message) override;

private:
    void DataChange();
    void UpdateData();
};

} // namespace fw
