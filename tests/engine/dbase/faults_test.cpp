// Damaged and hostile dBASE files, each the smallest that shows its fault: headers whose field
// lengths do not fit their kinds, memo pointers and memo headers that point nowhere or overlap,
// and files the operating system lets us only read.
#include "tests/engine/core/scratch.h"
#include "tests/engine/dbase/dbf_fixture.h"

#include "engine/dbase/dbase.h"

#include <algorithm>

using namespace engine;
using dbftest::BuildDbf;
using enginetest::ReadFile;
using enginetest::ScratchDirectory;
using enginetest::WriteFile;
using namespace std::string_literals;

namespace {

// A memo file of the dBASE III kind: the header block with the next free block, then the given
// 512-byte blocks of text, each ended by 0x1A.
std::vector<std::uint8_t> Dbt3(std::uint32_t NextFree, const std::vector<std::string>& Blocks) {
    std::vector<std::uint8_t> File(512, 0);
    // The block number is stored with its low byte first.
    for (int I = 0; I < 4; ++I) File[I] = std::uint8_t(NextFree >> (8 * I));
    for (const std::string& Text : Blocks) {
        std::vector<std::uint8_t> Block(512, 0);
        std::copy(Text.begin(), Text.end(), Block.begin());
        // The end mark goes right after the text, so a text may have at most 511 bytes to fit its
        // block.
        Block[Text.size()] = 0x1A;
        // The header counts as block 0, so the first text given becomes block 1.
        File.insert(File.end(), Block.begin(), Block.end());
    }
    return File;
}

// Code has to be checked before Table is used, since a refused open has no table to offer.
struct TOpened {
    DBIResult Code;
    std::unique_ptr<TTableDriver> Table;
};

TOpened Open(const std::string& Path, DBIOpenMode Mode = dbiREADONLY, DBIShareMode Share = dbiOPENSHARED) {
    TOpened Result;
    // This calls the driver directly, with no session or cursor in between, so the tests see its
    // own codes and table object.
    Result.Code = dbase::DBaseDriverKind().Open(io::RealFileSystem(), Path, {Mode, Share, 0}, Result.Table);
    return Result;
}

std::vector<std::string> Problems(TTableDriver& Table) {
    std::vector<std::string> Found;
    // Damage is reported in the list and not in the code: Check itself must succeed even on a
    // table full of faults.
    EXPECT_EQ(Table.Check(Found), DBIERR_NONE);
    return Found;
}

bool Mentions(const std::vector<std::string>& Lines, const std::string& Text) {
    // A part of a line is enough for a match, so the tests name only the words that matter to
    // them.
    return std::any_of(Lines.begin(), Lines.end(),
                       [&](const std::string& L) { return L.find(Text) != std::string::npos; });
}

TEST(DBaseFaults, FieldLengthsMustFitTheirKind) {
    const std::string Dir = ScratchDirectory(), Path = Dir + "/t.dbf";
    // The first twelve cases have a length that their kind does not allow in that version, and the
    // other twelve have one that it does. The version matters for memos: a pointer of length 4 is
    // accepted in 0x30 and 0xF5 but not in 0x83.
    struct TCase {
        std::uint8_t Version;
        char Type;
        int Length;
        bool Opens;
    } Cases[] = {
        {0x30, 'O', 1, false},  {0x30, 'I', 2, false}, {0x30, 'T', 4, false},  {0x30, 'Y', 7, false},
        {0x30, 'B', 4, false},  {0x03, 'D', 7, false}, {0x30, '@', 1, false},  {0x30, '+', 3, false},
        {0x83, 'M', 16, false}, {0x83, 'M', 5, false}, {0x83, 'M', 4, false},  {0x03, 'L', 2, false},
        {0x30, 'O', 8, true},   {0x30, 'I', 4, true},  {0x30, 'T', 8, true},   {0x30, 'B', 8, true},
        {0x30, 'M', 4, true},   {0xF5, 'M', 10, true}, {0xF5, 'M', 4, true},   {0x83, 'M', 10, true},
        {0x30, '+', 4, true},   {0x03, 'D', 8, true},  {0x03, 'C', 254, true}, {0x03, 'N', 20, true},
    };
    for (const TCase& Case : Cases) {
        const std::string What = std::string(1, Case.Type) + std::to_string(Case.Length) + " in version " +
                                 std::to_string(Case.Version);
        // The record is as long as the field claims, so the record length in the header is
        // consistent and only the field's own length can be at fault.
        WriteFile(Path, BuildDbf(Case.Version, 0x57, {{"F", Case.Type, Case.Length, 0}},
                                 {" " + std::string(std::size_t(Case.Length), '\0')}));
        // Both kinds of memo file are present in every case, so an open is never refused just
        // because the memo file is missing.
        WriteFile(Dir + "/t.dbt", Dbt3(1, {}));
        std::vector<std::uint8_t> Fpt(512, 0);
        // FoxPro headers store numbers with the high byte first: the next free block is 8 and
        // blocks have 64 bytes, and 8 * 64 = 512 is exactly the end of this file.
        Fpt[3] = 8, Fpt[7] = 64;
        WriteFile(Dir + "/t.fpt", Fpt);
        // Clearing the last failure makes sure that the message read below comes from this open
        // and not from an earlier case.
        ClearFailure();
        TOpened Opened = Open(Path);
        EXPECT_EQ(Opened.Code, Case.Opens ? DBIERR_NONE : DBIERR_HEADERCORRUPT) << What;
        if (Case.Opens) continue;
        // The message names the field, its kind and the length the kind takes.
        const std::string Message = FailureMessage(Opened.Code);
        // For an integer field of length 2 this gives "field F (type I) has length 2".
        std::string Expected = "field F (type ";
        Expected += Case.Type;
        Expected += ") has length " + std::to_string(Case.Length);
        EXPECT_NE(Message.find(Expected), std::string::npos) << What << ": " << Message;
    }
}

TEST(DBaseFaults, FoxProTablesWithMemosOpen) {
    const std::string Dir = ScratchDirectory();
    // Version 0xF5 with a ten-digit pointer to block 8 of a FoxPro memo file of 64-byte blocks.
    WriteFile(Dir + "/fox.dbf", BuildDbf(0xF5, 0x57, {{"NOTE", 'M', 10, 0}}, {"          8"}));
    std::vector<std::uint8_t> Fpt(512, 0);
    // Block 8 starts at 8 * 64 = 512, right after the header, and the memo fills that one block,
    // so the next free block is 9.
    Fpt[3] = 9, Fpt[7] = 64;
    const std::string Text = "FoxPro memo";
    // A memo starts with eight bytes, high byte first: the kind, 1 for text, and then the length,
    // 11 here.
    const std::vector<std::uint8_t> Block = {0, 0, 0, 1, 0, 0, 0, std::uint8_t(Text.size())};
    Fpt.insert(Fpt.end(), Block.begin(), Block.end());
    Fpt.insert(Fpt.end(), Text.begin(), Text.end());
    // The header, the eight bytes and the text end at 531; padding to 576 = 9 * 64 makes the file
    // end where its header says the next block goes.
    Fpt.resize(576, 0);
    WriteFile(Dir + "/fox.fpt", Fpt);
    TOpened Opened = Open(Dir + "/fox.dbf");
    ASSERT_EQ(Opened.Code, DBIERR_NONE);
    std::vector<std::uint8_t> Buffer(Opened.Table->Desc().RecordBufferSize);
    bool Deleted = false;
    // The driver numbers records from 0.
    ASSERT_EQ(Opened.Table->ReadRecord(0, Buffer.data(), Deleted), DBIERR_NONE);
    const FLDDesc& Note = Opened.Table->Desc().Fields[0];
    std::uint32_t Size = 0, Read = 0;
    // The size is asked for first so that the buffer can be made to fit the whole memo.
    ASSERT_EQ(Opened.Table->BlobSize(Note, Buffer.data(), Size), DBIERR_NONE);
    std::string Got(Size, '\0');
    ASSERT_EQ(Opened.Table->ReadBlob(Note, Buffer.data(), 0, Size,
                                     reinterpret_cast<std::uint8_t*>(Got.data()), Read),
              DBIERR_NONE);
    EXPECT_EQ(Got, Text);
    // A sound FoxPro table must give no findings, or Check would raise false alarms.
    EXPECT_EQ(Problems(*Opened.Table), std::vector<std::string>{});
}

// The memo file's next free block past its end would send the next memo terabytes out, and the
// block count would then wrap onto the memos at the start.
TEST(DBaseFaults, AMemoFileThatCannotTakeABlockRefusesTheWrite) {
    const std::string Dir = ScratchDirectory(), Path = Dir + "/t.dbf";
    WriteFile(Path, BuildDbf(0x83, 0x57, {{"NOTE", 'M', 10, 0}}, {"          1"}));
    // The header names the highest 32-bit number as the next free block, while the file ends after
    // block 1.
    const std::vector<std::uint8_t> Memo = Dbt3(0xFFFFFFFF, {"kept"});
    WriteFile(Dir + "/t.dbt", Memo);
    TOpened Opened = Open(Path, dbiREADWRITE, dbiOPENEXCL);
    ASSERT_EQ(Opened.Code, DBIERR_NONE);
    std::vector<std::uint8_t> Buffer(Opened.Table->Desc().RecordBufferSize);
    // The buffer starts as a blank record, so the new memo is the only thing that the insert has
    // to store.
    ClearRecord(Opened.Table->Desc().Fields, Buffer.data(), Opened.Table->Desc().RecordBufferSize);
    std::uint32_t Position = 0;
    ClearFailure();
    EXPECT_EQ(Opened.Table->InsertRecord(Buffer.data(), {{1, TBytes{'n', 'e', 'w'}}}, Position),
              DBIERR_MEMOCORRUPT);
    // The memo fails before the record is added, so the table must not keep a record whose memo
    // was never written.
    EXPECT_EQ(Opened.Table->RecordCount(), 1u);
    EXPECT_TRUE(Mentions(Problems(*Opened.Table), "memo file's header is damaged"));
    // The table is released first, so the comparison also covers anything that closing it might
    // write.
    Opened.Table.reset();
    EXPECT_EQ(ReadFile(Dir + "/t.dbt"), Memo);
}

TEST(DBaseFaults, CheckFindsBadMemoPointersAndDecimalsAndPackRefuses) {
    const std::string Dir = ScratchDirectory(), Path = Dir + "/t.dbf";
    // Records 1 and 2 share block 1; 3 is garbage; 4 passes 32 bits; 5 lies past the file;
    // 6 and 7 are fine (blank, and block 2 alone).
    WriteFile(Path, BuildDbf(0x83, 0x57, {{"AMT", 'N', 5, 255}, {"NOTE", 'M', 10, 0}},
                             {"      "
                              "         1",
                              "      "
                              "         1",
                              "      "
                              "   12x4   ",
                              "      "
                              "9999999999",
                              "      "
                              "        77",
                              "      "
                              "          ",
                              "      "
                              "         2"}));
    // The header and two text blocks make three blocks, and the next free block is 3, so the memo
    // file itself is sound and the findings come from the table alone.
    WriteFile(Dir + "/t.dbt", Dbt3(3, {"one", "two"}));
    TOpened Opened = Open(Path);
    ASSERT_EQ(Opened.Code, DBIERR_NONE);
    const std::vector<std::string> Found = Problems(*Opened.Table);
    EXPECT_TRUE(Mentions(Found, "field AMT has 255 decimals in 5 digits"));
    // Sharing is reported once, against the later record, and names the earlier one.
    EXPECT_TRUE(Mentions(Found, "record 2, field NOTE: its memo shares blocks with the memo of record 1"));
    EXPECT_TRUE(Mentions(Found, "record 3, field NOTE: the memo pointer is not a block number"));
    // 9999999999 is all digits but exceeds 4294967295, the highest 32-bit number. It must be
    // reported as no block number and not be wrapped to some other block.
    EXPECT_TRUE(Mentions(Found, "record 4, field NOTE: the memo pointer is not a block number"));
    EXPECT_TRUE(Mentions(Found, "record 5, field NOTE: bad memo pointer (block 77)"));
    // The exact count shows that the blank pointer, the memo used by one record alone and the
    // first user of block 1 raise nothing.
    EXPECT_EQ(Found.size(), 5u) << testing::PrintToString(Found);

    // A pack would carry the damage over; it refuses with the first finding.
    Opened.Table.reset();
    // The read-only table is closed before the exclusive open, which could not be had beside it.
    const std::vector<std::uint8_t> Before = ReadFile(Path);
    Opened = Open(Path, dbiREADWRITE, dbiOPENEXCL);
    ASSERT_EQ(Opened.Code, DBIERR_NONE);
    ClearFailure();
    EXPECT_EQ(Opened.Table->Pack(nullptr), DBIERR_FILECORRUPT);
    EXPECT_NE(FailureMessage(DBIERR_FILECORRUPT).find("not packed: field AMT has 255 decimals"),
              std::string::npos);
    Opened.Table.reset();
    // The refusal must come before the first write, so the file is still the same byte for byte.
    EXPECT_EQ(ReadFile(Path), Before);
}

// The operating system (not the engine) refuses a read-only file's writes: a file system whose
// files open only for reading, as chmod a-w does for anyone but root, and whose descriptors take no
// exclusive lock, as fcntl refuses one on a descriptor open for reading.
class TReadOnlyFiles : public io::TFileSystem {
public:
    DBIResult Open(const std::string& Path, unsigned Flags, std::unique_ptr<io::TFile>& File) override {
        // Only opens that ask for writing are refused, so a driver that falls back to a read-only
        // open can still get the file.
        if (Flags & io::ofWrite) return DBIERR_FILENOACCESS;
        std::unique_ptr<io::TFile> Inner;
        if (DBIResult Code = io::RealFileSystem().Open(Path, Flags, Inner)) return Code;
        // The real file is wrapped so that the limits also hold for calls made on the open file.
        File = std::make_unique<TReadOnlyFile>(std::move(Inner));
        return DBIERR_NONE;
    }
    DBIResult Rename(const std::string&, const std::string&) override { return DBIERR_FILENOACCESS; }
    DBIResult Remove(const std::string&) override { return DBIERR_FILENOACCESS; }
    bool Exists(const std::string& Path) override { return io::RealFileSystem().Exists(Path); }
    std::vector<std::string> List(const std::string& Directory) override {
        return io::RealFileSystem().List(Directory);
    }

private:
    class TReadOnlyFile : public io::TFile {
    public:
        explicit TReadOnlyFile(std::unique_ptr<io::TFile> Inner) : FInner(std::move(Inner)) {}
        DBIResult Read(std::uint64_t Offset, void* Data, std::size_t Count, std::size_t& Got) override {
            return FInner->Read(Offset, Data, Count, Got);
        }
        DBIResult Write(std::uint64_t, const void*, std::size_t) override { return DBIERR_FILENOACCESS; }
        // Nothing can have been written, so there is nothing to flush and a sync may succeed.
        DBIResult Sync() override { return DBIERR_NONE; }
        DBIResult Size(std::uint64_t& Bytes) override { return FInner->Size(Bytes); }
        DBIResult Truncate(std::uint64_t) override { return DBIERR_FILENOACCESS; }
        DBIResult Lock(std::uint64_t Offset, std::uint64_t Length, io::TLockKind Kind) override {
            // Shared locks are passed on to the real file, so a shared reader can still take its
            // locks; only exclusive ones fail.
            return Kind == io::lkExclusive ? DBIERR_FILENOACCESS : FInner->Lock(Offset, Length, Kind);
        }
        DBIResult Unlock(std::uint64_t Offset, std::uint64_t Length) override {
            return FInner->Unlock(Offset, Length);
        }
        std::unique_ptr<io::TMapping> Map() override { return FInner->Map(); }

    private:
        // The wrapper owns the real file and closes it when it is destroyed.
        std::unique_ptr<io::TFile> FInner;
    };
};

TEST(DBaseFaults, AReadOnlyFileSaysSo) {
    const std::string Path = ScratchDirectory() + "/t.dbf";
    WriteFile(Path, BuildDbf(0x03, 0x57, {{"C", 'C', 2, 0}}, {" ab"}));
    // Files is declared before Table so that it is destroyed after it; the table may still use its
    // files while closing.
    TReadOnlyFiles Files;
    std::unique_ptr<TTableDriver> Table;
    ClearFailure();
    // An exclusive open for writing cannot be met by reading alone, so it fails outright and the
    // message says why.
    ASSERT_EQ(dbase::DBaseDriverKind().Open(Files, Path, {dbiREADWRITE, dbiOPENEXCL, 0}, Table),
              DBIERR_TABLEREADONLY);
    EXPECT_NE(FailureMessage(DBIERR_TABLEREADONLY).find("is a read-only file"), std::string::npos);
    // A shared open with the same wish to write succeeds, but the table is read-only: it carries
    // the reason in its description, and the pack is refused.
    ASSERT_EQ(dbase::DBaseDriverKind().Open(Files, Path, {dbiREADWRITE, dbiOPENSHARED, 0}, Table),
              DBIERR_NONE);
    EXPECT_EQ(Table->Desc().ReadOnlyReason, "the file is read-only");
    EXPECT_EQ(Table->Pack(nullptr), DBIERR_TABLEREADONLY);
}

} // namespace
