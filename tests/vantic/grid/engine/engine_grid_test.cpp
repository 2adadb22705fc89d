// The typed grid over a table of the work-area engine, which the dataset loads: the thumb from the
// engine's place in the table and back, and title clicks that order the table through the engine.
// Its own program, since the binding keeps the engine it found for the life of the process.
#include "framework/core/settings.h"
#include "framework/core/sysutils.h"
#include "plugins/jnv/jnv_api.h"
#include "plugins/jnv/jnv_table.h"
#include "tests/vantic/grid/grid_fixture.h"
#include "vantic/foundation/jnv_binding.h"

namespace vantic::test {
namespace {

constexpr int RecordCount = 200;

// items.dbf of RecordCount records: ID 1 up and NAME falling as ID rises, so that the BYNAME order
// runs against the natural one.
void MakeEngineItems(const std::string& Directory) {
    const std::string path = Directory + "/items.dbf";
    ASSERT_GT(jn_CreateNew(path.c_str(), "", -1, 2), 0);
    jn_CreateField("ID", "N", 6, 0);
    jn_CreateField("NAME", "C", 10, 0);
    ASSERT_NE(jn_CreateExec(), 0);
    jn_Close();
    auto* table = new jnv::TJnvTable(nullptr);
    table->SetDatabaseName(Directory);
    table->SetTableName("items.dbf");
    table->Open();
    for (int id = 1; id <= RecordCount; ++id) {
        table->Append();
        table->FieldByName("ID")->SetAsInteger(id);
        table->FieldByName("NAME")->SetAsString("N" + std::to_string(1000 - id));
        table->Post();
    }
    table->Free();
    ASSERT_GT(jn_Use(path.c_str(), "", 1), 0);
    ASSERT_NE(jn_IndexOn("BYNAME", "NAME", 0), 0);
    jn_Close();
}

class EngineGrid : public fw::test::UiTest {
protected:
    EngineGrid() {
        const std::string directory = datatest::ScratchDirectory();
        fw::SetPluginDirectory(VANTIC_PLUGIN_DIR);
        MakeEngineItems(directory);
        Table = new jnv::TJnvTable(nullptr);
        Table->SetDatabaseName(directory);
        Table->SetTableName("items.dbf");
        Table->Open();
        auto* source = new fw::TDataSource(Form);
        source->SetDataSet(Table);
        Form->SetBounds(100, 100, 640, 320);
        Grid = Add<TExposedGrid>("Grid", Form, fw::Bounds(10, 10, 600, 260));
        Grid->SetDataSource(source);
        Form->Show();
        Driver.ProcessMessages();
    }
    ~EngineGrid() override {
        for (int i = fw::Screen()->FormCount() - 1; i >= 0; --i) fw::Screen()->Forms(i)->Free();
        Driver.ProcessMessages();
        Table->Free();
    }

    int Thumb() {
        Driver.ProcessMessages();
        return Grid->GetScrollPos(fw::SB_VERT);
    }
    void Release(int Pos) { Grid->ScrollMessage(fw::SB_THUMBPOSITION, Pos); }
    int Id() const { return Table->FieldByName("ID")->AsInteger(); }
    void ClickTitle(const std::string& FieldName) {
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            if (Grid->Columns()->Items(i)->FieldName() == FieldName) {
                Driver.Advance(fw::GetDoubleClickTime() + 1);
                fw::test::ClickAt(Driver, Grid, fw::test::CellCentre(Grid, i + 1, 0));
            }
    }

    jnv::TJnvTable* Table;
    TExposedGrid* Grid;
};

TEST_F(EngineGrid, TheThumbStandsAtTheEnginesPlaceInTheTable) {
    ASSERT_TRUE(isJNVLoaded());
    int low = 0, high = 0;
    Grid->GetScrollRange(fw::SB_VERT, low, high);
    EXPECT_EQ(high, 99);
    // Natural order: the record number over the count.
    Table->First();
    Table->MoveBy(99);
    EXPECT_EQ(Thumb(), 50);
    // Under an order: the place in the order, one up.
    Table->SetIndexName("BYNAME");
    Table->First();
    Table->MoveBy(50);
    EXPECT_EQ(Id(), 150);
    EXPECT_EQ(Thumb(), 26);
}

TEST_F(EngineGrid, ReleasingTheThumbMovesTheEngineThere) {
    struct Case {
        const char* Index;
        int Pos;
        int Id;
    };
    const Case cases[] = {
        {"", 50, 100},       {"", 25, 50},       {"", 99, RecordCount},      {"", 0, 1},
        {"BYNAME", 25, 150}, {"BYNAME", 75, 51}, {"BYNAME", 1, RecordCount},
    };
    for (const Case& c : cases) {
        Table->SetIndexName(c.Index);
        Release(c.Pos);
        EXPECT_EQ(Id(), c.Id) << c.Index << " " << c.Pos;
    }
}

TEST_F(EngineGrid, TitleClicksOrderByTheEnginesIndexAndFlipItTheSecondTime) {
    Grid->SetHeaderClick(true);
    ClickTitle("ID");
    EXPECT_EQ(Table->IndexName(), "") << "no order has ID for its key";
    ClickTitle("NAME");
    EXPECT_TRUE(fw::SameText(Table->IndexName(), "BYNAME"));
    Table->First();
    EXPECT_EQ(Id(), RecordCount);
    ClickTitle("NAME");
    Table->First();
    EXPECT_EQ(Id(), 1) << "the second click runs the order backwards";
    EXPECT_TRUE(fw::SameText(Table->IndexName(), "BYNAME"));
}

} // namespace
} // namespace vantic::test
