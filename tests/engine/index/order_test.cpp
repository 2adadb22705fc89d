/*
 * Checks TOrder, an ordered collection of key and record pairs, against a sorted vector that
 * receives the same random inserts and removals. ExpectMatches compares the two through iteration
 * both ways, positions, fractions, bounds and prefix ranges. Further tests compare TOrderBuilder's
 * bulk result with one grown entry by entry, and cover edge cases of fractions, key storage and
 * compaction.
 */
#include "engine/index/order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using engine::index::TOrder;
using engine::index::TOrderBuilder;
using engine::index::TRecordId;

namespace {

using TEntry = std::pair<std::string, TRecordId>;

// The reference the order is checked against: a sorted vector.
struct TModel {
    bool Unique;
    bool Descending;
    std::vector<TEntry> Entries;
    // Holds the keys of Entries once more so that HasKey need not scan the vector. Insert and
    // Remove must change both together.
    std::multiset<std::string> Keys;

    bool Before(const TEntry& a, const TEntry& b) const {
        if (a.first != b.first) return Descending ? b.first < a.first : a.first < b.first;
        // Equal keys are ordered by rising record number, whichever way the keys run.
        return a.second < b.second;
    }
    bool HasKey(const std::string& key) const { return Keys.contains(key); }
    bool Insert(const TEntry& e) {
        if (Unique && HasKey(e.first)) return false;
        Entries.insert(std::upper_bound(Entries.begin(), Entries.end(), e,
                                        [&](const TEntry& a, const TEntry& b) { return Before(a, b); }),
                       e);
        Keys.insert(e.first);
        return true;
    }
    bool Remove(const TEntry& e) {
        auto it = std::find(Entries.begin(), Entries.end(), e);
        if (it == Entries.end()) return false;
        Entries.erase(it);
        // Erases a single occurrence through its iterator. Erasing by value would remove all equal
        // keys and leave the set out of step with Entries.
        Keys.erase(Keys.find(e.first));
        return true;
    }
    std::size_t CountWhere(auto pred) const { return std::count_if(Entries.begin(), Entries.end(), pred); }
};

std::vector<TEntry> Contents(const TOrder& order) {
    std::vector<TEntry> out;
    for (auto it = order.IteratorAt(0); it.Valid(); ++it)
        out.emplace_back(std::string((*it).Key), (*it).Record);
    return out;
}

std::string RandomKey(std::mt19937& rng) {
    // A small alphabet and short keys give many equal keys and shared prefixes.
    std::string key(1 + rng() % 3, 'a');
    // The byte 0xff checks that keys compare as unsigned bytes: taken as signed it would sort
    // before 'a'.
    for (char& c : key) c = "ab\xff"[rng() % 3];
    return key;
}

void ExpectMatches(const TOrder& order, const TModel& model, std::mt19937& rng) {
    ASSERT_EQ(order.Size(), model.Entries.size());
    ASSERT_EQ(Contents(order), model.Entries);
    std::vector<TEntry> backwards;
    // On an empty order Size() - 1 wraps around to the largest value, so the loop tests Size()
    // before it looks at the iterator.
    for (auto it = order.IteratorAt(order.Size() - 1); order.Size() && it.Valid(); --it)
        backwards.emplace_back(std::string((*it).Key), (*it).Record);
    std::reverse(backwards.begin(), backwards.end());
    ASSERT_EQ(backwards, model.Entries);
    for (std::size_t i = 0; i < model.Entries.size(); i += 1 + rng() % 7) {
        const TEntry& e = model.Entries[i];
        ASSERT_EQ(order.At(i).Key, e.first);
        ASSERT_EQ(order.At(i).Record, e.second);
        ASSERT_EQ(order.PositionOf(e.first, e.second), i);
        // A position turned into a fraction and back must come out unchanged, which fails if
        // rounding is off by one anywhere.
        ASSERT_EQ(order.PositionAtFraction(order.Fraction(i)), i);
    }
    for (int probe = 0; probe < 20; ++probe) {
        std::string key = RandomKey(rng);
        // In the descending order the entries before a key are those with larger keys. Counting
        // them gives the lower bound, and adding the equal ones gives the upper bound.
        auto before = [&](const std::string& k) { return model.Descending ? k > key : k < key; };
        std::size_t lower = model.CountWhere([&](const TEntry& e) { return before(e.first); });
        std::size_t upper =
            model.CountWhere([&](const TEntry& e) { return before(e.first) || e.first == key; });
        ASSERT_EQ(order.LowerBound(key), lower) << key;
        ASSERT_EQ(order.UpperBound(key), upper) << key;
        auto [first, end] = order.PrefixRange(key);
        // Checks each entry, so the range must hold all keys with the prefix and no others. When
        // none match, it has to be empty.
        for (std::size_t i = 0; i < model.Entries.size(); ++i)
            ASSERT_EQ(model.Entries[i].first.starts_with(key), i >= first && i < end) << key << " at " << i;
        // Record numbers here stay far below 1'000'000, so a lookup that ignored the record and
        // matched the key alone would be caught.
        ASSERT_FALSE(order.PositionOf(key, 1'000'000).has_value());
    }
}

class OrderModelTest : public testing::TestWithParam<std::tuple<bool, bool>> {};

TEST_P(OrderModelTest, RandomInsertAndRemoveMatchSortedVector) {
    auto [unique, descending] = GetParam();
    TOrder order(unique, descending);
    TModel model{unique, descending, {}, {}};
    // The seed is fixed for each of the four combinations, from 0 to 3, so a failure can be
    // repeated.
    std::mt19937 rng(unique * 2 + descending);
    TRecordId next = 1;
    // Growth then shrinkage, so that nodes split, merge, share items and the root changes height.
    for (int phase = 0; phase < 2; ++phase) {
        for (int step = 0; step < 24000; ++step) {
            // Three steps in four insert during the first phase, and one in four during the
            // second.
            bool grow = phase == 0 ? rng() % 4 != 0 : rng() % 4 == 0;
            if (grow || model.Entries.empty()) {
                // RandomKey has only 3 + 9 + 27 = 39 different results, too few to grow a unique
                // order. Numbers below 40000 leave room to grow and still collide now and then.
                TEntry e{unique ? std::to_string(rng() % 40000) : RandomKey(rng), next++};
                if (model.Unique && model.HasKey(e.first)) {
                    // The model stays as it was, so the next full comparison catches any change.
                    ASSERT_FALSE(order.Insert(e.first, e.second));
                    ASSERT_EQ(order.Size(), model.Entries.size());
                } else {
                    ASSERT_TRUE(order.Insert(e.first, e.second));
                    model.Insert(e);
                }
            } else {
                TEntry e = model.Entries[rng() % model.Entries.size()];
                ASSERT_TRUE(order.Remove(e.first, e.second));
                ASSERT_TRUE(model.Remove(e));
                // Record numbers are never reused, so the same pair cannot be present a second
                // time.
                ASSERT_FALSE(order.Remove(e.first, e.second));
            }
            if (step % 2000 == 0) ExpectMatches(order, model, rng);
        }
        ExpectMatches(order, model, rng);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OrderModelTest, testing::Combine(testing::Bool(), testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Unique" : "Duplicates") +
                                    (std::get<1>(info.param) ? "Descending" : "Ascending");
                         });

TEST(OrderBuilderTest, BulkBuildEqualsIncrementalBuild) {
    for (bool descending : {false, true}) {
        std::mt19937 rng(7);
        TOrder incremental(false, descending);
        TOrderBuilder builder(false, descending);
        // Long shared prefixes, keys that differ only past the eighth or sixteenth byte or in a
        // trailing zero byte, and equal keys met in falling record order.
        const std::string prefixes[] = {"", "customer", "customer name ",
                                        std::string("pad\0\0\0\0\0\0\0", 10)};
        for (TRecordId r = 1; r <= 50'000; ++r) {
            std::string key = prefixes[rng() % 4] + RandomKey(rng) + std::to_string(rng() % 1000);
            if (rng() % 5 == 0) key.push_back('\0');
            // Odd steps use their own number, 1 to 49'999, and even steps run down from 99'998 to
            // 50'000. No record therefore occurs twice, and equal keys do not arrive in record
            // order.
            const TRecordId record = r % 2 ? r : 100'000 - r;
            incremental.Insert(key, record);
            builder.Add(key, record);
        }
        TOrder built;
        ASSERT_FALSE(builder.Finish(built).has_value());
        // The target was created ascending, so the direction must come from the builder.
        EXPECT_EQ(built.Descending(), descending);
        ASSERT_EQ(Contents(built), Contents(incremental));
        // A built order keeps working as a tree.
        ASSERT_TRUE(built.Insert("zzz", 60'000));
        // The key is copied into a string first, so that the argument does not point into the
        // storage being changed. One insert and one removal leave the size at 50'000.
        ASSERT_TRUE(built.Remove(std::string(built.At(0).Key), built.At(0).Record));
        EXPECT_EQ(built.Size(), 50'000u);
    }
}

TEST(OrderBuilderTest, DuplicateInUniqueBuildLeavesOrderAsItWas) {
    TOrder order(true);
    ASSERT_TRUE(order.Insert("kept", 9));
    TOrderBuilder builder(true);
    builder.Add("b", 1);
    builder.Add("a", 2);
    builder.Add("b", 3);
    // Finish returns the repeated key with its two records, 1 and 3, and leaves the old contents
    // of the target in place.
    auto duplicate = builder.Finish(order);
    ASSERT_TRUE(duplicate.has_value());
    EXPECT_EQ(duplicate->Key, "b");
    EXPECT_EQ(duplicate->First, 1u);
    EXPECT_EQ(duplicate->Second, 3u);
    EXPECT_EQ(Contents(order), (std::vector<TEntry>{{"kept", 9}}));
}

TEST(OrderTest, FractionsOfEmptySingleAndManyEntries) {
    TOrder order;
    EXPECT_EQ(order.PositionAtFraction(0.5), 0u);
    EXPECT_FALSE(order.IteratorAt(0).Valid());
    order.Insert("a", 1);
    EXPECT_EQ(order.Fraction(0), 0.0);
    // Adding 1000 gives every number four digits, so text order equals number order. The 101
    // entries occupy positions 0 to 100, which makes one half land exactly on 50, and fractions
    // outside 0 to 1 are held to the ends.
    for (TRecordId r = 2; r <= 101; ++r) order.Insert("k" + std::to_string(1000 + r), r);
    EXPECT_EQ(order.Fraction(100), 1.0);
    EXPECT_EQ(order.PositionAtFraction(0.5), 50u);
    EXPECT_EQ(order.PositionAtFraction(-3), 0u);
    EXPECT_EQ(order.PositionAtFraction(7), 100u);
}

TEST(OrderTest, ReinsertingKeysTakenFromTheOrderItself) {
    // Keys seen through At() point into the order's storage, which an insert may move.
    TOrder order;
    for (TRecordId r = 0; r < 3000; ++r)
        order.Insert(order.Size() ? order.At(0).Key : "seed-key-long-enough", r);
    // All 3000 entries share one key, so the upper bound equals the size only if no copy of the
    // key was damaged by the storage moving.
    EXPECT_EQ(order.UpperBound("seed-key-long-enough"), 3000u);
}

TEST(OrderTest, ArenaCompactionKeepsContents) {
    TOrder order;
    std::string big(4000, 'x');
    for (TRecordId r = 0; r < 2000; ++r) order.Insert(big + std::to_string(r), r);
    // Drops 1990 of 2000 keys of about 4000 bytes each, leaving nearly all key storage unused. The
    // ten survivors end in 1990 to 1999, so their positions must be 0 to 9.
    for (TRecordId r = 0; r < 1990; ++r) ASSERT_TRUE(order.Remove(big + std::to_string(r), r));
    ASSERT_EQ(order.Size(), 10u);
    for (TRecordId r = 1990; r < 2000; ++r) EXPECT_EQ(order.PositionOf(big + std::to_string(r), r), r - 1990);
}

} // namespace
