/*
 * Opens a popup menu on a form and works it with the mouse and the keyboard through the headless
 * driver. The fixture builds one menu whose items log their caption when run, so the event list
 * shows both what ran and in what order. Each open menu level is a view in a window of its own;
 * level 0 is the popup, level 1 its sub menu, and a level count of 0 means that everything is
 * closed.
 */
#include "framework/forms/menus.h"

#include "../controls/ui_fixture.h"
#include "../graphics/probe.h"

namespace fw::test {
namespace {

class MenusTest : public UiTest {
protected:
    // The tests address items by position: 0 Bold, 1 the separator, 2 Italic, 3 Disabled, 4
    // Colour, with Red at 0 and Green at 1 in its sub menu. Inserting an item shifts these
    // numbers.
    MenusTest() {
        Menu = new TPopupMenu(Form);
        Bold = AddItem(Menu->Items(), "&Bold\t^B");
        AddItem(Menu->Items(), "-");
        Italic = AddItem(Menu->Items(), "&Italic\t^I");
        Italic->SetChecked(true);
        Disabled = AddItem(Menu->Items(), "&Disabled");
        Disabled->SetEnabled(false);
        Colour = AddItem(Menu->Items(), "&Colour");
        Red = AddItem(Colour, "&Red");
        AddItem(Colour, "&Green");
        Menu->OnPopup = [this](TObject*) { Log("popup"); };
        Target = Add<TButton>("Target", Form, Bounds(50, 50, 100, 30));
        Target->SetPopupMenu(Menu);
        Form->Show();
        Driver.ProcessMessages();
    }
    TMenuItem* AddItem(TMenuItem* Parent, const std::string& Caption) {
        auto* item = new TMenuItem(Form);
        item->SetCaption(Caption);
        // Logs the part of the caption before the tab, so "&Bold\t^B" appears as "&Bold".
        item->OnClick = [this, item](TObject*) { Log(item->CaptionText()); };
        Parent->Add(item);
        return item;
    }
    // The level must be open already. The view is not used after the release, since running an
    // item closes the menu.
    void ClickItem(int Level, int Index) {
        TMenuView* view = Menu->Level(Level);
        const TRect r = view->ItemRect(Index);
        Driver.MouseMove(view, r.Left + 20, r.Top + 4);
        Driver.MouseDown(view, r.Left + 20, r.Top + 4);
        Driver.MouseUp(view, r.Left + 20, r.Top + 4);
    }
    TPopupMenu* Menu;
    TMenuItem *Bold, *Italic, *Disabled, *Colour, *Red;
    TButton* Target;
};

TEST_F(MenusTest, CaptionsSplitAtTheTab) {
    EXPECT_EQ("&Bold", Bold->CaptionText());
    EXPECT_EQ("^B", Bold->ShortCutText());
    EXPECT_EQ("", Colour->ShortCutText());
    EXPECT_TRUE(Menu->Items()->Items(1)->IsLine());
}

TEST_F(MenusTest, ARightClickOpensTheMenuAtThePointerAndAClickRunsAnItem) {
    Driver.Click(Target, mbRight);
    ASSERT_EQ(1, Menu->LevelCount());
    EXPECT_EQ(Target, Menu->PopupComponent());
    TWinControl* window = Menu->Level(0)->Parent();
    // The click lands in the middle of the 100 by 30 button, which is (50, 15), and the window's
    // corner must be there.
    EXPECT_EQ(Target->ClientToScreen({50, 15}), (TPoint{window->Left(), window->Top()}));
    Keep(Driver.Shown(As<TCustomForm>(window)), "menu");
    ClickItem(0, 2);
    EXPECT_EQ(0, Menu->LevelCount());
    EXPECT_EQ((Strings{"popup", "&Italic"}), Events);
    EXPECT_EQ(Form, Screen()->ActiveForm());
}

TEST_F(MenusTest, DisabledItemsAndSeparatorsDoNothing) {
    Menu->Popup(200, 200);
    ClickItem(0, 3);
    ClickItem(0, 1);
    EXPECT_EQ(1, Menu->LevelCount());
    EXPECT_EQ((Strings{"popup"}), Events);
}

// From no hot item, Down goes to 0 and then over the separator to 2. Up returns to 0, and Up again
// wraps to Colour at 4, whose sub menu Right opens with Red already hot, so one Down reaches
// Green.
TEST_F(MenusTest, KeysMoveOverSeparatorsOpenSubMenusAndRun) {
    Menu->Popup(200, 200);
    auto* window = As<TCustomForm>(Menu->Level(0)->Parent());
    Driver.PressKey(window, VK_DOWN);
    Driver.PressKey(window, VK_DOWN);
    EXPECT_EQ(2, Menu->Level(0)->HotIndex());
    Driver.PressKey(window, VK_UP);
    EXPECT_EQ(0, Menu->Level(0)->HotIndex());
    Driver.PressKey(window, VK_UP);
    Driver.PressKey(window, VK_RIGHT);
    ASSERT_EQ(2, Menu->LevelCount());
    auto* sub = As<TCustomForm>(Menu->Level(1)->Parent());
    EXPECT_EQ(sub, Screen()->ActiveForm());
    Driver.PressKey(sub, VK_DOWN);
    Driver.PressKey(sub, VK_RETURN);
    EXPECT_EQ(0, Menu->LevelCount());
    EXPECT_EQ((Strings{"popup", "&Green"}), Events);
}

TEST_F(MenusTest, TheAcceleratorRunsItsItemAndEscCloses) {
    Menu->Popup(200, 200);
    Driver.TypeText(As<TCustomForm>(Menu->Level(0)->Parent()), "b");
    EXPECT_EQ((Strings{"popup", "&Bold"}), Events);
    Menu->Popup(200, 200);
    Driver.PressKey(As<TCustomForm>(Menu->Level(0)->Parent()), VK_ESCAPE);
    EXPECT_EQ(0, Menu->LevelCount());
}

TEST_F(MenusTest, HoveringOpensASubMenuAndClickingElsewhereClosesAll) {
    Driver.Click(Target, mbRight);
    TMenuView* view = Menu->Level(0);
    const TRect r = view->ItemRect(4);
    // Moving the mouse is enough to open the sub menu; no button is pressed.
    Driver.MouseMove(view, r.Left + 20, r.Top + 4);
    ASSERT_EQ(2, Menu->LevelCount());
    ClickItem(1, 0);
    EXPECT_EQ((Strings{"popup", "&Red"}), Events);
    Driver.Click(Target, mbRight);
    ASSERT_EQ(1, Menu->LevelCount());
    Driver.Click(Target);
    EXPECT_EQ(0, Menu->LevelCount());
}

TEST_F(MenusTest, WithoutAutoPopupARightClickShowsNothing) {
    Menu->SetAutoPopup(false);
    Driver.Click(Target, mbRight);
    EXPECT_EQ(0, Menu->LevelCount());
}

} // namespace
} // namespace fw::test
