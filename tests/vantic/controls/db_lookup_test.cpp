// The lookup list and lookup combo: the framework's lookups with the run-time mechanism, and
// which of the two binds in the designer.
#include "vantic/controls/db_lookup.h"

#include "tests/vantic/controls/data_fixture.h"

namespace vantic::test {
namespace {

class LookupTest : public ControlTest {};

TEST_F(LookupTest, InTheDesignerOnlyTheListTakesTheFirstDataSource) {
    auto* form = new fw::TForm(nullptr);
    auto* first = new fw::TDataSource(form);
    form->SetDesigning(true);
    // The combo is built before the list, while the data source is still unused. Its empty
    // DataSource is therefore its own rule and not a result of the list having taken the source.
    auto* combo = new TxkDBLookupComboBox(form);
    auto* list = new TxkDBLookupListBox(form);
    EXPECT_EQ(combo->DataSource(), nullptr);
    EXPECT_EQ(list->DataSource(), first);
    EXPECT_EQ(list->DataField(), "");
    EXPECT_FALSE(combo->AllowDrag());
    form->Free();
}

TEST_F(LookupTest, DraggingTheComboMovesItInsideItsParentAndReportsTheMove) {
    auto* combo = Place<TxkDBLookupComboBox>("Combo", fw::Rect(20, 20, 140, 41));
    combo->SetListSource(Source);
    combo->SetKeyField("ID");
    combo->SetListField("NAME");
    // The key 2 is looked up in ID and the NAME of that record is shown, which is Bob.
    combo->SetKeyValue(engine::TValue(2));
    EXPECT_EQ(combo->Text(), "Bob");
    combo->SetAllowDrag(true);
    int dragging = 0;
    int moved = 0;
    combo->OnComponentDragging = [&](fw::TObject*) { ++dragging; };
    combo->OnComponentPositionChanged = [&](fw::TObject*) { ++moved; };
    // The press is 10 pixels inside the combo. The move to (40, 35) puts it at (30, 25). The move
    // to x = 500 would put its left edge at 490, so it stops where its right edge meets the
    // form's. Each move reports dragging, and the position change is reported once, on release.
    Drag({30, 30}, {{40, 35}, {500, 35}});
    EXPECT_EQ(dragging, 2);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(combo->Left() + combo->Width(), Form->ClientWidth());
    EXPECT_EQ(combo->Top(), 25);
}

} // namespace
} // namespace vantic::test
