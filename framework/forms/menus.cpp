/*
 * Keeps a tree of menu items and shows it as a popup menu with one window per open level. Popup
 * opens the root's items through OpenLevel; the view in each window measures and paints its rows,
 * turns mouse and keys into a hot row, and calls the menu back to open a sub-menu, close deeper
 * levels or execute an item. They share FLevels, ordered from the root level to the deepest: a
 * view finds its depth there, and focus going to a window outside the list closes the menu.
 */
#include "framework/forms/menus.h"

#include "framework/controls/window_manager.h"
#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"
#include "framework/forms/popup_window.h"
#include "framework/forms/screen.h"
#include "framework/graphics/edges.h"

#include <algorithm>
#include <cctype>

namespace fw {

FW_IMPLEMENT_CLASS(TMenuItem)
FW_IMPLEMENT_CLASS(TMenu)
FW_IMPLEMENT_CLASS(TPopupMenu)
FW_IMPLEMENT_CLASS(TMenuView)

namespace {

// The constant exists for its initializer: the comma expression registers the classes while this
// unit's statics are set up.
const bool Registered = (RegisterClasses({TMenuItem::StaticClass(), TPopupMenu::StaticClass()}), true);

// A right click on a control with a popup menu opens it at the pointer.
const bool HookInstalled = (SetPopupMenuHandler([](TComponent* Menu, TControl* Control, TPoint ScreenPos) {
                                auto* popup = dynamic_cast<TPopupMenu*>(Menu);
                                if (!popup || !popup->AutoPopup()) return;
                                // Set before Popup, so an OnPopup handler can already see which
                                // control was clicked.
                                popup->SetPopupComponent(Control);
                                popup->Popup(ScreenPos.X, ScreenPos.Y);
                            }),
                            true);

constexpr int ItemHeight = 18;
constexpr int LineHeight = 8;
constexpr int CheckWidth = 18;
constexpr int ArrowWidth = 14;

// The window of one menu level.
class TMenuWindow : public TPopupWindow {
public:
    TMenuWindow() : TPopupWindow(nullptr) { SetColor(clMenu); }
};

} // namespace

// ---- TMenuItem ----------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// The children go first, then the item leaves its parent's list, so the parent keeps no pointer to
// a freed item.
void TMenuItem::Destroy() {
    Clear();
    if (FParent) FParent->Remove(this);
    inherited::Destroy();
}

// A tab splits the caption: Copy, tab, Ctrl+C gives Copy here and Ctrl+C in ShortCutText. Without
// a tab, find answers npos and substr takes the whole caption.
std::string TMenuItem::CaptionText() const {
    return FCaption.substr(0, FCaption.find('\t'));
}

std::string TMenuItem::ShortCutText() const {
    const auto tab = FCaption.find('\t');
    return tab == std::string::npos ? std::string() : FCaption.substr(tab + 1);
}

void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (Item->FParent) throw EInvalidOperation("Menu inserted twice");
    // An index out of range is moved to the nearest end: 10 in a list of 3 appends at 3.
    Index = std::clamp(Index, 0, Count());
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* Item) {
    const int i = IndexOf(Item);
    if (i < 0) throw EInvalidOperation("Sub-menu is not in menu");
    FItems.erase(FItems.begin() + i);
    Item->FParent = nullptr;
}

// Each freed item removes itself from FItems in its Destroy, and that is what ends the loop.
void TMenuItem::Clear() {
    while (!FItems.empty()) FItems.back()->Free();
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    const auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMenuItem::Click() {
    if (FEnabled && OnClick) OnClick(this);
}

TComponent* TMenuItem::GetParentComponent() const {
    // The menu's root item stays hidden: an item directly under it names the menu as its parent,
    // and SetParentComponent makes the reverse step through Items().
    if (FParent && FParent->FMenu) return FParent->FMenu;
    return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
    if (FParent) FParent->Remove(this);
    if (auto* menu = dynamic_cast<TMenu*>(Value))
        menu->Items()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(Value))
        item->Add(this);
}

void TMenuItem::GetChildren(TGetChildProc Proc, TComponent*) {
    for (TMenuItem* item : FItems) Proc(item);
}

void TMenuItem::Published(TPublisher<TMenuItem>& P) {
    P.String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption, "");
    P.Bool("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false);
    P.Bool("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true);
    P.Bool("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true);
    P.Event("OnClick", &TMenuItem::OnClick);
}

// ---- TMenu --------------------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {
    FItems->FMenu = this;
}

void TMenu::Destroy() {
    // The root was created without an owner, so the menu has to free it; the root's Destroy then
    // frees the whole tree.
    FItems->Free();
    inherited::Destroy();
}

void TMenu::GetChildren(TGetChildProc Proc, TComponent* Root) {
    FItems->GetChildren(Proc, Root);
}

// ---- TPopupMenu ---------------------------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

void TPopupMenu::Destroy() {
    // Closes the windows while the item tree and FLevels still exist.
    CloseMenu();
    inherited::Destroy();
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FPopupComponent) FPopupComponent = nullptr;
    // A level's window can go with its view (when every form is freed, say).
    std::erase(FLevels, AComponent);
}

void TPopupMenu::Popup(int X, int Y) {
    // An open menu is closed first, which gives the keyboard back to the earlier form before
    // ActiveForm is read below. OnPopup runs before the level is measured, so items it changes are
    // shown correctly.
    CloseMenu();
    if (OnPopup) OnPopup(this);
    FReturnForm = Screen()->ActiveForm();
    OpenLevel(Items(), {X, Y});
}

void TPopupMenu::OpenLevel(TMenuItem* Parent, TPoint ScreenPos) {
    auto* window = new TMenuWindow;
    auto* view = new TMenuView(this, Parent);
    view->SetParent(window);
    const TSize size = view->Extent();
    const TSize screen = Backend().ScreenSize();
    // Keeps the window on the screen: 120 wide and asked for at 750 on an 800 wide screen, it
    // opens at 680. The outer max wins when the menu is larger than the screen, so its left and
    // top stay visible.
    const int x = std::max(0, std::min(ScreenPos.X, screen.cx - size.cx));
    const int y = std::max(0, std::min(ScreenPos.Y, screen.cy - size.cy));
    window->SetBounds(x, y, size.cx, size.cy);
    view->SetBounds(0, 0, size.cx, size.cy);
    // The view must be listed before Show moves the focus: WMKillFocus of the parent level looks
    // for the new window in FLevels and would otherwise close the whole menu.
    FLevels.push_back(view);
    window->SetActiveControl(view);
    window->Show();
}

// Index is the last level to keep; -1 closes them all.
void TPopupMenu::CloseLevelsAfter(int Index) {
    while (static_cast<int>(FLevels.size()) > Index + 1) {
        TMenuView* view = FLevels.back();
        // Off the list before the window is dismissed, so a nested call caused by a focus change
        // does not meet this view again.
        FLevels.pop_back();
        auto* window = static_cast<TPopupWindow*>(view->Parent());
        window->Dismiss();
    }
    if (Index >= 0) {
        if (auto* window = dynamic_cast<TCustomForm*>(FLevels.back()->Parent())) window->Activate();
    }
}

void TPopupMenu::CloseMenu() {
    // Also ends a nested call that arrives once the last level is off the list.
    if (FLevels.empty()) return;
    CloseLevelsAfter(-1);
    // The form that was active gets the keyboard back, if it is still there.
    for (int i = 0; i < Screen()->FormCount(); ++i)
        if (Screen()->Forms(i) == FReturnForm) FReturnForm->Activate();
    FReturnForm = nullptr;
}

void TPopupMenu::Execute(TMenuItem* Item) {
    // The menu closes first, so the handler runs with the keyboard already returned. Item belongs
    // to the item tree and not to a window, so it is still valid here.
    CloseMenu();
    Item->Click();
}

void TPopupMenu::Published(TPublisher<TPopupMenu>& P) {
    P.Bool("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, true);
    P.Event("OnPopup", &TPopupMenu::OnPopup);
}

// ---- TMenuView ----------------------------------------------------------------------------------

TMenuView::TMenuView(TPopupMenu* Menu, TMenuItem* Parent)
    : TCustomControl(Menu), FMenu(Menu), FParent(Parent) {
    FControlStyle = {csCaptureMouse, csOpaque};
    SetColor(clMenu);
    SetTabStop(true);
}

// The depth is looked up rather than stored; it is -1 once the view is off the list.
int TMenuView::LevelIndex() const {
    for (int i = 0; i < FMenu->LevelCount(); ++i)
        if (FMenu->Level(i) == this) return i;
    return -1;
}

TSize TMenuView::Extent() {
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    int textWidth = 0;
    int shortcutWidth = 0;
    int height = 0;
    for (int i = 0; i < FParent->Count(); ++i) {
        const TMenuItem* item = FParent->Items(i);
        if (!item->Visible()) continue;
        height += item->IsLine() ? LineHeight : ItemHeight;
        TRect r = Rect(0, 0, 0, 0);
        // Measured with prefix handling, as Paint draws it, so the ampersand of an accelerator
        // takes no width.
        c->DrawText(item->CaptionText(), r, DT_SINGLELINE | DT_CALCRECT);
        textWidth = std::max(textWidth, r.Width());
        shortcutWidth = std::max(shortcutWidth, c->TextWidth(item->ShortCutText()));
    }
    // The widest caption and the widest shortcut are added even when they come from different
    // rows, so the two columns cannot overlap. Widths of 50 and 40 give 18 + 50 + 56 + 14 + 6 =
    // 144.
    const int width = CheckWidth + textWidth + (shortcutWidth ? 16 + shortcutWidth : 0) + ArrowWidth + 6;
    return {std::max(width, 60), height + 6};
}

TRect TMenuView::ItemRect(int Index) {
    // Starts inside the 3 pixel edge and adds the same row heights as Extent, so the two must
    // change together. With an item, a separator and an item, the third row runs from 29 to 47. A
    // hidden or unknown index gives an empty rectangle.
    int top = 3;
    for (int i = 0; i < FParent->Count(); ++i) {
        const TMenuItem* item = FParent->Items(i);
        if (!item->Visible()) continue;
        const int h = item->IsLine() ? LineHeight : ItemHeight;
        if (i == Index) return Rect(3, top, Width() - 3, top + h);
        top += h;
    }
    return {};
}

// Separators count as hits; it is Choose that ignores them.
int TMenuView::ItemAt(TPoint P) {
    for (int i = 0; i < FParent->Count(); ++i)
        if (FParent->Items(i)->Visible() && ItemRect(i).Contains(P)) return i;
    return -1;
}

void TMenuView::SetHotIndex(int Value) {
    if (FHot == Value) return;
    FHot = Value;
    Invalidate();
}

void TMenuView::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clMenu);
    c->FillRect(r);
    DrawEdge(c, r, EDGE_RAISED, BF_RECT);
    c->Font()->Assign(Font());
    for (int i = 0; i < FParent->Count(); ++i) {
        const TMenuItem* item = FParent->Items(i);
        if (!item->Visible()) continue;
        const TRect ir = ItemRect(i);
        if (item->IsLine()) {
            TRect line =
                Rect(ir.Left + 1, ir.Top + LineHeight / 2 - 1, ir.Right - 1, ir.Top + LineHeight / 2 + 1);
            DrawEdge(c, line, EDGE_ETCHED, BF_TOP);
            continue;
        }
        const bool hot = i == FHot;
        c->Brush()->SetColor(hot ? clHighlight : clMenu);
        c->FillRect(ir);
        // Disabled wins over hot, so a hot disabled row stays gray on the highlight colour.
        const TColor text = !item->Enabled() ? clGrayText : hot ? clHighlightText : clMenuText;
        c->Font()->SetColor(text);
        c->Brush()->SetStyle(bsClear);
        TRect caption = Rect(ir.Left + CheckWidth, ir.Top, ir.Right - ArrowWidth, ir.Bottom);
        // The disabled look is a light copy one pixel down and right with a shadow-coloured one
        // over it. A hot row skips this and keeps the plain gray.
        if (!item->Enabled() && !hot) {
            TRect raised = OffsetRect(caption, 1, 1);
            c->Font()->SetColor(clBtnHighlight);
            c->DrawText(item->CaptionText(), raised, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
            c->DrawText(item->ShortCutText(), raised, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
            c->Font()->SetColor(clBtnShadow);
        }
        c->DrawText(item->CaptionText(), caption, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        c->DrawText(item->ShortCutText(), caption, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        // Back to solid, since the clear style set for the text would otherwise carry over to the
        // next row's FillRect.
        c->Brush()->SetStyle(bsSolid);
        if (item->Checked()) {
            static constexpr const char* Tick[] = {"......#", ".....##", "#...###", "##.###.",
                                                   "#####..", ".###...", "..#...."};
            // Centres the 7 by 7 tick in the check column: (18 - 7) / 2 puts it 5 pixels in and 5
            // down.
            const int left = ir.Left + (CheckWidth - 7) / 2;
            const int top = ir.Top + (ir.Height() - 7) / 2;
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 7; ++x)
                    if (Tick[y][x] == '#') c->SetPixels(left + x, top + y, text);
        }
        if (item->Count() > 0) {
            // The sub-menu arrow: a small triangle pointing right.
            const int cx = ir.Right - ArrowWidth / 2 - 2;
            const int cy = ir.Top + ir.Height() / 2;
            // Draws columns of 7, 5, 3 and 1 pixels from left to right.
            for (int d = 0; d < 4; ++d)
                for (int y = cy - 3 + d; y <= cy + 3 - d; ++y) c->SetPixels(cx + d, y, text);
        }
    }
}

void TMenuView::OpenSubMenu(int Index) {
    const int level = LevelIndex();
    // Deeper levels close even when this item has no sub-menu, so only one branch is open at a
    // time.
    FMenu->CloseLevelsAfter(level);
    TMenuItem* item = FParent->Items(Index);
    if (item->Count() == 0 || !item->Enabled()) return;
    const TRect r = ItemRect(Index);
    // The 3 pixels are the edge: the new window overlaps this one's border, and its first row
    // lines up with the parent row unless OpenLevel has to shift it.
    FMenu->OpenLevel(item, ClientToScreen({Width() - 3, r.Top - 3}));
    // Row 0 may be hidden or a separator; MoveHot(0) then goes forward to the first row that can
    // be hot.
    FMenu->Level(level + 1)->SetHotIndex(0);
    FMenu->Level(level + 1)->MoveHot(0);
}

void TMenuView::Choose(int Index) {
    // ItemAt and an unset FHot both give -1, which ends here.
    if (Index < 0) return;
    TMenuItem* item = FParent->Items(Index);
    if (item->IsLine() || !item->Enabled()) return;
    if (item->Count() > 0) {
        OpenSubMenu(Index);
        return;
    }
    FMenu->Execute(item);
}

void TMenuView::MoveHot(int Step) {
    const int count = FParent->Count();
    if (count == 0) return;
    // With no hot row, down starts at the first row and up at the last.
    int i = FHot < 0 ? (Step >= 0 ? 0 : count - 1) : FHot + Step;
    // Separators and hidden items are passed over; Step 0 settles on the first selectable one.
    for (int n = 0; n < count; ++n, i += Step ? Step : 1) {
        // Wraps at both ends. The remainder of a negative number is negative in C++, so count is
        // added: with 5 rows, -1 becomes 4.
        i = (i % count + count) % count;
        const TMenuItem* item = FParent->Items(i);
        if (item->Visible() && !item->IsLine()) {
            SetHotIndex(i);
            return;
        }
    }
}

void TMenuView::MouseMove(TShiftState Shift, int X, int Y) {
    inherited::MouseMove(Shift, X, Y);
    const int i = ItemAt({X, Y});
    // Leaving the rows keeps the hot one, so its sub-menu stays open while the pointer travels
    // there. Moving within the hot row does not open it again.
    if (i < 0 || i == FHot) return;
    SetHotIndex(i);
    const TMenuItem* item = FParent->Items(i);
    if (item->Count() > 0 && item->Enabled())
        OpenSubMenu(i);
    else
        FMenu->CloseLevelsAfter(LevelIndex());
}

void TMenuView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseUp(Button, Shift, X, Y);
    if (Button == mbLeft || Button == mbRight) Choose(ItemAt({X, Y}));
}

void TMenuView::KeyDown(Word& Key, TShiftState Shift) {
    inherited::KeyDown(Key, Shift);
    const int level = LevelIndex();
    switch (Key) {
    case VK_UP:
        MoveHot(-1);
        break;
    case VK_DOWN:
        MoveHot(1);
        break;
    case VK_RIGHT:
        if (FHot >= 0) OpenSubMenu(FHot);
        break;
    case VK_LEFT:
        // Keeping levels up to level - 1 closes this view's own window too: from level 2, levels 0
        // and 1 stay. On the root level the key does nothing, while Esc closes the menu.
        if (level > 0) FMenu->CloseLevelsAfter(level - 1);
        break;
    case VK_RETURN:
        Choose(FHot);
        break;
    case VK_ESCAPE:
        if (level > 0)
            FMenu->CloseLevelsAfter(level - 1);
        else
            FMenu->CloseMenu();
        break;
    default:
        return;
    }
    // Zero marks the key as handled; the default branch returns earlier, so other keys pass on
    // unchanged.
    Key = 0;
}

void TMenuView::KeyPress(Char& Key) {
    inherited::KeyPress(Key);
    for (int i = 0; i < FParent->Count(); ++i) {
        const TMenuItem* item = FParent->Items(i);
        // The first match wins when rows share an accelerator. A disabled row becomes hot, but
        // Choose does nothing with it.
        if (item->Visible() && IsAccel(static_cast<unsigned char>(Key), item->CaptionText())) {
            SetHotIndex(i);
            Choose(i);
            return;
        }
    }
}

void TMenuView::WMKillFocus(TMessage& Message) {
    inherited::WMKillFocus(Message);
    // The focus going to a window that is not another level of the menu closes the whole menu.
    const HWND focus = GetFocus();
    for (int i = 0; i < FMenu->LevelCount(); ++i)
        if (FMenu->Level(i)->HandleAllocated() && FMenu->Level(i)->Handle() == focus) return;
    FMenu->CloseMenu();
}

void TMenuView::WMGetDlgCode(TMessage& Message) {
    // Claims the keys that the form would otherwise use for dialog navigation, so arrows, Enter
    // and Esc reach KeyDown.
    Message.Result = DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
}

} // namespace fw
