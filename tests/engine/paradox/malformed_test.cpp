// Damaged files: each case breaks one thing in a small table; opening or reading must fail with
// a clear error (or, for the .px, be reported by Check) and leave every file as it was.
#include <algorithm>
#include <functional>

#include "engine/paradox/paradox.h"
#include "engine/record.h"

#include "engine/paradox/px_bytes.h"
#include "engine/paradox/px_error.h"
#include "tests/engine/paradox/px_fixture.h"

using namespace pxtest;

namespace {

// The tests patch raw bytes at fixed offsets, so they depend on the exact layout that Build
// produces.
class ParadoxMalformed : public TScratch {
protected:
    // Three 1 KB blocks of four 250-byte records.
    void Build() {
        // A record is 2 + 248 = 250 bytes. After its 6-byte header a 1 KB block has room for 1018
        // bytes, so four records fit and ten need three blocks.
        auto t = Make("bad.db", {Field("ID", pftShort), Field("Name", pftAlpha, 248)}, 1);
        for (int k = 0; k < 10; ++k) t->Insert(Row(*t, {TValue(k), TValue("r")}), {});
        ASSERT_EQ(t->Header().FileBlocks, 3u);
    }
    std::string Db() const { return PathOf("bad.db"); }
    // Reads everything the table has; the error kind it stops at, or -1.
    int ReadAll() {
        // Opening and reading share one try block because some damage is noticed in the header and
        // some only when its block is reached. Any other exception type escapes and fails the
        // test.
        try {
            auto t = TPxTable::Open(Files(), Db(), true, false);
            std::vector<std::uint8_t> r(t->Header().RecordSize);
            for (std::uint32_t i = 0; i < t->RecordCount(); ++i) t->ReadRecord(i, r.data());
            return -1;
        } catch (const EParadoxError& e) {
            EXPECT_NE(std::string(e.what()), "");
            return e.Kind();
        }
    }
};

} // namespace

TEST_F(ParadoxMalformed, DamagedTablesFailCleanly) {
    struct TCase {
        const char* Name;
        std::function<void(std::vector<std::uint8_t>&)> Damage;
        int Kind;
    };
    // Here block is the file offset of the first data block, right after the 2048-byte header, and
    // size is the length of one block. So block + size is where the second block starts, with its
    // link to the next block in the first two bytes.
    const std::uint32_t block = 2048, size = 1024;
    // The word at offset 4 of a block is the offset of its last record, 750 for a full block of
    // four. Writing 1000 claims a fifth record that does not fit, and 251 is no multiple of 250. A
    // link of 1 in block 2 makes the chain run 1, 2, 1 without end.
    const TCase cases[] = {
        {"truncated header", [](auto& f) { f.resize(60); }, pxeCorrupt},
        {"header larger than the file", [](auto& f) { f.resize(1500); }, pxeCorrupt},
        {"header size zero", [](auto& f) { PxPut16(&f[2], 0); }, pxeCorrupt},
        {"not a table", [](auto& f) { f[4] = 1; }, pxeCorrupt},
        {"block size code", [](auto& f) { f[5] = 0; }, pxeCorrupt},
        {"file version", [](auto& f) { f[57] = 99; }, pxeCorrupt},
        {"record size", [](auto& f) { PxPut16(&f[0], 249); }, pxeCorrupt},
        {"no fields", [](auto& f) { PxPut16(&f[33], 0); }, pxeCorrupt},
        {"fields past the header", [](auto& f) { PxPut16(&f[33], 2000); }, pxeCorrupt},
        {"more keys than fields", [](auto& f) { PxPut16(&f[35], 3); }, pxeCorrupt},
        {"unknown field type", [](auto& f) { f[120] = 0x30; }, pxeUnsupported},
        {"short of four bytes",
         [](auto& f) {
             // The record size is raised along with the field, 4 + 248 = 252, so the sizes still
             // add up and only the impossible length of a short is left to object to.
             f[121] = 4;
             PxPut16(&f[0], 252);
         },
         pxeCorrupt},
        {"encrypted", [](auto& f) { PxPut32(&f[92], 0x1234); }, pxeUnsupported},
        {"chain past the last block", [](auto& f) { PxPut16(&f[14], 9); }, pxeCorrupt},
        {"chain loop", [=](auto& f) { PxPut16(&f[block + size], 1); }, pxeCorrupt},
        {"block count beyond capacity", [=](auto& f) { PxPut16(&f[block + 4], 4 * 250); }, pxeCorrupt},
        {"ragged block count", [=](auto& f) { PxPut16(&f[block + 4], 251); }, pxeCorrupt},
        {"file cut inside a block", [=](auto& f) { f.resize(block + size + 100); }, pxeCorrupt},
    };
    Build();
    const auto good = Bytes(Db());
    const auto px = Bytes(PathOf("bad.px"));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from the intact bytes, so the damage never adds up and the error kind
        // belongs to this case alone.
        auto bad = good;
        c.Damage(bad);
        Save(Db(), bad);
        EXPECT_EQ(ReadAll(), c.Kind);
        EXPECT_EQ(Bytes(Db()), bad) << "a failed read changed the file";
        EXPECT_EQ(Bytes(PathOf("bad.px")), px);
    }
    Save(Db(), good);
    // The counter-check: the undamaged table reads to its end, so the failures above come from the
    // damage and not from the setup.
    EXPECT_EQ(ReadAll(), -1);
}

TEST_F(ParadoxMalformed, WritersRefuseADamagedChain) {
    Build();
    auto bad = Bytes(Db());
    PxPut16(&bad[2048 + 1024], 1); // block 2 links back to block 1
    Save(Db(), bad);
    // Opening succeeds, because the header is intact and only a link inside a data block is wrong.
    // The refusal has to come from the writing calls themselves.
    auto t = TPxTable::Open(Files(), Db(), false, false);
    EXPECT_THROW(t->Insert(Row(*t, {TValue(99), TValue("x")}), {}), EParadoxError);
    EXPECT_THROW(t->Delete(0), EParadoxError);
    // Both calls must give up before their first write; a partly done insert would show here.
    EXPECT_EQ(Bytes(Db()), bad);
    EXPECT_FALSE(t->Check().empty());
}

TEST_F(ParadoxMalformed, ABadIndexIsReportedAndRewritten) {
    Build();
    const auto goodPx = Bytes(PathOf("bad.px"));
    // The first two damage the index header, by cutting it short and by clearing its type byte. In
    // the third, the offset skips the 2048-byte header, the 6-byte block header and the 2-byte key
    // to reach the entry's block number.
    const std::function<void(std::vector<std::uint8_t>&)> damages[] = {
        [](auto& f) { f.resize(40); }, [](auto& f) { f[4] = 0; },
        [](auto& f) { f[2048 + 6 + 2] ^= 0x01; }, // block number of the first entry
        [](auto& f) { PxPut16(&f[30], 77); },     // root past the end
    };
    for (const auto& damage : damages) {
        auto px = goodPx;
        damage(px);
        Save(PathOf("bad.px"), px);
        auto t = TPxTable::Open(Files(), Db(), false, false);
        EXPECT_EQ(t->RecordCount(), 10u) << "the table reads without its index";
        const auto problems = t->Check();
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems[0].find("primary index"), std::string::npos) << problems[0];
        // A successful insert has to write a good index again, which the clean check after it
        // proves.
        t->Insert(Row(*t, {TValue(50), TValue("x")}), {});
        EXPECT_TRUE(t->Check().empty());
        // Key 50 sorts after 0 to 9, so it is at position 10. Removing it brings back the ten
        // records that the next round counts and that the saved index describes.
        t->Delete(10);
    }
}

TEST_F(ParadoxMalformed, EmptyFilesAreRefusedOrReported) {
    Build();
    const auto good = Bytes(Db());
    Save(PathOf("bad.px"), {});
    {
        // The inner scope closes the table before the test overwrites its file.
        auto t = TPxTable::Open(Files(), Db(), true, false);
        const auto problems = t->Check();
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems[0].find("primary index"), std::string::npos) << problems[0];
    }
    Save(Db(), {});
    std::unique_ptr<TTableDriver> table;
    // The driver interface reports the failure as a result code, where TPxTable throws.
    EXPECT_EQ(paradox::ParadoxDriverKind().Open(Files(), Db(), {dbiREADONLY, dbiOPENSHARED, 0}, table),
              DBIERR_HEADERCORRUPT);
    EXPECT_TRUE(Bytes(Db()).empty());
}

TEST_F(ParadoxMalformed, CheckFindsHeaderValuesOutOfRange) {
    Build();
    const auto goodDb = Bytes(Db()), goodPx = Bytes(PathOf("bad.px"));
    // Index chooses whether the .px or the .db is damaged, and Finding is a piece of the message
    // that Check must give.
    struct TCase {
        const char* Name;
        bool Index;
        std::function<void(std::vector<std::uint8_t>&)> Damage;
        const char* Finding;
    } cases[] = {
        {"index first block", true, [](auto& f) { PxPut16(&f[14], 99); },
         "primary index: the first or last block"},
        {"index count", true, [](auto& f) { PxPut32(&f[6], 0x7FFFFFFF); }, "more than its 1 blocks can hold"},
        {"index blocks past its end", true, [](auto& f) { PxPut16(&f[12], 500); }, "the file holds 1"},
        {"table without a first block", false, [](auto& f) { PxPut16(&f[14], 0); }, "names no first block"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto bad = c.Index ? goodPx : goodDb;
        c.Damage(bad);
        Save(c.Index ? PathOf("bad.px") : Db(), bad);
        // Opening has to succeed for all of these; the wrong values are left for Check to report.
        const auto problems = TPxTable::Open(Files(), Db(), true, false)->Check();
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find(c.Finding) != std::string::npos;
        })) << testing::PrintToString(problems);
        // Both files are restored whichever one was damaged, so the next case starts clean.
        Save(Db(), goodDb), Save(PathOf("bad.px"), goodPx);
    }
}

// With the first-block pointer gone, a pack would keep nothing the chain cannot reach.
TEST_F(ParadoxMalformed, PackRefusesADamagedTableThatSalvageStillReads) {
    auto t = Make("bad.db", {Field("ID", pftLong), Field("Name", pftAlpha, 20)}, 1);
    for (int k = 0; k < 200; ++k) t->Insert(Row(*t, {TValue(k), TValue("row " + std::to_string(k))}), {});
    t.reset();
    auto bad = Bytes(Db());
    PxPut16(&bad[14], 0);
    Save(Db(), bad);
    std::unique_ptr<TTableDriver> table;
    ASSERT_EQ(paradox::ParadoxDriverKind().Open(Files(), Db(), {dbiREADWRITE, dbiOPENEXCL, 0}, table),
              DBIERR_NONE);
    // Drops any earlier failure text, so the message examined below must come from Pack.
    ClearFailure();
    EXPECT_EQ(table->Pack(nullptr), DBIERR_FILECORRUPT);
    EXPECT_NE(
        FailureMessage(DBIERR_FILECORRUPT).find("not packed: " + Db() + ": the header counts 200 records"),
        std::string::npos)
        << FailureMessage(DBIERR_FILECORRUPT);
    EXPECT_EQ(Bytes(Db()), bad);

    // Collects the key of each salvaged record; returning true asks for the next one. Id points
    // into the table's description, so it must be set before Salvage runs and the table must stay
    // open meanwhile.
    struct TIds : TRecordVisitor {
        const FLDDesc* Id;
        std::vector<std::int64_t> Seen;
        bool Record(std::uint32_t, const std::uint8_t* Buffer, bool) override {
            Seen.push_back(GetField(*Id, Buffer).Get<std::int64_t>());
            return true;
        }
    } ids;
    ids.Id = &table->Desc().Fields[0];
    ASSERT_EQ(table->Salvage(ids), DBIERR_NONE);
    // Sorted because the test does not rely on the order in which records are salvaged. With
    // exactly 200 entries, each equal to its index, none can be missing or doubled.
    std::sort(ids.Seen.begin(), ids.Seen.end());
    ASSERT_EQ(ids.Seen.size(), 200u);
    for (int k = 0; k < 200; ++k) EXPECT_EQ(ids.Seen[k], k);
}
