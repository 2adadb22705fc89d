// TxkDBComboBox and TxkDBListBox: the framework's combo box and list box on one field, with the
// run-time move, resize, avoidance and INI mechanism; dropped on a form in the designer, each
// binds to the form's first data source. Both bind by the library's rules (TxkFieldCarrier).
#pragma once

#include "framework/dbctrls/db_combo_box.h"
#include "framework/dbctrls/db_list_box.h"
#include "vantic/controls/field_carrier.h"

namespace vantic {

class TxkDBComboBox : public TxkFieldCarrier<fw::TDBComboBox> {
    FW_CLASS(TxkDBComboBox, TxkFieldCarrier<fw::TDBComboBox>)

public:
    explicit TxkDBComboBox(fw::TComponent* AOwner);
    static void Published(fw::TPublisher<TxkDBComboBox>& P);

    fw::TNotifyEvent OnSizeChanged;

protected:
    ~TxkDBComboBox() override = default;
};

class TxkDBListBox : public TxkFieldCarrier<fw::TDBListBox> {
    FW_CLASS(TxkDBListBox, TxkFieldCarrier<fw::TDBListBox>)

public:
    explicit TxkDBListBox(fw::TComponent* AOwner);
    static void Published(fw::TPublisher<TxkDBListBox>& P);

    fw::TNotifyEvent OnSizeChanged;

protected:
    ~TxkDBListBox() override = default;
};

} // namespace vantic
