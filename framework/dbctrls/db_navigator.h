// TDBNavigator: a bar of ten speed buttons that moves through and edits the dataset of a data
// source. Each button is enabled only while its action makes sense for the dataset's state and
// position; the buttons share the bar's width evenly. BeforeAction hears a click before the
// action runs, OnClick after it; Delete asks "Delete record?" first while ConfirmDelete is set.
// Focused, the bar moves its focus between buttons with the arrow keys and presses one with Space.
// Prior and Next repeat while held down: the first time after 400 ms, then every 100 ms.
#pragma once

#include "framework/core/strings.h"
#include "framework/data/data_link.h"
#include "framework/dbctrls/nav_buttons.h"
#include "framework/forms/timer.h"
#include "framework/stdctrls/panel.h"
#include "framework/stdctrls/speed_button.h"

#include <array>
#include <functional>

namespace fw {

FW_ENUM(TNavigateBtn, Byte,
        {
            nbFirst,
            nbPrior,
            nbNext,
            nbLast,
            nbInsert,
            nbDelete,
            nbEdit,
            nbPost,
            nbCancel,
            nbRefresh,
        })
using TButtonSet = TSet<TNavigateBtn>;
inline constexpr int NavigateButtonCount = nbRefresh + 1;

// The bar's buttons in button order.
extern const TNavButtonRow NavigatorRows[NavigateButtonCount];

using ENavClick = std::function<void(TObject* Sender, TNavigateBtn Button)>;

class TDBNavigator;

// One button of the bar; its name is its action without the prefix ("First", "Post", ...). A
// repeating button clicks again and again while the mouse holds it down and is over it.
class TNavButton : public TSpeedButton {
    FW_CLASS(TNavButton, TSpeedButton)

public:
    TNavButton(TDBNavigator* Navigator, TNavigateBtn Index);
    TNavigateBtn Index() const { return FIndex; }

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CMEnabledChanged(TMessage& Message) override;

private:
    static constexpr Cardinal InitRepeatPause = 400; // ms from the press to the first repeat
    static constexpr Cardinal RepeatPause = 100;     // ms between repeats

    void StartRepeat();
    void StopRepeat();
    void RepeatClick();

    TDBNavigator* FNavigator;
    TNavigateBtn FIndex;
    bool FRepeats;
    TTimer* FRepeatTimer = nullptr;
};

class TNavDataLink : public TDataLink {
    FW_CLASS(TNavDataLink, TDataLink)

public:
    explicit TNavDataLink(TDBNavigator* Navigator) : FNavigator(Navigator) {}

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void EditingChanged() override;

private:
    TDBNavigator* FNavigator;
};

class TDBNavigator : public TCustomPanel {
    FW_CLASS(TDBNavigator, TCustomPanel)

public:
    explicit TDBNavigator(TComponent* AOwner);
    void Destroy() override;
    static void Published(TPublisher<TDBNavigator>& P);

    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* Value);
    TButtonSet VisibleButtons() const { return FVisibleButtons; }
    void SetVisibleButtons(TButtonSet Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    // One line per button, in button order; an empty or missing line leaves the button's own hint.
    TStrings* Hints() const { return FHints; }
    void SetHints(TStrings* Value) { FHints->Assign(Value); }
    bool ConfirmDelete() const { return FConfirmDelete; }
    void SetConfirmDelete(bool Value) { FConfirmDelete = Value; }
    TNavButton* Buttons(TNavigateBtn Index) const { return FButtons[Index]; }
    // The button the keyboard works on while the bar has the focus.
    TNavigateBtn FocusedButton() const { return FFocusedButton; }
    // The buttons are the bar's own, made by its constructor: a stream holds none of them.
    void GetChildren(TGetChildProc, TComponent*) override {}

    // Performs a button's action on the dataset, between BeforeAction and OnClick.
    virtual void BtnClick(TNavigateBtn Index);

    ENavClick BeforeAction;
    ENavClick OnClick;

protected:
    ~TDBNavigator() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    void Resize() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void WMGetDlgCode(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;

    // The link's notifications: enable the buttons for the dataset's position and state.
    virtual void DataChanged();
    virtual void EditingChanged();
    virtual void ActiveChanged();

private:
    friend class TNavDataLink;
    friend class TNavButton;

    // Enables the buttons whose rule follows Trigger.
    void UpdateButtons(TNavRuleTrigger Trigger);
    void ArrangeButtons();
    // A press on a button makes it the focused one and, with TabStop, focuses the bar.
    void ButtonPressed(TNavigateBtn Index);
    void UpdateHints();
    void SetFocusedButton(TNavigateBtn Value);
    void HintsChanged(TObject*) { UpdateHints(); }

    TNavDataLink* FDataLink;
    std::array<TNavButton*, NavigateButtonCount> FButtons{};
    TStringList* FHints;
    TButtonSet FVisibleButtons;
    TNavigateBtn FFocusedButton = nbFirst;
    bool FFlat = false;
    bool FConfirmDelete = true;
};

} // namespace fw
