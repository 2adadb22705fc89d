// The .mb file: leader-only, sub-allocated and whole-block blobs, replacement and release, and
// blob pointers that lead nowhere.
#include "engine/paradox/px_bytes.h"
#include "engine/paradox/px_error.h"
#include "tests/engine/paradox/px_fixture.h"

using namespace pxtest;

namespace {

// Fixture for a table with five blob fields, numbered 1 to 5 behind the ID at 0. The helpers work
// on raw record bytes, so tests can look at the stored pointer as well as at the blob it leads to.
class ParadoxBlob : public TScratch {
protected:
    std::unique_ptr<TPxTable> Table() {
        return Make("blobs.db",
                    {Field("ID", pftShort), Field("Memo", pftMemoBlob, 20), Field("Bin", pftBinaryBlob, 10),
                     Field("Pic", pftGraphic, 15), Field("Ole", pftOle, 10),
                     Field("Fmt", pftFormattedMemo, 12)},
                    1, 2);
    }
    // The pattern is computed modulo 256 and steps by 7, so Data(3) is 1, 8, 15. Another seed
    // changes each byte, which makes a blob read from the wrong field or an old version visible.
    static TBytes Data(std::size_t N, std::uint8_t Seed = 1) {
        TBytes b(N);
        for (std::size_t i = 0; i < N; ++i) b[i] = static_cast<std::uint8_t>(Seed + i * 7);
        return b;
    }
    // ReadBlob needs the field's bytes from the record, since the leader and pointer are stored
    // there; the record is therefore read first.
    static TBytes Blob(TPxTable& T, std::uint32_t Position, unsigned Field) {
        std::vector<std::uint8_t> r(T.Header().RecordSize);
        T.ReadRecord(Position, r.data());
        return T.ReadBlob(Field, r.data() + T.Fields()[Field].Offset);
    }
    static std::vector<std::uint8_t> Pointer(TPxTable& T, std::uint32_t Position, unsigned Field) {
        std::vector<std::uint8_t> r(T.Header().RecordSize);
        T.ReadRecord(Position, r.data());
        const TPxField& f = T.Fields()[Field];
        // The pointer is the last 10 bytes of the field: four for the place in the .mb, four for
        // the length and two more. What comes before it is the leader.
        return {r.begin() + f.Offset + f.Size - 10, r.begin() + f.Offset + f.Size};
    }
};

} // namespace

TEST_F(ParadoxBlob, EverySizeRoundTripsInEveryBlobType) {
    auto t = Table();
    // Empty, within the leader, just past it, the largest sub-allocated size, the smallest whole
    // block, and several blocks.
    const std::size_t sizes[] = {0, 10, 20, 21, 2048, 2049, 4087, 4088, 70000};
    std::int64_t id = 0;
    for (std::size_t n : sizes) {
        TPxBlobWrites blobs;
        // The field number is the seed, so blobs of equal size still differ between fields.
        for (unsigned f = 1; f <= 5; ++f) blobs.emplace_back(f, Data(n, static_cast<std::uint8_t>(f)));
        t->Insert(Row(*t, {TValue(++id)}), blobs);
    }
    // The table is closed and opened again so that the blobs are read from the files and not from
    // anything the writing table still holds.
    t.reset();
    t = TPxTable::Open(Files(), PathOf("blobs.db"), true, false);
    // IDs were handed out in rising order, so record i holds the blobs of sizes[i].
    for (std::uint32_t i = 0; i < std::size(sizes); ++i)
        for (unsigned f = 1; f <= 5; ++f) {
            SCOPED_TRACE("size " + std::to_string(sizes[i]) + " field " + std::to_string(f));
            EXPECT_EQ(Blob(*t, i, f), Data(sizes[i], static_cast<std::uint8_t>(f)));
        }
    EXPECT_TRUE(t->Check().empty());
    // The .mb grows in whole blocks of 4096 bytes, even when the last blob does not fill its
    // block.
    EXPECT_EQ(std::filesystem::file_size(PathOf("blobs.mb")) % 4096, 0u);
}

TEST_F(ParadoxBlob, PointersNameTheBlockKind) {
    auto t = Table();
    t->Insert(Row(*t, {TValue(1)}), {{1, Data(10)}});
    t->Insert(Row(*t, {TValue(2)}), {{1, Data(2048)}});
    t->Insert(Row(*t, {TValue(3)}), {{1, Data(2049)}});
    const auto leader = Pointer(*t, 0, 1), small = Pointer(*t, 1, 1), large = Pointer(*t, 2, 1);
    EXPECT_EQ(PxGet32(leader.data()), 0u) << "a blob within its leader stays out of the .mb";
    EXPECT_EQ(PxGet32(leader.data() + 4), 10u);
    EXPECT_LT(small[0], 64) << "2048 bytes go to a sub-allocated slot";
    // The low byte of the pointer is the slot and the rest is the block's offset. 4096 is the
    // first block after the one at offset 0.
    EXPECT_EQ(PxGet32(small.data()) & ~0xFFu, 4096u);
    EXPECT_EQ(large[0], 0xFF) << "2049 bytes get a block of their own";
    const auto mb = Bytes(PathOf("blobs.mb"));
    // Clearing the low byte, 0xFF for a whole block, leaves the offset of the block itself.
    const std::uint32_t largeAt = PxGet32(large.data()) & ~0xFFu;
    // Byte 0 of a block is its type: 2 for a block holding one blob, 3 for a block of
    // sub-allocated slots. In the single-blob block the length follows at byte 3.
    EXPECT_EQ(mb[largeAt], 2);
    EXPECT_EQ(PxGet32(&mb[largeAt + 3]), 2049u);
    EXPECT_EQ(mb[4096], 3);
}

TEST_F(ParadoxBlob, ReplacingABlobFreesTheOldSpace) {
    auto t = Table();
    t->Insert(Row(*t, {TValue(1)}), {{1, Data(9000)}, {2, Data(100)}});
    const auto size = std::filesystem::file_size(PathOf("blobs.mb"));
    // Field 1 gets new bytes of the same length under another seed; field 2 is not mentioned and
    // must survive the change.
    t->Modify(0, Row(*t, {TValue(1)}), {{1, Data(9000, 9)}});
    EXPECT_EQ(Blob(*t, 0, 1), Data(9000, 9));
    EXPECT_EQ(Blob(*t, 0, 2), Data(100)) << "blobs not named keep their value";
    EXPECT_EQ(std::filesystem::file_size(PathOf("blobs.mb")), size) << "the freed run is used again";
    t->Delete(0);
    // Deleting the record must have released both its large block run and its slot, or this insert
    // would make the file grow.
    t->Insert(Row(*t, {TValue(2)}), {{1, Data(9000, 4)}, {2, Data(100, 5)}});
    EXPECT_EQ(std::filesystem::file_size(PathOf("blobs.mb")), size);
    EXPECT_EQ(Blob(*t, 0, 2), Data(100, 5));
    EXPECT_TRUE(t->Check().empty());
}

TEST_F(ParadoxBlob, BadPointersGiveAClearError) {
    auto t = Table();
    t->Insert(Row(*t, {TValue(1)}), {{1, Data(3000)}, {2, Data(500)}});
    std::vector<std::uint8_t> r(t->Header().RecordSize);
    t->ReadRecord(0, r.data());
    const TPxField& memo = t->Fields()[1];
    std::uint8_t* pointer = r.data() + memo.Offset + memo.Size - 10;
    struct TDamage {
        const char* Name;
        std::uint32_t Where;
        std::uint32_t Length;
    };
    // The genuine pointer of the 3000-byte blob; the cases below bend either its place or its
    // length.
    const std::uint32_t at = PxGet32(pointer);
    // "Length disagrees" keeps a valid place but claims 2999 bytes where 3000 are stored.
    // "Leader-only but long" uses place 0, which means nothing is in the .mb, with a length the
    // leader cannot hold. "Header block" points at offset 0, where no blob lives.
    const TDamage damage[] = {
        {"past the end", 0x7FFF0000u | 0xFF, 3000},
        {"length disagrees", at, 2999},
        {"leader-only but long", 0, 3000},
        {"slot in a large block", (at & ~0xFFu) | 3, 3000},
        {"header block", 0xFF, 3000},
    };
    for (const TDamage& d : damage) {
        SCOPED_TRACE(d.Name);
        // Only the copy in memory is damaged, and both words are written for each case, so nothing
        // carries over to the next.
        PxPut32(pointer, d.Where);
        PxPut32(pointer + 4, d.Length);
        try {
            t->ReadBlob(1, r.data() + memo.Offset);
            ADD_FAILURE() << "read a damaged pointer";
        } catch (const EParadoxError& e) {
            EXPECT_EQ(e.Kind(), pxeBlobCorrupt);
        }
    }
}

TEST_F(ParadoxBlob, AMissingBlobFileIsNamed) {
    auto t = Table();
    t->Insert(Row(*t, {TValue(1)}), {{1, Data(5)}, {2, Data(3000)}});
    t.reset();
    std::filesystem::remove(PathOf("blobs.mb"));
    // Opening succeeds without the .mb; the error is raised only once a blob that lives there is
    // read.
    t = TPxTable::Open(Files(), PathOf("blobs.db"), false, false);
    EXPECT_EQ(Blob(*t, 0, 1), Data(5)) << "leader-only blobs need no .mb";
    try {
        Blob(*t, 0, 2);
        FAIL();
    } catch (const EParadoxError& e) {
        EXPECT_EQ(e.Kind(), pxeBlobMissing);
    }
}
