// Indexes through the Dbi calls on every table kind: building, unique keys, switching, sequence
// numbers and fractions in the current order, key search, ranges and progress with abort.
#include "tests/engine/core/scratch.h"

#include "engine/io/fault.h"

#include <algorithm>
#include <cstring>

using namespace engine;
using enginetest::Field;
using enginetest::TRecord;
using enginetest::TScratchDatabase;

namespace {

// Names whose key order differs from insertion order; AGE is the insertion number.
const std::vector<std::string> Names = {"Miller", "adams",  "Baker", "Young",
                                        "Clark",  "miller", "Evans", "Baker"};

// Describes an index on one field, numbered from 1 as in the record calls, so 1 is NAME and 2 is
// AGE. The tag is copied with the size of its buffer as limit, so a long one is cut and still
// terminated.
IDXDesc FieldIndex(const char* Tag, std::uint16_t Field, bool Unique = false) {
    IDXDesc Desc;
    std::snprintf(Desc.szTagName, sizeof Desc.szTagName, "%s", Tag);
    Desc.bUnique = Unique;
    Desc.bMaintained = true;
    Desc.iFldsInKey = 1;
    Desc.aiKeyFld[0] = Field;
    return Desc;
}

// Describes an index whose key is computed from an expression. A condition that is not empty also
// makes it a subset index, holding just the records that meet the condition. The condition's first
// character is read, so it must not be null.
IDXDesc ExpressionIndex(const char* Tag, const char* Expression, const char* Condition = "") {
    IDXDesc Desc;
    std::snprintf(Desc.szTagName, sizeof Desc.szTagName, "%s", Tag);
    Desc.bMaintained = Desc.bExpIdx = true;
    std::snprintf(Desc.szKeyExp, sizeof Desc.szKeyExp, "%s", Expression);
    Desc.bSubset = *Condition != 0;
    std::snprintf(Desc.szKeyCond, sizeof Desc.szKeyCond, "%s", Condition);
    return Desc;
}

// The helpers all work on the member Cursor, so a test chooses what they act on by closing,
// reopening or swapping that handle. Each test starts with the eight names in natural order and no
// index.
class IndexTest : public testing::TestWithParam<const char*> {
protected:
    TScratchDatabase Db;
    std::string Table = std::string("people") + GetParam();
    hDBICur Cursor = 0;

    void SetUp() override {
        ASSERT_EQ(Db.Create(Table, {Field("NAME", fldZSTRING, 20), Field("AGE", fldFLOAT, 5, 0)}), 0);
        // The table is opened exclusively because adding an index requires it. Tests that need
        // several cursors close this one first.
        Cursor = Db.Open(Table, dbiOPENEXCL);
        // The ages run from 1 to 8, which tells the two Baker records apart as Baker/3 and Baker/8
        // and shows the order among equal keys.
        for (std::size_t I = 0; I < Names.size(); ++I) Insert(Names[I], int(I + 1));
    }
    void TearDown() override {
        // A progress log registered by a test is a local object and is gone by now, so the
        // callback must be removed before another call could report to it.
        DbiRegisterCallBack(0, cbGENPROGRESS, 0, 0, nullptr, nullptr);
        DbiCloseCursor(Cursor);
    }

    // Gives back the engine's code instead of asserting it, so that tests can expect a key
    // violation. After a successful insert the cursor is on the new record.
    DBIResult Insert(const std::string& Name, int Age) {
        TRecord R(Cursor);
        R.Set(1, Name);
        R.Set(2, double(Age));
        return DbiInsertRecord(Cursor, dbiNOLOCK, R.Data());
    }

    // "Name/Age" of every record from the start, in the current order.
    std::vector<std::string> Walk() {
        std::vector<std::string> Seen;
        TRecord R(Cursor);
        // The walk starts over from the beginning and ends past the last record, so a caller loses
        // its place and has to position the cursor again afterwards.
        DbiSetToBegin(Cursor);
        while (DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), nullptr) == 0) Seen.push_back(Current(R));
        return Seen;
    }
    static std::string Current(const TRecord& R) {
        return R.Get(1).Get<std::string>() + "/" + std::to_string(int(R.Get(2).Get<double>()));
    }
    std::string Here() {
        TRecord R(Cursor);
        if (DbiGetRecord(Cursor, dbiNOLOCK, R.Data(), nullptr)) return "";
        return Current(R);
    }
    std::uint32_t Count() {
        std::uint32_t N = 0;
        DbiGetRecordCount(Cursor, N);
        return N;
    }
    std::vector<std::string> IndexTags() {
        CURProps Props;
        DbiGetCursorProps(Cursor, Props);
        std::vector<IDXDesc> Descs(Props.iIndexes);
        // The vector is sized from the cursor properties, and the call is left out when there are
        // no indexes, as an empty vector has no storage to fill.
        if (!Descs.empty()) DbiGetIndexDescs(Cursor, Descs.data());
        std::vector<std::string> Tags;
        for (const IDXDesc& D : Descs) Tags.push_back(D.szTagName);
        return Tags;
    }
    // The final false lets the current record go; with true the cursor stays on it. A failed
    // assertion in here ends just this helper, and the calling test carries on.
    void Switch(const char* Tag) { ASSERT_EQ(DbiSwitchToIndex(Cursor, nullptr, Tag, 0, false), 0); }
};

TEST_P(IndexTest, IndexGivesKeyOrderAndSurvivesReopening) {
    ASSERT_EQ(DbiAddIndex(Db.Db, Cursor, nullptr, nullptr, FieldIndex("BYNAME", 1), nullptr), 0);
    // Tags are compared without regard to case, so the second index is refused even though it
    // covers another field.
    EXPECT_EQ(DbiAddIndex(Db.Db, Cursor, nullptr, nullptr, FieldIndex("byname", 2), nullptr),
              DBIERR_INDEXEXISTS);
    Switch("ByName");
    // Keys compare by character code, which puts all capitals before small letters: "adams" and
    // "miller" come after "Young". Equal keys follow in record order, Baker/3 before Baker/8.
    std::vector<std::string> Expected = {"Baker/3",  "Baker/8", "Clark/5", "Evans/7",
                                         "Miller/1", "Young/4", "adams/2", "miller/6"};
    EXPECT_EQ(Walk(), Expected);
    CURProps Props;
    DbiGetCursorProps(Cursor, Props);
    EXPECT_TRUE(Props.bIndexed);

    // Natural order again, then reopened: the definition was kept beside the table.
    ASSERT_EQ(DbiSwitchToIndex(Cursor, nullptr, nullptr, 0, false), 0);
    EXPECT_EQ(Walk().front(), "Miller/1");
    DbiCloseCursor(Cursor);
    // Naming the index in the open call puts the cursor in that order at once, without a switch.
    ASSERT_EQ(DbiOpenTable(Db.Db, Table.c_str(), nullptr, nullptr, "BYNAME", 0, dbiREADWRITE, dbiOPENSHARED,
                           Cursor),
              0);
    EXPECT_EQ(Walk(), Expected);
    EXPECT_EQ(IndexTags(), std::vector<std::string>{"BYNAME"});
    EXPECT_EQ(DbiSwitchToIndex(Cursor, nullptr, "NOSUCH", 0, false), DBIERR_OBJNOTFOUND);
}

TEST_P(IndexTest, CursorsOnOneTableSeeEachOthersChanges) {
    ASSERT_EQ(DbiAddIndex(Db.Db, Cursor, nullptr, nullptr, FieldIndex("AGE", 2, true), nullptr), 0);
    // The exclusive cursor has to go before two shared ones can be opened on the same table.
    DbiCloseCursor(Cursor);
    Cursor = Db.Open(Table);
    hDBICur Other = Db.Open(Table);
    Switch("AGE");
    ASSERT_EQ(DbiSwitchToIndex(Other, nullptr, "AGE", 0, false), 0);
    ASSERT_EQ(DbiSetToSeqNo(Cursor, 2), 0);
    EXPECT_EQ(Here(), "adams/2");

    // Insert works on the member Cursor, so the handles are swapped to make the insert come from
    // the second cursor and swapped back to look through the first.
    std::swap(Cursor, Other);
    ASSERT_EQ(Insert("First", 0), 0);
    EXPECT_EQ(Insert("Twice", 0), DBIERR_KEYVIOL);
    std::swap(Cursor, Other);
    EXPECT_EQ(Here(), "adams/2") << "the other cursor stays on its record";
    RECProps Props;
    ASSERT_EQ(DbiGetRecord(Cursor, dbiNOLOCK, nullptr, &Props), 0);
    // Age 0 sorts in front of everything, so adams/2 moves from sequence number 2 to 3 although
    // its cursor has not moved.
    EXPECT_EQ(Props.iSeqNum, 3u);
    EXPECT_EQ(Insert("Again", 0), DBIERR_KEYVIOL) << "its unique order knows the new key";
    EXPECT_EQ(Walk().front(), "First/0");
    // TearDown closes the member cursor alone, so the second one is closed here.
    DbiCloseCursor(Other);
}

TEST_P(IndexTest, AddingNeedsExclusiveUse) {
    DbiCloseCursor(Cursor);
    Cursor = Db.Open(Table);
    EXPECT_EQ(DbiAddIndex(Db.Db, Cursor, nullptr, nullptr, FieldIndex("BYNAME", 1), nullptr),
              DBIERR_NEEDEXCLACCESS);
    EXPECT_TRUE(IndexTags().empty());
}

TEST_P(IndexTest, UniqueKeysAreRefusedAndNothingChanges) {
    // Building over a repeated key fails and leaves no index behind.
    EXPECT_EQ(DbiAddIndex(Db.Db, Cursor, nullptr, nullptr, FieldIndex("NAME", 1, true), nullptr),
              DBIERR_KEYVIOL);
    // The two Baker records share a key, so the unique build cannot succeed. Neither a tag nor the
    // order file beside the table may remain.
    EXPECT_TRUE(IndexTags().empty());
    EXPECT_FALSE(std::filesystem::exists(Db.PathOf(Table) + ".ord"));

    ASSERT_EQ(DbiAddIndex(Db.Db, Cursor, nullptr, nullptr, FieldIndex("AGE", 2, true), nullptr), 0);
    std::vector<std::uint8_t> Before = enginetest::ReadFile(Db.PathOf(Table));
    // Age 3 belongs to Baker. The table file is compared byte by byte, which shows that the key
    // was checked before anything was written to it.
    EXPECT_EQ(Insert("Nobody", 3), DBIERR_KEYVIOL);
    EXPECT_EQ(enginetest::ReadFile(Db.PathOf(Table)), Before);
    EXPECT_EQ(Count(), Names.size());

    // A change onto a taken key is refused too, in any order; the record keeps its value.
    Switch("AGE");
    TRecord R(Cursor);
    ASSERT_EQ(DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), 0);
    // Miller/1 would take age 5, which Clark holds. The second try with 50 is free and moves the
    // record from the front of the order to its end, with the cursor still on it.
    R.Set(2, 5.0);
    EXPECT_EQ(DbiModifyRecord(Cursor, R.Data(), true), DBIERR_KEYVIOL);
    EXPECT_EQ(Here(), "Miller/1");
    R.Set(2, 50.0);
    ASSERT_EQ(DbiModifyRecord(Cursor, R.Data(), true), 0);
    EXPECT_EQ(Here(), "Miller/50") << "the cursor follows the record to its new place";
    EXPECT_EQ(Insert("Again", 1), 0) << "the old key is free again";
}

TEST_P(IndexTest, OrdersFollowInsertsChangesAndDeletes) {
    // The key is computed from the name in capitals, so "adams" now sorts between Aaron and Baker
    // instead of after Young.
    ASSERT_EQ(DbiAddIndex(Db.Db, Cursor, nullptr, nullptr, ExpressionIndex("UNAME", "UPPER(NAME)"), nullptr),
              0);
    Switch("UNAME");
    ASSERT_EQ(Insert("Aaron", 9), 0);
    EXPECT_EQ(Here(), "Aaron/9");
    RECProps Props;
    ASSERT_EQ(DbiGetRecord(Cursor, dbiNOLOCK, nullptr, &Props), 0);
    EXPECT_EQ(Props.iSeqNum, 1u);

    // The order is now Aaron, adams, Baker/3, Baker/8, so number 4 is the second Baker. Deleting
    // it makes Clark/5 the next record.
    ASSERT_EQ(DbiSetToSeqNo(Cursor, 4), 0);
    EXPECT_EQ(Here(), "Baker/8");
    ASSERT_EQ(DbiDeleteRecord(Cursor, nullptr), 0);
    TRecord R(Cursor);
    ASSERT_EQ(DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), 0);
    EXPECT_EQ(Current(R), "Clark/5") << "after a delete the next record follows";
    // The new key moves the record from the middle to the end of the order. The list below shows
    // it once, at its new place.
    R.Set(1, "Zed");
    ASSERT_EQ(DbiModifyRecord(Cursor, R.Data(), true), 0);

    std::vector<std::string> Expected = {"Aaron/9",  "adams/2",  "Baker/3", "Evans/7",
                                         "Miller/1", "miller/6", "Young/4", "Zed/5"};
    EXPECT_EQ(Walk(), Expected);
    EXPECT_EQ(Count(), Expected.size());
    // Backwards and by sequence number, the same order.
    DbiSetToEnd(Cursor);
    ASSERT_EQ(DbiGetPriorRecord(Cursor, dbiNOLOCK, R.Data(), &Props), 0);
    EXPECT_EQ(Current(R), "Zed/5");
    EXPECT_EQ(Props.iSeqNum, Expected.size());
    // One insert and one delete leave eight records, so number 9 lies past the end.
    EXPECT_EQ(DbiSetToSeqNo(Cursor, 9), DBIERR_EOF);
    ASSERT_EQ(DbiSetToSeqNo(Cursor, 5), 0);
    EXPECT_EQ(Here(), "Miller/1");
    // From number 5 three back is number 2, which is adams/2.
    ASSERT_EQ(DbiGetRelativeRecord(Cursor, -3, dbiNOLOCK, R.Data(), nullptr), 0);
    EXPECT_EQ(Current(R), "adams/2");

    // A bookmark taken under the order returns to its record in natural order and back.
    std::uint8_t Mark[8];
    ASSERT_EQ(DbiGetBookMark(Cursor, Mark), 0);
    ASSERT_EQ(DbiSwitchToIndex(Cursor, nullptr, nullptr, 0, true), 0);
    EXPECT_EQ(Here(), "adams/2") << "switching kept the current record";
    // This switch does not keep the current record, so it has to be the bookmark that brings the
    // cursor back to adams/2.
    Switch("UNAME");
    ASSERT_EQ(DbiSetToBookMark(Cursor, Mark), 0);
    ASSERT_EQ(DbiGetRecord(Cursor, dbiNOLOCK, nullptr, &Props), 0);
    EXPECT_EQ(Props.iSeqNum, 2u);
    // Bookmarks compare in the current order: adams/2 before Miller/1 by name, after it naturally.
    std::uint8_t Later[8];
    ASSERT_EQ(DbiSetToSeqNo(Cursor, 5), 0);
    ASSERT_EQ(DbiGetBookMark(Cursor, Later), 0);
    std::int32_t Order = 0;
    ASSERT_EQ(DbiCompareBookMarks(Cursor, Mark, Later, Order), 0);
    EXPECT_LT(Order, 0);
    ASSERT_EQ(DbiSwitchToIndex(Cursor, nullptr, nullptr, 0, false), 0);
    ASSERT_EQ(DbiCompareBookMarks(Cursor, Mark, Later, Order), 0);
    EXPECT_GT(Order, 0);
}

TEST_P(IndexTest, KeySearchExactPartialAndNearest) {
    ASSERT_EQ(DbiAddIndex(Db.Db, Cursor, nullptr, nullptr, FieldIndex("NAME", 1), nullptr), 0);
    TRecord R(Cursor);
    // A search needs a current order that has a key. The index exists already, but the cursor has
    // not been switched to it.
    EXPECT_EQ(DbiSetToKeyValues(Cursor, keySEARCHEQ, false, {"Baker"}), DBIERR_NOTINDEXED)
        << GetParam() << " natural order without a primary key has no key";
    Switch("NAME");
    ASSERT_EQ(DbiGetRecordForKeyValues(Cursor, false, {"Baker"}, dbiNOLOCK, R.Data(), nullptr), 0);
    EXPECT_EQ(Current(R), "Baker/3") << "the first of equal keys";
    // With the partial flag "Mil" matches the start of a key, and the case still counts, so
    // Miller/1 is found and not miller/6. Without the flag the same text must equal a whole key
    // and finds nothing.
    ASSERT_EQ(DbiGetRecordForKeyValues(Cursor, true, {"Mil"}, dbiNOLOCK, R.Data(), nullptr), 0);
    EXPECT_EQ(Current(R), "Miller/1");
    EXPECT_EQ(DbiGetRecordForKeyValues(Cursor, false, {"Mil"}, dbiNOLOCK, R.Data(), nullptr),
              DBIERR_RECNOTFOUND);
    EXPECT_EQ(Here(), "Miller/1") << "a failed search leaves the cursor";

    struct TCase {
        DBISearchCond Condition;
        const char* Key;
        DBIResult Result;
        const char* Lands;
    } Cases[] = {
        {keySEARCHGEQ, "Bz", 0, "Clark/5"},   {keySEARCHGEQ, "Clark", 0, "Clark/5"},
        {keySEARCHGT, "Clark", 0, "Evans/7"}, {keySEARCHGT, "Baker", 0, "Clark/5"},
        {keySEARCHGEQ, "zz", DBIERR_EOF, ""}, {keySEARCHGEQ, "", 0, "Baker/3"},
    };
    // "Bz" is no key, so the search lands on the next greater one, Clark. Searching for greater
    // than "Baker" passes both equal keys. An empty key sorts first and lands on Baker/3, while
    // "zz" lies after "miller" and leaves no current record.
    for (const TCase& C : Cases) {
        EXPECT_EQ(DbiSetToKeyValues(Cursor, C.Condition, false, {C.Key}), C.Result) << C.Key;
        EXPECT_EQ(Here(), C.Lands) << C.Key;
    }
}

TEST_P(IndexTest, RangesLimitCountsSequenceNumbersAndFractions) {
    ASSERT_EQ(DbiAddIndex(Db.Db, Cursor, nullptr, nullptr, FieldIndex("NAME", 1), nullptr), 0);
    Switch("NAME");
    // The last argument lets the bounds match the start of a key. The upper bound "M" therefore
    // takes in Miller, which a comparison of whole keys would leave out, as "Miller" sorts after
    // "M".
    ASSERT_EQ(DbiSetRangeValues(Cursor, {"Baker"}, true, {"M"}, true, true), 0);
    EXPECT_EQ(Walk(), (std::vector<std::string>{"Baker/3", "Baker/8", "Clark/5", "Evans/7", "Miller/1"}));
    EXPECT_EQ(Count(), 5u);
    ASSERT_EQ(DbiSetToSeqNo(Cursor, 2), 0);
    EXPECT_EQ(Here(), "Baker/8");
    double Fraction = -1;
    ASSERT_EQ(DbiGetFraction(Cursor, Fraction), 0);
    // The fraction is the position from zero divided by the last position within the range: (2 -
    // 1) / (5 - 1) = 0.25. The fraction 1.0 accordingly gives the fifth record, Miller/1, and not
    // the last of the table.
    EXPECT_DOUBLE_EQ(Fraction, 0.25);
    ASSERT_EQ(DbiSetToFraction(Cursor, 1.0), 0);
    EXPECT_EQ(Here(), "Miller/1");
    EXPECT_EQ(DbiSetToKeyValues(Cursor, keySEARCHEQ, false, {"Young"}), DBIERR_RECNOTFOUND)
        << "outside the range";

    // Open ends, and ends left out.
    ASSERT_EQ(DbiSetRangeValues(Cursor, {"Baker"}, false, {"Evans"}, false, false), 0);
    EXPECT_EQ(Walk(), std::vector<std::string>{"Clark/5"});
    // An empty list of values leaves that end without a bound, so this range starts at the first
    // key.
    ASSERT_EQ(DbiSetRangeValues(Cursor, {}, true, {"Baker"}, true, false), 0);
    EXPECT_EQ(Walk(), (std::vector<std::string>{"Baker/3", "Baker/8"}));
    // The greatest key is "miller", so nothing reaches "x". The range itself is accepted; it is
    // positioning by fraction that reports the end of the table.
    ASSERT_EQ(DbiSetRangeValues(Cursor, {"x"}, true, {}, true, false), 0);
    EXPECT_TRUE(Walk().empty());
    EXPECT_EQ(DbiSetToFraction(Cursor, 0.5), DBIERR_EOF);
    ASSERT_EQ(DbiResetRange(Cursor), 0);
    EXPECT_EQ(Count(), Names.size());
}

TEST_P(IndexTest, FractionsInNaturalAndIndexOrder) {
    // The added ages run from 100 to 191, above those already there, so age order equals insertion
    // order and both passes can expect the same numbers.
    for (int I = 0; I < 92; ++I) Insert("N" + std::to_string(1000 + I), 100 + I); // 100 records
    ASSERT_EQ(DbiAddIndex(Db.Db, Cursor, nullptr, nullptr, ExpressionIndex("AGEKEY", "AGE"), nullptr), 0);
    // The empty tag selects natural order.
    for (const char* Tag : {"", "AGEKEY"}) {
        Switch(Tag);
        ASSERT_EQ(DbiSetToFraction(Cursor, 0.5), 0) << Tag;
        RECProps Props;
        ASSERT_EQ(DbiGetRecord(Cursor, dbiNOLOCK, nullptr, &Props), 0);
        // Half of the last position is 0.5 * 99 = 49.5, which goes to position 50, or sequence
        // number 51 counted from 1. Reading the fraction back gives that record's own place,
        // 50/99, and not the 0.5 asked for.
        EXPECT_EQ(Props.iSeqNum, 51u) << Tag;
        double Fraction = 0;
        ASSERT_EQ(DbiGetFraction(Cursor, Fraction), 0);
        EXPECT_NEAR(Fraction, 50.0 / 99.0, 1e-12) << Tag;
        EXPECT_EQ(DbiSetToFraction(Cursor, 1.5), DBIERR_OUTOFRANGE);
    }
}

TEST_P(IndexTest, ExpressionsConditionsAndDescendingOrders) {
    // Four records have an age below 5. Their keys are the names in capitals and run downwards:
    // YOUNG, MILLER, BAKER, ADAMS.
    IDXDesc Young = ExpressionIndex("YOUNG", "UPPER(NAME)", "AGE < 5");
    Young.bDescending = true;
    ASSERT_EQ(DbiAddIndex(Db.Db, Cursor, nullptr, nullptr, Young, nullptr), 0);
    Switch("YOUNG");
    EXPECT_EQ(Walk(), (std::vector<std::string>{"Young/4", "Miller/1", "Baker/3", "adams/2"}));
    ASSERT_EQ(Insert("Bob", 2), 0);
    // Bob/2 meets the condition and takes its place in the order. Old/70 does not, so it is stored
    // in the table but missing from the walk.
    ASSERT_EQ(Insert("Old", 70), 0);
    EXPECT_EQ(Walk(), (std::vector<std::string>{"Young/4", "Miller/1", "Bob/2", "Baker/3", "adams/2"}));

    // The closing bracket is missing, so the expression cannot be read and the index is refused.
    IDXDesc Bad = ExpressionIndex("BAD", "UPPER(NAME");
    EXPECT_EQ(DbiAddIndex(Db.Db, Cursor, nullptr, nullptr, Bad, nullptr), DBIERR_INVALIDPARAM);
    IDXDesc CaseFree = FieldIndex("CASEFREE", 1);
    CaseFree.bCaseInsensitive = true;
    ASSERT_EQ(DbiAddIndex(Db.Db, Cursor, nullptr, nullptr, CaseFree, nullptr), 0);
    Switch("CASEFREE");
    TRecord R(Cursor);
    ASSERT_EQ(DbiGetRecordForKeyValues(Cursor, false, {"MILLER"}, dbiNOLOCK, R.Data(), nullptr), 0);
    // Miller and miller have the same key here and either would be a right answer, so the first
    // letter is left out of the comparison.
    EXPECT_EQ(R.Get(1).Get<std::string>().substr(1), "iller");

    // The index being deleted is the one in use, so the cursor has to fall back to natural order,
    // and the walk starts with the first record inserted.
    ASSERT_EQ(DbiDeleteIndex(Db.Db, Cursor, nullptr, nullptr, nullptr, "CASEFREE", 0), 0);
    EXPECT_EQ(IndexTags(), std::vector<std::string>{"YOUNG"});
    CURProps Props;
    DbiGetCursorProps(Cursor, Props);
    EXPECT_FALSE(Props.bIndexed) << "the cursor went back to natural order";
    EXPECT_EQ(Walk().front(), "Miller/1");
}

TEST_P(IndexTest, BuildReportsProgressAndAnAbortLeavesNoIndex) {
    // With 1008 records the build lasts long enough to report several steps and to be stopped
    // above 40 percent.
    for (int I = 0; I < 1000; ++I) Insert("N" + std::to_string(I), I + 10);
    enginetest::TProgressLog Log;
    Log.AbortAbove = 40;
    ASSERT_EQ(Log.Register(), 0);
    EXPECT_EQ(DbiAddIndex(Db.Db, Cursor, nullptr, nullptr, FieldIndex("NAME", 1), nullptr), DBIERR_USERABORT);
    EXPECT_TRUE(IndexTags().empty());
    // The tag must be unknown to the open cursor as well, not just missing from the list of
    // indexes.
    EXPECT_EQ(DbiSwitchToIndex(Cursor, nullptr, "NAME", 0, false), DBIERR_OBJNOTFOUND);
    ASSERT_FALSE(Log.Percents.empty());
    EXPECT_EQ(Log.Messages.front(), "Building index NAME");

    Log.Clear();
    ASSERT_EQ(DbiAddIndex(Db.Db, Cursor, nullptr, nullptr, FieldIndex("NAME", 1), nullptr), 0);
    // The percentages may repeat but not fall, and the last one is 100.
    EXPECT_TRUE(std::is_sorted(Log.Percents.begin(), Log.Percents.end()));
    EXPECT_EQ(Log.Percents.back(), 100);
    EXPECT_EQ(IndexTags(), std::vector<std::string>{"NAME"});
}

TEST_P(IndexTest, AnInterruptedAddLeavesTheOldDefinitionsOrTheNew) {
    ASSERT_EQ(DbiAddIndex(Db.Db, Cursor, nullptr, nullptr, FieldIndex("NAME", 1), nullptr), 0);
    DbiCloseCursor(Cursor);
    std::vector<std::uint8_t> Old = enginetest::ReadFile(Db.PathOf(Table) + ".ord");
    bool Crashed = true;
    // Each round lets a later write fail, until an add finishes without reaching the failing one.
    // A crashed round leaves the old definitions, so every round starts from the same state.
    for (int N = 1; Crashed; ++N) {
        io::TFaultyFileSystem Faulty(io::RealFileSystem());
        ASSERT_EQ(DbiSetSessionFileSystem(0, &Faulty), 0);
        Cursor = Db.Open(Table, dbiOPENEXCL);
        // The failure is set after the open, so that it is the add that runs into it.
        Faulty.FailWrite(N);
        DBIResult Code = DbiAddIndex(Db.Db, Cursor, nullptr, nullptr, FieldIndex("AGE", 2), nullptr);
        Crashed = Faulty.Crashed();
        EXPECT_EQ(Code == DBIERR_NONE, !Crashed) << "write " << N;
        DbiCloseCursor(Cursor);
        // The faulty file system lives for one round, so the session must let go of it before it
        // is destroyed. The table is then reopened through the normal one, to see what really
        // reached the disk.
        ASSERT_EQ(DbiSetSessionFileSystem(0, nullptr), 0);

        Cursor = Db.Open(Table, dbiOPENEXCL);
        std::vector<std::string> Tags = IndexTags();
        if (Crashed) {
            EXPECT_EQ(Tags, std::vector<std::string>{"NAME"}) << "write " << N;
            EXPECT_EQ(enginetest::ReadFile(Db.PathOf(Table) + ".ord"), Old);
        } else {
            EXPECT_EQ(Tags, (std::vector<std::string>{"NAME", "AGE"}));
        }
        DbiCloseCursor(Cursor);
    }
}

// Each write of a reindex or of removing an index from the order file fails in turn: the table
// must then still open with the old definitions (or the new), and its indexes must give key order.
TEST_P(IndexTest, InterruptedReindexAndIndexRemovalKeepWorkingIndexes) {
    ASSERT_EQ(DbiAddIndex(Db.Db, Cursor, nullptr, nullptr, FieldIndex("NAME", 1), nullptr), 0);
    ASSERT_EQ(DbiAddIndex(Db.Db, Cursor, nullptr, nullptr, FieldIndex("AGE", 2), nullptr), 0);
    Switch("AGE");
    // The age order is kept as the pattern for every later round, whichever operation was
    // interrupted.
    const std::vector<std::string> ByAge = Walk();
    DbiCloseCursor(Cursor);
    const std::vector<std::uint8_t> Old = enginetest::ReadFile(Db.PathOf(Table) + ".ord");
    for (bool Removing : {false, true}) {
        bool Crashed = true;
        int N = 1;
        for (; Crashed; ++N) {
            io::TFaultyFileSystem Faulty(io::RealFileSystem());
            ASSERT_EQ(DbiSetSessionFileSystem(0, &Faulty), 0);
            Cursor = Db.Open(Table, dbiOPENEXCL);
            Faulty.FailWrite(N);
            DBIResult Code = Removing ? DbiDeleteIndex(Db.Db, Cursor, nullptr, nullptr, nullptr, "NAME", 0)
                                      : DbiRegenIndexes(Cursor);
            Crashed = Faulty.Crashed();
            EXPECT_EQ(Code == DBIERR_NONE, !Crashed) << "write " << N;
            DbiCloseCursor(Cursor);
            ASSERT_EQ(DbiSetSessionFileSystem(0, nullptr), 0);

            Cursor = Db.Open(Table, dbiOPENEXCL);
            const bool Removed = Removing && !Crashed;
            // The NAME index is gone only when its removal ran to the end; after a failed write
            // both tags must still be there in their old order.
            EXPECT_EQ(IndexTags(),
                      Removed ? std::vector<std::string>{"AGE"} : (std::vector<std::string>{"NAME", "AGE"}))
                << "write " << N;
            if (Crashed) {
                EXPECT_EQ(enginetest::ReadFile(Db.PathOf(Table) + ".ord"), Old) << "write " << N;
            }
            Switch("AGE");
            EXPECT_EQ(Walk(), ByAge) << "write " << N;
            if (Removed) {
                DbiAddIndex(Db.Db, Cursor, nullptr, nullptr, FieldIndex("NAME", 1),
                            nullptr); // for the next case
                // NAME was added back behind AGE. Removing AGE and adding it again restores the
                // original sequence, NAME then AGE.
                DbiDeleteIndex(Db.Db, Cursor, nullptr, nullptr, nullptr, "AGE", 0);
                DbiAddIndex(Db.Db, Cursor, nullptr, nullptr, FieldIndex("AGE", 2), nullptr);
            }
            DbiCloseCursor(Cursor);
        }
        if (Removing) {
            // The counter ends one past the round that succeeded. A removal without any write
            // would succeed at 1 and leave it at 2, so more than 2 means that at least one write
            // did fail.
            EXPECT_GT(N, 2) << "removing an index wrote nothing to fail";
        }
    }
    // The last round closed its cursor, so one is opened for TearDown to close.
    Cursor = Db.Open(Table, dbiOPENEXCL);
}

// One sync fails and the device carries on: the change it belonged to must not be reported as
// done, and what is on disk afterwards is the old record or the new one, never a mix.
TEST_P(IndexTest, AFailedSyncIsNeverReportedAsSuccess) {
    DbiCloseCursor(Cursor);
    bool SyncFailed = true;
    int N = 1;
    for (; SyncFailed; ++N) {
        io::TFaultyFileSystem Faulty(io::RealFileSystem());
        // The failure is set before the open here, so the rounds also cover any syncs made while
        // the table is opened.
        Faulty.FailSync(N);
        ASSERT_EQ(DbiSetSessionFileSystem(0, &Faulty), 0);
        Cursor = Db.Open(Table, dbiOPENEXCL);
        TRecord R(Cursor);
        DbiSetToBegin(Cursor);
        DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), nullptr);
        const std::string Before = Current(R);
        R.Set(2, 99.0);
        DBIResult Modified = DbiModifyRecord(Cursor, R.Data(), true);
        // Looking between the two changes tells which one the failed sync belonged to: set by now,
        // it concerns the modify; set later, it concerns the insert. That change has to return an
        // error.
        const bool FailedInModify = Faulty.SyncFailed();
        DBIResult Inserted = Insert("Zed", 77);
        SyncFailed = Faulty.SyncFailed();
        if (FailedInModify) {
            EXPECT_NE(Modified, DBIERR_NONE) << "sync " << N;
        }
        if (SyncFailed && !FailedInModify) {
            EXPECT_NE(Inserted, DBIERR_NONE) << "sync " << N;
        }
        DbiCloseCursor(Cursor);
        ASSERT_EQ(DbiSetSessionFileSystem(0, nullptr), 0);

        Cursor = Db.Open(Table, dbiOPENEXCL);
        const std::vector<std::string> Seen = Walk();
        // The name before the slash joined with the new age gives the changed form, for example
        // "Miller/99" from "Miller/1".
        const std::string Changed = Before.substr(0, Before.find('/')) + "/99";
        // A change reported as done must be found after reopening. A change reported as failed may
        // have reached the disk or not, so for it just the check that follows applies.
        if (Modified == DBIERR_NONE) {
            EXPECT_EQ(std::count(Seen.begin(), Seen.end(), Changed), 1) << "sync " << N;
        }
        // Exactly one of the two forms may be present: a sum of 0 would mean a lost record and 2 a
        // doubled one.
        EXPECT_TRUE(
            std::count(Seen.begin(), Seen.end(), Changed) + std::count(Seen.begin(), Seen.end(), Before) == 1)
            << "sync " << N;
        if (Inserted == DBIERR_NONE) {
            EXPECT_EQ(std::count(Seen.begin(), Seen.end(), "Zed/77"), 1) << "sync " << N;
        }
        // Back to the starting records for the next round.
        DbiCloseCursor(Cursor);
        // The table is emptied by name with no cursor, which is why the cursor was closed just
        // before.
        DbiEmptyTable(Db.Db, 0, Table.c_str(), nullptr);
        Cursor = Db.Open(Table, dbiOPENEXCL);
        for (std::size_t I = 0; I < Names.size(); ++I) Insert(Names[I], int(I + 1));
        // After the final round the cursor stays open for TearDown.
        if (SyncFailed) DbiCloseCursor(Cursor);
    }
    // The counter ends one past the first round without a failure, so more than 3 means that at
    // least two syncs were made and failed in turn.
    EXPECT_GT(N, 3) << "the changes made no syncs to fail";
}

INSTANTIATE_TEST_SUITE_P(Kinds, IndexTest, testing::Values(".dbf", ".db"),
                         [](const auto& Info) { return std::string(Info.param + 1); });

// A keyed Paradox table: natural order is key order, and the primary key serves searches and ranges.
TEST(PrimaryKey, NaturalOrderIsKeyOrderAndTakesKeySearches) {
    TScratchDatabase Db;
    // The final 1 makes the first field the primary key, as the index description read below
    // confirms.
    ASSERT_EQ(Db.Create("keyed.db", {Field("CODE", fldZSTRING, 8), Field("QTY", fldINT32)}, 1), 0);
    hDBICur Cursor = Db.Open("keyed.db");
    // The codes go in out of order, so a sorted result must come from the key and not from the
    // order of insertion.
    for (const char* Code : {"K40", "K10", "K30", "K20", "K50"}) {
        TRecord R(Cursor);
        R.Set(1, Code);
        R.Set(2, 1);
        ASSERT_EQ(DbiInsertRecord(Cursor, dbiNOLOCK, R.Data()), 0);
    }
    IDXDesc Primary;
    ASSERT_EQ(DbiGetIndexDesc(Cursor, 0, Primary), 0);
    EXPECT_TRUE(Primary.bPrimary);
    EXPECT_EQ(Primary.iFldsInKey, 1);

    TRecord R(Cursor);
    ASSERT_EQ(DbiGetRecordForKeyValues(Cursor, false, {"K30"}, dbiNOLOCK, R.Data(), nullptr), 0);
    RECProps Props;
    ASSERT_EQ(DbiGetRecord(Cursor, dbiNOLOCK, nullptr, &Props), 0);
    EXPECT_EQ(Props.iSeqNum, 3u);
    // The lower end is included and the upper one is not, which leaves K20 and K30.
    ASSERT_EQ(DbiSetRangeValues(Cursor, {"K20"}, true, {"K40"}, false, false), 0);
    std::uint32_t Count = 0;
    DbiGetRecordCount(Cursor, Count);
    EXPECT_EQ(Count, 2u);
    ASSERT_EQ(DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), &Props), 0);
    EXPECT_EQ(R.Get(1).Get<std::string>(), "K20");
    // Sequence numbers count within the range, so K20 has number 1 although it is second in the
    // table.
    EXPECT_EQ(Props.iSeqNum, 1u);
    // K40 follows in the table but lies outside the range, so the search ends at the end of the
    // range.
    EXPECT_EQ(DbiSetToKeyValues(Cursor, keySEARCHGT, false, {"K30"}), DBIERR_EOF);
    DbiCloseCursor(Cursor);

    // A changed key moves the record in the table; a secondary order follows it there.
    Cursor = Db.Open("keyed.db", dbiOPENEXCL);
    // QTY is 1 in every record, so the keys differ in the code alone and this order must agree
    // with the primary one.
    ASSERT_EQ(
        DbiAddIndex(Db.Db, Cursor, nullptr, nullptr, ExpressionIndex("BYQTY", "STR(QTY,3)+CODE"), nullptr),
        0);
    ASSERT_EQ(DbiSwitchToIndex(Cursor, nullptr, "BYQTY", 0, false), 0);
    ASSERT_EQ(DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), nullptr), 0);
    EXPECT_EQ(R.Get(1).Get<std::string>(), "K10");
    // K99 replaces the smallest code, so the record moves from first to last in the primary key
    // and in BYQTY alike. The cursor goes with it and reports number 5.
    R.Set(1, "K99");
    ASSERT_EQ(DbiModifyRecord(Cursor, R.Data(), true), 0);
    ASSERT_EQ(DbiGetRecord(Cursor, dbiNOLOCK, R.Data(), &Props), 0);
    EXPECT_EQ(R.Get(1).Get<std::string>(), "K99");
    EXPECT_EQ(Props.iSeqNum, 5u);
    std::vector<std::string> Codes;
    DbiSetToBegin(Cursor);
    while (DbiGetNextRecord(Cursor, dbiNOLOCK, R.Data(), nullptr) == 0)
        Codes.push_back(R.Get(1).Get<std::string>());
    EXPECT_EQ(Codes, (std::vector<std::string>{"K20", "K30", "K40", "K50", "K99"}));
    DbiCloseCursor(Cursor);
}

} // namespace
