// The Dbi calls over every table kind: moves, record numbers, bookmarks, changes, blobs, pack,
// the progress callback and result codes.
#include "tests/engine/core/scratch.h"

#include <cstring>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
using enginetest::Field;
using enginetest::TRecord;
using enginetest::TScratchDatabase;

namespace {

// Each test runs once for every table suffix listed at the instantiation. The suffix ends the
// table name and so selects the table kind, which lets one test body hold for both. The test
// framework builds a new fixture for each run, so no table made by one test is seen through
// another test's Db. Where the kinds differ, a test asks the cursor properties instead of looking
// at the suffix.
class ApiTest : public testing::TestWithParam<const char*> {
protected:
    TScratchDatabase Db;
    // GetParam can be used in a member initializer because the framework sets the parameter before
    // it constructs the fixture.
    std::string Table = std::string("people") + GetParam();

    // NAME C(20), AGE N(5,0), NOTES memo; records "P1".."Pn" with ages 1..n.
    hDBICur MakeTable(int Count, DBIShareMode Share = dbiOPENSHARED) {
        // EXPECT is needed here instead of ASSERT: a fatal assertion returns without a value, and
        // this method has to return a cursor.
        EXPECT_EQ(Db.Create(Table, {Field("NAME", fldZSTRING, 20), Field("AGE", fldFLOAT, 5, 0),
                                    Field("NOTES", fldBLOB, 0, 0, fldstMEMO)}),
                  0);
        hDBICur Cursor = Db.Open(Table, Share);
        for (int I = 1; I <= Count; ++I) {
            // A new buffer for each record keeps values of the previous one out of it. NOTES is
            // left unset, so these records start without a memo text.
            TRecord R(Cursor);
            R.Set(1, "P" + std::to_string(I));
            R.Set(2, double(I));
            EXPECT_EQ(DbiInsertRecord(Cursor, dbiNOLOCK, R.Data()), 0);
        }
        // The inserts leave the cursor on a record. Going back before the first one gives every
        // test the same start: the next DbiGetNextRecord reads P1, and a relative move of 2 reads
        // P2.
        DbiSetToBegin(Cursor);
        return Cursor;
    }

    // Reads the record under the cursor without moving it. Any failing code gives an empty string,
    // so "" from here means that no record could be read, for instance because the cursor stands
    // before the first one.
    std::string NameAt(hDBICur Cursor) {
        TRecord R(Cursor);
        if (DbiGetRecord(Cursor, dbiNOLOCK, R.Data(), nullptr)) return "";
        return R.Get(1).Get<std::string>();
    }
};

TEST_P(ApiTest, CursorHandlesKeepTheirLowBitsAbove255) {
    hDBICur Cursor = MakeTable(0);
    // The low 16 bits are checked on their own, for a cursor and for a database handle. A handle
    // such as 0x10001 would fail here although the whole number is large.
    EXPECT_GT(Cursor & 0xFFFF, 255u);
    EXPECT_GT(Db.Db & 0xFFFF, 255u);
    EXPECT_EQ(DbiCloseCursor(Cursor), 0);
    std::uint32_t Count = 0;
    // The closed handle must be refused, not taken for a cursor that is still open.
    EXPECT_EQ(DbiGetRecordCount(Cursor, Count), DBIERR_INVALIDHNDL);
}

TEST_P(ApiTest, MovesStopAtBothEndsWithBofAndEof) {
    hDBICur Cursor = MakeTable(3);
    TRecord R(Cursor);
    // The cursor starts before the first record, so there is nothing prior. The failed move leaves
    // it there, which is why reading in place reports the same code.
    EXPECT_EQ(DbiGetPriorRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), DBIERR_BOF);
    EXPECT_EQ(DbiGetRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), DBIERR_BOF);
    for (const char* Expected : {"P1", "P2", "P3"}) {
        ASSERT_EQ(DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), 0);
        EXPECT_EQ(R.Get(1).Get<std::string>(), Expected);
    }
    EXPECT_EQ(DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), DBIERR_EOF);
    // Asking again at the end must not move the cursor further. One step back afterwards has to be
    // enough to reach P3.
    EXPECT_EQ(DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), DBIERR_EOF);
    ASSERT_EQ(DbiGetPriorRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), 0);
    EXPECT_EQ(R.Get(1).Get<std::string>(), "P3");
    // Relative moves count from the current record: from 3, a move of -2 lands on 1. The following
    // move of -1 would land on 0, which is before the table.
    EXPECT_EQ(DbiGetRelativeRecord(Cursor, -2, dbiNOLOCK, R.Data(), nullptr), 0);
    EXPECT_EQ(R.Get(1).Get<std::string>(), "P1");
    EXPECT_EQ(DbiGetRelativeRecord(Cursor, -1, dbiNOLOCK, R.Data(), nullptr), DBIERR_BOF);
    DbiSetToEnd(Cursor);
    EXPECT_EQ(DbiGetPriorRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), 0);
    EXPECT_EQ(R.Get(1).Get<std::string>(), "P3");
}

TEST_P(ApiTest, RecordAndSequenceNumbers) {
    hDBICur Cursor = MakeTable(5);
    CURProps Props;
    ASSERT_EQ(DbiGetCursorProps(Cursor, Props), 0);
    // A zero iSeqNums is taken to mean that the kind numbers its records physically. The other
    // kind leaves the test after the sequence number checks.
    bool Physical = Props.iSeqNums == 0;
    std::uint32_t Count = 0;
    DbiGetRecordCount(Cursor, Count);
    EXPECT_EQ(Count, 5u);
    ASSERT_EQ(DbiSetToSeqNo(Cursor, 4), 0);
    RECProps Rec;
    // The record buffer may be null when just the properties are wanted.
    ASSERT_EQ(DbiGetRecord(Cursor, dbiNOLOCK, nullptr, &Rec), 0);
    EXPECT_EQ(Rec.iSeqNum, 4u);
    EXPECT_EQ(NameAt(Cursor), "P4");
    if (!Physical) return;
    EXPECT_EQ(Rec.iPhyRecNum, 4u);
    ASSERT_EQ(DbiSetToRecordNo(Cursor, 2), 0);
    EXPECT_EQ(NameAt(Cursor), "P2");
    // Record number 0 reports BOF but still moves the cursor, to the place before the first
    // record, so the next read gives P1. Number 6 in a table of 5 does the same at the other end,
    // and the prior record is then P5.
    EXPECT_EQ(DbiSetToRecordNo(Cursor, 0), DBIERR_BOF);
    TRecord R(Cursor);
    EXPECT_EQ(DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), 0);
    EXPECT_EQ(R.Get(1).Get<std::string>(), "P1");
    EXPECT_EQ(DbiSetToRecordNo(Cursor, 6), DBIERR_EOF);
    EXPECT_EQ(DbiGetPriorRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), 0);
    EXPECT_EQ(R.Get(1).Get<std::string>(), "P5");
}

TEST_P(ApiTest, BookmarksReturnToTheirRecord) {
    hDBICur Cursor = MakeTable(4);
    CURProps Props;
    DbiGetCursorProps(Cursor, Props);
    // The bookmark length comes from the cursor properties, so the buffers fit whichever table
    // kind is running.
    std::vector<std::uint8_t> First(Props.iBookMarkSize), Third(Props.iBookMarkSize);
    TRecord R(Cursor);
    // Before the first move there is no current record, hence nothing to mark.
    EXPECT_EQ(DbiGetBookMark(Cursor, First.data()), DBIERR_NOCURRREC);
    DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), nullptr);
    ASSERT_EQ(DbiGetBookMark(Cursor, First.data()), 0);
    // The cursor is on record 1, so two further on is record 3.
    DbiGetRelativeRecord(Cursor, 2, dbiNOLOCK, R.Data(), nullptr);
    ASSERT_EQ(DbiGetBookMark(Cursor, Third.data()), 0);
    ASSERT_EQ(DbiSetToBookMark(Cursor, First.data()), 0);
    EXPECT_EQ(NameAt(Cursor), "P1");
    // Starting from zero makes the check below fail if the comparison leaves the result untouched.
    // A negative result means that the first bookmark comes before the second.
    std::int32_t Order = 0;
    DbiCompareBookMarks(Cursor, First.data(), Third.data(), Order);
    EXPECT_LT(Order, 0);
    ASSERT_EQ(DbiSetToBookMark(Cursor, Third.data()), 0);
    EXPECT_EQ(NameAt(Cursor), "P3");
}

TEST_P(ApiTest, ModifyAndDeleteChangeWhatIsRead) {
    hDBICur Cursor = MakeTable(3);
    TRecord R(Cursor);
    // Counted from before the first record, a move of 2 lands on P2. The buffer then holds the
    // whole record, so changing the name alone keeps the age.
    DbiGetRelativeRecord(Cursor, 2, dbiNOLOCK, R.Data(), nullptr);
    R.Set(1, "Second");
    ASSERT_EQ(DbiModifyRecord(Cursor, R.Data(), true), 0);
    EXPECT_EQ(NameAt(Cursor), "Second");
    ASSERT_EQ(DbiDeleteRecord(Cursor, nullptr), 0);
    // A deleted record leaves the cursor at its place: reading there reports the deletion, and the
    // next move gives P3 without skipping it.
    EXPECT_EQ(DbiGetRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), DBIERR_RECDELETED);
    ASSERT_EQ(DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), 0);
    EXPECT_EQ(R.Get(1).Get<std::string>(), "P3");
    DbiSetToBegin(Cursor);
    std::vector<std::string> Names;
    while (DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), nullptr) == 0)
        Names.push_back(R.Get(1).Get<std::string>());
    EXPECT_EQ(Names, (std::vector<std::string>{"P1", "P3"}));
}

TEST_P(ApiTest, BlobsAreWrittenWithTheRecordAndReadBackInPieces) {
    hDBICur Cursor = MakeTable(1);
    TRecord R(Cursor);
    ASSERT_EQ(DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), 0);
    // The text is far longer than the five bytes read later, and its start differs from the rest,
    // so a piece read from the wrong offset would show.
    std::string Text(3000, 'x');
    Text.replace(0, 5, "Hello");
    // The text is first attached to the record buffer; it is the DbiModifyRecord call after it
    // that changes the table.
    ASSERT_EQ(R.PutBlob(3, Text), 0);
    ASSERT_EQ(DbiModifyRecord(Cursor, R.Data(), true), 0);

    // A second buffer is used so that the text has to come from the table and not from the buffer
    // it was put into.
    TRecord Read(Cursor);
    ASSERT_EQ(DbiGetRecord(Cursor, dbiNOLOCK, Read.Data(), nullptr), 0);
    EXPECT_EQ(Read.Blob(3), Text);
    std::uint32_t Size = 0, Got = 0;
    // Blob calls work on a blob opened through the same record buffer. Read.Blob has just fetched
    // the text, yet leaves none open, so asking for the size is refused until DbiOpenBlob is
    // called.
    EXPECT_EQ(DbiGetBlobSize(Cursor, Read.Data(), 3, Size), DBIERR_BLOBNOTOPENED);
    ASSERT_EQ(DbiOpenBlob(Cursor, Read.Data(), 3, dbiREADONLY), 0);
    std::uint8_t First[5];
    ASSERT_EQ(DbiGetBlob(Cursor, Read.Data(), 3, 0, 5, First, Got), 0);
    // The bytes carry no terminating zero, so the string is built with the length that the call
    // returned.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(First), Got), "Hello");
    // The open mode decides this: the blob was opened read-only, although the cursor itself can
    // write.
    EXPECT_EQ(DbiPutBlob(Cursor, Read.Data(), 3, 0, 1, First), DBIERR_TABLEREADONLY);
    EXPECT_EQ(DbiFreeBlob(Cursor, Read.Data(), 3), 0);
    // The first free closed the blob, so a second one finds nothing to free. Field 1, tried next,
    // is the NAME text and cannot be opened as a blob at all.
    EXPECT_EQ(DbiFreeBlob(Cursor, Read.Data(), 3), DBIERR_BLOBNOTOPENED);
    EXPECT_EQ(DbiOpenBlob(Cursor, Read.Data(), 1, dbiREADONLY), DBIERR_INVALIDFLDTYPE);

    // Truncating to nothing leaves an empty blob.
    ASSERT_EQ(DbiOpenBlob(Cursor, Read.Data(), 3, dbiREADWRITE), 0);
    ASSERT_EQ(DbiTruncateBlob(Cursor, Read.Data(), 3, 0), 0);
    DbiFreeBlob(Cursor, Read.Data(), 3);
    ASSERT_EQ(DbiModifyRecord(Cursor, Read.Data(), true), 0);
    ASSERT_EQ(DbiGetRecord(Cursor, dbiNOLOCK, Read.Data(), nullptr), 0);
    EXPECT_EQ(Read.Blob(3), "");
}

TEST_P(ApiTest, ExclusiveOpensExcludeEachOther) {
    hDBICur Shared = MakeTable(1);
    hDBICur Other = 0;
    // The two refusals have different codes. An exclusive open while a shared cursor exists
    // reports the table in use; a shared open while an exclusive cursor exists reports the file
    // locked. Both are tested inside one process, so the engine has to keep its own cursors apart
    // too.
    EXPECT_EQ(
        DbiOpenTable(Db.Db, Table.c_str(), nullptr, nullptr, nullptr, 0, dbiREADWRITE, dbiOPENEXCL, Other),
        DBIERR_TABLEINUSE);
    DbiCloseCursor(Shared);
    hDBICur Exclusive = Db.Open(Table, dbiOPENEXCL);
    EXPECT_EQ(
        DbiOpenTable(Db.Db, Table.c_str(), nullptr, nullptr, nullptr, 0, dbiREADWRITE, dbiOPENSHARED, Other),
        DBIERR_FILELOCKED);
    DbiCloseCursor(Exclusive);
}

// Runs Change in a child process on its own cursor of the table; true when it succeeded.
bool InAnotherProcess(TScratchDatabase& Db, const std::string& Table,
                      const std::function<bool(hDBICur Cursor)>& Change) {
    // The child gets a copy of the process, including the open database handle, so it can use
    // Db.Db directly. What it does afterwards reaches the parent through the table's files and not
    // through memory. Failed assertions in the child would not reach the parent's results either,
    // which is why Change answers with a bool.
    pid_t Child = fork();
    if (Child == 0) {
        hDBICur Cursor = 0;
        bool Done = DbiOpenTable(Db.Db, Table.c_str(), nullptr, nullptr, nullptr, 0, dbiREADWRITE,
                                 dbiOPENSHARED, Cursor) == 0 &&
                    Change(Cursor);
        // Leaving by _exit skips destructors and exit handlers, so the child does not tear down
        // objects it shares by copy with the parent, and it cannot run on into the rest of the
        // test.
        _exit(Done ? 0 : 1);
    }
    int Status = -1;
    waitpid(Child, &Status, 0);
    // A failed fork gives -1 and counts as failure, as does a child ended by a signal, since
    // WIFEXITED is then false.
    return Child > 0 && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

// A scroll reads each record as it reaches it and counts the table again only at its end, so
// another process's changes below the count, its appends and its deletions at the end all show.
TEST_P(ApiTest, ScrollingSeesAnotherProcesssChanges) {
    hDBICur Cursor = MakeTable(3);
    TRecord R(Cursor);
    // The cursor waits on record 2, so record 3 has not been read yet when the other process
    // changes it.
    ASSERT_EQ(DbiGetRelativeRecord(Cursor, 2, dbiNOLOCK, R.Data(), nullptr), 0);
    ASSERT_TRUE(InAnotherProcess(Db, Table, [](hDBICur Other) {
        TRecord Theirs(Other);
        if (DbiGetRelativeRecord(Other, 3, dbiNOLOCK, Theirs.Data(), nullptr)) return false;
        Theirs.Set(1, "Changed");
        if (DbiModifyRecord(Other, Theirs.Data(), true)) return false;
        TRecord Added(Other);
        Added.Set(1, "P4");
        return DbiInsertRecord(Other, dbiNOLOCK, Added.Data()) == 0;
    }));
    for (const char* Expected : {"Changed", "P4"}) {
        ASSERT_EQ(DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), 0);
        EXPECT_EQ(R.Get(1).Get<std::string>(), Expected);
    }
    EXPECT_EQ(DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), DBIERR_EOF);

    DbiSetToBegin(Cursor);
    ASSERT_EQ(DbiGetRelativeRecord(Cursor, 2, dbiNOLOCK, R.Data(), nullptr), 0);
    ASSERT_TRUE(InAnotherProcess(Db, Table, [](hDBICur Other) {
        TRecord Theirs(Other);
        // Each round starts from the end again, so the first deletes P4 and the second deletes the
        // record named "Changed". That leaves P1 and P2, and the waiting cursor on record 2 has
        // nothing after it.
        for (int Left = 2; Left > 0; --Left) // the last two, from the end
            if (DbiSetToEnd(Other) || DbiGetPriorRecord(Other, dbiNOLOCK, Theirs.Data(), nullptr) ||
                DbiDeleteRecord(Other, nullptr))
                return false;
        return true;
    }));
    EXPECT_EQ(DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), DBIERR_EOF);
    ASSERT_EQ(DbiGetPriorRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), 0);
    EXPECT_EQ(R.Get(1).Get<std::string>(), "P2");
}

TEST_P(ApiTest, RecordLocksHoldAgainstOtherCursors) {
    hDBICur A = MakeTable(2);
    hDBICur B = Db.Open(Table);
    TRecord RA(A), RB(B);
    // A and B both move to record 1, and A takes a write lock on it. B may still read the record
    // without a lock; taking a lock of its own or changing the record is refused until A releases
    // it.
    ASSERT_EQ(DbiGetNextRecord(A, dbiWRITELOCK, RA.Data(), nullptr), 0);
    ASSERT_EQ(DbiGetNextRecord(B, dbiNOLOCK, RB.Data(), nullptr), 0);
    EXPECT_EQ(DbiGetRecord(B, dbiWRITELOCK, RB.Data(), nullptr), DBIERR_LOCKED);
    RB.Set(1, "Blocked");
    EXPECT_EQ(DbiModifyRecord(B, RB.Data(), true), DBIERR_LOCKED);
    EXPECT_EQ(DbiRelRecordLock(A, true), 0);
    EXPECT_EQ(DbiModifyRecord(B, RB.Data(), true), 0);
    // Cursor A reads B's change in place, without having to move away and back.
    EXPECT_EQ(NameAt(A), "Blocked");
}

TEST_P(ApiTest, PackReportsProgressAndAnAbortLeavesTheTable) {
    hDBICur Cursor = MakeTable(2000, dbiOPENEXCL);
    TRecord R(Cursor);
    for (int I = 0; I < 1000; ++I) {
        // The first step goes to record 1 and each later step two live records on from the deleted
        // place: from deleted 1 past 2 to 3. So records 1, 3, 5 up to 1999 are deleted, and the
        // 1000 even ones remain, with P2 in front.
        DbiGetRelativeRecord(Cursor, 2 - (I == 0), dbiNOLOCK, R.Data(), nullptr);
        ASSERT_EQ(DbiDeleteRecord(Cursor, nullptr), 0);
    }
    CURProps Props;
    DbiGetCursorProps(Cursor, Props);
    if (!Props.bSoftDeletes) GTEST_SKIP() << "the kind removes records at once";
    std::vector<std::uint8_t> Before = enginetest::ReadFile(Db.PathOf(Table));

    enginetest::TProgressLog Log;
    // The limit lies in the middle of the run, so the pack has begun its work when it is stopped.
    // The file bytes saved above must then be found unchanged.
    Log.AbortAbove = 50;
    ASSERT_EQ(Log.Register(), 0);
    EXPECT_EQ(DbiPackTable(Db.Db, Cursor, nullptr, nullptr, true), DBIERR_USERABORT);
    EXPECT_EQ(enginetest::ReadFile(Db.PathOf(Table)), Before);
    // Recorded percentages show that the callback was really called before the pack gave up.
    ASSERT_FALSE(Log.Percents.empty());

    // This pack runs to 100 and succeeds, so clearing the log also has to lift the limit of 50.
    Log.Clear();
    ASSERT_EQ(DbiPackTable(Db.Db, Cursor, nullptr, nullptr, true), 0);
    EXPECT_EQ(Log.Percents.back(), 100);
    std::uint32_t Count = 0;
    DbiGetRecordCount(Cursor, Count);
    EXPECT_EQ(Count, 1000u);
    ASSERT_EQ(DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), 0);
    EXPECT_EQ(R.Get(1).Get<std::string>(), "P2");

    // Removing the callback: later packs report to no one.
    ASSERT_EQ(DbiRegisterCallBack(0, cbGENPROGRESS, 0, 0, nullptr, nullptr), 0);
    // The log is emptied first, so anything found in it afterwards could only come from the pack
    // that follows.
    Log.Clear();
    ASSERT_EQ(DbiPackTable(Db.Db, Cursor, nullptr, nullptr, true), 0);
    EXPECT_TRUE(Log.Percents.empty());
}

TEST_P(ApiTest, PackNeedsExclusiveUse) {
    hDBICur Cursor = MakeTable(1);
    EXPECT_EQ(DbiPackTable(Db.Db, Cursor, nullptr, nullptr, true), DBIERR_NEEDEXCLACCESS);
}

TEST_P(ApiTest, EmptyAndDeleteTable) {
    hDBICur Cursor = MakeTable(3, dbiOPENEXCL);
    ASSERT_EQ(DbiEmptyTable(Db.Db, Cursor, nullptr, nullptr), 0);
    // The starting value of 9 makes sure that the zero is written by the call.
    std::uint32_t Count = 9;
    DbiGetRecordCount(Cursor, Count);
    EXPECT_EQ(Count, 0u);
    // The open cursor blocks the deletion even though it belongs to the same database handle, so
    // it has to be closed first.
    EXPECT_EQ(DbiDeleteTable(Db.Db, Table.c_str(), nullptr), DBIERR_TABLEINUSE);
    DbiCloseCursor(Cursor);
    EXPECT_EQ(DbiDeleteTable(Db.Db, Table.c_str(), nullptr), 0);
    hDBICur Missing = 0;
    EXPECT_EQ(DbiOpenTable(Db.Db, Table.c_str(), nullptr, nullptr, nullptr, 0, dbiREADWRITE, dbiOPENSHARED,
                           Missing),
              DBIERR_NOSUCHTABLE);
}

TEST_P(ApiTest, TablesAreFoundIgnoringCase) {
    hDBICur Cursor = MakeTable(1);
    DbiCloseCursor(Cursor);
    std::string Upper = Table;
    // The cast is needed because toupper is defined for unsigned char values, while a plain char
    // may be negative. The whole name is changed, suffix included, for example to "PEOPLE.DBF".
    for (char& C : Upper) C = char(std::toupper(std::uint8_t(C)));
    hDBICur Again = Db.Open(Upper);
    // A newly opened cursor is on no record, so NameAt gives "" and the first record is then
    // fetched with a null buffer. Success shows that the table found is the one that was filled.
    EXPECT_EQ(NameAt(Again) == "" ? DbiGetNextRecord(Again, dbiNOLOCK, nullptr, nullptr) : 0, 0);
}

// Test names may not contain a dot, so the first character of the suffix is skipped: ".dbf"
// becomes "dbf".
INSTANTIATE_TEST_SUITE_P(Kinds, ApiTest, testing::Values(".dbf", ".db"),
                         [](const auto& Info) { return std::string(Info.param + 1); });

TEST(Errors, EveryCodeHasTheEnginesText) {
    // One more byte than the longest message leaves room for the terminating zero.
    char Text[DBIMAXMSGLEN + 1];
    struct TCase {
        DBIResult Code;
        const char* Text;
    } Cases[] = {{DBIERR_BOF, "At beginning of table."},
                 {DBIERR_EOF, "At end of table."},
                 {DBIERR_KEYVIOL, "Key violation."},
                 {DBIERR_LOCKED, "Record locked by another user."},
                 {0x7777, "Unknown error 0x7777."}};
    // The last case is a code without a text of its own, for which the number itself is written
    // into the message in hexadecimal.
    for (const TCase& Case : Cases) {
        ASSERT_EQ(DbiGetErrorString(Case.Code, Text), 0);
        EXPECT_STREQ(Text, Case.Text);
    }
}

TEST(Aliases, ConfigurationFileGivesPathFirst) {
    std::string Dir = enginetest::ScratchDirectory();
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before it is loaded.
    std::ofstream(Dir + "/engine.cfg")
        << "; aliases\n[Alias Sales]\nDRIVER=dbase\nLANGDRIVER=ascii\nPATH=" << Dir
        << "\n[Driver DBASE]\nLEVEL=4\n";
    ASSERT_EQ(DbiLoadConfigFile((Dir + "/engine.cfg").c_str()), 0);
    std::vector<std::string> Params;
    // The alias is found although its case differs from the file. PATH stands last in the file but
    // comes out first, the driver name comes back in capitals, and LANGDRIVER makes up the third
    // entry.
    ASSERT_EQ(DbiGetAliasParams("SALES", Params), 0);
    ASSERT_EQ(Params.size(), 3u);
    EXPECT_EQ(Params[0], "PATH=" + Dir);
    EXPECT_EQ(Params[1], "DRIVER=DBASE");
    EXPECT_EQ(DbiGetDriverParams("dbase", Params), 0);
    EXPECT_EQ(Params, std::vector<std::string>{"LEVEL=4"});
    EXPECT_EQ(DbiGetAliasParams("nothing", Params), DBIERR_UNKNOWNALIAS);
    hDBIDb Db = 0;
    // Opening by alias must lead to the directory given in PATH, which the database then reports
    // as its own.
    ASSERT_EQ(DbiOpenDatabase("Sales", nullptr, dbiREADWRITE, dbiOPENSHARED, Db), 0);
    std::string Directory;
    DbiGetDirectory(Db, Directory);
    EXPECT_EQ(Directory, Dir);
    DbiCloseDatabase(Db);
    EXPECT_EQ(DbiOpenDatabase("Unknown", nullptr, dbiREADWRITE, dbiOPENSHARED, Db), DBIERR_UNKNOWNALIAS);
}

} // namespace

namespace {

TEST(LocalSql, CreateAndDropTablesOfBothKinds) {
    TScratchDatabase Db;
    std::string Message;
    struct TCase {
        const char* Statement;
        const char* File;
    } Cases[] = {
        {"CREATE TABLE \"orders.dbf\" (\"NAME\" CHAR(20), \"QTY\" NUMERIC(8,2), \"DAY\" DATE, \"OK\" "
         "BOOLEAN, "
         "\"NOTE\" BLOB(10,1))",
         "orders.dbf"},
        {"CREATE TABLE \"parts.db\" (\"ID\" INTEGER, \"NAME\" CHAR(10), \"AT\" TIMESTAMP, PRIMARY KEY "
         "(\"ID\"))",
         "parts.db"},
    };
    for (const TCase& Case : Cases) {
        ASSERT_EQ(DbiQExecDirect(Db.Db, Case.Statement, Message), 0) << Message;
        hDBICur Cursor = Db.Open(Case.File);
        CURProps Props;
        DbiGetCursorProps(Cursor, Props);
        EXPECT_GE(Props.iFields, 3);
        // The cursor is closed before the DROP, because an open cursor keeps a table from being
        // deleted.
        DbiCloseCursor(Cursor);
        ASSERT_EQ(DbiQExecDirect(Db.Db, (std::string("DROP TABLE \"") + Case.File + "\"").c_str(), Message),
                  0);
        EXPECT_FALSE(std::filesystem::exists(Db.PathOf(Case.File)));
    }
    // The statement breaks off inside the column size. The message must say where, so it is
    // searched for the word "position" and not compared as a whole.
    EXPECT_EQ(DbiQExecDirect(Db.Db, "CREATE TABLE \"x.dbf\" (\"A\" CHAR(", Message), DBIERR_SQLSYNTAX);
    EXPECT_NE(Message.find("position"), std::string::npos) << Message;
}

// Table names are paths and open where they point, unless the database confines its SQL.
TEST(LocalSql, ConfinedDatabasesRefuseTablesOutsideTheirDirectory) {
    TScratchDatabase Db;
    const std::string Inner = Db.PathOf("inner");
    std::filesystem::create_directories(Inner);
    // The link lies inside the inner directory but points to its parent. A name such as
    // "out/outside.dbf" therefore looks local and has no "..", yet leads outside.
    std::filesystem::create_directory_symlink(Db.Directory, Inner + "/out");
    hDBIDb Confined = 0;
    ASSERT_EQ(DbiOpenDatabase(Inner.c_str(), nullptr, dbiREADWRITE, dbiOPENSHARED, Confined), 0);
    std::string Message;
    const std::string Create = "CREATE TABLE \"../outside.dbf\" (\"A\" CHAR(2))";
    // Without confinement the same name is accepted and the file appears beside the inner
    // directory. It then serves as the target that the refused statements must leave alone.
    ASSERT_EQ(DbiQExecDirect(Confined, Create.c_str(), Message), 0) << Message;
    EXPECT_TRUE(std::filesystem::exists(Db.PathOf("outside.dbf")));

    ASSERT_EQ(DbiSetSqlConfined(Confined, true), 0);
    // The names leave the directory in four ways: by the parent, by an absolute path, through the
    // link, and by stepping back out of "sub", a directory that this test does not create.
    const std::string Outside[] = {"../outside.dbf", Db.PathOf("outside.dbf"), "out/outside.dbf",
                                   "sub/../../outside.dbf"};
    for (const std::string& Name : Outside) {
        for (const std::string& Statement :
             {"DROP TABLE \"" + Name + "\"", "CREATE TABLE \"" + Name + "\" (\"A\" CHAR(2))"}) {
            EXPECT_EQ(DbiQExecDirect(Confined, Statement.c_str(), Message), DBIERR_FILENOACCESS) << Statement;
            EXPECT_EQ(Message, "the table \"" + Name + "\" lies outside the database's directory");
        }
        hDBICur Cursor = 0;
        EXPECT_EQ(DbiQExecDirect(Confined, ("SELECT * FROM \"" + Name + "\"").c_str(), {}, Cursor, Message),
                  DBIERR_FILENOACCESS);
    }
    // The file is still there, so the refused DROP statements were stopped before they touched it.
    EXPECT_TRUE(std::filesystem::exists(Db.PathOf("outside.dbf")));
    // A name with a leading "./" resolves to the directory itself and is accepted: what counts is
    // where the path ends, not that it contains dots.
    ASSERT_EQ(DbiQExecDirect(Confined, "CREATE TABLE \"./inside.dbf\" (\"A\" CHAR(2))", Message), 0)
        << Message;
    hDBICur Cursor = 0;
    ASSERT_EQ(DbiQExecDirect(Confined, "SELECT * FROM \"inside.dbf\"", {}, Cursor, Message), 0) << Message;
    DbiCloseCursor(Cursor);
    EXPECT_EQ(DbiQExecDirect(Confined, "DROP TABLE \"inside.dbf\"", Message), 0) << Message;
    EXPECT_FALSE(std::filesystem::exists(Inner + "/inside.dbf"));
    DbiCloseDatabase(Confined);
}

} // namespace
