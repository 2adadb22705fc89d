/*
 * Lays out a form over one table: a toolbar along the top, a panel of record editors along the
 * bottom and a grid in the space between. CreateDataPage opens the parts table, gives it to a
 * TTablePage, sets how the fields are shown and makes a single data source. The navigator, the two
 * edits, the memo and the grid share that source, which keeps them on the same current record.
 */
#include "apps/demo/data_page.h"

#include "apps/demo/place_control.h"
#include "apps/demo/sample_parts.h"
#include "apps/demo/table_page.h"
#include "framework/data/field_kinds.h"
#include "framework/dbctrls/dbctrls.h"
#include "framework/stdctrls/label.h"
#include "framework/stdctrls/panel.h"

namespace demo {

namespace {

// Titles and widths that read well; the notes have the memo below the grid to themselves.
void PresentFields(fw::TTable* Table) {
    // One row for each field shown in the grid; the names must be those of the table's fields.
    struct TLook {
        const char* Field;
        const char* Label;
        int Width;
    };
    const TLook looks[] = {{"PARTNO", "Part", 5},         {"DESCRIPT", "Description", 30},
                           {"VENDOR", "Vendor", 19},      {"ONHAND", "On hand", 7},
                           {"PRICE", "Price", 8},         {"ORDERED", "Last ordered", 10},
                           {"DISCONT", "Discontinued", 5}};
    for (const TLook& look : looks) {
        fw::TField* field = Table->FieldByName(look.Field);
        field->SetDisplayLabel(look.Label);
        field->SetDisplayWidth(look.Width);
    }
    // The two casts rely on PRICE being a float field and DISCONT a boolean one.
    fw::As<fw::TFloatField>(Table->FieldByName("PRICE"))->SetCurrency(true);
    // The text before the semicolon stands for true, the one after it for false.
    fw::As<fw::TBooleanField>(Table->FieldByName("DISCONT"))->SetDisplayValues("Yes;No");
    // The grid is given no column list of its own and takes its columns from the visible fields,
    // so hiding NOTES keeps it out of the grid. The memo still reaches it by name.
    Table->FieldByName("NOTES")->SetVisible(false);
}

void AddToolbar(fw::TForm* Page, fw::TDataSource* Source) {
    // The width of 10 does not last: top alignment stretches the panel across the form and keeps
    // only the height of 33.
    auto* bar = Put<fw::TPanel>(Page, Page, "Toolbar", fw::Bounds(0, 0, 10, 33));
    bar->SetAlign(fw::alTop);
    bar->SetBevelOuter(fw::bvNone);
    bar->SetCaption("");
    auto* navigator = Put<fw::TDBNavigator>(Page, bar, "PartsNavigator", fw::Bounds(6, 4, 250, 25));
    navigator->SetDataSource(Source);
    navigator->SetShowHint(true);
    auto* keys = Put<fw::TLabel>(Page, bar, "KeysLabel", fw::Bounds(268, 10, 10, 13));
    keys->SetCaption("In the grid: Ins inserts, Ctrl+Del deletes, Enter posts, Esc cancels");
}

void AddRecordEditors(fw::TForm* Page, fw::TDataSource* Source) {
    // As with the toolbar, alignment replaces the width; the height of 118 is what leaves room for
    // the memo, which ends at 108.
    auto* panel = Put<fw::TPanel>(Page, Page, "RecordPanel", fw::Bounds(0, 0, 10, 118));
    panel->SetAlign(fw::alBottom);
    panel->SetBevelOuter(fw::bvNone);
    panel->SetCaption("");
    struct TEditor {
        const char* Name;
        const char* Caption;
        const char* Field;
        int Top;
    };
    // Top places both the edit and its label. The label sits 4 pixels lower so that its text lines
    // up with the edit's: for the vendor, the edit is at 40 and the label at 44.
    for (const TEditor& e : {TEditor{"DescriptionEdit", "&Description", "DESCRIPT", 10},
                             TEditor{"VendorEdit", "&Vendor", "VENDOR", 40}}) {
        auto* edit = Put<fw::TDBEdit>(Page, panel, e.Name, fw::Bounds(84, e.Top, 230, 21));
        edit->SetDataSource(Source);
        edit->SetDataField(e.Field);
        auto* label =
            Put<fw::TLabel>(Page, panel, std::string(e.Name) + "Label", fw::Bounds(8, e.Top + 4, 70, 13));
        label->SetCaption(e.Caption);
        // A label cannot take the focus, so Alt with the letter after the ampersand, such as
        // Alt+D, goes to the edit instead.
        label->SetFocusControl(edit);
    }
    auto* memo = Put<fw::TDBMemo>(Page, panel, "NotesMemo", fw::Bounds(400, 10, 350, 98));
    memo->SetDataSource(Source);
    memo->SetDataField("NOTES");
    memo->SetScrollBars(fw::ssVertical);
    auto* label = Put<fw::TLabel>(Page, panel, "NotesMemoLabel", fw::Bounds(340, 14, 56, 13));
    label->SetCaption("&Notes");
    label->SetFocusControl(memo);
}

} // namespace

fw::TForm* CreateDataPage(fw::TComponent* Owner, const std::string& Directory) {
    // The table is opened first; if that throws, no page has been constructed.
    auto* page = new TTablePage(Owner, OpenPartsTable(Directory));
    PresentFields(page->Table());
    page->SetName("DataPage");
    page->SetCaption("DB Vantic demo - the parts table");
    page->SetClientSize(760, 460);
    page->Font()->SetName("MS Sans Serif");
    page->Font()->SetHeight(-11);
    auto* source = new fw::TDataSource(page);
    source->SetName("PartsSource");
    source->SetDataSet(page->Table());
    AddToolbar(page, source);
    AddRecordEditors(page, source);
    // The grid fills whatever the toolbar and the record panel leave, so its bounds here are of no
    // account.
    auto* grid = Put<fw::TDBGrid>(page, page, "PartsGrid", fw::Bounds(0, 0, 10, 10));
    grid->SetAlign(fw::alClient);
    grid->SetDataSource(source);
    // The grid is made last, so without this it would come after the panels in the tab order.
    grid->SetTabOrder(0);
    page->SetActiveControl(grid);
    return page;
}

} // namespace demo
