#include "apps/demo/navigation_page.h"

#include "apps/demo/place_control.h"
#include "apps/demo/sample_parts.h"
#include "framework/stdctrls/label.h"
#include "framework/stdctrls/panel.h"
#include "vantic/controls/db_spin_edit.h"
#include "vantic/grid/meta_grid.h"
#include "vantic/navigation/navigation.h"

#include <filesystem>

namespace demo {

namespace {

namespace fs = std::filesystem;

// The page's two tables are not in its owner tree: they go first as the page goes, so the
// controls let go of them while the page is whole.
class TNavigationPage : public fw::TForm {
public:
    using fw::TForm::TForm;
    void Destroy() override {
        for (fw::TTable*& table : FTables) FreeAndNil(table);
        fw::TForm::Destroy();
    }
    fw::TTable* Own(fw::TTable* Table) { return FTables.emplace_back(Table); }

private:
    std::vector<fw::TTable*> FTables;
};

// The Paradox copy of the parts table, written record by record from the dBASE one.
void CopyToParadox(fw::TTable* From, const std::string& Directory, const std::string& Name) {
    auto* to = new fw::TTable(nullptr);
    try {
        to->SetDatabaseName(Directory);
        to->SetTableName(Name);
        for (int i = 0; i < From->FieldDefs()->Count(); ++i) {
            const fw::TFieldDef& def = From->FieldDefs()->Items(i);
            to->FieldDefs()->Add(def.Name, def.DataType, def.Size).Precision = def.Precision;
        }
        to->CreateTable();
        to->Open();
        for (From->First(); !From->Eof(); From->Next()) {
            to->Append();
            for (int i = 0; i < From->FieldCount(); ++i) to->Fields(i)->SetValue(From->Fields(i)->Value());
            to->Post();
        }
        From->First();
    } catch (...) {
        to->Free();
        throw;
    }
    to->Free();
}

fw::TTable* OpenTable(const std::string& Directory, const std::string& Name) {
    auto* table = new fw::TTable(nullptr);
    table->SetDatabaseName(Directory);
    table->SetTableName(Name);
    table->Open();
    return table;
}

// One table's half of the page: the seventeen-button navigator, the state and position displays
// and the spin edit along the top; below them a meta grid, whose own navigator pages by the rows
// it shows and whose status bar names the table.
vantic::TxkDBMetaGrid* AddHalf(TNavigationPage* Page, fw::TTable* Table, const std::string& Prefix,
                               fw::TAlign Align) {
    auto* half = Put<fw::TPanel>(Page, Page, Prefix + "Half", fw::Bounds(0, 0, 10, 268));
    half->SetAlign(Align);
    half->SetBevelOuter(fw::bvNone);
    half->SetCaption("");
    auto* source = new fw::TDataSource(Page);
    source->SetName(Prefix + "Source");
    source->SetDataSet(Table);

    auto* navigator =
        Put<vantic::TxkDBNavigator>(Page, half, Prefix + "Navigator", fw::Bounds(6, 6, 510, 25));
    vantic::TxkButtons all;
    for (int i = 0; i < vantic::xkButtonCount; ++i) all.Include(static_cast<vantic::TxkButton>(i));
    navigator->SetVisibleButts(all);
    navigator->SetDataSource(source);
    navigator->SetShowHint(true);
    navigator->SetRecsPerPage(5);
    navigator->SetEditDialogCaption(Table->TableName());

    auto* state = Put<vantic::TxkDBState>(Page, half, Prefix + "State", fw::Bounds(524, 6, 90, 25));
    state->SetDataSource(source);
    auto* position = Put<vantic::TxkDBRecordPos>(Page, half, Prefix + "Position", fw::Bounds(620, 6, 80, 25));
    position->SetDataSource(source);

    auto* label = Put<fw::TLabel>(Page, half, Prefix + "OnHandLabel", fw::Bounds(708, 12, 50, 13));
    label->SetCaption("On hand");
    auto* onHand = Put<vantic::TxkDBSpinEdit>(Page, half, Prefix + "OnHand", fw::Bounds(760, 6, 60, 25));
    onHand->SetDataSource(source);
    onHand->SetDataField("ONHAND");
    onHand->SetMinValue(0);
    onHand->SetMaxValue(999);
    label->SetFocusControl(onHand);

    auto* meta = Put<vantic::TxkDBMetaGrid>(Page, half, Prefix + "MetaGrid", fw::Bounds(6, 37, 820, 226));
    meta->SetDataSource(source);
    meta->SetShowTableExt(true);
    meta->SetShowNavHints(true);
    meta->SetNavAlign(vantic::naBottom);
    meta->SetRowHeight(18);
    meta->SetTabOrder(0);
    return meta;
}

} // namespace

fw::TForm* CreateNavigationPage(fw::TComponent* Owner, const std::string& Directory) {
    fs::create_directories(Directory);
    auto* page = new TNavigationPage(Owner);
    try {
        page->SetName("NavigationPage");
        page->SetCaption("DB Vantic demo - navigation, status and spin controls");
        page->SetClientSize(832, 536);
        page->Font()->SetName("MS Sans Serif");
        page->Font()->SetHeight(-11);
        fw::TTable* dbase = page->Own(OpenPartsTable(Directory));
        if (!fs::exists(fs::path(Directory) / "parts.db")) CopyToParadox(dbase, Directory, "parts.db");
        fw::TTable* paradox = page->Own(OpenTable(Directory, "parts.db"));
        // The focus starts in a grid: entering the spin edit would start an edit.
        page->SetActiveControl(AddHalf(page, dbase, "Dbase", fw::alTop)->Grid());
        AddHalf(page, paradox, "Paradox", fw::alClient);
    } catch (...) {
        page->Free();
        throw;
    }
    return page;
}

} // namespace demo
