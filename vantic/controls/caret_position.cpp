/*
 * Converts between a memo's flat character index and the caret's row and column by asking the edit
 * window where its lines start.
 */
#include "vantic/controls/caret_position.h"

#include <algorithm>

namespace vantic {

namespace {
int LineStart(fw::TCustomMemo* Memo, int Row) {
    return static_cast<int>(Memo->Perform(fw::EM_LINEINDEX, static_cast<fw::WPARAM>(Row)));
}
} // namespace

int xkCaretRow(fw::TCustomMemo* Memo) {
    if (!Memo->HandleAllocated()) return 0;
    return static_cast<int>(Memo->Perform(fw::EM_LINEFROMCHAR, static_cast<fw::WPARAM>(-1)));
}

void xkSetCaretRow(fw::TCustomMemo* Memo, int Row) {
    Memo->SetSelStart(LineStart(Memo, Row));
}

int xkCaretColumn(fw::TCustomMemo* Memo) {
    if (!Memo->HandleAllocated()) return 0;
    return Memo->SelStart() - LineStart(Memo, xkCaretRow(Memo));
}

void xkSetCaretColumn(fw::TCustomMemo* Memo, int Column) {
    const int start = LineStart(Memo, xkCaretRow(Memo));
    // EM_LINELENGTH takes a character index, not a row, hence the line's start; column 9 on a line
    // of 4 characters ends up at 4.
    const int length = static_cast<int>(Memo->Perform(fw::EM_LINELENGTH, static_cast<fw::WPARAM>(start)));
    Memo->SetSelStart(start + std::min(Column, length));
}

} // namespace vantic
