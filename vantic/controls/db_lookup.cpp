/*
 * Registers the lookup list box and lookup combo box and passes each one's layout options and
 * event addresses to the shared carrier base.
 */
#include "vantic/controls/db_lookup.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "vantic/base/panel.h"
#include "vantic/controls/design_binding.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkDBLookupListBox)
FW_IMPLEMENT_CLASS(TxkDBLookupComboBox)

namespace {
const bool Registered =
    (fw::RegisterClasses({TxkDBLookupListBox::StaticClass(), TxkDBLookupComboBox::StaticClass()}), true);
}

TxkDBLookupListBox::TxkDBLookupListBox(fw::TComponent* AOwner)
    : TxkLayoutCarrier(AOwner, TxkCustomPanel::LayoutOptions, &OnResize, &OnSizeChanged) {
    // Runs in the constructor body, once the carrier base and the events are constructed.
    xkBindToFirstDataSource(this, AOwner);
}

void TxkDBLookupListBox::Published(fw::TPublisher<TxkDBLookupListBox>& P) {
    PublishWindowedLayout(P);
}

// No binding call here, unlike the list box: the data source stays as the base leaves it.
TxkDBLookupComboBox::TxkDBLookupComboBox(fw::TComponent* AOwner)
    : TxkLayoutCarrier(AOwner, TxkCustomPanel::LayoutOptions, &OnResize, &OnSizeChanged) {}

void TxkDBLookupComboBox::Published(fw::TPublisher<TxkDBLookupComboBox>& P) {
    PublishWindowedLayout(P);
}

} // namespace vantic
