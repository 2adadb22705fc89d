// The framework's forms layer: top-level windows and the application around them.
//
// It promises forms that are real back-end windows with a back buffer, shown modeless or modal
// (a nested loop that ends when ModalResult is set, closing with mrCancel); an application loop
// that is re-entrant, paints what was invalidated, runs timers only while it runs and hands every
// exception escaping a handler to HandleException without stopping; the screen's lists of forms
// and data modules and its overriding cursor; and one seam for tests to answer modal forms
// (SetModalResponder), with THeadlessDriver to drive controls by name through the headless back
// end. The message dialogs built on these forms are in framework/dialogs.
#pragma once

#include "framework/forms/application.h"
#include "framework/forms/data_module.h"
#include "framework/forms/form.h"
#include "framework/forms/hint_window.h"
#include "framework/forms/modal_responder.h"
#include "framework/forms/screen.h"
#include "framework/forms/timer.h"
