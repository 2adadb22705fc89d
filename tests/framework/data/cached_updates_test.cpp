// Cached updates on both table kinds: changes held until applied, shown while held, applied,
// cancelled and reverted, the actions of an update error, and several datasets in one transaction.
#include "tests/framework/data/fixture.h"
#include "tests/framework/data/link_checker.h"

#include <functional>

using namespace fw;
using namespace datatest;

namespace {

// Runs its tests once per file extension, which picks the table kind. Table is the dataset under
// test and holds its changes, while Stored looks at the file through a separate table, so the two
// views can be compared at any moment.
class Cached : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        Directory = ScratchDirectory();
        File = MakePeople(Directory, GetParam());
        Table = TableOn(Directory, File);
        // Caching is switched on before opening, so no edit in these tests can go straight to the
        // file.
        Table->SetCachedUpdates(true);
        Table->Open();
    }
    void TearDown() override { Table->Free(); }

    // The names as a second, uncached table reads them from the file.
    std::vector<String> Stored() const {
        // A new table per call reads the current file content rather than records buffered
        // earlier, and is released on return.
        TOwned<TTable> Plain(TableOn(Directory, File));
        Plain->Open();
        return Names(Plain.get());
    }
    static std::vector<String> Names(TTable* T) {
        std::vector<String> List;
        // Leaves the cursor of T at the end, so callers that need a particular record must move
        // there again.
        for (T->First(); !T->Eof(); T->Next()) List.push_back(T->FieldByName("NAME")->AsString());
        return List;
    }
    // Changes the current record, so the caller positions the table first. With caching on, Post
    // holds the change instead of writing it.
    void Rename(const String& To) {
        Table->Edit();
        Table->FieldByName("NAME")->SetAsString(To);
        Table->Post();
    }

    std::string Directory, File;
    TTable* Table = nullptr;
};

} // namespace

TEST_P(Cached, ChangesAreHeldAndShownUntilApplied) {
    // Taken before the first edit as the baseline for both the old values and the untouched file.
    const std::vector<String> Before = Stored();
    // The field object stays valid while the table moves and reads whichever record is current.
    TField* NameField = Table->FieldByName("NAME");
    Table->First();
    Rename("Changed");
    EXPECT_EQ(Table->UpdateStatus(), usModified);
    EXPECT_EQ(NameField->OldValue().Get<std::string>(), Before[0]);
    EXPECT_EQ(NameField->NewValue().Get<std::string>(), "Changed");
    Table->Next();
    EXPECT_EQ(Table->UpdateStatus(), usUnmodified);
    // The cursor is on the second record, so it is Before[1] that disappears from the list below.
    Table->Delete();
    Table->Append();
    Table->FieldByName("ID")->SetAsInteger(9);
    NameField->SetAsString("Ivan");
    Table->FieldByName("NOTES")->SetAsString("Held memo");
    Table->Post();
    EXPECT_EQ(Table->UpdateStatus(), usInserted);
    EXPECT_EQ(Table->FieldByName("NOTES")->AsString(), "Held memo");
    EXPECT_TRUE(Table->UpdatesPending());

    // The file is untouched; browsing shows the held records: no deleted one, the insert last.
    EXPECT_EQ(Stored(), Before);
    // Five records less one deleted plus one inserted make five again, which is also what
    // RecordCount has to say.
    std::vector<String> Shown = {"Changed", Before[2], Before[3], Before[4], "Ivan"};
    EXPECT_EQ(Names(Table), Shown);
    EXPECT_EQ(Table->RecordCount(), 5);
    // Narrowing the view to deleted records brings back the one that normal browsing hides, still
    // with its old name.
    Table->SetUpdateRecordTypes({rtDeleted});
    EXPECT_EQ(Names(Table), std::vector<String>{Before[1]});
    EXPECT_EQ(Table->UpdateStatus(), usDeleted);
    // Back to the view without deleted records before the changes are applied.
    Table->SetUpdateRecordTypes({rtModified, rtInserted, rtUnmodified});

    // Applying writes the held changes; committing then drops them from the cache, leaving nothing
    // pending.
    Table->ApplyUpdates();
    Table->CommitUpdates();
    EXPECT_FALSE(Table->UpdatesPending());
    Shown = Stored();
    // Both lists are sorted because the place an inserted record takes in the file is not what
    // this test is about.
    std::sort(Shown.begin(), Shown.end());
    std::vector<String> Expected = {"Changed", Before[2], Before[3], Before[4], "Ivan"};
    std::sort(Expected.begin(), Expected.end());
    EXPECT_EQ(Shown, Expected);
    Table->Last();
    EXPECT_EQ(Table->UpdateStatus(), usUnmodified);
    // Read through an uncached table, so the memo text must have come from the file and not from
    // the held record.
    TOwned<TTable> Plain(TableOn(Directory, File));
    Plain->Open();
    EXPECT_TRUE(Plain->Locate("NAME", {engine::TValue(std::string("Ivan"))}, {}));
    EXPECT_EQ(Plain->FieldByName("NOTES")->AsString(), "Held memo");
}

TEST_P(Cached, RevertAndCancelDropHeldChangesUnwritten) {
    const std::vector<String> Before = Stored();
    Table->First();
    Rename("One");
    Table->Next();
    Rename("Two");
    // Reverts the current record alone: "Two" goes back to its stored name while "One" remains
    // held.
    Table->RevertRecord();
    EXPECT_EQ(Table->FieldByName("NAME")->AsString(), Before[1]);
    EXPECT_EQ(Table->UpdateStatus(), usUnmodified);
    Table->First();
    EXPECT_EQ(Table->FieldByName("NAME")->AsString(), "One");
    // Adds a held insert beside the held rename, so that CancelUpdates has both kinds to drop.
    Table->Insert();
    Table->FieldByName("ID")->SetAsInteger(9);
    Table->Post();
    Table->CancelUpdates();
    EXPECT_FALSE(Table->UpdatesPending());
    EXPECT_EQ(Names(Table), Before);
    EXPECT_EQ(Stored(), Before);
}

TEST_P(Cached, AnUpdateErrorDoesWhatTheHandlerReturns) {
    struct Case {
        TUpdateAction Action;
        bool Raises;
        bool FirstWritten, SecondWritten, StillPending;
    } const Cases[] = {
        {uaFail, true, false, false, true},     {uaAbort, false, false, false, true},
        {uaSkip, false, false, true, true},     {uaRetry, false, true, true, false},
        {uaApplied, false, false, true, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(GetEnumName(C.Action));
        // Starts the case with an empty cache, whatever an earlier one left held.
        Table->CancelUpdates();
        const std::vector<String> Before = Stored();
        Table->First();
        Rename("First2");
        Table->Next();
        Rename("Second2");
        // Another cursor holds the first record locked, so writing it fails.
        TOwned<TTable> Other(TableOn(Directory, File));
        Other->Open();
        // A newly opened table stands on its first record, and Edit takes the lock that lasts
        // until Cancel.
        Other->Edit();
        int Errors = 0;
        Table->OnUpdateError = [&](TDataSet*, EDatabaseError&, TUpdateKind Kind, TUpdateAction& Action) {
            EXPECT_EQ(Kind, ukModify);
            // During the callback the table stands on the record that failed, so its current and
            // old values can be read.
            EXPECT_EQ(Table->FieldByName("NAME")->AsString(), "First2");
            EXPECT_EQ(Table->FieldByName("NAME")->OldValue().Get<std::string>(), Before[0]);
            // Frees the lock before asking for the retry, so the second attempt can succeed.
            if (++Errors == 1 && C.Action == uaRetry) Other->Cancel();
            // Any further error answers uaFail, which keeps a retry from going round for ever.
            Action = Errors > 1 ? uaFail : C.Action;
        };
        if (C.Raises)
            EXPECT_THROW(Table->ApplyUpdates(), EDBEngineError);
        else
            EXPECT_NO_THROW(Table->ApplyUpdates());
        Other->Cancel();
        // Committing clears what was applied; a skipped or failed change must still be pending
        // afterwards.
        Table->CommitUpdates();
        EXPECT_EQ(Table->UpdatesPending(), C.StillPending);
        std::vector<String> Now = Stored();
        EXPECT_EQ(Now[0], C.FirstWritten ? "First2" : Before[0]);
        EXPECT_EQ(Now[1], C.SecondWritten ? "Second2" : Before[1]);
        // The handler refers to Errors, Other and Before, which end with this pass of the loop, so
        // it must not outlive them.
        Table->OnUpdateError = nullptr;
        Table->CancelUpdates();
        Other->Close();
        // Put the file back for the next case.
        TOwned<TTable> Restore(TableOn(Directory, File));
        Restore->Open();
        // Only the first two records are renamed in a case, so two are enough to restore.
        for (int I = 0; I < 2; ++I) {
            Restore->Edit();
            Restore->FieldByName("NAME")->SetAsString(Before[static_cast<std::size_t>(I)]);
            Restore->Post();
            Restore->Next();
        }
    }
}

TEST_P(Cached, OnUpdateRecordAppliesInItsOwnWay) {
    Table->First();
    Rename("Held");
    std::vector<TUpdateKind> Kinds;
    // The handler takes the place of the table's own write. Answering uaApplied marks the change
    // as done, which is why nothing is pending although the file keeps its old name.
    Table->OnUpdateRecord = [&](TDataSet*, TUpdateKind Kind, TUpdateAction& Action) {
        Kinds.push_back(Kind);
        EXPECT_EQ(Table->FieldByName("NAME")->NewValue().Get<std::string>(), "Held");
        Action = uaApplied; // written elsewhere, by the handler's own means
    };
    const std::vector<String> Before = Stored();
    Table->ApplyUpdates();
    EXPECT_EQ(Kinds, std::vector<TUpdateKind>{ukModify});
    EXPECT_FALSE(Table->UpdatesPending());
    EXPECT_EQ(Stored(), Before);

    // A handler that leaves the action at uaFail fails the update.
    Table->CommitUpdates();
    Rename("Again");
    // Returns without touching Action, and the change has to remain held after the resulting
    // error.
    Table->OnUpdateRecord = [](TDataSet*, TUpdateKind, TUpdateAction&) {};
    EXPECT_THROW(Table->ApplyUpdates(), EDatabaseError);
    EXPECT_TRUE(Table->UpdatesPending());
}

TEST_P(Cached, ADatabaseAppliesSeveralDataSetsInOneTransaction) {
    TOwned<TDatabase> Database(new TDatabase(nullptr));
    Database->SetDatabaseName("Ledger");
    Database->Params()->Add("PATH=" + Directory);
    Database->SetTransIsolation(tiDirtyRead);
    // The table is closed while it moves to the named database and then opened again, so that it
    // takes part in that database's transactions.
    Table->Close();
    Table->SetDatabaseName("Ledger");
    Table->Open();
    TOwned<TTable> Teams(TableOn(Directory, MakeTeams(Directory)));
    Teams->SetDatabaseName("Ledger");
    Teams->SetCachedUpdates(true);
    Teams->Open();
    const std::vector<String> Before = Stored();
    Table->First();
    Rename("Together");
    Teams->Edit();
    Teams->FieldByName("TITLE")->SetAsString("Crimson");
    Teams->Post();

    // The second fails while the first is applied: both are rolled back and stay held.
    TOwned<TTable> Other(TableOn(Directory, "teams.dbf"));
    Other->Open();
    Other->Edit();
    EXPECT_THROW(Database->ApplyUpdates({Table, Teams.get()}), EDBEngineError);
    Other->Cancel();
    // The failed call must not leave its transaction open, or the next ApplyUpdates would find one
    // already running.
    EXPECT_FALSE(Database->InTransaction());
    EXPECT_EQ(Stored(), Before);
    EXPECT_TRUE(Table->UpdatesPending());
    EXPECT_TRUE(Teams->UpdatesPending());

    // With the lock released the same call succeeds, which shows that the held changes came
    // through the rollback intact. No separate CommitUpdates is needed on the datasets.
    Database->ApplyUpdates({Table, Teams.get()});
    EXPECT_FALSE(Table->UpdatesPending());
    EXPECT_FALSE(Teams->UpdatesPending());
    EXPECT_EQ(Stored()[0], "Together");
    // Other was opened before the change, so it has to read its records again.
    Other->Refresh();
    Other->First();
    EXPECT_EQ(Other->FieldByName("TITLE")->AsString(), "Crimson");

    // This table was not attached to the Ledger database, and the call must refuse it.
    TOwned<TTable> Elsewhere(TableOn(ScratchDirectory(), "x.dbf"));
    EXPECT_THROW(Database->ApplyUpdates({Elsewhere.get()}), EDatabaseError);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Cached, testing::Values(".dbf", ".db"),
                         [](const testing::TestParamInfo<const char*>& Info) {
                             // Index 3 is 'f' in ".dbf" and the closing NUL in ".db", so the read
                             // stays inside both strings.
                             return std::string(Info.param[3] == 'f' ? "dBASE" : "Paradox");
                         });

TEST_P(Cached, AGridSeesHeldChangesWithinTheLinkContract) {
    TOwned<TDataSource> Source(new TDataSource(nullptr));
    Source->SetDataSet(Table);
    TCheckingLink Grid(Source.get(), 10);
    // Reads the rows as a grid paints them: moving the link's active record makes the fields show
    // that row, without moving the dataset. The active record is put back afterwards, since later
    // edits depend on it.
    auto Rows = [&] {
        std::vector<String> List;
        Integer Saved = Grid.ActiveRecord();
        for (Integer Row = 0; Row < Grid.RecordCount(); ++Row) {
            Grid.SetActiveRecord(Row);
            List.push_back(Table->FieldByName("NAME")->AsString());
        }
        Grid.SetActiveRecord(Saved);
        return List;
    };
    const std::vector<String> Before = Rows();
    Table->Last();
    Table->Delete();
    Table->Append();
    Table->FieldByName("ID")->SetAsInteger(9);
    Table->FieldByName("NAME")->SetAsString("Ivan");
    Table->Post();
    // The last row was deleted and the new one appended, so the expected rows are the earlier ones
    // less their last, then "Ivan".
    std::vector<String> Held(Before.begin(), Before.end() - 1);
    Held.push_back("Ivan");
    EXPECT_EQ(Rows(), Held);
    Table->CancelUpdates();
    // Cancelling has to refresh the link's rows as well, bringing the deleted one back and taking
    // the insert away.
    EXPECT_EQ(Rows(), Before);
    // The link checks the notifications it receives as they come, so this covers the whole
    // sequence above.
    EXPECT_EQ(Grid.Failures(), 0);
}
