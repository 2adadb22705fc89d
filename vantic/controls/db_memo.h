// TxkDBMemo: the framework's memo on one field, with the caret's row and column and the run-time
// move, resize, avoidance and INI mechanism; dropped on a form in the designer, it binds to the
// form's first data source. It binds by the library's rules (TxkFieldCarrier).
#pragma once

#include "framework/dbctrls/db_memo.h"
#include "vantic/controls/field_carrier.h"

namespace vantic {

class TxkDBMemo : public TxkFieldCarrier<fw::TDBMemo> {
    FW_CLASS(TxkDBMemo, TxkFieldCarrier<fw::TDBMemo>)

public:
    explicit TxkDBMemo(fw::TComponent* AOwner);
    static void Published(fw::TPublisher<TxkDBMemo>& P);

    int Row();
    void SetRow(int Value);
    int Column();
    void SetColumn(int Value);

    fw::TNotifyEvent OnSizeChanged;

protected:
    ~TxkDBMemo() override = default;
};

} // namespace vantic
