/*
 * Keeps a data grid's columns as values that are either given or followed. The setters of such
 * values store them and add a flag to the column's FAssignedValues, which holds the title's flags
 * too; the getters return the stored value when its flag is there and otherwise work one out from
 * the field or the grid at the moment of the call. Changes made by hand reach
 * TDBGridColumns::Update, which marks the collection customised and has the grid lay itself out
 * again. FInternal must be set around changes the collection makes on its own account, or they
 * would count as made by hand.
 */
#include "framework/dbctrls/db_grid_columns.h"

#include "framework/core/class_impl.h"
#include "framework/data/dataset.h"
#include "framework/dbctrls/db_grid.h"

#include <map>

namespace fw {

FW_IMPLEMENT_CLASS(TColumnTitle)
FW_IMPLEMENT_CLASS(TColumn)
FW_IMPLEMENT_CLASS(TDBGridColumns)

namespace {

// Brings a font that follows another in line with it, without that counting as giving it.
void FollowFont(TFont* Font, TFont* Followed, bool& Following) {
    // The font's OnChange handler looks at this flag during Assign. Were it clear, the copy would
    // mark the font as given and end the following.
    Following = true;
    Font->Assign(Followed);
    Following = false;
}

} // namespace

// TColumnTitle

TColumnTitle::TColumnTitle(TColumn* Column) : FColumn(Column), FFont(new TFont) {
    // The font object can be changed in place without a call of SetFont; this handler is what
    // marks such a change as given.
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
    // Followed values are left out, so here they go on following this column's own field and grid.
    // A source that merely shows its field's label passes on no caption.
    const TColumnValues given = other->FColumn->AssignedValues();
    if (given.Contains(cvTitleCaption)) SetCaption(other->FCaption);
    if (given.Contains(cvTitleColor)) SetColor(other->FColor);
    if (given.Contains(cvTitleAlignment)) SetAlignment(other->FAlignment);
    if (given.Contains(cvTitleFont)) SetFont(other->FFont);
}

String TColumnTitle::Caption() const {
    if (FColumn->FAssignedValues.Contains(cvTitleCaption)) return FCaption;
    const TField* field = FColumn->Field();
    // With no field to ask, the bare field name serves, so a column for CITY is still titled CITY
    // without a dataset.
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
    // While the font is followed it is copied afresh at each call, so a change of the grid's title
    // font shows the next time somebody asks. Without a grid the font is returned as it stands.
    if (grid && !FColumn->FAssignedValues.Contains(cvTitleFont))
        FollowFont(FFont, grid->TitleFont(), FFollowingFont);
    return FFont;
}

void TColumnTitle::SetFont(TFont* Value) {
    FFont->Assign(Value);
    // Marks the font as given even if Assign reports no change.
    FontChanged();
}

TAlignment TColumnTitle::Alignment() const {
    // Unlike the column's own alignment, that of the title does not follow the field.
    return FColumn->FAssignedValues.Contains(cvTitleAlignment) ? FAlignment : taLeftJustify;
}

void TColumnTitle::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    FColumn->Assigned(cvTitleAlignment);
}

void TColumnTitle::RestoreDefaults() {
    // Takes out the title's flags and leaves the column's own in the shared set. The stored values
    // stay where they are but are ignored until set again.
    FColumn->FAssignedValues -= TColumnValues{cvTitleCaption, cvTitleColor, cvTitleAlignment, cvTitleFont};
    FColumn->Changed(false);
}

void TColumnTitle::FontChanged() {
    if (!FFollowingFont) FColumn->Assigned(cvTitleFont);
}

void TColumnTitle::Published(TPublisher<TColumnTitle>& P) {
    // Each value is stored only once given: until then it follows the field or the grid.
    auto given = [](TColumnValue Value) {
        return [Value](const TColumnTitle& Title) { return Title.FColumn->AssignedValues().Contains(Value); };
    };
    P.Enum("Alignment", &TColumnTitle::Alignment, &TColumnTitle::SetAlignment, taLeftJustify)
        .NoDefault()
        .StoredIf(given(cvTitleAlignment));
    P.String("Caption", &TColumnTitle::Caption, &TColumnTitle::SetCaption, "")
        .NoDefault()
        .StoredIf(given(cvTitleCaption));
    P.Color("Color", &TColumnTitle::Color, &TColumnTitle::SetColor, clBtnFace)
        .NoDefault()
        .StoredIf(given(cvTitleColor));
    P.Object("Font", &TColumnTitle::Font, &TColumnTitle::SetFont).StoredIf(given(cvTitleFont));
}

// TColumn

TColumn::TColumn(TCollection* Collection)
    : TCollectionItem(Collection), FTitle(new TColumnTitle(this)), FFont(new TFont),
      FPickList(new TStringList) {
    FFont->OnChange = [this](TObject*) { FontChanged(); };
}

TColumn::~TColumn() = default;

void TColumn::Destroy() {
    // The column owns these three objects and frees them ahead of the inherited part; its
    // destructor frees nothing.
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
    // The title picks out its own given values. The pick list, button style and row count have no
    // flags and are copied as they are.
    FTitle->Assign(other->FTitle);
    FPickList->Assign(other->FPickList);
    FButtonStyle = other->FButtonStyle;
    FDropDownRows = other->FDropDownRows;
}

TCustomDBGrid* TColumn::Grid() const {
    // In a collection of another kind the column has no grid, so callers must be ready for null.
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
    // The field is looked up at each call and not kept, so no pointer is left behind when the
    // dataset's fields change.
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
    // Measuring needs the grid's canvas and the field's display width; lacking either, a fixed
    // width is used.
    if (!grid || !field) return 64;
    TCanvas* canvas = grid->Canvas();
    canvas->SetFont(Font());
    // A display width of 10 with a zero 7 pixels wide gives 10 * 7 + 4 = 74. If titles are shown
    // and the caption measures 90, the column widens to 94; a caption of 50 leaves it at 74.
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
    if (grid && !FAssignedValues.Contains(cvFont)) FollowFont(FFont, grid->Font(), FFollowingFont);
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
    // A given value wins in both directions: false given to a column of a read-only grid yields
    // false. If none was given, either the grid or the field is enough to make the column
    // read-only.
    if (FAssignedValues.Contains(cvReadOnly)) return FReadOnly;
    const TCustomDBGrid* grid = Grid();
    const TField* field = Field();
    return (grid && grid->ReadOnly()) || (field && field->ReadOnly());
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
    // The title's flags go as well, since they live in the same set. The field name, pick list,
    // button style and row count stay.
    FAssignedValues = {};
    Changed(false);
}

String TColumn::GetDisplayName() const {
    return FFieldName.empty() ? ClassName() : FFieldName;
}

void TColumn::Assigned(TColumnValue Value) {
    // The flag goes in before Changed, so a layout started by the change already sees the value as
    // given.
    FAssignedValues += Value;
    Changed(false);
}

void TColumn::FontChanged() {
    if (!FFollowingFont) Assigned(cvFont);
}

void TColumn::Published(TPublisher<TColumn>& P) {
    // Each value is stored only once given: until then it follows the field or the grid.
    auto given = [](TColumnValue Value) {
        return [Value](const TColumn& Column) { return Column.FAssignedValues.Contains(Value); };
    };
    P.String("FieldName", &TColumn::FieldName, &TColumn::SetFieldName, "");
    // The flag decides about storing, not a comparison with the default: a width given as 64 is
    // stored although 64 is the default named here.
    P.Int("Width", &TColumn::Width, &TColumn::SetWidth, 64).NoDefault().StoredIf(given(cvWidth));
    P.Color("Color", &TColumn::Color, &TColumn::SetColor, clWindow).NoDefault().StoredIf(given(cvColor));
    P.Enum("Alignment", &TColumn::Alignment, &TColumn::SetAlignment, taLeftJustify)
        .NoDefault()
        .StoredIf(given(cvAlignment));
    P.Bool("ReadOnly", &TColumn::ReadOnly, &TColumn::SetReadOnly, false)
        .NoDefault()
        .StoredIf(given(cvReadOnly));
    P.Enum("ButtonStyle", &TColumn::ButtonStyle, &TColumn::SetButtonStyle, cbsAuto);
    P.Int("DropDownRows", &TColumn::DropDownRows, &TColumn::SetDropDownRows, 7);
    P.Object("PickList", &TColumn::PickList, &TColumn::SetPickList);
    P.Object("Font", &TColumn::Font, &TColumn::SetFont).StoredIf(given(cvFont));
    P.Object("Title", &TColumn::Title, &TColumn::SetTitle);
}

// TDBGridColumns

TDBGridColumns::TDBGridColumns(TCustomDBGrid* Grid, TClass ColumnClass)
    : TCollection(ColumnClass), FGrid(Grid) {}

TPersistent* TDBGridColumns::GetOwner() const {
    return FGrid;
}

TColumn* TDBGridColumns::Add() {
    // The first column added by hand clears the default ones: five default columns become one, and
    // a second Add makes two. RebuildColumns calls this with FInternal set and so skips the
    // clearing.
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
        // Without FInternal, Update would answer the clearing by setting the state straight back
        // to csCustomized. The layout change comes last, when the collection is empty and its
        // state already csDefault.
        FInternal = true;
        Clear();
        FInternal = false;
        FGrid->LayoutChanged();
    }
}

void TDBGridColumns::RestoreDefaults() {
    // Update does nothing while an update is open, so the grid is not laid out once per column.
    BeginUpdate();
    for (int i = 0; i < Count(); ++i) Items(i)->RestoreDefaults();
    EndUpdate();
}

void TDBGridColumns::RebuildColumns() {
    const TDataSet* dataSet = FGrid->DataSetOrNull();
    // Widths the user gave default columns survive the rebuild.
    std::map<String, int> widths;
    // Has to run before Clear, which drops the columns that hold the widths. If two columns name
    // the same field, the later one's width is kept.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->FAssignedValues.Contains(cvWidth)) widths[Items(i)->FieldName()] = Items(i)->FWidth;
    // Set before BeginUpdate and cleared after EndUpdate, so that a notification sent by EndUpdate
    // still counts as internal and the state is kept. Without a dataset the collection ends up
    // empty.
    FInternal = true;
    BeginUpdate();
    Clear();
    if (dataSet)
        for (int i = 0; i < dataSet->FieldCount(); ++i) {
            const TField* field = dataSet->Fields(i);
            if (!field->Visible()) continue;
            TColumn* column = Add();
            // Members are written directly, past the setters and their change notices. The width
            // needs its flag as well, or Width would go on computing a default.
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
    // The item does not matter: a change to one column has the whole grid laid out. Internal
    // changes and those inside an open update are passed over.
    if (!FInternal && UpdateCount() == 0) {
        FState = csCustomized;
        FGrid->LayoutChanged();
    }
}

} // namespace fw
