/*
 * Builds a form in code and returns it filled in. The sample table is written and opened first,
 * then handed to the page; four helpers each fill their own area of a fixed 704 by 370 layout,
 * creating controls through Put. Just the last helper uses the data: one data source ties the
 * table to a panel and a label, and a button moves the table's cursor, so the two have no update
 * code of their own here.
 */
#include "apps/demo/panels_page.h"

#include "apps/demo/table_page.h"
#include "framework/core/properties.h"
#include "framework/stdctrls/button.h"
#include "vantic/base/base.h"

#include <filesystem>
#include <string>

namespace demo {

namespace {

using namespace vantic;

struct TCustomer {
    const char* Name;
    const char* City;
};

// Rows are appended in this order and the table gets no index, so this is also the browsing order.
// Texts must fit the widths defined below: 24 for NAME, where the longest here has 15 characters,
// and 16 for CITY.
const TCustomer SampleCustomers[] = {{"Ardent Books", "Lisbon"},
                                     {"Birch & Sons", "Oslo"},
                                     {"Cobalt Travel", "Osaka"},
                                     {"Dune Outfitters", "Tucson"}};

// The sample table, made afresh for each run. Unowned: the page frees it first (a table freed
// with its owner's components hangs in the data layer today).
fw::TTable* OpenSampleTable() {
    // The folder name is fixed and its content is wiped on each call, so CreateTable meets no
    // files from an earlier run.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vantic_demo_sample";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto* table = new fw::TTable(nullptr);
    table->SetName("Customers");
    table->SetDatabaseName(dir.string());
    table->SetTableName("customer.dbf");
    table->FieldDefs()->Add("NAME", fw::ftString, 24);
    table->FieldDefs()->Add("CITY", fw::ftString, 16);
    table->CreateTable();
    table->Open();
    for (const TCustomer& c : SampleCustomers) {
        table->Append();
        table->FieldByName("NAME")->SetAsString(c.Name);
        table->FieldByName("CITY")->SetAsString(c.City);
        table->Post();
    }
    table->First();
    return table;
}

// The form is both owner and parent, so it frees the control as well as showing it. Names must
// differ within the page, hence the index or angle in the names built by the loops below.
template <class T> T* Put(fw::TForm* Page, const std::string& Name, fw::TRect Bounds) {
    T* control = new T(Page);
    control->SetName(Name);
    control->SetParent(Page);
    control->SetBoundsRect(Bounds);
    return control;
}

void SetFont(fw::TFont* Font, int Height, bool Bold) {
    Font->SetName("Arial");
    Font->SetHeight(Height);
    Font->SetStyle(Bold ? fw::TFontStyles{fw::fsBold} : fw::TFontStyles{});
}

// Section headings: plain labels of the library, recessed.
void Heading(fw::TForm* Page, const std::string& Name, const std::string& Caption, int X, int Y) {
    auto* heading = Put<TxkText>(Page, Name, fw::Bounds(X, Y, 10, 10));
    heading->SetCaption(Caption);
    heading->SetTextStyle(tsNormal);
    SetFont(heading->Font(), -13, true);
}

void AddCaptionPositions(fw::TForm* Page) {
    Heading(Page, "PositionsHeading", "Nine caption positions", 12, 8);
    // The grid relies on the values counting from 0, row by row: a % 3 is the column and a / 3 the
    // row. Value 5 lands at x 12 + 2 * 112 = 236 and y 30 + 52 = 82, and the steps leave 4 pixels
    // between panels.
    for (int a = ptaUpperLeft; a <= ptaLowerRight; ++a) {
        const auto alignment = static_cast<TxkPanelTextAlignment>(a);
        auto* panel = Put<TxkPanel>(Page, "Position" + std::to_string(a),
                                    fw::Bounds(12 + (a % 3) * 112, 30 + (a / 3) * 52, 108, 48));
        panel->SetAlignment(alignment);
        // Cuts the "pta" prefix, so ptaLowerRight reads "LowerRight".
        panel->SetCaption(fw::GetEnumName(alignment).substr(3));
        panel->SetBevelInner(fw::bvLowered);
        panel->SetBorderWidth(1);
        panel->SetAllowDrag(true);
        panel->SetAllowResize(true);
    }
}

void AddTextStyles(fw::TForm* Page) {
    Heading(Page, "StylesHeading", "Text styles", 360, 8);
    const TTextStyle styles[] = {tsRaised, tsRecessed, tsShadow, tsNormal};
    for (int i = 0; i < 4; ++i) {
        auto* panel = Put<TxkPanel>(Page, "Style" + std::to_string(i), fw::Bounds(360, 30 + i * 40, 160, 36));
        panel->SetTextStyle(styles[i]);
        panel->SetTextOffset(styles[i] == tsShadow ? 3 : 1);
        panel->SetCaption(fw::GetEnumName(styles[i]).substr(2));
        SetFont(panel->Font(), -20, true);
        // The first choice gives tsNormal the face colour too; the next line replaces it, leaving
        // clBtnFace to the raised and recessed samples.
        panel->Font()->SetColor(styles[i] == tsShadow ? fw::clNavy : fw::clBtnFace);
        if (styles[i] == tsNormal) panel->Font()->SetColor(fw::clWindowText);
    }
    for (int i = 0; i < 2; ++i) {
        auto* panel =
            Put<TxkPanel>(Page, "Disabled" + std::to_string(i), fw::Bounds(530, 30 + i * 40, 130, 36));
        panel->SetTextStyle(i == 0 ? tsRaised : tsShadow);
        panel->SetCaption("Disabled");
        SetFont(panel->Font(), -16, true);
        panel->SetEnabled(false);
    }
}

void AddRotations(fw::TForm* Page) {
    Heading(Page, "RotationsHeading", "Rotated three-dimensional text", 12, 196);
    // The two arrays run in parallel: an angle added here needs its left edge below and a higher
    // loop bound. The angle also makes the control's name, so it cannot occur twice.
    const int angles[] = {0, 45, 90, 180, 270};
    const int left[] = {12, 112, 232, 300, 440};
    for (int i = 0; i < 5; ++i) {
        auto* text =
            Put<TxkText>(Page, "Rotated" + std::to_string(angles[i]), fw::Bounds(left[i], 222, 10, 10));
        SetFont(text->Font(), -22, true);
        text->SetCaption(std::to_string(angles[i]) + " deg");
        text->SetTextStyle(i % 2 ? tsShadow : tsRaised);
        text->SetTextOffset(2);
        text->Font()->SetColor(i % 2 ? fw::clMaroon : fw::clNavy);
        text->SetRotation(angles[i]);
        text->SetAllowDrag(true);
    }
}

void AddDataControls(fw::TForm* Page, fw::TTable* table) {
    Heading(Page, "DataHeading", "On the sample table", 530, 196);
    auto* source = new fw::TDataSource(Page);
    source->SetName("CustomerSource");
    source->SetDataSet(table);
    auto* name = Put<TxkDBPanel>(Page, "CustomerName", fw::Bounds(530, 222, 160, 36));
    name->SetDataSource(source);
    name->SetDataField("NAME");
    name->SetAlignment(ptaLeftJustify);
    SetFont(name->Font(), -14, true);
    auto* city = Put<TxkDBText>(Page, "CustomerCity", fw::Bounds(530, 266, 160, 30));
    city->SetDataSource(source);
    city->SetDataField("CITY");
    city->SetTextStyle(tsShadow);
    city->SetTextOffset(2);
    SetFont(city->Font(), -20, true);
    city->Font()->SetColor(fw::clTeal);
    auto* next = Put<fw::TButton>(Page, "NextCustomer", fw::Bounds(530, 306, 76, 25));
    next->SetCaption("&Next");
    // Browsing goes round: on the fourth row Next finds no further record, Eof becomes true and
    // First returns to "Ardent Books". The handler holds the bare table pointer, so the table must
    // live as long as the button can be clicked.
    next->OnClick = [table](fw::TObject*) {
        table->Next();
        if (table->Eof()) table->First();
    };
}

} // namespace

fw::TForm* CreatePanelsPage(fw::TComponent* Owner) {
    auto* page = new TTablePage(Owner, OpenSampleTable());
    page->SetName("PanelsPage");
    page->SetCaption("DB Vantic demo - panels and 3-D text");
    page->SetClientSize(704, 370);
    page->Font()->SetName("MS Sans Serif");
    page->Font()->SetHeight(-11);
    AddCaptionPositions(page);
    AddTextStyles(page);
    AddRotations(page);
    AddDataControls(page, page->Table());
    return page;
}

} // namespace demo
