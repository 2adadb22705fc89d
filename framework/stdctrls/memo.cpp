/*
 * Gives the multi-line edit its line list and its scroll bars. TMemoStrings stores no lines: it
 * turns line numbers into character positions with the EM_ messages and edits the memo's text
 * through the selection. TCustomMemo owns that list, takes the bars' space out of the text area,
 * and refreshes the bars from the current layout in UpdateBars before they are painted or clicked.
 * Scroll messages end in SetTopLine, counted in lines, or SetScrollX, counted in pixels.
 */
#include "framework/stdctrls/memo.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/sysutils.h"

#include <algorithm>

namespace fw {

FW_IMPLEMENT_CLASS(TCustomMemo)
FW_IMPLEMENT_CLASS(TMemo)

namespace {
const bool Registered = (RegisterClasses({TMemo::StaticClass()}), true);
} // namespace

// ---- TMemoStrings ------------------------------------------------------------------------------

FW_IMPLEMENT_CLASS(TMemoStrings)

int TMemoStrings::LineIndex(int Line) const {
    return static_cast<int>(FMemo->Perform(EM_LINEINDEX, static_cast<WPARAM>(Line)));
}

// Takes a character position inside the line, not a line number, as EM_LINELENGTH does.
int TMemoStrings::LineLength(int Position) const {
    return static_cast<int>(FMemo->Perform(EM_LINELENGTH, static_cast<WPARAM>(Position)));
}

// Works by selecting the range, so the user's selection is lost; a Count of 0 inserts.
void TMemoStrings::Replace(int Start, int Count, const String& Text) const {
    FMemo->Perform(EM_SETSEL, static_cast<WPARAM>(Start), Start + Count);
    FMemo->SetSelText(Text);
}

void TMemoStrings::Insert(int Index, const String& S) {
    if (Index < 0) return;
    int start = LineIndex(Index);
    String line = S + "\r\n";
    if (start < 0) {
        // After the last line, which has no line break of its own.
        start = LineIndex(Index - 1);
        if (start < 0) return;
        start += LineLength(start);
        line = "\r\n" + S;
    }
    Replace(start, 0, line);
}

void TMemoStrings::Delete(int Index) {
    const int start = LineIndex(Index);
    if (start < 0) return;
    int end = LineIndex(Index + 1);
    // The last line has no next line to run to, so only its characters go and the break before it
    // stays; GetCount does not count the empty line left over.
    if (end < 0) end = start + LineLength(start);
    Replace(start, end - start, "");
}

void TMemoStrings::Put(int Index, const String& S) {
    const int start = LineIndex(Index);
    // Only the characters of the line are replaced, so its line break stays; an index with no line
    // is ignored.
    if (start >= 0) Replace(start, LineLength(start), S);
}

void TMemoStrings::Clear() {
    FMemo->Clear();
}

String TMemoStrings::GetTextStr() const {
    return FMemo->Text();
}

void TMemoStrings::SetTextStr(const String& Value) {
    FMemo->SetText(AdjustLineBreaks(Value));
}

String TMemoStrings::Get(int Index) const {
    const int start = LineIndex(Index);
    // The count is checked too, because an empty last line has a start position but is not a line
    // of the list.
    if (start < 0 || Index >= GetCount())
        throw EStringListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FMemo->Text().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(LineLength(start)));
}

int TMemoStrings::GetCount() const {
    // An empty last line (after a final line break) is not a line of its own.
    int count = static_cast<int>(FMemo->Perform(EM_GETLINECOUNT));
    // An empty memo reports one line starting at 0, which is also the text's size, so the count is
    // 0. The text x\r\n reports two, the second empty at 3, so the count is 1.
    if (LineIndex(count - 1) == static_cast<int>(FMemo->Text().size()) &&
        LineLength(LineIndex(count - 1)) == 0)
        --count;
    return count;
}

// ---- TCustomMemo -------------------------------------------------------------------------------

void TCustomMemo::Published(TPublisher<TCustomMemo>&) {}

void TMemo::Published(TPublisher<TMemo>& P) {
    PublishMemoProperties(P);
}

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(new TMemoStrings(this)) {
    SetBounds(0, 0, 185, 89);
}

void TCustomMemo::Destroy() {
    inherited::Destroy();
    delete FLines;
    FLines = nullptr;
}

// Takes ownership of Lines and deletes the old object, so pointers obtained from Lines() before go
// stale. Do not pass the object already in place.
void TCustomMemo::SetLinesObject(TStrings* Lines) {
    delete FLines;
    FLines = Lines;
}

void TCustomMemo::SetLines(TStrings* Value) {
    FLines->Assign(Value);
}

void TCustomMemo::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    InvalidateLines();
    Invalidate();
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
    if (FScrollBars == Value) return;
    FScrollBars = Value;
    // The bars take space from the text area, and a horizontal one turns wrapping off, so the
    // lines must be laid out again.
    InvalidateLines();
    Invalidate();
}

TPoint TCustomMemo::CaretPos() {
    // With the caret at 4 in a\r\nbc, the line is 1, its start 3 and the column 1.
    const int line = static_cast<int>(Perform(EM_LINEFROMCHAR, static_cast<WPARAM>(CaretPosition())));
    const int start = static_cast<int>(Perform(EM_LINEINDEX, static_cast<WPARAM>(line)));
    return {CaretPosition() - start, line};
}

TRect TCustomMemo::TextArea() const {
    TRect r = InsideBorder();
    if (HasVertBar()) r.Right -= ScrollBarSize;
    if (HasHorzBar()) r.Bottom -= ScrollBarSize;
    return r;
}

// Where both bars show, each stops short of the shared corner, which PaintWindow fills.
TRect TCustomMemo::VertBarRect() const {
    const TRect inside = InsideBorder();
    return Rect(inside.Right - ScrollBarSize, inside.Top, inside.Right,
                inside.Bottom - (HasHorzBar() ? ScrollBarSize : 0));
}

TRect TCustomMemo::HorzBarRect() const {
    const TRect inside = InsideBorder();
    return Rect(inside.Left, inside.Bottom - ScrollBarSize, inside.Right - (HasVertBar() ? ScrollBarSize : 0),
                inside.Bottom);
}

void TCustomMemo::UpdateBars() {
    const int visible = VisibleLineCount();
    FVertBar.SetContent(LineCount(), visible);
    FVertBar.SetPosition(TopLine());
    // The horizontal extent: the widest line in view, as far as it is scrolled.
    int widest = 0;
    MeasureCanvas()->Font()->Assign(Font());
    for (int i = TopLine(); i < std::min(LineCount(), TopLine() + visible); ++i)
        widest = std::max(widest, MeasureCanvas()->TextWidth(LineText(i)));
    const int page = std::max(1, FormatRect().Width());
    // The extent reaches at least the right edge of the view, so the position stays in range: at
    // ScrollX 50, with a page of 100 and a widest line of 60, it is 150.
    FHorzBar.SetContent(std::max(widest, ScrollX() + page), page);
    FHorzBar.SetPosition(ScrollX());
}

void TCustomMemo::PaintWindow(HDC DC) {
    inherited::PaintWindow(DC);
    if (FScrollBars == ssNone) return;
    UpdateBars();
    if (HasVertBar()) FVertBar.Paint(DC, VertBarRect(), Enabled());
    if (HasHorzBar()) FHorzBar.Paint(DC, HorzBarRect(), Enabled());
    if (HasVertBar() && HasHorzBar()) {
        DC->Brush()->SetColor(clBtnFace);
        DC->Brush()->SetStyle(bsSolid);
        DC->FillRect(Rect(VertBarRect().Left, HorzBarRect().Top, VertBarRect().Right, HorzBarRect().Bottom));
    }
}

void TCustomMemo::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_VSCROLL:
        WMVScroll(Message);
        break;
    case WM_HSCROLL:
        WMHScroll(Message);
        break;
    default:
        inherited::Dispatch(Message);
    }
}

bool TCustomMemo::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    // ScrollByWheel runs only if the inherited handler did not take the wheel.
    return inherited::DoMouseWheelDown(Shift, MousePos) || ScrollByWheel(true);
}

bool TCustomMemo::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    return inherited::DoMouseWheelUp(Shift, MousePos) || ScrollByWheel(false);
}

void TCustomMemo::WMVScroll(TMessage& Message) {
    const Word code = static_cast<Word>(Message.WParam & 0xFFFF);
    // The message carries 16 bits of thumb position, so it cannot name a line above 65535.
    const int thumb = static_cast<int>((Message.WParam >> 16) & 0xFFFF);
    const int page = VisibleLineCount();
    const int top = TopLine();
    switch (code) {
    case SB_LINEUP:
        return SetTopLine(top - 1);
    case SB_LINEDOWN:
        return SetTopLine(top + 1);
    case SB_PAGEUP:
        return SetTopLine(top - page);
    case SB_PAGEDOWN:
        return SetTopLine(top + page);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return SetTopLine(thumb);
    case SB_TOP:
        return SetTopLine(0);
    case SB_BOTTOM:
        // Negative when the lines do not fill a page; like the other targets here, it is passed on
        // unclamped.
        return SetTopLine(LineCount() - page);
    default:
        break;
    }
}

void TCustomMemo::WMHScroll(TMessage& Message) {
    const Word code = static_cast<Word>(Message.WParam & 0xFFFF);
    const int thumb = static_cast<int>((Message.WParam >> 16) & 0xFFFF);
    // A page here is the text width in pixels. The SB_ names are the vertical ones, which share
    // their values with SB_LINELEFT and its kin.
    const int page = std::max(1, FormatRect().Width());
    const int line = 8;
    switch (code) {
    case SB_LINEUP:
        return SetScrollX(ScrollX() - line);
    case SB_LINEDOWN:
        return SetScrollX(ScrollX() + line);
    case SB_PAGEUP:
        return SetScrollX(ScrollX() - page);
    case SB_PAGEDOWN:
        return SetScrollX(ScrollX() + page);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return SetScrollX(thumb);
    case SB_TOP:
        return SetScrollX(0);
    default:
        break;
    }
}

void TCustomMemo::WMGetDlgCode(TMessage& Message) {
    inherited::WMGetDlgCode(Message);
    if (FWantTabs) Message.Result |= DLGC_WANTTAB;
    if (FWantReturns) Message.Result |= DLGC_WANTALLKEYS;
}

void TCustomMemo::WMLButtonDown(TMessage& Message) {
    const TPoint p{LoWord(Message.LParam), HiWord(Message.LParam)};
    if (HasVertBar() || HasHorzBar()) {
        // The text may have changed since the last paint, so the bars are brought up to date
        // before the hit test. A click that a bar takes does not reach the edit.
        UpdateBars();
        if ((HasVertBar() && FVertBar.MouseDown(this, VertBarRect(), p)) ||
            (HasHorzBar() && FHorzBar.MouseDown(this, HorzBarRect(), p)))
            return;
    }
    inherited::WMLButtonDown(Message);
}

void TCustomMemo::MouseMove(TShiftState Shift, int X, int Y) {
    if (FVertBar.MouseMove(this, VertBarRect(), {X, Y}) || FHorzBar.MouseMove(this, HorzBarRect(), {X, Y}))
        return;
    inherited::MouseMove(Shift, X, Y);
}

void TCustomMemo::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The horizontal bar is asked only if the vertical one did not take the release; unlike in
    // MouseMove, the inherited handler runs either way.
    if (Button == mbLeft && !FVertBar.MouseUp(this, VertBarRect(), {X, Y}))
        FHorzBar.MouseUp(this, HorzBarRect(), {X, Y});
    inherited::MouseUp(Button, Shift, X, Y);
}

} // namespace fw
