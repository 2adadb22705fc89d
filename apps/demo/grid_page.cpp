/*
 * Writes two sample tables on first use and shows them in a typed grid. CreateGridPage gets the
 * folder from SampleDirectory, opens both tables and gives them to a TGridPage, which owns them
 * from then on. Gear records carry a vendor number that the vendors table turns into a title.
 * LayOutColumns pairs framework columns with typed columns by field name, and its vendor column
 * finds the other table through the component name VendorSource, so that name must agree in both
 * places.
 */
#include "apps/demo/grid_page.h"

#include "apps/demo/place_control.h"
#include "apps/demo/table_page.h"
#include "framework/core/streams.h"
#include "framework/data/field_kinds.h"
#include "framework/dbctrls/dbctrls.h"
#include "framework/graphics/bitmap.h"
#include "framework/stdctrls/label.h"
#include "framework/stdctrls/panel.h"
#include "vantic/grid/grid.h"

#include <filesystem>

namespace demo {

namespace {

namespace fs = std::filesystem;

// The tables live in a folder of their own, written under another name and renamed when
// complete, so an interrupted first run leaves nothing to be taken as the user's.
const char* const SampleFolder = "gear";
const char* const UnfinishedFolder = "gear.unfinished";

// Vendor counts from 1, while the Vendors array counts from 0.
struct TGear {
    const char* Name;
    const char* Category;
    int Vendor;
    fw::TColor Colour;
};

// The position in this list sets a record's ID and the shift of its picture. A new category also
// has to be added to the pick list in LayOutColumns and fit the 12 characters of the CATEGORY
// field.
const TGear Gear[] = {
    {"Helmet, road", "Safety", 1, fw::clRed},    {"Helmet, trail", "Safety", 2, fw::clMaroon},
    {"Lamp, front", "Lights", 3, fw::clYellow},  {"Lamp, rear", "Lights", 3, fw::clRed},
    {"Lock, U-bolt", "Security", 1, fw::clGray}, {"Lock, cable", "Security", 2, fw::clSilver},
    {"Pump, floor", "Tools", 4, fw::clBlue},     {"Pump, mini", "Tools", 4, fw::clNavy},
    {"Bottle cage", "Fittings", 2, fw::clBlack}, {"Bell", "Fittings", 1, fw::clOlive},
    {"Mudguards", "Fittings", 3, fw::clGreen},   {"Pannier", "Luggage", 4, fw::clTeal},
    {"Saddle bag", "Luggage", 2, fw::clPurple},  {"Gloves", "Clothing", 1, fw::clFuchsia},
    {"Rain jacket", "Clothing", 3, fw::clAqua},  {"Multi-tool", "Tools", 4, fw::clLime},
    {"Tyre levers", "Tools", 1, fw::clBlue},     {"Patch kit", "Tools", 2, fw::clGreen},
    {"Chain oil", "Care", 3, fw::clOlive},       {"Brush set", "Care", 4, fw::clMaroon},
};

// Entry 0 is vendor 1, and so on. WriteVendors runs to a fixed count of 4, which must follow any
// change here.
const char* const Vendors[] = {"Harbor Cycle Supply", "Mill Lane Imports", "Northgate Components",
                               "Ridge Tools"};

// A small picture of the item: a disc of its colour on a light card.
void DrawPhoto(fw::TBitmap* Bitmap, fw::TColor Colour, int Index) {
    // One bitmap serves for record after record, so the light fill has to cover the whole of it
    // before the next disc is drawn.
    Bitmap->SetSize(40, 28);
    fw::TCanvas* c = Bitmap->Canvas();
    c->Brush()->SetColor(fw::RGB(236, 236, 228));
    c->FillRect(fw::Rect(0, 0, 40, 28));
    c->Pen()->SetColor(fw::clBlack);
    c->Brush()->SetColor(Colour);
    // The remainder moves the disc 0 to 7 pixels to the right. Index 13 gives 5, so the disc runs
    // from 11 to 35; the largest shift ends at 37, inside the width of 40.
    c->Ellipse(6 + Index % 8, 3, 30 + Index % 8, 25);
}

// The table is neither opened nor owned by a component, so the caller has to free it.
fw::TTable* TableIn(const std::string& Directory, const char* Name) {
    auto* table = new fw::TTable(nullptr);
    table->SetDatabaseName(Directory);
    table->SetTableName(Name);
    return table;
}

void WriteVendors(const std::string& Directory) {
    fw::TTable* table = TableIn(Directory, "vendors.dbf");
    table->FieldDefs()->Add("VENDOR", fw::ftInteger);
    table->FieldDefs()->Add("TITLE", fw::ftString, 24);
    // The file is made from the field definitions, so they have to be complete before this call,
    // and records can be appended only once the table is open.
    table->CreateTable();
    table->Open();
    for (int i = 0; i < 4; ++i) {
        table->Append();
        table->FieldByName("VENDOR")->SetAsInteger(i + 1);
        table->FieldByName("TITLE")->SetAsString(Vendors[i]);
        table->Post();
    }
    // Freeing closes the file. This matters to SampleDirectory, which renames the folder
    // afterwards: Windows refuses that while a file inside is open.
    table->Free();
}

void WriteGear(const std::string& Directory) {
    fw::TTable* table = TableIn(Directory, "gear.dbf");
    fw::TFieldDefs* defs = table->FieldDefs();
    defs->Add("ID", fw::ftInteger);
    defs->Add("NAME", fw::ftString, 24);
    defs->Add("INSTOCK", fw::ftBoolean);
    defs->Add("STATUS", fw::ftString, 1);
    defs->Add("CATEGORY", fw::ftString, 12);
    defs->Add("VENDOR", fw::ftInteger);
    defs->Add("PHOTO", fw::ftGraphic);
    defs->Add("NOTES", fw::ftMemo);
    table->CreateTable();
    table->AddIndex("BYNAME", "NAME", {});
    table->AddIndex("BYCAT", "CATEGORY", {});
    table->Open();
    fw::TBitmap photo;
    const char* statuses[] = {"Y", "N", ""};
    // Three passes over the 20 items make 60 records. The names of the later passes get a suffix,
    // such as "Bell #2" and "Bell #3".
    for (int copy = 0; copy < 3; ++copy)
        for (int i = 0; i < static_cast<int>(std::size(Gear)); ++i) {
            const TGear& g = Gear[i];
            // Steps of 100 keep the passes apart: the fifth item gets 5, 105 and 205. The numbers
            // stay unique as long as the list has no more than 100 items.
            const int id = copy * 100 + i + 1;
            table->Append();
            table->FieldByName("ID")->SetAsInteger(id);
            table->FieldByName("NAME")->SetAsString(
                copy == 0 ? g.Name : std::string(g.Name) + " #" + std::to_string(copy + 1));
            // Stock and status both follow the remainder by 3. ID 3 leaves 0, so it is out of
            // stock with status Y; ID 4 leaves 1, so it is in stock with status N; ID 5 takes the
            // third status.
            table->FieldByName("INSTOCK")->SetAsBoolean((id % 3) != 0);
            table->FieldByName("STATUS")->SetAsString(statuses[id % 3]);
            table->FieldByName("CATEGORY")->SetAsString(g.Category);
            table->FieldByName("VENDOR")->SetAsInteger(g.Vendor);
            DrawPhoto(&photo, g.Colour, i);
            // A new stream for each record, so no bytes of the previous picture remain behind a
            // shorter one.
            fw::TMemoryStream bytes;
            photo.SaveToStream(&bytes);
            // Saving leaves the position at the end, so it is put back before the field reads the
            // picture.
            bytes.SetPosition(0);
            // The unchecked cast holds because PHOTO is defined above as a graphic field, which is
            // a kind of blob.
            static_cast<fw::TBlobField*>(table->FieldByName("PHOTO"))->LoadFromStream(&bytes);
            // Subtracting 1 turns the vendor number into an index: the bell has vendor 1, so its
            // note reads "Bell: from Harbor Cycle Supply" and so on.
            table->FieldByName("NOTES")->SetAsString(std::string(g.Name) + ": from " + Vendors[g.Vendor - 1] +
                                                     ". Check the stock before the season starts.");
            table->Post();
        }
    table->Free();
}

std::string SampleDirectory(const std::string& Directory) {
    const fs::path folder = fs::path(Directory) / SampleFolder;
    // The folder's existence is the only test. Once it is there its tables are used as they are,
    // edits included, and nothing is written again.
    if (fs::exists(folder)) return folder.string();
    const fs::path unfinished = fs::path(Directory) / UnfinishedFolder;
    // Clears what an interrupted run may have left; a missing folder is no error. The next call
    // also creates Directory itself if need be.
    fs::remove_all(unfinished);
    fs::create_directories(unfinished);
    WriteVendors(unfinished.string());
    WriteGear(unfinished.string());
    // Has to come after both tables are written, because the test at the top takes a folder of
    // this name as complete. Both names lie in the same directory, so no files are copied.
    fs::rename(unfinished, folder);
    return folder.string();
}

// Returns an open table that the caller must free. If opening fails, the table is freed here and
// the exception passed on.
fw::TTable* OpenTable(const std::string& Directory, const char* Name) {
    fw::TTable* table = TableIn(Directory, Name);
    try {
        table->Open();
    } catch (...) {
        table->Free();
        throw;
    }
    return table;
}

// The page owns both tables; the vendors go first, the gear as the page itself is torn down.
class TGridPage : public TTablePage {
public:
    // The parameters hide the arrays Gear and Vendors of the same names. The gear table goes to
    // the base class, and only the vendors are kept here.
    TGridPage(fw::TComponent* AOwner, fw::TTable* Gear, fw::TTable* Vendors)
        : TTablePage(AOwner, Gear), FVendors(Vendors) {}
    void Destroy() override {
        FreeAndNil(FVendors);
        TTablePage::Destroy();
    }

private:
    fw::TTable* FVendors;
};

// The framework columns, their titles and widths, and the typed column of each.
void LayOutColumns(vantic::TxkDBGrid* Grid) {
    struct TLook {
        const char* Field;
        const char* Title;
        int Width;
        vantic::TxkGridColType Kind;
    };
    const TLook looks[] = {
        {"NAME", "Item", 150, vantic::ctStandard},     {"INSTOCK", "In stock", 56, vantic::ctCheckBox},
        {"STATUS", "Ordered", 56, vantic::ctCheckBox}, {"CATEGORY", "Category", 80, vantic::ctPickList},
        {"VENDOR", "Vendor", 150, vantic::ctLookup},   {"PHOTO", "Picture", 56, vantic::ctGraphic},
        {"NOTES", "Notes", 260, vantic::ctMemo},
    };
    // Starts from an empty list, so the grid shows exactly the fields named above, in that order.
    Grid->Columns()->Clear();
    for (const TLook& look : looks) {
        fw::TColumn* column = Grid->Columns()->Add();
        column->SetFieldName(look.Field);
        column->Title()->SetCaption(look.Title);
        column->SetWidth(look.Width);
        // The grid gave the new column a typed partner already.
        vantic::TVanticColumn* typed = Grid->VanticColumnsList()->Find(look.Field);
        // Either way typed is set after this block, and the later Find calls rely on each of these
        // fields having its typed column.
        if (!typed) {
            typed = Grid->VanticColumnsList()->Add();
            typed->SetFieldName(look.Field);
        }
        typed->SetColType(look.Kind);
    }
    vantic::TVanticColumnsList* typed = Grid->VanticColumnsList();
    vantic::TVanticColumn* status = typed->Find("STATUS");
    // STATUS is a text field, so the column has to be told which texts count as on and off: Y or T
    // lights it, N or F does not. INSTOCK is boolean and is given no such lists.
    status->setCheckBoxType(vantic::cbiLED);
    status->SetCheckOnValue("Y;T");
    status->SetCheckOffValue("N;F");
    typed->Find("CATEGORY")
        ->PickValues()
        ->SetText("Care\nClothing\nFittings\nLights\nLuggage\nSafety\nSecurity\nTools\n");
    // The record's VENDOR is looked up in the VENDOR field of the other table and TITLE is shown
    // in its place: a 3 appears as "Northgate Components".
    vantic::TVanticColumn* vendor = typed->Find("VENDOR");
    vendor->SetLookupSource("VendorSource");
    vendor->SetLookupField("VENDOR");
    vendor->SetLookupDisplay("TITLE");
    typed->Find("PHOTO")->SetGraphicCenter(true);
}

} // namespace

fw::TForm* CreateGridPage(fw::TComponent* Owner, const std::string& Directory) {
    const std::string folder = SampleDirectory(Directory);
    fw::TTable* vendors = OpenTable(folder, "vendors.dbf");
    fw::TTable* gear = nullptr;
    try {
        gear = OpenTable(folder, "gear.dbf");
    } catch (...) {
        // No page owns the vendors table yet, so it is freed here before the exception goes on.
        vendors->Free();
        throw;
    }
    auto* page = new TGridPage(Owner, gear, vendors);
    page->SetName("GridPage");
    page->SetCaption("DB Vantic - the typed grid");
    page->SetBounds(60, 60, 920, 420);
    auto* source = new fw::TDataSource(page);
    source->SetName("GearSource");
    source->SetDataSet(gear);
    auto* vendorSource = new fw::TDataSource(page);
    // LayOutColumns gives the lookup column this very name.
    vendorSource->SetName("VendorSource");
    vendorSource->SetDataSet(vendors);

    auto* bar = Put<fw::TPanel>(page, page, "GridToolbar", fw::Bounds(0, 0, 10, 33));
    bar->SetAlign(fw::alTop);
    bar->SetBevelOuter(fw::bvNone);
    bar->SetCaption("");
    auto* navigator = Put<fw::TDBNavigator>(page, bar, "GearNavigator", fw::Bounds(6, 4, 250, 25));
    navigator->SetDataSource(source);
    auto* hint = Put<fw::TLabel>(page, bar, "GridHint", fw::Bounds(268, 10, 10, 13));
    hint->SetCaption(
        "Click a title to order by it (the corner title: natural order); drag the thumb to jump");

    auto* grid = Put<vantic::TxkDBGrid>(page, page, "GearGrid", fw::Bounds(0, 0, 10, 10));
    grid->SetAlign(fw::alClient);
    grid->SetHeaderClick(true);
    // Leaves room for the sample pictures, which are 28 pixels high.
    grid->SetRowHeight(30);
    grid->SetDataSource(source);
    // Uses the field names of the gear table, so it comes after the grid has its source.
    LayOutColumns(grid);
    return page;
}

} // namespace demo
