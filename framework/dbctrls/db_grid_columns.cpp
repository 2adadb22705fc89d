#include "framework/dbctrls/db_grid_columns.h"

#include "framework/core/class_impl.h"
#include "framework/data/dataset.h"
#include "framework/dbctrls/db_grid.h"

#include <map>

namespace fw {

FW_IMPLEMENT_CLASS(TColumnTitle)
FW_IMPLEMENT_CLASS(TColumn)
FW_IMPLEMENT_CLASS(TDBGridColumns)

// TColumnTitle

TColumnTitle::TColumnTitle(TColumn* Column) : FColumn(Column), FFont(new TFont) {
    FFont->OnChange = [this](TObject*) { FontChanged(); };
}

TColumnTitle::~TColumnTitle() {
    FFont->Free();
}

void TColumnTitle::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TColumnTitle*>(Source);
    if (!other) {
        inherited::Assign(Source);
        return;
    }
    const TColumnValues given = other->FColumn->AssignedValues();
    if (given.Contains(cvTitleCaption)) SetCaption(other->FCaption);
    if (given.Contains(cvTitleColor)) SetColor(other->FColor);
    if (given.Contains(cvTitleAlignment)) SetAlignment(other->FAlignment);
    if (given.Contains(cvTitleFont)) SetFont(other->FFont);
}

String TColumnTitle::Caption() const {
    if (FColumn->FAssignedValues.Contains(cvTitleCaption)) return FCaption;
    const TField* field = FColumn->Field();
    return field ? field->DisplayLabel() : FColumn->FieldName();
}

void TColumnTitle::SetCaption(const String& Value) {
    FCaption = Value;
    FColumn->Assigned(cvTitleCaption);
}

TColor TColumnTitle::Color() const {
    if (FColumn->FAssignedValues.Contains(cvTitleColor)) return FColor;
    const TCustomDBGrid* grid = FColumn->Grid();
    return grid ? grid->FixedColor() : clBtnFace;
}

void TColumnTitle::SetColor(TColor Value) {
    FColor = Value;
    FColumn->Assigned(cvTitleColor);
}

TFont* TColumnTitle::Font() const {
    const TCustomDBGrid* grid = FColumn->Grid();
    if (!FColumn->FAssignedValues.Contains(cvTitleFont) && grid) return grid->TitleFont();
    return FFont;
}

void TColumnTitle::SetFont(TFont* Value) {
    FFont->Assign(Value);
    FontChanged();
}

TAlignment TColumnTitle::Alignment() const {
    return FColumn->FAssignedValues.Contains(cvTitleAlignment) ? FAlignment : taLeftJustify;
}

void TColumnTitle::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    FColumn->Assigned(cvTitleAlignment);
}

void TColumnTitle::RestoreDefaults() {
    FColumn->FAssignedValues -= TColumnValues{cvTitleCaption, cvTitleColor, cvTitleAlignment, cvTitleFont};
    FColumn->Changed(false);
}

void TColumnTitle::FontChanged() {
    FColumn->Assigned(cvTitleFont);
}

// TColumn

TColumn::TColumn(TCollection* Collection)
    : TCollectionItem(Collection), FTitle(new TColumnTitle(this)), FFont(new TFont),
      FPickList(new TStringList) {
    if (const TCustomDBGrid* grid = Grid()) FFont->Assign(grid->Font());
    FFont->OnChange = [this](TObject*) { FontChanged(); };
}

TColumn::~TColumn() = default;

void TColumn::Destroy() {
    FTitle->Free();
    FFont->Free();
    FPickList->Free();
    inherited::Destroy();
}

void TColumn::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TColumn*>(Source);
    if (!other) {
        inherited::Assign(Source);
        return;
    }
    SetFieldName(other->FFieldName);
    const TColumnValues given = other->FAssignedValues;
    if (given.Contains(cvWidth)) SetWidth(other->FWidth);
    if (given.Contains(cvColor)) SetColor(other->FColor);
    if (given.Contains(cvAlignment)) SetAlignment(other->FAlignment);
    if (given.Contains(cvReadOnly)) SetReadOnly(other->FReadOnly);
    if (given.Contains(cvFont)) SetFont(other->FFont);
    FTitle->Assign(other->FTitle);
    FPickList->Assign(other->FPickList);
    FButtonStyle = other->FButtonStyle;
    FDropDownRows = other->FDropDownRows;
}

TCustomDBGrid* TColumn::Grid() const {
    auto* columns = dynamic_cast<TDBGridColumns*>(Collection());
    return columns ? columns->Grid() : nullptr;
}

void TColumn::SetFieldName(const String& Value) {
    FFieldName = Value;
    Changed(false);
}

TField* TColumn::Field() const {
    const TCustomDBGrid* grid = Grid();
    const TDataSet* dataSet = grid ? grid->DataSetOrNull() : nullptr;
    if (!dataSet || FFieldName.empty()) return nullptr;
    return dataSet->FindField(FFieldName);
}

int TColumn::Width() const {
    return FAssignedValues.Contains(cvWidth) ? FWidth : DefaultWidth();
}

void TColumn::SetWidth(int Value) {
    FWidth = Value;
    Assigned(cvWidth);
}

int TColumn::DefaultWidth() const {
    TCustomDBGrid* grid = Grid();
    const TField* field = Field();
    if (!grid || !field) return 64;
    TCanvas* canvas = grid->Canvas();
    canvas->SetFont(Font());
    int width = field->DisplayWidth() * canvas->TextWidth("0") + 4;
    if (grid->Options().Contains(dgTitles)) {
        canvas->SetFont(FTitle->Font());
        width = std::max(width, canvas->TextWidth(FTitle->Caption()) + 4);
    }
    return width;
}

TColor TColumn::Color() const {
    if (FAssignedValues.Contains(cvColor)) return FColor;
    const TCustomDBGrid* grid = Grid();
    return grid ? grid->Color() : clWindow;
}

void TColumn::SetColor(TColor Value) {
    FColor = Value;
    Assigned(cvColor);
}

TFont* TColumn::Font() const {
    const TCustomDBGrid* grid = Grid();
    if (!FAssignedValues.Contains(cvFont) && grid) return grid->Font();
    return FFont;
}

void TColumn::SetFont(TFont* Value) {
    FFont->Assign(Value);
    FontChanged();
}

TAlignment TColumn::Alignment() const {
    if (FAssignedValues.Contains(cvAlignment)) return FAlignment;
    const TField* field = Field();
    return field ? field->Alignment() : taLeftJustify;
}

void TColumn::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    Assigned(cvAlignment);
}

bool TColumn::ReadOnly() const {
    if (FAssignedValues.Contains(cvReadOnly) && FReadOnly) return true;
    const TField* field = Field();
    return field && field->ReadOnly();
}

void TColumn::SetReadOnly(bool Value) {
    FReadOnly = Value;
    Assigned(cvReadOnly);
}

void TColumn::SetButtonStyle(TColumnButtonStyle Value) {
    FButtonStyle = Value;
    Changed(false);
}

void TColumn::RestoreDefaults() {
    FAssignedValues = {};
    Changed(false);
}

String TColumn::GetDisplayName() const {
    return FFieldName.empty() ? ClassName() : FFieldName;
}

void TColumn::Assigned(TColumnValue Value) {
    FAssignedValues += Value;
    Changed(false);
}

void TColumn::FontChanged() {
    Assigned(cvFont);
}

void TColumn::Published(TPublisher<TColumn>& P) {
    P.String("FieldName", &TColumn::FieldName, &TColumn::SetFieldName, "");
    P.Int("Width", &TColumn::Width, &TColumn::SetWidth, 64);
    P.Color("Color", &TColumn::Color, &TColumn::SetColor, clWindow);
    P.Enum("Alignment", &TColumn::Alignment, &TColumn::SetAlignment, taLeftJustify);
    P.Bool("ReadOnly", &TColumn::ReadOnly, &TColumn::SetReadOnly, false);
    P.Enum("ButtonStyle", &TColumn::ButtonStyle, &TColumn::SetButtonStyle, cbsAuto);
    P.Int("DropDownRows", &TColumn::DropDownRows, &TColumn::SetDropDownRows, 7);
    P.Object("PickList", &TColumn::PickList, &TColumn::SetPickList);
    P.Object("Font", &TColumn::Font, &TColumn::SetFont);
}

// TDBGridColumns

TDBGridColumns::TDBGridColumns(TCustomDBGrid* Grid, TClass ColumnClass)
    : TCollection(ColumnClass), FGrid(Grid) {}

TPersistent* TDBGridColumns::GetOwner() const {
    return FGrid;
}

TColumn* TDBGridColumns::Add() {
    if (!FInternal && FState == csDefault) {
        FInternal = true;
        Clear();
        FInternal = false;
        FState = csCustomized;
    }
    return static_cast<TColumn*>(TCollection::Add());
}

void TDBGridColumns::SetState(TDBGridColumnsState Value) {
    if (Value == FState) return;
    FState = Value;
    if (Value == csDefault) {
        FInternal = true;
        Clear();
        FInternal = false;
        FGrid->LayoutChanged();
    }
}

void TDBGridColumns::RestoreDefaults() {
    BeginUpdate();
    for (int i = 0; i < Count(); ++i) Items(i)->RestoreDefaults();
    EndUpdate();
}

void TDBGridColumns::RebuildColumns() {
    const TDataSet* dataSet = FGrid->DataSetOrNull();
    // Widths the user gave default columns survive the rebuild.
    std::map<String, int> widths;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->FAssignedValues.Contains(cvWidth)) widths[Items(i)->FieldName()] = Items(i)->FWidth;
    FInternal = true;
    BeginUpdate();
    Clear();
    if (dataSet)
        for (int i = 0; i < dataSet->FieldCount(); ++i) {
            const TField* field = dataSet->Fields(i);
            if (!field->Visible()) continue;
            TColumn* column = Add();
            column->FFieldName = field->FieldName();
            if (const auto w = widths.find(field->FieldName()); w != widths.end()) {
                column->FWidth = w->second;
                column->FAssignedValues += cvWidth;
            }
        }
    EndUpdate();
    FInternal = false;
}

void TDBGridColumns::Update(TCollectionItem*) {
    if (!FInternal && UpdateCount() == 0) {
        FState = csCustomized;
        FGrid->LayoutChanged();
    }
}

} // namespace fw
