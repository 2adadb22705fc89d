// The framework's forms layer: top-level windows and the application around them.
//
// It promises forms that are real back-end windows with a back buffer, shown modeless or modal
// (a nested loop that ends when ModalResult is set, closing with mrCancel); an application loop
// that is re-entrant, paints what was invalidated, runs timers only while it runs and hands every
// exception escaping a handler to HandleException without stopping; the screen's lists of forms
// and data modules and its overriding cursor; message dialogs and boxes that are real modal forms;
// and one seam for tests to answer them (SetModalResponder), with THeadlessDriver to drive
// controls by name through the headless back end.
#pragma once

#include "framework/forms/application.h"
#include "framework/forms/data_module.h"
#include "framework/forms/dialogs.h"
#include "framework/forms/form.h"
#include "framework/forms/hint_window.h"
#include "framework/forms/screen.h"
#include "framework/forms/timer.h"
