// The navigator: its ten buttons by name through the real event path, which of them are enabled
// for each state and position of the dataset, the confirmed delete, BeforeAction and OnClick,
// hints, the even layout, the keyboard, the held-down repeat, streaming, and losing its data
// source — on both table kinds.
#include "framework/dbctrls/db_navigator.h"
#include "framework/dbctrls/navigator_glyphs.h"

#include "framework/core/reader.h"
#include "framework/core/writer.h"
#include "tests/framework/controls/ui_fixture.h"
#include "tests/framework/data/fixture.h"

namespace fw::test {
namespace {

using datatest::ScratchDirectory;

// Fixture with a navigator over the open people table, standing on its first record. Both
// navigator events are logged to Events as "before nbNext" and "click nbNext", so a test can check
// which actions ran and in what order.
class Navigator : public UiTest, public testing::WithParamInterface<const char*> {
protected:
    Navigator() {
        const std::string directory = ScratchDirectory();
        Table = datatest::TableOn(directory, datatest::MakePeople(directory, GetParam()));
        Table->Open();
        // Collects the names before a data source is attached, so Order[i] is the name at position
        // i whatever order the table kind gives. The loop stops at the end of the table, hence the
        // return to the first record.
        for (; !Table->Eof(); Table->Next()) Order.push_back(Name());
        Table->First();
        Source = new TDataSource(Form);
        Source->SetDataSet(Table);
        // 250 pixels wide, which gives ten visible buttons 25 pixels each.
        Nav = Add<TDBNavigator>("Nav", Form, Rect(10, 10, 260, 35));
        Nav->SetDataSource(Source);
        Nav->BeforeAction = [this](TObject*, TNavigateBtn b) { Log("before " + GetEnumName(b)); };
        Nav->OnClick = [this](TObject*, TNavigateBtn b) { Log("click " + GetEnumName(b)); };
        Form->Show();
        Driver.ProcessMessages();
    }
    // The form goes first, with the navigator and the data source it owns, while the table they
    // watch still exists.
    ~Navigator() override {
        Form->Free();
        Table->Free();
    }
    // Drops the "nb" of the enum name to get the button's component name: nbNext becomes "Next".
    void Press(TNavigateBtn b) { Driver.Click(Nav, GetEnumName(b).substr(2)); }
    // The enabled buttons as their initials in button order, '-' for a disabled one; S is Post.
    std::string Enabled() const {
        // Letter i stands for the button with enum value i, so the string must keep the order and
        // number of TNavigateBtn. At the first record in browse state the result is "--NLIDE--R".
        static const char Initials[] = "FPNLIDESCR";
        std::string s;
        for (int i = 0; i < NavigateButtonCount; ++i)
            s += Nav->Buttons(static_cast<TNavigateBtn>(i))->Enabled() ? Initials[i] : '-';
        return s;
    }
    std::string Name() const { return Table->FieldByName("NAME")->AsString(); }
    // The mouse held down, moved and released at a point of a button (its centre by default).
    TPoint Centre(TNavigateBtn b) const {
        // Relative to the button's own corner, as the driver's mouse calls on that button expect.
        // A button of 25 by 25 gives (12, 12).
        TNavButton* button = Nav->Buttons(b);
        return {button->Width() / 2, button->Height() / 2};
    }
    // Presses without releasing, so the repeat can be watched by advancing the test clock. It must
    // be paired with Release.
    void Hold(TNavigateBtn b) { Driver.MouseDown(Nav->Buttons(b), Centre(b).X, Centre(b).Y); }
    void MoveTo(TNavigateBtn b, TPoint p) { Driver.MouseMove(Nav->Buttons(b), p.X, p.Y); }
    void Release(TNavigateBtn b) { Driver.MouseUp(Nav->Buttons(b), Centre(b).X, Centre(b).Y); }
    // Walks the table: a dBASE table's record count still holds its deleted records.
    int Records() {
        // Leaves the table at its end, so a delete that follows acts on the last record.
        int n = 0;
        for (Table->First(); !Table->Eof(); Table->Next()) ++n;
        return n;
    }

    TTable* Table;
    TDataSource* Source;
    TDBNavigator* Nav;
    Strings Order; // the names in the table's order
};

TEST_P(Navigator, HasTheTenButtonsInOrderWithTheirNamesAndHints) {
    const char* names[] = {"First",  "Prior", "Next", "Last",   "Insert",
                           "Delete", "Edit",  "Post", "Cancel", "Refresh"};
    const char* hints[] = {"First record",  "Prior record", "Next record", "Last record", "Insert record",
                           "Delete record", "Edit record",  "Post edit",   "Cancel edit", "Refresh data"};
    for (int i = 0; i < NavigateButtonCount; ++i) {
        TNavButton* b = Nav->Buttons(static_cast<TNavigateBtn>(i));
        EXPECT_EQ(b->Index(), i);
        EXPECT_EQ(b->Name(), names[i]);
        // The name must lead back to this same button, because Press finds buttons by name.
        EXPECT_EQ(THeadlessDriver::Find(Nav, names[i]), b);
        EXPECT_EQ(b->Hint(), hints[i]);
        EXPECT_FALSE(b->Glyph()->Empty());
    }
    // Lines map to buttons by index: "Start" to First, the empty line to Prior, "Forward" to Next.
    // Last has no line at all and keeps its own hint, just as an empty line does.
    Nav->Hints()->SetText("Start\n\nForward");
    EXPECT_EQ(Nav->Buttons(nbFirst)->Hint(), "Start");
    EXPECT_EQ(Nav->Buttons(nbPrior)->Hint(), "Prior record"); // an empty line keeps the button's own
    EXPECT_EQ(Nav->Buttons(nbNext)->Hint(), "Forward");
    EXPECT_EQ(Nav->Buttons(nbLast)->Hint(), "Last record");
}

TEST_P(Navigator, EnablesEachButtonForTheStateAndPosition) {
    // The cases form one sequence: each starts from the state the one before left behind, so they
    // cannot be reordered or dropped singly. For example, "after cancel" relies on "editing", and
    // "read-only" relies on the table having been closed.
    struct Case {
        const char* What;
        std::function<void(TTable*)> Do;
        const char* Enabled;
    } cases[] = {
        {"opened, at the first record", [](TTable*) {}, "--NLIDE--R"},
        {"in the middle", [](TTable* t) { t->Next(); }, "FPNLIDE--R"},
        {"editing", [](TTable* t) { t->Edit(); }, "FPNLID-SCR"},
        {"after cancel", [](TTable* t) { t->Cancel(); }, "FPNLIDE--R"},
        {"at the last record", [](TTable* t) { t->Last(); }, "FP--IDE--R"},
        // Inserting keeps the ends; cancelling comes back to the last record, still at the end.
        {"inserting", [](TTable* t) { t->Insert(); }, "FP--ID-SCR"},
        {"after cancelling the insert", [](TTable* t) { t->Cancel(); }, "FP--IDE--R"},
        {"back at the first", [](TTable* t) { t->First(); }, "--NLIDE--R"},
        {"closed", [](TTable* t) { t->Close(); }, "----------"},
        {"read-only", [](TTable* t) { t->SetReadOnly(true), t->Open(); }, "--NL-----R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        c.Do(Table);
        EXPECT_EQ(Enabled(), c.Enabled);
    }
    // Disabling the bar disables its buttons whatever the table allows. Enabling it again must
    // work the states out anew from the table, which is still read-only here.
    Nav->SetEnabled(false);
    EXPECT_EQ(Enabled(), "----------");
    Nav->SetEnabled(true);
    EXPECT_EQ(Enabled(), "--NL-----R");
}

TEST_P(Navigator, AnEmptyTableOffersOnlyInsertEditAndRefresh) {
    const std::string directory = ScratchDirectory();
    // The last argument is the number of records, so the table has its fields but no rows.
    TTable* empty = datatest::TableOn(directory, datatest::MakePeople(directory, GetParam(), 0));
    empty->Open();
    auto* emptySource = new TDataSource(Form);
    emptySource->SetDataSet(empty);
    Nav->SetDataSource(emptySource);
    EXPECT_TRUE(empty->Bof() && empty->Eof());
    EXPECT_EQ(Enabled(), "----I-E--R");
    // Attaching another source must refresh the buttons at once, with no move in the table. It
    // also detaches the bar from the empty source before that source and its table are freed.
    Nav->SetDataSource(Source);
    EXPECT_EQ(Enabled(), "--NLIDE--R");
    emptySource->Free();
    empty->Free();
}

// A press on an enabled button logs one "before" and one "click" entry around the action, and a
// press on a disabled button logs nothing.
TEST_P(Navigator, ClickedButtonsMoveAndEditBetweenBeforeActionAndOnClick) {
    Press(nbNext);
    EXPECT_EQ(Name(), Order[1]);
    Press(nbLast);
    EXPECT_TRUE(Table->Eof());
    Press(nbPrior);
    Press(nbFirst);
    EXPECT_TRUE(Table->Bof());
    EXPECT_EQ(Events, (Strings{"before nbNext", "click nbNext", "before nbLast", "click nbLast",
                               "before nbPrior", "click nbPrior", "before nbFirst", "click nbFirst"}));
    Events.clear();
    Press(nbNext); // the First button is disabled now; a click on it must do nothing
    Press(nbFirst);
    EXPECT_TRUE(Table->Bof());
    // Drops the entries of the two presses above, so an empty log proves that the next press on
    // the disabled First did nothing.
    Events.clear();
    Press(nbFirst);
    EXPECT_TRUE(Events.empty());

    Press(nbEdit);
    EXPECT_EQ(Table->State(), dsEdit);
    Table->FieldByName("NAME")->SetAsString("Caroline");
    Press(nbPost);
    EXPECT_EQ(Table->State(), dsBrowse);
    // Refresh reads the data again with the same record current, so the new name has to come from
    // what Post stored.
    Press(nbRefresh);
    EXPECT_EQ(Name(), "Caroline");

    Press(nbInsert);
    EXPECT_EQ(Table->State(), dsInsert);
    Press(nbCancel);
    EXPECT_EQ(Table->State(), dsBrowse);
    // An insert that is cancelled leaves no record behind. RecordCount will do here because
    // nothing has been deleted.
    EXPECT_EQ(Table->RecordCount(), 5);
    EXPECT_TRUE(Errors.empty());
}

// The cases share one table, so the counts add up: Cancel keeps 5, OK leaves 4, and the delete
// without a question leaves 3.
TEST_P(Navigator, DeleteAsksFirstWhileConfirmDeleteIsSet) {
    struct Case {
        bool Confirm;
        const char* Answer; // the dialog button clicked, or none when no dialog may open
        int Left;
    } cases[] = {{true, "Cancel", 5}, {true, "OK", 4}, {false, nullptr, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Answer ? c.Answer : "no dialog");
        Nav->SetConfirmDelete(c.Confirm);
        std::string asked;
        // Must be in place before the press, because the press does not return until a modal
        // dialog has closed. If a dialog opens where none may, its Cancel is clicked, so the test
        // fails on the recorded text instead of waiting for an answer.
        SetModalResponder([&](TCustomForm* dialog) {
            asked = THeadlessDriver::Find(dialog, "Message")->Caption();
            Driver.PostClick(THeadlessDriver::Find(dialog, c.Answer ? c.Answer : "Cancel"));
        });
        Press(nbDelete);
        EXPECT_EQ(asked, c.Answer ? "Delete record?" : "");
        EXPECT_EQ(Records(), c.Left);
    }
    EXPECT_TRUE(Errors.empty());
}

TEST_P(Navigator, VisibleButtonsShareTheWidthEvenly) {
    // Adds up the visible widths from 0 and checks that each button starts where the last one
    // ended, with no gap or overlap, and that the sum fills the bar exactly.
    auto widths = [this] {
        std::vector<int> w;
        int x = 0;
        for (int i = 0; i < NavigateButtonCount; ++i) {
            TNavButton* b = Nav->Buttons(static_cast<TNavigateBtn>(i));
            if (!b->Visible()) continue;
            EXPECT_EQ(b->Left(), x);
            EXPECT_EQ(b->Height(), Nav->Height());
            x += b->Width();
            w.push_back(b->Width());
        }
        EXPECT_EQ(x, Nav->Width());
        return w;
    };
    EXPECT_EQ(widths(), (std::vector<int>{25, 25, 25, 25, 25, 25, 25, 25, 25, 25}));
    Nav->SetWidth(253);
    // The spare pixels are spread out rather than given to the last button. The edges fall at i *
    // 253 / 10 rounded down: 0, 25, 50, 75, 101 and so on, so the fourth, seventh and tenth
    // buttons get 26.
    EXPECT_EQ(widths(), (std::vector<int>{25, 25, 25, 26, 25, 25, 26, 25, 25, 26}));
    Nav->SetVisibleButtons({nbFirst, nbPrior, nbNext, nbLast});
    // The same rule with four buttons: the edges are 0, 63, 126, 189 and 253, so the last button
    // takes the extra pixel.
    EXPECT_EQ(widths(), (std::vector<int>{63, 63, 63, 64}));
    EXPECT_FALSE(Nav->Buttons(nbPost)->Visible());
}

// The arrows step through the visible buttons and stop at the last one. Space acts as a click,
// with the same events, and does nothing on a disabled button.
TEST_P(Navigator, KeyboardMovesTheFocusedButtonAndSpacePressesIt) {
    Nav->SetTabStop(true);
    Nav->SetVisibleButtons({nbFirst, nbNext, nbLast});
    Nav->SetFocus();
    Driver.PressKey(Form, VK_RIGHT);
    EXPECT_EQ(Nav->FocusedButton(), nbNext); // the hidden Prior is skipped
    Driver.PressKey(Form, VK_SPACE);
    EXPECT_EQ(Name(), Order[1]);
    Driver.PressKey(Form, VK_RIGHT);
    Driver.PressKey(Form, VK_RIGHT); // already the last visible one
    EXPECT_EQ(Nav->FocusedButton(), nbLast);
    Driver.PressKey(Form, VK_SPACE);
    EXPECT_TRUE(Table->Eof());
    Driver.PressKey(Form, VK_SPACE); // Last is disabled at the end
    // Space was pressed three times but two pairs are logged, which shows that the last press
    // reached no action.
    EXPECT_EQ(Events, (Strings{"before nbNext", "click nbNext", "before nbLast", "click nbLast"}));
    Driver.Click(Nav, "First"); // a press moves the keyboard's button too
    EXPECT_EQ(Nav->FocusedButton(), nbFirst);
    EXPECT_TRUE(Nav->Focused());
}

// A held button repeats first after 400 ms and then every 100 ms, and its release counts as one
// more click.
TEST_P(Navigator, PriorAndNextRepeatWhileHeldOnTheButton) {
    const Strings NextPair{"before nbNext", "click nbNext"};
    Hold(nbNext);
    struct Step {
        Int64 Wait;
        int At; // the record shown after the wait, in table order
    } steps[] = {{399, 0}, {1, 1}, {99, 1}, {1, 2}};
    for (const Step& s : steps) {
        Driver.Advance(s.Wait);
        EXPECT_EQ(Name(), Order[s.At]) << "after " << s.Wait << " ms more";
    }
    MoveTo(nbNext, {Centre(nbNext).X, -20}); // off the button: held, but not repeating
    Driver.Advance(100);
    Driver.Advance(100);
    EXPECT_EQ(Name(), Order[2]);
    // Coming back to the button resumes the repeat without a second 400 ms delay.
    MoveTo(nbNext, Centre(nbNext));
    Driver.Advance(100);
    EXPECT_EQ(Name(), Order[3]);
    Release(nbNext); // the release clicks as well
    EXPECT_EQ(Name(), Order[4]);
    Driver.Advance(500);
    EXPECT_EQ(Name(), Order[4]);
    Strings pairs; // every repeat went through BeforeAction and OnClick
    for (int i = 0; i < 4; ++i) pairs.insert(pairs.end(), NextPair.begin(), NextPair.end());
    // Three repeats and the release make four pairs. The name alone would not show a repeat after
    // the release, since the table already stands on its last record.
    EXPECT_EQ(Events, pairs);

    struct Held {
        TNavigateBtn Button;
        std::size_t Actions; // held for 500 ms, then released
    } held[] = {{nbPrior, 3}, {nbRefresh, 1}, {nbFirst, 1}, {nbLast, 1}};
    for (const Held& h : held) {
        SCOPED_TRACE(GetEnumName(h.Button));
        Events.clear();
        Hold(h.Button);
        Driver.Advance(400);
        Driver.Advance(100);
        Release(h.Button);
        EXPECT_EQ(Events.size(), 2 * h.Actions);
    }
    EXPECT_TRUE(Errors.empty());
}

// A repeat ends when its button becomes disabled or when an action throws; after an error the
// release still clicks.
TEST_P(Navigator, ARepeatStopsAtTheEndAndAtAnError) {
    for (int i = 0; i < 3; ++i) Table->Next();
    Hold(nbNext);
    // The table starts on Order[3]. The repeat at 400 ms reaches Order[4], and the one at 500 ms
    // finds no further record and sets Eof, which disables Next. The two later ticks and the
    // release add nothing, so two pairs are logged.
    for (int i = 0; i < 4; ++i) Driver.Advance(i ? 100 : 400);
    Release(nbNext);
    EXPECT_TRUE(Table->Eof());
    EXPECT_EQ(Name(), Order[4]);
    EXPECT_EQ(Events, (Strings{"before nbNext", "click nbNext", "before nbNext", "click nbNext"}));

    Table->First();
    int actions = 0;
    Nav->BeforeAction = [&](TObject*, TNavigateBtn) {
        // The first repeat moves to Order[1]. The second throws before the move, so the table
        // stays there and the repeat stops, leaving the count at 2 for the remaining ticks. The
        // release then makes the third action and reaches Order[2].
        if (++actions == 2) throw EDatabaseError("not now");
    };
    Hold(nbNext);
    for (int i = 0; i < 4; ++i) Driver.Advance(i ? 100 : 400);
    EXPECT_EQ(actions, 2);
    EXPECT_EQ(Errors, (Strings{"not now"}));
    Release(nbNext);
    EXPECT_EQ(actions, 3);
    EXPECT_EQ(Name(), Order[2]);
}

TEST_P(Navigator, StreamsItsPublishedSurfaceAndHiddenButtonsLeaveTheRestEven) {
    Nav->SetFlat(true);
    // Five visible buttons share the 250 pixels, which gives the width of 50 expected from the
    // copy below.
    Nav->SetVisibleButtons({nbFirst, nbPrior, nbNext, nbLast, nbRefresh});
    Nav->Hints()->SetText("Start\n\nForward");
    Nav->SetConfirmDelete(false);
    Nav->SetShowHint(true);
    const std::string text = WriteComponentToText(Nav);
    EXPECT_EQ(text.find("TNavButton"), std::string::npos) << text; // the buttons are the bar's own
    // Read without an owner, so the test has to free the copy itself.
    auto* read = As<TDBNavigator>(ReadComponentFromText(text, nullptr));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->Flat());
    // Flat is set on the bar and has to reach the buttons the copy creates for itself.
    EXPECT_TRUE(read->Buttons(nbLast)->Flat());
    EXPECT_TRUE(read->ShowHint());
    EXPECT_FALSE(read->ConfirmDelete());
    EXPECT_EQ(read->Buttons(nbFirst)->Hint(), "Start");
    EXPECT_EQ(read->Buttons(nbPrior)->Hint(), "Prior record");
    EXPECT_EQ(read->VisibleButtons(), Nav->VisibleButtons());
    int x = 0;
    for (int i = 0; i < NavigateButtonCount; ++i) {
        TNavButton* b = read->Buttons(static_cast<TNavigateBtn>(i));
        EXPECT_EQ(b->Visible(), read->VisibleButtons().Contains(b->Index())) << b->Name();
        // Hidden buttons take no space, so they are left out of the running position.
        if (!b->Visible()) continue;
        EXPECT_EQ(b->Left(), x) << b->Name();
        EXPECT_EQ(b->Width(), 50) << b->Name();
        x += b->Width();
    }
    EXPECT_EQ(x, read->Width());
    read->Free();
}

TEST_P(Navigator, DrawsGlyphsAndGreysDisabledOnes) {
    // At the first record First is disabled and Last enabled: the same picture, drawn differently.
    auto blackIn = [this](TNavigateBtn b) {
        const TSurface& shown = Driver.Shown(Form);
        TNavButton* button = Nav->Buttons(b);
        // The surface holds the whole form, so the button's place in it is the difference between
        // the two screen positions.
        TPoint origin = button->ClientToScreen({0, 0});
        TPoint form = Form->ClientToScreen({0, 0});
        int count = 0;
        for (int y = 3; y < button->Height() - 3; ++y) // inside the button's edges
            for (int x = 3; x < button->Width() - 3; ++x)
                count += ARGBToColor(shown.Pixel(origin.X - form.X + x, origin.Y - form.Y + y)) == clBlack;
        return count;
    };
    // The form must be painted before its pixels are read, and again after the move to the last
    // record, which swaps the enabled state of the two buttons.
    Driver.ProcessMessages();
    EXPECT_EQ(blackIn(nbFirst), 0);
    EXPECT_GT(blackIn(nbLast), 10);
    Table->Last();
    Driver.ProcessMessages();
    EXPECT_GT(blackIn(nbFirst), 10);
    EXPECT_EQ(blackIn(nbLast), 0);
}

// Freeing the source clears the navigator's pointer and disables the buttons, and the table itself
// stays open on its first record.
TEST_P(Navigator, ForgetsAFreedDataSource) {
    Source->Free();
    EXPECT_EQ(Nav->DataSource(), nullptr);
    EXPECT_EQ(Enabled(), "----------");
    Press(nbNext);
    EXPECT_TRUE(Events.empty());
    // Calls the action directly, past the disabled button. BeforeAction is not raised either, so
    // the log holds a single "click" entry.
    Nav->BtnClick(nbNext); // without a source there is no action, but OnClick still hears it
    EXPECT_EQ(Events, (Strings{"click nbNext"}));
    EXPECT_EQ(Name(), Order[0]);
}

// Uses the navigator's parts without a navigator: a table of button rows, the state taken from a
// data link, the enabling rules, the hint rule and the glyph drawing.
TEST_P(Navigator, ABarOfItsOwnRowsReusesTheStateTheRulesAndTheHintRule) {
    // Bof and Eof are both true on an empty table, while on a filled one standing at either end is
    // not enough to switch this rule off.
    constexpr TNavEnablingRule NotEmpty{
        [](const TNavigatorState& S) { return S.Active && !(S.Bof && S.Eof); }, ntDataChange};
    const TNavButtonRow rows[] = {
        {"Top", "To the top", "First", false, NavRules::NotAtStart},
        {"Mark", "Keep the place", "Bookmark", false, NotEmpty},
        {"Save", "Save it", "Post", false, NavRules::InEdit},
    };
    TDataLink link;
    const auto enabled = [&](bool BarEnabled) {
        // The state is taken afresh on each call, so the results below follow the link and the
        // table without any notification.
        const TNavigatorState state = TNavigatorState::Of(BarEnabled, link);
        std::string shown;
        for (const TNavButtonRow& row : rows) shown += row.Enabling.Enabled(state) ? row.Name[0] : '-';
        return shown;
    };
    EXPECT_EQ(enabled(true), "---"); // no source
    link.SetDataSource(Source);
    // On the first record Top is off because there is nowhere to go back to, Mark is on because
    // there are records, and Save is off because nothing is being edited.
    EXPECT_EQ(enabled(true), "-M-");
    Table->Next();
    Table->Edit();
    EXPECT_EQ(enabled(true), "TMS");
    EXPECT_EQ(enabled(false), "---");
    Table->Cancel();

    TStringList hints;
    // The lines are "" and "Mine". Row 0 has an empty line and row 2 has none, so both fall back
    // to the hint in their row.
    hints.SetText("\nMine\n");
    const std::string expected[] = {"To the top", "Mine", "Save it"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(NavButtonHint(rows, i, &hints), expected[i]) << i;

    TBitmap glyph;
    DrawNavigatorGlyph(&glyph, rows[1].Glyph); // a picture the framework does not have
    EXPECT_TRUE(glyph.Empty());
    DrawNavigatorGlyph(&glyph, rows[2].Glyph);
    EXPECT_FALSE(glyph.Empty());
}

INSTANTIATE_TEST_SUITE_P(BothKinds, Navigator, testing::Values(".dbf", ".db"));

} // namespace
} // namespace fw::test
