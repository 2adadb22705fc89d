// TDBRadioGroup: a radio group on one field. Each button stands for a value: the string of the
// same index in Values, or the button's caption where Values has none. The button whose value is
// the field's text is checked (none when no value matches); a user's click starts editing the
// record, and leaving the group writes the checked button's value.
#pragma once

#include "framework/dbctrls/field_control.h"
#include "framework/stdctrls/radio_group.h"

namespace fw {

class TDBRadioGroup : public TCustomRadioGroup, public TFieldControl {
    FW_CLASS(TDBRadioGroup, TCustomRadioGroup)

public:
    explicit TDBRadioGroup(TComponent* AOwner);
    void Destroy() override;
    static void Published(TPublisher<TDBRadioGroup>& P);

    TStrings* Values() const { return FValues; }
    // A change of the values checks the button of the current value again.
    void SetValues(TStrings* Value) { FValues->Assign(Value); }
    // The value of the checked button; setting it checks the button of that value.
    const String& Value() const { return FValue; }
    void SetValue(const String& Value);

    TNotifyEvent OnChange;

protected:
    ~TDBRadioGroup() override;
    bool CanModify() override { return FDataLink->Edit(); }
    void Click() override;
    virtual void Change();
    void KeyPress(Char& Key) override;
    void Dispatch(TMessage& Message) override;
    void CMExit(TMessage& Message) override;
    // Checks the first button whose value is Value(), or none; after the items or values change.
    void SelectValueButton();
    void ButtonsRebuilt() override { SelectValueButton(); }

private:
    String ButtonValue(int Index) const;
    void DataChange();
    void UpdateData();

    TStringList* FValues;
    String FValue;
    bool FInSetValue = false;
};

} // namespace fw
