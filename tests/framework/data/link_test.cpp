// Data sources and field links: state, AutoEdit and Enabled, what Edit answers, the order of the
// editing and data notifications, when Modified is cleared, UpdateRecord, and detaching.
#include "tests/framework/data/fixture.h"
#include "tests/framework/data/link_checker.h"

using namespace fw;
using namespace datatest;

namespace {

// Fixture with one field link on NAME, connected through a data source to a table that is still
// closed, so a test can watch the table open. The handlers append a word to Log for each
// notification, which lets tests compare the order of events as a list.
class FieldLinks : public testing::Test {
protected:
    void SetUp() override {
        Directory = ScratchDirectory();
        Table = TableOn(Directory, MakePeople(Directory, ".dbf"));
        Source = new TDataSource(nullptr);
        Source->SetDataSet(Table);
        Link = std::make_unique<TFieldDataLink>();
        Link->OnDataChange = [this](TObject*) { Log.push_back("data"); };
        Link->OnEditingChange = [this](TObject*) { Log.push_back("editing"); };
        Link->OnActiveChange = [this](TObject*) { Log.push_back("active"); };
        // Plays the part of an edit control: asked for its contents, it writes Pending, the text
        // "typed" so far, into the field.
        Link->OnUpdateData = [this](TObject*) {
            Log.push_back("update");
            Link->Field()->SetAsString(Pending);
        };
        Link->SetFieldName("NAME");
        Link->SetDataSource(Source);
    }
    void TearDown() override {
        // Goes from the dependent object to the one it depends on: link, source, table. Resetting
        // the link here also means its handlers cannot run after Log is gone, since Log is
        // declared later and would be destroyed first.
        Link.reset();
        Source->Free();
        Table->Free();
    }
    // Empties the log as it returns it, so the next check sees just what happened since.
    std::vector<std::string> TakeLog() { return std::exchange(Log, {}); }

    std::string Directory;
    TTable* Table = nullptr;
    TDataSource* Source = nullptr;
    std::unique_ptr<TFieldDataLink> Link;
    std::vector<std::string> Log;
    String Pending;
};

} // namespace

TEST_F(FieldLinks, FieldResolvesOnlyWhileActive) {
    EXPECT_EQ(Link->Field(), nullptr);
    EXPECT_EQ(Source->State(), dsInactive);
    Table->Open();
    EXPECT_EQ(Source->State(), dsBrowse);
    // ASSERT stops the test here, because the next line dereferences the field.
    ASSERT_NE(Link->Field(), nullptr);
    EXPECT_EQ(Link->Field()->FieldName(), "NAME");
    // The exact list also shows that connecting the link to a closed table in SetUp notified
    // nothing.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"data", "active"}));
    // An unknown field name raises no error; the link simply has no field.
    Link->SetFieldName("NOSUCH");
    EXPECT_EQ(Link->Field(), nullptr);
    Table->Close();
    EXPECT_EQ(Link->Field(), nullptr);
}

TEST_F(FieldLinks, EditAnswersAndNotifiesEditingThenData) {
    Table->Open();
    TakeLog();
    EXPECT_TRUE(Link->Edit());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"editing", "data"}));
    EXPECT_TRUE(Link->Editing());
    EXPECT_TRUE(Link->Edit()); // already editing: nothing new
    EXPECT_TRUE(TakeLog().empty());
    Table->Cancel();
    Source->SetAutoEdit(false);
    TakeLog();
    EXPECT_FALSE(Link->Edit());
    // AutoEdit is turned on again so that ReadOnly alone can be the reason for the next refusal.
    Source->SetAutoEdit(true);
    Link->SetReadOnly(true);
    EXPECT_FALSE(Link->Edit());
    EXPECT_EQ(Table->State(), dsBrowse);
}

TEST_F(FieldLinks, ModifiedIsClearedRightAfterDataChange) {
    Table->Open();
    // A write made from inside OnDataChange (a control loading its text) does not stay modified,
    // and marking the link modified there is undone as the handler returns.
    Link->OnDataChange = [this](TObject*) { Link->SetModified(); };
    Link->Reset();
    EXPECT_FALSE(Link->Modified());
    // Without a handler, the second Reset shows that the link clears Modified itself, whether or
    // not anyone listens.
    Link->OnDataChange = nullptr;
    Link->Edit();
    Link->SetModified();
    EXPECT_TRUE(Link->Modified());
    Link->Reset();
    EXPECT_FALSE(Link->Modified());
}

TEST_F(FieldLinks, UpdateRecordWritesOnlyWhenModified) {
    Table->Open();
    Link->Edit();
    TakeLog();
    // The link is editing but not modified, so it is not asked to write and Pending stays out of
    // the field.
    Table->UpdateRecord();
    EXPECT_TRUE(TakeLog().empty());
    Pending = "Typed";
    Link->SetModified();
    Table->Post(); // asks the links for their edits first
    // Just the first entry is checked: the control's text must reach the field before the record
    // is posted, whatever notifications follow.
    EXPECT_EQ(TakeLog().front(), "update");
    EXPECT_EQ(Link->Field()->AsString(), "Typed");
    // Reopening reads the record from the table again, which proves that the text was stored and
    // not merely left in the buffer. The table opens on its first record, the one edited.
    Table->Close();
    Table->Open();
    EXPECT_EQ(Table->FieldByName("NAME")->AsString(), "Typed");
}

TEST_F(FieldLinks, RecordChangesReachOnlyTheirField) {
    Table->Open();
    Table->Edit();
    TakeLog();
    // AMOUNT is not this link's field, so changing it leaves the log empty.
    Table->FieldByName("AMOUNT")->SetAsFloat(1);
    EXPECT_TRUE(TakeLog().empty());
    Table->FieldByName("NAME")->SetAsString("Other");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"data"}));
    Table->Next(); // posts (editing off, records re-read), then scrolls
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"editing", "data", "data"}));
}

TEST_F(FieldLinks, FocusControlReachesTheLinksOfTheField) {
    Table->Open();
    // A plain data link beside the fixture's field link, on the same source. Take then discards
    // what attaching it reported.
    TCheckingLink Grid(Source, 1);
    Grid.Take();
    Table->FieldByName("AMOUNT")->FocusControl();
    EXPECT_EQ(Grid.Take(), (std::vector<std::string>{"Focus(AMOUNT)"}));
    // A field link whose control cannot take the focus passes the request on.
    Table->FieldByName("NAME")->FocusControl();
    EXPECT_EQ(Grid.Take(), (std::vector<std::string>{"Focus(NAME)"}));
}

TEST(DataSources, DisabledSourceIsInactiveAndFreedSourceDetachesItsLinks) {
    std::string Directory = ScratchDirectory();
    TOwned<TTable> Table(TableOn(Directory, MakePeople(Directory, ".db")));
    Table->Open();
    auto* Source = new TDataSource(nullptr);
    std::vector<TDataSetState> States;
    // Set before the dataset is attached, so the change from no dataset to an open one is the
    // first state recorded.
    Source->OnStateChange = [&](TObject*) { States.push_back(Source->State()); };
    Source->SetDataSet(Table.get());
    TFieldDataLink Link;
    Link.SetFieldName("NAME");
    Link.SetDataSource(Source);
    EXPECT_TRUE(Link.Active());
    // Disabling the source makes it and its link inactive although the table itself stays open.
    Source->SetEnabled(false);
    EXPECT_FALSE(Link.Active());
    EXPECT_EQ(Source->State(), dsInactive);
    Source->SetEnabled(true);
    Table->Edit();
    // In order: attached to the open table, disabled, enabled again, and the table put into edit
    // state.
    EXPECT_EQ(States, (std::vector<TDataSetState>{dsBrowse, dsInactive, dsBrowse, dsEdit}));
    Table->Cancel();
    // The link outlives its source here, so freeing the source must leave it without a pointer to
    // the freed object.
    Source->Free();
    EXPECT_EQ(Link.DataSource(), nullptr);
    EXPECT_FALSE(Link.Active());
    EXPECT_EQ(Link.Field(), nullptr);
    {
        // A link's destructor detaches it: the dataset's window shrinks back.
        auto* Other = new TDataSource(nullptr);
        Other->SetDataSet(Table.get());
        {
            TDataLink Wide;
            // The dataset buffers as many rows as the most demanding link asks for: 7 while this
            // link is attached, then 1 again.
            Wide.SetBufferCount(7);
            Wide.SetDataSource(Other);
            EXPECT_EQ(Table->BufferCount(), 7);
        }
        EXPECT_EQ(Other->LinkCount(), 0);
        EXPECT_EQ(Table->BufferCount(), 1);
        Other->Free();
    }
}

TEST_F(FieldLinks, ASourceGivenAnotherOpenDatasetMovesItsLinksToIt) {
    Table->Open();
    TOwned<TTable> Other(TableOn(Directory, "people.dbf"));
    Other->Open();
    // Both tables show the same file, so their positions must differ for the check to mean
    // anything: Table stands on Carol, the first person stored, and Other moves to Dave, the last.
    Other->Last();
    TakeLog();
    Source->SetDataSet(Other.get());
    ASSERT_NE(Link->Field(), nullptr);
    EXPECT_EQ(Link->Field()->DataSet(), Other.get());
    EXPECT_EQ(Link->Field()->AsString(), Other->FieldByName("NAME")->AsString());
    const auto Log = TakeLog();
    // Looks for "active" anywhere in the log; the order of the other notifications is left open.
    EXPECT_NE(std::find(Log.begin(), Log.end(), "active"), Log.end());
}
