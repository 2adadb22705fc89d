/*
 * Tests the typed columns that the grid keeps beside the framework's columns, and the ways a
 * grid's settings are stored. Form text is written from Grid, read back as a second component on
 * the same form and compared. The INI tests save or write a layout in the directory the fixture
 * provides, change the grid and load it again. Grid, Form, WinDir, Errors and the Typed lookup
 * come from the fixture, which sets up each test for one kind of table. The last test covers the
 * data source a grid picks for itself at design time.
 */
#include "tests/vantic/grid/grid_fixture.h"

#include "framework/core/reader.h"
#include "framework/core/writer.h"

#include <fstream>

namespace vantic::test {
namespace {

using Columns = GridTest;

// Form text of the grid as a component of another name.
std::string Renamed(std::string Text) {
    // The copy is read into the form that still holds Grid, so it needs a name of its own. The
    // text must contain this header: if it is not found, replace throws out_of_range.
    const std::string from = "object Grid:";
    Text.replace(Text.find(from), from.size(), "object Copy:");
    return Text;
}

TEST_P(Columns, TypedColumnsFollowTheFrameworkColumnsByName) {
    TVanticColumnsList* typed = Grid->VanticColumnsList();
    ASSERT_EQ(typed->Count(), Grid->Columns()->Count());
    for (int i = 0; i < typed->Count(); ++i) {
        EXPECT_EQ(typed->Items(i)->FieldName(), Grid->Columns()->Items(i)->FieldName());
        EXPECT_EQ(typed->Items(i)->ColType(), ctStandard);
    }
    // Field names are looked up without regard to case, and an unknown one gives -1.
    EXPECT_EQ(typed->ColumnOf("notes"), typed->ColumnOf("NOTES"));
    EXPECT_EQ(typed->ColumnOf("nothing"), -1);
    // A layout change adds a partner for a new framework column and removes nothing.
    typed->Items(0)->SetColType(ctCheckBox);
    Grid->Columns()->Add()->SetFieldName("NAME");
    // This call brings the typed list in line with the framework's columns; the check box type set
    // on item 0 must survive it.
    Grid->LayoutChanged();
    EXPECT_EQ(typed->Count(), 8);
    EXPECT_EQ(typed->Items(0)->ColType(), ctCheckBox);
}

TEST_P(Columns, CheckBoxTypeChoosesTheImages) {
    struct Case {
        TxkCheckBoxImageType Type;
        int On, Off, Gray;
    };
    // The numbers are positions in the grid's image list: the LED images start at 0 and the check
    // box images at 4, which cbiOther uses as well. With gray at 6, the list needs at least the
    // seven images checked below.
    for (const Case& c : {Case{cbiCheckBox, 4, 5, 6}, Case{cbiLED, 0, 1, 2}, Case{cbiOther, 4, 5, 6}}) {
        // The same column is used for each case, so a type must replace all three images of the
        // one before.
        TVanticColumn* column = Typed("FLAG");
        column->setCheckBoxType(c.Type);
        EXPECT_EQ(column->CheckOnImage(), c.On);
        EXPECT_EQ(column->CheckOffImage(), c.Off);
        EXPECT_EQ(column->CheckGrayImage(), c.Gray);
    }
    EXPECT_EQ(Grid->CheckImages()->Count(), 7);
    EXPECT_GT(Grid->CheckImages()->Width(), 0);
}

TEST_P(Columns, AssignCopiesEverySettingAndCutsLongValues) {
    TVanticColumn* source = Typed("FLAG");
    source->SetColType(ctCheckBox);
    source->SetCheckOnValue(std::string(80, 'y'));
    source->SetCheckOffValue("N;F");
    source->setCheckBoxType(cbiLED);
    source->SetDataTypeName("Alphanumeric");
    source->PickValues()->Add("one");
    source->SetLookupSource("TeamSource");
    source->SetWantTabs(true);
    // The new column has no field name; Assign brings it along with the other settings.
    TVanticColumn* copy = Grid->VanticColumnsList()->Add();
    copy->Assign(source);
    EXPECT_EQ(copy->FieldName(), "FLAG");
    EXPECT_EQ(copy->ColType(), ctCheckBox);
    // The copy holds at most 64 characters of the 80 given.
    EXPECT_EQ(copy->CheckOnValue(), std::string(64, 'y'));
    EXPECT_EQ(copy->CheckOffValue(), "N;F");
    // On image 0 belongs to the LED set, so this also shows that the image type was copied.
    EXPECT_EQ(copy->CheckOnImage(), 0);
    // Cut at 10 characters: "Alphanumeric" loses its last two.
    EXPECT_EQ(copy->DataTypeName(), "Alphanumer");
    EXPECT_EQ(copy->PickValues()->Count(), 1);
    EXPECT_EQ(copy->LookupSource(), "TeamSource");
    EXPECT_TRUE(copy->WantTabs());
}

TEST_P(Columns, TypedColumnsStreamWithTheForm) {
    // Each column gets another kind and the settings that go with it, so that text, flags, numbers
    // and a list of values all pass through the stream.
    TVanticColumn* flag = Typed("FLAG");
    flag->SetColType(ctCheckBox);
    flag->SetCheckOnValue("Y;T");
    flag->SetCheckOffValue("N;F");
    flag->setCheckBoxType(cbiOther);
    TVanticColumn* photo = Typed("PHOTO");
    photo->SetColType(ctGraphic);
    photo->SetGraphicStretch(true);
    TVanticColumn* kind = Typed("KIND");
    kind->SetColType(ctPickList);
    kind->PickValues()->Add("fruit");
    kind->PickValues()->Add("nut");
    TVanticColumn* team = Typed("TEAM");
    team->SetColType(ctLookup);
    team->SetLookupSource("TeamSource");
    team->SetLookupField("TEAM");
    team->SetLookupDisplay("TITLE");
    Typed("NOTES")->SetColType(ctMemo);
    Typed("NOTES")->SetWantTabs(true);
    Typed("NOTES")->SetRichEdit(true);
    Typed("NOTES")->SetDataTypeName("Memo");
    Grid->VanticColumnsList()->Add(); // no field name: not stored
    const std::string text = fw::WriteComponentToText(Grid);
    // The comparison at the end cuts the text at this word, so it has to be there.
    EXPECT_NE(text.find("VanticColumnsList"), std::string::npos);

    auto* copy = static_cast<TxkDBGrid*>(fw::ReadComponentFromText(Renamed(text), nullptr, Form));
    TVanticColumnsList* read = copy->VanticColumnsList();
    // The column without a field name is the one missing.
    ASSERT_EQ(read->Count(), Grid->VanticColumnsList()->Count() - 1);
    const TVanticColumn* readFlag = read->Find("FLAG");
    EXPECT_EQ(readFlag->ColType(), ctCheckBox);
    EXPECT_EQ(readFlag->CheckOnValue(), "Y;T");
    EXPECT_EQ(readFlag->CheckOffValue(), "N;F");
    EXPECT_EQ(readFlag->CheckBoxType(), cbiOther);
    // The image numbers are not set on the copy by the test; they follow from the type that was
    // read.
    EXPECT_EQ(readFlag->CheckOnImage(), ciCheckOn);
    EXPECT_TRUE(read->Find("PHOTO")->GraphicStretch());
    EXPECT_EQ(read->Find("KIND")->PickValues()->Count(), 2);
    EXPECT_EQ(read->Find("KIND")->PickValues()->Strings(1), "nut");
    EXPECT_EQ(read->Find("TEAM")->LookupDisplay(), "TITLE");
    EXPECT_EQ(read->Find("TEAM")->LookupField(), "TEAM");
    EXPECT_EQ(read->Find("TEAM")->LookupSource(), "TeamSource");
    const TVanticColumn* notes = read->Find("NOTES");
    EXPECT_TRUE(notes->WantTabs());
    EXPECT_TRUE(notes->RichEdit());
    EXPECT_EQ(notes->DataTypeName(), "Memo");
    // Written back, the copy gives the same list.
    const auto list = [](const std::string& Text) { return Text.substr(Text.find("VanticColumnsList")); };
    // Only the part from the list onwards is compared, because the component names before it
    // differ.
    EXPECT_EQ(list(fw::WriteComponentToText(copy)), list(text));
}

TEST_P(Columns, UnknownKindsAndImageTypesInTheStreamKeepTheDefaults) {
    // Values are told apart by position alone. The number after the fifth flag or text following
    // the image type counts the pick values: 0 in the first column, 1 in the second, where 'p'
    // follows. A miscount would shift everything read after it.
    const std::string text = "object G: TxkDBGrid\n"
                             "  VanticColumnsList = (\n"
                             "    'NAME' 9 'a' 'b' 7 False False False 'x' False 0 '' '' ''\n"
                             "    'FLAG' 1 'Y' 'N' 1 False False False '' False 1 'p' '' '' '')\n"
                             "end\n";
    auto* grid = static_cast<TxkDBGrid*>(fw::ReadComponentFromText(text, nullptr, Form));
    TVanticColumnsList* read = grid->VanticColumnsList();
    ASSERT_EQ(read->Count(), 2);
    // Kind 9 and image type 7 are not known and leave the defaults, but reading goes on, so the
    // second column still arrives whole.
    EXPECT_EQ(read->Items(0)->ColType(), ctStandard);
    EXPECT_EQ(read->Items(0)->CheckBoxType(), cbiCheckBox);
    EXPECT_EQ(read->Items(1)->CheckBoxType(), cbiLED);
    EXPECT_EQ(read->Items(1)->CheckOnImage(), ciLedGreenOn);
    EXPECT_EQ(read->Items(1)->PickValues()->Strings(0), "p");
}

TEST_P(Columns, PublishedDefaultsAndWhatTheyStore) {
    EXPECT_EQ(Grid->RowHeight(), 17);
    EXPECT_EQ(Grid->DefaultRowHeight(), 17);
    // A title font this tall must not change the default row height, which stays at 17.
    Grid->TitleFont()->SetHeight(-30); // the framework would size rows for it
    EXPECT_EQ(Grid->DefaultRowHeight(), 17);
    Grid->SetFixedCols(3);
    EXPECT_EQ(Grid->FixedCols(), 3);
    // The grid keeps its own number of fixed columns; the framework's count stays at 1 whatever is
    // set here.
    EXPECT_EQ(Grid->FrameworkFixedCols(), 1);
    EXPECT_FALSE(Grid->AlwaysOnTopDuringDrag());
    Grid->SetAlwaysOnTopDuringDrag(true);
    const std::string text = fw::WriteComponentToText(Grid);
    EXPECT_NE(text.find("FixedCols = 3"), std::string::npos);
    EXPECT_NE(text.find("AlwaysOnTopDuringDrag = True"), std::string::npos);
    EXPECT_EQ(text.find("About"), std::string::npos);
    // The " =" matters: without it the search would also hit VanticColumnsList.
    EXPECT_EQ(text.find("VanticColumns ="), std::string::npos);
    auto* copy = static_cast<TxkDBGrid*>(fw::ReadComponentFromText(Renamed(text), nullptr, Form));
    EXPECT_TRUE(copy->AlwaysOnTopDuringDrag());
    EXPECT_EQ(copy->FixedCols(), 3);
    copy->Free();
    // The text does not mention the property, so the default has to hold, although Grid on the
    // same form has it set to True.
    auto* unnamed = static_cast<TxkDBGrid*>(
        fw::ReadComponentFromText("object Unnamed: TxkDBGrid\n  Left = 0\nend\n", nullptr, Form));
    EXPECT_FALSE(unnamed->AlwaysOnTopDuringDrag());
}

TEST_P(Columns, PublishesTheFrameworkGridsSetAndItsOwn) {
    std::vector<std::string> names;
    // The list must include inherited properties too. Only missing names fail the test; further
    // published properties do no harm.
    for (const fw::TPropInfo* info : fw::GetPropList(TxkDBGrid::StaticClass())) names.push_back(info->Name());
    for (const char* wanted : {"Align",
                               "BorderStyle",
                               "Color",
                               "Columns",
                               "Ctl3D",
                               "DataSource",
                               "DefaultDrawing",
                               "DragCursor",
                               "DragMode",
                               "Enabled",
                               "FixedColor",
                               "Font",
                               "Options",
                               "ParentColor",
                               "ParentCtl3D",
                               "ParentFont",
                               "ParentShowHint",
                               "PopupMenu",
                               "ReadOnly",
                               "ShowHint",
                               "TabOrder",
                               "TabStop",
                               "TitleFont",
                               "Visible",
                               "OnClick",
                               "OnColEnter",
                               "OnColExit",
                               "OnColumnMoved",
                               "OnDblClick",
                               "OnDrawColumnCell",
                               "OnDrawDataCell",
                               "OnEditButtonClick",
                               "OnEnter",
                               "OnExit",
                               "OnKeyDown",
                               "OnKeyPress",
                               "OnKeyUp",
                               "VanticColumns",
                               "FixedCols",
                               "RowHeight",
                               "HeaderClick",
                               "OnHeaderClick",
                               "About",
                               "AllowDrag",
                               "AllowResize",
                               "AlwaysOnTopDuringDrag",
                               "IniAutoLoad",
                               "IniAutoSave",
                               "IniFileName",
                               "OnComponentDragging",
                               "OnComponentPositionChanged",
                               "OnResize"})
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
}

// ---- the INI layout -----------------------------------------------------------------------------

TEST_P(Columns, IniLayoutRoundTrip) {
    Grid->Columns()->Items(1)->SetWidth(77);
    Grid->Columns()->Items(1)->Title()->SetCaption("Fruit");
    Grid->Columns()->Items(1)->SetColor(fw::clYellow);
    Grid->Columns()->Items(1)->Title()->SetColor(fw::clAqua);
    // The file name has no directory, and the TIniFile below finds the same file by the same bare
    // name.
    ASSERT_TRUE(Grid->SaveToIni("grid.ini"));
    fw::TIniFile ini("grid.ini");
    // Sections are named after the grid, followed by Column and an index from 0, so NAME as the
    // second column is in GridColumn1.
    EXPECT_EQ(ini.ReadString("GridColumn1", "Fieldname", ""), "NAME");
    EXPECT_EQ(ini.ReadInteger("GridColumn1", "Width", 0), 77);
    EXPECT_EQ(ini.ReadString("GridColumn1", "Title", ""), "Fruit");
    // A colour nobody changed is written as well, as the number of its constant.
    EXPECT_EQ(ini.ReadInteger("GridColumn0", "Color", 0), static_cast<int>(fw::clWindow));
    EXPECT_EQ(ini.ReadInteger("GridLeft", "Left", 0), 10);
    // Columns and position are spoiled on purpose, so that the values checked below can only come
    // from the file.
    Grid->Columns()->Clear();
    Grid->SetIniFileName("grid.ini");
    Grid->SetLeft(40);
    ASSERT_TRUE(Grid->LoadFromIni());
    EXPECT_EQ(Grid->Left(), 10);
    ASSERT_EQ(Grid->Columns()->Count(), 8);
    const fw::TColumn* name = Grid->Columns()->Items(1);
    EXPECT_EQ(name->FieldName(), "NAME");
    EXPECT_EQ(name->Width(), 77);
    EXPECT_EQ(name->Title()->Caption(), "Fruit");
    EXPECT_EQ(name->Color(), fw::clYellow);
    EXPECT_EQ(name->Title()->Color(), fw::clAqua);
}

TEST_P(Columns, IniColumnListsEndAtTheFirstGapAndSkipWhatCannotBeShown) {
    struct Case {
        const char* Text;
        Strings Fields;
    };
    // Reading stops at the first missing index, so FLAG in section 2 is not reached when section 1
    // is absent. A repeated field, compared without case, and a field the table lacks are skipped,
    // but reading goes on after them. A width that is no number does not cost the column, and a
    // file without column sections leaves the grid with none.
    const Case cases[] = {
        {"[GridColumn0]\nFieldname=NAME\n[GridColumn2]\nFieldname=FLAG\n", {"NAME"}},
        {"[GridColumn0]\nFieldname=NAME\n[GridColumn1]\nFieldname=name\n[GridColumn2]\nFieldname=ID\n",
         {"NAME", "ID"}},
        {"[GridColumn0]\nFieldname=GONE\n[GridColumn1]\nFieldname=FLAG\n", {"FLAG"}},
        {"[GridColumn0]\nFieldname=ID\nWidth=oops\n", {"ID"}},
        {"[Other]\nx=1\n", {}},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the grid loads it.
        std::ofstream(WinDir + "/layout.ini") << c.Text;
        Grid->SetIniFileName("layout.ini");
        ASSERT_TRUE(Grid->LoadFromIni()) << c.Text;
        Strings fields;
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            fields.push_back(Grid->Columns()->Items(i)->FieldName());
        EXPECT_EQ(fields, c.Fields) << c.Text;
    }
    Grid->SetIniFileName("missing.ini");
    // A missing file is reported by the return value and not by an exception.
    EXPECT_FALSE(Grid->LoadFromIni());
}

TEST_P(Columns, StaleSectionsOfALongerLayoutComeBack) {
    ASSERT_TRUE(Grid->SaveToIni("five.ini"));
    Grid->Columns()->Clear();
    for (const char* field : {"ID", "NAME", "FLAG"}) Grid->Columns()->Add()->SetFieldName(field);
    // This save rewrites sections 0 to 2 only. Sections 3 to 7 stay in the file from the first
    // save and follow without a gap, so loading finds eight columns again.
    ASSERT_TRUE(Grid->SaveToIni("five.ini"));
    Grid->SetIniFileName("five.ini");
    ASSERT_TRUE(Grid->LoadFromIni());
    EXPECT_EQ(Grid->Columns()->Count(), 8);
}

TEST_P(Columns, AutoSaveThatFailsReportsAfterTheGridIsGone) {
    Grid->SetIniFileName(WinDir + "/no/such/dir/grid.ini");
    Grid->SetIniAutoSave(true);
    // Called directly, a failed save throws to the caller.
    EXPECT_THROW(Grid->SaveToIni(Grid->IniFileName()), fw::Exception);
    // Freeing the grid triggers the automatic save. Its failure must not escape from the
    // destruction, so it ends up in Errors and the grid still disappears from the form.
    Grid->Free();
    // Cleared so that nothing reaches the freed grid through the fixture's pointer.
    Grid = nullptr;
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_TRUE(Form->FindComponent("Grid") == nullptr);
}

TEST_P(Columns, AutoLoadRunsAfterTheFormIsRead) {
    // The sections carry the name G2, since a grid reads only those that start with its own name.
    std::ofstream(WinDir + "/auto.ini") << "[G2Column0]\nFieldname=NAME\nWidth=90\n[G2Left]\nLeft=33\n";
    auto* grid = static_cast<TxkDBGrid*>(
        fw::ReadComponentFromText("object G2: TxkDBGrid\n  DataSource = TestForm.ItemSource\n  IniAutoLoad = "
                                  "True\n  IniFileName = 'auto.ini'\nend\n",
                                  nullptr, Form));
    EXPECT_EQ(grid->Left(), 33);
    ASSERT_EQ(grid->Columns()->Count(), 1);
    EXPECT_EQ(grid->Columns()->Items(0)->Width(), 90);
}

TEST_P(Columns, AGridDroppedInTheDesignerTakesASourceNoOtherGridShows) {
    auto* form = new fw::TForm(nullptr);
    form->SetName("Designed");
    auto* first = new fw::TDataSource(form);
    auto* second = new fw::TDataSource(form);
    // Set before the grids are created, because they choose their source on creation.
    form->SetDesigning(true);
    auto* one = new TxkDBGrid(form);
    auto* two = new TxkDBGrid(form);
    auto* three = new TxkDBGrid(form);
    EXPECT_EQ(one->DataSource(), first);
    EXPECT_EQ(two->DataSource(), second);
    // Both sources are taken by now, so the third grid shares the last one.
    EXPECT_EQ(three->DataSource(), second);
    form->Free();
}

// The alias gives these tests the suite name Columns, although their fixture is GridTest.
INSTANTIATE_TEST_SUITE_P(Kinds, Columns, ::testing::Values(".dbf", ".db"), KindName);

} // namespace
} // namespace vantic::test
