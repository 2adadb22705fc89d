// TxkCustomDBGrid: construction, the two column collections kept in step, the typed columns in
// the form stream, the INI layout, and TxkDBGrid's published set. Painting: grid_paint.cpp;
// editing: grid_editing.cpp; scrolling, mouse and keys: grid_scroll.cpp.
#include "vantic/grid/db_grid.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/reader.h"
#include "framework/core/sysutils.h"
#include "framework/core/writer.h"
#include "framework/forms/application.h"
#include "framework/forms/form.h"
#include "framework/graphics/resources.h"
#include "vantic/foundation/data_sources.h"
#include "vantic/foundation/helpers.h"

#include <exception>
#include <set>

namespace vantic {

FW_IMPLEMENT_CLASS(TxkCustomDBGrid)
FW_IMPLEMENT_CLASS(TxkDBGrid)

namespace {

// Runs during static initialisation, so the class is known by name before a form stream asks for
// it. The comma expression gives the call a value to initialise the constant with.
const bool Registered = (fw::RegisterClasses({TxkDBGrid::StaticClass()}), true);

// The check image list's bitmaps, in TxkCheckImage order.
const char* const CheckImageNames[] = {"XK_LEDGREENON", "XK_LEDREDON", "XK_LEDGREENOFF", "XK_LEDREDOFF",
                                       "XK_CHECKON",    "XK_CHECKOFF", "XK_CHECKGRAY"};

// The INI file's column sections go up to this number; an absent "Fieldname" ends the list.
constexpr int IniColumnLimit = 1000;
// The default for a missing "Fieldname" key, which tells LoadFromIni that the section does not
// exist.
constexpr const char* NoFieldName = "???";

fw::TImageList* LoadCheckImages(fw::TComponent* Owner) {
    auto* images = new fw::TImageList(Owner);
    for (const char* name : CheckImageNames) {
        fw::TBitmap bitmap;
        bitmap.LoadFromResourceName(fw::HInstance, name);
        // Count is 0 only for the first name, so the first bitmap sets the size for the whole
        // list.
        if (images->Count() == 0) images->SetSize(bitmap.Width(), bitmap.Height());
        images->AddMasked(&bitmap, fw::clDefault);
    }
    return images;
}

std::string ColumnSection(const std::string& GridName, int Index) {
    return GridName + "Column" + std::to_string(Index);
}

} // namespace

const TxkLayoutOptions TxkCustomDBGrid::LayoutOptions{.HasAvoidance = false};

TxkCustomDBGrid::TxkCustomDBGrid(fw::TComponent* AOwner)
    : fw::TCustomDBGrid(AOwner), TxkRunTimeLayout(*this, LayoutOptions, &OnResize, nullptr),
      FVanticColumns(new TVanticColumnsList(this, TVanticColumn::StaticClass())),
      FCheckImages(LoadCheckImages(nullptr)), FPicture(new fw::TPicture), FCellBitmap(new fw::TBitmap) {
    SetAlwaysOnTopDuringDrag(false);
    SetAllowDrag(false);
    SetDefaultRowHeight(FRowHeight);
}

// The typed columns are freed after the inherited step because overrides such as
// SetColumnAttributes and ColumnMoved use them, and the base class may still call these while it
// takes itself down.
void TxkCustomDBGrid::Destroy() {
    // The layout is saved while the grid is whole; a failure is reported once it is gone.
    std::exception_ptr saveError;
    if (IniAutoSave() && !IniFileName().empty()) {
        try {
            SaveToIni(IniFileName());
        } catch (...) {
            saveError = std::current_exception();
        }
    }
    inherited::Destroy();
    FVanticColumns->Free();
    FCheckImages->Free();
    delete FPicture;
    FCellBitmap->Free();
    if (!saveError) return;
    // Rethrown only to make it the current exception again for HandleException; the catch keeps it
    // from leaving Destroy.
    try {
        std::rethrow_exception(saveError);
    } catch (...) {
        fw::Application()->HandleException(nullptr);
    }
}

// Typed columns belong to fields by name, not by position, so the lookup holds even where the two
// collections differ in order. The collection keeps ownership of the result.
TVanticColumn* TxkCustomDBGrid::VanticColumnOf(const fw::TField* Field) const {
    return Field ? FVanticColumns->Find(Field->FieldName()) : nullptr;
}

void TxkCustomDBGrid::SetFixedCols(int Value) {
    FFixedCols = Value;
}

void TxkCustomDBGrid::SetRowHeight(int Value) {
    if (Value == FRowHeight) return;
    // Stored before the default height is set: a RowHeightsChanged during that call compares
    // against FRowHeight and would put the old height back.
    FRowHeight = Value;
    SetDefaultRowHeight(Value);
}

// Gives each grid column that names a field a typed column, if it has none yet. New ones go to the
// end and none is removed here, so the settings of a field that leaves the grid are still there
// when it returns.
void TxkCustomDBGrid::SetColumnAttributes() {
    inherited::SetColumnAttributes();
    fw::TDBGridColumns* columns = Columns();
    for (int i = 0; i < columns->Count(); ++i) {
        const std::string& name = columns->Items(i)->FieldName();
        if (!name.empty() && FVanticColumns->ColumnOf(name) < 0) FVanticColumns->Add()->SetFieldName(name);
    }
    // The inherited step may have chosen a row height of its own; the RowHeight property wins.
    if (DefaultRowHeight() != FRowHeight) SetDefaultRowHeight(FRowHeight);
}

void TxkCustomDBGrid::RowHeightsChanged() {
    inherited::RowHeightsChanged();
    // The comparison also ends any recursion: if setting the height leads back here, the two are
    // already equal.
    if (DefaultRowHeight() != FRowHeight) SetDefaultRowHeight(FRowHeight);
}

// Repeats the user's column move in the typed collection. Raw indexes count the indicator column
// and data indexes do not, so with an indicator shown a move from raw 3 to raw 1 is data 2 to data
// 0.
void TxkCustomDBGrid::ColumnMoved(int FromIndex, int ToIndex) {
    const int from = RawToDataColumn(FromIndex);
    const int to = RawToDataColumn(ToIndex);
    const int count = FVanticColumns->Count();
    // Skipped when either end is no data column or lies beyond the typed columns. It comes before
    // the inherited step, so whatever that step sets off already finds the typed columns in the
    // new order.
    if (from >= 0 && to >= 0 && from < count && to < count) FVanticColumns->Items(from)->SetIndex(to);
    inherited::ColumnMoved(FromIndex, ToIndex);
}

// Null when the link is inactive or the dataset is not a table, such as a query, so callers must
// test the result.
fw::TTable* TxkCustomDBGrid::DataTable() const {
    return DataLink()->Active() ? dynamic_cast<fw::TTable*>(DataLink()->DataSet()) : nullptr;
}

// ---- the form stream ----------------------------------------------------------------------------

void TxkCustomDBGrid::DefineProperties(fw::TFiler* Filer) {
    inherited::DefineProperties(Filer);
    // The last argument decides whether the list is written at all; a grid without typed columns
    // adds nothing to the form.
    Filer->DefineProperty(
        "VanticColumnsList", [this](fw::TReader* Reader) { ReadColumns(Reader); },
        [this](fw::TWriter* Writer) { WriteColumns(Writer); }, FVanticColumns->Count() > 0);
}

// The entries carry no names or tags, so each read must match WriteColumns in order and type. A
// value added to one side only puts everything after it out of step, and a changed layout no
// longer reads forms stored with the old one.
void TxkCustomDBGrid::ReadColumns(fw::TReader* Reader) {
    // The stored list replaces the typed columns already there instead of adding to them.
    FVanticColumns->Clear();
    Reader->ReadListBegin();
    while (!Reader->EndOfList()) {
        TVanticColumn* column = FVanticColumns->Add();
        column->SetFieldName(Reader->ReadString());
        const int kind = Reader->ReadInteger();
        // An unknown ordinal has been consumed by now, so the stream stays in step and the column
        // keeps the kind it was created with. The image type below is treated the same way.
        if (kind >= ctStandard && kind <= ctMemo) column->SetColType(static_cast<TxkGridColType>(kind));
        column->SetCheckOnValue(Reader->ReadString());
        column->SetCheckOffValue(Reader->ReadString());
        const int images = Reader->ReadInteger();
        if (images >= cbiCheckBox && images <= cbiOther)
            column->setCheckBoxType(static_cast<TxkCheckBoxImageType>(images));
        column->SetGraphicCenter(Reader->ReadBoolean());
        column->SetGraphicStretch(Reader->ReadBoolean());
        column->SetRichEdit(Reader->ReadBoolean());
        column->SetDataTypeName(Reader->ReadString());
        column->SetWantTabs(Reader->ReadBoolean());
        const int lines = Reader->ReadInteger();
        for (int i = 0; i < lines; ++i) column->PickValues()->Add(Reader->ReadString());
        column->SetLookupSource(Reader->ReadString());
        column->SetLookupField(Reader->ReadString());
        column->SetLookupDisplay(Reader->ReadString());
    }
    Reader->ReadListEnd();
}

void TxkCustomDBGrid::WriteColumns(fw::TWriter* Writer) {
    Writer->WriteListBegin();
    for (int i = 0; i < FVanticColumns->Count(); ++i) {
        const TVanticColumn* column = FVanticColumns->Items(i);
        // A typed column is looked up by its field name, so one without a name could not be
        // matched after loading.
        if (column->FieldName().empty()) continue;
        Writer->WriteString(column->FieldName());
        Writer->WriteInteger(column->ColType());
        Writer->WriteString(column->CheckOnValue());
        Writer->WriteString(column->CheckOffValue());
        Writer->WriteInteger(column->CheckBoxType());
        Writer->WriteBoolean(column->GraphicCenter());
        Writer->WriteBoolean(column->GraphicStretch());
        Writer->WriteBoolean(column->RichEdit());
        Writer->WriteString(column->DataTypeName());
        Writer->WriteBoolean(column->WantTabs());
        const fw::TStrings* lines = column->PickValues();
        // The count goes first because the pick lines sit inside the column list without an end
        // mark of their own: three lines are written as 3 and then three strings.
        Writer->WriteInteger(lines->Count());
        for (int line = 0; line < lines->Count(); ++line) Writer->WriteString(lines->Strings(line));
        Writer->WriteString(column->LookupSource());
        Writer->WriteString(column->LookupField());
        Writer->WriteString(column->LookupDisplay());
    }
    Writer->WriteListEnd();
}

// ---- the INI layout -----------------------------------------------------------------------------

void TxkCustomDBGrid::Loaded() {
    inherited::Loaded();
    // In the designer the saved layout is not applied, since it would otherwise be stored in the
    // form along with the designer's own changes.
    if (!ComponentState().Contains(fw::csDesigning)) LayoutLoaded();
}

bool TxkCustomDBGrid::LoadFromIni() {
    return LoadFromIni(IniFileName());
}

bool TxkCustomDBGrid::LoadFromIni(const std::string& FileName) {
    // An INI file name without a path refers to the Windows directory, so the file is looked for
    // there too. Returning here leaves the grid's bounds and columns as they were.
    if (!fw::FileExists(FileName) && !fw::FileExists(xkWinDir() + FileName)) return false;
    fw::TIniFile ini(FileName);
    ReadBounds(ini);
    // Without an active dataset the field names cannot be checked, and entries are then taken as
    // they stand.
    fw::TDataSet* dataSet = DataLink()->Active() ? DataLink()->DataSet() : nullptr;
    fw::TDBGridColumns* columns = Columns();
    columns->BeginUpdate();
    try {
        columns->Clear();
        std::set<std::string> taken;
        // Sections are numbered from 0 without gaps: for a grid named Grid1 they are Grid1Column0,
        // Grid1Column1 and so on. With 0, 1 and 3 in the file, reading stops at the missing 2.
        for (int i = 0; i < IniColumnLimit; ++i) {
            const std::string section = ColumnSection(Name(), i);
            const std::string fieldName = ini.ReadString(section, "Fieldname", NoFieldName);
            if (fieldName == NoFieldName) break;
            // An entry the grid cannot show, or one it shows already, is passed over.
            if (!taken.insert(fw::UpperCase(fieldName)).second) continue;
            if (dataSet && !dataSet->FindField(fieldName)) continue;
            fw::TColumn* column = columns->Add();
            column->SetFieldName(fieldName);
            // The column's present value is the default for a missing key, and an equal value is
            // not assigned, so the column is left alone unless the file really differs. The title
            // and colours follow the same pattern.
            if (const int width = ini.ReadInteger(section, "Width", column->Width());
                width != column->Width())
                column->SetWidth(width);
            if (const std::string title = ini.ReadString(section, "Title", column->Title()->Caption());
                title != column->Title()->Caption())
                column->Title()->SetCaption(title);
            if (const fw::TColor color = ini.ReadInteger(section, "Color", column->Color());
                color != column->Color())
                column->SetColor(color);
            if (const fw::TColor color = ini.ReadInteger(section, "TitleColor", column->Title()->Color());
                color != column->Title()->Color())
                column->Title()->SetColor(color);
        }
    } catch (...) {
        // Every BeginUpdate needs its EndUpdate, or the columns would stay locked against updates
        // after an error. Columns added before the error remain.
        columns->EndUpdate();
        throw;
    }
    columns->EndUpdate();
    return true;
}

// The column order has no key of its own: the section number is the position, so a column the user
// moved comes back in its new place. Failures show up as exceptions, which Destroy catches, and
// not as a false result.
bool TxkCustomDBGrid::SaveToIni(const std::string& FileName) {
    fw::TIniFile ini(FileName);
    const fw::TDBGridColumns* columns = Columns();
    for (int i = 0; i < columns->Count(); ++i) {
        const fw::TColumn* column = columns->Items(i);
        const std::string section = ColumnSection(Name(), i);
        ini.WriteString(section, "Fieldname", column->FieldName());
        ini.WriteInteger(section, "Width", column->Width());
        ini.WriteString(section, "Title", column->Title()->Caption());
        ini.WriteInteger(section, "Color", column->Color());
        ini.WriteInteger(section, "TitleColor", column->Title()->Color());
    }
    WriteBounds(ini);
    return true;
}

// ---- TxkDBGrid ----------------------------------------------------------------------------------

TxkDBGrid::TxkDBGrid(fw::TComponent* AOwner) : TxkCustomDBGrid(AOwner) {
    // Dropped on a form, the grid takes the first data source no other grid of the form shows.
    if (ComponentState().Contains(fw::csDesigning) && dynamic_cast<fw::TCustomForm*>(AOwner))
        SetDataSource(xkUnusedDataSource(AOwner, this));
}

// The last argument of the Int, Bool and String entries is the default. A property that equals its
// default is left out of the form, so the default must agree with the value a new grid starts
// with, or that setting is lost on loading.
void TxkDBGrid::Published(fw::TPublisher<TxkDBGrid>& P) {
    fw::PublishDBGrid(P);
    // Never stored, because the typed columns travel through DefineProperties as
    // VanticColumnsList.
    P.String("VanticColumns", &TxkDBGrid::VanticColumns, &TxkDBGrid::SetVanticColumns, "").NeverStored();
    P.Int("FixedCols", &TxkDBGrid::FixedCols, &TxkDBGrid::SetFixedCols, 1);
    P.Int("RowHeight", &TxkDBGrid::RowHeight, &TxkDBGrid::SetRowHeight, 17);
    P.Bool("HeaderClick", &TxkDBGrid::HeaderClick, &TxkDBGrid::SetHeaderClick, false);
    P.Bool("AllowDrag", &TxkDBGrid::AllowDrag, &TxkDBGrid::SetAllowDrag, false);
    P.Bool("AllowResize", &TxkDBGrid::AllowResize, &TxkDBGrid::SetAllowResize, false);
    // Declared as the grid starts (False), so a True given in the designer is written and comes
    // back; a form that does not name it still loads False.
    P.Bool("AlwaysOnTopDuringDrag", &TxkDBGrid::AlwaysOnTopDuringDrag, &TxkDBGrid::SetAlwaysOnTopDuringDrag,
           false);
    P.Bool("IniAutoLoad", &TxkDBGrid::GetIniAutoLoad, &TxkDBGrid::SetIniAutoLoad, false);
    P.Bool("IniAutoSave", &TxkDBGrid::GetIniAutoSave, &TxkDBGrid::SetIniAutoSave, false);
    P.String("IniFileName", &TxkDBGrid::GetIniFileName, &TxkDBGrid::SetIniFileName, "");
    P.Event("OnComponentDragging", &TxkDBGrid::OnComponentDragging);
    P.Event("OnComponentPositionChanged", &TxkDBGrid::OnComponentPositionChanged);
    P.Event("OnHeaderClick", &TxkDBGrid::OnHeaderClick);
    P.Event("OnResize", &TxkDBGrid::OnResize);
    P.Enum("About", &TxkDBGrid::About, &TxkDBGrid::SetAbout, aiVEVavadaComponents).NeverStored();
}

} // namespace vantic
