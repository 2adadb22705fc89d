// TDBComboBox: a combo box on one field. Its text (or, with csDropDownList, the item of that text)
// is the field's text; a pick or a typed change starts editing the record, Esc puts back the
// field's text, and leaving writes the text into the field. The edit part is read-only while the
// record is not being edited.
#pragma once

#include "framework/dbctrls/field_control.h"
#include "framework/stdctrls/combo_box.h"

namespace fw {

class TDBComboBox : public TCustomComboBox, public TFieldControl {
    FW_CLASS(TDBComboBox, TCustomComboBox)

public:
    explicit TDBComboBox(TComponent* AOwner);
    void Destroy() override;
    static void Published(TPublisher<TDBComboBox>& P);

    void SetStyle(TComboBoxStyle Value);

protected:
    void Change() override;
    void Click() override;
    void DropDown() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    void Dispatch(TMessage& Message) override;
    void CMExit(TMessage& Message) override;

private:
    String ComboText() const;
    void SetComboText(const String& Value);
    void DataChange();
    void UpdateEditPart();
    void UpdateData();
};

} // namespace fw
