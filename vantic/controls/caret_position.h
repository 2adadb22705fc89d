// The caret's row and column of a memo, counted from 0, as the memo and the rich edit publish
// them. Without a window both read 0.
#pragma once

#include "framework/stdctrls/memo.h"

namespace vantic {

int xkCaretRow(fw::TCustomMemo* Memo);
// Puts the caret at the start of line Row.
void xkSetCaretRow(fw::TCustomMemo* Memo, int Row);
int xkCaretColumn(fw::TCustomMemo* Memo);
// Puts the caret at Column of its line; past the line's end, at the end.
void xkSetCaretColumn(fw::TCustomMemo* Memo, int Column);

} // namespace vantic
