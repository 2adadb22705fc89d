// The spin image: cutting the strip, following the field, stepping with the wrap, and what it
// refuses.
#include "vantic/controls/db_spin_image.h"

#include "framework/core/exceptions.h"
#include "tests/vantic/controls/data_fixture.h"

namespace vantic::test {
namespace {

// The spin image starts unbound. Bind ties it to ID, so that the field's number picks the cell to
// show.
class SpinImageTest : public ControlTest {
protected:
    SpinImageTest() { Spin = Place<TxkDBSpinImage>("Cards", fw::Bounds(10, 10, 115, 65)); }
    void Bind() {
        Spin->SetDataSource(Source);
        Spin->SetDataField("ID");
    }
    TxkDBSpinImage* Spin;
};

TEST_F(SpinImageTest, TheDefaultStripHasFiveCellsOf98Columns) {
    EXPECT_EQ(Spin->ImageStrip()->Width(), 493);
    EXPECT_EQ(Spin->ImageStrip()->Height(), 67);
    // A cell is the strip's width divided by the count, rounded down: 493 / 5 = 98. Five cells
    // cover 490 columns and the last three stay unused. With three cells the width is 493 / 3 =
    // 164, so cell 1 runs from 164 to 328.
    EXPECT_EQ(Spin->CellRect(0), fw::Rect(0, 0, 98, 67));
    EXPECT_EQ(Spin->CellRect(4), fw::Rect(392, 0, 490, 67));
    Spin->SetImageCount(3);
    EXPECT_EQ(Spin->CellRect(1), fw::Rect(164, 0, 328, 67));
}

TEST_F(SpinImageTest, FollowsTheFieldAndShowsCellZeroForAValueOutsideTheStrip) {
    Bind();
    const struct {
        // A value outside 0 to 4 shows cell 0 and is not wrapped: 7 gives 0, not 2.
        int Value;
        int Cell;
    } cases[] = {{3, 3}, {0, 0}, {4, 4}, {5, 0}, {7, 0}, {-1, 0}};
    for (const auto& c : cases) {
        People->Edit();
        People->FieldByName("ID")->SetAsInteger(c.Value);
        EXPECT_EQ(Spin->CellIndex(), c.Cell) << c.Value;
        // Cancel drops the trial value, so each case starts from the stored record.
        People->Cancel();
    }
}

TEST_F(SpinImageTest, StepsWrapAndAreWrittenWhenTheRecordIsUpdated) {
    Bind();
    ASSERT_EQ(Spin->CellIndex(), 3); // Carol's id
    int ups = 0;
    Spin->OnUpClick = [&](fw::TObject*) { ++ups; };
    // Stepping down raises the index: 3 becomes 4, then wraps to 0. Stepping up lowers it, so 0
    // wraps to 4.
    Spin->DownStep();
    EXPECT_EQ(People->State(), fw::dsEdit);
    Spin->DownStep();
    EXPECT_EQ(Spin->CellIndex(), 0);
    Spin->UpStep();
    EXPECT_EQ(Spin->CellIndex(), 4);
    EXPECT_EQ(ups, 1);
    // The steps changed only the picture and the edit state. Post is what brings the cell index 4
    // into the field.
    People->Post();
    EXPECT_EQ(People->FieldByName("ID")->AsInteger(), 4);
    // A click on the spin button's lower half steps down.
    Driver.Click(Spin->SpinButton1()->DownButton());
    EXPECT_EQ(Spin->CellIndex(), 0);
}

TEST_F(SpinImageTest, ADataSetWithoutAFieldIsNotEditedAndNothingSteps) {
    Spin->SetDataSource(Source);
    // There is a data set but no field to write to, so the step is refused as a whole: no edit
    // starts and the cell stays.
    Spin->DownStep();
    EXPECT_EQ(People->State(), fw::dsBrowse);
    EXPECT_EQ(Spin->CellIndex(), 0);
    // Without any data source the picture steps alone.
    Spin->SetDataSource(nullptr);
    // From cell 0 a step up wraps to the last cell, 4.
    Spin->UpStep();
    EXPECT_EQ(Spin->CellIndex(), 4);
}

TEST_F(SpinImageTest, AnImageCountBelowOneIsRefusedAndAShrinkKeepsTheCellInside) {
    Spin->SetCellIndex(4);
    // The refusal must come before the count is changed, so it is still 5 afterwards.
    EXPECT_THROW(Spin->SetImageCount(0), fw::EPropertyError);
    EXPECT_EQ(Spin->ImageCount(), 5);
    // Cell 4 no longer exists in a strip of two, so the index falls back to the last cell, 1.
    Spin->SetImageCount(2);
    EXPECT_EQ(Spin->CellIndex(), 1);
}

TEST_F(SpinImageTest, InTheDesignerTakesTheFirstSourceAndItsFirstNumericField) {
    auto* form = new fw::TForm(nullptr);
    auto* first = new fw::TDataSource(form);
    // The open table has to be attached before the control is built, since the numeric field is
    // picked from it at that moment.
    first->SetDataSet(People);
    form->SetDesigning(true);
    auto* spin = new TxkDBSpinImage(form);
    EXPECT_EQ(spin->DataSource(), first);
    EXPECT_EQ(spin->DataField(), "ID");
    form->Free();
}

} // namespace
} // namespace vantic::test
