// Crash safety through the file seam: every write of a change is made to fail (or to store only
// part of itself) in turn; reopening afterwards must show the table before or after the change,
// never a mix, with its .mb and .px consistent.
#include <functional>

#include "engine/io/fault.h"
#include "engine/paradox/px_error.h"
#include "tests/engine/paradox/px_fixture.h"

using namespace pxtest;

namespace {

using TSnapshot = std::vector<std::pair<std::int64_t, TBytes>>;

class ParadoxCrash : public TScratch {
protected:
    // Save and Restore pair files by their index in this array.
    const char* const Names[3] = {"crash.db", "crash.mb", "crash.px"};

    // Starts from no files, then inserts 13 records with keys 0 to 120 in steps of 10, which
    // leaves gaps for a later insert. Each memo holds 3000 bytes of its own number, too many for
    // its leader, so the .mb takes part in every change that touches a record.
    void Build() {
        for (const char* n : Names) std::filesystem::remove(PathOf(n));
        auto t =
            Make("crash.db",
                 {Field("ID", pftLong), Field("Name", pftAlpha, 200), Field("Memo", pftMemoBlob, 11)}, 1);
        for (int k = 0; k < 13; ++k)
            t->Insert(Row(*t, {TValue(k * 10), TValue("r")}), {{2, TBytes(3000, std::uint8_t(k))}});
    }
    // Opening the table again is part of the test, as this is where an interrupted change must be
    // settled. The snapshot compares keys and memos, and Check covers the consistency of the
    // files.
    TSnapshot Snapshot(io::TFileSystem& Files) {
        auto t = TPxTable::Open(Files, PathOf("crash.db"), true, false);
        TSnapshot s;
        std::vector<std::uint8_t> r(t->Header().RecordSize);
        for (std::uint32_t i = 0; i < t->RecordCount(); ++i) {
            t->ReadRecord(i, r.data());
            const TPxField& memo = t->Fields()[2];
            s.emplace_back(PxDecode(t->Fields()[0], r.data()).Get<std::int64_t>(),
                           t->ReadBlob(2, r.data() + memo.Offset));
        }
        EXPECT_TRUE(t->Check().empty());
        return s;
    }
    std::vector<std::vector<std::uint8_t>> Save() {
        std::vector<std::vector<std::uint8_t>> files;
        for (const char* n : Names) files.push_back(Bytes(PathOf(n)));
        return files;
    }
    void Restore(const std::vector<std::vector<std::uint8_t>>& Files) {
        // The class has its own Save, which hides the one in TScratch, so the base class must be
        // named.
        for (int i = 0; i < 3; ++i) TScratch::Save(PathOf(Names[i]), Files[i]);
        // A journal left by the previous round belongs to other file contents and must not be
        // found beside the restored ones.
        std::filesystem::remove(PathOf("crash.db.journal"));
    }

    // Runs Change with the Nth write failing, for every N until it succeeds untouched.
    void Sweep(const std::function<void(TPxTable&)>& Change, std::size_t Cut, bool Exclusive = false) {
        Build();
        const auto original = Save();
        const TSnapshot before = Snapshot(Files());
        TSnapshot after;
        {
            // The inner scope closes the table before the snapshot opens it again.
            auto t = TPxTable::Open(Files(), PathOf("crash.db"), false, Exclusive);
            Change(*t);
        }
        after = Snapshot(Files());
        // If the change did nothing, each later comparison would pass without proving anything.
        ASSERT_NE(before, after);
        for (int n = 1;; ++n) {
            SCOPED_TRACE("write " + std::to_string(n));
            Restore(original);
            io::TFaultyFileSystem faulty(Files());
            // A cut of 0 selects a write that fails outright; otherwise the nth write stores only
            // part of itself.
            if (Cut)
                faulty.CutWrite(n, Cut);
            else
                faulty.FailWrite(n);
            bool failed = false;
            // The table lives inside the try block, so it is closed before the snapshot below,
            // whether or not the change threw.
            try {
                auto t = TPxTable::Open(faulty, PathOf("crash.db"), false, Exclusive);
                Change(*t);
            } catch (const EParadoxError&) {
                failed = true;
            }
            const TSnapshot now = Snapshot(Files());
            // No crash means n is past the last write of the change, so this round ran undisturbed
            // and must give the final state.
            if (!faulty.Crashed()) {
                EXPECT_FALSE(failed);
                EXPECT_EQ(now, after);
                break;
            }
            EXPECT_TRUE(now == before || now == after);
            // Keeps the loop from running forever should the fault be hit in each round.
            ASSERT_LT(n, 200);
        }
    }
};

} // namespace

TEST_F(ParadoxCrash, InsertWithSplitAndBlob) {
    for (std::size_t cut : {0, 100}) {
        SCOPED_TRACE(cut);
        Sweep(
            [](TPxTable& T) {
                // Key 15 belongs between 10 and 20, inside the first block, which is already full
                // with 12 records and has to split.
                T.Insert(Row(T, {TValue(15), TValue("new")}), {{2, TBytes(5000, 0xAB)}});
            },
            cut);
    }
}

TEST_F(ParadoxCrash, ModifyThatMovesTheRecord) {
    // The key goes from 0, the lowest, to 999, the highest, so the record leaves the first
    // position for the last.
    Sweep([](TPxTable& T) { T.Modify(0, Row(T, {TValue(999), TValue("moved")}), {{2, TBytes(100, 7)}}); }, 0);
}

TEST_F(ParadoxCrash, DeleteThatEmptiesABlock) {
    // The 13th record is alone in the last block.
    Sweep([](TPxTable& T) { T.Delete(12); }, 0);
}

TEST_F(ParadoxCrash, DeleteThenPack) {
    // The delete comes first to leave Pack some space to win back. The table is opened exclusively
    // for this.
    Sweep(
        [](TPxTable& T) {
            T.Delete(0);
            T.Pack({});
        },
        0, true);
}

TEST_F(ParadoxCrash, Empty) {
    Sweep([](TPxTable& T) { T.Empty(); }, 0, true);
}
