// TDBEdit: a masked edit on one field. It shows the field's display text, or its edit text (and
// edit mask) while it has the focus and the field can change; a typed change starts editing the
// record, Esc puts back the field's value, and leaving writes the text into the field.
#pragma once

#include "framework/data/data_link.h"
#include "framework/stdctrls/mask_edit.h"

namespace fw {

class TDBEdit : public TCustomMaskEdit {
    FW_CLASS(TDBEdit, TCustomMaskEdit)

public:
    explicit TDBEdit(TComponent* AOwner);
    void Destroy() override;
    static void Published(TPublisher<TDBEdit>& P);

    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* Value) { FDataLink->SetDataSource(Value); }
    const String& DataField() const { return FDataLink->FieldName(); }
    virtual void SetDataField(const String& Value) { FDataLink->SetFieldName(Value); }
    bool ReadOnly() const { return FDataLink->ReadOnly(); }
    void SetReadOnly(bool Value) { FDataLink->SetReadOnly(Value); }
    TField* Field() const { return FDataLink->Field(); }
    TFieldDataLink* DataLink() const { return FDataLink; }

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

    TFieldDataLink* FDataLink;
    bool FFocused = false;
};

} // namespace fw
