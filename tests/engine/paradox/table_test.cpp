// The .db table: key order through inserts, splits and deletes, sequence numbers, modify,
// autoincrement, empty and pack, and the .px kept in step.
#include <algorithm>
#include <numeric>
#include <random>
#include <set>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/paradox/px_error.h"
#include "tests/engine/paradox/px_fixture.h"

using namespace pxtest;

namespace {

class ParadoxTable : public TScratch {
protected:
    // Key ID (Long), then a 200-byte name: 1 KB blocks hold 4 records, so splits come early.
    std::unique_ptr<TPxTable> Keyed() {
        // Five records of 4 + 200 bytes would take 1020 of the 1024 bytes, which leaves too little
        // for the block's own header, so 4 fit. The last argument makes ID the key.
        return Make("keyed.db", {Field("ID", pftLong), Field("Name", pftAlpha, 200)}, 1);
    }
    // Collects the first field of all records by position, so the result shows the table's order
    // as well as its contents.
    static std::vector<std::int64_t> Ids(TPxTable& T) {
        std::vector<std::int64_t> ids;
        for (std::uint32_t i = 0; i < T.RecordCount(); ++i) ids.push_back(Cell(T, i, 0).Get<std::int64_t>());
        return ids;
    }
};

} // namespace

TEST_F(ParadoxTable, KeyedInsertsKeepKeyOrderThroughSplits) {
    auto t = Keyed();
    ASSERT_EQ(t->Header().RecordsPerBlock(), 4u);
    std::vector<std::int64_t> keys(300);
    // 7 and 300 share no factor, so i * 7 % 300 hits each of 0 to 299 once; less 150, the keys are
    // distinct and run from -150 to 149. Negative keys check that the stored form sorts by sign
    // too.
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = static_cast<std::int64_t>(i * 7 % 300) - 150;
    // The fixed seed repeats the same insert order on each run with the same library.
    std::shuffle(keys.begin(), keys.end(), std::mt19937(42));
    std::set<std::int64_t> model;
    for (std::int64_t k : keys) {
        const std::uint32_t pos = t->Insert(Row(*t, {TValue(k), TValue("n" + std::to_string(k))}), {});
        model.insert(k);
        // The sorted set acts as the model: the position Insert returns must equal the number of
        // smaller keys inserted so far. After 5 and 9, inserting 7 has to give 1.
        ASSERT_EQ(pos, static_cast<std::uint32_t>(std::distance(model.begin(), model.find(k))));
    }
    EXPECT_EQ(Ids(*t), std::vector<std::int64_t>(model.begin(), model.end()));
    // 300 records packed 4 to a block would need 75 blocks. Splits leave blocks partly filled, so
    // a larger count shows that they took place.
    EXPECT_GT(t->Header().FileBlocks, 300u / 4);
    EXPECT_TRUE(t->Check().empty());

    // A fresh open walks the chain from the file alone.
    t.reset();
    t = TPxTable::Open(Files(), PathOf("keyed.db"), true, false);
    EXPECT_EQ(t->RecordCount(), 300u);
    EXPECT_EQ(Ids(*t), std::vector<std::int64_t>(model.begin(), model.end()));
    // -150 is the smallest key, so its record must come first and still carry the name written
    // with it.
    EXPECT_EQ(Cell(*t, 0, 1), TValue("n-150"));
    EXPECT_TRUE(t->Check().empty());
}

TEST_F(ParadoxTable, DuplicateKeyChangesNothing) {
    auto t = Keyed();
    for (int k : {5, 1, 9}) t->Insert(Row(*t, {TValue(k), TValue("x")}), {});
    // Both files are captured while the table is open, so the comparison below covers what is on
    // disk and not just what the handle reports.
    const auto db = Bytes(PathOf("keyed.db"));
    const auto px = Bytes(PathOf("keyed.px"));
    try {
        t->Insert(Row(*t, {TValue(9), TValue("again")}), {});
        // FAIL leaves the test at once, so reaching this line cannot be mistaken for a refused
        // insert.
        FAIL() << "no key violation";
    } catch (const EParadoxError& e) {
        // The kind is checked because EParadoxError is also thrown for other refusals, such as
        // writing through a read-only handle.
        EXPECT_EQ(e.Kind(), pxeKeyViolation);
    }
    EXPECT_EQ(Bytes(PathOf("keyed.db")), db);
    EXPECT_EQ(Bytes(PathOf("keyed.px")), px);
    EXPECT_EQ(Ids(*t), (std::vector<std::int64_t>{1, 5, 9}));
}

TEST_F(ParadoxTable, DeletesFreeBlocksAndReuseThem) {
    auto t = Keyed();
    for (int k = 0; k < 40; ++k) t->Insert(Row(*t, {TValue(k), TValue("r")}), {});
    const unsigned blocks = t->Header().FileBlocks;
    std::vector<std::int64_t> left;
    for (int k = 0; k < 40; ++k)
        if (k % 5) left.push_back(k);
    // Delete from the front (the first block refills from its successor), the middle and the end.
    for (std::int64_t k : {0, 5, 10, 15, 20, 25, 30, 35}) {
        // Each delete shifts the later records down by one, so the position of the next key is
        // looked up afresh.
        const auto ids = Ids(*t);
        t->Delete(static_cast<std::uint32_t>(std::find(ids.begin(), ids.end(), k) - ids.begin()));
    }
    EXPECT_EQ(Ids(*t), left);
    // Position 0 is a new record each time. Of the 32 records left, the keys 1 to 14 without 5 and
    // 10 go, and 20 records starting at key 16 remain.
    for (std::size_t i = 0; i < 12; ++i) t->Delete(0);
    EXPECT_EQ(Ids(*t), std::vector<std::int64_t>(left.begin() + 12, left.end()));
    EXPECT_LT(t->Header().BlocksInUse, blocks);
    EXPECT_NE(t->Header().FirstFreeBlock, 0u);
    EXPECT_TRUE(t->Check().empty());
    // Ten more records make 30, fewer than the 40 the file held before, and the larger keys all go
    // to the end of the chain.
    for (int k = 100; k < 110; ++k) t->Insert(Row(*t, {TValue(k), TValue("again")}), {});
    EXPECT_EQ(t->Header().FileBlocks, blocks) << "freed blocks are used before the file grows";
    while (t->RecordCount()) t->Delete(t->RecordCount() - 1);
    // With the last record gone the chain has no first block, which the header shows as 0. The
    // insert below must be able to start a new chain from that state.
    EXPECT_EQ(t->Header().FirstBlock, 0u);
    EXPECT_EQ(t->Header().RecordCount, 0u);
    EXPECT_TRUE(t->Check().empty());
    t->Insert(Row(*t, {TValue(1), TValue("back")}), {});
    EXPECT_EQ(Ids(*t), (std::vector<std::int64_t>{1}));
}

TEST_F(ParadoxTable, ModifyMovesARecordWhoseKeyChanges) {
    auto t = Keyed();
    for (int k : {10, 20, 30, 40, 50, 60})
        t->Insert(Row(*t, {TValue(k), TValue("v" + std::to_string(k))}), {});
    // Position 1 holds key 20. With the key unchanged the record keeps its place.
    EXPECT_EQ(t->Modify(1, Row(*t, {TValue(20), TValue("same key")}), {}), 1u);
    EXPECT_EQ(Cell(*t, 1, 1), TValue("same key"));
    // The returned position counts the table after the move: once 10 is gone, 20, 30, 40 and 50
    // stand before 55, which gives 4 and not 5.
    EXPECT_EQ(t->Modify(0, Row(*t, {TValue(55), TValue("moved")}), {}), 4u);
    EXPECT_EQ(Ids(*t), (std::vector<std::int64_t>{20, 30, 40, 50, 55, 60}));
    EXPECT_EQ(Cell(*t, 4, 1), TValue("moved"));
    // Key 60 belongs to another record. The refusal must come without losing record 20, which the
    // unchanged list below confirms.
    EXPECT_THROW(t->Modify(0, Row(*t, {TValue(60), TValue("taken")}), {}), EParadoxError);
    EXPECT_EQ(Ids(*t), (std::vector<std::int64_t>{20, 30, 40, 50, 55, 60}));
    EXPECT_TRUE(t->Check().empty());
}

TEST_F(ParadoxTable, UnkeyedTablesAppendInChainOrder) {
    // A 1 KB block holds at most four 250-byte records, so the ten rows spread over several blocks
    // and positions have to be counted across the chain.
    auto t = Make("plain.db", {Field("Name", pftAlpha, 250)});
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(t->Insert(Row(*t, {TValue("row" + std::to_string(i))}), {}), unsigned(i));
    t->Delete(3);
    EXPECT_EQ(Cell(*t, 3, 0), TValue("row4"));
    // Nine records remain after the delete, so the appended one gets position 9 and does not fill
    // the gap left by row3.
    EXPECT_EQ(t->Insert(Row(*t, {TValue("last")}), {}), 9u);
    EXPECT_EQ(Cell(*t, 9, 0), TValue("last"));
    EXPECT_FALSE(std::filesystem::exists(PathOf("plain.px")));
    EXPECT_TRUE(t->Check().empty());
}

TEST_F(ParadoxTable, LowerBoundFindsKeys) {
    auto t = Keyed();
    // 25 even keys, 0 to 48, where key k stands at position k / 2.
    for (int k = 0; k < 50; k += 2) t->Insert(Row(*t, {TValue(k), TValue("e")}), {});
    const TPxField& id = t->Fields()[0];
    for (int k : {-5, 0, 7, 48, 60}) {
        // LowerBound takes the key in its stored form, so the 4 bytes of the Long are encoded just
        // as they are in a record.
        std::string key(4, '\0');
        PxEncode(id, TValue(k), reinterpret_cast<std::uint8_t*>(key.data()));
        // Expected is the position of the first key not below k: 7 gives 4, where key 8 stands; -5
        // is clamped to 0; 60 gives 25, one past the last record.
        EXPECT_EQ(t->LowerBound(key), static_cast<std::uint32_t>(std::clamp((k + 1) / 2, 0, 25))) << k;
    }
}

TEST_F(ParadoxTable, AutoincrementNumbersNewRecords) {
    auto t = Make("auto.db", {Field("N", pftAutoInc), Field("Name", pftAlpha, 10)}, 1);
    // A null value asks the table for the next number, while a given one is kept.
    t->Insert(Row(*t, {TValue(), TValue("a")}), {});
    t->Insert(Row(*t, {TValue(), TValue("b")}), {});
    // A given 10 moves the counter past itself, so the next null gets 11.
    t->Insert(Row(*t, {TValue(10), TValue("given")}), {});
    t->Insert(Row(*t, {TValue(), TValue("c")}), {});
    t.reset();
    // Reopening shows that the counter lives in the file: d gets 12, and the header then holds 13,
    // the next number to hand out.
    t = TPxTable::Open(Files(), PathOf("auto.db"), false, false);
    t->Insert(Row(*t, {TValue(), TValue("d")}), {});
    std::vector<std::int64_t> ids;
    for (std::uint32_t i = 0; i < t->RecordCount(); ++i) ids.push_back(Cell(*t, i, 0).Get<std::int64_t>());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 10, 11, 12}));
    EXPECT_EQ(t->Header().AutoIncrement, 13u);
}

TEST_F(ParadoxTable, PackCompactsBlocksAndEmptyClears) {
    auto t = Keyed();
    // 13 and 100 share no factor, so this inserts each key from 0 to 99 once, out of order.
    for (int k = 0; k < 100; ++k) t->Insert(Row(*t, {TValue(k * 13 % 100), TValue("p")}), {});
    // Deletes positions 0, 1, 2 up to 29 in turn. As earlier deletes have shifted the rest down,
    // these are the even keys 0 to 58, which thins out the blocks and leaves 70 records.
    for (int i = 0; i < 60; i += 2) t->Delete(static_cast<std::uint32_t>(i / 2 * 1));
    const auto before = Ids(*t);
    std::vector<int> percents;
    // The callback gets the progress and decides whether to go on: true continues, and false makes
    // Pack throw, as tested below.
    t->Pack([&](int Percent, const std::string&) {
        percents.push_back(Percent);
        return true;
    });
    EXPECT_EQ(Ids(*t), before);
    // Rounded up to whole blocks: 70 records at 4 each need 18.
    EXPECT_EQ(t->Header().FileBlocks, (before.size() + 3) / 4);
    EXPECT_EQ(t->Header().FirstFreeBlock, 0u);
    EXPECT_FALSE(percents.empty());
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(t->Check().empty());

    EXPECT_THROW(t->Pack([](int, const std::string&) { return false; }), EParadoxError);
    // A cancelled pack must leave the records as they were.
    EXPECT_EQ(Ids(*t), before);

    t->Empty();
    EXPECT_EQ(t->RecordCount(), 0u);
    // An emptied table is cut back to its header, with no data blocks kept.
    EXPECT_EQ(std::filesystem::file_size(PathOf("keyed.db")), t->Header().HeaderSize);
    t->Insert(Row(*t, {TValue(3), TValue("after")}), {});
    EXPECT_EQ(Ids(*t), (std::vector<std::int64_t>{3}));
    EXPECT_TRUE(t->Check().empty());
}

TEST_F(ParadoxTable, RewritesNeedAnExclusiveOpen) {
    // Make returns an exclusive handle, so it is closed before the shared opens below.
    Keyed().reset();
    auto shared = TPxTable::Open(Files(), PathOf("keyed.db"), false, false);
    EXPECT_THROW(shared->Empty(), EParadoxError);
    EXPECT_THROW(shared->Pack({}), EParadoxError);
    auto reader = TPxTable::Open(Files(), PathOf("keyed.db"), true, false);
    EXPECT_THROW(reader->Insert(Row(*reader, {TValue(1), TValue("no")}), {}), EParadoxError);
}

TEST_F(ParadoxTable, SecondaryIndexesOfOtherToolsKeepTheTableReadOnly) {
    Keyed().reset();
    // One name differs from the table's in case, so the match must ignore case. The content is a
    // single byte, so the name alone has to be enough.
    for (const char* index : {"KEYED.X02", "keyed.YG0"}) {
        Save(PathOf(index), {0});
        auto t = TPxTable::Open(Files(), PathOf("keyed.db"), false, false);
        EXPECT_TRUE(t->ReadOnly());
        EXPECT_NE(t->ReadOnlyReason().find("secondary"), std::string::npos);
        EXPECT_THROW(t->Insert(Row(*t, {TValue(1), TValue("x")}), {}), EParadoxError);
        // Removed before the next round, so each name is shown to cause the read-only state by
        // itself.
        std::filesystem::remove(PathOf(index));
    }
    // An extension that merely begins with x does not count as an index.
    Save(PathOf("keyed.xyz"), {0});
    EXPECT_FALSE(TPxTable::Open(Files(), PathOf("keyed.db"), false, false)->ReadOnly());
}

TEST_F(ParadoxTable, ChangesByAnotherOpenAreSeen) {
    Keyed().reset();
    auto a = TPxTable::Open(Files(), PathOf("keyed.db"), false, false);
    auto b = TPxTable::Open(Files(), PathOf("keyed.db"), false, false);
    a->Insert(Row(*a, {TValue(2), TValue("from a")}), {});
    // b was opened before a wrote, so it has to notice the change and not answer from what it read
    // at opening.
    EXPECT_EQ(b->RecordCount(), 1u);
    b->Insert(Row(*b, {TValue(1), TValue("from b")}), {});
    EXPECT_EQ(Ids(*a), (std::vector<std::int64_t>{1, 2}));
    EXPECT_TRUE(a->LockRecord(0));
    // Record locks also hold between two handles of one process, and are free for the other handle
    // once released.
    EXPECT_FALSE(b->LockRecord(0));
    a->UnlockRecord(0);
    EXPECT_TRUE(b->LockRecord(0));
}

TEST_F(ParadoxTable, TwoProcessesInsertIntoOneTable) {
    Keyed().reset();
    auto mine = TPxTable::Open(Files(), PathOf("keyed.db"), false, false);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports by exit status, since a test failure or exception in it would not reach
    // the parent.
    if (child == 0) {
        int status = 0;
        try {
            // The child opens its own handle, as anything inherited through fork would share its
            // open files with the parent.
            auto theirs = TPxTable::Open(io::RealFileSystem(), PathOf("keyed.db"), false, false);
            for (int k = 1; k < 200; k += 2) theirs->Insert(Row(*theirs, {TValue(k), TValue("child")}), {});
        } catch (...) {
            status = 1;
        }
        // Leaves without unwinding into the test framework, whose TearDown would delete the
        // directory the parent is still using.
        _exit(status);
    }
    // The parent adds the even keys while the child adds the odd ones, so both keep changing the
    // same blocks. A lost update would show as a gap in 0 to 199.
    for (int k = 0; k < 200; k += 2) mine->Insert(Row(*mine, {TValue(k), TValue("parent")}), {});
    int status = -1;
    // The child must have finished before the records are compared.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::vector<std::int64_t> all(200);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(Ids(*mine), all);
    EXPECT_TRUE(mine->Check().empty());
}
