/*
 * Checks the memory, string and file streams through the calls they share: positions, sizes,
 * transfers and copying. Read and Write return how many bytes they moved, while ReadBuffer and
 * WriteBuffer raise an error when that is fewer than asked for. A write goes to the current
 * position and moves it on, so the order of seeks and writes in a test decides what it sees. The
 * file tests get a fresh directory for each test.
 */
#include "framework/core/streams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using fw::Int64;

// FileStream below is an alias of this fixture, so its tests are reported under that name.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "streams_XXXXXX").string();
        // mkdtemp writes the chosen characters over the X's, so it needs a writable buffer, and
        // Dir is taken from pattern afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }
    std::string Path(const std::string& Name) const { return (Dir / Name).string(); }

    std::filesystem::path Dir;
};

// Rewinds first, so the caller's position does not matter, and leaves the stream at its end.
std::string ReadAll(fw::TStream& Stream) {
    std::string text(static_cast<std::size_t>(Stream.Size()), '\0');
    Stream.SetPosition(0);
    Stream.ReadBuffer(text.data(), static_cast<Int64>(text.size()));
    return text;
}

TEST(MemoryStream, WritesGrowTheBlockAndGapsReadAsZeros) {
    fw::TMemoryStream m;
    m.WriteBuffer("abc", 3);
    EXPECT_EQ(m.Size(), 3);
    // Seeking past the end is allowed: 3 + 2 gives position 5. The one-byte write there makes the
    // size 6, and bytes 3 and 4 read as zeros.
    EXPECT_EQ(m.Seek(2, fw::soFromEnd), 5);
    m.WriteBuffer("z", 1);
    EXPECT_EQ(m.Size(), 6);
    EXPECT_EQ(ReadAll(m), std::string("abc\0\0z", 6));
    // Large enough to need several reallocations; earlier bytes survive each.
    std::string block(100000, 'q');
    m.SetPosition(1);
    m.WriteBuffer(block.data(), static_cast<Int64>(block.size()));
    EXPECT_EQ(m.Size(), 100001);
    EXPECT_EQ(m.Memory()[0], 'a');
    EXPECT_EQ(m.Memory()[100000], 'q');
}

TEST(MemoryStream, SeekOriginsAndSizeChanges) {
    fw::TMemoryStream m;
    m.WriteBuffer("0123456789", 10);
    EXPECT_EQ(m.Seek(4, fw::soFromBeginning), 4);
    EXPECT_EQ(m.Seek(3, fw::soFromCurrent), 7);
    EXPECT_EQ(m.Seek(-1, fw::soFromEnd), 9);
    m.SetSize(5);
    EXPECT_EQ(m.Position(), 5) << "a shrink pulls the position back to the end";
    char c = 0;
    EXPECT_EQ(m.Read(&c, 1), 0);
    // A negative position is accepted; reading and writing there then move 0 bytes instead of
    // raising an error.
    m.SetPosition(-3);
    EXPECT_EQ(m.Read(&c, 1), 0);
    EXPECT_EQ(m.Write(&c, 1), 0);
    EXPECT_THROW(m.SetSize(-1), fw::EStreamError);
    m.Clear();
    EXPECT_EQ(m.Size(), 0);
    EXPECT_EQ(m.Position(), 0);
}

TEST(MemoryStream, ShortTransfersRaiseTheStreamErrors) {
    fw::TMemoryStream m;
    m.WriteBuffer("ab", 2);
    m.SetPosition(0);
    char buffer[4];
    try {
        m.ReadBuffer(buffer, 3);
        FAIL();
    } catch (const fw::EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
    m.SetPosition(-1);
    try {
        m.WriteBuffer("x", 1);
        FAIL();
    } catch (const fw::EWriteError& e) {
        EXPECT_EQ(e.Message(), "Stream write error");
    }
}

TEST(MemoryStream, CopyFromTakesAPartOrTheWholeSource) {
    fw::TStringStream source("hello world");
    fw::TMemoryStream dest;
    source.SetPosition(6);
    EXPECT_EQ(dest.CopyFrom(&source, 3), 3);
    EXPECT_EQ(ReadAll(dest), "wor");
    source.SetPosition(8);
    // ReadAll left dest at its end; cutting the size to 0 also brings the position back to 0.
    dest.SetSize(0);
    EXPECT_EQ(dest.CopyFrom(&source, 0), 11) << "0 copies everything from the start";
    EXPECT_EQ(ReadAll(dest), "hello world");
    source.SetPosition(9);
    // From 9 the source has 2 of its 11 bytes left, fewer than the 5 asked for.
    EXPECT_THROW(dest.CopyFrom(&source, 5), fw::EReadError);
}

TEST(StringStream, WritesOverwriteInPlaceWithoutCuttingTheRest) {
    fw::TStringStream s("abcdef");
    s.SetPosition(2);
    s.WriteString("XY");
    EXPECT_EQ(s.DataString(), "abXYef");
    // The write ended at position 4, so 2 bytes are left; ReadString returns those instead of
    // raising an error.
    EXPECT_EQ(s.ReadString(10), "ef");
    s.Seek(0, fw::soFromEnd);
    s.WriteString("!");
    EXPECT_EQ(s.DataString(), "abXYef!");
    s.SetPosition(1);
    EXPECT_EQ(s.ReadString(3), "bXY");
    EXPECT_EQ(s.ReadString(-1), "");
    s.SetSize(2);
    EXPECT_EQ(s.DataString(), "ab");
}

using FileStream = TempDir;

TEST_F(FileStream, RoundTripThroughAMemoryStream) {
    fw::TMemoryStream out;
    std::string bytes;
    // The pattern repeats after 251 bytes, a prime, so a block of a power-of-two size put in the
    // wrong place would show.
    for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i % 251);
    out.WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
    out.SaveToFile(Path("data.bin"));

    fw::TMemoryStream in;
    in.LoadFromFile(Path("data.bin"));
    EXPECT_EQ(in.Position(), 0);
    EXPECT_EQ(ReadAll(in), bytes);
}

// Each inner block closes its file before the next open.
TEST_F(FileStream, OpenModes) {
    {
        fw::TFileStream f(Path("f.txt"), fw::fmCreate);
        f.WriteBuffer("hello", 5);
    }
    {
        fw::TFileStream f(Path("f.txt"), fw::fmOpenWrite);
        EXPECT_EQ(f.Size(), 5) << "opening for writing keeps the contents";
        f.SetPosition(1);
        f.WriteBuffer("E", 1);
    }
    {
        fw::TFileStream f(Path("f.txt"), fw::fmOpenRead);
        EXPECT_EQ(ReadAll(f), "hEllo");
        EXPECT_THROW(f.WriteBuffer("x", 1), fw::EWriteError);
    }
    {
        fw::TFileStream f(Path("f.txt"), fw::fmOpenReadWrite);
        f.SetSize(2);
        EXPECT_EQ(ReadAll(f), "hE");
    }
    fw::TFileStream f(Path("f.txt"), fw::fmCreate);
    EXPECT_EQ(f.Size(), 0) << "create truncates";
}

TEST_F(FileStream, PositionsAndSizesBeyond4GiB) {
    fw::TFileStream f(Path("big.bin"), fw::fmCreate);
    // Cut to 32 bits this size would be 10, so a narrow offset or size in the calls below would
    // fail the test.
    const Int64 big = (Int64{1} << 32) + 10;
    f.SetSize(big);
    EXPECT_EQ(f.Size(), big);
    EXPECT_EQ(f.Seek(-1, fw::soFromEnd), big - 1);
    f.WriteBuffer("x", 1);
    EXPECT_EQ(f.Position(), big);
    f.SetSize(0);
}

TEST_F(FileStream, OpenAndCreateErrorsNameTheFileAndTheReason) {
    struct Case {
        std::string Name;
        fw::Word Mode;
        std::string Message;
    };
    std::filesystem::create_directory(Dir / "sub");
    const Case cases[] = {
        {"missing.txt", fw::fmOpenRead, "Cannot open file \"%\". No such file or directory"},
        {"sub", fw::fmOpenRead, "Cannot open file \"%\". Is a directory"},
        {"no/such/dir.txt", fw::fmCreate, "Cannot create file \"%\". No such file or directory"},
    };
    for (const Case& c : cases) {
        const std::string path = Path(c.Name);
        std::string expected = c.Message;
        // The directory name differs from run to run, so % holds the place of the full path.
        expected.replace(expected.find('%'), 1, path);
        try {
            fw::TFileStream f(path, c.Mode);
            ADD_FAILURE() << c.Name;
        } catch (const fw::EFCreateError& e) {
            EXPECT_EQ(c.Mode, fw::fmCreate);
            EXPECT_EQ(e.Message(), expected);
        } catch (const fw::EFOpenError& e) {
            EXPECT_NE(c.Mode, fw::fmCreate);
            EXPECT_EQ(e.Message(), expected);
        }
    }
}

TEST_F(FileStream, ShareModesKeepOthersOut) {
    const std::string path = Path("shared.txt");
    {
        fw::TFileStream f(path, fw::fmCreate);
        f.WriteBuffer("keep", 4);
    }
    {
        // The share rules hold between streams of one process too. The scope releases this stream
        // before the readers below open the file.
        fw::TFileStream exclusive(path, fw::fmOpenReadWrite | fw::fmShareExclusive);
        EXPECT_THROW(fw::TFileStream(path, fw::fmOpenRead | fw::fmShareDenyWrite), fw::EFOpenError);
        EXPECT_THROW(fw::TFileStream(path, fw::fmCreate | fw::fmShareExclusive), fw::EFCreateError);
        EXPECT_EQ(exclusive.Size(), 4) << "a refused create leaves the file alone";
    }
    fw::TFileStream reader(path, fw::fmOpenRead | fw::fmShareDenyWrite);
    fw::TFileStream secondReader(path, fw::fmOpenRead | fw::fmShareDenyWrite);
    // Two readers that deny writing can share the file, but an exclusive open fails while they
    // hold it.
    EXPECT_THROW(fw::TFileStream(path, fw::fmOpenReadWrite | fw::fmShareExclusive), fw::EFOpenError);
    fw::TFileStream unlocked(path, fw::fmOpenRead | fw::fmShareDenyNone);
    EXPECT_EQ(ReadAll(unlocked), "keep");
}

} // namespace
