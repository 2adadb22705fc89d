// TDBCheckBox: a check box on one field. A Boolean field is checked when true; any other field is
// checked when its text is one of ValueChecked's values and unchecked when it is one of
// ValueUnchecked's (values separated by ';', compared without case); a null or unmatched value
// shows grayed. A user's toggle starts editing the record; leaving writes the state back (the
// first value of the matching list for a non-Boolean field; grayed clears the field).
#pragma once

#include "framework/dbctrls/field_control.h"
#include "framework/stdctrls/check_box.h"

namespace fw {

class TDBCheckBox : public TCustomCheckBox, public TFieldControl {
    FW_CLASS(TDBCheckBox, TCustomCheckBox)

public:
    explicit TDBCheckBox(TComponent* AOwner);
    void Destroy() override;
    static void Published(TPublisher<TDBCheckBox>& P);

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

    String FValueChecked = "True";
    String FValueUnchecked = "False";
};

} // namespace fw
