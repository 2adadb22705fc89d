// What the single-field data controls share: how a control joins its field link, and the exit
// rule every one of them follows.
#pragma once

#include "framework/controls/win_control.h"
#include "framework/data/data_link.h"

namespace fw {

// A field link serving Control, with its notifications sent to the given handlers (any may be
// empty).
TFieldDataLink* NewFieldLink(TComponent* Control, TNotifyEvent DataChange, TNotifyEvent EditingChange,
                             TNotifyEvent UpdateData);

// Writes the control's pending edit into the record as focus leaves. When that fails the focus
// goes back to Refocus (the control, or the part of it that had it) and the error passes on, so
// it is shown once and focus stays where the edit is.
void UpdateRecordOnExit(TFieldDataLink* Link, TWinControl* Refocus);

// Whether a typed character changes text (printable, backspace, paste, cut), so the link must be
// editing before it is taken.
bool ChangesText(Char Key);

} // namespace fw
