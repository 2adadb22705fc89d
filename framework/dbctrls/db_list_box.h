// TDBListBox: a list box on one field. The item whose text is the field's text is selected (none
// when no item matches); a user's pick, by mouse or keys, starts editing the record first, Esc
// puts back the field's value, and leaving writes the selected item (empty for none).
#pragma once

#include "framework/data/data_link.h"
#include "framework/stdctrls/list_box.h"

namespace fw {

class TDBListBox : public TCustomListBox {
    FW_CLASS(TDBListBox, TCustomListBox)

public:
    explicit TDBListBox(TComponent* AOwner);
    void Destroy() override;
    static void Published(TPublisher<TDBListBox>& P);

    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* Value) { FDataLink->SetDataSource(Value); }
    const String& DataField() const { return FDataLink->FieldName(); }
    void SetDataField(const String& Value) { FDataLink->SetFieldName(Value); }
    bool ReadOnly() const { return FDataLink->ReadOnly(); }
    void SetReadOnly(bool Value) { FDataLink->SetReadOnly(Value); }
    TField* Field() const { return FDataLink->Field(); }
    TFieldDataLink* DataLink() const { return FDataLink; }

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

    TFieldDataLink* FDataLink;
};

} // namespace fw
