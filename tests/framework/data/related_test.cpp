// Blob streams on the record buffer, master-detail tables and lookup fields.
#include "framework/core/streams.h"
#include "tests/framework/data/fixture.h"
#include "tests/framework/data/link_checker.h"

using namespace fw;
using namespace datatest;

namespace {

// The size is taken first and the text read in one go, so an empty blob gives an empty string. The
// field is looked up on every call, which makes the result that of the set's current record,
// including an edit not yet posted.
String ReadAll(TDataSet* Set, const char* Field) {
    TBlobStream* Stream = Set->CreateBlobStream(Set->FieldByName(Field), bmRead);
    String Text(static_cast<std::size_t>(Stream->Size()), '\0');
    Stream->Read(Text.data(), Stream->Size());
    Stream->Free();
    return Text;
}

// The seek to the end decides what each mode does: with bmReadWrite the text lands after the
// existing contents, while a bmWrite stream starts out empty, so the text replaces them. The
// stream is freed before returning, so callers check the field only after the write is complete.
void Write(TDataSet* Set, const char* Field, const String& Text, TBlobStreamMode Mode) {
    TBlobStream* Stream = Set->CreateBlobStream(Set->FieldByName(Field), Mode);
    Stream->Seek(0, soFromEnd);
    Stream->Write(Text.data(), static_cast<Int64>(Text.size()));
    Stream->Free();
}

// The parameter is the table file's extension, which picks the table kind when it is handed to
// MakePeople or appended to a file name.
class Blobs : public testing::TestWithParam<const char*> {};

} // namespace

TEST_P(Blobs, StreamsSeeUnpostedEditsAndWriteTheEditedRecord) {
    std::string Directory = ScratchDirectory();
    TOwned<TTable> Table(TableOn(Directory, MakePeople(Directory, GetParam())));
    Table->Open();
    String Original = ReadAll(Table.get(), "NOTES");
    EXPECT_EQ(Original, "Notes of " + Table->FieldByName("NAME")->AsString());
    // The table is only browsing here, so a stream for writing is refused; reading, as above,
    // needs no edit.
    EXPECT_THROW(Table->CreateBlobStream(Table->FieldByName("NOTES"), bmWrite), EDatabaseError);

    Table->Edit();
    Write(Table.get(), "NOTES", " and more", bmReadWrite);
    EXPECT_TRUE(Table->Modified());
    EXPECT_EQ(ReadAll(Table.get(), "NOTES"), Original + " and more");
    // The field reads the same unposted contents as the stream.
    EXPECT_EQ(Table->FieldByName("NOTES")->AsString(), Original + " and more");
    // The stream wrote to the edited record alone, so Cancel is enough to bring the old memo back.
    Table->Cancel();
    EXPECT_EQ(ReadAll(Table.get(), "NOTES"), Original);

    Table->Edit();
    Write(Table.get(), "NOTES", "Replaced", bmWrite);
    Table->Post();
    // Reopening makes the next read come from the stored table instead of the edit buffer, and
    // puts the cursor back on the first record, the one just changed.
    Table->Close();
    Table->Open();
    EXPECT_EQ(ReadAll(Table.get(), "NOTES"), "Replaced");
    // The neighbouring record must keep its own memo; this would catch a write that reached the
    // wrong blob.
    Table->Next();
    EXPECT_NE(ReadAll(Table.get(), "NOTES"), "Replaced");

    Table->Append();
    // The distinct ID lets Locate find the new record again after Post, wherever the cursor ends
    // up.
    Table->FieldByName("ID")->SetAsInteger(8);
    Table->FieldByName("NOTES")->SetAsString("New memo");
    EXPECT_EQ(ReadAll(Table.get(), "NOTES"), "New memo");
    Table->Post();
    EXPECT_TRUE(Table->Locate("ID", {8}, {}));
    EXPECT_EQ(Table->FieldByName("NOTES")->AsString(), "New memo");
}

TEST_P(Blobs, ClearEmptiesTheEditedBlobAndPostsItNull) {
    std::string Directory = ScratchDirectory();
    TOwned<TTable> Table(TableOn(Directory, std::string("album") + GetParam()));
    Table->FieldDefs()->Add("ID", ftInteger, 0, true);
    Table->FieldDefs()->Add("NOTES", ftMemo);
    Table->FieldDefs()->Add("PHOTO", ftGraphic);
    // Only the Paradox table is given a primary key, and the definition has to be in place before
    // CreateTable uses it.
    if (std::string(GetParam()) == ".db") Table->IndexDefs()->Add("", "ID", {ixPrimary});
    Table->CreateTable();
    Table->Open();
    Table->Append();
    Table->FieldByName("ID")->SetAsInteger(1);
    Table->FieldByName("NOTES")->SetAsString("posted notes");
    Table->FieldByName("PHOTO")->SetAsString("posted picture");
    Table->Post();
    // These pointers serve only while the table stays open; the checks after the reopen look the
    // fields up by name again.
    TField* Notes = Table->FieldByName("NOTES");
    TField* Photo = Table->FieldByName("PHOTO");
    EXPECT_THROW(Notes->Clear(), EDatabaseError); // not editing

    Table->Edit();
    Notes->Clear();                       // the posted blob
    Photo->SetAsString("edited picture"); // an edit not yet posted
    Photo->Clear();
    // One blob was cleared from its posted state and the other over a pending edit. Both must
    // already read as null, through the field and through a stream, before anything is posted.
    for (TField* F : {Notes, Photo}) {
        SCOPED_TRACE(F->FieldName());
        EXPECT_TRUE(F->IsNull());
        EXPECT_EQ(ReadAll(Table.get(), F->FieldName().c_str()), "");
    }
    EXPECT_TRUE(Table->Modified());
    Table->Post();
    Table->Close();
    Table->Open();
    EXPECT_TRUE(Table->FieldByName("NOTES")->IsNull());
    EXPECT_TRUE(Table->FieldByName("PHOTO")->IsNull());
    // BlobSize belongs to TBlobField, hence the cast. A size of 0 shows that bytes of neither
    // picture text were left behind the null.
    EXPECT_EQ(static_cast<TBlobField*>(Table->FieldByName("PHOTO"))->BlobSize(), 0);
}

// The generator supplies readable names because a test name may hold only letters, digits and
// underscores, which rules out the dot in ".dbf".
INSTANTIATE_TEST_SUITE_P(Kinds, Blobs, testing::Values(".dbf", ".db"),
                         [](const testing::TestParamInfo<const char*>& Info) {
                             return std::string(std::string(Info.param) == ".dbf" ? "dBASE" : "Paradox");
                         });

namespace {

// Orders (ORDERNO, PERSON, ITEM) of the people: person 1 has two, 2 has one, the others none.
std::string MakeOrders(const std::string& Directory) {
    // The orders are a dBASE table whatever kind the people are. The field definitions must come
    // before CreateTable, and the table must exist before Open. Callers get just the file name and
    // open a table of their own on it.
    TOwned<TTable> Orders(TableOn(Directory, "orders.dbf"));
    Orders->FieldDefs()->Add("ORDERNO", ftInteger);
    Orders->FieldDefs()->Add("PERSON", ftInteger);
    Orders->FieldDefs()->Add("ITEM", ftString, 10);
    Orders->CreateTable();
    Orders->Open();
    // Person 1's orders are numbers 1 and 3, with person 2's between them, so a detail range has
    // to gather rows that are not adjacent in the file.
    for (auto [No, Person, Item] : {std::tuple{1, 1, "Pen"}, {2, 2, "Ink"}, {3, 1, "Book"}}) {
        Orders->Append();
        Orders->FieldByName("ORDERNO")->SetAsInteger(No);
        Orders->FieldByName("PERSON")->SetAsInteger(Person);
        Orders->FieldByName("ITEM")->SetAsString(Item);
        Orders->Post();
    }
    return "orders.dbf";
}

// The walk starts from First and leaves the set at Eof, so a caller that needs a certain record
// afterwards must move there itself.
std::vector<String> Column(TDataSet* Set, const char* Field) {
    std::vector<String> Values;
    for (Set->First(); !Set->Eof(); Set->Next()) Values.push_back(Set->FieldByName(Field)->AsString());
    return Values;
}

} // namespace

TEST(MasterDetail, DetailFollowsTheMasterRecord) {
    std::string Directory = ScratchDirectory();
    TOwned<TTable> People(TableOn(Directory, MakePeople(Directory, ".db")));
    TOwned<TTable> Orders(TableOn(Directory, MakeOrders(Directory)));
    TOwned<TDataSource> MasterSource(new TDataSource(nullptr));
    MasterSource->SetDataSet(People.get());
    // The leading index field, PERSON, is what the master's ID is matched against; ORDERNO then
    // sorts within one person, which puts Pen (1) before Book (3).
    Orders->SetIndexFieldNames("PERSON;ORDERNO");
    Orders->SetMasterFields("ID");
    Orders->SetMasterSource(MasterSource.get());
    People->Open();
    Orders->Open();
    TOwned<TDataSource> DetailSource(new TDataSource(nullptr));
    DetailSource->SetDataSet(Orders.get());
    // Declared last and so destroyed first, before the source and the tables it watches.
    TCheckingLink Grid(DetailSource.get(), 3);

    EXPECT_EQ(Column(Orders.get(), "ITEM"), (std::vector<String>{"Pen", "Book"}));
    People->Next(); // Bob
    // Nothing moves Orders itself: stepping the master alone has to leave the detail on the first
    // row of its new range.
    EXPECT_EQ(Orders->FieldByName("ITEM")->AsString(), "Ink");
    EXPECT_EQ(Orders->RecordCount(), 1);
    People->Next(); // Carol has none
    EXPECT_TRUE(Orders->IsEmpty());
    EXPECT_EQ(Grid.RecordCount(), 0);
    People->First();
    EXPECT_EQ(Orders->RecordCount(), 2);
    EXPECT_EQ(Grid.Failures(), 0);

    // A detail record inserted under the master shows up in its range once posted.
    Orders->Append();
    // The master is back on person 1, so PERSON 1 puts the row in the current range, and ORDERNO 4
    // sorts it after Book.
    Orders->FieldByName("ORDERNO")->SetAsInteger(4);
    Orders->FieldByName("PERSON")->SetAsInteger(1);
    Orders->FieldByName("ITEM")->SetAsString("Clip");
    Orders->Post();
    EXPECT_EQ(Column(Orders.get(), "ITEM"), (std::vector<String>{"Pen", "Book", "Clip"}));
}

TEST(Lookup, LookupFieldsShowTheOtherTablesValue) {
    std::string Directory = ScratchDirectory();
    TOwned<TTable> People(TableOn(Directory, MakePeople(Directory, ".db")));
    TOwned<TTable> Orders(TableOn(Directory, MakeOrders(Directory)));
    // Persistent fields: the orders' own columns and a lookup of the person's name.
    for (auto [Name, Type] : {std::pair{"ORDERNO", ftInteger}, {"PERSON", ftInteger}, {"ITEM", ftString}}) {
        // The fields are created and attached before Open. With fields already present the table
        // makes no default ones, which DefaultFields confirms below.
        TField* Field = CreateFieldOfType(Type, Orders.get());
        Field->SetFieldName(Name);
        Field->SetDataSet(Orders.get());
    }
    // For each order, PERSON is searched for in the ID column of People and the NAME found there
    // becomes the value: order 2 has PERSON 2, which gives "Bob".
    auto* Who = new TStringField(Orders.get());
    Who->SetFieldName("WHO");
    Who->SetFieldKind(fkLookup);
    Who->SetLookupDataSet(People.get());
    Who->SetKeyFields("PERSON");
    Who->SetLookupKeyFields("ID");
    Who->SetLookupResultField("NAME");
    Who->SetDataSet(Orders.get());
    EXPECT_TRUE(Who->Lookup());
    // The lookup reads from People, so that table is opened before Orders starts fetching rows.
    People->Open();
    Orders->Open();
    EXPECT_FALSE(Orders->DefaultFields());
    EXPECT_EQ(Column(Orders.get(), "WHO"), (std::vector<String>{"Alice", "Bob", "Alice"}));
    EXPECT_FALSE(Who->CanModify());
    // Changing the key re-computes the lookup in the edited record.
    Orders->First();
    Orders->Edit();
    // No Post is needed: ID 5 is Eve, and the lookup changes as soon as the key does. Cancel
    // restores PERSON 1 and with it "Alice".
    Orders->FieldByName("PERSON")->SetAsInteger(5);
    EXPECT_EQ(Who->AsString(), "Eve");
    Orders->Cancel();
    EXPECT_EQ(Who->AsString(), "Alice");
}

TEST(Calculated, OnCalcFieldsFillsEveryBufferedRow) {
    std::string Directory = ScratchDirectory();
    TOwned<TTable> People(TableOn(Directory, MakePeople(Directory, ".dbf")));
    for (const char* Name : {"ID", "NAME", "AMOUNT"}) {
        TField* Field = CreateFieldOfType(std::string(Name) == "NAME" ? ftString : ftFloat, People.get());
        Field->SetFieldName(Name);
        Field->SetDataSet(People.get());
    }
    auto* Double = new TFloatField(People.get());
    Double->SetFieldName("TWICE");
    Double->SetFieldKind(fkCalculated);
    Double->SetDataSet(People.get());
    // Set before Open so that the very first rows fetched are calculated too. Inside this handler
    // the calculated field accepts a value; the same assignment from outside is refused at the end
    // of the test.
    People->OnCalcFields = [](TDataSet* Set) {
        Set->FieldByName("TWICE")->SetAsFloat(Set->FieldByName("AMOUNT")->AsFloat() * 2);
    };
    People->Open();
    EXPECT_TRUE(Double->Calculated());
    EXPECT_EQ(People->FieldCount(), 4);
    // The amounts are 30.5, 10.25, 50, 20 and 40, each doubled. Walking all five rows shows that
    // every row gets its own result, not the one calculated last.
    EXPECT_EQ(Column(People.get(), "TWICE"), (std::vector<String>{"61", "20.5", "100", "40", "80"}));
    People->First();
    EXPECT_THROW(Double->SetAsFloat(1), EDatabaseError);
}
