/*
 * Registers the field-bound combo box and list box and binds each new one through
 * xkBindToFirstDataSource, leaving the rest to their shared carrier base.
 */
#include "vantic/controls/db_combo_box.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "vantic/base/panel.h"
#include "vantic/controls/design_binding.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkDBComboBox)
FW_IMPLEMENT_CLASS(TxkDBListBox)

namespace {
const bool Registered =
    (fw::RegisterClasses({TxkDBComboBox::StaticClass(), TxkDBListBox::StaticClass()}), true);
}

// The base receives the address of OnSizeChanged before that member is constructed, so it may keep
// the pointer but must not use the event during its own construction.
TxkDBComboBox::TxkDBComboBox(fw::TComponent* AOwner)
    : TxkFieldCarrier(AOwner, TxkCustomPanel::LayoutOptions, &OnResize, &OnSizeChanged) {
    xkBindToFirstDataSource(this, AOwner);
}

void TxkDBComboBox::Published(fw::TPublisher<TxkDBComboBox>& P) {
    PublishWindowedLayout(P);
}

TxkDBListBox::TxkDBListBox(fw::TComponent* AOwner)
    : TxkFieldCarrier(AOwner, TxkCustomPanel::LayoutOptions, &OnResize, &OnSizeChanged) {
    xkBindToFirstDataSource(this, AOwner);
}

void TxkDBListBox::Published(fw::TPublisher<TxkDBListBox>& P) {
    PublishWindowedLayout(P);
}

} // namespace vantic
