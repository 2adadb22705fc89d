/*
 * Keeps a row of radio buttons matched to a string list and lays them out in columns. A change of
 * Items leads through ItemsChanged to UpdateButtons, which adds or frees buttons and then arranges
 * them. A choice travels the other way: the button's SetChecked raises its Click, which calls
 * ButtonClick, and that stores the index and raises the group's own Click. FUpdating cuts this
 * return path while the group itself sets the buttons.
 */
#include "framework/stdctrls/radio_group.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/stdctrls/published_controls.h"
#include "framework/stdctrls/radio_button.h"

#include <algorithm>

namespace fw {

FW_IMPLEMENT_CLASS(TCustomRadioGroup)
FW_IMPLEMENT_CLASS(TRadioGroup)

namespace {
const bool Registered = (RegisterClasses({TRadioGroup::StaticClass()}), true);
} // namespace

// A button of the group: a user's click goes through the group's CanModify, and a change reports
// to the group.
class TCustomRadioGroup::TGroupButton : public TRadioButton {
public:
    TGroupButton(TCustomRadioGroup* Group) : TRadioButton(Group), FGroup(Group) {}

protected:
    void Toggle() override {
        // CanModify is asked only here, so setting ItemIndex from code does not consult it.
        if (Checked() || !FGroup->CanModify()) return;
        TRadioButton::Toggle();
    }
    void Click() override {
        // An unchecked button must not report itself, or ItemIndex would move to a button that
        // shows no dot.
        if (!Checked()) return;
        TRadioButton::Click();
        FGroup->ButtonClick(this);
    }
    void KeyPress(Char& Key) override {
        TRadioButton::KeyPress(Key);
        // The group receives Key as the button's own handling left it.
        FGroup->KeyPress(Key);
    }

private:
    TCustomRadioGroup* FGroup;
};

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner) : TCustomGroupBox(AOwner), FItems(new TStringList) {
    FControlStyle = {csSetCaption, csCaptureMouse, csClickEvents, csDoubleClicks, csReplicatable};
    FItems->OnChange = [this](TObject* Sender) { ItemsChanged(Sender); };
}

TCustomRadioGroup::~TCustomRadioGroup() {
    delete FItems;
}

bool TCustomRadioGroup::CanModify() {
    return true;
}

void TCustomRadioGroup::ItemsChanged(TObject*) {
    // While loading, Items and ItemIndex may arrive in either order, so the buttons wait for
    // Loaded.
    if (ComponentState().Contains(csLoading)) return;
    // With item 4 chosen, cutting the list to three items moves the index to 2; an empty list
    // gives -1.
    if (FItemIndex >= FItems->Count()) FItemIndex = FItems->Count() - 1;
    UpdateButtons();
    ButtonsRebuilt();
}

void TCustomRadioGroup::UpdateButtons() {
    FUpdating = true;
    while (static_cast<int>(FButtons.size()) > FItems->Count()) {
        FButtons.back()->Free();
        FButtons.pop_back();
    }
    while (static_cast<int>(FButtons.size()) < FItems->Count()) {
        auto* button = new TGroupButton(this);
        button->SetParent(this);
        FButtons.push_back(button);
    }
    for (int i = 0; i < ButtonCount(); ++i) {
        TRadioButton* b = Buttons(i);
        b->SetCaption(FItems->Strings(i));
        b->SetEnabled(Enabled());
        b->SetChecked(i == FItemIndex);
        // Set after SetChecked, which changes the tab stop itself. With nothing checked the first
        // button takes it, so the group can still be reached by Tab.
        b->SetTabStop(i == FItemIndex || (FItemIndex < 0 && i == 0));
    }
    FUpdating = false;
    ArrangeButtons();
}

void TCustomRadioGroup::ArrangeButtons() {
    // Without buttons rows would be 0 and the division below would fail.
    if (FButtons.empty()) return;
    Canvas()->Font()->Assign(Font());
    const int captionHeight = Canvas()->TextHeight("0");
    const int columns = std::max(1, FColumns);
    // Rounded up and filled column by column: 5 buttons in 2 columns give 3 rows, so button 3
    // starts the second column.
    const int rows = (ButtonCount() + columns - 1) / columns;
    const int columnWidth = (Width() - 10) / columns;
    const int rowHeight = std::max(1, (Height() - captionHeight - 5) / rows);
    // Pixels left over from the row division are split, half of them going above the first row.
    const int top = captionHeight + 1 + (Height() - captionHeight - 5 - rowHeight * rows) / 2;
    for (int i = 0; i < ButtonCount(); ++i)
        Buttons(i)->SetBounds(8 + (i / rows) * columnWidth, top + (i % rows) * rowHeight, columnWidth - 8,
                              rowHeight);
}

void TCustomRadioGroup::ButtonClick(TGroupButton* Button) {
    if (FUpdating) return;
    FItemIndex = static_cast<int>(std::find(FButtons.begin(), FButtons.end(), Button) - FButtons.begin());
    // Needed besides SetChecked: with no choice made, the first button holds a tab stop although
    // unchecked, and unchecking it again returns early.
    for (TRadioButton* b : FButtons) b->SetTabStop(b == Button);
    Click();
}

void TCustomRadioGroup::SetItemIndex(int Value) {
    if (ComponentState().Contains(csLoading)) {
        // Kept unclamped, since the items it refers to may not have been read yet.
        FItemIndex = Value;
        return;
    }
    Value = std::clamp(Value, -1, FItems->Count() - 1);
    if (Value == FItemIndex) return;
    // FItemIndex is at least 0 here, because an equal value has already returned. Unchecking
    // raises no Click.
    if (Value < 0) {
        FUpdating = true;
        Buttons(FItemIndex)->SetChecked(false);
        FUpdating = false;
        FItemIndex = -1;
        return;
    }
    // Checking the button raises the group's Click through ButtonClick.
    Buttons(Value)->SetChecked(true);
}

void TCustomRadioGroup::SetColumns(int Value) {
    Value = std::clamp(Value, 1, 16);
    if (FColumns == Value) return;
    FColumns = Value;
    ArrangeButtons();
    Invalidate();
}

void TCustomRadioGroup::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    ArrangeButtons();
}

void TCustomRadioGroup::CMFontChanged(TMessage& Message) {
    inherited::CMFontChanged(Message);
    ArrangeButtons();
}

void TCustomRadioGroup::CMEnabledChanged(TMessage& Message) {
    inherited::CMEnabledChanged(Message);
    for (TRadioButton* b : FButtons) b->SetEnabled(Enabled());
}

void TCustomRadioGroup::Loaded() {
    inherited::Loaded();
    // Builds the buttons from the streamed items and index in one pass.
    UpdateButtons();
}

void TRadioGroup::Published(TPublisher<TRadioGroup>& P) {
    PublishWinControl(P, clBtnFace, false, true);
    P.String("Caption", &TControl::Caption, &TControl::SetCaption, "");
    P.Int("Columns", &TCustomRadioGroup::Columns, &TCustomRadioGroup::SetColumns, 1);
    P.Int("ItemIndex", &TCustomRadioGroup::ItemIndex, &TCustomRadioGroup::SetItemIndex, -1);
    P.Object("Items", &TCustomRadioGroup::Items, &TCustomRadioGroup::SetItems);
}

} // namespace fw
