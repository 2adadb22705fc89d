/*
 * Builds the record-editing form in code around one table and one data source. The table is opened
 * and its fields are prepared before any control is attached; the source then feeds the dialog,
 * toolbar, button row, calendar, vendor edit and record editor, so they share one current record.
 * The dialog has to exist before the toolbar, whose two buttons run it. The page holds the table
 * in a member and frees it ahead of its components, also when construction fails halfway.
 */
#include "apps/demo/records_page.h"

#include "apps/demo/place_control.h"
#include "apps/demo/sample_parts.h"
#include "framework/stdctrls/label.h"
#include "framework/stdctrls/panel.h"
#include "vantic/controls/db_calendar.h"
#include "vantic/navigation/data_buttons.h"
#include "vantic/navigation/navigation.h"
#include "vantic/records/records.h"

namespace demo {

namespace {

// The page's table is not in its owner tree: it goes first as the page goes, so the controls
// let go of it while the page is whole.
class TRecordsPage : public fw::TForm {
public:
    using fw::TForm::TForm;
    // The table may still be null: if OpenPartsTable throws, the page is freed before it ever had
    // one.
    void Destroy() override {
        if (Table) FreeAndNil(Table);
        fw::TForm::Destroy();
    }
    fw::TTable* Table = nullptr;
};

// Expects an open table and runs before controls are bound, so they find the labels and visibility
// already set. Seven of the eight fields get a label; NOTES is hidden instead.
void PresentFields(fw::TTable* Table) {
    const std::pair<const char*, const char*> labels[] = {
        {"PARTNO", "Part"}, {"DESCRIPT", "Description"}, {"VENDOR", "Vendor"},       {"ONHAND", "On hand"},
        {"PRICE", "Price"}, {"ORDERED", "Last ordered"}, {"DISCONT", "Discontinued"}};
    for (const auto& [field, label] : labels) Table->FieldByName(field)->SetDisplayLabel(label);
    Table->FieldByName("NOTES")->SetVisible(false);
}

void AddToolbar(TRecordsPage* Page, fw::TDataSource* Source, vantic::TxkDBEditDialog* Dialog) {
    // The width of 10 is a placeholder, since alTop stretches the panel across the page. The
    // height does count: 6 above, 25 for the buttons and 6 below make 37.
    auto* bar = Put<fw::TPanel>(Page, Page, "Toolbar", fw::Bounds(0, 0, 10, 37));
    bar->SetAlign(fw::alTop);
    bar->SetBevelOuter(fw::bvNone);
    bar->SetCaption("");
    auto* navigator = Put<vantic::TxkDBNavigator>(Page, bar, "RecordsNavigator", fw::Bounds(6, 6, 300, 25));
    navigator->SetVisibleButts({vantic::bFirst, vantic::bPrior, vantic::bNext, vantic::bLast, vantic::bInsert,
                                vantic::bPost, vantic::bCancel, vantic::bEditDialog});
    navigator->SetDataSource(Source);
    navigator->SetRecordEditModal(false);
    navigator->SetEditDialogCaption("A part, beside the page");
    navigator->SetShowHint(true);
    auto* modal = Put<vantic::TxkDBButton>(Page, bar, "ModalButton", fw::Bounds(320, 6, 110, 25));
    modal->SetCaption("Dialog (modal)");
    // Both buttons run the same dialog object, so each sets the mode just before Execute;
    // otherwise the mode chosen by the other button would carry over.
    modal->OnClick = [Dialog](fw::TObject* Sender) {
        Dialog->SetShowModal(true);
        Dialog->Execute(fw::As<fw::TComponent>(Sender));
    };
    auto* modeless = Put<vantic::TxkDBButton>(Page, bar, "ModelessButton", fw::Bounds(436, 6, 120, 25));
    modeless->SetCaption("Dialog (modeless)");
    modeless->OnClick = [Dialog](fw::TObject* Sender) {
        Dialog->SetShowModal(false);
        Dialog->Execute(fw::As<fw::TComponent>(Sender));
    };
}

void AddButtonRow(TRecordsPage* Page, fw::TDataSource* Source) {
    auto* row = Put<fw::TPanel>(Page, Page, "ButtonRow", fw::Bounds(0, 0, 10, 64));
    row->SetAlign(fw::alBottom);
    row->SetBevelOuter(fw::bvNone);
    row->SetCaption("");
    auto* part = Put<vantic::TxkDBButton>(Page, row, "PartButton", fw::Bounds(10, 8, 180, 30));
    part->SetDataSource(Source);
    part->SetDataField("DESCRIPT");
    part->SetTextStyle(vantic::tsRecessed);
    part->SetHint("Shows the current part's description");
    auto* prior = Put<vantic::TxkDBImageButton>(Page, row, "PriorButton", fw::Bounds(200, 8, 100, 30));
    prior->SetCaption("Prior");
    // Asks the source for its data set at each click instead of keeping a table pointer, so the
    // button follows whatever the source is attached to. The source must have a data set by then.
    prior->OnClick = [Source](fw::TObject*) { Source->DataSet()->Prior(); };
    auto* next = Put<vantic::TxkDBImageButton>(Page, row, "NextButton", fw::Bounds(306, 8, 100, 30));
    next->SetCaption("Next");
    next->OnClick = [Source](fw::TObject*) { Source->DataSet()->Next(); };
    auto* wrapped = Put<vantic::TxkDBButton>(Page, row, "WrappedButton", fw::Bounds(416, 4, 96, 56));
    wrapped->SetCaption("A caption wrapped inside the button");
    wrapped->SetWordWrap(true);
    auto* vendor = Put<vantic::TxkDBButton>(Page, row, "VendorButton", fw::Bounds(522, 4, 40, 56));
    // Rotated text needs a scalable face such as Arial; the page's MS Sans Serif is a bitmap font
    // on Windows, which GDI does not turn.
    vendor->GetFont()->SetName("Arial");
    vendor->SetCaption("Up");
    vendor->SetRotation(90);
}

} // namespace

fw::TForm* CreateRecordsPage(fw::TComponent* Owner, const std::string& Directory) {
    auto* page = new TRecordsPage(Owner);
    try {
        page->SetName("RecordsPage");
        page->SetCaption("DB Vantic demo - record editing, calendar and data buttons");
        page->SetClientSize(760, 470);
        page->Font()->SetName("MS Sans Serif");
        page->Font()->SetHeight(-11);
        // Stored in the page at once, so that Destroy frees the table if a later step throws.
        page->Table = OpenPartsTable(Directory);
        PresentFields(page->Table);
        auto* source = new fw::TDataSource(page);
        source->SetName("PartsSource");
        source->SetDataSet(page->Table);

        auto* dialog = new vantic::TxkDBEditDialog(page);
        dialog->SetName("PartDialog");
        dialog->SetCaption("A part");
        dialog->SetDataSource(source);
        AddToolbar(page, source, dialog);
        AddButtonRow(page, source);

        // The controls below are placed by hand between the two aligned panels: of 470 pixels the
        // toolbar takes 37 and the button row 64, leaving y 37 to 406. The editor, the tallest,
        // ends at 50 + 340 = 390.
        auto* calendar =
            Put<vantic::TxkDBCalendar>(page, page, "OrderedCalendar", fw::Bounds(520, 50, 229, 170));
        calendar->SetDataSource(source);
        calendar->SetDataField("ORDERED");
        // Starts 30 pixels under the calendar, which ends at 220, to leave room for the label on
        // top.
        auto* vendor = Put<vantic::TxkDBLabelEdit>(page, page, "VendorEdit", fw::Bounds(520, 250, 229, 21));
        vendor->SetStickyLabelPosition(vantic::lpTop);
        vendor->SetDataSource(source);
        vendor->SetDataField("VENDOR");
        vendor->SetAllowDrag(true);
        auto* hint = Put<fw::TLabel>(page, page, "DragHint", fw::Bounds(520, 280, 229, 13));
        hint->SetCaption("Drag the vendor edit: its label follows.");

        auto* editor = Put<vantic::TxkDBRecordEdit>(page, page, "PartEditor", fw::Bounds(8, 50, 500, 340));
        editor->SetCharWidth(8);
        editor->SetDataSource(source);
        // Comes after SetDataSource because front() needs at least one edit, and the editor
        // generates its edits from the source's fields.
        page->SetActiveControl(editor->Edits().front());
    } catch (...) {
        page->Free();
        throw;
    }
    return page;
}

} // namespace demo
