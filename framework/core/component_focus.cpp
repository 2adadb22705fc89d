/*
 * Holds one process-wide function pointer in a local static; until it is installed, FocusComponent
 * finds null and answers false.
 */
#include "framework/core/component_focus.h"

namespace fw {

namespace {

TComponentFocuser& Focuser() {
    static TComponentFocuser focuser = nullptr;
    return focuser;
}

} // namespace

void SetComponentFocuser(TComponentFocuser Value) {
    Focuser() = Value;
}

bool FocusComponent(TComponent* Component) {
    return Component && Focuser() && Focuser()(Component);
}

} // namespace fw
