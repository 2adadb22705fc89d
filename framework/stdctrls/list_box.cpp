/*
 * Keeps a list of text lines, paints those in view and turns mouse, keyboard, wheel and scroll
 * messages into a new selection or scroll position. Geometry flows one way: line height and border
 * give the visible count, that gives the scroll range, and the range limits FTopIndex. Keys and
 * clicks on lines end in SelectByUser, which can raise Click; SetItemIndex does not. With multiple
 * selection FSelected holds one flag per line and FItemIndex is the focused line; otherwise
 * FItemIndex is itself the selection. The drop-down list runs the same code inside a host window
 * it creates on opening and gives up on closing.
 */
#include "framework/stdctrls/list_box.h"

#include "framework/controls/system_metrics.h"
#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/clock.h"
#include "framework/core/keys.h"
#include "framework/forms/popup_window.h"
#include "framework/forms/screen.h"
#include "framework/graphics/edges.h"
#include "framework/stdctrls/published_controls.h"

#include <algorithm>
#include <cctype>

namespace fw {

FW_IMPLEMENT_CLASS(TCustomListBox)
FW_IMPLEMENT_CLASS(TListBox)
FW_IMPLEMENT_CLASS(TPopupListBox)

namespace {
// The comma expression makes the registration run during static initialization; the constant
// itself carries no information.
const bool Registered = (RegisterClasses({TListBox::StaticClass()}), true);

// Compares byte by byte, ignoring case; an empty prefix matches every text. The casts matter
// because toupper is undefined for negative char values.
bool StartsWithNoCase(const std::string& Text, const std::string& Prefix) {
    if (Prefix.size() > Text.size()) return false;
    for (std::size_t i = 0; i < Prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(Text[i])) !=
            std::toupper(static_cast<unsigned char>(Prefix[i])))
            return false;
    return true;
}
} // namespace

std::string TIncrementalSearch::Extended(Char Key) {
    const Cardinal now = Clock().TickCount();
    // Unsigned subtraction stays right when the tick counter wraps: from 10 ticks before the wrap
    // to 10 after it gives 20. A gap of exactly FPause still continues the old text.
    if (now - FTime > FPause) FText.clear();
    FTime = now;
    // A full text ignores the key, but FTime has already been renewed, so continued typing keeps
    // the text alive.
    if (FMaxLength > 0 && FText.size() >= FMaxLength) return FText;
    return FText + Key;
}

int TIncrementalSearch::Find(const TStrings* Items, int Current, Char Key) {
    FText = Extended(Key);
    const int count = Items->Count();
    const int start = FText.size() == 1 ? Current + 1 : std::max(0, Current);
    for (int n = 0; n < count; ++n) {
        // The modulo wraps the search past the last line to the top, and the current line is tried
        // last for a single character. An empty list never gets here, so there is no division by
        // zero.
        const int i = (start + n) % count;
        if (StartsWithNoCase(Items->Strings(i), FText)) return i;
    }
    // The extended text is kept even without a match, so the next key within the pause adds to it.
    return -1;
}

// Unlike Find, this starts at the top each time and ignores the current line.
int TIncrementalSearch::FindFirst(const TStrings* Items, Char Key) {
    FText = Extended(Key);
    for (int i = 0; i < Items->Count(); ++i)
        if (StartsWithNoCase(Items->Strings(i), FText)) return i;
    return -1;
}

// ---- TCustomListBox -----------------------------------------------------------------------------

TCustomListBox::TCustomListBox(TComponent* AOwner) : TCustomControl(AOwner), FItems(new TStringList) {
    // Click comes from a change of the selection, not from every press.
    FControlStyle = {csSetCaption, csCaptureMouse, csDoubleClicks, csOpaque};
    // The handler keeps FSelected and the scroll range in step with the lines, whoever changes
    // them through Items. It must be set before lines can be added.
    FItems->OnChange = [this](TObject* Sender) { ItemsChanged(Sender); };
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
    SetTabStop(true);
}

TCustomListBox::~TCustomListBox() {
    delete FItems;
}

void TCustomListBox::ItemsChanged(TObject*) {
    // The flags go by position, so a change to the lines drops the multiple selection instead of
    // leaving flags on the wrong lines. The size must equal the item count, since Selected and
    // SelectByUser index it after checking only against that count.
    FSelected.assign(static_cast<std::size_t>(FItems->Count()), false);
    if (FItemIndex >= FItems->Count()) FItemIndex = -1;
    // Runs after FItemIndex has been corrected, so the anchor falls back to a valid line or to -1.
    if (FAnchor >= FItems->Count()) FAnchor = FItemIndex;
    UpdateScrollBar();
    Invalidate();
}

int TCustomListBox::ItemHeight() {
    if (FStyle != lbStandard) return FItemHeight;
    // Measuring needs the control's own font on the canvas, so calling this replaces whatever font
    // the canvas had.
    Canvas()->Font()->Assign(Font());
    // Callers divide by this height, so it must not be 0.
    return std::max(1, Canvas()->TextHeight("Wg"));
}

void TCustomListBox::SetItemHeight(int Value) {
    if (Value <= 0 || FItemHeight == Value) return;
    FItemHeight = Value;
    // Passing the current bounds again repeats the integral-height rounding with the new line
    // height.
    SetBounds(Left(), Top(), Width(), Height());
    UpdateScrollBar();
    Invalidate();
}

int TCustomListBox::LineHeight(int Index) {
    int height = ItemHeight();
    // MeasureItem starts from the fixed item height, which stands if no handler changes it.
    if (FStyle == lbOwnerDrawVariable) MeasureItem(Index, height);
    return std::max(1, height);
}

void TCustomListBox::MeasureItem(int Index, int& Height) {
    if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

void TCustomListBox::SetIntegralHeight(bool Value) {
    if (FIntegralHeight == Value) return;
    FIntegralHeight = Value;
    SetBounds(Left(), Top(), Width(), Height());
}

void TCustomListBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Variable lines have no common height to round to. While loading, the font and item height
    // may still change, so Loaded repeats the call.
    if (FIntegralHeight && FStyle != lbOwnerDrawVariable && !ComponentState().Contains(csLoading)) {
        const int border = 2 * BorderWidth();
        const int line = ItemHeight();
        // Rounds down to whole lines, but never below one. With a border of 2 and lines of 13, a
        // height of 97 gives 4 + (93 / 13 = 7) * 13 = 95; rounding 95 again leaves it at 95.
        AHeight = border + std::max(1, (AHeight - border) / line) * line;
    }
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    UpdateScrollBar();
}

void TCustomListBox::SetStyle(TListBoxStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    // The item height may change with the style, and an integral height with it (the scroll
    // bar follows there).
    SetBounds(Left(), Top(), Width(), Height());
    Invalidate();
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    // The border width changes the room for lines, and with it the scroll range.
    UpdateScrollBar();
    Invalidate();
}

void TCustomListBox::SetMultiSelect(bool Value) {
    if (FMultiSelect == Value) return;
    FMultiSelect = Value;
    // Either switch starts with all flags clear; FItemIndex stays, so going back to single
    // selection shows that line as selected.
    FSelected.assign(static_cast<std::size_t>(FItems->Count()), false);
    Invalidate();
}

bool TCustomListBox::Selected(int Index) const {
    if (Index < 0 || Index >= FItems->Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    // The two modes keep the selection in different places, so code that wants to know whether a
    // line is selected should ask here.
    return FMultiSelect ? FSelected[static_cast<std::size_t>(Index)] : Index == FItemIndex;
}

void TCustomListBox::SetSelected(int Index, bool Value) {
    if (Index < 0 || Index >= FItems->Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    // With multiple selection only the flag changes, not the focused line or the anchor.
    // Otherwise, clearing a line that is not the selected one has no effect.
    if (FMultiSelect)
        FSelected[static_cast<std::size_t>(Index)] = Value;
    else if (Value)
        FItemIndex = Index;
    else if (FItemIndex == Index)
        FItemIndex = -1;
    Invalidate();
}

int TCustomListBox::SelCount() const {
    // -1 tells single selection apart from a multiple selection with nothing selected, which gives
    // 0.
    if (!FMultiSelect) return -1;
    return static_cast<int>(std::count(FSelected.begin(), FSelected.end(), true));
}

void TCustomListBox::SetItemIndex(int Value) {
    // Too large an index selects the last line, and a negative one or an empty list gives -1. The
    // FSelected flags are left alone.
    Value = std::clamp(Value, -1, FItems->Count() - 1);
    if (FItemIndex == Value) return;
    FItemIndex = Value;
    FAnchor = Value;
    MakeVisible(Value);
    Invalidate();
}

// ---- geometry -----------------------------------------------------------------------------------

bool TCustomListBox::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    // The list scrolls itself only if the inherited handling did not take the wheel.
    return inherited::DoMouseWheelDown(Shift, MousePos) || ScrollByWheel(true);
}

bool TCustomListBox::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    return inherited::DoMouseWheelUp(Shift, MousePos) || ScrollByWheel(false);
}

int TCustomListBox::BorderWidth() const {
    if (FBorderStyle != bsSingle) return 0;
    return Ctl3D() ? SystemEdgeSize : SystemBorderSize;
}

TRect TCustomListBox::ItemArea() {
    const int b = BorderWidth();
    // The max keeps the right edge from falling left of the left one when the control is too
    // narrow for its border and scroll bar.
    return Rect(b, b, std::max(b, Width() - b - (ScrollBarShown() ? ScrollBarSize : 0)), Height() - b);
}

TRect TCustomListBox::ScrollBarRect() {
    const int b = BorderWidth();
    return Rect(Width() - b - ScrollBarSize, b, Width() - b, Height() - b);
}

bool TCustomListBox::ScrollBarShown() {
    return FScrollBar.Scrollable();
}

int TCustomListBox::VisibleItemCount() {
    const int b = BorderWidth();
    const int area = Height() - 2 * b;
    // Only whole lines count, but at least one, so paging still moves in a very low list.
    if (FStyle != lbOwnerDrawVariable) return std::max(1, area / ItemHeight());
    int count = 0;
    // The count starts at the top line, so with variable heights it changes as the list scrolls.
    // In an area of 50, lines of 20 each reach 20, 40 and 60; the third breaks out before being
    // counted, giving 2.
    for (int i = std::max(0, FTopIndex), used = 0; i < FItems->Count(); ++i, ++count) {
        used += LineHeight(i);
        if (used > area) break;
    }
    return std::max(1, count);
}

void TCustomListBox::UpdateScrollBar() {
    // The order matters: the new content sets Max, Max limits FTopIndex, and only then is the
    // position passed on.
    FScrollBar.SetContent(FItems->Count(), VisibleItemCount());
    FTopIndex = std::clamp(FTopIndex, 0, FScrollBar.Max());
    FScrollBar.SetPosition(FTopIndex);
}

TRect TCustomListBox::ItemRect(int Index) {
    const TRect area = ItemArea();
    int top = area.Top;
    if (FStyle != lbOwnerDrawVariable) {
        top += (Index - FTopIndex) * ItemHeight();
        return Rect(area.Left, top, area.Right, top + ItemHeight());
    }
    // With variable heights the lines between the top one and Index are summed, downwards or
    // upwards; at most one of the two loops runs.
    for (int i = FTopIndex; i < Index; ++i) top += LineHeight(i);
    for (int i = Index; i < FTopIndex; ++i) top -= LineHeight(i);
    return Rect(area.Left, top, area.Right, top + LineHeight(Index));
}

int TCustomListBox::ItemAtPos(TPoint P, bool Existing) {
    const TRect area = ItemArea();
    // The bottom edge is not tested, so a point below the area can return a line that is scrolled
    // out of view. Callers that care must check ItemArea themselves.
    if (P.X < area.Left || P.X >= area.Right || P.Y < area.Top) return Existing ? -1 : FTopIndex;
    int top = area.Top;
    for (int i = FTopIndex; i < FItems->Count(); ++i) {
        const int bottom = top + LineHeight(i);
        if (P.Y < bottom) return i;
        top = bottom;
    }
    return Existing ? -1 : FItems->Count();
}

void TCustomListBox::SetTopIndex(int Value) {
    // Callers rely on this clamp and pass values such as FTopIndex - 1 or the item count
    // unchecked.
    Value = std::clamp(Value, 0, FScrollBar.Max());
    if (FTopIndex == Value) return;
    FTopIndex = Value;
    FScrollBar.SetPosition(Value);
    Invalidate();
}

void TCustomListBox::MakeVisible(int Index) {
    if (Index < 0) return;
    if (Index < FTopIndex) {
        SetTopIndex(Index);
        return;
    }
    while (Index >= FTopIndex + VisibleItemCount() && FTopIndex < FScrollBar.Max())
        SetTopIndex(FTopIndex + 1);
}

// ---- painting -----------------------------------------------------------------------------------

void TCustomListBox::Paint() {
    TCanvas* c = Canvas();
    TRect frame = ClientRect();
    if (FBorderStyle == bsSingle) {
        if (Ctl3D())
            DrawEdge(c, frame, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        else
            DrawEdge(c, frame, BDR_SUNKENOUTER, BF_RECT | BF_MONO | BF_ADJUST);
    }
    const TRect area = ItemArea();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(area);
    // The clip keeps a partly visible last line, or an owner's drawing, off the border and scroll
    // bar. It must be undone before the scroll bar is painted, as that lies outside the area.
    c->SaveDC();
    c->IntersectClipRect(area);
    for (int i = FTopIndex; i < FItems->Count(); ++i) {
        const TRect r = ItemRect(i);
        if (r.Top >= area.Bottom) break;
        TOwnerDrawState state;
        if (Selected(i)) state += odSelected;
        if (!Enabled()) state += odDisabled;
        if (i == FItemIndex && Focused()) state += odFocused;
        // Font and brush are set afresh for each line, since the previous DrawItem may have
        // changed them.
        c->Font()->Assign(Font());
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        if (state.Contains(odSelected)) {
            c->Brush()->SetColor(clHighlight);
            c->Font()->SetColor(clHighlightText);
        } else if (!Enabled()) {
            c->Font()->SetColor(clGrayText);
        }
        DrawItem(i, r, state);
        // Drawn after DrawItem so that the line's background does not cover it.
        if (state.Contains(odFocused)) c->DrawFocusRect(r);
    }
    // An empty list has no line to carry the focus, so the rectangle goes where the first line
    // would be.
    if (FItems->Count() == 0 && Focused())
        c->DrawFocusRect(Rect(area.Left, area.Top, area.Right, area.Top + ItemHeight()));
    c->RestoreDC(-1);
    if (ScrollBarShown()) FScrollBar.Paint(c, ScrollBarRect(), Enabled());
}

void TCustomListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    // An owner-drawn list without a handler falls through to the standard drawing.
    if (FStyle != lbStandard && OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    TCanvas* c = Canvas();
    c->FillRect(Rect);
    // The background is already filled, so the text is drawn without one of its own.
    c->Brush()->SetStyle(bsClear);
    c->TextOut(Rect.Left + 2, Rect.Top, FItems->Strings(Index));
}

// ---- user input ---------------------------------------------------------------------------------

void TCustomListBox::SelectByUser(int Index, TShiftState Shift) {
    if (FItems->Count() == 0) return;
    Index = std::clamp(Index, 0, FItems->Count() - 1);
    // The old state is kept to decide at the end whether anything changed.
    const std::vector<bool> oldSelection = FSelected;
    const int oldIndex = FItemIndex;
    if (FMultiSelect) {
        if (!FExtendedSelect) {
            FSelected[static_cast<std::size_t>(Index)] = !FSelected[static_cast<std::size_t>(Index)];
            FAnchor = Index;
        } else if (Shift.Contains(ssShift) && FAnchor >= 0) {
            // The anchor stays put in a Shift selection. From anchor 2, Shift to 5 selects 2 to 5,
            // and Shift to 3 then leaves only 2 to 3. With Ctrl the range is added to what was
            // selected.
            if (!Shift.Contains(ssCtrl)) FSelected.assign(FSelected.size(), false);
            for (int i = std::min(FAnchor, Index); i <= std::max(FAnchor, Index); ++i)
                FSelected[static_cast<std::size_t>(i)] = true;
        } else if (Shift.Contains(ssCtrl)) {
            FSelected[static_cast<std::size_t>(Index)] = !FSelected[static_cast<std::size_t>(Index)];
            FAnchor = Index;
        } else {
            FSelected.assign(FSelected.size(), false);
            FSelected[static_cast<std::size_t>(Index)] = true;
            FAnchor = Index;
        }
    } else {
        FAnchor = Index;
    }
    FItemIndex = Index;
    MakeVisible(Index);
    Invalidate();
    // Both parts are compared, because toggling the focused line changes a flag but not the index.
    // Click comes last, so its handler sees the new selection.
    if (oldIndex != FItemIndex || oldSelection != FSelected) Click();
}

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // The drop-down list has no tab stop, so a press there leaves the focus where it is.
    if (CanFocus() && !Focused() && TabStop()) {
        SetFocus();
        // If the focus did not arrive, the press must not change the selection.
        if (!Focused()) return;
    }
    const TPoint p{X, Y};
    if (ScrollBarShown() && FScrollBar.MouseDown(this, ScrollBarRect(), p)) return;
    // Blank space below the last line gives -1 and leaves the selection as it was.
    const int index = ItemAtPos(p, true);
    if (index >= 0) SelectByUser(index, Shift);
}

void TCustomListBox::MouseMove(TShiftState Shift, int X, int Y) {
    inherited::MouseMove(Shift, X, Y);
    if (!MouseCapture() || !Shift.Contains(ssLeft)) return;
    // A drag of the scroll bar must not also select lines, and multiple selection does not follow
    // a drag.
    if (FScrollBar.MouseMove(this, ScrollBarRect(), {X, Y}) || FMultiSelect) return;
    const TRect area = ItemArea();
    if (Y < area.Top)
        SelectByUser(FTopIndex - 1, {});
    else if (Y >= area.Bottom)
        SelectByUser(FTopIndex + VisibleItemCount(), {});
    else if (const int index = ItemAtPos({std::clamp(X, area.Left, area.Right - 1), Y}, true); index >= 0)
        SelectByUser(index, {});
}

void TCustomListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) FScrollBar.MouseUp(this, ScrollBarRect(), {X, Y});
    inherited::MouseUp(Button, Shift, X, Y);
}

void TCustomListBox::KeyDown(Word& Key, TShiftState Shift) {
    inherited::KeyDown(Key, Shift);
    // A page is one line less than what is visible, so one line stays in view for orientation.
    const int page = std::max(1, VisibleItemCount() - 1);
    // Only Shift is passed on; Ctrl with an arrow would otherwise toggle the line it reaches.
    const TShiftState extend = Shift * TShiftState{ssShift};
    switch (Key) {
    case VK_UP:
        SelectByUser(FItemIndex - 1, extend);
        break;
    case VK_DOWN:
        SelectByUser(FItemIndex + 1, extend);
        break;
    case VK_PRIOR:
        SelectByUser(FItemIndex - page, extend);
        break;
    case VK_NEXT:
        SelectByUser(FItemIndex + page, extend);
        break;
    case VK_HOME:
        SelectByUser(0, extend);
        break;
    case VK_END:
        SelectByUser(FItems->Count() - 1, extend);
        break;
    case VK_SPACE:
        // Passing ssCtrl toggles the focused line and leaves the others alone.
        if (FMultiSelect && FItemIndex >= 0) SelectByUser(FItemIndex, {ssCtrl});
        break;
    default:
        return;
    }
    // Marks the key as handled; other keys have returned through the default case unchanged.
    Key = 0;
}

void TCustomListBox::KeyPress(Char& Key) {
    inherited::KeyPress(Key);
    // Control characters and the space do not search. The cast keeps characters above 127 from
    // counting as negative and being dropped.
    if (static_cast<unsigned char>(Key) <= ' ') return;
    if (const int found = FSearch.Find(FItems, FItemIndex, Key); found >= 0) SelectByUser(found, {});
}

void TCustomListBox::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_VSCROLL) {
        WMVScroll(Message);
        return;
    }
    inherited::Dispatch(Message);
}

void TCustomListBox::WMGetDlgCode(TMessage& Message) {
    // Without these flags a dialog would use the arrow keys to move between controls.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void TCustomListBox::WMVScroll(TMessage& Message) {
    const Word code = static_cast<Word>(Message.WParam & 0xFFFF);
    const int thumb = static_cast<int>(Message.WParam >> 16);
    const int page = VisibleItemCount();
    switch (code) {
    case SB_LINEUP:
        SetTopIndex(FTopIndex - 1);
        break;
    case SB_LINEDOWN:
        SetTopIndex(FTopIndex + 1);
        break;
    case SB_PAGEUP:
        SetTopIndex(FTopIndex - page);
        break;
    case SB_PAGEDOWN:
        SetTopIndex(FTopIndex + page);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        SetTopIndex(thumb);
        break;
    case SB_TOP:
        SetTopIndex(0);
        break;
    case SB_BOTTOM:
        // The count is beyond the last possible top line; SetTopIndex limits it.
        SetTopIndex(FItems->Count());
        break;
    default:
        break;
    }
}

void TCustomListBox::CMFontChanged(TMessage& Message) {
    inherited::CMFontChanged(Message);
    // Only standard lines take their height from the font; SetBounds redoes the rounding and the
    // scroll range.
    if (FStyle == lbStandard) SetBounds(Left(), Top(), Width(), Height());
}

void TCustomListBox::CMEnabledChanged(TMessage& Message) {
    inherited::CMEnabledChanged(Message);
    Invalidate();
}

void TCustomListBox::DoEnter() {
    // The focus rectangle depends on Focused, so entering and leaving both need a repaint.
    Invalidate();
    inherited::DoEnter();
}

void TCustomListBox::DoExit() {
    Invalidate();
    inherited::DoExit();
}

void TCustomListBox::Loaded() {
    inherited::Loaded();
    // Makes up for the rounding SetBounds skipped during loading, so it must follow the inherited
    // call.
    SetBounds(Left(), Top(), Width(), Height());
}

void TListBox::Published(TPublisher<TListBox>& P) {
    // The defaults given here match the values a new list starts with and must change together
    // with them, or a value left out as default would come back different.
    PublishWinControl(P, clWindow, true);
    P.Enum("BorderStyle", &TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle, bsSingle);
    P.Bool("ExtendedSelect", &TCustomListBox::ExtendedSelect, &TCustomListBox::SetExtendedSelect, true);
    P.Bool("IntegralHeight", &TCustomListBox::IntegralHeight, &TCustomListBox::SetIntegralHeight, false);
    // A standard list box's item height is its font's, so there is no default to leave out.
    P.Int("ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight, 16).NoDefault();
    P.Object("Items", &TCustomListBox::Items, &TCustomListBox::SetItems);
    P.Bool("MultiSelect", &TCustomListBox::MultiSelect, &TCustomListBox::SetMultiSelect, false);
    P.Bool("Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted, false);
    P.Enum("Style", &TCustomListBox::Style, &TCustomListBox::SetStyle, lbStandard);
    P.Event("OnDrawItem", &TCustomListBox::OnDrawItem);
    P.Event("OnMeasureItem", &TCustomListBox::OnMeasureItem);
}

// ---- TPopupListBox ------------------------------------------------------------------------------

void TPopupListBox::HostGone() {
    // With the pointer cleared, PoppedUp is false and a later ClosePopup returns at once.
    FHost = nullptr;
    SetParent(nullptr);
}

void TPopupListBox::HostLostFocus() {
    ClosePopup();
}

TPopupListBox::TPopupListBox(TComponent* AOwner) : TCustomListBox(AOwner) {
    SetTabStop(false);
    SetBorderStyle(bsNone);
    // A drop-down has a flat one-pixel frame.
    SetParentCtl3D(false);
    SetCtl3D(false);
    SetVisible(false);
}

void TPopupListBox::Destroy() {
    // Closing comes first, while the owner and the handlers can still be used; OnClosed may
    // therefore run during destruction.
    ClosePopup();
    inherited::Destroy();
}

void TPopupListBox::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    Params.Style |= WS_BORDER;
    Params.ExStyle |= WS_EX_TOOLWINDOW;
    Params.WindowClass.Style |= CS_SAVEBITS;
}

bool TPopupListBox::PoppedUp() const {
    return FHost != nullptr;
}

void TPopupListBox::Popup(TPoint ScreenPos, int AWidth, int Rows) {
    // Must come before BorderWidth is read: the list starts without a border, and the height would
    // come out too small.
    SetBorderStyle(bsSingle);
    // Shows no more rows than there are items, but at least one. With 8 rows asked for, 3 items,
    // lines of 16 and a border of 1, the height is 2 + 3 * 16 = 50.
    const int height = 2 * BorderWidth() + std::max(1, std::min(Rows, Items()->Count())) * ItemHeight();
    PopupAt(Rect(ScreenPos.X, ScreenPos.Y, ScreenPos.X + AWidth, ScreenPos.Y + height));
}

void TPopupListBox::PopupAt(const TRect& ScreenBounds) {
    // A list that is still up is closed first, with its OnClosed, so there is one host at a time.
    ClosePopup();
    SetBorderStyle(bsSingle);
    FHost = new THost(this);
    FHost->SetBoundsRect(ScreenBounds);
    SetParent(FHost);
    SetBounds(0, 0, ScreenBounds.Width(), ScreenBounds.Height());
    SetVisible(true);
    // Needs the final height set just above, since it depends on how many lines fit.
    MakeVisible(ItemIndex());
    // Shown without activation: the keyboard stays with the control that dropped the list.
    FHost->SetVisible(true);
}

void TPopupListBox::ClosePopup() {
    if (!FHost) return;
    THost* host = FHost;
    // Cleared before anything else, so a nested call, such as one from HostLostFocus while the
    // host goes away, returns at once and OnClosed runs once per closing.
    FHost = nullptr;
    // Has to be read before the host is dismissed.
    const bool wasActive = host->Active();
    host->Detach();
    SetVisible(false);
    SetParent(nullptr);
    host->Dismiss();
    // If the popup had become the active window, activation goes back to the form of the control
    // that owns the list. An owner that is no control is passed over.
    if (auto* dropper = dynamic_cast<TControl*>(Owner()); dropper && wasActive)
        if (TCustomForm* form = GetParentForm(dropper)) form->Activate();
    if (OnClosed) OnClosed(this);
}

void TPopupListBox::Pick() {
    // The list is down before OnPicked runs, so OnClosed comes first and the handler may open the
    // list again. Nothing checks for a line here: Enter with none selected arrives with ItemIndex
    // -1.
    ClosePopup();
    if (OnPicked) OnPicked(this);
}

void TPopupListBox::ForwardKey(Word Key, TShiftState Shift) {
    switch (Key) {
    case VK_RETURN:
        Pick();
        break;
    case VK_ESCAPE:
        ClosePopup();
        break;
    default:
        // Moving the selection raises Click, not OnPicked. Key is a copy, so the sender does not
        // see it set to 0.
        KeyDown(Key, Shift);
    }
}

void TPopupListBox::MouseMove(TShiftState Shift, int X, int Y) {
    inherited::MouseMove(Shift, X, Y);
    // The line under the pointer follows it, as drop-down lists track the mouse.
    if (Shift.Contains(ssLeft) && ScrollBarShown() && ScrollBarRect().Contains({X, Y})) return;
    // SetItemIndex keeps hovering from raising Click. While the mouse is captured, the inherited
    // drag handling moves the selection instead.
    if (const int index = ItemAtPos({X, Y}, true); index >= 0 && index != ItemIndex() && !MouseCapture())
        SetItemIndex(index);
}

void TPopupListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Read before the inherited call, whose handlers could change the list; PoppedUp is tested
    // afterwards because they could also have closed it.
    const bool overBar = ScrollBarShown() && ScrollBarRect().Contains({X, Y});
    inherited::MouseUp(Button, Shift, X, Y);
    if (Button == mbLeft && !overBar && PoppedUp()) ButtonReleased({X, Y});
}

void TPopupListBox::ButtonReleased(TPoint P) {
    // Both tests are needed: ItemAtPos does not check the bottom edge, and the area can include
    // blank space below the last line.
    if (ItemArea().Contains(P) && ItemAtPos(P, true) >= 0) Pick();
}

} // namespace fw
