/*
 * Checks an outline whose items are addressed by number, from 1 in tree order, while 0 means no
 * selection and, when adding, the top level. The fixture puts Database and "Other database" under
 * Session, Table under Database, and a second item at the top level. It logs each OnClick with the
 * selected number, and the tests expand, select and delete to see which rows show and which events
 * come.
 */
#include "framework/stdctrls/outline.h"

#include "../controls/ui_fixture.h"
#include "../graphics/probe.h"

namespace fw::test {
namespace {

class OutlineTest : public UiTest {
protected:
    OutlineTest() {
        Tree = Add<TOutline>("Tree", Form, Bounds(10, 10, 200, 200));
        Session = Tree->AddObject(0, "Session", &Data);
        Database = Tree->AddChild(Session, "Database");
        Table = Tree->AddChild(Database, "Table");
        // Add makes a sibling of the item it is given, unlike AddChild, so this one also ends up
        // under Session.
        Query = Tree->Add(Database, "Other database");
        Tree->Add(0, "Second session");
        Tree->OnClick = [this](TObject*) { Log("click " + std::to_string(Tree->SelectedItem())); };
        Form->Show();
        Driver.ProcessMessages();
    }
    void ClickRow(int Index) {
        const TRect r = Tree->ItemRect(Index);
        // Near the right end of the row, well away from the plus box at its left.
        Driver.MouseDown(Tree, r.Right - 20, r.Top + 2);
        Driver.MouseUp(Tree, r.Right - 20, r.Top + 2);
    }
    int Data = 7;
    TOutline* Tree;
    int Session, Database, Table, Query;
};

TEST_F(OutlineTest, ItemsAreNumberedInTreeOrderWithLevelsAndData) {
    // The numbers kept by the fixture stay right only while no item before them is added or
    // removed, for they are positions and not lasting handles.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), (std::vector<int>{Session, Database, Table, Query}));
    EXPECT_EQ(5, Tree->ItemCount());
    EXPECT_EQ(3, Tree->Items(Table)->Level());
    EXPECT_EQ(&Data, Tree->Items(Session)->Data());
    EXPECT_EQ(Tree->Items(Query), Tree->Items(Session)->GetLastChild());
    EXPECT_EQ(Tree->Items(Session), Tree->Items(Query)->Parent());
    EXPECT_EQ(nullptr, Tree->Items(Query)->GetFirstChild());
    EXPECT_EQ("Second session", Tree->Items(5)->Text());
    EXPECT_THROW(Tree->Items(6), EListError);
}

TEST_F(OutlineTest, CollapsedBranchesHideTheirItemsUntilExpanded) {
    EXPECT_FALSE(Tree->Items(Table)->IsVisible());
    // An item inside a collapsed branch has no row, so its rectangle is empty.
    EXPECT_TRUE(Tree->ItemRect(Database).IsEmpty());
    Tree->Items(Session)->Expand();
    EXPECT_FALSE(Tree->ItemRect(Database).IsEmpty());
    // Expanding Session shows its children only; Database is still collapsed and hides Table.
    EXPECT_TRUE(Tree->ItemRect(Table).IsEmpty());
    Tree->FullExpand();
    EXPECT_TRUE(Tree->Items(Table)->IsVisible());
    EXPECT_EQ(Tree->ItemRect(Database).Bottom, Tree->ItemRect(Table).Top);
    Keep(Form->Screenshot(), "outline");
}

TEST_F(OutlineTest, SelectionByMouseKeysAndCodeRaisesClick) {
    ClickRow(Session);
    // Down goes to the next item shown: past the collapsed branch, then into it once expanded.
    Driver.PressKey(Form, VK_DOWN);
    Driver.PressKey(Form, VK_UP);
    Driver.PressKey(Form, VK_RIGHT);
    Driver.PressKey(Form, VK_DOWN);
    // Down skips the collapsed children from 1 to 5, and Up returns. Right expands Session without
    // raising a click, so the next Down reaches 2.
    EXPECT_EQ((Strings{"click 1", "click 5", "click 1", "click 2"}), Events);
    Events.clear();
    // Selecting from code raises the click too, and it opens the branches above the item so that
    // it can be seen.
    Tree->SetSelectedItem(Table);
    EXPECT_TRUE(Tree->Items(Table)->IsVisible());
    EXPECT_EQ((Strings{"click 3"}), Events);
}

TEST_F(OutlineTest, ThePlusBoxTogglesWithoutSelecting) {
    const TRect r = Tree->ItemRect(Session);
    Driver.MouseDown(Tree, 2 + 8, r.Top + r.Height() / 2);
    Driver.MouseUp(Tree, 2 + 8, r.Top + r.Height() / 2);
    EXPECT_TRUE(Tree->Items(Session)->Expanded());
    EXPECT_EQ(0, Tree->SelectedItem());
    EXPECT_TRUE(Events.empty());
}

TEST_F(OutlineTest, CollapsingMovesTheSelectionOutOfTheBranchAndDeleteTakesChildren) {
    Tree->SetSelectedItem(Table);
    Tree->Items(Session)->Collapse();
    // Table would be hidden by the collapse, so the selection goes to the item that was collapsed,
    // two levels up.
    EXPECT_EQ(Session, Tree->SelectedItem());
    Tree->Delete(Database);
    // Database takes Table with it, 5 - 2 = 3, and the rest move up: "Other database" goes from 4
    // to 2.
    EXPECT_EQ(3, Tree->ItemCount());
    EXPECT_EQ("Other database", Tree->Items(2)->Text());
    Tree->Clear();
    EXPECT_EQ(0, Tree->ItemCount());
    EXPECT_EQ(0, Tree->SelectedItem());
}

} // namespace
} // namespace fw::test
