// The framework's control layer: everything visible and interactive that is not a top-level window.
//
// It promises the classic control model: bounds set through the virtual SetBounds with WM_MOVE and
// WM_SIZE delivered at once to controls that have a window; aligned children laid out top and
// bottom, then left and right, then client; visibility, enabled state, font, colour and caption
// changes announced by CM_ notices, a parent's font and colour followed while ParentFont and
// ParentColor hold; messages dispatched per class with the base class's handling as fallback;
// mouse input routed by hit test and capture, with double clicks on fw::Clock and enter/leave
// notices; keyboard input with dialog keys, accelerators and tab order; and painting into the
// form's back buffer in z-order, each control with its own origin and clip. Top-level windows, the
// loop and dialogs are the forms layer's (framework/forms/forms.h); pixels and input reach the
// system through the back ends (framework/backends/backend.h).
#pragma once

#include "framework/controls/control.h"
#include "framework/controls/control_canvas.h"
#include "framework/controls/create_params.h"
#include "framework/controls/custom_controls.h"
#include "framework/controls/messages.h"
#include "framework/controls/mouse_input.h"
#include "framework/controls/win_control.h"
#include "framework/controls/window_manager.h"
