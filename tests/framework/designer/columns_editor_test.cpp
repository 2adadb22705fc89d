// The collection editor over a data grid's columns, driven headless through its buttons and list:
// adding, moving and deleting columns, the grid's own commands, the designer told of each change
// and shown the selected column, one window per collection, and closing when the grid goes.
#include "framework/designer/designer.h"

#include "framework/core/class_impl.h"
#include "framework/dbctrls/db_grid.h"
#include "framework/stdctrls/button.h"
#include "framework/stdctrls/list_box.h"
#include "tests/framework/controls/ui_fixture.h"
#include "tests/framework/data/fixture.h"

using namespace fw;
using namespace fw::test;
using namespace datatest;

namespace {

// Each test gets a fresh form holding a grid that reads a people table through a data source, with
// a designer on that form. Tests press the editor's own buttons and list lines through Driver,
// then compare three things: the grid's columns, the lines the window shows, and the designer's
// selection and modified count.
class ColumnsEditor : public UiTest {
protected:
    // The Designer member's initializer has run before this body, so the form is already being
    // designed when Source and Grid are put on it.
    ColumnsEditor() {
        const std::string dir = ScratchDirectory();
        Table = TableOn(dir, MakePeople(dir, ".dbf"));
        Table->Open();
        Source = new TDataSource(Form);
        Source->SetName("Source");
        Source->SetDataSet(Table);
        Grid = Add<TDBGrid>("Grid", Form, Bounds(10, 10, 360, 200));
        Grid->SetDataSource(Source);
        Form->Show();
        Driver.ProcessMessages();
    }
    // Resetting the designer here, rather than leaving it to member destruction, puts it ahead of
    // Table->Free(): an open columns window is closed before the table its grid reads goes away.
    ~ColumnsEditor() override {
        Designer.reset();
        Table->Free();
    }

    // What a double click on the grid opens.
    TDBGridColumnsEditor* Open() {
        // Messages are pumped before the lookup so that the window has been shown; it is then
        // found by its collection, the key each editor window is known by.
        Designer->Edit(Grid);
        Driver.ProcessMessages();
        return As<TDBGridColumnsEditor>(TCollectionEditor::Find(Grid->Columns()));
    }
    void Click(TCollectionEditor* Editor, const std::string& Button) { Driver.Click(Editor, Button); }
    // Presses and releases in the middle of the line, so a rectangle from 16 to 32 in height is
    // hit at 24. Both halves are needed to make a click.
    void ClickLine(TCollectionEditor* Editor, int Line) {
        TListBox* list = Editor->ItemList();
        const TRect r = list->ItemRect(Line);
        const int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
        Driver.MouseDown(list, x, y);
        Driver.MouseUp(list, x, y);
    }
    static Strings Lines(TCollectionEditor* Editor) {
        Strings lines;
        TStrings* items = Editor->ItemList()->Items();
        for (int i = 0; i < items->Count(); ++i) lines.push_back(items->Strings(i));
        return lines;
    }
    // Reads the collection itself and not the window, so a test can tell a wrong column from a
    // list that was not refreshed.
    Strings ColumnFields() const {
        Strings fields;
        for (int i = 0; i < Grid->Columns()->Count(); ++i)
            fields.push_back(Grid->Columns()->Items(i)->FieldName());
        return fields;
    }
    bool Enabled(TCollectionEditor* Editor, const std::string& Button) {
        return THeadlessDriver::Find(Editor, Button)->Enabled();
    }

    TTable* Table;
    TDataSource* Source;
    TDBGrid* Grid;
    // Built from Form, which the base class has set up by then. A test may reset it early; the
    // reset in the destructor then has nothing left to do.
    std::unique_ptr<TRootDesigner> Designer = std::make_unique<TRootDesigner>(Form);
};

// The order of the table's fields, which the default columns follow and which adding all fields
// must give again.
const Strings AllFields = {"ID", "NAME", "AMOUNT", "BORN", "ACTIVE", "NOTES"};

TEST_F(ColumnsEditor, GridEditorsVerbOpensTheColumnsOfTheGrid) {
    EXPECT_TRUE(Grid->ComponentState().Contains(csDesigning));
    auto editor = GetComponentEditor(Grid, Designer.get());
    ASSERT_EQ(editor->GetVerbCount(), 1);
    EXPECT_EQ(editor->GetVerb(0), "Columns Editor...");

    TDBGridColumnsEditor* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Caption(), "Editing Grid.Columns");
    EXPECT_EQ(Lines(window),
              (Strings{"0 - ID", "1 - NAME", "2 - AMOUNT", "3 - BORN", "4 - ACTIVE", "5 - NOTES"}));
    // With no line clicked yet the selection is the grid, which is also why there is nothing to
    // delete; restoring is off because the columns are still the default ones.
    EXPECT_EQ(Designer->Selection(), Grid);
    EXPECT_FALSE(Enabled(window, "DeleteButton"));
    EXPECT_FALSE(Enabled(window, "RestoreDefaultsButton"));

    // Opening it again brings the same window to the front.
    Form->Activate();
    // The form was activated just before, so the window being active afterwards is the work of the
    // second Open().
    EXPECT_EQ(Open(), window);
    EXPECT_EQ(Screen()->ActiveForm(), window);
    EXPECT_EQ(Designer->ModifiedCount(), 0);
}

TEST_F(ColumnsEditor, AddMoveAndDeleteGoThroughTheColumns) {
    TDBGridColumnsEditor* window = Open();
    Click(window, "AddAllFieldsButton");
    EXPECT_EQ(Grid->Columns()->State(), csCustomized);
    EXPECT_EQ(ColumnFields(), AllFields);
    // Six columns are added but the designer hears of one change: the count goes up once for each
    // command.
    EXPECT_EQ(Designer->ModifiedCount(), 1);

    ClickLine(window, 1);
    TColumn* name = Grid->Columns()->Items(1);
    EXPECT_EQ(Designer->Selection(), name);
    // NAME goes from index 1 to 2. The editor follows the column object and not the line number,
    // so the next two moves act on NAME again and take it to 1 and then 0.
    Click(window, "MoveDownButton");
    EXPECT_EQ(ColumnFields(), (Strings{"ID", "AMOUNT", "NAME", "BORN", "ACTIVE", "NOTES"}));
    EXPECT_EQ(Lines(window)[2], "2 - NAME");
    EXPECT_EQ(window->Selected(), name);
    Click(window, "MoveUpButton");
    Click(window, "MoveUpButton");
    EXPECT_EQ(ColumnFields(), (Strings{"NAME", "ID", "AMOUNT", "BORN", "ACTIVE", "NOTES"}));
    // At index 0 there is no place further up.
    EXPECT_FALSE(Enabled(window, "MoveUpButton"));
    // One for adding all fields and three for the moves; clicking a line changes the selection but
    // is no modification.
    EXPECT_EQ(Designer->ModifiedCount(), 4);

    // Deleting selects the column that took the deleted one's place.
    Click(window, "DeleteButton");
    EXPECT_EQ(ColumnFields(), (Strings{"ID", "AMOUNT", "BORN", "ACTIVE", "NOTES"}));
    EXPECT_EQ(Designer->Selection(), Grid->Columns()->Items(0));
    ClickLine(window, 4);
    Click(window, "DeleteButton");
    EXPECT_EQ(window->Selected(), Grid->Columns()->Items(3));
    EXPECT_FALSE(Enabled(window, "MoveDownButton"));

    Click(window, "AddButton");
    EXPECT_EQ(Grid->Columns()->Count(), 5);
    // A new column goes to the end and has no field name yet, so its line shows the class name.
    EXPECT_EQ(Lines(window).back(), "4 - TColumn");
    EXPECT_EQ(Designer->Selection(), Grid->Columns()->Items(4));
    // The four from before, two deletions and one addition.
    EXPECT_EQ(Designer->ModifiedCount(), 7);
}

TEST_F(ColumnsEditor, AddingToDefaultColumnsReplacesThem) {
    TDBGridColumnsEditor* window = Open();
    Click(window, "AddButton");
    EXPECT_EQ(Grid->Columns()->State(), csCustomized);
    // The six default columns are not kept in front of the new one: the first column added by hand
    // stands alone.
    EXPECT_EQ(Lines(window), Strings{"0 - TColumn"});

    Click(window, "RestoreDefaultsButton");
    EXPECT_EQ(Grid->Columns()->State(), csDefault);
    EXPECT_EQ(ColumnFields(), AllFields);
    EXPECT_EQ(Lines(window).size(), AllFields.size());
    // The selected column was discarded by the restore, so the selection returns to the grid.
    EXPECT_EQ(Designer->Selection(), Grid);
    EXPECT_EQ(Designer->ModifiedCount(), 2);
}

TEST_F(ColumnsEditor, AddAllFieldsAsksBeforeTouchingCustomisedColumns) {
    // The column that is there beforehand is NAME. "Yes" replaces it with the six fields, "No"
    // keeps it and appends all six, which makes seven with NAME twice, and "Cancel" adds none.
    const struct {
        const char* Answer;
        Strings Expected;
    } cases[] = {
        {"Yes", AllFields},
        {"No", {"NAME", "ID", "NAME", "AMOUNT", "BORN", "ACTIVE", "NOTES"}},
        {"Cancel", {"NAME"}},
    };
    TDBGridColumnsEditor* window = Open();
    for (const auto& c : cases) {
        Grid->Columns()->Clear();
        Grid->Columns()->Add()->SetFieldName("NAME");
        // The columns were changed behind the window's back; this makes it list them again. It
        // raises the count too, so the baseline is read after it.
        Designer->Modified();
        const int modified = Designer->ModifiedCount();
        // The question is modal and would hold up the click below, so the answer has to be in
        // place before the button is pressed.
        TModalResponder previous = SetModalResponder(Driver.ClickOnOpen(c.Answer));
        Click(window, "AddAllFieldsButton");
        SetModalResponder(previous);
        EXPECT_EQ(ColumnFields(), c.Expected) << c.Answer;
        EXPECT_EQ(Lines(window).size(), c.Expected.size()) << c.Answer;
        // Only "Cancel" leaves a single column, so a size above 1 marks the rounds in which
        // something was changed and reported.
        EXPECT_EQ(Designer->ModifiedCount() - modified, c.Expected.size() > 1 ? 1 : 0) << c.Answer;
    }
}

TEST_F(ColumnsEditor, WithoutFieldsAddAllFieldsIsOff) {
    Table->Close();
    TDBGridColumnsEditor* window = Open();
    EXPECT_FALSE(Enabled(window, "AddAllFieldsButton"));
    const Strings before = ColumnFields();
    // Called directly, past the disabled button, to show that the method itself does nothing when
    // there are no fields.
    window->AddAllFields();
    EXPECT_EQ(ColumnFields(), before);
    EXPECT_EQ(Grid->Columns()->State(), csDefault);
    EXPECT_EQ(Designer->ModifiedCount(), 0);
}

TEST_F(ColumnsEditor, FreeingTheGridOrTheDesignerClosesTheWindow) {
    // Fetched while the grid is alive, since the grid cannot be asked for it after Free().
    TDBGridColumns* columns = Grid->Columns();
    TDBGridColumnsEditor* window = Open();
    ClickLine(window, 2);
    Grid->Free();
    // The window can no longer be found as soon as the grid is freed; the count of forms is looked
    // at only after messages have been processed.
    EXPECT_EQ(TCollectionEditor::Find(columns), nullptr);
    EXPECT_EQ(Designer->Selection(), Form);
    Driver.ProcessMessages();
    EXPECT_EQ(Screen()->FormCount(), 1);

    // The second half needs a live grid, because this time the designer goes first and the grid
    // outlives the window.
    Grid = Add<TDBGrid>("Grid", Form, Bounds(10, 10, 360, 200));
    window = Open();
    Designer.reset();
    EXPECT_EQ(TCollectionEditor::Find(Grid->Columns()), nullptr);
    Driver.ProcessMessages();
    EXPECT_EQ(Screen()->FormCount(), 1);
}

TEST_F(ColumnsEditor, ChangesMadeElsewhereShowOnTheNextModified) {
    TDBGridColumnsEditor* window = Open();
    ClickLine(window, 0);
    // The inspector moved on: listing the columns again leaves its selection alone...
    Designer->SelectComponent(Source);
    // Changed through the grid and not through the window, which takes it up when Modified() is
    // called.
    Grid->Columns()->Items(0)->SetFieldName("AMOUNT");
    Designer->Modified();
    EXPECT_EQ(Lines(window)[0], "0 - AMOUNT");
    EXPECT_EQ(Designer->Selection(), Source);

    // ...but a shown column that left the collection is shown no longer.
    ClickLine(window, 1);
    // This is the column just clicked, so both the window and the designer have it selected when
    // it goes.
    Grid->Columns()->Items(1)->Free();
    Designer->Modified();
    EXPECT_EQ(window->Selected(), nullptr);
    EXPECT_EQ(Designer->Selection(), Grid);
}

class TPlainItem : public TCollectionItem {
    FW_CLASS(TPlainItem, TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
};
// Owns a collection and publishes it without a setter. It has no editor of its own registered
// here, so the property gets the general collection editor.
class TPlainHost : public TComponent {
    FW_CLASS(TPlainHost, TComponent)
public:
    explicit TPlainHost(TComponent* AOwner) : TComponent(AOwner) {}
    TOwnedCollection* Items() const { return FItems; }
    static void Published(TPublisher<TPlainHost>& P) { P.Object("Items", &TPlainHost::Items, nullptr); }

protected:
    ~TPlainHost() override { delete FItems; }

private:
    // The item class given here decides what the editor's Add button creates.
    TOwnedCollection* FItems = new TOwnedCollection(this, TPlainItem::StaticClass());
};
FW_IMPLEMENT_CLASS(TPlainItem)
FW_IMPLEMENT_CLASS(TPlainHost)

TEST_F(ColumnsEditor, AnyCollectionPropertyOpensThePlainEditor) {
    auto* host = new TPlainHost(Form);
    host->SetName("Host");
    auto editor = GetPropertyEditor(Designer.get(), GetPropInfo(host->ClassType(), "Items"), {host});
    EXPECT_EQ(editor->GetValue(), "(TOwnedCollection)");
    editor->Edit();
    TCollectionEditor* window = TCollectionEditor::Find(host->Items());
    ASSERT_NE(window, nullptr);
    // The window for grid columns is a derived class; any other collection must get the base one.
    EXPECT_FALSE(Is<TDBGridColumnsEditor>(window));
    Click(window, "AddButton");
    Click(window, "AddButton");
    EXPECT_EQ(Lines(window), (Strings{"0 - TPlainItem", "1 - TPlainItem"}));
    // Each addition selects the new item, so after two the selection is at index 1.
    EXPECT_EQ(window->Selected(), host->Items()->Items(1));
    EXPECT_EQ(Designer->ModifiedCount(), 2);
}

} // namespace
