// The data grid's in-place editor over an orders table whose WHO is a lookup of the person's name,
// on both table kinds: the style each column gives it, the pick list (its size, place, choice,
// closing and incremental search), the lookup drop-down writing the key field, and the ellipsis
// button with its drawing.
#include "framework/dbctrls/db_grid.h"
#include "framework/dbctrls/db_grid_inplace_edit.h"
#include "tests/framework/dbctrls/fixture.h"
#include "tests/framework/dbctrls/person_lookup.h"

namespace fw::test {
namespace {

using datatest::ScratchDirectory;
using datatest::TableOn;

// Orders 1 to 3: a pen for Bob (2), a book for Eve (5) and a clip for Alice (1).
std::string MakeOrders(const std::string& Directory, const std::string& Extension) {
    const std::string name = "orders" + Extension;
    TTable* table = TableOn(Directory, name);
    table->FieldDefs()->Add("ORDERNO", ftInteger, 0, true);
    table->FieldDefs()->Add("ITEM", ftString, 20);
    table->FieldDefs()->Add("PERSON", ftInteger);
    if (Extension == ".db") table->IndexDefs()->Add("", "ORDERNO", {ixPrimary});
    table->CreateTable();
    table->Open();
    const std::pair<const char*, int> orders[] = {{"Pen", 2}, {"Book", 5}, {"Clip", 1}};
    for (int i = 0; i < 3; ++i) {
        table->Append();
        table->FieldByName("ORDERNO")->SetAsInteger(i + 1);
        table->FieldByName("ITEM")->SetAsString(orders[i].first);
        table->FieldByName("PERSON")->SetAsInteger(orders[i].second);
        table->Post();
    }
    table->Free();
    return name;
}

class TExposedDBGrid : public TDBGrid {
public:
    using TCustomGrid::CellRect;
    using TCustomGrid::InplaceEditor;
    using TDBGrid::TDBGrid;
};

class GridEditor : public UiTest, public testing::WithParamInterface<const char*> {
protected:
    GridEditor() {
        const std::string directory = ScratchDirectory();
        People = TableOn(directory, datatest::MakePeople(directory, GetParam()));
        Orders = TableOn(directory, MakeOrders(directory, GetParam()));
        AddPersonLookup(Orders, People, {{"ORDERNO", ftInteger}, {"ITEM", ftString}, {"PERSON", ftInteger}});
        People->Open();
        Orders->Open();
        Source = new TDataSource(Form);
        Source->SetDataSet(Orders);
        Grid = Add<TExposedDBGrid>("Grid", Form, Rect(10, 10, 380, 150));
        Item = Grid->Columns()->Add();
        Item->SetFieldName("ITEM");
        Item->PickList()->SetText("Book\nInk\nPen\n");
        Who = Grid->Columns()->Add();
        Who->SetFieldName("WHO");
        Grid->Columns()->Add()->SetFieldName("ORDERNO");
        Grid->SetDataSource(Source);
        Other = Add<TButton>("Other", Form, Rect(10, 200, 90, 224));
        Form->Show();
        Grid->SetFocus();
        Driver.ProcessMessages();
    }
    ~GridEditor() override {
        Form->Free();
        Driver.ProcessMessages();
        Orders->Free();
        People->Free();
    }

    // Shows the editor on a column of the current record.
    TDBGridInplaceEdit* EditColumn(int Index) {
        Grid->SetSelectedIndex(Index);
        Press(VK_F2);
        auto* editor = As<TDBGridInplaceEdit>(Grid->InplaceEditor());
        EXPECT_TRUE(editor && editor->Visible());
        return editor;
    }
    void Press(Word Key, TShiftState Shift = {}) { Driver.PressKey(Form, Key, Shift); }
    TPoint ButtonCentre(TDBGridInplaceEdit* Editor) const {
        const TRect r = Editor->ButtonRect();
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    // A click of its own, not the second of a double click (which the button ignores).
    void ClickButton(TDBGridInplaceEdit* Editor) {
        Driver.Advance(GetDoubleClickTime() + 1);
        const TPoint p = ButtonCentre(Editor);
        Driver.MouseDown(Editor, p.X, p.Y);
        Driver.MouseUp(Editor, p.X, p.Y);
    }
    // Presses and releases the button on a line of the dropped pick list.
    void ClickLine(TCustomListBox* List, int Index) {
        const TRect r = List->ItemRect(Index);
        Driver.MouseDown(List, r.Left + 4, r.Top + 2);
        Driver.MouseUp(List, r.Left + 4, r.Top + 2);
    }
    std::string ItemText() const { return Orders->FieldByName("ITEM")->AsString(); }
    int Person() const { return Orders->FieldByName("PERSON")->AsInteger(); }
    // What the first order holds once posted, read back from the reopened table.
    TField* Stored(const char* FieldName) {
        Orders->Close();
        Orders->Open();
        return Orders->FieldByName(FieldName);
    }

    TTable* People;
    TTable* Orders;
    TDataSource* Source;
    TExposedDBGrid* Grid;
    TColumn* Item;
    TColumn* Who;
    TButton* Other;
};

TEST_P(GridEditor, TheColumnChoosesTheStyle) {
    TColumn* number = Grid->Columns()->Items(2);
    struct Case {
        const char* Name;
        std::function<void()> Setup;
        int Column;
        TEditStyle Expected;
    } cases[] = {
        {"pick list", [] {}, 0, esPickList},
        {"lookup field", [] {}, 1, esDataList},
        {"no lines", [] {}, 2, esSimple},
        {"ellipsis", [&] { number->SetButtonStyle(cbsEllipsis); }, 2, esEllipsis},
        {"button none", [&] { Item->SetButtonStyle(cbsNone); }, 0, esSimple},
        {"read-only pick column", [&] { Item->SetReadOnly(true); }, 0, esSimple},
        {"lookup column made read-only", [&] { Who->SetReadOnly(true); }, 1, esSimple},
        {"read-only grid", [&] { Grid->SetReadOnly(true); }, 1, esSimple},
        {"read-only key field", [&] { Orders->FieldByName("PERSON")->SetReadOnly(true); }, 1, esSimple},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Setup();
        EXPECT_EQ(EditColumn(c.Column)->EditStyle(), c.Expected);
        Press(VK_ESCAPE);
        Item->SetButtonStyle(cbsAuto);
        Item->SetReadOnly(false);
        Who->RestoreDefaults();
        Grid->SetReadOnly(false);
        Orders->FieldByName("PERSON")->SetReadOnly(false);
    }
}

TEST_P(GridEditor, ThePickListShowsItsLinesUpToTheDropDownRowsUnderTheEditor) {
    Item->PickList()->SetText("Book\nInk\n");
    TDBGridInplaceEdit* editor = EditColumn(0);
    // The text stops short of the button.
    TRect text;
    editor->Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    EXPECT_EQ(text.Right, editor->Width() - 2 - editor->ButtonWidth());

    Press(VK_DOWN, {ssAlt});
    TDBGridPickList* list = editor->PickList();
    ASSERT_TRUE(editor->ListVisible());
    const int line = list->ItemHeight();
    EXPECT_EQ(list->Height(), 2 * line + 4);
    const TPoint below = editor->ClientToScreen({0, editor->Height()});
    EXPECT_EQ(list->ClientToScreen({0, 0}), below);
    EXPECT_EQ(list->Width(), editor->Width());
    EXPECT_TRUE(editor->Focused()); // the list never takes the focus
    // Tab stays with the grid (dgTabs), and every key with the editor while the list is down.
    EXPECT_TRUE(editor->Perform(WM_GETDLGCODE) & DLGC_WANTTAB);
    EXPECT_TRUE(editor->Perform(WM_GETDLGCODE) & DLGC_WANTALLKEYS);
    Press(VK_UP, {ssAlt});
    EXPECT_FALSE(editor->ListVisible());

    std::string twelve;
    for (int i = 0; i < 12; ++i) twelve += "Line " + std::to_string(i) + "\n";
    Item->PickList()->SetText(twelve);
    Press(VK_DOWN, {ssAlt});
    EXPECT_EQ(list->Height(), 7 * line + 4);
    EXPECT_EQ(list->VisibleItemCount(), 7);
    Press(VK_UP, {ssAlt});

    // Where the screen ends below the editor the list opens above it.
    Driver.Backend().SetScreenSize({1024, below.Y + 10});
    Press(VK_DOWN, {ssAlt});
    EXPECT_EQ(list->ClientToScreen({0, list->Height()}), editor->ClientToScreen({0, 0}));
}

TEST_P(GridEditor, APickedLineGoesIntoTheFieldAndEnterPostsIt) {
    TDBGridInplaceEdit* editor = EditColumn(0);
    Press(VK_DOWN, {ssAlt});
    TDBGridPickList* list = editor->PickList();
    EXPECT_EQ(list->ItemIndex(), 2); // the field's "Pen"
    Press(VK_UP);
    EXPECT_EQ(ItemText(), "Pen"); // only the list moved
    Press(VK_RETURN);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(Orders->State(), dsBrowse);
    EXPECT_EQ(Stored("ITEM")->AsString(), "Ink");

    // By the mouse: the button drops the list, a click on a line takes it, Enter posts.
    editor = EditColumn(0);
    ClickButton(editor);
    ASSERT_TRUE(editor->ListVisible());
    ClickLine(editor->PickList(), 0);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->Text(), "Book");
    EXPECT_EQ(Orders->State(), dsEdit);
    Press(VK_RETURN);
    EXPECT_EQ(Stored("ITEM")->AsString(), "Book");
    EXPECT_TRUE(Errors.empty());
}

TEST_P(GridEditor, PressingTheButtonAndDraggingIntoTheListChoosesWhereItIsReleased) {
    TDBGridInplaceEdit* editor = EditColumn(0);
    const TPoint p = ButtonCentre(editor);
    Driver.MouseDown(editor, p.X, p.Y);
    TDBGridPickList* list = editor->PickList();
    ASSERT_TRUE(editor->ListVisible());
    const TRect first = list->ItemRect(0);
    const TPoint inList = editor->ScreenToClient(list->ClientToScreen({first.Left + 4, first.Top + 2}));
    Driver.MouseMove(editor, inList.X, inList.Y, {ssLeft});
    EXPECT_EQ(list->ItemIndex(), 0);
    const TRect second = list->ItemRect(1);
    Driver.MouseMove(list, second.Left + 4, second.Top + 2, {ssLeft});
    Driver.MouseUp(list, second.Left + 4, second.Top + 2);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(ItemText(), "Ink");
}

TEST_P(GridEditor, ALineNotInTheListIsNotSelected) {
    Orders->Last(); // the clip
    TDBGridInplaceEdit* editor = EditColumn(0);
    Press(VK_DOWN, {ssAlt});
    EXPECT_EQ(editor->PickList()->ItemIndex(), -1);
    // Accepting without a line leaves the field alone.
    Press(VK_RETURN);
    EXPECT_EQ(ItemText(), "Clip");
}

TEST_P(GridEditor, ClosingWithoutAcceptingKeepsTheField) {
    struct Case {
        const char* Name;
        std::function<void(TDBGridInplaceEdit*)> Close;
    } cases[] = {
        {"button", [&](TDBGridInplaceEdit* E) { ClickButton(E); }},
        {"Esc", [&](TDBGridInplaceEdit*) { Press(VK_ESCAPE); }},
        {"focus leaves", [&](TDBGridInplaceEdit*) { Other->SetFocus(); }},
        {"modes cancelled",
         [&](TDBGridInplaceEdit* E) { E->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Other)); }},
        {"released outside the list",
         [&](TDBGridInplaceEdit* E) {
             const TRect r = E->PickList()->ItemRect(0);
             Driver.MouseDown(E->PickList(), r.Left + 4, r.Top + 2);
             Driver.MouseUp(E->PickList(), r.Left + 4, -10);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TDBGridInplaceEdit* editor = EditColumn(0);
        ClickButton(editor);
        ASSERT_TRUE(editor->ListVisible());
        Press(VK_UP);
        c.Close(editor);
        EXPECT_FALSE(editor->ListVisible());
        EXPECT_EQ(ItemText(), "Pen");
        EXPECT_EQ(Orders->State(), dsBrowse);
        Grid->SetFocus();
        Grid->SetEditorMode(false);
    }
    // The first Esc closed only the list: the editor stayed.
    TDBGridInplaceEdit* editor = EditColumn(0);
    Press(VK_DOWN, {ssAlt});
    Press(VK_ESCAPE);
    EXPECT_TRUE(Grid->EditorMode());
    EXPECT_TRUE(editor->Visible());
}

TEST_P(GridEditor, TypingSearchesThePickListUntilAPause) {
    Item->PickList()->SetText("Amber\nBlue\nBronze\nRed\nRose\n");
    TDBGridInplaceEdit* editor = EditColumn(0);
    Press(VK_DOWN, {ssAlt});
    TDBGridPickList* list = editor->PickList();
    Driver.TypeText(Form, "br");
    EXPECT_EQ(list->ItemIndex(), 2);
    Driver.Advance(3000);
    Driver.TypeText(Form, "r");
    EXPECT_EQ(list->ItemIndex(), 3);
    Driver.TypeText(Form, "o");
    EXPECT_EQ(list->ItemIndex(), 4);
    // Backspace starts the text again; a text nothing starts with keeps the line.
    Press(VK_BACK);
    Driver.TypeText(Form, "bl");
    EXPECT_EQ(list->ItemIndex(), 1);
    Driver.TypeText(Form, "x");
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(editor->Text(), "Pen"); // nothing was typed into the editor
}

TEST_P(GridEditor, TheLookupDropDownWritesTheKeyField) {
    TDBGridInplaceEdit* editor = EditColumn(1);
    EXPECT_EQ(editor->Text(), "Bob");
    Press(VK_DOWN, {ssAlt});
    TPopupDataList* list = editor->DataList();
    ASSERT_TRUE(editor->ListVisible());
    EXPECT_EQ(list->KeyValue().IsNull(), false);
    EXPECT_EQ(engine::ToNumber(list->KeyValue()).value_or(-1), 2);
    EXPECT_EQ(list->Width(), editor->Width());
    EXPECT_EQ(list->RowCount(), Who->DropDownRows());
    int dave = -1;
    for (int row = 0; row < list->RowCount() && dave < 0; ++row)
        if (list->RowText(row, 0) == "Dave") dave = row;
    ASSERT_GE(dave, 0);
    const int y = 2 + dave * list->ItemHeight() + list->ItemHeight() / 2;
    Driver.MouseDown(list, 20, y);
    Driver.MouseUp(list, 20, y);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(Orders->State(), dsEdit);
    EXPECT_EQ(Person(), 4);
    EXPECT_EQ(editor->Text(), "Dave");
    Press(VK_RETURN);
    EXPECT_EQ(Stored("PERSON")->AsInteger(), 4);

    // By the keys, and Esc leaves the key as it was.
    editor = EditColumn(1);
    Press(VK_DOWN, {ssAlt});
    Press(VK_DOWN);
    Press(VK_ESCAPE);
    EXPECT_EQ(Person(), 4);
    EXPECT_EQ(Orders->State(), dsBrowse);
    // With the lookup dataset closed there is no list to drop.
    People->Close();
    Press(VK_DOWN, {ssAlt});
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_TRUE(Errors.empty());
}

TEST_P(GridEditor, ALookupEditorFollowsItsKeyField) {
    TDBGridInplaceEdit* editor = EditColumn(1);
    EXPECT_EQ(editor->Text(), "Bob");
    Orders->Edit();
    Orders->FieldByName("PERSON")->SetAsInteger(4);
    EXPECT_EQ(editor->Text(), "Dave");
    // Another field leaves it alone.
    Orders->FieldByName("ITEM")->SetAsString("Ink");
    EXPECT_EQ(editor->Text(), "Dave");
}

TEST_P(GridEditor, TheEllipsisButtonClicksByMouseAndCtrlEnter) {
    Item->SetButtonStyle(cbsEllipsis);
    int clicks = 0;
    Grid->OnEditButtonClick = [&](TObject*) { ++clicks; };
    TDBGridInplaceEdit* editor = EditColumn(0);
    ClickButton(editor);
    EXPECT_EQ(clicks, 1);
    // A press that leaves the button before the release is no click.
    const TPoint p = ButtonCentre(editor);
    Driver.MouseDown(editor, p.X, p.Y);
    Driver.MouseMove(editor, 5, p.Y, {ssLeft});
    Driver.MouseUp(editor, 5, p.Y);
    EXPECT_EQ(clicks, 1);
    Press(VK_RETURN, {ssCtrl});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(editor->Text(), "Pen");
    EXPECT_TRUE(Grid->EditorMode());
    // The pointer is an arrow over the button and an I-beam over the text.
    Driver.MouseMove(editor, p.X, p.Y);
    EXPECT_EQ(Driver.Backend().Cursor(), crArrow);
    Driver.MouseMove(editor, 5, p.Y);
    EXPECT_EQ(Driver.Backend().Cursor(), crIBeam);
}

TEST_P(GridEditor, TheButtonsAreDrawnInTheStrip) {
    Item->SetButtonStyle(cbsEllipsis);
    TDBGridInplaceEdit* editor = EditColumn(0);
    auto shown = [&](TPoint P) {
        Driver.ProcessMessages();
        const TPoint at = editor->ClientToTopLevel(P);
        return ARGBToColor(Driver.Shown(Form).Pixel(at.X, at.Y));
    };
    const TRect button = editor->ButtonRect();
    const int size = std::max(1, editor->Height() / 8);
    const int x = (button.Left + button.Right - size) / 2;
    const int y = (button.Top + button.Bottom - size) / 2;
    for (const int dx : {-2 * size, 0, 2 * size}) EXPECT_EQ(shown({x + dx, y}), clBlack) << dx;
    EXPECT_EQ(shown({x + size, y}), ColorToRGB(clBtnFace));
    EXPECT_EQ(shown({button.Left - 3, y}), ColorToRGB(editor->Color()));
    // Held down, the button is sunken and its dots move a pixel.
    Driver.Advance(GetDoubleClickTime() + 1);
    Driver.MouseDown(editor, x, y);
    EXPECT_EQ(shown({x + size, y + size}), clBlack);
    EXPECT_EQ(shown({x, y}), ColorToRGB(clBtnFace));
    Driver.MouseUp(editor, x, y);

    // A list style draws the combo arrow: dark pixels in the middle of a face-coloured button.
    Item->SetButtonStyle(cbsAuto);
    Press(VK_ESCAPE);
    editor = EditColumn(0);
    EXPECT_EQ(editor->EditStyle(), esPickList);
    EXPECT_EQ(shown({button.Left + 3, button.Top + 3}), ColorToRGB(clBtnFace));
    int dark = 0;
    for (int px = button.Left; px < button.Right; ++px)
        for (int py = button.Top; py < button.Bottom; ++py)
            if (shown({px, py}) == clBlack) ++dark;
    EXPECT_GT(dark, 3);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, GridEditor, testing::ValuesIn(TableKinds), KindName);

} // namespace
} // namespace fw::test
