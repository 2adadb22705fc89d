// The combo box and list box: the framework's data behaviour with the run-time mechanism and the
// designer's binding.
#include "vantic/controls/db_combo_box.h"

#include "tests/vantic/controls/data_fixture.h"

namespace vantic::test {
namespace {

// Each test body runs once with the combo box and once with the list box. Fixture members need
// this-> here, because the base class depends on the template parameter.
template <class T> class ListControlTest : public ControlTest {};

using ListControls = ::testing::Types<TxkDBComboBox, TxkDBListBox>;
TYPED_TEST_SUITE(ListControlTest, ListControls);

TYPED_TEST(ListControlTest, InTheDesignerTakesTheFormsFirstDataSourceAndNoField) {
    auto* form = new fw::TForm(nullptr);
    auto* first = new fw::TDataSource(form);
    new fw::TDataSource(form);
    // The form must be in design mode before the control is built, since the data source is looked
    // up during construction. The control made on the running form below stays unbound.
    form->SetDesigning(true);
    auto* control = new TypeParam(form);
    EXPECT_EQ(control->DataSource(), first);
    EXPECT_EQ(control->DataField(), "");
    auto* running = new TypeParam(this->Form);
    EXPECT_EQ(running->DataSource(), nullptr);
    form->Free();
}

TYPED_TEST(ListControlTest, AvoidanceMovesItAwayFromThePointerAndTheFieldStillShows) {
    auto* control = this->template Place<TypeParam>("List", fw::Rect(40, 40, 160, 120));
    control->Items()->SetCommaText("Alice,Bob,Carol");
    control->SetDataSource(this->Source);
    control->SetDataField("NAME");
    control->SetAvoidance(true);
    // The pointer lands on the left edge at half height, so the control steps one pixel to the
    // right, from 40 to 41, and its top stays at 40.
    this->Driver.MouseMove(this->Form, control->Left(), control->Top() + control->Height() / 2);
    EXPECT_EQ(control->Left(), 41);
    EXPECT_EQ(control->Top(), 40);
    // The list box shows the field as an item index and Carol is the third item, hence 2. The
    // combo box shows it as text.
    if constexpr (std::is_same_v<TypeParam, TxkDBListBox>)
        EXPECT_EQ(control->ItemIndex(), 2);
    else
        EXPECT_EQ(control->Text(), "Carol");
}

TYPED_TEST(ListControlTest, IniAutoLoadTakesTheBoundsWhenTheFormIsRead) {
    // Each value sits in a section named after the component and the property. Top and Height have
    // no section, so Top keeps the 6 from the form text.
    this->Write("layout.INI", "[ListLeft]\nLeft=33\n[ListWidth]\nWidth=99\n");
    const std::string text =
        "object F: TForm\n  object List: " + std::string(TypeParam::StaticClass()->Name) +
        "\n    Left = 5\n    Top = 6\n    Width = 50\n    Height = 40\n"
        "    IniAutoLoad = True\n    IniFileName = 'layout'\n  end\nend\n";
    fw::TComponent* form = fw::ReadComponentFromText(text, nullptr);
    auto* control = static_cast<TypeParam*>(form->FindComponent("List"));
    EXPECT_EQ(control->IniFileName(), "layout.INI");
    EXPECT_EQ(control->Left(), 33);
    EXPECT_EQ(control->Top(), 6);
    EXPECT_EQ(control->Width(), 99);
    form->Free();
}

} // namespace
} // namespace vantic::test
