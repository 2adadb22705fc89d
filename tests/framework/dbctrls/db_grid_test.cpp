// The data grid on both table kinds: the rows buffered as the dataset scrolls, editing in place
// (typing, Enter posting, Esc cancelling), the indicator, moving and sizing columns, the keys
// that insert, append and delete, leaving the grid, and the overridable call points.
#include "tests/framework/dbctrls/db_grid_fixture.h"

#include "framework/dialogs/dialogs.h"
#include "framework/grids/inplace_edit.h"

#include <functional>

using namespace fw;
using namespace fw::test;
using namespace datatest;

namespace {

// The default four copies of five people give 20 records. Grid row 0 holds the titles, so the
// record in buffer place n is painted on grid row n + 1.
TEST_P(DBGrid, BuffersTheVisibleRowsAndPaintsEachRecordOnItsRow) {
    const int visible = Grid->VisibleRowCount();
    // The window has to be smaller than the table, or the moves below would never scroll it.
    ASSERT_GT(visible, 3);
    ASSERT_LT(visible, 20);
    EXPECT_EQ(Grid->DataLink()->BufferCount(), visible);
    EXPECT_EQ(Grid->RowCount(), visible + 1);
    EXPECT_EQ(PaintedNames(), Strings(Names.begin(), Names.begin() + visible));
    EXPECT_EQ(Grid->DataLink()->ActiveRecord(), 0);

    // Down through the window and past its bottom edge: the rows shift by one per record.
    Grid->Scrolls.clear();
    // With 9 visible rows this is 11 presses from record 0. The first 8 only walk down to the
    // bottom row and the last 3 push the window, which ends on records 3 to 11 with the cursor
    // still on row 9.
    for (int i = 0; i < visible + 2; ++i) Press(VK_DOWN);
    EXPECT_EQ(Name(), Names[visible + 2]);
    EXPECT_EQ(Grid->Row(), visible);
    // Scroll also runs for moves that shift nothing, with distance 0, so the log holds visible - 1
    // zeros before the three ones.
    std::vector<int> expected(visible - 1, 0);
    expected.insert(expected.end(), 3, 1);
    EXPECT_EQ(Grid->Scrolls, expected);
    EXPECT_EQ(PaintedNames(), Strings(Names.begin() + 3, Names.begin() + 3 + visible));
    // Painting put the link's active record back.
    EXPECT_EQ(Grid->DataLink()->ActiveRecord(), visible - 1);

    Press(VK_HOME, {ssCtrl});
    EXPECT_EQ(Name(), Names[0]);
    EXPECT_EQ(Grid->Row(), 1);
    // A page is a full window: from record 0 it reaches record number visible, which was just
    // below the bottom edge.
    Press(VK_NEXT);
    EXPECT_EQ(Name(), Names[visible]);
    Press(VK_END, {ssCtrl});
    EXPECT_EQ(Name(), Names.back());
    EXPECT_EQ(PaintedNames(), Strings(Names.end() - visible, Names.end()));

    // A click on a row makes its record current.
    ClickCell(NameColumn(), 2);
    // After Ctrl+End the window holds the last records. With 9 rows that is records 11 to 19, so
    // row 2 shows 20 - 9 + 1 = 12.
    EXPECT_EQ(Name(), Names[Names.size() - visible + 1]);
}

// Follows an edit through three states: the text in the editor, the dataset's edit state, and the
// record itself. Enter and Esc each have to end the first two together.
TEST_P(DBGrid, TypingEditsTheFieldEnterPostsAndEscCancels) {
    Press(VK_RIGHT);
    EXPECT_EQ(Grid->SelectedField(), Table->FieldByName("NAME"));
    const std::string first = Names[0];

    // The first character opens the editor and replaces the old name, so its text is just what was
    // typed.
    Driver.TypeText(Form, "Zed");
    ASSERT_TRUE(Grid->EditorMode());
    EXPECT_EQ(Grid->InplaceEditor()->Text(), "Zed");
    EXPECT_EQ(Table->State(), dsEdit);
    Press(VK_RETURN);
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Name(), "Zed");
    EXPECT_FALSE(Grid->EditorMode());

    Press(VK_DOWN);
    Driver.TypeText(Form, "Quux");
    EXPECT_EQ(Table->State(), dsEdit);
    // One Esc both closes the editor and cancels the dataset's edit. Names was read when the
    // fixture was built, so it still holds the name from before the typing.
    Press(VK_ESCAPE);
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Name(), Names[1]);
    EXPECT_FALSE(Grid->EditorMode());

    // The posted name is in the file.
    Table->Close();
    // Reopening lands on the first record, the one posted above, though the cursor was on the
    // second when the table closed.
    Table->Open();
    EXPECT_EQ(Name(), "Zed");
}

// The text is still in the editor when the cursor moves. The move has to write it to the field and
// post the record first, which the browse state after Down shows, and Up then reads it back from
// the record that was left.
TEST_P(DBGrid, LeavingAnEditedRecordPostsTheEditorsText) {
    Press(VK_RIGHT);
    Driver.TypeText(Form, "Moved");
    Press(VK_DOWN);
    EXPECT_EQ(Table->State(), dsBrowse);
    Press(VK_UP);
    EXPECT_EQ(Name(), "Moved");
}

TEST_P(DBGrid, ReadOnlyColumnsAndGridsRefuseTyping) {
    // Adding a column by hand ends the default set made from the fields, so the grid now has just
    // these two and one Right goes from ID to NAME.
    Grid->Columns()->Add()->SetFieldName("ID");
    TColumn* name = Grid->Columns()->Add();
    name->SetFieldName("NAME");
    name->SetReadOnly(true);
    EXPECT_EQ(Grid->Columns()->State(), csCustomized);
    EXPECT_TRUE(name->AssignedValues().Contains(cvReadOnly));
    Press(VK_RIGHT);
    Driver.TypeText(Form, "No");
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Name(), Names[0]);

    // The column allows typing again, so the refusal that follows can come only from the grid's
    // own setting.
    name->SetReadOnly(false);
    Grid->SetReadOnly(true);
    Driver.TypeText(Form, "No");
    EXPECT_EQ(Table->State(), dsBrowse);
}

TEST_P(DBGrid, TheIndicatorShowsTheCurrentRecordAndItsState) {
    const TRect cell = Grid->CellRect(0, 1);
    const int cx = (cell.Left + cell.Right) / 2;
    const int cy = (cell.Top + cell.Bottom) / 2;
    // Each point is chosen to be black under one mark and not under the other two: triangle for
    // browsing, beam for editing, star for inserting. Changing how a mark is drawn or centred
    // means moving its point here.
    const TPoint triangle{cx - 1, cy - 2};
    const TPoint beam{cx + 2, cy - 4};
    const TPoint star{cx + 3, cy};
    auto marks = [&] {
        return std::vector<bool>{Shown(triangle) == clBlack, Shown(beam) == clBlack, Shown(star) == clBlack};
    };
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, false}));
    Table->Edit();
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false}));
    Table->Cancel();
    // The new record takes the place of the current one on row 1, so the same three points still
    // apply.
    Press(VK_INSERT);
    EXPECT_EQ(Table->State(), dsInsert);
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, true}));
    Driver.Shown(Form).SaveToPNG(Directory + "/db_grid.png");
    // The second row has no mark.
    EXPECT_NE(Shown({triangle.X, triangle.Y + Grid->CellRect(0, 2).Top - cell.Top}), clBlack);
}

TEST_P(DBGrid, DownPastTheLastRecordAppendsAndUpDropsTheUntouchedAppend) {
    Press(VK_END, {ssCtrl});
    // Taken before the append, to prove afterwards that nothing was stored.
    const int count = Table->RecordCount();
    Press(VK_DOWN);
    EXPECT_EQ(Table->State(), dsInsert);
    // A second Down on a still empty append must not stack another record on it; the dataset stays
    // in the same insert state.
    Press(VK_DOWN);
    EXPECT_EQ(Table->State(), dsInsert);
    // Up cancels the untouched append instead of posting it, and the cursor comes back to the last
    // real record.
    Press(VK_UP);
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Table->RecordCount(), count);
    EXPECT_EQ(Name(), Names.back());
}

TEST_P(DBGrid, CtrlDeleteAsksBeforeDeleting) {
    std::vector<std::string> asked;
    TModalResult answer = mrCancel;
    // The responder answers the question in place of a user. It reads answer by reference, so
    // changing the variable later changes the reply to the next question.
    const TModalResponder previous = SetModalResponder([&](TCustomForm* F) {
        asked.push_back(F->Caption());
        F->SetModalResult(answer);
    });
    Press(VK_DELETE, {ssCtrl});
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(Name(), Names[0]);
    answer = mrOk;
    // Once confirmed, the first record goes and the one after it becomes current.
    Press(VK_DELETE, {ssCtrl});
    EXPECT_EQ(Name(), Names[1]);

    Grid->SetOptions(Grid->Options() - dgConfirmDelete);
    Press(VK_DELETE, {ssCtrl});
    // Still two questions, from the cancelled and the confirmed delete; the third delete asked
    // nothing.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(Name(), Names[2]);
    Table->First();
    int left = 0;
    for (; !Table->Eof(); Table->Next()) ++left;
    // Three presses but two deletions, as the first was cancelled: 20 - 2 = 18 records.
    EXPECT_EQ(left, static_cast<int>(Names.size()) - 2);
    // The responder refers to locals of this test, so the previous one goes back before they go
    // out of scope.
    SetModalResponder(previous);
}

TEST_P(DBGrid, MovingADefaultColumnMovesItsFieldAndACustomOneMovesTheColumn) {
    std::vector<std::pair<int, int>> moves;
    Grid->OnColumnMoved = [&](TObject*, int From, int To) { moves.emplace_back(From, To); };
    // Drags one title cell onto another. These are grid columns, where 0 is the indicator, while
    // OnColumnMoved and Items count data columns, so a drag from 1 to 3 is reported as 0 to 2.
    auto drag = [&](int From, int To) { Drag(CentreOf(From, 0), CentreOf(To, 0)); };
    drag(1, 3);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(Grid->Columns()->State(), csDefault);
    EXPECT_EQ(Grid->Columns()->Items(2)->FieldName(), "ID");
    EXPECT_EQ(Table->FieldByName("ID")->Index(), 2);
    EXPECT_EQ(Grid->Columns()->Items(0)->FieldName(), "NAME");

    // Setting a caption is enough to turn the default columns into custom ones, which from here on
    // have an order of their own.
    Grid->Columns()->Items(0)->Title()->SetCaption("Who");
    EXPECT_EQ(Grid->Columns()->State(), csCustomized);
    drag(1, 2);
    EXPECT_EQ(Grid->Columns()->Items(1)->FieldName(), "NAME");
    EXPECT_EQ(Grid->Columns()->Items(1)->Title()->Caption(), "Who");
    // The column moved to place 1 but the field keeps the index 0 that the first drag gave it.
    EXPECT_EQ(Table->FieldByName("NAME")->Index(), 0);

    // Going back to the default state builds the columns from the fields again. The caption "Who"
    // is lost, and NAME comes first because the dataset's field order still has it there.
    Grid->Columns()->SetState(csDefault);
    EXPECT_EQ(Grid->Columns()->Items(0)->Title()->Caption(), "NAME");
}

TEST_P(DBGrid, CallPointsRunWhereTheLayoutAndRowsChange) {
    // Every layout change gives the grid its column attributes again.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"display width", [&] { Table->FieldByName("NAME")->SetDisplayWidth(30); }},
        {"indicator", [&] { Grid->SetOptions(Grid->Options() - dgIndicator); }},
        {"titles", [&] { Grid->SetOptions(Grid->Options() - dgTitles); }},
        {"field order", [&] { Table->FieldByName("NAME")->SetIndex(0); }},
        {"columns", [&] { Grid->Columns()->Add()->SetFieldName("ID"); }},
    };
    for (const auto& [what, change] : changes) {
        Grid->AttributeCalls = 0;
        change();
        // At least one call, not exactly one, since a single change may lay the grid out more than
        // once.
        EXPECT_GE(Grid->AttributeCalls, 1) << what;
    }
    // The changes above left one custom column and no titles or indicator, so both are put back
    // before the widths and cells are checked.
    Grid->Columns()->SetState(csDefault);
    Grid->SetOptions(DefaultDBGridOptions);
    // Grid column 1 is the first data column, as column 0 is the indicator again.
    EXPECT_EQ(Grid->ColWidths(NameColumn() - 1), Grid->Columns()->Items(0)->Width());

    Grid->HeightCalls = 0;
    TFont font;
    font.Assign(Grid->Font());
    // Doubling the font makes the rows taller, so the number that fit changes and the link's
    // buffer has to follow it.
    font.SetSize(font.Size() * 2);
    Grid->SetFont(&font);
    EXPECT_GE(Grid->HeightCalls, 1);
    EXPECT_EQ(Grid->DataLink()->BufferCount(), Grid->VisibleRowCount());

    // Each painted data cell goes through DrawDataCell only while the columns are the default
    // ones, and through DrawColumnCell always.
    auto paintedCells = [&] {
        int cells = 0;
        // Starts at row 1 and column 1 to leave out the titles and the indicator. A cell outside
        // the visible part has an empty rectangle and adds 0.
        for (int row = 1; row <= Grid->DataLink()->RecordCount(); ++row)
            for (int col = 1; col < Grid->ColCount(); ++col) cells += !Grid->CellRect(col, row).IsEmpty();
        return cells;
    };
    // The counters are cleared just before the repaint, so calls from earlier paintings don't mix
    // in.
    auto paint = [&] {
        Grid->DataCellCalls = 0;
        Grid->ColumnCellCalls = 0;
        Grid->Invalidate();
        Driver.ProcessMessages();
    };
    paint();
    // Without this the equalities below could hold with nothing painted at all.
    ASSERT_GT(paintedCells(), 0);
    EXPECT_EQ(Grid->DataCellCalls, paintedCells());
    EXPECT_EQ(Grid->ColumnCellCalls, paintedCells());
    Grid->Columns()->Items(0)->SetWidth(80);
    ASSERT_EQ(Grid->Columns()->State(), csCustomized);
    paint();
    EXPECT_EQ(Grid->DataCellCalls, 0);
    EXPECT_EQ(Grid->ColumnCellCalls, paintedCells());
}

TEST_P(DBGrid, ColumnsAndTheirEventsFollowTheCurrentCell) {
    Strings log;
    // Both handlers read SelectedIndex when they run, so the log proves the order: exit still sees
    // the old column and enter already sees the new one.
    Grid->OnColExit = [&](TObject*) { log.push_back("exit " + std::to_string(Grid->SelectedIndex())); };
    Grid->OnColEnter = [&](TObject*) { log.push_back("enter " + std::to_string(Grid->SelectedIndex())); };
    Press(VK_RIGHT);
    Press(VK_TAB);
    EXPECT_EQ(log, (Strings{"exit 0", "enter 1", "exit 1", "enter 2"}));
    EXPECT_EQ(Grid->SelectedField(), Table->FieldByName("AMOUNT"));
    Grid->SetSelectedField(Table->FieldByName("ID"));
    EXPECT_EQ(Grid->SelectedIndex(), 0);
    // Tab from the last column goes on to the next record's first.
    Press(VK_END);
    Press(VK_TAB);
    EXPECT_EQ(Name(), Names[1]);
    EXPECT_EQ(Grid->SelectedIndex(), 0);
}

TEST_P(DBGrid, CtrlEnterClicksTheEllipsisButtonOnly) {
    int clicks = 0;
    Grid->OnEditButtonClick = [&](TObject*) { ++clicks; };
    Press(VK_RETURN, {ssCtrl});
    EXPECT_EQ(clicks, 0);
    // This column is now the only one and the current one, so the ellipsis style set on it decides
    // what Ctrl+Enter does.
    Grid->Columns()->Add()->SetFieldName("ID");
    Grid->Columns()->Items(0)->SetButtonStyle(cbsEllipsis);
    Press(VK_RETURN, {ssCtrl});
    EXPECT_EQ(clicks, 1);
}

TEST_P(DBGrid, LeavingTheGridDropsAnUntouchedInsertUnlessTold) {
    auto* other = Add<TButton>("Other", Form, Bounds(10, 220, 80, 24));
    Press(VK_INSERT);
    other->SetFocus();
    EXPECT_EQ(Table->State(), dsBrowse);

    Grid->SetFocus();
    // Without this option the empty insert survives the loss of focus.
    Grid->SetOptions(Grid->Options() - dgCancelOnExit);
    Press(VK_INSERT);
    other->SetFocus();
    EXPECT_EQ(Table->State(), dsInsert);
}

TEST_P(DBGrid, ARejectedEditKeepsTheFocusInTheGridUntilItIsCorrected) {
    auto* other = Add<TButton>("Other", Form, Bounds(10, 220, 80, 24));
    Strings log;
    Grid->OnExit = [&](TObject*) { log.push_back("grid exit"); };
    other->OnEnter = [&](TObject*) { log.push_back("other enter"); };
    // The handler runs when the editor's text is written to the field, which happens as the focus
    // leaves. The exception has to stop that move.
    Table->FieldByName("NAME")->OnChange = [](TField* F) {
        if (F->AsString() == "Bad") throw EDatabaseError("rejected: Bad");
    };
    Press(VK_RIGHT);
    Driver.TypeText(Form, "Bad");
    other->SetFocus();
    EXPECT_TRUE(Grid->InplaceEditor()->Focused());
    EXPECT_EQ(Errors, Strings{"rejected: Bad"});
    // The refused move must look as if it never began: neither the grid's exit nor the button's
    // enter event fires.
    EXPECT_EQ(log, Strings{});
    EXPECT_EQ(Grid->InplaceEditor()->Text(), "Bad");

    // Selecting the rejected text lets the typing replace it instead of adding to it.
    Grid->InplaceEditor()->SelectAll();
    Driver.TypeText(Form, "Good");
    other->SetFocus();
    EXPECT_TRUE(other->Focused());
    EXPECT_EQ(Errors.size(), 1u);
    EXPECT_EQ(log, (Strings{"grid exit", "other enter"}));
    EXPECT_EQ(Name(), "Good");
    // A typed new record is kept however the grid is left.
    Table->Post();
    Grid->SetFocus();
    Press(VK_INSERT);
    // dgCancelOnExit is still set here; it is the typed text that keeps this insert from being
    // dropped.
    Driver.TypeText(Form, "New");
    other->SetFocus();
    EXPECT_EQ(Table->State(), dsInsert);
    EXPECT_EQ(Name(), "New");
}

// GoogleTest applies this to the whole suite, including the test defined further down.
INSTANTIATE_TEST_SUITE_P(BothKinds, DBGrid, testing::Values(".dbf", ".db"), GridKindName);
} // namespace

TEST_P(DBGrid, AnInsertWhileTheEditorShowsStartsAnEmptyRecord) {
    // An untouched editor's text belongs to the record it was loaded for.
    ClickCell(NameColumn(), 2);
    // By the second click on the same cell the editor is open with the record's name in it and
    // nothing typed.
    ClickCell(NameColumn(), 2);
    ASSERT_TRUE(Grid->EditorMode());
    Table->Insert();
    EXPECT_EQ(Table->FieldByName("NAME")->AsString(), "");
    Table->FieldByName("ID")->SetAsInteger(99);
    // Posting is the second chance for the old editor text to slip into the new record, so NAME is
    // checked again after it.
    Table->Post();
    EXPECT_EQ(Table->FieldByName("NAME")->AsString(), "");

    // Typed text goes to its own record before the insert.
    Table->First();
    // The typing goes to the current column, so the rest makes sense only if that is still NAME.
    ASSERT_EQ(Grid->SelectedField(), Table->FieldByName("NAME"));
    Driver.TypeText(Form, "Typed");
    // The insert has to store "Typed" in the record being left and then start blank.
    Table->Insert();
    EXPECT_EQ(Table->FieldByName("NAME")->AsString(), "");
    // Drops the blank record, so that First finds the record that was typed into.
    Table->Cancel();
    Table->First();
    EXPECT_EQ(Name(), "Typed");
}
