// Local transactions over a dBASE and a Paradox table of one database: what they see inside, what
// a rollback and a commit leave, the syncs a commit costs, and a crash at every write of a commit.
#include "tests/engine/core/scratch.h"

#include "engine/io/fault.h"

using namespace engine;
using enginetest::Field;
using enginetest::ReadFile;
using enginetest::TRecord;
using enginetest::TScratchDatabase;

namespace {

// The order matches TTwoTables::Cursors, and the tests rely on index 0 being the dBASE table.
const char* const Tables[] = {"t.dbf", "t.db"};

// Sets up both tables with one stored row, "kept", and leaves them closed. A test can thus put a
// file system into the session before OpenBoth, and the setup's own writes and syncs are not
// counted by it.
struct TTwoTables {
    TScratchDatabase Db;
    hDBICur Cursors[2] = {};

    TTwoTables() {
        for (const char* Table : Tables) {
            EXPECT_EQ(
                Db.Create(Table, {Field("NAME", fldZSTRING, 12), Field("NOTE", fldBLOB, 0, 0, fldstMEMO)}),
                0);
            hDBICur Cursor = Db.Open(Table);
            Insert(Cursor, "kept");
            DbiCloseCursor(Cursor);
        }
    }
    // Runs before the Db member is destroyed, so the cursors are closed while their database is
    // still open.
    ~TTwoTables() { Close(); }
    void OpenBoth() {
        for (int I = 0; I < 2; ++I) Cursors[I] = Db.Open(Tables[I]);
    }
    void Close() {
        for (hDBICur& Cursor : Cursors)
            if (Cursor) DbiCloseCursor(Cursor);
    }
    // Returns the result of the insert alone. The memo goes through the same path as the record,
    // so each insert exercises the table file and its memo file.
    static DBIResult Insert(hDBICur Cursor, const std::string& Name) {
        TRecord R(Cursor);
        R.Set(1, Name);
        R.PutBlob(2, "memo of " + Name);
        return DbiInsertRecord(Cursor, dbiNOLOCK, R.Data());
    }
    // Names and memos in natural order, read through a fresh open.
    std::vector<std::string> Contents(const char* Table) {
        hDBICur Cursor = Db.Open(Table, dbiOPENSHARED, dbiREADONLY);
        std::vector<std::string> Seen;
        TRecord R(Cursor);
        while (DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), nullptr) == 0)
            Seen.push_back(R.Get(1).Get<std::string>() + "/" + R.Blob(2));
        DbiCloseCursor(Cursor);
        return Seen;
    }
};

// Rows come in the order they were inserted, since neither table has a key. Before is what the
// constructor leaves, After adds the two inserts made by the tests.
const std::vector<std::string> Before = {"kept/memo of kept"};
const std::vector<std::string> After = {"kept/memo of kept", "one/memo of one", "two/memo of two"};

TEST(Transactions, RollbackRestoresEveryTableAndCommitKeepsEveryChange) {
    for (eXEnd End : {xendABORT, xendCOMMIT}) {
        TTwoTables T;
        // Taken before the cursors are opened, so the abort can be checked byte for byte and not
        // only by its rows.
        const std::vector<std::uint8_t> Dbf = ReadFile(T.Db.PathOf("t.dbf")),
                                        Px = ReadFile(T.Db.PathOf("t.db"));
        T.OpenBoth();
        hDBIXact Transaction = 0;
        ASSERT_EQ(DbiBeginTran(T.Db.Db, xilDIRTYREAD, Transaction), 0);
        for (hDBICur Cursor : T.Cursors) {
            ASSERT_EQ(TTwoTables::Insert(Cursor, "one"), 0);
            ASSERT_EQ(TTwoTables::Insert(Cursor, "two"), 0);
            std::uint32_t Count = 0;
            DbiGetRecordCount(Cursor, Count);
            // One row from the setup and two from the transaction.
            EXPECT_EQ(Count, 3u) << "the transaction sees its own changes";
        }
        // Starts out false, so the next check passes only if DbiGetTranInfo really sets it.
        bool Active = false;
        DbiGetTranInfo(T.Db.Db, Active);
        EXPECT_TRUE(Active);
        ASSERT_EQ(DbiEndTran(T.Db.Db, Transaction, End), 0);
        DbiGetTranInfo(T.Db.Db, Active);
        EXPECT_FALSE(Active);
        // These cursors stayed open across the end of the transaction, so they too must show the
        // outcome: 3 rows after a commit, back to 1 after an abort.
        for (hDBICur Cursor : T.Cursors) {
            std::uint32_t Count = 0;
            DbiGetRecordCount(Cursor, Count);
            EXPECT_EQ(Count, End == xendCOMMIT ? 3u : 1u) << (Cursor == T.Cursors[0] ? "dbf" : "db");
        }
        T.Close();
        for (const char* Table : Tables)
            EXPECT_EQ(T.Contents(Table), End == xendCOMMIT ? After : Before) << Table;
        if (End == xendABORT) {
            EXPECT_EQ(ReadFile(T.Db.PathOf("t.dbf")), Dbf);
            EXPECT_EQ(ReadFile(T.Db.PathOf("t.db")), Px);
        }
        // The journal must be gone after either ending.
        EXPECT_FALSE(std::filesystem::exists(T.Db.PathOf("transaction.journal")));
    }
}

TEST(Transactions, ManyChangesCommitWithOneJournalSync) {
    TTwoTables T;
    io::TFaultyFileSystem Counting(io::RealFileSystem());
    hDBISes Session = 0;
    DbiGetCurrSession(Session);
    // Installed before OpenBoth so that the table files are opened through the counter.
    DbiSetSessionFileSystem(Session, &Counting);
    T.OpenBoth();
    hDBIXact Transaction = 0;
    ASSERT_EQ(DbiBeginTran(T.Db.Db, xilDIRTYREAD, Transaction), 0);
    // Read after the transaction has begun, so anything the open or the begin synced is left out
    // of the difference.
    const int SyncsBefore = Counting.Syncs();
    for (int I = 0; I < 200; ++I)
        for (hDBICur Cursor : T.Cursors) ASSERT_EQ(TTwoTables::Insert(Cursor, "n" + std::to_string(I)), 0);
    EXPECT_EQ(Counting.Syncs(), SyncsBefore) << "nothing is synced before the commit";
    ASSERT_EQ(DbiEndTran(T.Db.Db, Transaction, xendCOMMIT), 0);
    // The journal once, then each table file and memo file once.
    EXPECT_EQ(Counting.Syncs() - SyncsBefore, 1 + 4);
    // The cursors are closed before the session goes back to the real files, because their files
    // were opened through Counting, which is a local object.
    T.Close();
    DbiSetSessionFileSystem(Session, nullptr);
    // The setup's row plus 200 inserts. Both tables received the same names and memos, so their
    // contents must be equal.
    EXPECT_EQ(T.Contents("t.dbf").size(), 201u);
    EXPECT_EQ(T.Contents("t.db"), T.Contents("t.dbf"));
}

TEST(Transactions, RefusedRequests) {
    TTwoTables T;
    hDBIXact Transaction = 0;
    EXPECT_EQ(DbiEndTran(T.Db.Db, Transaction, xendCOMMIT), DBIERR_NOACTIVETRAN);
    // A refused level must not start a transaction, or the begin on the next line would fail.
    EXPECT_EQ(DbiBeginTran(T.Db.Db, xilREADCOMMITTED, Transaction), DBIERR_NOTSUPPORTED);
    ASSERT_EQ(DbiBeginTran(T.Db.Db, xilDIRTYREAD, Transaction), 0);
    // The running transaction has to survive this refusal, because the same handle is used to end
    // it further down.
    EXPECT_EQ(DbiBeginTran(T.Db.Db, xilDIRTYREAD, Transaction), DBIERR_ACTIVETRAN);
    EXPECT_EQ(DbiPackTable(T.Db.Db, 0, "t.dbf", nullptr, false), DBIERR_ACTIVETRAN);
    // Opened after the transaction began, yet changes made through these cursors belong to it just
    // the same.
    T.OpenBoth();
    ASSERT_EQ(TTwoTables::Insert(T.Cursors[0], "gone"), 0);
    // A table closed inside the transaction leaves its changes to it: the rollback undoes them.
    DbiCloseCursor(T.Cursors[0]);
    // Close skips zero handles, so the destructor leaves this one alone.
    T.Cursors[0] = 0;
    ASSERT_EQ(DbiEndTran(T.Db.Db, Transaction, xendABORT), 0);
    EXPECT_EQ(T.Contents("t.dbf"), Before);
}

// Every write of a commit in turn is the one that fails (outright or cut short); reopening the
// database through the real files shows both tables with all the changes or neither.
class TransactionCrash : public testing::TestWithParam<bool> {};

TEST_P(TransactionCrash, CommitLeavesAllOrNothing) {
    const bool Cut = GetParam();
    // The loop has no fixed bound: if a commit makes N writes, runs 1 to N each fail at a
    // different one, and run N + 1 completes and ends it. Each run builds its tables again in the
    // same directory, which the previous run's objects have released by then.
    for (int FailAt = 1;; ++FailAt) {
        TTwoTables T;
        io::TFaultyFileSystem Faulty(io::RealFileSystem());
        Cut ? Faulty.CutWrite(FailAt, 5) : Faulty.FailWrite(FailAt);
        hDBISes Session = 0;
        DbiGetCurrSession(Session);
        DbiSetSessionFileSystem(Session, &Faulty);
        T.OpenBoth();
        hDBIXact Transaction = 0;
        ASSERT_EQ(DbiBeginTran(T.Db.Db, xilDIRTYREAD, Transaction), 0);
        for (hDBICur Cursor : T.Cursors) {
            ASSERT_EQ(TTwoTables::Insert(Cursor, "one"), 0);
            ASSERT_EQ(TTwoTables::Insert(Cursor, "two"), 0);
        }
        // This also keeps FailAt meaningful: with no earlier writes counted, number 1 is the first
        // write of the commit itself.
        ASSERT_EQ(Faulty.Writes(), 0) << "a transaction writes nothing before its commit";
        // The code is checked only for a run without a crash. After a crash, what counts is the
        // state on disk, whatever the commit reported.
        DBIResult Committed = DbiEndTran(T.Db.Db, Transaction, xendCOMMIT);
        T.Close();
        // From here on the real files are used, as they would be after a restart.
        DbiSetSessionFileSystem(Session, nullptr);
        if (!Faulty.Crashed()) {
            EXPECT_EQ(Committed, 0);
            EXPECT_EQ(T.Contents("t.dbf"), After);
            break;
        }
        // The open is what has to settle an interrupted commit, so this handle is closed again at
        // once. The contents are then read through the database handle in T.
        hDBIDb Reopened = 0;
        ASSERT_EQ(DbiOpenDatabase(T.Db.Directory.c_str(), nullptr, dbiREADWRITE, dbiOPENSHARED, Reopened), 0);
        DbiCloseDatabase(Reopened);
        const std::vector<std::string> Dbf = T.Contents("t.dbf"), Px = T.Contents("t.db");
        EXPECT_TRUE(Dbf == Before || Dbf == After) << FailAt;
        // The check above looks at t.dbf alone. Comparing the two catches a half-applied commit,
        // such as t.dbf with its new rows while t.db still has only "kept".
        EXPECT_EQ(Px, Dbf) << FailAt;
    }
}

// The names end up in the scratch path, so the two ways of failing get separate directories.
INSTANTIATE_TEST_SUITE_P(Faults, TransactionCrash, testing::Values(false, true),
                         [](const auto& Info) { return Info.param ? "CutShort" : "Failed"; });

} // namespace
