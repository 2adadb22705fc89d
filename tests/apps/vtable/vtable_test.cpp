// vtable on damaged tables: the reason of a header fault in its message, a non-zero exit where a
// blob cannot be read, pack refusing what check finds damaged, and repair writing a new table
// beside the old one.
#include "tests/engine/core/scratch.h"
#include "tests/engine/dbase/dbf_fixture.h"

#include "engine/driver.h"
#include "engine/record.h"

#include <sys/wait.h>

using enginetest::ReadFile;
using enginetest::ScratchDirectory;
using enginetest::WriteFile;
using namespace engine;

namespace {

// Exit is the program's own exit code, or -1 when it could not be started or did not end normally.
struct TRun {
    int Exit;
    std::string Output; // stdout and stderr
};

// Runs the program through the shell. The quotes keep a path with spaces in one piece, and the
// redirection sends both output streams down the one pipe.
TRun Vtable(const std::string& Command, const std::string& Table) {
    TRun Run{-1, {}};
    std::string Line = VTABLE_PROGRAM;
    Line.append(" ").append(Command).append(" '").append(Table).append("' 2>&1");
    if (FILE* Pipe = popen(Line.c_str(), "r")) {
        // The pipe is read to its end before pclose waits for the program, which could otherwise
        // block on a full pipe and never exit.
        char Chunk[512];
        while (std::size_t N = fread(Chunk, 1, sizeof Chunk, Pipe)) Run.Output.append(Chunk, N);
        const int Status = pclose(Pipe);
        Run.Exit = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    }
    return Run;
}

// A memo file of just its 512-byte header block, whose next free block is number 1: no memo is
// stored.
std::vector<std::uint8_t> EmptyDbt() {
    std::vector<std::uint8_t> Memo(512, 0);
    Memo[0] = 1;
    return Memo;
}

TEST(VtableFaults, AHeaderFaultNamesItsReason) {
    const std::string Path = ScratchDirectory() + "/t.dbf";
    // The record is a blank deletion flag and one byte of data, in step with the declared length
    // of 1, so the fault lies in the length given for type O.
    WriteFile(Path, dbftest::BuildDbf(0x30, 0x57, {{"OBJ", 'O', 1, 0}}, {" x"}));
    const TRun Run = Vtable("dump", Path);
    EXPECT_EQ(Run.Exit, 2);
    EXPECT_NE(Run.Output.find("Corrupt table/index header. " + Path +
                              ": field OBJ (type O) has length 1; the type takes 8."),
              std::string::npos)
        << Run.Output;
}

TEST(VtableFaults, DumpFailsOnAnUnreadableMemo) {
    const std::string Dir = ScratchDirectory();
    // A deletion flag, then the memo pointer right-aligned in ten characters. Block 9 would begin
    // at byte 9 * 512 = 4608, far beyond the 512-byte memo file.
    WriteFile(Dir + "/t.dbf", dbftest::BuildDbf(0x83, 0x57, {{"NOTE", 'M', 10, 0}}, {"          9"}));
    WriteFile(Dir + "/t.dbt", EmptyDbt());
    const TRun Run = Vtable("dump", Dir + "/t.dbf");
    EXPECT_EQ(Run.Exit, 2);
    // The message, and besides it only the header line: no half-printed record.
    std::string Output = Run.Output;
    const std::string Message = "vtable: record 1, field NOTE: Corrupt memo/BLOB file. The memo pointer "
                                "(block 9) does not lead to a memo.\n";
    const std::size_t At = Output.find(Message);
    ASSERT_NE(At, std::string::npos) << Output;
    // The message is cut out before comparing because the order in which the two streams reach the
    // pipe is not fixed.
    EXPECT_EQ(Output.erase(At, Message.size()), "NOTE\n");
}

TEST(VtableFaults, PackRefusesADamagedTableAndRepairCopiesIt) {
    const std::string Dir = ScratchDirectory(), Path = Dir + "/t.db", Repaired = Dir + "/t_repaired.db";
    TDriverKind& Paradox = *DriverByName(szPARADOX);
    FLDDesc Id, Name;
    std::snprintf(Id.szName, sizeof Id.szName, "ID"), Id.cNativeType = 'I';
    std::snprintf(Name.szName, sizeof Name.szName, "NAME"), Name.cNativeType = 'A', Name.iUnits1 = 12;
    TCreateOptions Keyed;
    Keyed.KeyFieldCount = 1;
    ASSERT_EQ(Paradox.Create(io::RealFileSystem(), Path, {Id, Name}, Keyed, nullptr), DBIERR_NONE);
    {
        // The scope ends the exclusive open, so the table is closed before its bytes are read and
        // the program opens it.
        std::unique_ptr<TTableDriver> Table;
        ASSERT_EQ(Paradox.Open(io::RealFileSystem(), Path, {dbiREADWRITE, dbiOPENEXCL, 0}, Table),
                  DBIERR_NONE);
        const TTableDesc& D = Table->Desc();
        std::vector<std::uint8_t> Buffer(D.RecordBufferSize);
        for (int K = 0; K < 200; ++K) {
            // The buffer is reused for every row, so it is cleared before the fields are set.
            ClearRecord(D.Fields, Buffer.data(), D.RecordBufferSize);
            SetField(D.Fields[0], Buffer.data(), TValue(K));
            SetField(D.Fields[1], Buffer.data(), TValue("row " + std::to_string(K)));
            std::uint32_t Position = 0;
            ASSERT_EQ(Table->InsertRecord(Buffer.data(), {}, Position), DBIERR_NONE);
        }
    }
    std::vector<std::uint8_t> Bad = ReadFile(Path);
    // The rows stay in the file and the header still counts 200, but it no longer leads to their
    // first block.
    Bad[14] = Bad[15] = 0; // the first block of the chain
    WriteFile(Path, Bad);

    // Damage that check finds gives 1, while a command that refuses or fails gives 2.
    EXPECT_EQ(Vtable("check", Path).Exit, 1);
    const TRun Pack = Vtable("pack", Path);
    EXPECT_EQ(Pack.Exit, 2);
    EXPECT_NE(
        Pack.Output.find("The table is damaged, so it is not packed: " + Path + ": the header counts 200"),
        std::string::npos)
        << Pack.Output;
    // The refused pack has not changed a byte of the table.
    EXPECT_EQ(ReadFile(Path), Bad);

    const TRun Repair = Vtable("repair", Path);
    EXPECT_EQ(Repair.Exit, 0) << Repair.Output;
    // All 200 rows come back although the start of the chain is lost.
    EXPECT_EQ(Repair.Output, "records: 200 copied into " + Repaired + "\n");
    EXPECT_EQ(ReadFile(Path), Bad);
    EXPECT_EQ(Vtable("check", Repaired).Output, "ok\n");
    const TRun Dump = Vtable("dump", Repaired);
    // The heading and the first two rows take 8 characters each, line ends included, which makes
    // 24.
    EXPECT_EQ(Dump.Output.substr(0, 24), "ID,NAME\n0,row 0\n1,row 1\n");
    // One heading line and 200 rows.
    EXPECT_EQ(std::count(Dump.Output.begin(), Dump.Output.end(), '\n'), 201);
    // A second repair never replaces the first.
    EXPECT_EQ(Vtable("repair", Path).Exit, 2);
}

} // namespace
