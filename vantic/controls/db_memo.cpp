/*
 * Registers a memo bound to one field and publishes its caret position. The four caret accessors
 * hand over to shared helpers and keep no state here, while binding, moving and resizing come from
 * the carrier base.
 */
#include "vantic/controls/db_memo.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "vantic/base/panel.h"
#include "vantic/controls/caret_position.h"
#include "vantic/controls/design_binding.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkDBMemo)

namespace {
// The comma operator makes the registration part of an initialiser, so it runs during static
// initialisation without a call from elsewhere.
const bool Registered = (fw::RegisterClasses({TxkDBMemo::StaticClass()}), true);
}

TxkDBMemo::TxkDBMemo(fw::TComponent* AOwner)
    : TxkFieldCarrier(AOwner, TxkCustomPanel::LayoutOptions, &OnResize, &OnSizeChanged) {
    xkBindToFirstDataSource(this, AOwner);
}

void TxkDBMemo::Published(fw::TPublisher<TxkDBMemo>& P) {
    // Not written: the caret belongs to the field's text, which a form file does not hold.
    P.Int("Row", &TxkDBMemo::Row, &TxkDBMemo::SetRow, 0).NeverStored();
    P.Int("Column", &TxkDBMemo::Column, &TxkDBMemo::SetColumn, 0).NeverStored();
    PublishWindowedLayout(P);
}

int TxkDBMemo::Row() {
    return xkCaretRow(this);
}

void TxkDBMemo::SetRow(int Value) {
    xkSetCaretRow(this, Value);
}

int TxkDBMemo::Column() {
    return xkCaretColumn(this);
}

void TxkDBMemo::SetColumn(int Value) {
    xkSetCaretColumn(this, Value);
}

} // namespace vantic
