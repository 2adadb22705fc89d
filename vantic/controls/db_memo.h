// TxkDBMemo: the framework's memo on one field, with the caret's row and column and the run-time
// move, resize, avoidance and INI mechanism; dropped on a form in the designer, it binds to the
// form's first data source.
#pragma once

#include "framework/dbctrls/db_memo.h"
#include "vantic/controls/layout_carrier.h"

namespace vantic {

class TxkDBMemo : public TxkLayoutCarrier<fw::TDBMemo> {
    FW_CLASS(TxkDBMemo, TxkLayoutCarrier<fw::TDBMemo>)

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
