// The navigator's buttons pressed through the real event path on both table kinds: which are
// enabled in each state, page moves at both ends, OnClick's continue flag, the confirmed delete,
// the bookmark toggle, pack, zap and duplication with their failures, the keyboard, and the edit
// dialog toggle through its factory.
#include "tests/vantic/navigation/navigator_fixture.h"

#include "framework/core/keys.h"
#include "framework/data/blob_stream.h"

namespace vantic::test {
namespace {

// Presses navigator buttons and reads the outcome from the table, the buttons and the collected
// errors, once per table kind. An exception raised inside a press goes to the application's
// handler and lands in Errors, so failures are checked there and not caught in the test. The first
// group works on the five-record people table of the base fixture. The Duplication group points
// the same navigator at a table of its own that holds a memo and a graphic. Records() walks the
// whole table and leaves it at the end, so checks of the position come before it or move again
// first.
class NavigatorActions : public NavigatorTest {
protected:
    // The enabled buttons as letters in bar order, '-' for a disabled one.
    std::string Enabled() const {
        // A letter's index is the button's ordinal, so the string must keep the enum's order and
        // have one letter for each of the seventeen buttons. X is delete, S post, G the edit
        // dialog, K pack, Z zap and A duplicate.
        static const char Letters[] = "FPUDNLIXESCRBGKZA";
        std::string s;
        for (int i = 0; i < xkButtonCount; ++i)
            s += Nav->Buttons(static_cast<TxkButton>(i))->Enabled() ? Letters[i] : '-';
        return s;
    }
};

TEST_P(NavigatorActions, ButtonsAreEnabledForTheStateAndPosition) {
    struct TCase {
        const char* Name;
        std::function<void()> Reach;
        const char* Enabled;
    };
    // The rows run in order and each starts from the state the one before left, so they cannot be
    // moved or run alone. "editing" still stands on the last record, hence no D, N or L, and swaps
    // E for S and C. "read-only" reopens the table emptied a row earlier, which leaves just R. G
    // stays off throughout because the fixture has removed the dialog factory.
    const TCase cases[] = {
        {"first record", [&] { Table->First(); }, "---DNLIXE--RB-KZA"},
        {"middle", [&] { Table->Next(); }, "FPUDNLIXE--RB-KZA"},
        {"last record", [&] { Table->Last(); }, "FPU---IXE--RB-KZA"},
        {"editing", [&] { Table->Edit(); }, "FPU---IX-SCRB-KZA"},
        {"inserting", [&] { Table->Cancel(), Table->Insert(); }, "FPUDNLIX-SCRB-KZA"},
        {"navigator disabled", [&] { Table->Cancel(), Nav->SetEnabled(false); }, "-----------------"},
        {"closed", [&] { Nav->SetEnabled(true), Table->Close(); }, "-----------------"},
        {"empty", [&] { Table->EmptyTable(), Table->Open(); }, "------I-E--R--KZ-"},
        {"read-only", [&] { Table->Close(), Table->SetReadOnly(true), Table->Open(); }, "-----------R-----"},
    };
    for (const TCase& c : cases) {
        c.Reach();
        EXPECT_EQ(Enabled(), c.Enabled) << c.Name;
    }
}

TEST_P(NavigatorActions, AQueryCannotBeRefreshed) {
    // Without an owner the query belongs to the test, which detaches the navigator before freeing
    // it.
    auto* query = new fw::TQuery(nullptr);
    query->SetDatabaseName(Directory);
    // For the dBASE kind this gives SELECT * FROM "people.dbf"; the quotes keep the dot inside the
    // table name.
    query->SQL()->Add(std::string("SELECT * FROM \"people") + GetParam() + "\"");
    auto* source = new fw::TDataSource(Form);
    source->SetDataSet(query);
    Nav->SetDataSource(source);
    query->Open();
    // On the first record of the query the forward moves and the bookmark are available, but
    // neither the editing buttons nor R.
    EXPECT_EQ(Enabled(), "---DNL------B----");
    Nav->SetDataSource(nullptr);
    query->Free();
}

TEST_P(NavigatorActions, PagesMoveByRecsPerPageAndStopAtTheEnds) {
    // With five records and a page of two, the presses go from record 1 to 3, then 5. The third
    // cannot move and sets Eof, which is what disables the button. Going back takes three presses
    // for the same reason: 3, 1, then the stop at the beginning.
    Nav->SetRecsPerPage(2);
    Table->First();
    const std::string first = Name();
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        Press(bPageDn);
        names.push_back(Name());
    }
    EXPECT_TRUE(Table->Eof());
    EXPECT_FALSE(Nav->Buttons(bPageDn)->Enabled());
    Press(bPageUp);
    Press(bPageUp);
    Press(bPageUp);
    EXPECT_EQ(Name(), first);
    EXPECT_FALSE(Nav->Buttons(bPageUp)->Enabled());
    EXPECT_EQ(names[1], names[2]); // the third page held at the last record
    // A page longer than the table also stops at the end, in a single press.
    Nav->SetRecsPerPage(20);
    Press(bPageDn);
    EXPECT_TRUE(Table->Eof());
}

TEST_P(NavigatorActions, OnClickHearsEveryButtonFirstAndCanStopIt) {
    std::vector<TxkEventButton> heard;
    // Captured by reference, so the handler's answer can be changed halfway without installing
    // another.
    bool allow = false;
    Nav->OnClick = [&](fw::TObject* Sender, TxkEventButton Button, bool& bContinue) {
        EXPECT_EQ(Sender, Nav);
        heard.push_back(Button);
        bContinue = allow;
    };
    Press(bNext);
    Press(bBookMark);
    // Both presses reached the handler, yet neither action ran: the record is unchanged and no
    // bookmark was taken.
    EXPECT_EQ(Table->RecNo(), 1);
    EXPECT_FALSE(Nav->HasBookmark());
    EXPECT_FALSE(Nav->Buttons(bBookMark)->Down()); // the stopped toggle stays up
    allow = true;
    Press(bNext);
    EXPECT_EQ(Table->RecNo(), 2);
    EXPECT_EQ(heard, (std::vector<TxkEventButton>{xnbNext, xnbBookMark, xnbNext}));
}

TEST_P(NavigatorActions, OnClickIsNotCalledInTheFormDesigner) {
    bool called = false;
    Nav->OnClick = [&](fw::TObject*, TxkEventButton, bool&) { called = true; };
    Form->SetDesigning(true);
    // The handler is called directly, not through a click, while the form counts as being
    // designed. The move itself still happens, as the record number 2 shows; just the event is
    // held back.
    Nav->BtnClick(bNext);
    Form->SetDesigning(false);
    EXPECT_FALSE(called);
    EXPECT_EQ(Table->RecNo(), 2);
}

TEST_P(NavigatorActions, DeleteAsksUnlessTold) {
    const std::string carol = Name();
    PressAnswering(bDelete, "Cancel");
    EXPECT_EQ(Name(), carol);
    PressAnswering(bDelete, "OK");
    EXPECT_NE(Name(), carol);
    Nav->SetConfirmDelete(false);
    Press(bDelete); // no dialog opens: one that did would raise, nobody answering it
    // Five records less the confirmed delete and the unasked one leave three; the cancelled one
    // removed nothing.
    EXPECT_EQ(Records(), 3);
    // An unanswered dialog would raise inside the click and end up here instead of failing the
    // press.
    EXPECT_TRUE(Errors.empty());
}

TEST_P(NavigatorActions, TheBookmarkTogglePressedTwiceReturns) {
    Press(bNext);
    const std::string kept = Name();
    Press(bBookMark);
    EXPECT_TRUE(Nav->Buttons(bBookMark)->Down());
    EXPECT_TRUE(Nav->HasBookmark());
    // Leaves the marked record, so that the return by the second press can be seen.
    Press(bLast);
    EXPECT_NE(Name(), kept);
    Press(bBookMark);
    EXPECT_EQ(Name(), kept);
    EXPECT_FALSE(Nav->Buttons(bBookMark)->Down());
    EXPECT_FALSE(Nav->HasBookmark());
    // Space on the focused button works the toggle the same way.
    Nav->SetTabStop(true);
    // Right moves the mark towards the end of the bar and stops there. The loop below therefore
    // ends only if the mark starts at or before the bookmark button and that button is visible.
    Nav->SetFocus();
    while (Nav->FocusedButton() != bBookMark) Driver.PressKey(Form, fw::VK_RIGHT);
    Driver.PressKey(Form, fw::VK_SPACE);
    EXPECT_TRUE(Nav->Buttons(bBookMark)->Down());
    Table->First(); // a press on First would move the focus mark there
    Driver.PressKey(Form, fw::VK_SPACE);
    EXPECT_EQ(Name(), kept);
    EXPECT_FALSE(Nav->Buttons(bBookMark)->Down());
}

TEST_P(NavigatorActions, ABookmarkOnADeletedRecordIsReportedAndFreed) {
    if (!IsDbase()) GTEST_SKIP() << "a Paradox bookmark names a position, which the next record takes";
    Press(bBookMark);
    Nav->SetConfirmDelete(false);
    Press(bDelete);
    // The delete has moved the table to another record, and the failed return must leave it there.
    const std::string next = Name();
    Press(bBookMark);
    EXPECT_EQ(Name(), next); // stays
    EXPECT_EQ(Errors, std::vector<std::string>{"The bookmarked record no longer exists"});
    EXPECT_FALSE(Nav->HasBookmark());
    EXPECT_FALSE(Nav->Buttons(bBookMark)->Down());
    Press(bBookMark); // a fresh one
    EXPECT_TRUE(Nav->HasBookmark());
    // A bookmark belongs to the dataset it was taken on, so disconnecting the source drops it.
    Nav->SetDataSource(nullptr);
    EXPECT_FALSE(Nav->HasBookmark());
}

TEST_P(NavigatorActions, PackOnATableOtherUsersHoldIsReportedAndLosesNothing) {
    Nav->SetConfirmDelete(false);
    Press(bDelete);
    // A second open component makes exclusive use impossible, which the pack needs. The test owns
    // it and frees it at the end.
    fw::TTable* other = OpenElsewhere();
    Press(bPack);
    // An ASSERT, because the next line reads Errors[0].
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors[0].find("exclusive"), std::string::npos) << Errors[0];
    EXPECT_TRUE(Nav->Buttons(bNext)->Enabled()); // the controls hear the dataset again
    EXPECT_EQ(Records(), 4);
    other->Free();
}

TEST_P(NavigatorActions, PackOnAnExclusiveTableDropsTheDeletedRecords) {
    // Exclusive use can be chosen only while the table is closed.
    Table->Close();
    Table->SetExclusive(true);
    Table->Open();
    Nav->SetConfirmDelete(false);
    Press(bDelete);
    Press(bPack);
    // The streamed message is evaluated only when the check fails, so Errors[0] is not read from
    // an empty list.
    EXPECT_TRUE(Errors.empty()) << Errors[0];
    // The table's own count and the walk must agree after the pack: five less the deleted one.
    EXPECT_EQ(Table->RecordCount(), 4);
    EXPECT_EQ(Records(), 4);
}

TEST_P(NavigatorActions, ZapEmptiesTheTableAndRestoresItsSharing) {
    PressAnswering(bZap, "Cancel");
    EXPECT_EQ(Records(), 5);
    PressAnswering(bZap, "OK");
    EXPECT_TRUE(Errors.empty()) << Errors[0];
    EXPECT_TRUE(Table->Active());
    // The table was opened shared, and the zap must hand it back open and shared, whether it
    // succeeded or, as in the next test, failed.
    EXPECT_FALSE(Table->Exclusive());
    EXPECT_EQ(Records(), 0);
    fw::TTable* other = OpenElsewhere(); // shared again: another user can open it
    other->Free();
}

TEST_P(NavigatorActions, ZapOnATableOtherUsersHoldFailsAndRestoresItsSharing) {
    fw::TTable* other = OpenElsewhere();
    PressAnswering(bZap, "OK");
    EXPECT_EQ(Errors.size(), 1u);
    EXPECT_TRUE(Table->Active());
    EXPECT_FALSE(Table->Exclusive());
    EXPECT_EQ(Records(), 5);
    // Records() has just left the table at the end, where First is available and Next is not. One
    // enabled move button is enough to show that the navigator follows the table again.
    EXPECT_TRUE(Nav->Buttons(bFirst)->Enabled() || Nav->Buttons(bNext)->Enabled());
    other->Free();
}

TEST_P(NavigatorActions, KeyboardMovesTheFocusMarkAmongVisibleButtons) {
    // The mark skips hidden buttons: Left from Next goes straight to First, past the three buttons
    // between them. Three presses of Left from Last go to Next, then First, then stay.
    Nav->SetVisibleButts({bFirst, bNext, bLast});
    Nav->SetTabStop(true);
    Driver.Click(Nav->Buttons(bNext));
    EXPECT_TRUE(Nav->Focused());
    EXPECT_EQ(Nav->FocusedButton(), bNext);
    Driver.PressKey(Form, fw::VK_RIGHT);
    Driver.PressKey(Form, fw::VK_RIGHT); // the last visible button keeps the mark
    EXPECT_EQ(Nav->FocusedButton(), bLast);
    Driver.PressKey(Form, fw::VK_SPACE);
    EXPECT_TRUE(Table->Eof());
    Driver.PressKey(Form, fw::VK_LEFT);
    Driver.PressKey(Form, fw::VK_LEFT);
    Driver.PressKey(Form, fw::VK_LEFT);
    EXPECT_EQ(Nav->FocusedButton(), bFirst);
}

// A dialog that only records what it was asked.
class TRecordingDialog : public TxkNavEditDialog {
public:
    // Keeps a reference to the test's list, which must outlive both the dialog and the factory
    // that makes it.
    explicit TRecordingDialog(std::vector<TxkNavDialogSettings>& Shown) : FShown(Shown) {}
    void Execute(const TxkNavDialogSettings& Settings, fw::TControl*) override {
        FShown.push_back(Settings);
        // A modal dialog is over when Execute returns, so only a modeless one counts as showing
        // afterwards.
        FShowing = !Settings.Modal;
    }
    void Hide() override { FShowing = false; }
    bool Showing() const override { return FShowing; }

private:
    std::vector<TxkNavDialogSettings>& FShown;
    bool FShowing = false;
};

TEST_P(NavigatorActions, TheEditDialogToggleOpensAndHidesTheDialog) {
    EXPECT_FALSE(Nav->Buttons(bEditDialog)->Enabled()); // no dialog to open yet
    std::vector<TxkNavDialogSettings> shown;
    SetNavEditDialogFactory([&] { return new TRecordingDialog(shown); });
    // Disconnecting and reconnecting makes the navigator work out its enabled buttons again, now
    // with a factory in place.
    Nav->SetDataSource(nullptr);
    Nav->SetDataSource(Source);
    EXPECT_TRUE(Nav->Buttons(bEditDialog)->Enabled());
    Nav->SetEditDialogCaption("Person");
    Nav->SetRecordEditModal(false);
    Press(bEditDialog);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].DataSource, Source);
    EXPECT_EQ(shown[0].Caption, "Person");
    EXPECT_FALSE(shown[0].Modal);
    // The dialog is given the bar's visible buttons less the one that opens it.
    EXPECT_EQ(shown[0].VisibleButtons, All() - bEditDialog);
    EXPECT_TRUE(Nav->Buttons(bEditDialog)->Down());
    Press(bEditDialog);
    EXPECT_FALSE(Nav->Buttons(bEditDialog)->Down());
    Nav->SetRecordEditModal(true);
    Press(bEditDialog); // a modal one has closed again when it returns
    // One call for the modeless opening and one for the modal; the press that hid the dialog in
    // between made none.
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_FALSE(Nav->Buttons(bEditDialog)->Down());
    // The factory is shared by the whole process and captures the local list, so it must not
    // survive this test. The fixture's destructor puts the library's own back.
    SetNavEditDialogFactory(nullptr);
}

TEST_P(NavigatorActions, DuplicatingCopiesTheFieldsAndTheMemoIntoANewRecord) {
    const std::string name = Name();
    Press(bDupeRec);
    EXPECT_EQ(Table->State(), fw::dsInsert);
    EXPECT_EQ(Name(), name);
    EXPECT_EQ(Table->FieldByName("NOTES")->AsString(), "Notes of " + name);
    // The Paradox table is keyed by ID, so the copy needs a value of its own before it can be
    // posted beside the original.
    Table->FieldByName("ID")->SetAsInteger(9);
    Press(bPost);
    EXPECT_EQ(Records(), 6);
    // The count left the table at its end; this goes to the posted copy by its new key.
    Table->Locate("ID", {engine::TValue(9)}, {});
    EXPECT_EQ(Name(), name);
    EXPECT_EQ(Table->FieldByName("NOTES")->AsString(), "Notes of " + name);
}

// Test names may not contain a dot, so KindName turns the extensions into dBASE and Paradox.
INSTANTIATE_TEST_SUITE_P(Kinds, NavigatorActions, ::testing::Values(".dbf", ".db"), KindName);

} // namespace
} // namespace vantic::test

namespace vantic::test {
namespace {

// A table with a memo and a graphic beside the key and a name.
class Duplication : public NavigatorTest {
protected:
    // The base fixture has already connected the navigator to the people table. This builds the
    // second table, posts one record and moves the navigator over to it, so Press acts on Pictures
    // from here on.
    Duplication() {
        Pictures = datatest::TableOn(Directory, std::string("pictures") + GetParam());
        fw::TFieldDefs* defs = Pictures->FieldDefs();
        defs->Add("ID", fw::ftInteger, 0, true);
        defs->Add("NAME", fw::ftString, 20);
        defs->Add("NOTES", fw::ftMemo);
        defs->Add("PHOTO", fw::ftGraphic);
        // Only the Paradox table gets a primary index, so the two kinds differ in whether a
        // repeated ID is refused.
        if (!IsDbase()) Pictures->IndexDefs()->Add("", "ID", {fw::ixPrimary});
        Pictures->CreateTable();
        Pictures->Open();
        Pictures->Append();
        Pictures->FieldByName("ID")->SetAsInteger(1);
        Pictures->FieldByName("NAME")->SetAsString("Sunset");
        Pictures->FieldByName("NOTES")->SetAsString(std::string(3000, 'n'));
        // Written between Append and Post, since a blob can be changed only while its record is
        // being edited or inserted.
        SetBlob("PHOTO", Photo);
        Pictures->Post();
        auto* source = new fw::TDataSource(Form);
        source->SetDataSet(Pictures);
        Nav->SetDataSource(source);
    }
    ~Duplication() override {
        // The base destructor, which frees the navigator, runs after this one. Detaching first
        // keeps the navigator from holding a table that is already gone.
        Nav->SetDataSource(nullptr);
        Pictures->Free();
    }
    void SetBlob(const char* FieldName, const std::string& Bytes) {
        fw::TBlobStream* stream = Pictures->CreateBlobStream(Pictures->FieldByName(FieldName), fw::bmWrite);
        stream->WriteBuffer(Bytes.data(), static_cast<fw::Int64>(Bytes.size()));
        stream->Free();
    }
    // Reads the whole value by its stored size, so zero bytes inside it are kept.
    std::string Blob(const char* FieldName) {
        fw::TBlobStream* stream = Pictures->CreateBlobStream(Pictures->FieldByName(FieldName), fw::bmRead);
        std::string bytes(static_cast<size_t>(stream->Size()), '\0');
        stream->ReadBuffer(bytes.data(), stream->Size());
        stream->Free();
        return bytes;
    }

    // The length 6 is given because the literal holds a zero byte, at which a plain string would
    // end after two characters. With the 500 bytes that follow, the value has 506. It is
    // initialised with the members, so the constructor's body can already write it.
    const std::string Photo = std::string("BM\0\x01\x02\xff", 6) + std::string(500, '\x7f');
    fw::TTable* Pictures;
};

TEST_P(Duplication, CopiesEveryFieldTheMemoAndTheGraphicIntoANewRecord) {
    Press(bDupeRec);
    ASSERT_EQ(Pictures->State(), fw::dsInsert);
    EXPECT_EQ(Pictures->FieldByName("NAME")->AsString(), "Sunset");
    EXPECT_EQ(Pictures->FieldByName("NOTES")->AsString(), std::string(3000, 'n'));
    EXPECT_EQ(Blob("PHOTO"), Photo);
    // An ID above the original's makes Last find the copy on both kinds: by key order on Paradox,
    // by order of entry on dBASE.
    Pictures->FieldByName("ID")->SetAsInteger(2);
    Press(bPost);
    EXPECT_TRUE(Errors.empty()) << Errors[0];
    // Reopening makes the checks below read what was stored, not what the insert still held in
    // memory.
    Pictures->Close();
    Pictures->Open();
    Pictures->Last();
    EXPECT_EQ(Pictures->FieldByName("ID")->AsInteger(), 2);
    EXPECT_EQ(Pictures->FieldByName("NAME")->AsString(), "Sunset");
    EXPECT_EQ(Pictures->FieldByName("NOTES")->AsString(), std::string(3000, 'n'));
    EXPECT_EQ(Blob("PHOTO"), Photo);
    Pictures->First();
    EXPECT_EQ(Blob("PHOTO"), Photo); // the original keeps its own
}

TEST_P(Duplication, ABlobThatCannotBeCopiedTakesTheNewRecordBack) {
    // The handler throws when the graphic is assigned, after the insert has begun, so the
    // duplication fails halfway with a half-filled record.
    Pictures->FieldByName("PHOTO")->OnChange = [](fw::TField*) { throw fw::EDatabaseError("no room"); };
    Press(bDupeRec);
    EXPECT_EQ(Errors, std::vector<std::string>{"no room"});
    // The unfinished insert is cancelled, leaving the table browsing with its single original
    // record.
    EXPECT_EQ(Pictures->State(), fw::dsBrowse);
    EXPECT_EQ(Pictures->RecordCount(), 1);
    EXPECT_TRUE(Nav->Buttons(bDupeRec)->Enabled()); // the controls hear the dataset again
}

INSTANTIATE_TEST_SUITE_P(Kinds, Duplication, ::testing::Values(".dbf", ".db"), KindName);

} // namespace
} // namespace vantic::test
