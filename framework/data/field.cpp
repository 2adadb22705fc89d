/*
 * A field holds no value of its own: GetData and SetData pass through to the dataset's record
 * buffer, except while Validate runs, when reads see the proposed value. The typed accessors here
 * raise an access error, apart from reading as text, so a field type works only through those it
 * overrides. Setters that define the field (dataset, name, kind, size) demand a closed dataset,
 * while display setters also work on an open one and announce a layout change through
 * NotifyLayout.
 */
#include "framework/data/field.h"

#include "framework/core/class_impl.h"
#include "framework/core/sysutils.h"
#include "framework/data/dataset.h"

namespace fw {

TField::TField(TComponent* AOwner) : TComponent(AOwner) {}

void TField::Destroy() {
    // A field freed under an open dataset (its owner went first) closes the dataset it leaves.
    if (FDataSet) {
        // Closing comes before the removal, so the field list changes only once the dataset is
        // inactive; an unposted edit is dropped.
        FDataSet->Close();
        FDataSet->RemoveField(this);
        FDataSet = nullptr;
    }
    inherited::Destroy();
}

void TField::Published(TPublisher<TField>& P) {
    P.String("FieldName", &TField::FieldName, &TField::SetFieldName, "");
    P.Enum("FieldKind", &TField::FieldKind, &TField::SetFieldKind, fkData);
    P.Int("Size", &TField::Size, &TField::SetSize, 0);
    P.String("DisplayLabel", &TField::DisplayLabel, &TField::SetDisplayLabel, "").StoredIf([](TField& F) {
        return F.FDisplayLabel != "";
    });
    // The test reads FDisplayWidth itself because the getter substitutes the default width for 0,
    // which would make an unset width look set.
    P.Int("DisplayWidth", &TField::DisplayWidth, &TField::SetDisplayWidth, 0).StoredIf([](TField& F) {
        return F.FDisplayWidth > 0;
    });
    P.String("EditMask", &TField::EditMask, &TField::SetEditMask, "");
    P.Bool("Visible", &TField::Visible, &TField::SetVisible, true);
    P.Bool("ReadOnly", &TField::ReadOnly, &TField::SetReadOnly, false);
    P.Bool("Required", &TField::Required, &TField::SetRequired, false);
    P.Enum("Alignment", &TField::Alignment, &TField::SetAlignment, taLeftJustify);
    // The position comes from the dataset's field list, so it is not streamed.
    P.Int("Index", &TField::Index, &TField::SetIndex, -1).NeverStored();
    P.Component("LookupDataSet", &TField::LookupDataSet, &TField::SetLookupDataSet);
    P.String("KeyFields", &TField::KeyFields, &TField::SetKeyFields, "");
    P.String("LookupKeyFields", &TField::LookupKeyFields, &TField::SetLookupKeyFields, "");
    P.String("LookupResultField", &TField::LookupResultField, &TField::SetLookupResultField, "");
    P.Event("OnChange", &TField::OnChange);
    P.Event("OnValidate", &TField::OnValidate);
    P.Event("OnGetText", &TField::OnGetText);
    P.Event("OnSetText", &TField::OnSetText);
}

FW_IMPLEMENT_CLASS(TField)

void TField::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Not the dataset: its removal from an owner reaches the field too, and a dataset always
    // detaches its fields itself before it goes.
    if (AComponent == FLookupDataSet) FLookupDataSet = nullptr;
}

// The dataset being left must be closed, or CheckInactive raises before anything changes. A null
// Value just detaches the field.
void TField::SetDataSet(TDataSet* Value) {
    if (Value == FDataSet) return;
    if (FDataSet) {
        FDataSet->CheckInactive();
        FDataSet->RemoveField(this);
    }
    if (Value) Value->AddField(this);
    FDataSet = Value;
}

void TField::SetFieldName(const String& Value) {
    if (FDataSet) FDataSet->CheckInactive();
    FFieldName = Value;
}

void TField::SetFieldKind(TFieldKind Value) {
    if (FDataSet) FDataSet->CheckInactive();
    FFieldKind = Value;
}

void TField::SetSize(Integer Value) {
    if (FDataSet) FDataSet->CheckInactive();
    FSize = Value;
}

Integer TField::Index() const {
    if (!FDataSet) return -1;
    for (Integer I = 0; I < FDataSet->FieldCount(); ++I)
        if (FDataSet->Fields(I) == this) return I;
    return -1;
}

// Without a dataset there is no list to move in, and the call does nothing.
void TField::SetIndex(Integer Value) {
    if (FDataSet) FDataSet->MoveField(this, Value);
}

void TField::NotifyLayout() {
    if (FDataSet && FDataSet->Active()) FDataSet->DataEvent(deLayoutChange, 0);
}

void TField::SetDisplayLabel(const String& Value) {
    if (Value == FDisplayLabel) return;
    // A label equal to the field name is kept as empty, which also keeps it out of the stream: for
    // a field named City, setting City stores nothing.
    FDisplayLabel = Value == FFieldName ? String() : Value;
    NotifyLayout();
}

Integer TField::DisplayWidth() const {
    return FDisplayWidth > 0 ? FDisplayWidth : DefaultDisplayWidth();
}

void TField::SetDisplayWidth(Integer Value) {
    if (Value == FDisplayWidth) return;
    FDisplayWidth = Value;
    NotifyLayout();
}

void TField::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    NotifyLayout();
}

void TField::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    NotifyLayout();
}

void TField::SetLookupDataSet(TDataSet* Value) {
    if (Value == FLookupDataSet) return;
    // The test of Value lets a field without a dataset clear its lookup dataset, where both
    // pointers are null and would compare equal.
    if (Value == FDataSet && Value) DatabaseError("Circular datalinks are not allowed");
    FLookupDataSet = Value;
    // Asks to be told when the lookup dataset is destroyed, so that Notification can null the
    // pointer before it dangles.
    if (Value) Value->FreeNotification(this);
}

bool TField::CanModify() const {
    return !FReadOnly && FFieldKind == fkData && FDataSet && FDataSet->CanModify();
}

engine::TValue TField::OldValue() const {
    // Calculated and lookup fields have no earlier value to ask for, so they give the current one.
    if (FFieldKind != fkData || !FDataSet) return GetData();
    return FDataSet->GetOldFieldValue(this);
}

bool TField::IsIndexField() const {
    return FDataSet && FFieldKind == fkData && FDataSet->IsFieldIndexed(this);
}

bool TField::IsNull() const {
    // A blob counts as null when it has no bytes, and it is read directly from the dataset, not
    // through GetData.
    if (IsBlob()) return !FDataSet || FDataSet->GetBlobValue(this).empty();
    return GetData().IsNull();
}

// Bytes by data type, with Size counting only for strings and byte fields: at Size 20, ftString
// takes 21, ftBytes 20 and ftVarBytes 22. Blobs and other unlisted types give 0.
Integer TField::DataSize() const {
    switch (FDataType) {
    case ftString:
        return FSize + 1;
    case ftSmallint:
    case ftWord:
        return 2;
    case ftBoolean:
        return 1;
    case ftInteger:
    case ftAutoInc:
    case ftDate:
    case ftTime:
        return 4;
    case ftFloat:
    case ftCurrency:
    case ftDateTime:
        return 8;
    case ftBCD:
        return 34;
    case ftBytes:
        return FSize;
    case ftVarBytes:
        return FSize + 2;
    default:
        return 0;
    }
}

// True means the text was blank and the field is now cleared, so nothing is left to convert. Text
// of spaces alone counts as blank.
bool TField::ClearIfBlank(const String& Text) {
    if (!Trim(Text).empty()) return false;
    Clear();
    return true;
}

engine::TValue TField::GetData() const {
    if (FValidatingValue) return *FValidatingValue;
    return FDataSet ? FDataSet->GetFieldValue(this) : engine::TValue();
}

void TField::SetData(const engine::TValue& Value) {
    if (!FDataSet) DatabaseError("Field '" + DisplayName() + "' has no dataset");
    FDataSet->SetFieldValue(this, Value);
}

// While OnValidate runs, reading this field gives NewValue, though the record still holds the old
// value. The pointer refers to the caller's value, so it is reset on both the normal and the
// throwing path; an exception from the handler goes on to the caller.
void TField::Validate(const engine::TValue& NewValue) {
    FValidatingValue = &NewValue;
    try {
        OnValidate(this);
    } catch (...) {
        FValidatingValue = nullptr;
        throw;
    }
    FValidatingValue = nullptr;
}

// Does not return, since DatabaseError throws; that is why the getters below end without a return
// statement.
void TField::AccessError(const char* TypeName) const {
    DatabaseError("Cannot access field '" + DisplayName() + "' as type " + TypeName);
}

// For 70000 with limits 0 and 65535, the message names 70000 and gives the range as 0 to 65535.
void TField::RangeError(double Value, double Min, double Max) const {
    DatabaseError(FloatToStr(Value) + " is not a valid value for field '" + DisplayName() +
                  "'. The allowed range is " + FloatToStr(Min) + " to " + FloatToStr(Max));
}

String TField::GetAsString() const {
    return engine::ToText(GetData());
}

void TField::SetAsStringValue(const String&) {
    AccessError("String");
}

Integer TField::GetAsInteger() const {
    AccessError("Integer");
}

void TField::SetAsIntegerValue(Integer) {
    AccessError("Integer");
}

double TField::GetAsFloat() const {
    AccessError("Float");
}

void TField::SetAsFloatValue(double) {
    AccessError("Float");
}

bool TField::GetAsBoolean() const {
    AccessError("Boolean");
}

void TField::SetAsBooleanValue(bool) {
    AccessError("Boolean");
}

TDateTime TField::GetAsDateTime() const {
    AccessError("DateTime");
}

void TField::SetAsDateTimeValue(TDateTime) {
    AccessError("DateTime");
}

String TField::GetText(bool) const {
    return GetAsString();
}

String TField::GetTextOf(bool DisplayText) const {
    String Text = GetText(DisplayText);
    // The cast is needed because the handler takes a non-const field while this method is const.
    if (OnGetText) OnGetText(const_cast<TField*>(this), Text, DisplayText);
    return Text;
}

void TField::SetText(const String& Value) {
    // A handler replaces the default conversion entirely, so the field changes only if the handler
    // sets it.
    if (OnSetText)
        OnSetText(this, Value);
    else
        SetAsStringValue(Value);
}

bool TField::IsValidChar(Char Ch) const {
    // The cast keeps characters above 127 from comparing as negative where Char is signed: byte
    // 233 would otherwise read as -23 and be refused.
    return static_cast<unsigned char>(Ch) >= 32 || Ch == '\t';
}

void TField::FocusControl() {
    if (!FDataSet || !FDataSet->Active()) return;
    TField* Field = this;
    // Info is the address of the local pointer, not the field itself, so a receiver dereferences
    // it once more and must not keep it after the call.
    FDataSet->DataEvent(deFocusControl, reinterpret_cast<std::intptr_t>(&Field));
}

} // namespace fw
