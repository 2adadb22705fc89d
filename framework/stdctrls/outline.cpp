/*
 * Keeps the tree as one flat list in FNodes, where the children of an item are the deeper items
 * that follow it, so the structure is worked out from Level and position and not from child
 * pointers. Positions count from 0 inside, item numbers from 1 outside. Adding, deleting, opening
 * and closing end in Changed, which drops the cached row list, refits the scroll bar and repaints;
 * Shown rebuilds the list when next asked. Input on items goes through SetSelectedItem and
 * SetExpanded, and painting and hit testing both count rows of Shown from FTop.
 */
#include "framework/stdctrls/outline.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"
#include "framework/graphics/edges.h"
#include "framework/stdctrls/published_controls.h"

#include <algorithm>

namespace fw {

FW_IMPLEMENT_CLASS(TOutlineNode)
FW_IMPLEMENT_CLASS(TCustomOutline)
FW_IMPLEMENT_CLASS(TOutline)

namespace {
// Runs RegisterClasses during static initialisation; the comma makes the whole expression a bool,
// so a constant can carry the call.
const bool Registered = (RegisterClasses({TOutline::StaticClass()}), true);
// Pixels per level. With Border 2 the tree line of level 1 lies at x = 2 + 0 + 8 = 10, that of
// level 2 at 26.
constexpr int Indent = 16;
// Odd, so the box has a middle pixel with BoxSize / 2 = 4 pixels on either side of it.
constexpr int BoxSize = 9;
constexpr int Border = 2;
} // namespace

// ---- TOutlineNode -------------------------------------------------------------------------------

TOutlineNode::TOutlineNode(TCustomOutline* Outline, const std::string& Text, void* Data, int Level)
    : FOutline(Outline), FText(Text), FData(Data), FLevel(Level) {}

// New text cannot change which rows are shown, so a repaint is enough and Changed is not needed.
void TOutlineNode::SetText(const std::string& Value) {
    if (FText == Value) return;
    FText = Value;
    FOutline->Invalidate();
}

// Searched for in FNodes on each call and not stored, so it stays right after inserts and deletes
// but costs time in a long outline.
int TOutlineNode::Index() const {
    return FOutline->NodeIndex(this) + 1;
}

bool TOutlineNode::HasItems() const {
    const int i = FOutline->NodeIndex(this);
    return i + 1 < FOutline->ItemCount() &&
           FOutline->FNodes[static_cast<std::size_t>(i + 1)]->FLevel > FLevel;
}

// A leaf keeps the flag too, so children added to it later open with it. If item 2 has a subtree
// ending at position 4, numbers 3 and 4 are inside it, and closing it moves a selection there to
// 2, which raises Click.
void TOutlineNode::SetExpanded(bool Value) {
    if (FExpanded == Value) return;
    FExpanded = Value;
    // A collapsed branch cannot keep the selection inside it.
    if (!Value && FOutline->FSelected > Index() && FOutline->FSelected <= FOutline->SubtreeEnd(Index() - 1))
        FOutline->SetSelectedItem(Index());
    FOutline->Changed();
}

// Opens this item and all below it by writing the flags directly, so Changed runs once. Ancestors
// keep their state, so the branch may stay hidden.
void TOutlineNode::FullExpand() {
    const int begin = Index() - 1;
    const int end = FOutline->SubtreeEnd(begin);
    for (int i = begin; i < end; ++i) FOutline->FNodes[static_cast<std::size_t>(i)]->FExpanded = true;
    FOutline->Changed();
}

// Walks back to the nearest earlier item of a smaller level. With levels 1, 2, 3, 2 the fourth
// item passes the 3 and the 2 and stops at the first.
TOutlineNode* TOutlineNode::Parent() const {
    for (int i = FOutline->NodeIndex(this) - 1; i >= 0; --i)
        if (FOutline->FNodes[static_cast<std::size_t>(i)]->FLevel < FLevel)
            return FOutline->FNodes[static_cast<std::size_t>(i)].get();
    return nullptr;
}

// Looks at the ancestors' flags alone: neither the item's own flag nor the scroll position counts.
bool TOutlineNode::IsVisible() const {
    for (const TOutlineNode* p = Parent(); p; p = p->Parent())
        if (!p->FExpanded) return false;
    return true;
}

TOutlineNode* TOutlineNode::GetFirstChild() const {
    return HasItems() ? FOutline->Items(Index() + 1) : nullptr;
}

TOutlineNode* TOutlineNode::GetLastChild() const {
    TOutlineNode* last = nullptr;
    for (TOutlineNode* c = GetFirstChild(); c; c = GetNextChild(c)) last = c;
    return last;
}

// Child has to be a direct child of this item. Whatever follows its subtree is the next sibling if
// it lies exactly one level below this item; a smaller level means the branch has ended.
TOutlineNode* TOutlineNode::GetNextChild(TOutlineNode* Child) const {
    const int next = FOutline->SubtreeEnd(Child->Index() - 1);
    if (next >= FOutline->ItemCount()) return nullptr;
    TOutlineNode* n = FOutline->FNodes[static_cast<std::size_t>(next)].get();
    return n->FLevel == FLevel + 1 ? n : nullptr;
}

// ---- TCustomOutline: items ----------------------------------------------------------------------

TCustomOutline::TCustomOutline(TComponent* AOwner) : TCustomControl(AOwner) {
    // csClickEvents is left out, as SetSelectedItem raises Click itself, for keys as well as for
    // the mouse.
    FControlStyle = {csCaptureMouse, csDoubleClicks, csOpaque};
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
    SetTabStop(true);
}

TOutlineNode* TCustomOutline::Items(int Index) const {
    if (Index < 1 || Index > ItemCount())
        throw EListError("Outline index out of bounds (" + std::to_string(Index) + ")");
    return FNodes[static_cast<std::size_t>(Index - 1)].get();
}

int TCustomOutline::NodeIndex(const TOutlineNode* Node) const {
    for (int i = 0; i < ItemCount(); ++i)
        if (FNodes[static_cast<std::size_t>(i)].get() == Node) return i;
    return -1;
}

// Position is not checked. With levels 1, 2, 3, 2, position 1 gives 3 and position 0 gives 4; a
// leaf gives Position + 1. Being one past the end from 0, the result is also the number of the
// subtree's last item.
int TCustomOutline::SubtreeEnd(int Position) const {
    const int level = FNodes[static_cast<std::size_t>(Position)]->Level();
    int end = Position + 1;
    while (end < ItemCount() && FNodes[static_cast<std::size_t>(end)]->Level() > level) ++end;
    return end;
}

// Callers choose Position and Level so that tree order holds and a child is exactly one level
// below its parent; nothing is checked here.
int TCustomOutline::Insert(int Position, const std::string& Text, void* Data, int Level) {
    FNodes.insert(FNodes.begin() + Position, std::make_unique<TOutlineNode>(this, Text, Data, Level));
    // Items from Position on get a higher number: an insert at position 2 turns selection 3 into 4
    // and leaves 2 alone.
    if (FSelected > Position) ++FSelected;
    Changed();
    return Position + 1;
}

// An empty outline accepts any Index, so the first item is at level 1. With levels 1, 2, 3, 2 and
// Index 2, the parent's subtree ends at 4, and the new item becomes number 5 at level 2.
int TCustomOutline::AddObject(int Index, const std::string& Text, void* Data) {
    if (Index == 0 || ItemCount() == 0) return Insert(ItemCount(), Text, Data, 1);
    const TOutlineNode* sibling = Items(Index);
    const TOutlineNode* parent = sibling->Parent();
    const int end = parent ? SubtreeEnd(parent->Index() - 1) : ItemCount();
    return Insert(end, Text, Data, sibling->Level());
}

// With levels 1, 2, 3, 2 and Index 2 the new item becomes number 4 at level 3. The parent is not
// opened, so the child may stay hidden.
int TCustomOutline::AddChildObject(int Index, const std::string& Text, void* Data) {
    if (Index == 0) return Insert(ItemCount(), Text, Data, 1);
    const TOutlineNode* parent = Items(Index);
    return Insert(SubtreeEnd(Index - 1), Text, Data, parent->Level() + 1);
}

void TCustomOutline::Delete(int Index) {
    // Called for its range check: a bad number raises before anything is erased.
    Items(Index);
    const int begin = Index - 1;
    const int end = SubtreeEnd(begin);
    FNodes.erase(FNodes.begin() + begin, FNodes.begin() + end);
    // Deleting items 2 to 4 (begin 1, end 4) turns selection 5 into 2. A selection among the
    // deleted items is cleared directly, without a Click.
    if (FSelected > end)
        FSelected -= end - begin;
    else if (FSelected > begin)
        FSelected = 0;
    Changed();
}

void TCustomOutline::Clear() {
    FNodes.clear();
    FSelected = 0;
    FTop = 0;
    Changed();
}

void TCustomOutline::FullExpand() {
    for (auto& n : FNodes) n->FExpanded = true;
    Changed();
}

void TCustomOutline::FullCollapse() {
    for (auto& n : FNodes) n->FExpanded = false;
    // A selection below the top moves to the top-level item above it, which stays shown. The walk
    // back ends at the latest at item 1, whose level is 1.
    if (FSelected > 0 && Items(FSelected)->Level() > 1) {
        int top = FSelected;
        while (Items(top)->Level() > 1) --top;
        SetSelectedItem(top);
    }
    Changed();
}

// In nested updates the outermost call refreshes; a call without a BeginUpdate does nothing.
void TCustomOutline::EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TCustomOutline::Changed() {
    // Dropped even during an update, so Shown gives current rows before EndUpdate.
    FShownValid = false;
    if (FUpdateCount > 0) return;
    // The new row count has to be set before Max() is read, as FTop may lie past the end after a
    // delete or collapse.
    FScrollBar.SetContent(static_cast<int>(Shown().size()), Rows());
    FTop = std::clamp(FTop, 0, FScrollBar.Max());
    FScrollBar.SetPosition(FTop);
    Invalidate();
}

// With levels 1, 2, 3, 2, item 1 open and item 2 closed, the result is 1, 2, 4: the level 3 item
// is skipped, and the next level 2 item ends the skipping. The reference is to the cache itself,
// so a rebuild changes what the caller holds.
const std::vector<int>& TCustomOutline::Shown() {
    if (FShownValid) return FShown;
    FShown.clear();
    int hiddenBelow = 0; // a level whose items are inside a collapsed branch; 0 for none
    for (int i = 0; i < ItemCount(); ++i) {
        const TOutlineNode* n = FNodes[static_cast<std::size_t>(i)].get();
        if (hiddenBelow && n->Level() > hiddenBelow) continue;
        hiddenBelow = 0;
        FShown.push_back(i + 1);
        if (!n->Expanded()) hiddenBelow = n->Level();
    }
    FShownValid = true;
    return FShown;
}

// ---- geometry -----------------------------------------------------------------------------------

int TCustomOutline::ItemHeight() {
    // The canvas may hold another font, so the control's own is assigned before measuring.
    Canvas()->Font()->Assign(Font());
    return Canvas()->TextHeight("Wg") + 2;
}

int TCustomOutline::Rows() {
    // Counts whole rows: height 97 and rows of 15 give 93 / 15 = 6. With 0 rows MakeVisible would
    // scroll one past the item, hence the minimum.
    return std::max(1, (Height() - 2 * Border) / ItemHeight());
}

TRect TCustomOutline::ScrollBarRect() {
    return Rect(Width() - Border - ScrollBarSize, Border, Width() - Border, Height() - Border);
}

void TCustomOutline::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // The height decides how many rows fit, so the scroll range is refitted afterwards.
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    Changed();
}

TRect TCustomOutline::ItemRect(int Index) {
    const auto& shown = Shown();
    const auto it = std::find(shown.begin(), shown.end(), Index);
    if (it == shown.end()) return {};
    // Negative for an item scrolled off above, whose rectangle then lies above the control.
    const int row = static_cast<int>(it - shown.begin()) - FTop;
    const int right = Width() - Border - (FScrollBar.Scrollable() ? ScrollBarSize : 0);
    return Rect(Border, Border + row * ItemHeight(), right, Border + (row + 1) * ItemHeight());
}

int TCustomOutline::GetItem(int X, int Y) {
    const int row = (Y - Border) / ItemHeight() + FTop;
    const auto& shown = Shown();
    // Division rounds towards zero, so Y = 0 would otherwise count as the first row; hence the
    // test against Border. X plays no part.
    if (Y < Border || row < 0 || row >= static_cast<int>(shown.size())) return 0;
    return shown[static_cast<std::size_t>(row)];
}

void TCustomOutline::SetTopItem(int Value) {
    // Callers may pass values out of range, as the scroll codes do with FTop - 1.
    Value = std::clamp(Value, 0, FScrollBar.Max());
    if (FTop == Value) return;
    FTop = Value;
    FScrollBar.SetPosition(Value);
    Invalidate();
}

void TCustomOutline::MakeVisible(int Index) {
    if (Index <= 0) return;
    // Opens the ancestors first, or the item would have no row to scroll to.
    for (TOutlineNode* p = Items(Index)->Parent(); p; p = p->Parent()) p->FExpanded = true;
    FShownValid = false;
    Changed();
    const auto& shown = Shown();
    const int row = static_cast<int>(std::find(shown.begin(), shown.end(), Index) - shown.begin());
    if (row < FTop) SetTopItem(row);
    // With 6 rows and FTop 0, row 8 sets FTop to 3, which makes it the last full row.
    if (row >= FTop + Rows()) SetTopItem(row - Rows() + 1);
}

// ---- selection ----------------------------------------------------------------------------------

void TCustomOutline::SetSelectedItem(int Value) {
    if (Value < 0 || Value > ItemCount())
        throw EListError("Outline index out of bounds (" + std::to_string(Value) + ")");
    if (FSelected == Value) return;
    // Stored before Click, so a handler reads the new selection. Choosing the same item again has
    // returned above without a Click.
    FSelected = Value;
    MakeVisible(Value);
    Invalidate();
    Click();
}

void TCustomOutline::SelectShown(int Row) {
    const auto& shown = Shown();
    if (shown.empty()) return;
    // Rows past either end are clamped, which lets the keys and the wheel overshoot.
    SetSelectedItem(shown[static_cast<std::size_t>(std::clamp(Row, 0, static_cast<int>(shown.size()) - 1))]);
}

// ---- painting -----------------------------------------------------------------------------------

void TCustomOutline::Paint() {
    TCanvas* c = Canvas();
    TRect frame = ClientRect();
    DrawEdge(c, frame, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(frame);
    const int h = ItemHeight();
    const auto shown = Shown();
    const int right = Width() - Border - (FScrollBar.Scrollable() ? ScrollBarSize : 0);
    c->SaveDC();
    // Keeps long text and a partly visible last row off the border and the scroll bar.
    c->IntersectClipRect(Rect(Border, Border, right, Height() - Border));
    c->Font()->Assign(Font());
    for (int row = FTop; row < static_cast<int>(shown.size()); ++row) {
        const int top = Border + (row - FTop) * h;
        if (top >= Height()) break;
        const TOutlineNode* n = Items(shown[static_cast<std::size_t>(row)]);
        const int centreY = top + h / 2;
        const int lineX = Border + (n->Level() - 1) * Indent + Indent / 2;
        // The dotted tree lines: up to the parent, down to a next sibling, across to the item.
        auto dot = [c](int x, int y) { c->SetPixels(x, y, clGrayText); };
        for (int x = lineX + 1; x < lineX + Indent / 2 + 2; x += 2) dot(x, centreY);
        const TOutlineNode* parent = n->Parent();
        // A top-level item has no parent to ask, but any item after its subtree must be its next
        // sibling.
        const bool hasNext = parent ? parent->GetNextChild(const_cast<TOutlineNode*>(n)) != nullptr
                                    : SubtreeEnd(n->Index() - 1) < ItemCount();
        // Runs through the whole row when a sibling follows, otherwise stops at the centre and
        // forms a corner.
        for (int y = top; y < (hasNext ? top + h : centreY); y += 2) dot(lineX, y);
        // Lines of the ancestors that have siblings still to come pass through this row.
        for (const TOutlineNode* a = parent; a; a = a->Parent()) {
            const TOutlineNode* ap = a->Parent();
            const bool more = ap ? ap->GetNextChild(const_cast<TOutlineNode*>(a)) != nullptr
                                 : SubtreeEnd(a->Index() - 1) < ItemCount();
            if (!more) continue;
            const int ax = Border + (a->Level() - 1) * Indent + Indent / 2;
            for (int y = top; y < top + h; y += 2) dot(ax, y);
        }
        if (n->HasItems()) {
            // Filled after the lines so that it covers their crossing. At level 1 it spans x 6 to
            // 14, the columns MouseDown tests.
            const TRect box = Bounds(lineX - BoxSize / 2, centreY - BoxSize / 2, BoxSize, BoxSize);
            c->Brush()->SetColor(Color());
            c->FillRect(box);
            c->Brush()->SetColor(clGrayText);
            c->FrameRect(box);
            c->Pen()->SetColor(clWindowText);
            c->MoveTo(box.Left + 2, centreY);
            c->LineTo(box.Right - 2, centreY);
            // The level stroke alone is the minus; a closed branch gets the upright one too.
            if (!n->Expanded()) {
                c->MoveTo(lineX, box.Top + 2);
                c->LineTo(lineX, box.Bottom - 2);
            }
        }
        const int textX = lineX + Indent / 2 + 3;
        const TSize extent = c->TextExtent(n->Text());
        const TRect textRect = Rect(textX - 1, top, textX + extent.cx + 1, top + h);
        const bool selected = n->Index() == FSelected;
        c->Brush()->SetColor(selected ? clHighlight : Color());
        c->Font()->SetColor(selected ? clHighlightText : (Enabled() ? Font()->Color() : clGrayText));
        c->FillRect(textRect);
        // Keeps TextOut from painting a background of its own; solid is set again for the next
        // row's fills.
        c->Brush()->SetStyle(bsClear);
        c->TextOut(textX, top + 1, n->Text());
        c->Brush()->SetStyle(bsSolid);
        if (selected && Focused()) c->DrawFocusRect(textRect);
    }
    // Lifts the clipping, since the scroll bar lies outside it.
    c->RestoreDC(-1);
    if (FScrollBar.Scrollable()) FScrollBar.Paint(c, ScrollBarRect(), Enabled());
}

// ---- input --------------------------------------------------------------------------------------

void TCustomOutline::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    if (CanFocus() && !Focused()) {
        SetFocus();
        // Focus may not arrive, and the press is then dropped without changing the selection.
        if (!Focused()) return;
    }
    if (FScrollBar.Scrollable() && FScrollBar.MouseDown(this, ScrollBarRect(), {X, Y})) return;
    const int index = GetItem(X, Y);
    // The second press of a double click is left to DblClick, or it would act twice.
    if (index == 0 || Shift.Contains(ssDouble)) return;
    TOutlineNode* n = Items(index);
    const int lineX = Border + (n->Level() - 1) * Indent + Indent / 2;
    // A press on the +/- box toggles the branch; anywhere else on the row selects the item.
    if (n->HasItems() && X >= lineX - BoxSize / 2 && X < lineX + BoxSize / 2 + 1) {
        n->SetExpanded(!n->Expanded());
        return;
    }
    SetSelectedItem(index);
}

void TCustomOutline::MouseMove(TShiftState Shift, int X, int Y) {
    inherited::MouseMove(Shift, X, Y);
    FScrollBar.MouseMove(this, ScrollBarRect(), {X, Y});
}

void TCustomOutline::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) FScrollBar.MouseUp(this, ScrollBarRect(), {X, Y});
    inherited::MouseUp(Button, Shift, X, Y);
}

void TCustomOutline::DblClick() {
    inherited::DblClick();
    if (FSelected > 0 && Items(FSelected)->HasItems())
        Items(FSelected)->SetExpanded(!Items(FSelected)->Expanded());
}

// The find succeeds because a closing branch moves the selection out and selecting opens the
// ancestors. The -1 for none makes a step down land on row 0.
int TCustomOutline::SelectedRow() {
    const auto& shown = Shown();
    return FSelected ? static_cast<int>(std::find(shown.begin(), shown.end(), FSelected) - shown.begin())
                     : -1;
}

bool TCustomOutline::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    if (inherited::DoMouseWheelDown(Shift, MousePos)) return true;
    SelectShown(SelectedRow() + 1);
    return true;
}

bool TCustomOutline::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    if (inherited::DoMouseWheelUp(Shift, MousePos)) return true;
    SelectShown(std::max(0, SelectedRow() - 1));
    return true;
}

// The inherited call comes first, so the switch sees any change a handler made to Key. Handled
// keys are set to 0; others pass on.
void TCustomOutline::KeyDown(Word& Key, TShiftState Shift) {
    inherited::KeyDown(Key, Shift);
    const auto& shown = Shown();
    const int row = SelectedRow();
    TOutlineNode* n = FSelected ? Items(FSelected) : nullptr;
    switch (Key) {
    case VK_UP:
        SelectShown(std::max(0, row - 1));
        break;
    case VK_DOWN:
        SelectShown(row + 1);
        break;
    case VK_PRIOR:
        // With 6 rows, row 8 goes to row 3, a step of Rows() - 1.
        SelectShown(std::max(0, row - Rows() + 1));
        break;
    case VK_NEXT:
        SelectShown(row + Rows() - 1);
        break;
    case VK_HOME:
        SelectShown(0);
        break;
    case VK_END:
        SelectShown(static_cast<int>(shown.size()) - 1);
        break;
    case VK_RIGHT:
    case VK_ADD:
        if (n) n->Expand();
        break;
    case VK_LEFT:
    case VK_SUBTRACT:
        // A leaf may carry the expanded flag, so HasItems is tested too; otherwise Left would not
        // reach its parent.
        if (n && n->Expanded() && n->HasItems())
            n->Collapse();
        else if (n && n->Parent())
            SetSelectedItem(n->Parent()->Index());
        break;
    case VK_RETURN:
        if (n && n->HasItems()) n->SetExpanded(!n->Expanded());
        break;
    default:
        return;
    }
    Key = 0;
}

void TCustomOutline::KeyPress(Char& Key) {
    inherited::KeyPress(Key);
    // '+' and '-' typed as characters are the keys above; keep them out of the form.
    if (Key == '+' || Key == '-') Key = 0;
}

// Claims the arrows, which dialog navigation would otherwise use to move between controls.
void TCustomOutline::WMGetDlgCode(TMessage& Message) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void TCustomOutline::Dispatch(TMessage& Message) {
    if (Message.Msg != WM_VSCROLL) {
        inherited::Dispatch(Message);
        return;
    }
    // The low word holds the scroll code, the high word the thumb position for the two thumb
    // codes. Scrolling leaves the selection alone.
    const Word code = static_cast<Word>(Message.WParam & 0xFFFF);
    const int thumb = static_cast<int>(Message.WParam >> 16);
    switch (code) {
    case SB_LINEUP:
        SetTopItem(FTop - 1);
        break;
    case SB_LINEDOWN:
        SetTopItem(FTop + 1);
        break;
    case SB_PAGEUP:
        SetTopItem(FTop - Rows());
        break;
    case SB_PAGEDOWN:
        SetTopItem(FTop + Rows());
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        SetTopItem(thumb);
        break;
    case SB_TOP:
        SetTopItem(0);
        break;
    case SB_BOTTOM:
        SetTopItem(ItemCount());
        break;
    default:
        break;
    }
}

// Focus decides whether the focus rectangle is drawn, so entering and leaving both repaint.
void TCustomOutline::DoEnter() {
    Invalidate();
    inherited::DoEnter();
}

void TCustomOutline::DoExit() {
    Invalidate();
    inherited::DoExit();
}

void TOutline::Published(TPublisher<TOutline>& P) {
    PublishWinControl(P, clWindow, true);
}

} // namespace fw
