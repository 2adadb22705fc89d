// Mouse input arriving for a top-level window: routed to the control under the pointer (or the
// one holding the capture) as window messages, with double clicks detected on fw::Clock, the
// enter and leave notices of the control under the pointer and the cursor it asks for.
#pragma once

#include "framework/backends/backend.h"

namespace fw {

class TControl;
class TWinControl;

// Event is in the top-level control's client coordinates.
void RouteMouseEvent(TWinControl* TopLevel, const TBackendEvent& Event);
// The wheel turned over the top-level window: WM_MOUSEWHEEL for the windowed control under the
// pointer (or the one holding the capture), with the point in screen coordinates.
void RouteMouseWheel(TWinControl* TopLevel, const TBackendEvent& Event);
// The pointer left the top-level window.
void RouteMouseLeave(TWinControl* TopLevel);
// The control the pointer is over now (enabled or not); nullptr when none.
TControl* MouseControl();
// Forgets a control that is going away.
void MouseControlDestroyed(TControl* Control);
// The deepest visible control at P (client coordinates of Parent), disabled ones included.
TControl* FindControlAt(TWinControl* Parent, TPoint P);

} // namespace fw
