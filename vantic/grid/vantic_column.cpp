/*
 * Keeps the extra per-field settings of grid columns and finds a column by its field name. Assign
 * and direct callers reach the length-limited strings and the check-box type through the same
 * setters, so the limits hold and the three image positions follow the type on either path. The
 * list scans its items at every lookup and holds no index, so a renamed field needs no further
 * step.
 */
#include "vantic/grid/vantic_column.h"

#include "framework/core/class_impl.h"
#include "framework/core/sysutils.h"

namespace vantic {

FW_IMPLEMENT_CLASS(TVanticColumn)
FW_IMPLEMENT_CLASS(TVanticColumnsList)

namespace {

// Limit counts bytes: a 12-byte type name under the limit of 10 keeps its first 10.
std::string Cut(const std::string& Value, std::size_t Limit) {
    return Value.size() > Limit ? Value.substr(0, Limit) : Value;
}

} // namespace

TVanticColumn::TVanticColumn(fw::TCollection* Collection)
    : fw::TColumn(Collection), FPickValues(new fw::TStringList) {}

void TVanticColumn::Destroy() {
    // Clear still uses the pick list, so it must run before the list is freed.
    Clear();
    FPickValues->Free();
    FPickValues = nullptr;
    inherited::Destroy();
}

void TVanticColumn::Clear() {
    FPickValues->Clear();
}

void TVanticColumn::Assign(fw::TPersistent* Source) {
    inherited::Assign(Source);
    auto* other = dynamic_cast<TVanticColumn*>(Source);
    // A source of another class gives no more than what the base class took from it.
    if (!other) return;
    SetCheckOffValue(other->FCheckOffValue);
    SetCheckOnValue(other->FCheckOnValue);
    SetDataTypeName(other->FDataTypeName);
    FColType = other->FColType;
    FGraphicCenter = other->FGraphicCenter;
    FGraphicStretch = other->FGraphicStretch;
    FPickValues->Assign(other->FPickValues);
    FLookupDisplay = other->FLookupDisplay;
    FLookupField = other->FLookupField;
    FLookupSource = other->FLookupSource;
    FRichEdit = other->FRichEdit;
    FWantTabs = other->FWantTabs;
    // The images are not copied: the setter derives them from the type.
    setCheckBoxType(other->FCheckBoxType);
}

void TVanticColumn::setCheckBoxType(TxkCheckBoxImageType Value) {
    FCheckBoxType = Value;
    const bool led = Value == cbiLED;
    FCheckOnImage = led ? ciLedGreenOn : ciCheckOn;
    // With LEDs, off is the lit red one and grey the unlit green one.
    FCheckOffImage = led ? ciLedRedOn : ciCheckOff;
    FCheckGrayImage = led ? ciLedGreenOff : ciCheckGray;
}

void TVanticColumn::SetCheckOnValue(const std::string& Value) {
    FCheckOnValue = Cut(Value, CheckValueLimit);
}

void TVanticColumn::SetCheckOffValue(const std::string& Value) {
    FCheckOffValue = Cut(Value, CheckValueLimit);
}

void TVanticColumn::SetDataTypeName(const std::string& Value) {
    FDataTypeName = Cut(Value, DataTypeNameLimit);
}

TxkDrawStyle TVanticColumn::DrawStyle() const {
    if (FGraphicStretch) return dsStretch;
    return FGraphicCenter ? dsCenter : dsNone;
}

TVanticColumnsList::TVanticColumnsList(TxkCustomDBGrid* Grid, fw::TClass ItemClass)
    : fw::TCollection(ItemClass), FGrid(Grid) {}

TVanticColumn* TVanticColumnsList::Add() {
    return static_cast<TVanticColumn*>(fw::TCollection::Add());
}

int TVanticColumnsList::ColumnOf(const std::string& FieldName) const {
    const std::string wanted = fw::UpperCase(FieldName);
    for (int i = 0; i < Count(); ++i)
        if (fw::UpperCase(Items(i)->FieldName()) == wanted) return i;
    return -1;
}

TVanticColumn* TVanticColumnsList::Find(const std::string& FieldName) const {
    const int index = ColumnOf(FieldName);
    return index >= 0 ? Items(index) : nullptr;
}

} // namespace vantic
