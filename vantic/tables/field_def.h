// TxkFieldDef: one row of the create-table form: a panel captioned with the field's number that
// holds the name edit, the type list and the size and decimals spin edits. Every event of a child
// is handed on to the row event of the same suffix with the row as Sender, so that one set of
// form handlers serves all rows; the rules that make the row a field definition are the form's.
#pragma once

#include "framework/stdctrls/combo_box.h"
#include "framework/stdctrls/edit.h"
#include "vantic/base/panel.h"
#include "vantic/controls/spin_edit.h"

namespace vantic {

class TxkFieldDef : public TxkCustomPanel {
    FW_CLASS(TxkFieldDef, TxkCustomPanel)

public:
    explicit TxkFieldDef(fw::TComponent* AOwner);
    static void Published(fw::TPublisher<TxkFieldDef>& P);

    fw::TEdit* fldName;
    fw::TComboBox* fldType;
    TxkSpinEdit* fldLen;
    TxkSpinEdit* fldDec;

    std::string fldNameText() const { return fldName->Text(); }
    void SetfldNameText(const std::string& Value) { fldName->SetText(Value); }
    std::string fldTypeText() const { return fldType->Text(); }
    void SetfldTypeText(const std::string& Value) { fldType->SetText(Value); }
    fw::TStrings* fldTypeItems() const { return fldType->Items(); }
    void SetfldTypeItems(fw::TStrings* Value) { fldType->SetItems(Value); }
    int fldLenValue() const { return fldLen->Value(); }
    void SetfldLenValue(int Value) { fldLen->SetValue(Value); }
    bool fldLenEnabled() const { return fldLen->Enabled(); }
    void SetfldLenEnabled(bool Value) { fldLen->SetEnabled(Value); }
    int fldDecValue() const { return fldDec->Value(); }
    void SetfldDecValue(int Value) { fldDec->SetValue(Value); }
    bool fldDecEnabled() const { return fldDec->Enabled(); }
    void SetfldDecEnabled(bool Value) { fldDec->SetEnabled(Value); }
    bool fldDecVisible() const { return fldDec->Visible(); }
    void SetfldDecVisible(bool Value) { fldDec->SetVisible(Value); }

    fw::TNotifyEvent OnfldNameChange, OnfldNameClick, OnfldNameDblClick, OnfldNameEnter, OnfldNameExit;
    fw::TKeyEvent OnfldNameKeyDown, OnfldNameKeyUp;
    fw::TKeyPressEvent OnfldNameKeyPress;
    fw::TMouseEvent OnfldNameMouseDown, OnfldNameMouseUp;
    fw::TMouseMoveEvent OnfldNameMouseMove;
    fw::TNotifyEvent OnfldTypeChange, OnfldTypeClick, OnfldTypeDblClick, OnfldTypeEnter, OnfldTypeExit;
    fw::TKeyEvent OnfldTypeKeyDown, OnfldTypeKeyUp;
    fw::TKeyPressEvent OnfldTypeKeyPress;
    fw::TNotifyEvent OnfldLenChange, OnfldLenClick, OnfldLenDblClick, OnfldLenEnter, OnfldLenExit;
    fw::TKeyEvent OnfldLenKeyDown, OnfldLenKeyUp;
    fw::TKeyPressEvent OnfldLenKeyPress;
    fw::TMouseEvent OnfldLenMouseDown, OnfldLenMouseUp;
    fw::TMouseMoveEvent OnfldLenMouseMove;
    fw::TNotifyEvent OnfldDecChange, OnfldDecClick, OnfldDecDblClick, OnfldDecEnter, OnfldDecExit;
    fw::TKeyEvent OnfldDecKeyDown, OnfldDecKeyUp;
    fw::TKeyPressEvent OnfldDecKeyPress;
    fw::TMouseEvent OnfldDecMouseDown, OnfldDecMouseUp;
    fw::TMouseMoveEvent OnfldDecMouseMove;

protected:
    ~TxkFieldDef() override = default;
    // Places the children and points their events at the row's; runs for every new window, so
    // the row events are the interface.
    void CreateWindowHandle(const fw::TCreateParams& Params) override;

private:
    void WireEdit(fw::TCustomEdit* Child, fw::TNotifyEvent& Change, fw::TNotifyEvent& Click,
                  fw::TNotifyEvent& DblClick, fw::TNotifyEvent& Enter, fw::TNotifyEvent& Exit,
                  fw::TKeyEvent& KeyDown, fw::TKeyPressEvent& KeyPress, fw::TKeyEvent& KeyUp,
                  fw::TMouseEvent& MouseDown, fw::TMouseMoveEvent& MouseMove, fw::TMouseEvent& MouseUp);
};

} // namespace vantic
