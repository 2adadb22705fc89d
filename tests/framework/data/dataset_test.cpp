// The dataset's state machine and buffer window, bookmarks, searches and filters, on both table
// kinds where the behaviour does not depend on the kind.
#include "tests/framework/data/fixture.h"
#include "tests/framework/data/link_checker.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

using namespace fw;
using namespace datatest;

namespace {

// Exercises table datasets over a five-person file written as .dbf or .db, the extension being the
// test parameter. SetUp writes the file and leaves the table closed behind a data source, so a
// test decides when to open it and may hang checking links on the source. The tests drive the
// table through its states and compare field values, end flags and logged events; several close
// and reopen it, so that the values come from the file and not from a buffer. The key violation
// test stands apart and builds its own .db table, because it depends on a unique key.
class Tables : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        Directory = ScratchDirectory();
        Table = TableOn(Directory, MakePeople(Directory, GetParam()));
        Source = new TDataSource(nullptr);
        Source->SetDataSet(Table);
    }
    void TearDown() override {
        Source->Free();
        Table->Free();
    }
    // Reads through the table's active buffer, so the result follows the current record, unposted
    // edits and a row chosen with SetActiveRecord().
    String Name() const { return Table->FieldByName("NAME")->AsString(); }

    std::string Directory;
    TTable* Table = nullptr;
    TDataSource* Source = nullptr;
};

} // namespace

TEST_P(Tables, StatesInOrderAndByName) {
    EXPECT_EQ(GetEnumName(dsInactive), "dsInactive");
    // Pins the position in the enumeration; inserting a state before dsFilter would shift it from
    // 8.
    EXPECT_EQ(int(dsFilter), 8);
    EXPECT_EQ(GetEnumName(dsCalcFields), "dsCalcFields");
    EXPECT_EQ(Table->State(), dsInactive);
    Table->Open();
    EXPECT_EQ(Table->State(), dsBrowse);
    Table->Edit();
    EXPECT_EQ(Table->State(), dsEdit);
    Table->Cancel();
    Table->Insert();
    EXPECT_EQ(Table->State(), dsInsert);
}

TEST_P(Tables, RefusalsNameTheirCause) {
    EXPECT_THROW(Table->First(), EDatabaseError);
    Table->Open();
    try {
        Table->FieldByName("MISSING");
        // Reached when the call above did not throw; FAIL() records the failure and leaves the
        // test.
        FAIL();
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "Field 'MISSING' not found");
    }
    // FindField() answers null for an absent name, where FieldByName() raises.
    EXPECT_EQ(Table->FindField("missing"), nullptr);
    try {
        Table->FieldByName("NAME")->SetAsString("x");
        FAIL();
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "Dataset not in edit or insert mode");
    }
    Table->Close();
    Table->SetReadOnly(true);
    Table->Open();
    EXPECT_FALSE(Table->CanModify());
    try {
        Table->Edit();
        FAIL();
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "Cannot modify a read-only dataset");
    }
    EXPECT_FALSE(Table->FieldByName("NAME")->CanModify());
}

TEST_P(Tables, PostCancelAndDeleteChangeTheFile) {
    Table->Open();
    Table->Edit();
    Table->FieldByName("NAME")->SetAsString("Changed");
    EXPECT_TRUE(Table->Modified());
    Table->Post();
    EXPECT_FALSE(Table->Modified());
    Table->Edit();
    Table->FieldByName("NAME")->SetAsString("Dropped");
    Table->Cancel();
    EXPECT_EQ(Name(), "Changed");
    // Reopening discards the buffers, so the next check reads the posted name from the file.
    Table->Close();
    Table->Open();
    EXPECT_EQ(Name(), "Changed");

    Table->Append();
    Table->FieldByName("ID")->SetAsInteger(9);
    Table->FieldByName("NAME")->SetAsString("Ivan");
    Table->Post();
    EXPECT_EQ(Name(), "Ivan");
    EXPECT_EQ(Table->RecordCount(), 6);
    Table->Delete();
    Table->First();
    int Count = 0;
    // Counts by walking, so a deleted record that still turned up would be noticed: six minus one
    // leaves five.
    for (; !Table->Eof(); Table->Next()) {
        EXPECT_NE(Name(), "Ivan");
        ++Count;
    }
    EXPECT_EQ(Count, 5);
}

TEST_P(Tables, CheckBrowseModePostsOnlyAModifiedRecord) {
    Table->Open();
    // No field is set, so the new record counts as unmodified and leaving it must not write it.
    Table->Insert();
    Table->Next(); // an untouched new record is dropped by the move
    EXPECT_EQ(Table->State(), dsBrowse);
    Table->Close();
    Table->Open();
    EXPECT_EQ(Table->RecordCount(), 5);
}

TEST_P(Tables, BothEndsFollowEveryStateChange) {
    Table->Open();
    auto Rename = [](TTable* T) { T->FieldByName("NAME")->SetAsString("Renamed"); };
    // The cases share one table and run in order, each starting where the one before it stopped:
    // "insert cancelled" needs the insert of the preceding row. Moving or removing a row can
    // change the flags expected of those after it.
    struct Case {
        const char* What;
        std::function<void(TTable*)> Do;
        bool Bof, Eof;
    } const Cases[] = {
        {"opened", [](TTable*) {}, true, false},
        // Inserting and editing keep the ends; a cancel that comes back to the record restores them.
        {"inserting at the first", [](TTable* T) { T->Insert(); }, true, false},
        {"insert cancelled", [](TTable* T) { T->Cancel(); }, true, false},
        {"prior from there", [](TTable* T) { T->Prior(); }, true, false},
        {"editing at the first", [](TTable* T) { T->Edit(); }, true, false},
        {"edit cancelled", [](TTable* T) { T->Cancel(); }, true, false},
        // A post resyncs: the record may have moved, so neither end is reached.
        {"edit posted at the first", [&](TTable* T) { T->Edit(), Rename(T), T->Post(); }, false, false},
        {"last", [](TTable* T) { T->Last(); }, false, true},
        {"inserting at the last", [](TTable* T) { T->Insert(); }, false, true},
        {"insert posted", [](TTable* T) { T->FieldByName("ID")->SetAsInteger(8), T->Post(); }, false, false},
        {"last again", [](TTable* T) { T->Last(); }, false, true},
        // An appended record follows the last one.
        {"appending", [](TTable* T) { T->Append(); }, false, true},
        {"append cancelled", [](TTable* T) { T->Cancel(); }, false, true},
        {"next from there", [](TTable* T) { T->Next(); }, false, true},
        {"append posted", [](TTable* T) { T->Append(), T->FieldByName("ID")->SetAsInteger(9), T->Post(); },
         false, false},
        {"first", [](TTable* T) { T->First(); }, true, false},
        {"deleted at the first", [](TTable* T) { T->Delete(); }, false, false},
        // Nothing passes the filter: the cancelled insert leaves no record to stand on.
        {"empty", [](TTable* T) { T->SetFilter("ID > 1000"), T->SetFiltered(true); }, true, true},
        {"inserting into it", [](TTable* T) { T->Insert(); }, true, true},
        {"that insert cancelled", [](TTable* T) { T->Cancel(); }, true, true},
    };
    TCheckingLink Navigator(Source, 1);
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        C.Do(Table);
        EXPECT_EQ(Table->Bof(), C.Bof);
        EXPECT_EQ(Table->Eof(), C.Eof);
        // A link reads the ends when it hears of the change.
        EXPECT_EQ(Navigator.Bof, C.Bof);
    }
}

TEST_P(Tables, OnValidateReadsTheNewValueAndARefusalKeepsTheOld) {
    Table->Open();
    TField* NameField = Table->FieldByName("NAME");
    TField* Amount = Table->FieldByName("AMOUNT");
    std::vector<String> Seen;
    int Changes = 0;
    // Logs before it refuses, so a rejected value is recorded in Seen too. At this point Sender
    // gives the proposed value, not the stored one.
    NameField->OnValidate = [&](TField* Sender) {
        Seen.push_back(Sender->IsNull() ? "(null)" : Sender->AsString());
        if (Sender->AsString() == "Bad") throw EDatabaseError("refused");
    };
    NameField->OnChange = [&](TField*) { ++Changes; };
    Amount->OnValidate = [&](TField* Sender) { Seen.push_back(FloatToStr(Sender->AsFloat())); };
    const String Old = Name();
    Table->Edit();
    // The refusal has to undo the assignment fully: old text back, record unmodified, OnChange not
    // called.
    EXPECT_THROW(NameField->SetAsString("Bad"), EDatabaseError);
    EXPECT_EQ(Name(), Old);
    EXPECT_FALSE(Table->Modified());
    EXPECT_EQ(Changes, 0);

    NameField->SetAsString("Zoe");
    Amount->SetAsFloat(12.5);
    NameField->Clear();
    NameField->SetAsString("Zoe");
    EXPECT_EQ(Seen, (std::vector<String>{"Bad", "Zoe", "12.5", "(null)", "Zoe"}));
    // OnChange is set on NAME alone: Zoe, the clear and Zoe again make three. The refused Bad and
    // the AMOUNT assignment add nothing.
    EXPECT_EQ(Changes, 3);
    // This refusal falls back to Zoe, the last accepted value, and that is what the post writes.
    EXPECT_THROW(NameField->SetAsString("Bad"), EDatabaseError);
    Table->Post();
    Table->Close();
    Table->Open();
    EXPECT_EQ(Name(), "Zoe");
    EXPECT_EQ(Table->FieldByName("AMOUNT")->AsFloat(), 12.5);
}

TEST_P(Tables, ClearingAnEditedBlobEmptiesItForThePost) {
    Table->Open();
    TField* Notes = Table->FieldByName("NOTES");
    Table->Edit();
    Notes->SetAsString("Typed, not posted");
    // The text above has not been posted, so clearing has to drop it from the edit as well as
    // empty the stored blob.
    Notes->Clear();
    EXPECT_TRUE(Notes->IsNull());
    EXPECT_EQ(Notes->AsString(), "");
    Table->Post();
    Table->Close();
    Table->Open();
    EXPECT_TRUE(Table->FieldByName("NOTES")->IsNull());
}

TEST_P(Tables, ActiveRecordReadsABufferedRowWithoutMoving) {
    Table->Open();
    TCheckingLink Grid(Source, 4);
    std::vector<String> Rows;
    // SetActiveRecord() redirects field reads to a buffered row without moving the cursor, so the
    // original row must be kept and put back afterwards.
    Integer Saved = Grid.ActiveRecord();
    for (Integer Row = 0; Row < Grid.RecordCount(); ++Row) {
        Grid.SetActiveRecord(Row);
        Rows.push_back(Name());
    }
    Grid.SetActiveRecord(Saved);
    EXPECT_EQ(Rows.size(), 4u);
    EXPECT_EQ(Rows[0], Name());
    std::vector<String> Walked;
    for (int I = 0; I < 4; ++I, Table->Next()) Walked.push_back(Name());
    EXPECT_EQ(Rows, Walked);
    EXPECT_TRUE(Grid.Take().size() > 0);
    EXPECT_EQ(Grid.Failures(), 0);
}

TEST_P(Tables, WindowScrollsByDistanceAtItsEdges) {
    Table->Open();
    TCheckingLink Grid(Source, 2);
    Grid.Take();
    Table->Next(); // inside the window
    Table->Next(); // past its lower edge
    Table->MoveBy(2);
    Table->MoveBy(-3);
    std::vector<String> Scrolls;
    for (const String& Event : Grid.Take())
        if (Event.starts_with("Scrolled")) Scrolls.push_back(Event);
    // With two rows, going from record 1 to 2 stays inside, giving 0; going to 3 shifts the window
    // by 1, to records 2 and 3; going to 5 shifts it by 2, to 4 and 5. Going back to 2 needs the
    // window to start at 2, hence -2 and not -3, and leaves the current record on the top row.
    EXPECT_EQ(Scrolls, (std::vector<String>{"Scrolled(0)", "Scrolled(1)", "Scrolled(2)", "Scrolled(-2)"}));
    EXPECT_EQ(Grid.ActiveRecord(), 0);
    EXPECT_EQ(Grid.Failures(), 0);
}

TEST_P(Tables, BookmarksReturnToTheirRecord) {
    Table->Open();
    Table->MoveBy(2);
    TBookmark Mark = Table->GetBookmark();
    String Marked = Name();
    Table->Last();
    EXPECT_TRUE(Table->BookmarkValid(Mark));
    Table->GotoBookmark(Mark);
    EXPECT_EQ(Name(), Marked);
    Table->First();
    TBookmark First = Table->GetBookmark();
    EXPECT_LT(Table->CompareBookmarks(First, Mark), 0);
    EXPECT_EQ(Table->CompareBookmarks(Mark, Mark), 0);
    Table->FreeBookmark(Mark);
    // FreeBookmark() empties the caller's own variable, so a released mark can be recognised.
    EXPECT_TRUE(Mark.empty());
}

TEST_P(Tables, RecNoCountsFromOne) {
    Table->Open();
    EXPECT_EQ(Table->RecNo(), 1);
    Table->Last();
    EXPECT_EQ(Table->RecNo(), 5);
    Table->SetRecNo(3);
    EXPECT_EQ(Table->RecNo(), 3);
    Table->Insert();
    // A record being inserted has no position yet, which is reported as -1.
    EXPECT_EQ(Table->RecNo(), -1);
}

TEST_P(Tables, LocateMovesAndLookupDoesNot) {
    Table->Open();
    EXPECT_TRUE(Table->Locate("NAME", {"dave"}, {loCaseInsensitive}));
    EXPECT_EQ(Name(), "Dave");
    EXPECT_TRUE(Table->Found());
    EXPECT_FALSE(Table->Locate("NAME", {"Zoe"}, {}));
    EXPECT_EQ(Name(), "Dave");
    EXPECT_TRUE(Table->Locate("NAME", {"Ca"}, {loPartialKey}));
    EXPECT_EQ(Name(), "Carol");
    // Lookup() returns a value from Eve's record while the cursor stays on Carol; a miss gives a
    // null value instead of an exception.
    EXPECT_EQ(engine::ToText(Table->Lookup("NAME", {"Eve"}, "AMOUNT")), "50");
    EXPECT_EQ(Name(), "Carol");
    EXPECT_TRUE(Table->Lookup("NAME", {"Nobody"}, "AMOUNT").IsNull());
    Table->Next();
    EXPECT_NE(Name(), "Carol");
}

TEST_P(Tables, FiltersByTextAndByEvent) {
    Table->Open();
    Table->SetFilter("AMOUNT >= 30");
    Table->SetFiltered(true);
    std::vector<String> Names;
    for (Table->First(); !Table->Eof(); Table->Next()) Names.push_back(Name());
    EXPECT_EQ(Names.size(), 3u);
    // The event adds to the text filter and does not replace it: three names have an AMOUNT of 30
    // or more, and dropping Eve leaves two.
    Table->OnFilterRecord = [](TDataSet* DataSet, bool& Accept) {
        Accept = DataSet->FieldByName("NAME")->AsString() != "Eve";
    };
    Table->First();
    Names.clear();
    for (; !Table->Eof(); Table->Next()) Names.push_back(Name());
    EXPECT_EQ(Names.size(), 2u);
    Table->SetFiltered(false);
    EXPECT_EQ(Table->RecordCount(), 5);
    // A filter that is switched off is not checked, so the unknown field raises on
    // SetFiltered(true).
    Table->SetFilter("NOSUCH = 1");
    EXPECT_THROW(Table->SetFiltered(true), EDatabaseError);
}

TEST_P(Tables, FilterOptionsApplyToTextComparisons) {
    Table->Open();
    auto Rename = [this](const char* From, const char* To) {
        // An ASSERT inside the lambda leaves the lambda, not the test, which carries on to the
        // cases.
        ASSERT_TRUE(Table->Locate("NAME", {From}, {}));
        Table->Edit();
        Table->FieldByName("NAME")->SetAsString(To);
        Table->Post();
    };
    // A name with a real asterisk tells the two readings of 'Ca*' apart: as a prefix it finds Ca*
    // and Carol, as exact text just Ca*.
    Rename("Dave", "Ca*");
    // A byte above 127 checks that case folding reaches past ASCII: the filter text with the byte
    // CB must match it when case is ignored.
    Rename("Alice", "Zo\xEB");
    const TFilterOptions None, Case{foCaseInsensitive}, Exact{foNoPartialCompare};
    struct {
        const char* Filter;
        TFilterOptions Options;
        std::vector<String> Names;
    } const Cases[] = {
        {"NAME = 'carol'", None, {}},
        {"NAME = 'carol'", Case, {"Carol"}},
        {"NAME = 'Ca*'", None, {"Ca*", "Carol"}},
        {"NAME = 'Ca*'", Exact, {"Ca*"}},
        {"NAME = 'ca*'", Case, {"Ca*", "Carol"}},
        {"NAME = 'ca*'", Case + foNoPartialCompare, {"Ca*"}},
        {"'E*' = NAME", None, {"Eve"}},
        {"NAME <> 'C*'", None, {"Bob", "Eve", "Zo\xEB"}},
        {"NAME >= 'E*'", None, {"Eve", "Zo\xEB"}},
        {"NAME = '*'", None, {"Bob", "Ca*", "Carol", "Eve", "Zo\xEB"}},
        {"NAME = 'Zo\xEB'", None, {"Zo\xEB"}},
        {"NAME = 'ZO\xCB'", Case, {"Zo\xEB"}},
        {"NAME LIKE 'e%'", Case, {"Eve"}},
        {"AMOUNT > 25 AND NAME = 'c*'", Case, {"Ca*", "Carol"}},
    };
    // Filtering is on before a text is set, so the setters in the loop change an active filter and
    // must have taken effect by First().
    Table->SetFiltered(true);
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Filter);
        Table->SetFilter(C.Filter);
        Table->SetFilterOptions(C.Options);
        std::vector<String> Names;
        for (Table->First(); !Table->Eof(); Table->Next()) Names.push_back(Name());
        // The walk follows the table's order, which is not under test here; the expected lists are
        // written sorted.
        std::sort(Names.begin(), Names.end());
        EXPECT_EQ(Names, C.Names);
    }
}

TEST_P(Tables, SortingByFieldsReSortsAndNotifiesBeforeReturning) {
    Table->Open();
    TCheckingLink Grid(Source, 5);
    Grid.Take();
    Table->SetIndexFieldNames("NAME");
    // The links heard of the new order inside the setter.
    std::vector<String> Heard = Grid.Take();
    EXPECT_EQ(Heard.back(), "Changed");
    std::vector<String> Names;
    for (Table->First(); !Table->Eof(); Table->Next()) Names.push_back(Name());
    EXPECT_EQ(Names, (std::vector<String>{"Alice", "Bob", "Carol", "Dave", "Eve"}));
    EXPECT_TRUE(Table->FieldByName("NAME")->IsIndexField());
    Table->SetIndexFieldNames("AMOUNT");
    Table->Last();
    EXPECT_EQ(Name(), "Eve");
    // Setting an index name clears the field list, as the two are alternative ways to choose the
    // order.
    Table->SetIndexName("");
    EXPECT_TRUE(Table->IndexFieldNames().empty());
    EXPECT_EQ(Grid.Failures(), 0);
}

TEST_P(Tables, AFailingPostStaysInEditWithTheTypedValues) {
    Table->Open();
    Table->Last();
    Table->Edit();
    Table->FieldByName("NAME")->SetAsString("Typed");
    Table->FieldByName("ID")->SetRequired(true);
    // Clearing a required field makes the coming post fail, while NAME keeps its typed text for
    // the checks after it.
    Table->FieldByName("ID")->Clear();
    try {
        Table->Post();
        FAIL();
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "Field 'ID' must have a value");
    }
    EXPECT_EQ(Table->State(), dsEdit);
    EXPECT_EQ(Name(), "Typed");
    EXPECT_TRUE(Table->Modified());
    // Repairs the first cause, so that the second post fails through BeforePost alone.
    Table->FieldByName("ID")->SetAsInteger(77);
    Table->BeforePost = [](TDataSet*) { throw EDatabaseError("refused"); };
    EXPECT_THROW(Table->Post(), EDatabaseError);
    EXPECT_EQ(Table->State(), dsEdit);
    EXPECT_EQ(Table->FieldByName("ID")->AsInteger(), 77);
    Table->BeforePost = nullptr;
    Table->Cancel();
    EXPECT_NE(Name(), "Typed");
}

INSTANTIATE_TEST_SUITE_P(Kinds, Tables, testing::Values(".dbf", ".db"),
                         [](const testing::TestParamInfo<const char*>& Info) {
                             // The third and fourth characters tell the kinds apart: .dbf has b
                             // and f, .db has b and the terminating zero, which may be read. The
                             // extension itself cannot serve as a name because of its dot.
                             return std::string(Info.param[2] == 'b' && Info.param[3] == 'f' ? "dBASE"
                                                                                             : "Paradox");
                         });

TEST(ParadoxTable, AKeyViolationLeavesTheInsertAsTyped) {
    std::string Directory = ScratchDirectory();
    TOwned<TTable> Table(TableOn(Directory, MakePeople(Directory, ".db")));
    Table->Open();
    Table->Insert();
    // ID 3 is already in the table, so posting must break the unique key.
    Table->FieldByName("ID")->SetAsInteger(3);
    Table->FieldByName("NAME")->SetAsString("Duplicate");
    try {
        Table->Post();
        FAIL();
    } catch (const EDBEngineError& E) {
        EXPECT_EQ(E.ErrorCode(), engine::DBIERR_KEYVIOL);
    }
    // The failed post keeps the insert open, so correcting ID to 7 is enough to post it again,
    // giving six records.
    EXPECT_EQ(Table->State(), dsInsert);
    EXPECT_EQ(Table->FieldByName("NAME")->AsString(), "Duplicate");
    Table->FieldByName("ID")->SetAsInteger(7);
    Table->Post();
    EXPECT_EQ(Table->RecordCount(), 6);
}

namespace {

// Registered after the suite is instantiated, yet run for both extensions, as GoogleTest expands
// the parameters at start-up.
TEST_P(Tables, AnOwnerFreesItsOpenTableWithItsFieldsAndSource) {
    auto* Form = new TComponent(nullptr);
    auto* Owned = new TTable(Form);
    Owned->SetDatabaseName(Directory);
    Owned->SetTableName(Table->TableName());
    // The source has the same owner as the table, so the form destroys two objects that are
    // connected to each other.
    auto* OwnedSource = new TDataSource(Form);
    OwnedSource->SetDataSet(Owned);
    Owned->Open();
    ASSERT_GT(Owned->FieldCount(), 0);
    Form->Free(); // must not hang or touch a freed field
}

} // namespace

namespace {

TEST_P(Tables, TextOutsideAsciiKeepsItsCharactersInTheFileAndOnScreen) {
    Table->Open();
    Table->Edit();
    Table->FieldByName("NAME")->SetAsString("Caf\xE9 M\xFCller");
    Table->Post();
    Table->Close();
    Table->Open();
    EXPECT_EQ(Table->FieldByName("NAME")->AsString(), "Caf\xE9 M\xFCller");
    Table->Close();
    // The file is read raw, after the table is closed, because reading back through the table
    // would hide a conversion that cancels itself out.
    std::ifstream File(Directory + "/" + Table->TableName(), std::ios::binary);
    const std::string Bytes((std::istreambuf_iterator<char>(File)), {});
    // One byte per accented letter is expected; a UTF-8 file would hold two and the search would
    // fail.
    EXPECT_NE(Bytes.find("Caf\xE9 M\xFCller"), std::string::npos) << "stored in the table's code page";
}

} // namespace

namespace {

TEST_P(Tables, ABlobLoadThatIsRefusedRaisesToTheCaller) {
    Table->Open();
    Table->Edit();
    TField* Notes = Table->FieldByName("NOTES");
    // Loading a stream changes the field and so runs OnChange, whose exception must pass through
    // LoadFromStream() to the caller.
    Notes->OnChange = [](TField*) { throw EDatabaseError("refused"); };
    TStringStream Text("new notes");
    EXPECT_THROW(static_cast<TBlobField*>(Notes)->LoadFromStream(&Text), EDatabaseError);
    Notes->OnChange = nullptr;
    Table->Cancel();
}

} // namespace
