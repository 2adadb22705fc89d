// Tables shown through the engine's index orders and key ranges: sorting by fields that lead an
// index walks that index, and a detail whose link fields lead its index is a range per master
// record. Where no index fits, the same records show through a view. The engine's own view of the
// cursor (its current index, its record count) tells which of the two is at work.
#include "tests/framework/data/fixture.h"
#include "tests/framework/data/link_checker.h"

#include <algorithm>

using namespace fw;
using namespace datatest;

namespace {

// The tag of the index the table's cursor walks; "" in natural order.
std::string CursorIndex(TTable* Table) {
    engine::IDXDesc Desc;
    if (engine::DbiGetIndexDesc(Table->Handle(), 0, Desc) != engine::DBIERR_NONE) return "";
    return Desc.szTagName;
}

// Records the cursor itself holds: the range's count under a range, the table's under a view.
std::uint32_t CursorCount(TTable* Table) {
    std::uint32_t Count = 0;
    EXPECT_EQ(engine::DbiGetRecordCount(Table->Handle(), Count), engine::DBIERR_NONE);
    return Count;
}

std::vector<int> Ids(TDataSet* Set) {
    std::vector<int> Values;
    for (Set->First(); !Set->Eof(); Set->Next()) Values.push_back(Set->FieldByName("ID")->AsInteger());
    return Values;
}

std::vector<String> SortedNames(TDataSet* Set) {
    std::vector<String> Names;
    for (Set->First(); !Set->Eof(); Set->Next()) Names.push_back(Set->FieldByName("NAME")->AsString());
    std::sort(Names.begin(), Names.end());
    return Names;
}

// A conditional index, which TTable::AddIndex does not make.
void AddSubsetIndex(const std::string& Directory, const char* Tag, std::uint16_t Field,
                    const char* Condition) {
    engine::hDBIDb Db = 0;
    ASSERT_EQ(
        engine::DbiOpenDatabase(Directory.c_str(), nullptr, engine::dbiREADWRITE, engine::dbiOPENSHARED, Db),
        engine::DBIERR_NONE);
    engine::IDXDesc Desc;
    std::snprintf(Desc.szTagName, sizeof Desc.szTagName, "%s", Tag);
    Desc.bSubset = Desc.bMaintained = true;
    Desc.iFldsInKey = 1;
    Desc.aiKeyFld[0] = Field;
    std::snprintf(Desc.szKeyCond, sizeof Desc.szKeyCond, "%s", Condition);
    EXPECT_EQ(engine::DbiAddIndex(Db, 0, "people.dbf", nullptr, Desc, nullptr), engine::DBIERR_NONE);
    engine::DbiCloseDatabase(Db);
}

} // namespace

TEST(IndexOrders, SortingByFieldsWalksAnIndexLeadingWithThemInTheirOrder) {
    std::string Directory = ScratchDirectory();
    TOwned<TTable> Table(TableOn(Directory, MakePeople(Directory, ".dbf")));
    // Every order of the people but the natural one (3 1 5 2 4) is 1 to 5: an index that reverses,
    // misses or misorders records shows.
    Table->AddIndex("BYNAMEDOWN", "NAME", {ixDescending});
    Table->AddIndex("BYNAMEFOLD", "NAME", {ixCaseInsensitive});
    Table->AddIndex("BYNAMEEXPR", "NAME", {ixExpression});
    Table->AddIndex("BYAMOUNT", "AMOUNT;NAME", {});
    AddSubsetIndex(Directory, "BIGIDS", 1, "ID > 2");
    Table->AddIndex("BYIDNAME", "ID;NAME", {});
    Table->Open();
    TOwned<TDataSource> Source(new TDataSource(nullptr));
    Source->SetDataSet(Table.get());
    TCheckingLink Grid(Source.get(), 3);
    const std::vector<int> Sorted = {1, 2, 3, 4, 5};
    struct TCase {
        const char* FieldNames;
        const char* Index; // "" when only a view gives the order
    } Cases[] = {
        {"amount", "BYAMOUNT"}, {"AMOUNT;Name", "BYAMOUNT"},
        {"ID", "BYIDNAME"},     {"NAME;ID", ""},
        {"NAME", ""},           {"BORN", ""},
        {"AMOUNT;NAME;ID", ""},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.FieldNames);
        Table->SetIndexFieldNames(C.FieldNames);
        EXPECT_EQ(CursorIndex(Table.get()), C.Index);
        EXPECT_EQ(Ids(Table.get()), Sorted);
        EXPECT_EQ(Table->RecordCount(), 5);
    }
    // Natural order again; then a named index, which a name the table lacks leaves in place.
    Table->SetIndexFieldNames("");
    EXPECT_EQ(Ids(Table.get()), (std::vector<int>{3, 1, 5, 2, 4}));
    Table->SetIndexName("BYNAMEDOWN");
    EXPECT_EQ(Ids(Table.get()), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_THROW(Table->SetIndexName("MISSING"), EDBEngineError);
    EXPECT_EQ(Table->IndexName(), "BYNAMEDOWN");
    EXPECT_EQ(Ids(Table.get()), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(Grid.Failures(), 0);
}

TEST(IndexOrders, APrimaryKeyGivesItsOrderAndADeletedIndexFallsBackToTheView) {
    std::string Directory = ScratchDirectory();
    TOwned<TTable> Table(TableOn(Directory, MakePeople(Directory, ".db")));
    Table->SetExclusive(true);
    Table->SetIndexFieldNames("Id");
    Table->Open();
    EXPECT_EQ(Ids(Table.get()), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(Table->IsSequenced());
    Table->AddIndex("BYNAME", "NAME", {});
    Table->SetIndexFieldNames("NAME");
    EXPECT_EQ(CursorIndex(Table.get()), "BYNAME");
    Table->Last();
    Table->DeleteIndex("BYNAME");
    EXPECT_EQ(CursorIndex(Table.get()), "");
    EXPECT_EQ(Table->FieldByName("NAME")->AsString(), "Eve");
    EXPECT_EQ(Ids(Table.get()), (std::vector<int>{1, 2, 3, 4, 5}));
}

namespace {

struct TDetailKind {
    const char* Name;
    const char* Extension;
    const char* IndexName;
    const char* IndexFieldNames;
    bool Ranged; // whether the link field leads the detail's index, so that a range serves
};

const TDetailKind DetailKinds[] = {
    {"dBASEIndexName", ".dbf", "BYTEAM", "", true},
    {"dBASEIndexFieldNames", ".dbf", "", "team", true},
    {"ParadoxPrimaryKey", ".db", "", "", true},
    {"dBASEUnindexed", ".dbf", "", "", false},
};

class Details : public testing::TestWithParam<TDetailKind> {
protected:
    void SetUp() override {
        std::string Directory = ScratchDirectory();
        Master = TableOn(Directory, MakeTeams(Directory));
        Detail = TableOn(Directory, MakeMembers(Directory, GetParam().Extension));
        MasterSource = new TDataSource(nullptr);
        MasterSource->SetDataSet(Master);
        Detail->SetIndexName(GetParam().IndexName);
        Detail->SetIndexFieldNames(GetParam().IndexFieldNames);
        Detail->SetMasterFields("TEAM");
        Detail->SetMasterSource(MasterSource);
        DetailSource = new TDataSource(nullptr);
        DetailSource->SetDataSet(Detail);
        Master->Open();
        Detail->Open();
        Grid = std::make_unique<TCheckingLink>(DetailSource, 3);
    }
    void TearDown() override {
        EXPECT_EQ(Grid->Failures(), 0);
        Grid.reset();
        DetailSource->Free();
        Detail->Free();
        MasterSource->Free();
        Master->Free();
    }
    // What the cursor holds when the detail shows Shown records of All.
    std::uint32_t Held(std::uint32_t Shown, std::uint32_t All) const {
        return GetParam().Ranged ? Shown : All;
    }

    TTable* Master = nullptr;
    TTable* Detail = nullptr;
    TDataSource* MasterSource = nullptr;
    TDataSource* DetailSource = nullptr;
    std::unique_ptr<TCheckingLink> Grid;
};

} // namespace

TEST_P(Details, EachMasterRecordShowsItsDetailsOnly) {
    const std::vector<String> Red = {"Alice", "Bob", "Carol", "Dave", "Eve"};
    EXPECT_EQ(SortedNames(Detail), Red);
    EXPECT_EQ(Detail->RecordCount(), 5);
    EXPECT_EQ(CursorCount(Detail), Held(5, 9));
    EXPECT_EQ(Detail->IsSequenced(), !GetParam().Ranged);

    Master->Next(); // Blue
    EXPECT_TRUE(Detail->Bof());
    EXPECT_EQ(SortedNames(Detail), (std::vector<String>{"Frank", "Grace", "Heidi"}));
    EXPECT_EQ(Detail->RecordCount(), 3);
    EXPECT_EQ(Grid->RecordCount(), 3);
    EXPECT_FALSE(Detail->Locate("NAME", {"Alice"}, {}));

    // Green has no members, and the member without a team belongs to no master record either.
    for (const char* Title : {"Green", "Nobody"}) {
        SCOPED_TRACE(Title);
        Master->Next();
        EXPECT_EQ(Master->FieldByName("TITLE")->AsString(), Title);
        EXPECT_TRUE(Detail->IsEmpty());
        EXPECT_TRUE(Detail->Bof() && Detail->Eof());
        EXPECT_EQ(Detail->RecordCount(), 0);
        EXPECT_EQ(Grid->RecordCount(), 0);
    }
    Master->First();
    EXPECT_EQ(SortedNames(Detail), Red);
}

TEST_P(Details, InsertingFillsTheLinkAndAPostThatLeavesTheMasterHidesTheRecord) {
    Master->Next();
    Master->Next(); // Green
    Detail->Insert();
    EXPECT_EQ(Detail->FieldByName("TEAM")->AsInteger(), 3);
    EXPECT_FALSE(Detail->Modified());
    Detail->FieldByName("ID")->SetAsInteger(10);
    Detail->FieldByName("NAME")->SetAsString("Judy");
    Detail->Post();
    EXPECT_EQ(SortedNames(Detail), (std::vector<String>{"Judy"}));
    EXPECT_EQ(Detail->RecordCount(), 1);

    Master->First(); // Red
    ASSERT_TRUE(Detail->Locate("NAME", {"Carol"}, {}));
    Detail->Edit();
    Detail->FieldByName("TEAM")->SetAsInteger(2);
    Detail->Post();
    EXPECT_EQ(SortedNames(Detail), (std::vector<String>{"Alice", "Bob", "Dave", "Eve"}));
    EXPECT_EQ(Detail->RecordCount(), 4);
    EXPECT_EQ(CursorCount(Detail), Held(4, 10));
    Master->Next(); // Blue
    EXPECT_EQ(SortedNames(Detail), (std::vector<String>{"Carol", "Frank", "Grace", "Heidi"}));
}

TEST_P(Details, BookmarksHoldOnlyWithinTheMasterRecord) {
    ASSERT_TRUE(Detail->Locate("NAME", {"Dave"}, {}));
    TBookmark Dave = Detail->GetBookmark();
    Detail->First();
    Detail->GotoBookmark(Dave);
    EXPECT_EQ(Detail->FieldByName("NAME")->AsString(), "Dave");
    Master->Next();
    EXPECT_FALSE(Detail->BookmarkValid(Dave));
    EXPECT_THROW(Detail->GotoBookmark(Dave), EDatabaseError);
    Master->Prior();
    EXPECT_TRUE(Detail->BookmarkValid(Dave));
}

INSTANTIATE_TEST_SUITE_P(Kinds, Details, testing::ValuesIn(DetailKinds),
                         [](const testing::TestParamInfo<TDetailKind>& Info) {
                             return std::string(Info.param.Name);
                         });

TEST(DetailOrders, TheRangeFollowsTheDetailsOrderAndTheMastersState) {
    std::string Directory = ScratchDirectory();
    TOwned<TTable> Master(TableOn(Directory, MakeTeams(Directory)));
    TOwned<TTable> Detail(TableOn(Directory, MakeMembers(Directory, ".dbf")));
    TOwned<TDataSource> MasterSource(new TDataSource(nullptr));
    MasterSource->SetDataSet(Master.get());
    Detail->SetMasterFields("TEAM");
    Detail->SetMasterSource(MasterSource.get());
    Master->Open();
    Detail->Open();
    Master->Next(); // Blue
    const std::vector<String> Blue = {"Frank", "Grace", "Heidi"};
    EXPECT_EQ(CursorCount(Detail.get()), 9u);
    Detail->SetIndexName("BYTEAM");
    EXPECT_EQ(CursorCount(Detail.get()), 3u);
    EXPECT_EQ(SortedNames(Detail.get()), Blue);
    Detail->SetIndexFieldNames("NAME");
    EXPECT_EQ(CursorCount(Detail.get()), 9u);
    // Sorted by NAME, the detail's NAME is the link: no name is a team number.
    EXPECT_TRUE(Detail->IsEmpty());
    Detail->SetIndexFieldNames("TEAM;NAME");
    EXPECT_EQ(CursorCount(Detail.get()), 3u);
    EXPECT_EQ(SortedNames(Detail.get()), Blue);

    // A closed master lets the detail show every record; reopened, it limits it again.
    Master->Close();
    EXPECT_EQ(Detail->RecordCount(), 9);
    Master->Open();
    EXPECT_EQ(Detail->RecordCount(), 5);
    Detail->SetMasterSource(nullptr);
    EXPECT_EQ(Detail->RecordCount(), 9);
}
