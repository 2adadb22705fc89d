// The demo's grid page, built headless over a scratch directory: one column of every kind, a
// title click orders the gear, and the thumb follows the record.
#include "apps/demo/grid_page.h"
#include "framework/forms/forms.h"
#include "framework/forms/headless_driver.h"
#include "tests/engine/core/scratch.h"
#include "vantic/grid/grid.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(GridPage, ShowsEveryKindOrdersByTitleAndMovesTheThumb) {
    fw::THeadlessDriver driver;
    const std::string directory = enginetest::ScratchDirectory();
    fw::TForm* page = demo::CreateGridPage(fw::Application(), directory);
    page->Show();
    driver.ProcessMessages();
    auto* grid = fw::THeadlessDriver::Find<vantic::TxkDBGrid>(page, "GearGrid");
    std::set<vantic::TxkGridColType> kinds;
    for (int i = 0; i < grid->VanticColumnsList()->Count(); ++i)
        kinds.insert(grid->VanticColumnsList()->Items(i)->ColType());
    EXPECT_EQ(kinds.size(), 6u);

    fw::TDataSet* gear = grid->DataSource()->DataSet();
    // The first title, past the indicator.
    driver.MouseDown(grid, 40, 8);
    driver.MouseUp(grid, 40, 8);
    EXPECT_EQ(static_cast<fw::TTable*>(gear)->IndexName(), "BYNAME");
    gear->First();
    EXPECT_EQ(gear->FieldByName("NAME")->AsString(), "Bell");

    EXPECT_EQ(grid->GetScrollPos(fw::SB_VERT), 0);
    gear->Last();
    driver.ProcessMessages();
    EXPECT_EQ(grid->GetScrollPos(fw::SB_VERT), 99);
    page->Free();
    // The sample tables stay for the next run, which opens them again.
    page = demo::CreateGridPage(fw::Application(), directory);
    page->Free();
}

} // namespace
