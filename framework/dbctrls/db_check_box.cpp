/*
 * Ties a check box to a field in both directions. A data change runs FieldState over the field and
 * sets the box; a user's toggle first gets the record into editing, then marks the link modified,
 * and the link's update request makes UpdateData write the state back.
 */
#include "framework/dbctrls/db_check_box.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/keys.h"
#include "framework/core/sysutils.h"
#include "framework/dbctrls/field_control.h"

namespace fw {

FW_IMPLEMENT_CLASS(TDBCheckBox)

namespace {
const bool Registered = (RegisterClasses({TDBCheckBox::StaticClass()}), true);

// Whether Text is one of the ';'-separated Values, without regard to case.
bool OneOf(const String& Text, const String& Values) {
    std::size_t Start = 0;
    for (;;) {
        const std::size_t End = Values.find(';', Start);
        // For "Yes;Y" the first pass compares "Yes" and the second, from position 4, compares "Y".
        // On the last value End is npos, and substr cuts the oversized length to what is left. An
        // empty list still holds one value, the empty text.
        if (SameText(Values.substr(Start, End - Start), Text)) return true;
        if (End == String::npos) return false;
        Start = End + 1;
    }
}

String FirstOf(const String& Values) {
    return Values.substr(0, Values.find(';'));
}
} // namespace

void TDBCheckBox::Published(TPublisher<TDBCheckBox>& P) {
    PublishButtonControl(P);
    P.Bool("AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed, false);
    P.String("DataField", &TDBCheckBox::DataField, &TDBCheckBox::SetDataField, "");
    P.Component("DataSource", &TDBCheckBox::DataSource, &TDBCheckBox::SetDataSource);
    P.Bool("ReadOnly", &TDBCheckBox::ReadOnly, &TDBCheckBox::SetReadOnly, false);
    P.String("ValueChecked", &TDBCheckBox::ValueChecked, &TDBCheckBox::SetValueChecked, "True");
    P.String("ValueUnchecked", &TDBCheckBox::ValueUnchecked, &TDBCheckBox::SetValueUnchecked, "False");
}

TDBCheckBox::TDBCheckBox(TComponent* AOwner)
    : TCustomCheckBox(AOwner),
      TFieldControl(
          this, [this](TObject*) { DataChange(); }, nullptr, [this](TObject*) { UpdateData(); }) {
    FControlStyle.Include(csReplicatable);
    SetState(cbUnchecked);
}

void TDBCheckBox::Destroy() {
    // The link's handlers capture this control, so the link is released before the base class
    // takes the control down.
    ReleaseDataLink();
    inherited::Destroy();
}

void TDBCheckBox::SetValueChecked(const String& Value) {
    FValueChecked = Value;
    // The field is read again, since its present text may fall under another state with the new
    // list.
    DataChange();
}

void TDBCheckBox::SetValueUnchecked(const String& Value) {
    FValueUnchecked = Value;
    DataChange();
}

TCheckBoxState TDBCheckBox::FieldState() const {
    const TField* F = FDataLink->Field();
    if (!F) return cbUnchecked;
    // Null is tested before the type, so a null Boolean field shows grayed and not unchecked.
    if (F->IsNull()) return cbGrayed;
    if (F->DataType() == ftBoolean) return F->AsBoolean() ? cbChecked : cbUnchecked;
    const String Text = F->Text();
    // The checked list is asked first and wins when a value stands in both lists.
    if (OneOf(Text, FValueChecked)) return cbChecked;
    if (OneOf(Text, FValueUnchecked)) return cbUnchecked;
    return cbGrayed;
}

void TDBCheckBox::DataChange() {
    SetState(FieldState());
}

void TDBCheckBox::UpdateData() {
    TField* F = FDataLink->Field();
    // Grayed is written as null, which FieldState reads back as grayed.
    if (State() == cbGrayed)
        F->Clear();
    else if (F->DataType() == ftBoolean)
        F->SetAsBoolean(Checked());
    else
        F->SetText(FirstOf(Checked() ? FValueChecked : FValueUnchecked));
}

void TDBCheckBox::Toggle() {
    // When the record cannot be edited the box keeps its state and the link is not marked
    // modified.
    if (!FDataLink->Edit()) return;
    inherited::Toggle();
    FDataLink->SetModified();
}

void TDBCheckBox::KeyPress(Char& Key) {
    inherited::KeyPress(Key);
    // Key is tested after the inherited handling, which may have changed it. Escape drops the
    // user's change through the link; a space, which would toggle the box, is swallowed when the
    // record cannot be edited.
    if (Key == static_cast<Char>(VK_ESCAPE)) {
        FDataLink->Reset();
        Key = 0;
    } else if (Key == ' ' && !FDataLink->Edit()) {
        Key = 0;
    }
}

void TDBCheckBox::Dispatch(TMessage& Message) {
    if (!AnswerDataLink(Message)) inherited::Dispatch(Message);
}

void TDBCheckBox::CMExit(TMessage& Message) {
    // The record is updated first, so an error there leaves the inherited exit undone.
    UpdateRecordOnExit(FDataLink, this);
    inherited::CMExit(Message);
}

} // namespace fw
