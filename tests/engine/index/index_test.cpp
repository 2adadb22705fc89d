/*
 * Builds indexes over a few in-memory rows and checks the record order, searches, ranges, refusals
 * and stored definitions. The small helpers compose a TIndexDefinition, Make turns it into a
 * TIndex, and Build feeds it rows through a TIndexBuilder, whose Finish reports the outcome.
 * Results are read back as record numbers or as half-open position pairs. The IndexSetTest cases
 * go through TIndexSet instead, which keeps several indexes in step and stores their definitions
 * on disk.
 */
#include "engine/index/index.h"

#include "engine/io/file.h"
#include "tests/engine/index/fields.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace engine::index {
namespace {

using testing::PeopleFields;
using testing::Reader;
using testing::TRow;

TRow Person(const char* Name, std::int64_t Qty) {
    return {TValue(Name), TValue("x"), TValue(1.0), TValue(Qty), TValue(TDate{1}), TValue(true), TValue()};
}

// Field numbers count from 1, unlike row positions: 1 is NAME and 4 is QTY, and their order here
// is the order of the key parts.
TIndexDefinition ByFields(const char* Tag, std::vector<std::uint16_t> Fields) {
    TIndexDefinition d;
    d.TagName = Tag;
    d.KeyFields = std::move(Fields);
    return d;
}

TIndexDefinition ByExpression(const char* Tag, const char* Expression) {
    TIndexDefinition d;
    d.TagName = Tag;
    d.Expression = true;
    d.KeyExpression = Expression;
    return d;
}

// The definition with the given flags set.
TIndexDefinition With(TIndexDefinition D, std::initializer_list<bool TIndexDefinition::*> Flags) {
    // Each flag is a pointer to a bool member, so one loop can set whichever flags the caller
    // lists. D is a copy, which leaves the caller's definition free for further variants.
    for (auto flag : Flags) D.*flag = true;
    return D;
}

TIndexDefinition WithCondition(TIndexDefinition D, const char* Condition) {
    D.Subset = true;
    D.KeyCondition = Condition;
    return D;
}

std::unique_ptr<TIndex> Make(const TIndexDefinition& D) {
    std::unique_ptr<TIndex> index;
    std::string message;
    EXPECT_EQ(TIndex::Create(D, PeopleFields(), index, message), DBIERR_NONE) << message;
    return index;
}

std::vector<TRecordId> Records(const TIndex& Index) {
    std::vector<TRecordId> out;
    for (auto it = Index.Order().IteratorAt(0); it.Valid(); ++it) out.push_back((*it).Record);
    return out;
}

// Records are numbered from 1 in row order, so expected lists refer to places in People plus one.
// A failed assertion leaves just this helper, not the test that called it.
void Build(TIndex& Index, const std::vector<TRow>& Rows) {
    TIndexBuilder builder(Index);
    for (std::size_t i = 0; i < Rows.size(); ++i) builder.Add(Reader(Rows[i]), i + 1);
    ASSERT_EQ(builder.Finish(), DBIERR_NONE);
}

// Records 1 and 3 differ in the case of their names, so they are equal under a case-insensitive
// key and distinct under an exact one.
const std::vector<TRow> People = {Person("smith", 5), Person("Adams", 1), Person("SMITH", 2),
                                  Person("baker", 9)};

TEST(IndexTest, ExpressionKeysCaseInsensitiveDescendingAndSubset) {
    struct TCase {
        TIndexDefinition Definition;
        std::vector<TRecordId> Expected;
    };
    // Exact keys put capitals before small letters, hence Adams, SMITH, baker, smith. Folding
    // makes records 1 and 3 equal, and equal keys fall back to record number. That fallback stays
    // ascending in the descending order too, so it gives 1, 3, 4, 2 and not the full reverse 3, 1,
    // 4, 2. The subset drops record 2, whose QTY is 1. The last expression adds QTY to the folded
    // name, which puts record 3 (QTY 2) before record 1 (QTY 5).
    TIndexDefinition byName = ByExpression("NAME", "NAME");
    TIndexDefinition folded = With(byName, {&TIndexDefinition::CaseInsensitive});
    TIndexDefinition descending = With(folded, {&TIndexDefinition::Descending});
    TIndexDefinition subset = WithCondition(folded, "QTY > 1");
    TIndexDefinition compound = ByFields("QN", {4, 1});
    TIndexDefinition upper = ByExpression("U", "UPPER(NAME)+STR(QTY,3)");
    const TCase cases[] = {
        {byName, {2, 3, 4, 1}}, {folded, {2, 4, 1, 3}},   {descending, {1, 3, 4, 2}},
        {subset, {4, 1, 3}},    {compound, {2, 3, 1, 4}}, {upper, {2, 4, 3, 1}},
    };
    for (const TCase& c : cases) {
        auto index = Make(c.Definition);
        Build(*index, People);
        EXPECT_EQ(Records(*index), c.Expected) << c.Definition.KeyExpression;
        // The same order grown one record at a time.
        auto incremental = Make(c.Definition);
        // Finishing a builder that was given no rows yields an empty order, from which the inserts
        // below start.
        TIndexBuilder empty(*incremental);
        ASSERT_EQ(empty.Finish(), DBIERR_NONE);
        for (std::size_t i = 0; i < People.size(); ++i)
            ASSERT_EQ(incremental->Insert(Reader(People[i]), i + 1), DBIERR_NONE);
        EXPECT_EQ(Records(*incremental), c.Expected) << c.Definition.KeyExpression;
    }
}

TEST(IndexTest, SearchKeysFindFullAndPartialKeys) {
    auto index = Make(With(ByFields("NAME", {1}), {&TIndexDefinition::CaseInsensitive}));
    Build(*index, People);
    const TOrder& order = index->Order();
    std::string full = index->SearchKey({TValue("Smith")}, false);
    // The distance between the two bounds is the number of entries with exactly this key, here
    // records 1 and 3.
    EXPECT_EQ(order.UpperBound(full) - order.LowerBound(full), 2u);
    auto [first, end] = order.PrefixRange(index->SearchKey({TValue("ba")}, true));
    ASSERT_EQ(end - first, 1u);
    EXPECT_EQ(order.At(first).Record, 4u);
}

TEST(IndexTest, FindAndRangeWithFullAndPartialKeys) {
    // Keys (NAME, QTY) in order: Adams 1, baker 9, SMITH 2, smith 5, Smythe 4, Zoe 3.
    std::vector<TRow> rows = People;
    rows.push_back(Person("Smythe", 4));
    rows.push_back(Person("Zoe", 3));
    for (bool descending : {false, true}) {
        TIndexDefinition d = With(ByFields("NQ", {1, 4}), {&TIndexDefinition::CaseInsensitive});
        d.Descending = descending;
        auto index = Make(d);
        Build(*index, rows);
        // Positions counted from the ascending end, mirrored for the descending order.
        auto at = [&](std::size_t first, std::size_t end) {
            // With 6 entries, the ascending range 3 to 4 becomes 6 - 4 = 2 to 6 - 3 = 3 in the
            // descending order. An empty range stays empty: 2, 2 becomes 4, 4.
            return descending ? std::pair<std::size_t, std::size_t>{6 - end, 6 - first}
                              : std::pair<std::size_t, std::size_t>{first, end};
        };
        // Which end a range starts from follows the order: swap the bounds when descending.
        auto range = [&](std::vector<TValue> low, bool lowIn, std::vector<TValue> high, bool highIn,
                         bool partial) {
            return descending ? index->Range(high, highIn, low, lowIn, partial)
                              : index->Range(low, lowIn, high, highIn, partial);
        };
        std::string name = descending ? "descending" : "ascending";
        EXPECT_EQ(index->Find({TValue("smith")}, false), at(2, 4)) << name;
        EXPECT_EQ(index->Find({TValue("SMITH"), TValue(5)}, false), at(3, 4)) << name;
        EXPECT_EQ(index->Find({TValue("sm")}, true), at(2, 5)) << name;
        EXPECT_EQ(index->Find({TValue("sm")}, false), at(2, 2))
            << name; // a whole key "SM": none, nearest SMITH
        // A partial upper bound takes in every name that starts with it: "smith" covers SMITH and
        // smith but not Smythe, so positions 1 to 3 remain.
        EXPECT_EQ(range({TValue("b")}, true, {TValue("smith")}, true, true), at(1, 4)) << name;
        // A bound that gives just the name stands for all entries with that name, whatever their
        // QTY. Excluding both names leaves nothing, and the empty range sits at 2, between baker
        // and SMITH.
        EXPECT_EQ(range({TValue("baker")}, false, {TValue("smith")}, false, false), at(2, 2)) << name;
        EXPECT_EQ(range({TValue("baker")}, true, {TValue("Smythe")}, false, false), at(1, 4)) << name;
        // An empty list of values leaves that end of the range open.
        EXPECT_EQ(range({}, true, {TValue("c")}, true, true), at(0, 2)) << name;
        EXPECT_EQ(range({TValue("s")}, true, {}, true, true), at(2, 6)) << name;
        // Bounds that cross must give an empty range. Its position is left open, so only the
        // equality of the two ends is checked.
        auto crossed = range({TValue("z")}, true, {TValue("a")}, true, true);
        EXPECT_EQ(crossed.first, crossed.second) << name;
    }
}

TEST(IndexTest, PlainIndexMayNameItsFieldByTheExpressionText) {
    // A plain index whose descriptor says one key field but leaves its number zero.
    IDXDesc desc{};
    std::strcpy(desc.szTagName, "BYQTY");
    desc.iFldsInKey = 1;
    std::strcpy(desc.szKeyExp, "QTY");
    auto index = Make(FromIndexDesc(desc));
    Build(*index, People);
    EXPECT_EQ(Records(*index), (std::vector<TRecordId>{2, 3, 1, 4}));
}

TEST(IndexTest, BadDefinitionsAreRefusedWithAMessage) {
    struct TCase {
        TIndexDefinition Definition;
        DBIResult Expected;
        const char* Message;
    };
    // PeopleFields has seven fields, so 8 is the first number out of range, while 7 exists but is
    // a memo, which cannot form a key. The two cases must give different error codes.
    const TCase cases[] = {
        {ByExpression("A", "NAME +"), DBIERR_INVALIDPARAM, "Key expression: Operand expected at position 7"},
        {WithCondition(ByFields("A", {1}), "QTY"), DBIERR_INVALIDPARAM,
         "Condition: A condition must be logical"},
        {ByFields("A", {8}), DBIERR_INVALIDFIELDNAME, "Key field 8"},
        {ByFields("A", {7}), DBIERR_INVALIDFLDTYPE, "'NOTES' cannot be part of a key"},
    };
    for (const TCase& c : cases) {
        std::unique_ptr<TIndex> index;
        std::string message;
        EXPECT_EQ(TIndex::Create(c.Definition, PeopleFields(), index, message), c.Expected) << c.Message;
        EXPECT_NE(message.find(c.Message), std::string::npos) << message;
        EXPECT_FALSE(index);
    }
}

TEST(IndexTest, UniqueBuildWithDuplicateLeavesIndexUnbuilt) {
    auto index =
        Make(With(ByFields("U", {1}), {&TIndexDefinition::Unique, &TIndexDefinition::CaseInsensitive}));
    TIndexBuilder builder(*index);
    for (std::size_t i = 0; i < People.size(); ++i) builder.Add(Reader(People[i]), i + 1);
    // The clash of smith and SMITH, equal once case is folded, is reported at Finish and not while
    // rows are added. The rows without a clash are not kept either.
    EXPECT_EQ(builder.Finish(), DBIERR_KEYVIOL);
    EXPECT_FALSE(index->Built());
    EXPECT_EQ(index->Order().Size(), 0u);
}

// Gives each test a directory of its own, named after the process and the test so that parallel
// runs do not meet, and removes it afterwards. Open loads a set from whatever definitions lie
// beside the table path, which must succeed when there are none yet. Add puts an index into the
// set and finishes an empty build, so that later changes to the set have an order to work on.
// SetUp makes only the directory, not a table.
class IndexSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        FDir = std::filesystem::temp_directory_path() /
               ("index_set_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(FDir);
        FTable = (FDir / "PEOPLE.DBF").string();
    }
    void TearDown() override { std::filesystem::remove_all(FDir); }

    TIndexSet Open() {
        TIndexSet set(io::RealFileSystem(), FTable, PeopleFields());
        std::string message;
        EXPECT_EQ(set.Load(message), DBIERR_NONE) << message;
        return set;
    }
    TIndex* Add(TIndexSet& Set, const TIndexDefinition& D) {
        TIndex* index = nullptr;
        std::string message;
        EXPECT_EQ(Set.Add(D, index, message), DBIERR_NONE) << message;
        TIndexBuilder builder(*index);
        EXPECT_EQ(builder.Finish(), DBIERR_NONE);
        return index;
    }

    std::filesystem::path FDir;
    std::string FTable;
};

TEST_F(IndexSetTest, RefusedChangeLeavesEveryOrderAsItWas) {
    TIndexSet set = Open();
    TIndex* byQty = Add(set, With(ByFields("QTY", {4}), {&TIndexDefinition::Unique}));
    // The pointer from the first Add is used again after this second one, so the test also relies
    // on indexes staying in place while the set grows.
    TIndex* byName = Add(set, With(ByFields("NAME", {1}), {&TIndexDefinition::Unique}));
    ASSERT_EQ(set.Insert(Reader(People[0]), 1), DBIERR_NONE);
    ASSERT_EQ(set.Insert(Reader(People[1]), 2), DBIERR_NONE);
    // A new QTY but a NAME taken: the QTY order must not keep the new entry.
    EXPECT_EQ(set.Insert(Reader(Person("smith", 7)), 3), DBIERR_KEYVIOL);
    EXPECT_EQ(byQty->Order().Size(), 2u);
    // Record 2 changed to a free QTY and a taken NAME: both orders keep record 2's old keys.
    EXPECT_EQ(set.Update(Reader(People[1]), Reader(Person("smith", 8)), 2), DBIERR_KEYVIOL);
    EXPECT_EQ(Records(*byQty), (std::vector<TRecordId>{2, 1}));
    // Looking up the entry by the key of the old row shows that the old key itself is still there,
    // which the record list alone would not prove.
    EXPECT_EQ(byQty->Order().PositionOf(byQty->KeyOf(Reader(People[1])), 2), 0u);
    EXPECT_EQ(Records(*byName), (std::vector<TRecordId>{2, 1}));
    EXPECT_EQ(set.Update(Reader(People[1]), Reader(Person("zed", 8)), 2), DBIERR_NONE);
    EXPECT_EQ(Records(*byName), (std::vector<TRecordId>{1, 2}));
    // Remove gets the values that record 2 holds since the update, because an entry is found by
    // the key made from its row.
    set.Remove(Reader(Person("zed", 8)), 2);
    EXPECT_EQ(Records(*byQty), (std::vector<TRecordId>{1}));
}

TEST_F(IndexSetTest, DefinitionsPersistBesideTheTable) {
    // Puts a tab, a newline and backslashes into the texts. Tabs and newlines also separate the
    // parts of the stored format, so they must survive as escapes. The expression holds a
    // backslash followed by the letter n, while the condition holds a real newline, and the two
    // must not be confused on reading.
    TIndexDefinition odd =
        WithCondition(With(ByExpression("T\tAB", "UPPER(NAME)+'\\n'"),
                           {&TIndexDefinition::Unique, &TIndexDefinition::Descending,
                            &TIndexDefinition::Maintained, &TIndexDefinition::CaseInsensitive}),
                      "QTY > 1 .AND. NAME = \"a\nb\"");
    odd.Name = "odd\\name";
    {
        TIndexSet set = Open();
        Add(set, ByFields("QTY", {4, 1}));
        Add(set, odd);
        TIndex* dummy = nullptr;
        std::string message;
        // Tags are compared without regard to case, so "qty" collides with "QTY" although its key
        // fields differ.
        EXPECT_EQ(set.Add(ByFields("qty", {1}), dummy, message), DBIERR_INDEXEXISTS);
    }
    TIndexSet reopened = Open();
    ASSERT_EQ(reopened.Count(), 2u);
    EXPECT_EQ(reopened.At(0).Definition(), ByFields("QTY", {4, 1}));
    EXPECT_EQ(reopened.At(1).Definition(), odd);
    // Only definitions are stored, not entries, so a reloaded index has to be built again before
    // use.
    EXPECT_FALSE(reopened.At(0).Built());
    // The index is found here by its Name, while the later Drop finds the same one by its tag.
    EXPECT_EQ(reopened.Find("ODD\\NAME"), &reopened.At(1));
    EXPECT_EQ(reopened.Drop("qty"), DBIERR_NONE);
    EXPECT_EQ(reopened.Drop("qty"), DBIERR_OBJNOTFOUND);
    // A second set opened now already sees the drop, so the change reaches the disk at once.
    // Dropping the last index then removes the definitions file altogether.
    EXPECT_EQ(Open().Count(), 1u);
    EXPECT_EQ(reopened.Drop("t\tab"), DBIERR_NONE);
    EXPECT_FALSE(std::filesystem::exists(DefinitionsPath(FTable)));
}

TEST(DefinitionsTest, DamagedFilesAreRefused) {
    std::vector<TIndexDefinition> out;
    // The accepted text further down shows the shape: a count, then one line for each index with
    // six parts separated by tabs. The cases here break it in turn by an empty text, a count
    // without its lines, a missing line end, an unknown letter in the third part, field number 0,
    // a field that is no number, an unknown escape and a line of just five parts.
    for (const char* text :
         {"", "ORDERS 2\n", "ORDERS 1", "ORDERS 1\nA\tB\tZ\t\t\t\n", "ORDERS 1\nA\tB\t\t0\t\t\n",
          "ORDERS 1\nA\tB\t\t1,x\t\t\n", "ORDERS 1\nA\\q\tB\t\t\t\t\n", "ORDERS 1\nA\tB\t\t\t\n"})
        EXPECT_EQ(ParseDefinitions(text, out), DBIERR_INDEXCORRUPT) << text;
    EXPECT_EQ(ParseDefinitions("ORDERS 1\nA\tB\tU\t2,3\tX\t\n", out), DBIERR_NONE);
    EXPECT_EQ(out.front().KeyFields, (std::vector<std::uint16_t>{2, 3}));
}

TEST(DefinitionsTest, IndexDescriptorsRoundTrip) {
    TIndexDefinition d =
        WithCondition(With(ByFields("CUST", {3, 1}), {&TIndexDefinition::Primary, &TIndexDefinition::Unique,
                                                      &TIndexDefinition::Maintained}),
                      "QTY > 1");
    d.Name = "CUSTIDX.MDX";
    IDXDesc desc;
    ToIndexDesc(d, desc);
    EXPECT_EQ(desc.iFldsInKey, 2);
    // Comparing whole definitions catches any member lost on the way through the descriptor,
    // including the flags and the condition.
    EXPECT_EQ(FromIndexDesc(desc), d);
}

} // namespace
} // namespace engine::index
