// TDBCheckBox: a check box on one field. A Boolean field is checked when true; any other field is
// checked when its text is one of ValueChecked's values and unchecked when it is one of
// ValueUnchecked's (values separated by ';', compared without case); a null or unmatched value
// shows grayed. A user's toggle starts editing the record; leaving writes the state back (the
// first value of the matching list for a non-Boolean field; grayed clears the field).
#pragma once

#include "framework/data/data_link.h"
#include "framework/stdctrls/check_box.h"

namespace fw {

class TDBCheckBox : public TCustomCheckBox {
    FW_CLASS(TDBCheckBox, TCustomCheckBox)

public:
    explicit TDBCheckBox(TComponent* AOwner);
    void Destroy() override;
    static void Published(TPublisher<TDBCheckBox>& P);

    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* Value) { FDataLink->SetDataSource(Value); }
    const String& DataField() const { return FDataLink->FieldName(); }
    void SetDataField(const String& Value) { FDataLink->SetFieldName(Value); }
    bool ReadOnly() const { return FDataLink->ReadOnly(); }
    void SetReadOnly(bool Value) { FDataLink->SetReadOnly(Value); }
    TField* Field() const { return FDataLink->Field(); }
    TFieldDataLink* DataLink() const { return FDataLink; }
    const String& ValueChecked() const { return FValueChecked; }
    void SetValueChecked(const String& Value);
    const String& ValueUnchecked() const { return FValueUnchecked; }
    void SetValueUnchecked(const String& Value);

protected:
    void Toggle() override;
    void KeyPress(Char& Key) override;
    void Dispatch(TMessage& Message) override;
    void CMExit(TMessage& Message) override;

private:
    TCheckBoxState FieldState() const;
    void DataChange();
    void UpdateData();

    TFieldDataLink* FDataLink;
    String FValueChecked = "True";
    String FValueUnchecked = "False";
};

} // namespace fw
