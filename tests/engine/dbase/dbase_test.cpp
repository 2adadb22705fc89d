// The dBASE driver: field encodings, versions and memo formats, code pages, damaged files, crash
// safety through the fault-injecting seam, two processes, and files shared with independent tools.
#include "tests/engine/core/scratch.h"
#include "tests/engine/dbase/dbf_fixture.h"

#include "engine/dbase/dbase.h"
#include "engine/io/fault.h"

#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
using dbftest::BuildDbf;
using enginetest::Field;
using enginetest::ReadFile;
using enginetest::TRecord;
using enginetest::TScratchDatabase;
using enginetest::WriteFile;
using namespace std::string_literals;

namespace {

// The cursor is this function's own, so each call reads the table afresh from its first record.
// Any nonzero code ends the loop, not just the end of the table, so a read that fails shows up as
// a vector that is too short. Deleted records do not appear in the result.
std::vector<TValue> ReadAll(TScratchDatabase& Db, const std::string& Name, int Field) {
    hDBICur Cursor = Db.Open(Name, dbiOPENSHARED, dbiREADONLY);
    std::vector<TValue> Values;
    TRecord R(Cursor);
    while (DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), nullptr) == 0) Values.push_back(R.Get(Field));
    DbiCloseCursor(Cursor);
    return Values;
}

TEST(DBaseFields, StoredTextReadsAsValues) {
    TScratchDatabase Db;
    // Each record is a flag byte (a space, not deleted) followed by the raw field text at widths
    // 8, 8, 1 and 5, 23 bytes in all. The s suffix on the literals keeps their embedded zero
    // bytes; a plain C string would stop at the first one.
    WriteFile(Db.PathOf("t.dbf"),
              BuildDbf(0x03, 0x57, {{"N", 'N', 8, 2}, {"D", 'D', 8, 0}, {"L", 'L', 1, 0}, {"C", 'C', 5, 0}},
                       {" "
                        "   -1.50"
                        "20240307"
                        "T"
                        "ab   "s,
                        " "
                        "        "
                        "        "
                        "?"
                        "     "s,
                        " "
                        "  +3,25 "
                        "00000000"
                        "n"
                        "x\0\0\0\0"s,
                        " "
                        "********"
                        "20230229"
                        " "
                        "  y  "s}));
    // Expected is one column: the field's value in each of the four records, in file order. Field
    // 1 reads "-1.50" as -1.5, blanks as null, "+3,25" as 3.25 with the comma as decimal point,
    // and asterisks as null. February 29 of 2023 does not exist, so it is null as well. Text loses
    // its trailing padding but keeps leading blanks.
    struct TCase {
        int Field;
        std::vector<TValue> Expected;
    } Cases[] = {
        {1, {-1.5, TValue(), 3.25, TValue()}},
        {2, {TDate{DateFromParts(2024, 3, 7)}, TValue(), TValue(), TValue()}},
        {3, {true, TValue(), false, TValue()}},
        {4, {"ab", TValue(), "x", "  y"}},
    };
    for (const TCase& Case : Cases) EXPECT_EQ(ReadAll(Db, "t.dbf", Case.Field), Case.Expected) << Case.Field;
}

// Plain decimals decode without strtod; each must still read as the double nearest its text,
// and the other forms strtod accepts must still read.
TEST(DBaseFields, NumbersReadAsTheNearestDouble) {
    // 9007199254740993 is 2^53 + 1, which no double can hold; it lies halfway between two doubles
    // and rounds to the even one, 9007199254740992. Text that is no number, such as "1.2.3" or a
    // lone "-", reads as null and not as the part that parses.
    const std::pair<const char*, TValue> Cases[] = {
        {"0.1", 0.1},
        {"-0.30", -0.3},
        {"123456789.012345", 123456789.012345},   // fifteen digits
        {"9007199254740993", 9007199254740992.0}, // more: rounds as strtod does
        {"0.000000000000001", 1e-15},
        {"1.5e3", 1500.0},
        {".5", 0.5},
        {"7.", 7.0},
        {"1.2.3", TValue()},
        {"-", TValue()},
    };
    std::vector<std::string> Records;
    std::vector<TValue> Expected;
    for (const auto& [Text, Value] : Cases) {
        // The text is right-justified in the 20-byte field: "0.1" has three characters, so it
        // starts at offset 17.
        std::string Field(20, ' ');
        Field.replace(20 - std::strlen(Text), std::strlen(Text), Text);
        // The space in front is the record's not-deleted flag, which BuildDbf expects the caller
        // to supply.
        Records.push_back(" " + Field);
        Expected.push_back(Value);
    }
    TScratchDatabase Db;
    WriteFile(Db.PathOf("n.dbf"), BuildDbf(0x03, 0x57, {{"N", 'N', 20, 15}}, Records));
    EXPECT_EQ(ReadAll(Db, "n.dbf", 1), Expected);
}

TEST(DBaseFields, ValuesAreWrittenAsOtherToolsWriteThem) {
    TScratchDatabase Db;
    ASSERT_EQ(Db.Create("w.dbf", {Field("AMOUNT", fldFLOAT, 8, 2), Field("WHEN", fldDATE),
                                  Field("OK", fldBOOL), Field("NAME", fldZSTRING, 6)}),
              0);
    hDBICur Cursor = Db.Open("w.dbf");
    // Stored is the record without its flag byte: 8 + 8 + 1 + 6 = 23 characters. Numbers are
    // right-justified and text is left-justified, and -0.001 rounds to "0.00" with no minus sign.
    // A null logical is a space while false is "F", and the two-byte UTF-8 é becomes the single
    // cp1252 byte E9.
    struct TRow {
        TValue Amount, When, Ok, Name;
        const char* Stored;
    } Rows[] = {
        {-0.001, TDate{DateFromParts(2000, 2, 29)}, true, "é", "    0.0020000229T\xE9     "},
        {0.5, TValue(), false, TValue(), "    0.50        F      "},
        {TValue(), TValue(), TValue(), "abcdef", "                 abcdef"},
        {-1234.5, TValue(), TValue(), TValue(), "-1234.50               "},
    };
    for (const TRow& Row : Rows) {
        TRecord R(Cursor);
        R.Set(1, Row.Amount), R.Set(2, Row.When), R.Set(3, Row.Ok), R.Set(4, Row.Name);
        ASSERT_EQ(DbiInsertRecord(Cursor, dbiNOLOCK, R.Data()), 0) << Row.Stored;
    }
    // 123456.00 takes nine characters and the field has eight, so the insert must fail instead of
    // storing a shortened number.
    TRecord TooWide(Cursor);
    TooWide.Set(1, 123456.0);
    EXPECT_EQ(DbiInsertRecord(Cursor, dbiNOLOCK, TooWide.Data()), DBIERR_OUTOFRANGE);
    TRecord NotInCodePage(Cursor);
    // The first character, the euro sign, does exist in cp1252; the second does not. One character
    // that cannot be stored is enough to refuse the whole record.
    NotInCodePage.Set(4, "\xE2\x82\xAC\xE4\xB8\x80"); // a character cp1252 lacks
    EXPECT_EQ(DbiInsertRecord(Cursor, dbiNOLOCK, NotInCodePage.Data()), DBIERR_OUTOFRANGE);
    DbiCloseCursor(Cursor);

    // The file is read only after the cursor is closed, so what is compared is the table's final
    // state on disk.
    std::vector<std::uint8_t> File = ReadFile(Db.PathOf("w.dbf"));
    ASSERT_GE(File.size(), 32u);
    EXPECT_EQ(File[0], 0x03);
    EXPECT_EQ(File[29], 0x57);
    // Two bytes of the little-endian count are enough for four records. The count also proves that
    // the two refused inserts left nothing behind.
    std::uint32_t Count = File[4] | File[5] << 8;
    ASSERT_EQ(Count, 4u);
    // The header gives its own length at byte 8 and the record length at byte 10, both
    // little-endian, so the check does not depend on how long a header the engine writes.
    std::size_t Start = File[8] | File[9] << 8, Length = File[10] | File[11] << 8;
    for (std::size_t I = 0; I < 4; ++I) {
        // The extra 1 skips the flag byte of each record.
        std::string Stored(File.begin() + long(Start + I * Length + 1),
                           File.begin() + long(Start + (I + 1) * Length));
        EXPECT_EQ(Stored, Rows[I].Stored) << I;
    }
    EXPECT_EQ(File.back(), 0x1A);
    // Exactly one byte, the end mark, follows the last record, so no remains of the refused
    // records or of an earlier end mark are left.
    EXPECT_EQ(File.size(), Start + 4 * Length + 1);
}

TEST(DBaseFields, VersionFollowsTheMemoTypes) {
    TScratchDatabase Db;
    // Version is the table's first byte, and MemoByte16 is byte 16 of the memo file's header. Only
    // the text memo gives version 0x83 and a 0x03 in the memo header; binary and OLE memos share
    // version 0x8B.
    struct TCase {
        std::uint16_t SubType;
        std::uint8_t Version;
        std::uint8_t MemoByte16;
    } Cases[] = {
        {fldstNONE, 0x03, 0}, {fldstMEMO, 0x83, 0x03}, {fldstBINARY, 0x8B, 0}, {fldstOLEOBJ, 0x8B, 0}};
    int N = 0;
    for (const TCase& Case : Cases) {
        std::string Name = "v" + std::to_string(N++) + ".dbf";
        std::vector<FLDDesc> Fields{Field("ID", fldINT32)};
        if (Case.SubType) Fields.push_back(Field("DATA", fldBLOB, 0, 0, Case.SubType));
        ASSERT_EQ(Db.Create(Name, Fields), 0);
        EXPECT_EQ(ReadFile(Db.PathOf(Name))[0], Case.Version);
        // A table without a memo field has no .dbt to look at.
        if (!Case.SubType) continue;
        std::string Memo = Db.PathOf(Name.substr(0, Name.size() - 4) + ".dbt");
        // A new memo file is its 512-byte header block and nothing more.
        ASSERT_EQ(ReadFile(Memo).size(), 512u);
        EXPECT_EQ(ReadFile(Memo)[16], Case.MemoByte16);

        hDBICur Cursor = Db.Open(Name);
        TRecord R(Cursor);
        R.Set(1, 7);
        // The explicit length of 8 keeps the bytes after the zero. The data holds both 0x1A and a
        // zero, so it comes back whole only if a binary memo is measured by a stored length and
        // not by an end mark.
        std::string Data("bin\x1A\0ary", 8);
        // Text memos cannot hold 0x1A, as the next test shows, so this case gets plain text.
        if (Case.SubType == fldstMEMO) Data = "text memo";
        ASSERT_EQ(R.PutBlob(2, Data), 0);
        ASSERT_EQ(DbiInsertRecord(Cursor, dbiNOLOCK, R.Data()), 0);
        // Reading the record back replaces the buffer's contents, so Blob below returns what was
        // stored and not what PutBlob left there.
        ASSERT_EQ(DbiGetRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), 0);
        EXPECT_EQ(R.Blob(2), Data);
        DbiCloseCursor(Cursor);
    }
}

TEST(DBaseFields, TextMemosRefuseTheEndMark) {
    TScratchDatabase Db;
    ASSERT_EQ(Db.Create("m.dbf", {Field("NOTE", fldBLOB, 0, 0, fldstMEMO)}), 0);
    hDBICur Cursor = Db.Open("m.dbf");
    TRecord R(Cursor);
    // A text memo ends at its first 0x1A, so one inside the text would cut the memo short when
    // read. PutBlob accepts the byte; it is the insert that refuses it.
    ASSERT_EQ(R.PutBlob(1, "a\x1A"), 0);
    EXPECT_EQ(DbiInsertRecord(Cursor, dbiNOLOCK, R.Data()), DBIERR_OUTOFRANGE);
}

TEST(DBaseCodePages, LanguageDriverByteAndOverride) {
    TScratchDatabase Db;
    // Driver is the table's language driver byte, and an Override of 0 means none. The same two
    // bytes, 0x81 and 0x82, are decoded in each case, so only the choice of code page can change
    // the result.
    struct TCase {
        std::uint8_t Driver;
        std::uint16_t Override;
        const char* Expected;
    } Cases[] = {
        {0x01, 0, "\xC3\xBC\xC3\xA9"},     // cp437: 0x81 ü, 0x82 é
        {0x02, 0, "\xC3\xBC\xC3\xA9"},     // cp850 agrees on these
        {0x57, 0, "\xC2\x81\xE2\x80\x9A"}, // cp1252: 0x81 unassigned, 0x82 low quote
        {0x00, 437, "\xC3\xBC\xC3\xA9"},   // the override wins over an unset byte
        {0x57, 850, "\xC3\xBC\xC3\xA9"},   // and over a set one
    };
    hDBISes Session = 0;
    DbiGetCurrSession(Session);
    for (const TCase& Case : Cases) {
        WriteFile(Db.PathOf("cp.dbf"), BuildDbf(0x03, Case.Driver, {{"C", 'C', 2, 0}}, {" \x81\x82"}));
        // The override has to be set before ReadAll opens the table.
        DbiSetCodePageOverride(Session, Case.Override);
        EXPECT_EQ(ReadAll(Db, "cp.dbf", 1), std::vector<TValue>{Case.Expected}) << int(Case.Driver);
    }
    // The override belongs to the session and not to this test's database, so it is cleared for
    // the tests that follow.
    DbiSetCodePageOverride(Session, 0);
}

TEST(DBaseFiles, ProductionIndexFlagOpensReadOnly) {
    TScratchDatabase Db;
    std::vector<std::uint8_t> File = BuildDbf(0x03, 0x57, {{"C", 'C', 2, 0}}, {" ab"});
    // Byte 28 of the header says that the table has a production index. Writing records without
    // updating that index would leave it out of step with the table.
    File[28] = 1;
    WriteFile(Db.PathOf("mdx.dbf"), File);
    hDBICur Cursor = Db.Open("mdx.dbf");
    CURProps Props;
    DbiGetCursorProps(Cursor, Props);
    // The open succeeds, and only the mode shows that writing is off; the reason text tells the
    // user that the .MDX is the cause.
    EXPECT_EQ(Props.eOpenMode, dbiREADONLY);
    std::string Reason;
    DbiGetReadOnlyReason(Cursor, Reason);
    EXPECT_NE(Reason.find(".MDX"), std::string::npos);
    TRecord R(Cursor);
    EXPECT_EQ(DbiInsertRecord(Cursor, dbiNOLOCK, R.Data()), DBIERR_PRODINDEXREADONLY);
    // Neither the open nor the refused insert may touch a byte, the header's date included.
    EXPECT_EQ(ReadFile(Db.PathOf("mdx.dbf")), File);
}

TEST(DBaseFiles, DamagedFilesGiveClearErrorsAndStayUnchanged) {
    TScratchDatabase Db;
    std::vector<std::uint8_t> Good =
        BuildDbf(0x83, 0x57, {{"C", 'C', 2, 0}, {"M", 'M', 10, 0}}, {" ab         9"});
    // Each damaged file is a fresh copy of Good with one change, so a failure points to a single
    // cause.
    auto Damaged = [&](auto Change) {
        std::vector<std::uint8_t> File = Good;
        Change(File);
        return File;
    };
    // The memo file is only a header whose next free block is 1, so it holds no memos at all.
    std::vector<std::uint8_t> Memo(512, 0);
    Memo[0] = 1;
    // Good has a 32-byte header, two 32-byte field descriptors and the terminator at byte 96.
    // Cutting at 20 splits the header and cutting at 60 splits the first descriptor. The true
    // record length is 1 + 2 + 10 = 13, so 5 contradicts the fields. A count that is too high is
    // the one damage that still opens.
    struct TCase {
        const char* What;
        std::vector<std::uint8_t> File;
        DBIResult Open;
    } Cases[] = {
        {"truncated header", std::vector<std::uint8_t>(Good.begin(), Good.begin() + 20),
         DBIERR_HEADERCORRUPT},
        {"header shorter than its length", std::vector<std::uint8_t>(Good.begin(), Good.begin() + 60),
         DBIERR_HEADERCORRUPT},
        {"wrong record length", Damaged([](auto& F) { F[10] = 5; }), DBIERR_HEADERCORRUPT},
        {"missing terminator", Damaged([](auto& F) { F[96] = ' '; }), DBIERR_HEADERCORRUPT},
        {"unknown version", Damaged([](auto& F) { F[0] = 0x07; }), DBIERR_HEADERCORRUPT},
        {"count past the end", Damaged([](auto& F) { F[4] = 200; }), DBIERR_NONE},
    };
    for (const TCase& Case : Cases) {
        WriteFile(Db.PathOf("bad.dbf"), Case.File);
        WriteFile(Db.PathOf("bad.dbt"), Memo);
        hDBICur Cursor = 0;
        EXPECT_EQ(
            DbiOpenTable(Db.Db, "bad.dbf", nullptr, nullptr, nullptr, 0, dbiREADWRITE, dbiOPENSHARED, Cursor),
            Case.Open)
            << Case.What;
        // Cursor stays 0 when the open fails, so this block runs for the "count past the end"
        // case.
        if (Cursor) {
            std::uint32_t Count = 0;
            DbiGetRecordCount(Cursor, Count);
            // The header claims 200 records but the file has room for one, and the engine goes by
            // what is there.
            EXPECT_EQ(Count, 1u) << Case.What;
            // The memo pointer (block 9) lies past the memo file's end.
            TRecord R(Cursor);
            ASSERT_EQ(DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), 0);
            std::uint32_t Size = 0;
            // The result is not checked here: the next call must report the bad pointer, and
            // freeing the blob must still work afterwards.
            DbiOpenBlob(Cursor, R.Data(), 2, dbiREADONLY);
            EXPECT_EQ(DbiGetBlobSize(Cursor, R.Data(), 2, Size), DBIERR_MEMOCORRUPT);
            EXPECT_EQ(DbiFreeBlob(Cursor, R.Data(), 2), 0);
            DbiCloseCursor(Cursor);
        }
        // The table was opened for writing, yet neither a failed open nor a successful one may
        // repair or restamp the file.
        EXPECT_EQ(ReadFile(Db.PathOf("bad.dbf")), Case.File) << Case.What;
    }
}

// A record change is durable after one sync of the journal; the table files are synced when the
// journal is emptied, at the latest when the table's last open closes and removes it.
TEST(DBaseJournal, ChangesSyncOnceAndTheLastCloseRemovesTheJournal) {
    TScratchDatabase Db;
    ASSERT_EQ(Db.Create("j.dbf", {Field("NAME", fldZSTRING, 10), Field("NOTE", fldBLOB, 0, 0, fldstMEMO)}),
              0);
    // This wrapper passes calls to the real files and counts the syncs. It is installed before the
    // table is opened so that both cursors work through it.
    io::TFaultyFileSystem Counting(io::RealFileSystem());
    hDBISes Session = 0;
    DbiGetCurrSession(Session);
    DbiSetSessionFileSystem(Session, &Counting);
    hDBICur Cursor = Db.Open("j.dbf");
    // The second open keeps the table in use when the first cursor closes.
    hDBICur Other = Db.Open("j.dbf");
    TRecord R(Cursor);
    R.Set(1, "one");
    R.PutBlob(2, "a memo");
    int Before = Counting.Syncs();
    ASSERT_EQ(DbiInsertRecord(Cursor, dbiNOLOCK, R.Data()), 0);
    // The insert changes both the table and the memo file, yet only one sync is allowed.
    EXPECT_EQ(Counting.Syncs() - Before, 1);
    Before = Counting.Syncs();
    R.Set(1, "two");
    // The modify is held to the same limit, counted from a fresh starting point.
    ASSERT_EQ(DbiModifyRecord(Cursor, R.Data(), true), 0);
    EXPECT_EQ(Counting.Syncs() - Before, 1);
    DbiCloseCursor(Cursor);
    EXPECT_TRUE(Counting.Exists(Db.PathOf("j.dbf.journal"))) << "another open still writes through it";
    DbiCloseCursor(Other);
    EXPECT_FALSE(Counting.Exists(Db.PathOf("j.dbf.journal")));
    // Counting is a local object, so the session must let go of it before the test returns.
    // ReadAll then reads through the real files, which shows that the change reached the table
    // itself before the journal went.
    DbiSetSessionFileSystem(Session, nullptr);
    EXPECT_EQ(ReadAll(Db, "j.dbf", 1), std::vector<TValue>{TValue("two")});
}

// Crash safety: every write of an operation in turn is the one that fails (outright or cut short);
// reopening through the real files must show the old contents or the new ones.
class DBaseCrash : public testing::TestWithParam<bool> {};

TEST_P(DBaseCrash, RecordWritesLeaveOldOrNew) {
    const bool Cut = GetParam();
    // Each round makes a later write fail, starting with the first, and the loop ends with the
    // first round in which no fault was hit. If the work took nine writes, rounds 1 to 9 would
    // fail and round 10 would end the test.
    for (int FailAt = 1;; ++FailAt) {
        // A new database for each round keeps the damage of one from reaching the next.
        TScratchDatabase Db;
        ASSERT_EQ(
            Db.Create("c.dbf", {Field("NAME", fldZSTRING, 10), Field("NOTE", fldBLOB, 0, 0, fldstMEMO)}), 0);
        hDBICur Cursor = Db.Open("c.dbf");
        TRecord R(Cursor);
        R.Set(1, "old");
        R.PutBlob(2, "old memo");
        ASSERT_EQ(DbiInsertRecord(Cursor, dbiNOLOCK, R.Data()), 0);
        // The old record is written and closed before the faults are installed, so the preparation
        // uses up none of the counted writes.
        DbiCloseCursor(Cursor);

        io::TFaultyFileSystem Faulty(io::RealFileSystem());
        Cut ? Faulty.CutWrite(FailAt, 3) : Faulty.FailWrite(FailAt);
        hDBISes Session = 0;
        DbiGetCurrSession(Session);
        DbiSetSessionFileSystem(Session, &Faulty);
        Cursor = Db.Open("c.dbf");
        TRecord Change(Cursor);
        DbiGetNextRecord(Cursor, dbiNOLOCK, Change.Data(), nullptr);
        Change.Set(1, "new");
        Change.PutBlob(2, "new memo");
        DBIResult Modified = DbiModifyRecord(Cursor, Change.Data(), true);
        TRecord Added(Cursor);
        Added.Set(1, "added");
        // The insert is tried only if the modify succeeded; otherwise Inserted takes over the
        // modify's error. A zero in Inserted therefore means that both worked.
        DBIResult Inserted = Modified ? Modified : DbiInsertRecord(Cursor, dbiNOLOCK, Added.Data());
        DbiCloseCursor(Cursor);
        // From here on the real files are used, as after a restart, and the next open has to
        // recover whatever the fault left.
        DbiSetSessionFileSystem(Session, nullptr);

        Cursor = Db.Open("c.dbf");
        TRecord Check(Cursor);
        ASSERT_EQ(DbiGetNextRecord(Cursor, dbiNOLOCK, Check.Data(), nullptr), 0) << FailAt;
        std::string Name = Check.Get(1).Get<std::string>(), Memo = Check.Blob(2);
        // Name and memo must come from the same state. They live in different files, so "new"
        // beside "old memo" would mean that only half of the change survived.
        EXPECT_TRUE((Name == "old" && Memo == "old memo") || (Name == "new" && Memo == "new memo"))
            << FailAt << Name;
        // A modify that reported success must have lasted. The reverse is not demanded: after a
        // failure either state is accepted.
        if (Modified == 0) {
            EXPECT_EQ(Name, "new");
        }
        std::uint32_t Count = 0;
        DbiGetRecordCount(Cursor, Count);
        // The insert may be lost or kept, but a second record that counts must also be complete.
        EXPECT_TRUE(Count == 1 || Count == 2) << FailAt;
        if (Count == 2) {
            ASSERT_EQ(DbiGetNextRecord(Cursor, dbiNOLOCK, Check.Data(), nullptr), 0);
            EXPECT_EQ(Check.Get(1), TValue("added"));
        }
        DbiCloseCursor(Cursor);
        // No fault was hit, so FailAt has passed the last write. This round must have succeeded in
        // full, which also shows that the wrapper alone breaks nothing.
        if (!Faulty.Crashed()) {
            EXPECT_EQ(Inserted, 0);
            break;
        }
    }
}

TEST_P(DBaseCrash, PackLeavesOldOrNew) {
    const bool Cut = GetParam();
    for (int FailAt = 1;; ++FailAt) {
        TScratchDatabase Db;
        ASSERT_EQ(Db.Create("p.dbf", {Field("N", fldFLOAT, 6, 0)}), 0);
        hDBICur Cursor = Db.Open("p.dbf", dbiOPENEXCL);
        for (int I = 1; I <= 300; ++I) {
            TRecord R(Cursor);
            R.Set(1, double(I));
            DbiInsertRecord(Cursor, dbiNOLOCK, R.Data());
            // The even numbers are deleted right after they are inserted, while the cursor is on
            // them, which leaves 150 of the 300 records for the pack to keep.
            if (I % 2 == 0) DbiDeleteRecord(Cursor, nullptr);
        }
        DbiCloseCursor(Cursor);
        // Before is the closed file with its deleted records still in it.
        std::vector<std::uint8_t> Before = ReadFile(Db.PathOf("p.dbf"));

        io::TFaultyFileSystem Faulty(io::RealFileSystem());
        Cut ? Faulty.CutWrite(FailAt, 7) : Faulty.FailWrite(FailAt);
        hDBISes Session = 0;
        DbiGetCurrSession(Session);
        DbiSetSessionFileSystem(Session, &Faulty);
        // The pack gets an exclusive open, as the preparation did.
        Cursor = Db.Open("p.dbf", dbiOPENEXCL);
        DBIResult Packed = DbiPackTable(Db.Db, Cursor, nullptr, nullptr, true);
        DbiCloseCursor(Cursor);
        DbiSetSessionFileSystem(Session, nullptr);

        std::vector<std::uint8_t> After = ReadFile(Db.PathOf("p.dbf"));
        // A pack that reports failure must leave the table the same byte for byte, not just with
        // the same live records. A successful one is expected to change the file, so then only the
        // values are checked.
        if (Packed) {
            EXPECT_EQ(After, Before) << FailAt;
        }
        std::vector<TValue> Values = ReadAll(Db, "p.dbf", 1);
        // Old or new, the live records number 150, because reading skips the deleted ones.
        EXPECT_EQ(Values.size(), 150u) << FailAt;
        if (!Faulty.Crashed()) break;
    }
}

// Each crash test runs twice: false makes the chosen write fail outright, and true cuts it short.
// The generator turns the flag into a readable test name.
INSTANTIATE_TEST_SUITE_P(Faults, DBaseCrash, testing::Values(false, true),
                         [](const auto& Info) { return Info.param ? "CutShort" : "Failed"; });

TEST(DBaseProcesses, LocksAndExclusiveOpensHoldBetweenProcesses) {
    TScratchDatabase Db;
    ASSERT_EQ(Db.Create("shared.dbf", {Field("N", fldFLOAT, 6, 0)}), 0);
    hDBICur Cursor = Db.Open("shared.dbf");
    TRecord R(Cursor);
    R.Set(1, 1.0);
    ASSERT_EQ(DbiInsertRecord(Cursor, dbiNOLOCK, R.Data()), 0);
    // The parent keeps this write lock on the first record while the child runs its checks.
    ASSERT_EQ(DbiGetRecord(Cursor, dbiWRITELOCK, R.Data(), nullptr), 0);

    // The pipe must exist before the fork so that both processes hold its ends.
    int Pipe[2];
    ASSERT_EQ(pipe(Pipe), 0);
    pid_t Child = fork();
    if (Child == 0) {
        // The child reports what it met, one byte per check.
        hDBICur Other = 0;
        char Results[3];
        // The parent has the table open, so an exclusive open must be refused.
        Results[0] = char(DbiOpenTable(Db.Db, "shared.dbf", nullptr, nullptr, nullptr, 0, dbiREADWRITE,
                                       dbiOPENEXCL, Other) == DBIERR_TABLEINUSE);
        // A shared open is allowed, and the child's remaining checks use it.
        DbiOpenTable(Db.Db, "shared.dbf", nullptr, nullptr, nullptr, 0, dbiREADWRITE, dbiOPENSHARED, Other);
        TRecord Mine(Other);
        DbiGetNextRecord(Other, dbiNOLOCK, Mine.Data(), nullptr);
        // The child is on the same first record that the parent has locked.
        Results[1] = char(DbiGetRecord(Other, dbiWRITELOCK, Mine.Data(), nullptr) == DBIERR_LOCKED);
        Mine.Set(1, 2.0);
        // A lock on one record must not keep another process from appending.
        Results[2] = char(DbiInsertRecord(Other, dbiNOLOCK, Mine.Data()) == 0);
        (void)!write(Pipe[1], Results, 3);
        // _exit ends the child without running destructors or exit handlers, so it neither cleans
        // up the parent's database nor goes on to run the remaining tests.
        _exit(0);
    }
    char Results[3] = {};
    // The read waits until the child has written its three bytes; a child that died early would
    // give a short count and fail here.
    ASSERT_EQ(read(Pipe[0], Results, 3), 3);
    waitpid(Child, nullptr, 0);
    EXPECT_TRUE(Results[0]) << "exclusive open allowed while open elsewhere";
    EXPECT_TRUE(Results[1]) << "record lock not seen by the other process";
    EXPECT_TRUE(Results[2]) << "append from the other process failed";
    std::uint32_t Count = 0;
    DbiGetRecordCount(Cursor, Count);
    // The parent's cursor was open all along and must still count the record that the other
    // process added.
    EXPECT_EQ(Count, 2u);
    DbiCloseCursor(Cursor);
}

// Interoperability with Debian's python3-dbf / python3-dbfread, when installed.
constexpr const char* Python = "/usr/bin/python3";

std::string RunPython(const std::string& Script) {
    // The script goes to the shell in single quotes, so it must not contain one itself; the
    // scripts here use double quotes for their strings. Error output is merged in, so a Python
    // traceback appears in the failed comparison.
    std::string Command = std::string(Python) + " -c '" + Script + "' 2>&1";
    std::string Output;
    if (FILE* Pipe = popen(Command.c_str(), "r")) {
        char Chunk[512];
        while (std::size_t N = fread(Chunk, 1, sizeof Chunk, Pipe)) Output.append(Chunk, N);
        pclose(Pipe);
    }
    return Output;
}

bool HasModule(const char* Module) {
    // The interpreter is checked first, so nothing is started when it is absent. A failed import
    // prints a traceback in place of "1", which counts as not having the module.
    return access(Python, X_OK) == 0 && RunPython(std::string("import ") + Module + "; print(1)") == "1\n";
}

TEST(DBaseInterop, IndependentReaderReadsOurTable) {
    if (!HasModule("dbfread")) GTEST_SKIP() << "python3-dbfread is not installed";
    TScratchDatabase Db;
    ASSERT_EQ(Db.Create("ours.dbf", {Field("NAME", fldZSTRING, 12), Field("AMOUNT", fldFLOAT, 9, 2),
                                     Field("WHEN", fldDATE), Field("OK", fldBOOL),
                                     Field("NOTE", fldBLOB, 0, 0, fldstMEMO)}),
              0);
    hDBICur Cursor = Db.Open("ours.dbf");
    TRecord R(Cursor);
    R.Set(1, "Zoë"), R.Set(2, -3.5), R.Set(3, TDate{DateFromParts(1999, 12, 31)}), R.Set(4, true);
    R.PutBlob(5, "memo text");
    ASSERT_EQ(DbiInsertRecord(Cursor, dbiNOLOCK, R.Data()), 0);
    // No field of this record is set, which shows how nulls look to the other reader: empty text
    // for the character field and None for the rest, the memo included.
    TRecord Blank(Cursor);
    ASSERT_EQ(DbiInsertRecord(Cursor, dbiNOLOCK, Blank.Data()), 0);
    DbiCloseCursor(Cursor);
    // The script prints one line per record with the values in field order.
    std::string Output = RunPython("import dbfread\n"
                                   "for r in dbfread.DBF(\"" +
                                   Db.PathOf("ours.dbf") +
                                   "\"):\n"
                                   "  print(repr(list(r.values())))");
    EXPECT_EQ(Output, "['Zoë', -3.5, datetime.date(1999, 12, 31), True, 'memo text']\n"
                      "['', None, None, None, None]\n");
}

TEST(DBaseInterop, WeReadTheIndependentWritersTable) {
    if (!HasModule("dbf")) GTEST_SKIP() << "python3-dbf is not installed";
    TScratchDatabase Db;
    // The accented letter is passed as a Python escape, so the script's own text stays ASCII
    // whatever locale the interpreter runs under.
    std::string Output = RunPython(
        "import dbf, datetime\n"
        "t = dbf.Table(\"" +
        Db.PathOf("theirs.dbf") +
        "\", \"name C(10); qty N(6,2); day D; flag L; note M\", dbf_type=\"db3\", codepage=\"cp1252\")\n"
        "t.open(dbf.READ_WRITE)\n"
        "t.append((\"Caf\\u00e9\", 12.25, datetime.date(2024, 3, 7), True, \"long memo\"))\n"
        "t.append((\"second\", -1, None, False, \"\"))\n"
        "t.close()\nprint(\"done\")");
    // "done" alone means that the script reached its end with no warning or error, so the table is
    // complete before the engine reads it.
    ASSERT_EQ(Output, "done\n");
    EXPECT_EQ(ReadAll(Db, "theirs.dbf", 1), (std::vector<TValue>{"Café", "second"}));
    EXPECT_EQ(ReadAll(Db, "theirs.dbf", 2), (std::vector<TValue>{12.25, -1.0}));
    // The second record was written with no date and must read as null, while its false flag below
    // must stay false and not become null.
    EXPECT_EQ(ReadAll(Db, "theirs.dbf", 3),
              (std::vector<TValue>{TDate{DateFromParts(2024, 3, 7)}, TValue()}));
    EXPECT_EQ(ReadAll(Db, "theirs.dbf", 4), (std::vector<TValue>{true, false}));
    hDBICur Cursor = Db.Open("theirs.dbf");
    TRecord R(Cursor);
    ASSERT_EQ(DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), 0);
    // Memos are read through the blob calls on a positioned cursor and not as a plain field value,
    // so ReadAll does not serve for field 5.
    EXPECT_EQ(R.Blob(5), "long memo");
}

// Visual FoxPro keeps dates as text and DateTimes as Julian day numbers: both must name the same
// day here as in the independent writer and the independent reader.
TEST(DBaseInterop, VisualFoxProDateTimesNameTheirDay) {
    if (!HasModule("dbf") || !HasModule("dbfread"))
        GTEST_SKIP() << "python3-dbf or python3-dbfread is not installed";
    TScratchDatabase Db;
    const std::string Path = Db.PathOf("vfp.dbf");
    // The times cover noon, one second past midnight, the last second of a leap day and the first
    // day of year 1. An error in rounding or in the day's starting point would move at least one
    // of them to another day.
    std::string Output =
        RunPython("import dbf, dbfread, datetime as d\n"
                  "t = dbf.Table(\"" +
                  Path +
                  "\", \"day D; at T\", dbf_type=\"vfp\")\n"
                  "t.open(dbf.READ_WRITE)\n"
                  "for v in (d.datetime(2020, 1, 1, 12, 0), d.datetime(1899, 12, 30, 0, 0, 1),\n"
                  "          d.datetime(2024, 2, 29, 23, 59, 59), d.datetime(1, 1, 1, 6, 0)):\n"
                  "  t.append((v.date(), v))\n"
                  "t.close()\n"
                  "for r in dbfread.DBF(\"" +
                  Path + "\"): print(r[\"DAY\"], r[\"AT\"])");
    // The two Python modules must agree with each other first; only then is a difference below the
    // engine's own.
    ASSERT_EQ(Output, "2020-01-01 2020-01-01 12:00:00\n1899-12-30 1899-12-30 00:00:01\n"
                      "2024-02-29 2024-02-29 23:59:59\n0001-01-01 0001-01-01 06:00:00\n");
    std::vector<std::string> Ours;
    for (const TValue& V : ReadAll(Db, "vfp.dbf", 1)) Ours.push_back(ToText(V));
    const std::vector<TValue> Times = ReadAll(Db, "vfp.dbf", 2);
    // Both columns come from the same records, so the two vectors match index by index and join
    // into the lines the reader printed.
    for (std::size_t I = 0; I < Times.size(); ++I) Ours[I] += " " + ToText(Times[I]);
    EXPECT_EQ(Ours,
              (std::vector<std::string>{"2020-01-01 2020-01-01 12:00:00", "1899-12-30 1899-12-30 00:00:01",
                                        "2024-02-29 2024-02-29 23:59:59", "0001-01-01 0001-01-01 06:00:00"}));
}

} // namespace
