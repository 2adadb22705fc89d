// The wheel over the data grid moves the record, one a notch, whether or not the grid has the focus.
#include "framework/stdctrls/edit.h"
#include "tests/framework/dbctrls/db_grid_fixture.h"

namespace fw::test {
namespace {

using DBGridWheel = DBGrid;

TEST_P(DBGridWheel, EachNotchMovesOneRecordAndStopsAtTheEnds) {
    auto* elsewhere = Add<TEdit>("Elsewhere", Form, Bounds(10, 250, 100, 21));
    elsewhere->SetFocus();
    Driver.MouseWheel(Grid, -5);
    EXPECT_EQ(Name(), Names[5]);
    Driver.MouseWheel(Grid, 2);
    EXPECT_EQ(Name(), Names[3]);
    Driver.MouseWheel(Grid, 10);
    EXPECT_EQ(Name(), Names[0]);
    EXPECT_TRUE(Table->Bof());
    EXPECT_TRUE(elsewhere->Focused()); // the wheel moves no focus
}

INSTANTIATE_TEST_SUITE_P(BothKinds, DBGridWheel, testing::Values(".dbf", ".db"), GridKindName);

} // namespace
} // namespace fw::test
