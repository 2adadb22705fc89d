// Shared set-up for the Paradox tests: a scratch directory per test, and tables built from a
// compact field list ("A20 NAME, I ID, ...").
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/file.h"
#include "engine/paradox/px_codec.h"
#include "engine/paradox/px_table.h"

namespace pxtest {

using namespace engine;
using namespace engine::paradox;

// Gives a test its own directory under the system temp path, named after suite and test, so tests
// with different names do not meet each other's files.
class TScratch : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        FDir = std::filesystem::temp_directory_path() /
               ("vantic_px_" + std::string(info->test_suite_name()) + "_" + info->name());
        // A run that died before TearDown leaves its tables behind; clearing first means a test
        // starts from an empty directory.
        std::filesystem::remove_all(FDir);
        std::filesystem::create_directories(FDir);
    }
    void TearDown() override { std::filesystem::remove_all(FDir); }

    std::string PathOf(const std::string& Name) const { return (FDir / Name).string(); }
    io::TFileSystem& Files() { return io::RealFileSystem(); }

    // Reads the file to its end. A file that cannot be opened gives an empty vector, not an error.
    static std::vector<std::uint8_t> Bytes(const std::string& Path) {
        std::ifstream in(Path, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    static void Save(const std::string& Path, const std::vector<std::uint8_t>& Data) {
        std::ofstream out(Path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
    }

    // Creates the table and reopens it from disk, so tests work on what was really written. The
    // last two arguments of Open ask for a writable and exclusive handle, which Empty and Pack
    // need.
    std::unique_ptr<TPxTable> Make(const std::string& Name, TPxFields Fields, unsigned Keys = 0,
                                   unsigned BlockKb = 1) {
        TPxNewTable t;
        t.Fields = std::move(Fields);
        t.KeyFields = Keys;
        t.BlockSizeCode = BlockKb;
        TPxTable::Create(Files(), PathOf(Name), t, {});
        return TPxTable::Open(Files(), PathOf(Name), false, true);
    }

    std::filesystem::path FDir;
};

// Offset is not set here. Row and Cell therefore take their fields from Table.Fields(), where the
// offsets are known.
inline TPxField Field(const std::string& Name, TPxFieldType Type, unsigned Size = 0, unsigned Decimals = 0) {
    TPxField f;
    f.Name = Name;
    f.Type = Type;
    f.Size = Size;
    f.Decimals = Decimals;
    return f;
}

// A record of the table's layout with the given values for its first fields.
inline std::vector<std::uint8_t> Row(const TPxTable& Table, const std::vector<TValue>& Values) {
    std::vector<std::uint8_t> r(Table.Header().RecordSize, 0);
    for (std::size_t i = 0; i < Values.size(); ++i) {
        const TPxField& f = Table.Fields()[i];
        // Blob values are skipped and stay zero bytes, as do fields beyond the end of Values.
        if (!PxIsBlob(f.Type)) PxEncode(f, Values[i], r.data() + f.Offset);
    }
    return r;
}

// Position counts from 0 in table order. The whole record is read again on each call, so changes
// between calls show up.
inline TValue Cell(TPxTable& Table, std::uint32_t Position, unsigned FieldIndex) {
    std::vector<std::uint8_t> r(Table.Header().RecordSize);
    Table.ReadRecord(Position, r.data());
    const TPxField& f = Table.Fields()[FieldIndex];
    return PxDecode(f, r.data() + f.Offset);
}

} // namespace pxtest
