/*
 * Builds a form by reading a text description into it and then joining its two data sources to
 * tables opened in code. CreateControlsPage opens both tables, hands them to a TControlsPage,
 * reads PageText into that page and only then finds the data sources by name and attaches the
 * tables. The controls refer to RidersSource or PartsSource in the text, so they reach the records
 * through those two sources. The page keeps the table pointers and frees them in Destroy.
 */
#include "apps/demo/controls_page.h"

#include "apps/demo/sample_parts.h"
#include "apps/demo/sample_riders.h"
#include "framework/core/reader.h"
#include "framework/dbctrls/dbctrls.h"
#include "vantic/controls/db_check_box.h"
#include "vantic/controls/db_combo_box.h"
#include "vantic/controls/db_image.h"
#include "vantic/controls/db_lookup.h"
#include "vantic/controls/db_memo.h"
#include "vantic/controls/db_radio_group.h"
#include "vantic/controls/db_rich_edit.h"
#include "vantic/controls/db_spin_image.h"

namespace demo {

namespace {

// The page as a designer would have written it; the tables are the page's own (see Destroy).
const char* const PageText = R"(object ControlsPage: TForm
  Caption = 'DB Vantic demo - data-aware controls'
  ClientWidth = 640
  ClientHeight = 470
  object RidersSource: TDataSource
  end
  object PartsSource: TDataSource
  end
  object RidersNavigator: TDBNavigator
    Left = 8
    Top = 8
    Width = 240
    Height = 25
    DataSource = RidersSource
  end
  object NameLabel: TDBText
    Left = 260
    Top = 12
    Width = 200
    Height = 17
    DataSource = RidersSource
    DataField = 'NAME'
  end
  object MemberBox: TxkDBCheckBox
    Left = 8
    Top = 44
    Width = 150
    Height = 20
    Caption = 'Member (check)'
    KeepCaption = True
    DataSource = RidersSource
    DataField = 'MEMBER'
  end
  object MemberLed: TxkDBCheckBox
    Left = 168
    Top = 44
    Width = 150
    Height = 20
    Caption = 'Member (LED)'
    KeepCaption = True
    CheckStyle = csGreenRedLED
    DataSource = RidersSource
    DataField = 'MEMBER'
  end
  object DisciplineGroup: TxkDBRadioGroup
    Left = 8
    Top = 72
    Width = 150
    Height = 90
    Caption = 'Discipline'
    Items.Strings = (
      'Road'
      'Gravel'
      'Track')
    DataSource = RidersSource
    DataField = 'DISCIPLINE'
  end
  object TownCombo: TxkDBComboBox
    Left = 168
    Top = 72
    Width = 150
    Height = 21
    Items.Strings = (
      'Harbor'
      'Mill Lane'
      'Northgate')
    DataSource = RidersSource
    DataField = 'TOWN'
  end
  object TownList: TxkDBListBox
    Left = 168
    Top = 100
    Width = 150
    Height = 62
    Items.Strings = (
      'Harbor'
      'Mill Lane'
      'Northgate')
    DataSource = RidersSource
    DataField = 'TOWN'
  end
  object PartCombo: TxkDBLookupComboBox
    Left = 328
    Top = 44
    Width = 300
    Height = 21
    DataSource = RidersSource
    DataField = 'PARTNO'
    ListSource = PartsSource
    KeyField = 'PARTNO'
    ListField = 'DESCRIPT'
  end
  object PartList: TxkDBLookupListBox
    Left = 328
    Top = 72
    Width = 300
    Height = 90
    DataSource = RidersSource
    DataField = 'PARTNO'
    ListSource = PartsSource
    KeyField = 'PARTNO'
    ListField = 'DESCRIPT;VENDOR'
  end
  object RemarksMemo: TxkDBMemo
    Left = 8
    Top = 172
    Width = 310
    Height = 80
    DataSource = RidersSource
    DataField = 'REMARKS'
  end
  object NotesRich: TxkDBRichEdit
    Left = 328
    Top = 172
    Width = 300
    Height = 80
    DataSource = RidersSource
    DataField = 'NOTES'
  end
  object Photo: TxkDBImage
    Left = 8
    Top = 262
    Width = 150
    Height = 105
    DataSource = RidersSource
    DataField = 'PHOTO'
  end
  object CardSpin: TxkDBSpinImage
    Left = 168
    Top = 262
    Width = 150
    Height = 67
    DataSource = RidersSource
    DataField = 'CARD'
  end
  object HelpLabel: TLabel
    Left = 8
    Top = 440
    Width = 620
    Height = 13
    Caption = 'Right-click the notes for the style menu; Ctrl+B, I, S, U set styles. Shift+Insert pastes a picture.'
  end
end
)";

// The two tables are not in the page's owner tree but freed with it, before its controls.
class TControlsPage : public fw::TForm {
public:
    // Takes over both tables: whoever constructs the page must not free them afterwards, since
    // Destroy will.
    TControlsPage(fw::TComponent* AOwner, fw::TTable* Riders, fw::TTable* Parts)
        : fw::TForm(AOwner), FRiders(Riders), FParts(Parts) {}
    // FreeAndNil clears each pointer as it frees, so Riders() and Parts() give null during the
    // inherited teardown instead of a table that is gone.
    void Destroy() override {
        FreeAndNil(FRiders);
        FreeAndNil(FParts);
        fw::TForm::Destroy();
    }
    // The pointer is lent; the page still frees the table.
    fw::TTable* Riders() const { return FRiders; }
    fw::TTable* Parts() const { return FParts; }

private:
    fw::TTable* FRiders;
    fw::TTable* FParts;
};

} // namespace

// The tables are opened before the page is made, so a failure to open either one leaves no
// half-built page with the owner.
fw::TForm* CreateControlsPage(fw::TComponent* Owner, const std::string& Directory) {
    fw::TTable* parts = OpenPartsTable(Directory);
    // Declared outside the try because the page needs it after the block.
    fw::TTable* riders = nullptr;
    try {
        riders = OpenRidersTable(Directory);
    } catch (...) {
        // No page owns the parts table yet, so it has to be freed here before the exception goes
        // on to the caller.
        parts->Free();
        throw;
    }
    auto* page = new TControlsPage(Owner, riders, parts);
    // Reading into a page that already exists keeps the table pointers its constructor stored. The
    // two sources come into being during this call, so they cannot be looked up any earlier.
    fw::ReadComponentFromText(PageText, page);
    // The name must match the object's name in PageText. The text gives the sources no data set,
    // so the controls are loaded without records and receive them from here on.
    fw::As<fw::TDataSource>(page->FindComponent("RidersSource"))->SetDataSet(riders);
    fw::As<fw::TDataSource>(page->FindComponent("PartsSource"))->SetDataSet(parts);
    // PageText sets no font for the form, so these two lines decide it.
    page->Font()->SetName("MS Sans Serif");
    page->Font()->SetHeight(-11);
    return page;
}

} // namespace demo
