// Every dataset kind through the data-link contract: the checking link watches open, scrolling in
// both directions past the ends, window changes, editing, inserting and closing.
#include "tests/framework/data/fixture.h"
#include "tests/framework/data/link_checker.h"

#include "framework/core/settings.h"
#include "plugins/jnv/jnv_table.h"

#include <functional>
#include <memory>

using namespace fw;
using namespace datatest;

namespace {

// Puts seven dataset kinds through the same checks and compares what data links hear with fixed
// event lists. An entry of the table below builds a closed dataset in a scratch directory; the
// fixture hangs it on a source with two checking links, of three rows and one, before a test opens
// it. Tests then drive the dataset and drain the log with Take(), so a call also discards the
// earlier events. The expectations rest on five records, whatever the kind, and TearDown demands
// that neither link counted a failure.
struct TKind {
    const char* Name;
    std::function<TDBDataSet*(const std::string& Directory)> Make;
    bool Modifiable;
};

TTable* PeopleTable(const std::string& Directory, const char* Extension) {
    auto* Table = TableOn(Directory, MakePeople(Directory, Extension));
    return Table;
}

const TKind Kinds[] = {
    {"dBASE", [](const std::string& D) { return PeopleTable(D, ".dbf"); }, true},
    {"Paradox", [](const std::string& D) { return PeopleTable(D, ".db"); }, true},
    {"CachedUpdates",
     [](const std::string& D) {
         // Held changes are browsed through the dataset's own view of the records.
         TTable* Table = PeopleTable(D, ".db");
         Table->SetCachedUpdates(true);
         return static_cast<TDBDataSet*>(Table);
     },
     true},
    {"Query",
     [](const std::string& D) {
         // The returned table name is dropped, since the SQL below spells out people.dbf itself;
         // the file written here must bear that name.
         MakePeople(D, ".dbf");
         auto* Query = new TQuery(nullptr);
         Query->SetDatabaseName(D);
         // The condition has to let five records through, because the shared tests count five
         // names.
         Query->SQL()->Add("SELECT * FROM \"people.dbf\" WHERE AMOUNT > 0 ORDER BY NAME");
         return static_cast<TDBDataSet*>(Query);
     },
     false},
    {"RangedDetail",
     [](const std::string& D) {
         // The five members of the master's first team, through the detail's index range.
         auto* Detail = TableOn(D, MakeMembers(D, ".dbf"));
         // Detail owns the master and the source, so freeing the detail in TearDown frees them
         // too.
         auto* Master = new TTable(Detail);
         Master->SetDatabaseName(D);
         Master->SetTableName(MakeTeams(D));
         auto* Source = new TDataSource(Detail);
         Source->SetDataSet(Master);
         Detail->SetIndexName("BYTEAM");
         Detail->SetMasterFields("TEAM");
         Detail->SetMasterSource(Source);
         // The master is opened here because the tests open the detail alone; its current TEAM
         // value then limits the detail.
         Master->Open();
         return static_cast<TDBDataSet*>(Detail);
     },
     true},
    {"WorkArea",
     [](const std::string& D) {
         // A table of the work-area engine, which the dataset loads from the plugin directory.
         SetPluginDirectory(VANTIC_PLUGIN_DIR);
         auto* Table = new jnv::TJnvTable(nullptr);
         Table->SetDatabaseName(D);
         Table->SetTableName(MakePeople(D, ".dbf"));
         return static_cast<TDBDataSet*>(Table);
     },
     true},
    {"LiveQuery",
     [](const std::string& D) {
         MakePeople(D, ".db");
         auto* Query = new TQuery(nullptr);
         Query->SetDatabaseName(D);
         // The live request is what makes this query editable, where the plain query above refuses
         // Edit().
         Query->SetRequestLive(true);
         Query->SQL()->Add("SELECT * FROM \"people.db\" ORDER BY NAME");
         return static_cast<TDBDataSet*>(Query);
     },
     true},
};

class Contract : public testing::TestWithParam<TKind> {
protected:
    // Links are attached while the dataset is still closed, so that opening it reaches them as an
    // event.
    void SetUp() override {
        Set = GetParam().Make(ScratchDirectory());
        Source = new TDataSource(nullptr);
        Source->SetDataSet(Set);
        Grid = std::make_unique<TCheckingLink>(Source, 3);
        Edit = std::make_unique<TCheckingLink>(Source, 1);
    }
    void TearDown() override {
        EXPECT_EQ(Grid->Failures() + Edit->Failures(), 0);
        // Links go first, then the source they are attached to, then the dataset the source points
        // at.
        Grid.reset();
        Edit.reset();
        Source->Free();
        Set->Free();
    }

    TDBDataSet* Set = nullptr;
    TDataSource* Source = nullptr;
    std::unique_ptr<TCheckingLink> Grid, Edit;
};

} // namespace

TEST_P(Contract, OpenScrollAndClose) {
    Set->Open();
    EXPECT_EQ(Grid->Take(), (std::vector<std::string>{"Active"}));
    EXPECT_EQ(Set->BufferCount(), 3);
    EXPECT_EQ(Grid->RecordCount(), 3);
    EXPECT_TRUE(Set->Bof());

    std::vector<std::string> Names;
    // Eof turns true when Next() fails to move, not on reaching the last record: five records take
    // five calls, and the fifth stays put.
    while (!Set->Eof()) {
        Names.push_back(Set->FieldByName("NAME")->AsString());
        Set->Next();
    }
    EXPECT_EQ(Names.size(), 5u);
    // Moving inside the window scrolls by 0; at its edge the window follows the record.
    std::vector<std::string> Log = Grid->Take();
    EXPECT_EQ(Log[0], "CheckBrowse");
    EXPECT_EQ(Log[1], "Scrolled(0)");
    EXPECT_NE(std::find(Log.begin(), Log.end(), "Scrolled(1)"), Log.end());
    // The window now holds records 3 to 5, with the current one on its bottom row, 2.
    EXPECT_EQ(Grid->ActiveRecord(), 2);

    // MoveBy() returns the distance covered: from record 5 there are four records above, so -10
    // gives -4.
    EXPECT_EQ(Set->MoveBy(-10), -4);
    EXPECT_TRUE(Set->Bof());
    EXPECT_EQ(Set->FieldByName("NAME")->AsString(), Names.front());
    EXPECT_EQ(Set->MoveBy(-1), 0);
    Set->Last();
    EXPECT_TRUE(Set->Eof());
    EXPECT_EQ(Set->FieldByName("NAME")->AsString(), Names.back());
    EXPECT_EQ(Grid->ActiveRecord(), 2);
    EXPECT_EQ(Set->MoveBy(3), 0);
    Set->First();
    EXPECT_EQ(Set->FieldByName("NAME")->AsString(), Names.front());

    Grid->Take();
    Set->Close();
    EXPECT_EQ(Grid->Take(), (std::vector<std::string>{"Active"}));
    EXPECT_EQ(Grid->RecordCount(), 0);
}

TEST_P(Contract, WindowFollowsTheLargestLink) {
    Set->Open();
    Set->Next();
    Set->Next();
    Set->Next();
    std::string Current = Set->FieldByName("NAME")->AsString();
    // The window holds records 2 to 4 here. Growing to five rows has to fetch record 5 below and
    // record 1 above without leaving record 4.
    TCheckingLink Wide(Source, 5);
    EXPECT_EQ(Set->BufferCount(), 5);
    EXPECT_EQ(Wide.RecordCount(), 5);
    EXPECT_EQ(Set->FieldByName("NAME")->AsString(), Current);
    Wide.SetBufferCount(2);
    // Wide now asks for two rows, so the three of Grid are the largest demand again.
    EXPECT_EQ(Set->BufferCount(), 3);
    EXPECT_EQ(Set->FieldByName("NAME")->AsString(), Current);
    EXPECT_EQ(Wide.Failures(), 0);
}

TEST_P(Contract, EditingAndInserting) {
    Set->Open();
    Grid->Take();
    if (!GetParam().Modifiable) {
        EXPECT_FALSE(Set->CanModify());
        EXPECT_THROW(Set->Edit(), EDatabaseError);
        EXPECT_EQ(Set->State(), dsBrowse);
        return;
    }
    Set->Edit();
    EXPECT_EQ(Grid->Take(), (std::vector<std::string>{"CheckBrowse", "Editing", "Record"}));
    Set->FieldByName("NAME")->SetAsString("Zed");
    EXPECT_EQ(Grid->Take(), (std::vector<std::string>{"Record(NAME)"}));
    Set->Post();
    std::vector<std::string> Log = Grid->Take();
    // UpdateData precedes the post so that controls can hand over pending input; the state change
    // and the refreshed records follow.
    EXPECT_EQ(Log, (std::vector<std::string>{"UpdateData", "CheckBrowse", "Editing", "Changed"}));

    Set->Insert();
    EXPECT_EQ(Grid->Take(), (std::vector<std::string>{"CheckBrowse", "Editing", "Changed"}));
    EXPECT_EQ(Set->State(), dsInsert);
    Set->Cancel();
    EXPECT_EQ(Grid->Take(), (std::vector<std::string>{"CheckBrowse", "Editing", "Changed"}));
    EXPECT_EQ(Set->State(), dsBrowse);
    EXPECT_EQ(Set->RecordCount(), 5);
}

TEST_P(Contract, DisableControlsHoldsNotificationsUntilEnabled) {
    Set->Open();
    Grid->Take();
    Set->DisableControls();
    Set->Next();
    Set->Last();
    Set->First();
    EXPECT_TRUE(Grid->Take().empty());
    Set->EnableControls();
    EXPECT_EQ(Grid->Take(), (std::vector<std::string>{"Changed"}));
}

TEST_P(Contract, ReplacingTheSourceDetachesThenAttaches) {
    Set->Open();
    Grid->Take();
    auto* Other = new TDataSource(nullptr);
    Other->SetDataSet(Set);
    Grid->SetDataSource(Other);
    // One Active comes from leaving the old source, the other from joining the new one.
    EXPECT_EQ(Grid->Take(), (std::vector<std::string>{"Active", "Active"}));
    // A freed source detaches its links: they go inactive and hold no pointer to it.
    Other->Free();
    EXPECT_EQ(Grid->Take(), (std::vector<std::string>{"Active"}));
    EXPECT_EQ(Grid->DataSource(), nullptr);
    EXPECT_EQ(Grid->DataSet(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Contract, testing::ValuesIn(Kinds),
                         [](const testing::TestParamInfo<TKind>& Info) {
                             // GoogleTest accepts letters, digits and underscores in this suffix
                             // and needs it unique, which binds the names in Kinds.
                             return std::string(Info.param.Name);
                         });
