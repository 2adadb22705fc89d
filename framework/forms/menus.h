// Menus: TMenuItem (a caption with an accelerator after '&' and, after a tab, the shortcut text
// shown at the right; "-" is a separator; checked, enabled, visible, sub-items, OnClick), TMenu
// holding the item tree, and TPopupMenu, shown at a screen point as a top-level popup window.
// A control's PopupMenu opens at the pointer on a right click (through the controls' popup hook,
// installed here) when AutoPopup is on; OnPopup runs first.
//
// In the popup the pointer highlights items and a click runs one; the keys move (Up, Down),
// open and close sub-menus (Right, Left), run the highlighted item (Enter) or the one whose
// accelerator is typed, and Esc closes a level. The menu closes before OnClick runs, and when
// the focus goes elsewhere.
#pragma once

#include "framework/controls/custom_controls.h"

#include <string>
#include <vector>

namespace fw {

class TCustomForm;
class TControl;
class TMenuView;

class TMenuItem : public TComponent {
    FW_CLASS(TMenuItem, TComponent)

public:
    explicit TMenuItem(TComponent* AOwner);
    void Destroy() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value) { FCaption = Value; }
    // The caption before the tab, and the shortcut text after it.
    std::string CaptionText() const;
    std::string ShortCutText() const;
    bool IsLine() const { return FCaption == "-"; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value) { FChecked = Value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }

    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int Index) const { return FItems.at(static_cast<std::size_t>(Index)); }
    TMenuItem* Parent() const { return FParent; }
    void Add(TMenuItem* Item) { Insert(Count(), Item); }
    void Insert(int Index, TMenuItem* Item);
    void Remove(TMenuItem* Item);
    void Delete(int Index) { Items(Index)->Free(); }
    void Clear();
    int IndexOf(const TMenuItem* Item) const;

    // Runs OnClick of an enabled item.
    virtual void Click();

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void GetChildren(TGetChildProc Proc, TComponent* Root) override;

    static void Published(TPublisher<TMenuItem>& P);

    TNotifyEvent OnClick;

protected:
    ~TMenuItem() override = default;

private:
    friend class TMenu;
    std::string FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TComponent* FMenu = nullptr; // the menu whose root this is
};

class TMenu : public TComponent {
    FW_CLASS(TMenu, TComponent)

public:
    explicit TMenu(TComponent* AOwner);
    void Destroy() override;

    // The root item; the menu's items are its sub-items.
    TMenuItem* Items() const { return FItems; }
    void GetChildren(TGetChildProc Proc, TComponent* Root) override;

protected:
    ~TMenu() override = default;

private:
    TMenuItem* FItems;
};

class TPopupMenu : public TMenu {
    FW_CLASS(TPopupMenu, TMenu)

public:
    explicit TPopupMenu(TComponent* AOwner);
    void Destroy() override;

    // Shows the menu with its top-left at the screen point (kept on the screen).
    virtual void Popup(int X, int Y);
    // Closes every level of the menu.
    void CloseMenu();
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool Value) { FAutoPopup = Value; }
    // The control whose right click opened the menu.
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* Value) { FPopupComponent = Value; }
    // The open levels, outermost first (empty while closed): each a window with its items' view.
    int LevelCount() const { return static_cast<int>(FLevels.size()); }
    TMenuView* Level(int Index) const { return FLevels.at(static_cast<std::size_t>(Index)); }

    static void Published(TPublisher<TPopupMenu>& P);

    TNotifyEvent OnPopup;

protected:
    ~TPopupMenu() override = default;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TMenuView;
    void OpenLevel(TMenuItem* Parent, TPoint ScreenPos);
    // Closes the levels after Index (-1: all of them).
    void CloseLevelsAfter(int Index);
    // Closes the menu, then runs the item's OnClick.
    void Execute(TMenuItem* Item);

    bool FAutoPopup = true;
    TComponent* FPopupComponent = nullptr;
    std::vector<TMenuView*> FLevels;
    TCustomForm* FReturnForm = nullptr;
};

// One open level of a popup menu: the sub-items of Parent, drawn in a popup window.
class TMenuView : public TCustomControl {
    FW_CLASS(TMenuView, TCustomControl)

public:
    TMenuView(TPopupMenu* Menu, TMenuItem* Parent);

    TMenuItem* ParentItem() const { return FParent; }
    // The highlighted sub-item (-1 for none).
    int HotIndex() const { return FHot; }
    void SetHotIndex(int Value);
    TRect ItemRect(int Index);
    int ItemAt(TPoint P);
    // The size the items need.
    TSize Extent();

protected:
    void Paint() override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    void WMGetDlgCode(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;

private:
    int LevelIndex() const;
    // The highlighted item runs, or opens its sub-menu.
    void Choose(int Index);
    void OpenSubMenu(int Index);
    void MoveHot(int Step);

    TPopupMenu* FMenu;
    TMenuItem* FParent;
    int FHot = -1;
};

} // namespace fw
