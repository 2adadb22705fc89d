/*
 * Ties a combo box to a field's text, with ComboText and SetComboText hiding whether the text
 * lives in the edit part or in the picked item. Keys, clicks and dropping the list ask the link
 * for editing, and changes mark it modified. The link calls back to show the field, to set the
 * edit part's read-only state when editing starts or ends, and to write the text.
 */
#include "framework/dbctrls/db_combo_box.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"
#include "framework/dbctrls/field_control.h"
#include "framework/stdctrls/edit.h"

namespace fw {

FW_IMPLEMENT_CLASS(TDBComboBox)

namespace {
const bool Registered = (RegisterClasses({TDBComboBox::StaticClass()}), true);

// Keys that change the text or the pick without typing a character: they need the record editing
// first.
bool ChangesPick(Word Key, TShiftState Shift) {
    return Key == VK_DELETE || Key == VK_UP || Key == VK_DOWN ||
           (Key == VK_INSERT && Shift.Contains(ssShift));
}
} // namespace

void TDBComboBox::Published(TPublisher<TDBComboBox>& P) {
    PublishWinControl(P, clWindow, true);
    P.String("DataField", &TDBComboBox::DataField, &TDBComboBox::SetDataField, "");
    P.Component("DataSource", &TDBComboBox::DataSource, &TDBComboBox::SetDataSource);
    P.Int("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount, 8);
    P.Int("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight, 13);
    P.Object("Items", &TCustomComboBox::Items, &TCustomComboBox::SetItems);
    P.Int("MaxLength", &TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength, 0);
    P.Bool("ReadOnly", &TDBComboBox::ReadOnly, &TDBComboBox::SetReadOnly, false);
    P.Bool("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted, false);
    // The setter is this class's own, so a style set through the published property also updates
    // the edit part.
    P.Enum("Style", &TCustomComboBox::Style, &TDBComboBox::SetStyle, csDropDown);
    P.Event("OnChange", &TCustomComboBox::OnChange);
    P.Event("OnDropDown", &TCustomComboBox::OnDropDown);
    P.Event("OnDrawItem", &TCustomComboBox::OnDrawItem);
    P.Event("OnMeasureItem", &TCustomComboBox::OnMeasureItem);
}

TDBComboBox::TDBComboBox(TComponent* AOwner)
    : TCustomComboBox(AOwner),
      TFieldControl(
          this, [this](TObject*) { DataChange(); }, [this](TObject*) { UpdateEditPart(); },
          [this](TObject*) { UpdateData(); }) {
    // The link is not editing yet, so an edit part starts out read-only.
    UpdateEditPart();
}

void TDBComboBox::Destroy() {
    ReleaseDataLink();
    inherited::Destroy();
}

String TDBComboBox::ComboText() const {
    // A drop-down list has no free text: its value is the picked item, or empty when ItemIndex is
    // negative.
    if (Style() != csDropDownList) return Text();
    return ItemIndex() >= 0 ? Items()->Strings(ItemIndex()) : String();
}

void TDBComboBox::SetComboText(const String& Value) {
    // Equal text leaves the control untouched, so showing the same value again does not set the
    // text or the pick anew.
    if (Value == ComboText()) return;
    if (Style() == csDropDownList)
        SetItemIndex(Items()->IndexOf(Value));
    else
        SetText(Value);
}

void TDBComboBox::DataChange() {
    // While the list is down a data change is ignored, so it cannot replace the pick the user is
    // making.
    if (DroppedDown()) return;
    if (const TField* F = FDataLink->Field())
        SetComboText(F->Text());
    else
        SetComboText(ComponentState().Contains(csDesigning) ? Name() : "");
}

void TDBComboBox::SetStyle(TComboBoxStyle Value) {
    inherited::SetStyle(Value);
    // The new style may come with an edit part or without one, so the read-only state is set
    // again.
    UpdateEditPart();
}

void TDBComboBox::UpdateEditPart() {
    TCustomEdit* Edit = EditControl();
    if (!Edit) return;
    Edit->SetReadOnly(!FDataLink->Editing());
}

void TDBComboBox::UpdateData() {
    FDataLink->Field()->SetText(ComboText());
}

void TDBComboBox::Change() {
    // Marked before the inherited call, so the link already counts as modified while the change is
    // being handled there.
    FDataLink->SetModified();
    inherited::Change();
}

void TDBComboBox::Click() {
    // Editing is asked for before the click is handled; the modified mark follows once the
    // inherited handling is done.
    FDataLink->Edit();
    inherited::Click();
    FDataLink->SetModified();
}

void TDBComboBox::DropDown() {
    FDataLink->Edit();
    inherited::DropDown();
}

void TDBComboBox::KeyDown(Word& Key, TShiftState Shift) {
    // The edit part hands its keys down here first.
    if (ChangesPick(Key, Shift) && !FDataLink->Edit()) Key = 0;
    // A key set to 0 stops here, so a record that cannot be edited keeps its text and pick.
    if (Key) inherited::KeyDown(Key, Shift);
}

void TDBComboBox::KeyPress(Char& Key) {
    // The edit part hands its characters here first; a typed character starts the edit.
    inherited::KeyPress(Key);
    // Escape has the link put the field's value back, then selects the whole text, and is used up.
    // Other characters that change text are dropped when editing is refused.
    if (Key == static_cast<Char>(VK_ESCAPE)) {
        FDataLink->Reset();
        SelectAll();
        Key = 0;
    } else if (ChangesText(Key) && !FDataLink->Edit()) {
        Key = 0;
    }
}

void TDBComboBox::Dispatch(TMessage& Message) {
    if (!AnswerDataLink(Message)) inherited::Dispatch(Message);
}

void TDBComboBox::CMExit(TMessage& Message) {
    // Where there is an edit part, it and not the combo box is the window to return the focus to.
    TWinControl* Refocus = EditControl() ? static_cast<TWinControl*>(EditControl()) : this;
    try {
        UpdateRecordOnExit(FDataLink, Refocus);
    } catch (...) {
        // A failed update selects the text for correction and passes the error on, so the
        // inherited exit does not run.
        SelectAll();
        throw;
    }
    inherited::CMExit(Message);
}

} // namespace fw
