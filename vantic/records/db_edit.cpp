/*
 * Adds run-time moving and resizing to the framework's data-aware edit by routing loading, mouse
 * and destruction calls through the layout base class.
 */
#include "vantic/records/db_edit.h"
#include "vantic/base/layout_publishing.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "vantic/foundation/data_sources.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkDBEdit)

namespace {
const bool Registered = (fw::RegisterClasses({TxkDBEdit::StaticClass()}), true);
}

const TxkLayoutOptions TxkDBEdit::LayoutOptions = [] {
    TxkLayoutOptions options;
    options.DragWhileResizing = true;
    return options;
}();

TxkDBEdit::TxkDBEdit(fw::TComponent* AOwner)
    : fw::TDBEdit(AOwner), TxkRunTimeLayout(*this, LayoutOptions, &OnResize, &OnSizeChanged) {
    if (ComponentState().Contains(fw::csDesigning)) SetDataSource(xkFirstDataSource(AOwner));
}

void TxkDBEdit::Destroy() {
    // The layout part is told first, while the control is still whole.
    LayoutDestroying();
    inherited::Destroy();
}

void TxkDBEdit::Loaded() {
    inherited::Loaded();
    LayoutLoaded();
}

void TxkDBEdit::MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    // The inherited handling is passed as a callable, which leaves it to the layout mechanism
    // whether and when it runs.
    LayoutMouseDown(X, Y, [&] { inherited::MouseDown(Button, Shift, X, Y); });
}

void TxkDBEdit::MouseMove(fw::TShiftState Shift, int X, int Y) {
    LayoutMouseMove(X, Y, [&] { inherited::MouseMove(Shift, X, Y); });
}

void TxkDBEdit::MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) {
    LayoutMouseUp([&] { inherited::MouseUp(Button, Shift, X, Y); });
}

void TxkDBEdit::Published(fw::TPublisher<TxkDBEdit>& P) {
    PublishWindowedLayout(P);
}

} // namespace vantic
