/*
 * Builds one button per NavigatorRows entry and keeps the buttons in step with one dataset. A
 * mouse click, a repeat tick and Space all end in the button's Click, whose handler calls
 * BtnClick, and that calls the dataset. The dataset's answer returns through TNavDataLink to the
 * three notification methods, which enable or disable buttons by the rules in the table. The table
 * and FButtons share TNavigateBtn as index. While the component is loading, enabling is put off
 * until Loaded.
 */
#include "framework/dbctrls/db_navigator.h"

#include "framework/controls/messages.h"
#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"
#include "framework/dbctrls/navigator_glyphs.h"
#include "framework/dialogs/dialogs.h"

namespace fw {

FW_IMPLEMENT_CLASS(TNavButton)
FW_IMPLEMENT_CLASS(TNavDataLink)
FW_IMPLEMENT_CLASS(TDBNavigator)

namespace {
// Before the registration below, which builds the published table that declares it the default.
const TButtonSet AllButtons{nbFirst,  nbPrior, nbNext, nbLast,   nbInsert,
                            nbDelete, nbEdit,  nbPost, nbCancel, nbRefresh};

// The comma expression runs the registration during static initialization; true is only the value
// it leaves in the constant.
const bool Registered = (RegisterClasses({TDBNavigator::StaticClass()}), true);

const char* const DeleteRecordQuestion = "Delete record?";
} // namespace

// Indexed by TNavigateBtn, so a row must stand at its enumerator's position: nbDelete is 5 and its
// row is the sixth. Reordering one without the other gives buttons the wrong name, glyph and rule
// for their action.
const TNavButtonRow NavigatorRows[NavigateButtonCount] = {
    {"First", "First record", "First", false, NavRules::NotAtStart},
    {"Prior", "Prior record", "Prior", true, NavRules::NotAtStart},
    {"Next", "Next record", "Next", true, NavRules::NotAtEnd},
    {"Last", "Last record", "Last", false, NavRules::NotAtEnd},
    {"Insert", "Insert record", "Insert", false, NavRules::CanInsert},
    {"Delete", "Delete record", "Delete", false, NavRules::CanDelete},
    {"Edit", "Edit record", "Edit", false, NavRules::CanEdit},
    {"Post", "Post edit", "Post", false, NavRules::InEdit},
    {"Cancel", "Cancel edit", "Cancel", false, NavRules::InEdit},
    {"Refresh", "Refresh data", "Refresh", false, NavRules::WhileActive},
};

// ---- TNavButton -------------------------------------------------------------------------------

TNavButton::TNavButton(TDBNavigator* Navigator, TNavigateBtn Index)
    : TSpeedButton(Navigator), FNavigator(Navigator), FIndex(Index), FRepeats(NavigatorRows[Index].Repeats) {
    SetName(NavigatorRows[Index].Name);
    DrawNavigatorGlyph(Glyph(), NavigatorRows[Index].Glyph);
    // The button's own OnClick is taken by the bar. BtnClick is virtual, so a derived bar can
    // change the action, and BtnClick itself fires the bar's OnClick.
    OnClick = [this](TObject*) { FNavigator->BtnClick(FIndex); };
}

void TNavButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Comes before the inherited press, so with TabStop set the focus has already left the
    // previous control when the button goes down.
    if (Button == mbLeft) FNavigator->ButtonPressed(FIndex);
    inherited::MouseDown(Button, Shift, X, Y);
    // Tested after the inherited call, which decides whether the button really went down; a press
    // it did not accept starts no timer.
    if (Button == mbLeft && FRepeats && State() == bsDown) StartRepeat();
}

void TNavButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The timer stops first, so nothing the inherited handling runs or throws can leave it
    // ticking.
    if (Button == mbLeft) StopRepeat();
    inherited::MouseUp(Button, Shift, X, Y);
}

// Ends a hold at the edge of the data: a repeated Next reaches the last record, the dataset's
// notification disables the button through UpdateButtons, and the timer stops here although the
// mouse is still down.
void TNavButton::CMEnabledChanged(TMessage& Message) {
    inherited::CMEnabledChanged(Message);
    if (!Enabled()) StopRepeat();
}

void TNavButton::StartRepeat() {
    // Made at the first hold and then reused. The button owns the timer, so no destructor has to
    // delete it.
    if (!FRepeatTimer) {
        FRepeatTimer = new TTimer(this);
        FRepeatTimer->OnTimer = [this](TObject*) { RepeatClick(); };
    }
    // Switched off and on so the wait begins anew with the long pause; the previous hold may have
    // left the interval at 100 ms.
    FRepeatTimer->SetEnabled(false);
    FRepeatTimer->SetInterval(InitRepeatPause);
    FRepeatTimer->SetEnabled(true);
}

// Also reached for buttons that never repeated, whose timer is still null.
void TNavButton::StopRepeat() {
    if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
}

// While the mouse is off the button the ticks go on without clicking, so coming back resumes.
void TNavButton::RepeatClick() {
    // Set before the test below, so the first tick ends the long pause even when it does not
    // click. Held for about 700 ms, a button repeats near 400, 500, 600 and 700 ms.
    FRepeatTimer->SetInterval(RepeatPause);
    if (State() != bsDown || !MouseCapture()) return;
    try {
        Click();
    } catch (...) {
        // Without this the timer would go on clicking, and failing again, while the first error is
        // being shown.
        StopRepeat();
        throw;
    }
}

void TNavButton::Paint() {
    inherited::Paint();
    // The bar holds the keyboard focus, not the button, so the rectangle goes on the one button
    // the bar's keys act on. It is drawn after the inherited painting, which would cover it.
    if (FNavigator->Focused() && FNavigator->FocusedButton() == FIndex) {
        TRect r = GetClientRect();
        r.Left += 3, r.Top += 3, r.Right -= 3, r.Bottom -= 3;
        Canvas()->DrawFocusRect(r);
    }
}

// ---- TNavDataLink -----------------------------------------------------------------------------

void TNavDataLink::ActiveChanged() {
    FNavigator->ActiveChanged();
}
// A change in the data reruns only the rules tied to ntDataChange; those tied to editing wait for
// EditingChanged.
void TNavDataLink::DataSetChanged() {
    FNavigator->DataChanged();
}
void TNavDataLink::EditingChanged() {
    FNavigator->EditingChanged();
}

// ---- TDBNavigator -----------------------------------------------------------------------------

void TDBNavigator::Published(TPublisher<TDBNavigator>& P) {
    P.Enum("Align", &TControl::Align, &TControl::SetAlign, alNone);
    P.Bool("ConfirmDelete", &TDBNavigator::ConfirmDelete, &TDBNavigator::SetConfirmDelete, true);
    // Stored only when the bar has its own setting; otherwise ParentCtl3D brings the value back.
    P.Bool("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D, true).StoredIf([](const TDBNavigator& c) {
        return !c.ParentCtl3D();
    });
    P.Component("DataSource", &TDBNavigator::DataSource, &TDBNavigator::SetDataSource);
    P.Int("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, crDrag).IntegerConsts("TCursor");
    P.Enum("DragMode", &TControl::DragMode, &TControl::SetDragMode, dmManual);
    P.Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled, true);
    P.Bool("Flat", &TDBNavigator::Flat, &TDBNavigator::SetFlat, false);
    P.Object("Hints", &TDBNavigator::Hints, &TDBNavigator::SetHints);
    P.Bool("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D, true);
    P.Bool("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true);
    P.Component("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
    P.Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false);
    P.Int("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, -1);
    P.Bool("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, false);
    P.Set("VisibleButtons", &TDBNavigator::VisibleButtons, &TDBNavigator::SetVisibleButtons, AllButtons);
    P.Bool("Visible", &TControl::Visible, &TControl::SetVisible, true);
    P.Event("BeforeAction", &TDBNavigator::BeforeAction);
    P.Event("OnClick", &TDBNavigator::OnClick);
    P.Event("OnDblClick", &TControl::OnDblClick);
    P.Event("OnEnter", &TWinControl::OnEnter);
    P.Event("OnExit", &TWinControl::OnExit);
    P.Event("OnResize", &TControl::OnResize);
}

TDBNavigator::TDBNavigator(TComponent* AOwner)
    : TCustomPanel(AOwner), FDataLink(new TNavDataLink(this)), FHints(new TStringList),
      FVisibleButtons(AllButtons) {
    // The bar is no container for controls dropped on it in the designer, and its name must not
    // appear as a caption behind the buttons.
    FControlStyle -= csAcceptsControls;
    FControlStyle -= csSetCaption;
    SetBevelOuter(bvNone);
    SetFullRepaint(false);
    // Fires for a change to a single line as well as for SetHints, since both alter the same list.
    FHints->OnChange = [this](TObject* Sender) { HintsChanged(Sender); };
    for (int i = 0; i < NavigateButtonCount; ++i) {
        // The bar is both owner and parent of each button: ownership frees them, so FButtons holds
        // plain pointers that are never deleted here.
        auto* button = new TNavButton(this, static_cast<TNavigateBtn>(i));
        button->SetParent(this);
        FButtons[i] = button;
    }
    // Must follow the loop, as it goes through every pointer in FButtons.
    UpdateHints();
    SetBounds(0, 0, 241, 25);
    // No source is set yet, so this disables all buttons. A virtual call in a constructor reaches
    // this class's version, not a derived override.
    ActiveChanged();
}

void TDBNavigator::Destroy() {
    // Detached before the inherited teardown, so no dataset notification reaches buttons being
    // destroyed. The link object lives on until the destructor because Notification still reads
    // the source through it.
    FDataLink->SetDataSource(nullptr);
    inherited::Destroy();
}

TDBNavigator::~TDBNavigator() {
    delete FDataLink;
    delete FHints;
}

void TDBNavigator::SetDataSource(TDataSource* Value) {
    FDataLink->SetDataSource(Value);
    // The source may belong to another owner, such as a data module; this asks for the opRemove
    // that Notification needs to drop the pointer in time.
    if (Value) Value->FreeNotification(this);
    if (!ComponentState().Contains(csLoading)) ActiveChanged();
}

void TDBNavigator::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == DataSource()) SetDataSource(nullptr);
}

void TDBNavigator::SetVisibleButtons(TButtonSet Value) {
    if (Value == FVisibleButtons) return;
    FVisibleButtons = Value;
    for (TNavButton* button : FButtons) button->SetVisible(Value.Contains(button->Index()));
    // The keyboard must not stay on a hidden button: hiding nbFirst while it is focused moves the
    // focus to nbPrior if that is visible. With no button visible the old index stays.
    if (!Value.Contains(FFocusedButton))
        for (TNavButton* button : FButtons)
            if (button->Visible()) {
                SetFocusedButton(button->Index());
                break;
            }
    ArrangeButtons();
}

void TDBNavigator::SetFlat(bool Value) {
    if (Value == FFlat) return;
    FFlat = Value;
    for (TNavButton* button : FButtons) button->SetFlat(Value);
}

// Sets every hint again, so clearing a line in Hints gives that button back its text from the
// table.
void TDBNavigator::UpdateHints() {
    for (int i = 0; i < NavigateButtonCount; ++i)
        FButtons[i]->SetHint(NavButtonHint(NavigatorRows, i, FHints));
}

// Catches up on the enabling that SetDataSource and CMEnabledChanged skip during loading, once all
// properties have their streamed values.
void TDBNavigator::Loaded() {
    inherited::Loaded();
    ArrangeButtons();
    ActiveChanged();
}

// ---- actions and enabling ---------------------------------------------------------------------

void TDBNavigator::BtnClick(TNavigateBtn Index) {
    TDataSource* source = DataSource();
    const bool designing = ComponentState().Contains(csDesigning);
    if (source && source->State() != dsInactive) {
        if (!designing && BeforeAction) BeforeAction(this, Index);
        TDataSet* data = source->DataSet();
        switch (Index) {
        case nbFirst:
            data->First();
            break;
        case nbPrior:
            data->Prior();
            break;
        case nbNext:
            data->Next();
            break;
        case nbLast:
            data->Last();
            break;
        case nbInsert:
            data->Insert();
            break;
        case nbEdit:
            data->Edit();
            break;
        case nbPost:
            data->Post();
            break;
        case nbCancel:
            data->Cancel();
            break;
        case nbRefresh:
            data->Refresh();
            break;
        case nbDelete:
            // With ConfirmDelete off the dialog is never opened. Cancel skips only the deletion;
            // OnClick follows all the same.
            if (!FConfirmDelete ||
                MessageDlg(DeleteRecordQuestion, mtConfirmation, mbOKCancel, 0) != mrCancel)
                data->Delete();
            break;
        }
    }
    if (!designing && OnClick) OnClick(this, Index);
}

void TDBNavigator::DataChanged() {
    UpdateButtons(ntDataChange);
}

void TDBNavigator::EditingChanged() {
    UpdateButtons(ntEditingChange);
}

// Each row follows one trigger, so the buttons of other rows keep their state. All rules in a pass
// judge the same snapshot of the dataset.
void TDBNavigator::UpdateButtons(TNavRuleTrigger Trigger) {
    const TNavigatorState state = TNavigatorState::Of(Enabled(), *FDataLink);
    for (int i = 0; i < NavigateButtonCount; ++i)
        if (NavigatorRows[i].Enabling.Trigger == Trigger)
            FButtons[i]->SetEnabled(NavigatorRows[i].Enabling.Enabled(state));
}

// Runs both triggers, because either alone would leave some buttons stale. Without an active
// dataset no rule is asked.
void TDBNavigator::ActiveChanged() {
    if (Enabled() && FDataLink->Active()) {
        DataChanged();
        EditingChanged();
    } else {
        for (TNavButton* button : FButtons) button->SetEnabled(false);
    }
}

void TDBNavigator::CMEnabledChanged(TMessage& Message) {
    inherited::CMEnabledChanged(Message);
    if (!ComponentState().Contains(csLoading)) ActiveChanged();
}

// ---- layout -----------------------------------------------------------------------------------

void TDBNavigator::Resize() {
    // Done before the inherited call, so an OnResize handler finds the buttons in their new
    // places.
    ArrangeButtons();
    inherited::Resize();
}

// The visible buttons share the width; the pixels left over go one each to buttons spread
// along the bar, so no two widths differ by more than one.
void TDBNavigator::ArrangeButtons() {
    int count = 0;
    for (TNavButton* button : FButtons) count += button->Visible() ? 1 : 0;
    // Also guards the divisions by count below.
    if (count == 0) return;
    const TRect client = GetClientRect();
    const int width = client.Width() / count;
    const int remain = client.Width() - width * count;
    int x = client.Left;
    int placed = 0;
    for (TNavButton* button : FButtons) {
        if (!button->Visible()) continue;
        // The running share placed * remain / count rises by one exactly remain times. With 243
        // pixels and 10 buttons, width is 24 and remain 3: the fourth, seventh and tenth buttons
        // get 25, which fills the bar exactly.
        const int extra = (placed + 1) * remain / count - placed * remain / count;
        button->SetBounds(x, client.Top, width + extra, client.Height());
        x += width + extra;
        ++placed;
    }
}

// ---- keyboard ---------------------------------------------------------------------------------

void TDBNavigator::ButtonPressed(TNavigateBtn Index) {
    // The index changes before the focus does, so WMSetFocus repaints the pressed button. Without
    // TabStop a click leaves the focus where it was, and CanFocus avoids the error SetFocus raises
    // on a control that cannot take it.
    SetFocusedButton(Index);
    if (TabStop() && !Focused() && CanFocus()) SetFocus();
}

void TDBNavigator::SetFocusedButton(TNavigateBtn Value) {
    if (Value == FFocusedButton) return;
    // Both buttons are repainted, one to lose the focus rectangle and one to gain it.
    FButtons[FFocusedButton]->Invalidate();
    FFocusedButton = Value;
    FButtons[FFocusedButton]->Invalidate();
}

// Arrows skip hidden buttons but may stop on a disabled one, and do not wrap: with nbPrior hidden,
// Right goes from index 0 to 2, and on the last visible button it does nothing. Handled keys do
// not reach the inherited method.
void TDBNavigator::KeyDown(Word& Key, TShiftState Shift) {
    switch (Key) {
    case VK_RIGHT:
        for (int i = FFocusedButton + 1; i < NavigateButtonCount; ++i)
            if (FButtons[i]->Visible()) {
                SetFocusedButton(static_cast<TNavigateBtn>(i));
                break;
            }
        break;
    case VK_LEFT:
        for (int i = FFocusedButton - 1; i >= 0; --i)
            if (FButtons[i]->Visible()) {
                SetFocusedButton(static_cast<TNavigateBtn>(i));
                break;
            }
        break;
    case VK_SPACE:
        // Click is called directly, without the mouse handling, so the enabled state has to be
        // tested here.
        if (FButtons[FFocusedButton]->Enabled()) FButtons[FFocusedButton]->Click();
        break;
    default:
        inherited::KeyDown(Key, Shift);
        return;
    }
}

// Without this answer the arrow keys would be taken as dialog navigation and move the focus to
// another control instead of reaching KeyDown.
void TDBNavigator::WMGetDlgCode(TMessage& Message) {
    Message.Result = DLGC_WANTARROWS;
}

// The repaint makes Paint test Focused() again, which draws the rectangle now and removes it in
// WMKillFocus.
void TDBNavigator::WMSetFocus(TMessage& Message) {
    inherited::WMSetFocus(Message);
    FButtons[FFocusedButton]->Invalidate();
}

void TDBNavigator::WMKillFocus(TMessage& Message) {
    inherited::WMKillFocus(Message);
    FButtons[FFocusedButton]->Invalidate();
}

} // namespace fw
