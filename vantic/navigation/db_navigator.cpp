/*
 * Runs a bar of navigation buttons that takes the keyboard focus as one control and remembers a
 * current button. xkNavigatorRows describes the buttons: name, hint, glyph and enabling rule. The
 * data link reports opening, data and editing changes, and UpdateButtons applies the rules that
 * belong to the kind of change; a click goes to BtnClick with the button's index. AdjustSize turns
 * a proposed size into button sizes and a fitting bar size, for SetBounds, for window size
 * messages and after a change of the visible set. Layout and enabling wait while the bar is
 * loading and are done in Loaded.
 */
#include "vantic/navigation/db_navigator.h"

#include "framework/controls/messages.h"
#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"
#include "framework/graphics/resources.h"
#include "framework/stdctrls/published_controls.h"
#include "vantic/foundation/data_sources.h"
#include "vantic/navigation/navigation_published.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TxkNavButton)
FW_IMPLEMENT_CLASS(TxkNavDataLink)
FW_IMPLEMENT_CLASS(TxkDBNavigator)

namespace {
const bool Registered = (fw::RegisterClasses({TxkDBNavigator::StaticClass()}), true);

// The rules of the buttons the framework's bar does not have.
constexpr fw::TNavEnablingRule HasRecord{
    [](const fw::TNavigatorState& S) { return S.Active && !(S.Bof && S.Eof); }, fw::ntDataChange};
// The record edit dialog also needs the layer that builds it.
constexpr fw::TNavEnablingRule CanOpenDialog{[](const fw::TNavigatorState& S) {
                                                 // Bof and Eof together mean an empty dataset. The
                                                 // factory is asked at each evaluation, so one set
                                                 // later counts from the next data change.
                                                 return S.Active && !(S.Bof && S.Eof) &&
                                                        static_cast<bool>(NavEditDialogFactory());
                                             },
                                             fw::ntDataChange};
// Asks for no record, so these buttons can be enabled on an empty table that can be modified.
constexpr fw::TNavEnablingRule CanChangeTable{
    [](const fw::TNavigatorState& S) { return S.Active && S.CanModify; }, fw::ntDataChange};
// The dataset may be closed as far as this rule goes; ActiveChanged turns the buttons off in that
// case without asking it.
constexpr fw::TNavEnablingRule NotAQuery{
    [](const fw::TNavigatorState& S) { return S.DataSet && !fw::Is<fw::TQuery>(S.DataSet); },
    fw::ntEditingChange};

// Group indexes that make the bookmark and the edit-dialog buttons two-state toggles.
constexpr int BookmarkGroup = 69;
// The two numbers must differ: in one group, pressing either button would release the other.
constexpr int EditDialogGroup = 70;
} // namespace

// Rows stand in the order of TxkButton, because the code casts a row's index to the enum and back.
// A new button needs its row at the matching place. The rule also names the notification that
// re-evaluates it, so a condition must be paired with the trigger that can change it.
const fw::TNavButtonRow xkNavigatorRows[xkButtonCount] = {
    {"First", "First record", "XKDBN_FIRST", false, fw::NavRules::NotAtStart},
    {"Prior", "Prior record", "XKDBN_PRIOR", false, fw::NavRules::NotAtStart},
    {"PageUp", "Page Up", "XKDBN_PAGEUP", false, fw::NavRules::NotAtStart},
    {"PageDn", "Page Down", "XKDBN_PAGEDN", false, fw::NavRules::NotAtEnd},
    {"Next", "Next record", "XKDBN_NEXT", false, fw::NavRules::NotAtEnd},
    {"Last", "Last record", "XKDBN_LAST", false, fw::NavRules::NotAtEnd},
    {"Insert", "Insert record", "XKDBN_INSERT", false, fw::NavRules::CanInsert},
    {"Delete", "Delete record", "XKDBN_DELETE", false, fw::NavRules::CanDelete},
    {"Edit", "Edit record", "XKDBN_EDIT", false, fw::NavRules::CanEdit},
    {"Post", "Post edit", "XKDBN_POST", false, fw::NavRules::InEdit},
    {"Cancel", "Cancel edit", "XKDBN_CANCEL", false, fw::NavRules::InEdit},
    {"Refresh", "Refresh data", "XKDBN_REFRESH", false, NotAQuery},
    {"BookMark", "Save/Restore Bookmark", "XKDBN_BOOKMARK", false, HasRecord},
    {"EditDialog", "Record Edit Dialog", "XKDBN_EDITDIALOG", false, CanOpenDialog},
    {"Pack", "Pack Table", "XKDBN_PACK", false, CanChangeTable},
    {"Zap", "Zap Table", "XKDBN_ZAP", false, CanChangeTable},
    {"DupeRec", "Duplicate Current Record", "XKDBN_DUPEREC", false, fw::NavRules::CanDelete},
};

// ---- TxkNavButton -----------------------------------------------------------------------------

TxkNavButton::TxkNavButton(TxkDBNavigator* Navigator, TxkButton Index)
    : fw::TSpeedButton(Navigator), FNavigator(Navigator), FIndex(Index) {
    SetName(xkNavigatorRows[Index].Name);
}

void TxkNavButton::Paint() {
    inherited::Paint();
    // At most one button shows the mark, and the focus belongs to the bar, not to the button, so
    // whoever moves either must invalidate the buttons concerned.
    if (!FNavigator->Focused() || FNavigator->FocusedButton() != FIndex) return;
    fw::TRect r = fw::Rect(3, 3, Width() - 3, Height() - 3);
    if (State() == fw::bsDown) r = fw::OffsetRect(r, 1, 1);
    Canvas()->DrawFocusRect(r);
}

// ---- TxkNavDataLink ---------------------------------------------------------------------------

void TxkNavDataLink::ActiveChanged() {
    if (FNavigator) FNavigator->ActiveChanged();
}

void TxkNavDataLink::DataSetChanged() {
    if (FNavigator) FNavigator->DataChanged();
}

void TxkNavDataLink::EditingChanged() {
    if (FNavigator) FNavigator->EditingChanged();
}

// ---- TxkDBNavigator: construction -------------------------------------------------------------

void TxkDBNavigator::Published(fw::TPublisher<TxkDBNavigator>& P) {
    P.Enum("Align", &fw::TControl::Align, &fw::TControl::SetAlign, fw::alNone);
    P.Bool("Ctl3D", &fw::TWinControl::Ctl3D, &fw::TWinControl::SetCtl3D, true)
        .StoredIf([](const TxkDBNavigator& c) { return !c.ParentCtl3D(); });
    P.Int("DragCursor", &fw::TControl::DragCursor, &fw::TControl::SetDragCursor, fw::crDrag)
        .IntegerConsts("TCursor");
    P.Enum("DragMode", &fw::TControl::DragMode, &fw::TControl::SetDragMode, fw::dmManual);
    P.Bool("Enabled", &fw::TControl::Enabled, &fw::TControl::SetEnabled, true);
    P.Bool("ParentCtl3D", &fw::TWinControl::ParentCtl3D, &fw::TWinControl::SetParentCtl3D, true);
    P.Bool("ParentShowHint", &fw::TControl::ParentShowHint, &fw::TControl::SetParentShowHint, true);
    P.Component("PopupMenu", &fw::TControl::PopupMenu, &fw::TControl::SetPopupMenu);
    P.Bool("ShowHint", &fw::TControl::ShowHint, &fw::TControl::SetShowHint, false);
    P.Int("TabOrder", &fw::TWinControl::TabOrder, &fw::TWinControl::SetTabOrder, -1);
    P.Bool("TabStop", &fw::TWinControl::TabStop, &fw::TWinControl::SetTabStop, false);
    P.Bool("Visible", &fw::TControl::Visible, &fw::TControl::SetVisible, true);
    P.Event("OnDblClick", &fw::TControl::OnDblClick);
    fw::PublishDragEvents(P);
    P.Event("OnEnter", &fw::TWinControl::OnEnter);
    P.Event("OnExit", &fw::TWinControl::OnExit);
    P.Event("OnResize", &fw::TControl::OnResize);
    PublishMoveAndResize(P);
    PublishAvoidanceAndIni(P);
    P.Enum("About", &TxkDBNavigator::About, &TxkDBNavigator::SetAbout, aiVEVavadaComponents).NeverStored();
    P.Component("DataSource", &TxkDBNavigator::GetDataSource, &TxkDBNavigator::SetDataSource);
    P.Object("VisibleButtons", &TxkDBNavigator::VisibleButtons, &TxkDBNavigator::SetVisibleButtons);
    P.Object("Hints", &TxkDBNavigator::Hints, &TxkDBNavigator::SetHints);
    P.Bool("ConfirmDelete", &TxkDBNavigator::ConfirmDelete, &TxkDBNavigator::SetConfirmDelete, true);
    P.Int("RecsPerPage", &TxkDBNavigator::RecsPerPage, &TxkDBNavigator::SetRecsPerPage, 20);
    P.String("EditDialogCaption", &TxkDBNavigator::EditDialogCaption, &TxkDBNavigator::SetEditDialogCaption,
             "");
    P.Bool("RecordEditModal", &TxkDBNavigator::RecordEditModal, &TxkDBNavigator::SetRecordEditModal, true);
    P.Bool("Flat", &TxkDBNavigator::Flat, &TxkDBNavigator::SetFlat, false).AlwaysStored();
    P.Enum("Orientation", &TxkDBNavigator::Orientation, &TxkDBNavigator::SetOrientation, xnboHorizontal);
    P.Event("OnClick", &TxkDBNavigator::OnClick);
}

TxkDBNavigator::TxkDBNavigator(fw::TComponent* AOwner)
    : TxkCustomPanel(AOwner), FVisibleButtons(new TVisibleButtons(this)), FDataLink(new TxkNavDataLink(this)),
      FHints(new fw::TStringList) {
    fw::TControlStyle style = ControlStyle();
    style.Exclude(fw::csAcceptsControls);
    style.Exclude(fw::csSetCaption);
    style.Include(fw::csOpaque);
    SetControlStyle(style);
    FHints->OnChange = [this](fw::TObject*) { InitHints(); };
    // The visible set and the hints must exist by now, as both are read here. SetBounds below
    // needs the buttons in turn, since AdjustSize returns at once without them.
    InitButtons();
    SetBevelOuter(fw::bvNone);
    SetBevelInner(fw::bvNone);
    SetBounds(Left(), Top(), 24 * GetVisibleCount(), 24);
    if (ComponentState().Contains(fw::csDesigning)) SetDataSource(xkUnusedDataSource(AOwner, this));
    ActiveChanged();
}

void TxkDBNavigator::Destroy() {
    // The bookmark is released while the link still leads to its dataset, and the link is detached
    // before the base class goes.
    ReleaseBookmark();
    FEditDialog.reset();
    FDataLink->SetDataSource(nullptr);
    inherited::Destroy();
}

TxkDBNavigator::~TxkDBNavigator() {
    // Deleted here and not in Destroy, because Notification can still read the link while
    // inherited::Destroy runs.
    delete FDataLink;
    delete FHints;
    delete FVisibleButtons;
}

void TxkDBNavigator::InitButtons() {
    int x = 0;
    for (int i = 0; i < xkButtonCount; ++i) {
        const auto index = static_cast<TxkButton>(i);
        auto* button = new TxkNavButton(this, index);
        button->SetFlat(FFlat);
        button->SetVisible(GetVisibleButts().Contains(index));
        button->SetEnabled(true);
        button->SetBounds(x, 0, MinButtonWidth, MinButtonHeight);
        button->Glyph()->LoadFromResourceName(fw::HInstance, xkNavigatorRows[i].Glyph);
        button->SetNumGlyphs(2);
        button->OnClick = [this, index](fw::TObject*) { BtnClick(index); };
        button->OnMouseDown = [this, index](fw::TObject*, fw::TMouseButton, fw::TShiftState, int, int) {
            BtnMouseDown(index);
        };
        button->SetParent(this);
        FButtons[i] = button;
        x += MinButtonWidth;
    }
    InitHints();
    for (auto [button, group] :
         {std::pair{bBookMark, BookmarkGroup}, std::pair{bEditDialog, EditDialogGroup}}) {
        FButtons[button]->SetGroupIndex(group);
        FButtons[button]->SetAllowAllUp(true);
        FButtons[button]->SetDown(false);
    }
}

void TxkDBNavigator::InitHints() {
    for (int i = 0; i < xkButtonCount; ++i)
        FButtons[i]->SetHint(fw::NavButtonHint(xkNavigatorRows, i, FHints));
}

void TxkDBNavigator::SetHints(fw::TStrings* Value) {
    FHints->Assign(Value);
    InitHints();
}

void TxkDBNavigator::Loaded() {
    inherited::Loaded();
    // AdjustSize and SetDataSource held back while loading, so the layout and the enabling are
    // made up for here, after the inherited call has ended that state.
    FitButtons();
    InitHints();
    ActiveChanged();
}

void TxkDBNavigator::SetDataSource(fw::TDataSource* Value) {
    // A bookmark belongs to the dataset it was taken from, so it goes before the link moves;
    // setting the same source again keeps it.
    if (Value != GetDataSource()) ReleaseBookmark();
    FDataLink->SetDataSource(Value);
    if (Value) Value->FreeNotification(this);
    if (!ComponentState().Contains(fw::csLoading)) ActiveChanged();
}

void TxkDBNavigator::Notification(fw::TComponent* AComponent, fw::TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == fw::opRemove && FDataLink && AComponent == GetDataSource()) SetDataSource(nullptr);
}

void TxkDBNavigator::SetFlat(bool Value) {
    if (Value == FFlat) return;
    FFlat = Value;
    for (TxkNavButton* button : FButtons) button->SetFlat(Value);
}

void TxkDBNavigator::SetOrientation(TxkOrientation Value) {
    if (Value == FOrientation) return;
    // Height and width change places: 240 by 24 becomes 24 by 240, and AdjustSize takes the new
    // orientation from that shape. While loading the bounds are left alone, and FitButtons in
    // Loaded derives the orientation from them.
    if (!ComponentState().Contains(fw::csLoading)) SetBounds(Left(), Top(), Height(), Width());
    FOrientation = Value;
    Invalidate();
}

// ---- visible buttons and layout ---------------------------------------------------------------

int TxkDBNavigator::GetVisibleCount() const {
    int count = 0;
    for (int i = 0; i < xkButtonCount; ++i)
        count += GetVisibleButts().Contains(static_cast<TxkButton>(i)) ? 1 : 0;
    return count;
}

void TxkDBNavigator::SetVisibleButts(TxkButtons Value) {
    FVisibleButtons->beginupdate();
    FVisibleButtons->setButtons(Value);
    FVisibleButtons->endupdate();
    for (TxkNavButton* button : FButtons) button->SetVisible(Value.Contains(button->Index()));
    // A hidden button should not stay the current one, so the first visible button takes over; if
    // none is visible the index stays as it was.
    if (!Value.Contains(FFocusedButton))
        for (TxkNavButton* button : FButtons)
            if (button->Visible()) {
                SetFocusedButton(button->Index());
                break;
            }
    FitButtons();
    Invalidate();
}

void TxkDBNavigator::Dispatch(fw::TMessage& Message) {
    if (Message.Msg == XKItemChanged) {
        // Passing the set back in brings the buttons, the current one and the layout into line
        // with it. The message goes no further.
        SetVisibleButts(GetVisibleButts());
        return;
    }
    inherited::Dispatch(Message);
}

// The visible buttons share the length; Temp spreads the spare pixels one by one among them.
void TxkDBNavigator::AdjustSize(int& W, int& H) {
    // bDupeRec is the last button InitButtons makes, so a null there means that the row is not
    // complete.
    if (ComponentState().Contains(fw::csLoading) || !FButtons[bDupeRec]) return;
    FOrientation = H >= W ? xnboVertical : xnboHorizontal;
    const bool horizontal = FOrientation == xnboHorizontal;
    const int count = std::max(1, GetVisibleCount());
    int& length = horizontal ? W : H;
    int& breadth = horizontal ? H : W;
    length = std::max(length, count * (horizontal ? MinButtonWidth : MinButtonHeight));
    breadth = std::max(breadth, horizontal ? MinButtonHeight : MinButtonWidth);
    const int size = length / count;
    (horizontal ? FButtonWidth : FButtonHeight) = size;
    // A free bar shrinks to a whole number of buttons: 10 buttons in 253 pixels get 25 each and
    // the bar becomes 250. An aligned bar keeps its length and has pixels to spare.
    if (Align() == fw::alNone) length = count * size;
    const int space = length - count * size;
    // With 10 buttons and 3 spare pixels temp starts at 5 and runs 2, -1 (raised to 9), 6, 3, 0,
    // -3 (raised to 7), 4, 1, -2 (raised to 8), 5, so the second, sixth and ninth buttons are a
    // pixel longer. The spare is less than count, so one pixel a button is enough.
    int temp = count / 2;
    int at = 0;
    for (TxkNavButton* button : FButtons) {
        if (!button->Visible()) {
            if (horizontal)
                button->SetBounds(Width() + 1, 0, size, Height());
            else
                button->SetBounds(0, Height() + 1, Width(), size);
            continue;
        }
        int extra = 0;
        if (space != 0) {
            temp -= space;
            if (temp < 0) {
                temp += count;
                extra = 1;
            }
        }
        // Height and Width here are still the present ones, not the proposed; WMSize lays the
        // buttons out again once the new size holds.
        if (horizontal)
            button->SetBounds(at, 0, size + extra, Height());
        else
            button->SetBounds(0, at, Width(), size + extra);
        at += size + extra;
    }
}

void TxkDBNavigator::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    AdjustSize(AWidth, AHeight);
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TxkDBNavigator::FitButtons() {
    int w = Width(), h = Height();
    AdjustSize(w, h);
    // Goes to the inherited method, since the buttons are already laid out. Skipping an unchanged
    // size also ends the round from WMSize through here back to WMSize.
    if (w != Width() || h != Height()) inherited::SetBounds(Left(), Top(), w, h);
}

void TxkDBNavigator::WMSize(fw::TMessage& Message) {
    inherited::WMSize(Message);
    FitButtons();
    Message.Result = 0;
}

// ---- enabling ---------------------------------------------------------------------------------

void TxkDBNavigator::DataChanged() {
    UpdateButtons(fw::ntDataChange);
}

void TxkDBNavigator::EditingChanged() {
    UpdateButtons(fw::ntEditingChange);
}

void TxkDBNavigator::UpdateButtons(fw::TNavRuleTrigger Trigger) {
    // One snapshot of the state serves the whole pass, and buttons with a different trigger are
    // left as they are.
    const fw::TNavigatorState state = fw::TNavigatorState::Of(Enabled(), *FDataLink);
    for (int i = 0; i < xkButtonCount; ++i)
        if (xkNavigatorRows[i].Enabling.Trigger == Trigger)
            FButtons[i]->SetEnabled(xkNavigatorRows[i].Enabling.Enabled(state));
}

void TxkDBNavigator::ActiveChanged() {
    if (Enabled() && FDataLink->Active()) {
        DataChanged();
        EditingChanged();
    } else {
        for (TxkNavButton* button : FButtons) button->SetEnabled(false);
    }
}

void TxkDBNavigator::CMEnabledChanged(fw::TMessage& Message) {
    inherited::CMEnabledChanged(Message);
    if (!ComponentState().Contains(fw::csLoading)) ActiveChanged();
}

// ---- keyboard and focus -----------------------------------------------------------------------

void TxkDBNavigator::BtnMouseDown(TxkButton Index) {
    const TxkButton old = FFocusedButton;
    // Set before SetFocus, so that the repaint on gaining the focus already marks the pressed
    // button. If the bar has the focus already, the old and the new button are repainted here
    // instead.
    FFocusedButton = Index;
    if (TabStop() && !Focused() && CanFocus()) {
        SetFocus();
    } else if (Focused() && old != Index) {
        FButtons[old]->Invalidate();
        FButtons[Index]->Invalidate();
    }
}

void TxkDBNavigator::SetFocusedButton(TxkButton Value) {
    if (Value == FFocusedButton) return;
    FButtons[FFocusedButton]->Invalidate();
    FFocusedButton = Value;
    FButtons[FFocusedButton]->Invalidate();
}

void TxkDBNavigator::KeyDown(fw::Word& Key, fw::TShiftState Shift) {
    switch (Key) {
    case fw::VK_RIGHT:
        // Hidden buttons are passed over, and at the end of the row the current button stays;
        // there is no wrapping round. Disabled buttons can be reached too.
        for (int i = FFocusedButton + 1; i < xkButtonCount; ++i)
            if (FButtons[i]->Visible()) {
                SetFocusedButton(static_cast<TxkButton>(i));
                break;
            }
        break;
    case fw::VK_LEFT:
        for (int i = FFocusedButton - 1; i >= 0; --i)
            if (FButtons[i]->Visible()) {
                SetFocusedButton(static_cast<TxkButton>(i));
                break;
            }
        break;
    case fw::VK_SPACE:
        if (FButtons[FFocusedButton]->Enabled()) FButtons[FFocusedButton]->Click();
        break;
    default:
        inherited::KeyDown(Key, Shift);
    }
}

void TxkDBNavigator::WMGetDlgCode(fw::TMessage& Message) {
    // Without this flag a dialog would use the arrow keys to move between controls, and KeyDown
    // would not get them.
    Message.Result = fw::DLGC_WANTARROWS;
}

void TxkDBNavigator::WMSetFocus(fw::TMessage& Message) {
    inherited::WMSetFocus(Message);
    // The bar has no mark of its own: the button draws it, and its Paint asks Focused(), so it is
    // repainted after the inherited call.
    FButtons[FFocusedButton]->Invalidate();
}

void TxkDBNavigator::WMKillFocus(fw::TMessage& Message) {
    inherited::WMKillFocus(Message);
    FButtons[FFocusedButton]->Invalidate();
}

} // namespace vantic
