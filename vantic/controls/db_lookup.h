// TxkDBLookupListBox and TxkDBLookupComboBox: the framework's lookup list and lookup combo with
// the run-time move, resize, avoidance and INI mechanism. Dropped on a form in the designer, the
// lookup list binds to the form's first data source; the lookup combo binds to none.
#pragma once

#include "framework/dbctrls/db_lookup.h"
#include "vantic/controls/layout_carrier.h"

namespace vantic {

class TxkDBLookupListBox : public TxkLayoutCarrier<fw::TDBLookupListBox> {
    FW_CLASS(TxkDBLookupListBox, TxkLayoutCarrier<fw::TDBLookupListBox>)

public:
    explicit TxkDBLookupListBox(fw::TComponent* AOwner);
    static void Published(fw::TPublisher<TxkDBLookupListBox>& P);

    fw::TNotifyEvent OnSizeChanged;

protected:
    ~TxkDBLookupListBox() override = default;
};

class TxkDBLookupComboBox : public TxkLayoutCarrier<fw::TDBLookupComboBox> {
    FW_CLASS(TxkDBLookupComboBox, TxkLayoutCarrier<fw::TDBLookupComboBox>)

public:
    // AllowDrag starts False, its stored default.
    explicit TxkDBLookupComboBox(fw::TComponent* AOwner);
    static void Published(fw::TPublisher<TxkDBLookupComboBox>& P);

    fw::TNotifyEvent OnSizeChanged;

protected:
    ~TxkDBLookupComboBox() override = default;
};

} // namespace vantic
