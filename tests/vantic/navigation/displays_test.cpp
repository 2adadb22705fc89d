// The state, position and status displays: their texts for each dataset state and position on
// both table kinds and on a query, separators, the table caption's path rules, and the default
// text of a state the strings have no line for.
#include "vantic/navigation/db_status_panel.h"

#include "framework/core/writer.h"
#include "tests/framework/data/fixture.h"
#include "tests/vantic/base/layout_fixture.h"

namespace vantic::test {
namespace {

// The parameter is the table's file extension, so each test runs on a dBASE and on a Paradox table
// with the same five people.
class Displays : public LayoutTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The source gets its table here, but the displays stay unbound, so a test can first check
    // what they show without a source.
    Displays() {
        const std::string dir = datatest::ScratchDirectory();
        Directory = dir;
        People = datatest::TableOn(dir, datatest::MakePeople(dir, GetParam()));
        People->Open();
        Source = new fw::TDataSource(Form);
        Source->SetDataSet(People);
        State = Place<TxkDBState>("State", fw::Rect(0, 0, 100, 25));
        RecPos = Place<TxkDBRecordPos>("RecPos", fw::Rect(0, 30, 100, 55));
        Status = Place<TxkDBStatusPanel>("Status", fw::Rect(0, 0, 300, 29));
    }
    ~Displays() override {
        // The displays are freed before the table they may still show. Source is left alone here
        // because the form owns it and one test has already freed it. The casts give the list a
        // single element type.
        for (TxkCustomPanel* display :
             {static_cast<TxkCustomPanel*>(State), static_cast<TxkCustomPanel*>(RecPos),
              static_cast<TxkCustomPanel*>(Status)})
            display->Free();
        People->Free();
    }
    void BindAll(fw::TDataSource* Value) {
        State->SetDataSource(Value);
        RecPos->SetDataSource(Value);
        Status->SetDataSource(Value);
    }

    std::string Directory;
    fw::TTable* People;
    fw::TDataSource* Source;
    TxkDBState* State;
    TxkDBRecordPos* RecPos;
    TxkDBStatusPanel* Status;
};

TEST_P(Displays, StateShowsTheDatasetStateAndTellsOfChanges) {
    int changes = 0;
    // The handler is set before the binding, so the change from Inactive to Browse is counted too.
    State->OnChange = [&](fw::TObject*) { ++changes; };
    EXPECT_EQ(State->Caption(), "Inactive"); // no data source
    State->SetDataSource(Source);
    EXPECT_EQ(State->Caption(), "Browse");
    People->Edit();
    EXPECT_EQ(State->Caption(), "Edit");
    People->Cancel();
    People->Insert();
    EXPECT_EQ(State->Caption(), "Insert");
    People->Cancel();
    People->Next(); // a move changes nothing shown
    People->Close();
    EXPECT_EQ(State->Caption(), "Inactive");
    // The six are binding, Edit, Cancel, Insert, Cancel and Close. Next adds none because the
    // state stays Browse.
    EXPECT_EQ(changes, 6);
}

TEST_P(Displays, StateStringsReplaceTheNamesAndMissingLinesKeepTheBuiltInOnes) {
    State->SetDataSource(Source);
    fw::TStringList strings;
    // A line's place in the list matches the state: first inactive, then browse, then edit. Insert
    // would be the fourth.
    for (const char* line : {"Closed", "Looking", "Editing"}) strings.Add(line);
    State->SetStateStrings(&strings);
    EXPECT_EQ(State->Caption(), "Looking");
    People->Edit();
    EXPECT_EQ(State->Caption(), "Editing");
    People->Cancel();
    People->Insert(); // no fourth line
    EXPECT_EQ(State->Caption(), "Insert");
    People->Cancel();
    // A null list brings the built-in names back at once, without a change of state.
    State->SetStateStrings(nullptr);
    EXPECT_EQ(State->Caption(), "Browse");
}

TEST_P(Displays, PositionShowsNumberAndCountOnEveryMove) {
    int changes = 0;
    RecPos->OnChange = [&](fw::TObject*) { ++changes; };
    EXPECT_EQ(RecPos->Caption(), "0 / 0"); // no data source
    RecPos->SetDataSource(Source);
    EXPECT_EQ(RecPos->Caption(), "1 / 5");
    People->Next();
    EXPECT_EQ(RecPos->Caption(), "2 / 5");
    People->Last();
    EXPECT_EQ(RecPos->Caption(), "5 / 5");
    RecPos->SetSeparator('|');
    EXPECT_EQ(RecPos->Caption(), "5 | 5");
    RecPos->SetShowRecCount(false);
    EXPECT_EQ(RecPos->Caption(), "5");
    RecPos->SetShowRecCount(true);
    // Deleting the fifth and last record leaves the fourth as the current one.
    People->Delete();
    // A dBASE table's count keeps its deleted records until a pack.
    EXPECT_EQ(RecPos->Caption(), std::string(GetParam()) == ".dbf" ? "4 | 5" : "4 | 4");
    People->Close();
    // The separator chosen earlier also applies to the text of a closed table.
    EXPECT_EQ(RecPos->Caption(), "0 | 0");
    // The eight are binding, Next, Last, the separator, hiding and showing the count, Delete and
    // Close. Changes to the format count like moves, since they alter the text.
    EXPECT_EQ(changes, 8);
}

TEST_P(Displays, PositionOnAnEmptyTableIsNought) {
    RecPos->SetDataSource(Source);
    // The table is closed for emptying and opened again, so the display sees it active but without
    // records.
    People->Close();
    People->EmptyTable();
    People->Open();
    // An open table with no current record must not show 1 as its number.
    EXPECT_EQ(RecPos->Caption(), "0 / 0");
    RecPos->SetShowRecCount(false);
    EXPECT_EQ(RecPos->Caption(), "0");
}

TEST_P(Displays, StatusPanelShowsTheTableBetweenStateAndPosition) {
    Status->SetDataSource(Source);
    // By default just the name appears, without path or extension.
    EXPECT_EQ(Status->GetCaption(), "people");
    EXPECT_EQ(Status->xkState()->Caption(), "Browse");
    EXPECT_EQ(Status->xkRecPos()->Caption(), "1 / 5");
    Status->SetShowTableExt(true);
    EXPECT_EQ(Status->GetCaption(), std::string("people") + GetParam());
    Status->SetShowTablePath(true);
    EXPECT_EQ(Status->GetCaption(), Directory + "/people" + GetParam());
    Status->SetShowTableName(false);
    // The extension flag is still set but has no effect once the name is hidden, and the path ends
    // without a slash.
    EXPECT_EQ(Status->GetCaption(), Directory);
    // The inner displays sit at the two ends.
    EXPECT_EQ(Status->xkState()->Align(), fw::alLeft);
    EXPECT_EQ(Status->xkRecPos()->Align(), fw::alRight);
    // The right edge stops 2 pixels short of the client width, so the position display does not
    // cover the panel's border.
    EXPECT_EQ(Status->xkRecPos()->Left() + Status->xkRecPos()->Width(), Status->ClientWidth() - 2);
    Status->SetSeparator('-');
    // The panel passes its separator on to the position display inside it.
    EXPECT_EQ(Status->xkRecPos()->Caption(), "1 - 5");
}

TEST_P(Displays, StatusPanelWithAnEmptyStateListShowsTheDefaultText) {
    Status->SetDataSource(Source);
    fw::TStringList none;
    // An empty list is not the same as null: it is a list in which no state has a line, so each
    // lookup falls back to the built-in name.
    Status->SetStateStrings(&none);
    EXPECT_EQ(Status->xkState()->Caption(), "Browse");
    People->Edit();
    EXPECT_EQ(Status->xkState()->Caption(), "Edit");
}

TEST_P(Displays, AQueryShowsItsStateAndPositionButNoTableName) {
    auto* query = new fw::TQuery(nullptr);
    query->SetDatabaseName(Directory);
    query->SQL()->Add(std::string("SELECT * FROM \"people") + GetParam() + "\" ORDER BY NAME");
    auto* source = new fw::TDataSource(Form);
    source->SetDataSet(query);
    // The old caption shows that binding to a query clears the text and does not merely leave it
    // unset.
    Status->SetCaption("old");
    BindAll(source);
    query->Open();
    EXPECT_EQ(Status->GetCaption(), "");
    EXPECT_EQ(State->Caption(), "Browse");
    // Just the part from the slash on is compared, so the test requires the count of 5 but leaves
    // the record number open.
    EXPECT_EQ(RecPos->Caption().substr(RecPos->Caption().find('/')), "/ 5");
    // The displays let go of the source before its query is freed.
    BindAll(nullptr);
    query->Free();
}

TEST_P(Displays, DisplaysLetGoOfARemovedDataSource) {
    BindAll(Source);
    // The displays are still bound at this point. They have to drop their pointers when the source
    // goes, or the fixture's destructor would free displays that refer to a deleted object.
    Source->Free();
    EXPECT_EQ(State->DataSource(), nullptr);
    EXPECT_EQ(RecPos->DataSource(), nullptr);
    EXPECT_EQ(Status->DataSource(), nullptr);
    EXPECT_EQ(State->Caption(), "Inactive");
}

// Test names may not contain a dot, so the extension itself cannot serve as the suffix.
INSTANTIATE_TEST_SUITE_P(Kinds, Displays, ::testing::Values(".dbf", ".db"), [](const auto& Info) {
    return std::string(Info.param) == ".dbf" ? "dBASE" : "Paradox";
});

// The flags stand in the order in which TableCaption takes them after the full path.
struct TCaptionCase {
    const char* Full;
    bool Path, Name, Ext;
    const char* Shown;
};

TEST(StatusPanelCaption, FollowsThePathNameAndExtensionFlags) {
    const TCaptionCase cases[] = {
        {"/data/CUSTOMER.DB", false, true, false, "CUSTOMER"},
        {"/data/CUSTOMER.DB", true, true, false, "/data/CUSTOMER"},
        {"/data/CUSTOMER.DB", true, false, false, "/data"},
        {"/data/CUSTOMER.DB", true, true, true, "/data/CUSTOMER.DB"},
        {"/data/CUSTOMER.DB", false, true, true, "CUSTOMER.DB"},
        {"/data/CUSTOMER", false, true, false, "CUSTOMER"},
        {"/data/A.DBX.DB", false, true, false, "A.DBX"}, // only the final extension goes
        {"/CUSTOMER.DB", true, false, false, "/"},       // the root stays
        {"/CUSTOMER.DB", true, true, false, "/CUSTOMER"},
        {"CUSTOMER.DB", false, false, false, ""},
    };
    // The message repeats the inputs, because the rows share one expectation and a failure would
    // not tell them apart.
    for (const TCaptionCase& c : cases)
        EXPECT_EQ(TableCaption(c.Full, c.Path, c.Name, c.Ext), c.Shown)
            << c.Full << " path " << c.Path << " name " << c.Name << " ext " << c.Ext;
}

TEST(DisplayStreaming, TheSeparatorIsAlwaysWrittenAndDefaultStateNamesNever) {
    // This test has no fixture, so it creates the driver itself, ahead of the form that needs it.
    fw::THeadlessDriver driver;
    auto* form = new fw::TForm(fw::Application());
    form->SetName("DisplayForm");
    auto* status = new TxkDBStatusPanel(form);
    status->SetName("Status");
    status->SetParent(form);
    auto* recPos = new TxkDBRecordPos(form);
    recPos->SetName("RecPos");
    recPos->SetParent(form);
    const std::string text = fw::WriteComponentToText(form);
    EXPECT_NE(text.find("Separator = '/'"), std::string::npos) << text;
    EXPECT_EQ(text.find("StateStrings"), std::string::npos) << text;
    // The panel creates its inner state display itself, so writing that as a separate object would
    // give a second one on reading.
    EXPECT_EQ(text.find("object xkState"), std::string::npos) << text;
    // The form owns both displays and frees them with itself.
    form->Free();
}

} // namespace
} // namespace vantic::test
