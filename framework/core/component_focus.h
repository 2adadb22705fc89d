// Moving the input focus to a component, for the layers below the controls (a field link asked to
// focus the control that shows its field). The controls install how it is done.
#pragma once

namespace fw {

class TComponent;

// Focuses the component when it can take the focus; answers whether it did.
using TComponentFocuser = bool (*)(TComponent* Component);
void SetComponentFocuser(TComponentFocuser Focuser);
// False for a null component, one that cannot take the focus, or before the controls are there.
bool FocusComponent(TComponent* Component);

} // namespace fw
