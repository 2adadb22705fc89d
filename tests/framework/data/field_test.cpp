// Field kinds: the class for each type, enumeration names, conversions and their errors, edit text
// and the character test, on a Paradox table holding one column of each common kind.
#include "tests/framework/data/fixture.h"

using namespace fw;
using namespace datatest;

namespace {

// Fixture for a table whose single record is appended but not posted. The tests write to that
// record's buffer through F() and none of them posts, so nothing they assign has to be valid for
// storage. TearDown frees the table while the record is still being inserted.
class Fields : public testing::Test {
protected:
    void SetUp() override {
        std::string Directory = ScratchDirectory();
        Table = TableOn(Directory, "kinds.db");
        TFieldDefs* Defs = Table->FieldDefs();
        Defs->Add("S", ftString, 10);
        Defs->Add("SI", ftSmallint);
        Defs->Add("I", ftInteger);
        Defs->Add("F", ftFloat);
        Defs->Add("C", ftCurrency);
        Defs->Add("B", ftBoolean);
        Defs->Add("D", ftDate);
        Defs->Add("T", ftTime);
        Defs->Add("DT", ftDateTime);
        Defs->Add("A", ftAutoInc);
        Defs->Add("M", ftMemo);
        Defs->Add("G", ftGraphic);
        Defs->Add("BL", ftBlob);
        Table->CreateTable();
        Table->Open();
        Table->Append();
    }
    void TearDown() override { Table->Free(); }
    TField* F(const char* Name) { return Table->FieldByName(Name); }

    TTable* Table = nullptr;
};

} // namespace

TEST(FieldTypes, OrdinalsAndNames) {
    // The numbers are written out because inserting or reordering an enumerator shifts the ones
    // after it, which a comparison by name would not show.
    EXPECT_EQ(int(ftUnknown), 0);
    EXPECT_EQ(int(ftString), 1);
    EXPECT_EQ(int(ftAutoInc), 14);
    EXPECT_EQ(int(ftTypedBinary), 21);
    EXPECT_EQ(int(ftCursor), 22);
    EXPECT_EQ(GetEnumName(ftString), "ftString");
    // substr(2) drops the "ft" prefix, so "ftInteger" gives "Integer".
    EXPECT_EQ(GetEnumName(ftInteger).substr(2), "Integer");
    EXPECT_EQ(GetEnumName(ftParadoxOle), "ftParadoxOle");
    EXPECT_EQ(GetEnumValue<TFieldType>("ftMemo"), int(ftMemo));
    EXPECT_EQ(int(ttDefault), 0);
    EXPECT_EQ(int(ttASCII), 3);
}

TEST_F(Fields, EachTypeHasItsClass) {
    struct {
        const char* Name;
        TFieldType Type;
        TClass Class;
    } const Cases[] = {
        {"S", ftString, TStringField::StaticClass()},      {"SI", ftSmallint, TSmallintField::StaticClass()},
        {"I", ftInteger, TIntegerField::StaticClass()},    {"F", ftFloat, TFloatField::StaticClass()},
        {"C", ftCurrency, TCurrencyField::StaticClass()},  {"B", ftBoolean, TBooleanField::StaticClass()},
        {"D", ftDate, TDateField::StaticClass()},          {"T", ftTime, TTimeField::StaticClass()},
        {"DT", ftDateTime, TDateTimeField::StaticClass()}, {"A", ftAutoInc, TAutoIncField::StaticClass()},
        {"M", ftMemo, TMemoField::StaticClass()},          {"G", ftGraphic, TGraphicField::StaticClass()},
        {"BL", ftBlob, TBlobField::StaticClass()},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // The data type, the exact class and the blob flag are checked separately, since a field
        // could report the right type and still be made from the wrong class.
        EXPECT_EQ(F(Case.Name)->DataType(), Case.Type);
        EXPECT_EQ(F(Case.Name)->ClassType(), Case.Class);
        EXPECT_EQ(F(Case.Name)->IsBlob(), IsBlobType(Case.Type));
    }
    // The loop has compared exact classes; these two ask about ancestry. Code that handles any
    // TBlobField must also accept memo and graphic fields.
    EXPECT_TRUE(Is<TBlobField>(F("M")));
    EXPECT_TRUE(Is<TBlobField>(F("G")));
    // The fixture's table has no column of these two types, so the mapping from type to class is
    // asked directly.
    EXPECT_EQ(FieldClassOf(ftVarBytes), TVarBytesField::StaticClass());
    EXPECT_EQ(FieldClassOf(ftBCD), TBCDField::StaticClass());
    // FieldNo counts from 1 and Index from 0: S, the first column, has number 1, while I, the
    // third, has index 2.
    EXPECT_EQ(F("S")->FieldNo(), 1);
    EXPECT_EQ(F("I")->Index(), 2);
    // S is declared with size 10, and its data takes one byte more.
    EXPECT_EQ(F("S")->DataSize(), 11);
    EXPECT_FALSE(F("A")->CanModify());
    EXPECT_TRUE(F("S")->CanModify());
}

TEST_F(Fields, TextConvertsToEveryKindAndBack) {
    struct {
        const char* Field;
        const char* Text;
        const char* Back;
    } const Cases[] = {
        {"S", "hello", "hello"},       {"SI", "-12", "-12"},  {"I", " 42 ", "42"},
        {"F", "2.5", "2.5"},           {"B", "true", "True"}, {"B", "F", "False"},
        {"D", "3/7/2024", "3/7/2024"}, {"S", "", ""},         {"I", "", ""},
    };
    // The cases share one record, so a later row overwrites an earlier one: S holds "hello" and
    // ends up empty. The text read back is the field's own form, not an echo: " 42 " loses its
    // spaces, and "F" is accepted for false but returns as "False".
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Field) + " <- " + Case.Text);
        F(Case.Field)->SetText(Case.Text);
        EXPECT_EQ(F(Case.Field)->Text(), Case.Back);
    }
    // From here a value goes in as one kind and comes out as another, for instance the text "7"
    // read as the number 7.0.
    F("I")->SetAsString("7");
    EXPECT_EQ(F("I")->AsFloat(), 7.0);
    F("F")->SetAsInteger(3);
    EXPECT_EQ(F("F")->AsString(), "3");
    F("S")->SetAsString("12");
    EXPECT_EQ(F("S")->AsInteger(), 12);
    F("T")->SetAsString("13:45:10");
    EXPECT_EQ(F("T")->AsDateTime(), EncodeTime(13, 45, 10, 0));
    // A date-time counts days, with the time of day as the fraction, so adding a date and a time
    // gives the full moment. In the format below, "nn" stands for minutes because "mm" is the
    // month.
    F("DT")->SetAsDateTime(EncodeDate(2001, 2, 3) + EncodeTime(4, 5, 6, 0));
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", F("DT")->AsDateTime()), "2001-02-03 04:05:06");
}

TEST_F(Fields, MoneyShowsInTheLocaleCurrencyFormatAndEditsPlain) {
    // A copy, not a reference: the loop changes the shared settings in place, and the checks after
    // it expect the original format back.
    const TFormatSettings saved = FormatSettings();
    struct {
        const char* CurrencyString;
        // The codes place the symbol and the sign. Format 0 gives "$24.95" and 3 gives "1.234,50
        // DM"; for negatives, 0 gives "($24.95)", 1 gives "-$1,234.50" and 8 gives "-0,50 DM".
        Byte CurrencyFormat, NegCurrFormat;
        Char ThousandSeparator, DecimalSeparator;
        double Value;
        const char* Display;
        const char* Edit;
    } const Cases[] = {
        {"$", 0, 0, ',', '.', 24.95, "$24.95", "24.95"},
        {"$", 0, 0, ',', '.', -24.95, "($24.95)", "-24.95"},
        {"$", 0, 1, ',', '.', -1234.5, "-$1,234.50", "-1234.50"},
        {"DM", 3, 8, '.', ',', 1234.5, "1.234,50 DM", "1234,50"},
        {"DM", 3, 8, '.', ',', -0.5, "-0,50 DM", "-0,50"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Display);
        FormatSettings().CurrencyString = Case.CurrencyString;
        FormatSettings().CurrencyFormat = Case.CurrencyFormat;
        FormatSettings().NegCurrFormat = Case.NegCurrFormat;
        FormatSettings().ThousandSeparator = Case.ThousandSeparator;
        FormatSettings().DecimalSeparator = Case.DecimalSeparator;
        F("C")->SetAsFloat(Case.Value);
        EXPECT_EQ(F("C")->DisplayText(), Case.Display);
        // Edit text drops the symbol and the thousand separators but keeps two decimals and the
        // locale's decimal separator, so -1234.5 shows as "-$1,234.50" and edits as "-1234.50".
        EXPECT_EQ(F("C")->Text(), Case.Edit);
    }
    FormatSettings() = saved;
    // The cast relies on column F being a TFloatField, which EachTypeHasItsClass checks.
    auto* Float = static_cast<TFloatField*>(F("F"));
    Float->SetAsFloat(2.5);
    EXPECT_EQ(Float->DisplayText(), "2.5");
    Float->SetCurrency(true); // a float field shown as money
    EXPECT_EQ(Float->DisplayText(), "$2.50");
    // A null amount shows as nothing, not as "$0.00".
    F("C")->Clear();
    EXPECT_EQ(F("C")->DisplayText(), "");
}

TEST_F(Fields, BadTextRaisesAConversionError) {
    struct {
        const char* Field;
        const char* Text;
    } const Cases[] = {{"I", "abc"},   {"SI", "1.5"},       {"F", "x1"},
                       {"B", "maybe"}, {"D", "31/31/2024"}, {"T", "25:99"}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Field) + " <- " + Case.Text);
        EXPECT_THROW(F(Case.Field)->SetText(Case.Text), EConvertError);
    }
    // Any text may be stored in a string field; the error comes when it is read as a number.
    F("S")->SetAsString("abc");
    EXPECT_THROW(F("S")->AsInteger(), EConvertError);
    // 40000 is a proper number but exceeds 32767, the largest 16-bit signed value, so this is a
    // database error and not a conversion error.
    EXPECT_THROW(F("SI")->SetAsInteger(40000), EDatabaseError);
    EXPECT_THROW(F("D")->AsBoolean(), EDatabaseError);
}

TEST_F(Fields, NullsReadAsEmptyValues) {
    // A null boolean reads as false and a null integer as 0, so the value alone cannot tell null
    // from a stored zero; IsNull can.
    EXPECT_TRUE(F("B")->IsNull());
    EXPECT_FALSE(F("B")->AsBoolean());
    EXPECT_EQ(F("D")->AsDateTime(), 0);
    EXPECT_EQ(F("I")->AsInteger(), 0);
    EXPECT_EQ(F("S")->AsString(), "");
    F("I")->SetAsInteger(5);
    EXPECT_FALSE(F("I")->IsNull());
    F("I")->Clear();
    EXPECT_TRUE(F("I")->IsNull());
}

TEST_F(Fields, CharacterTestFollowsTheKind) {
    EXPECT_TRUE(F("I")->IsValidChar('7'));
    EXPECT_FALSE(F("I")->IsValidChar('a'));
    EXPECT_TRUE(F("F")->IsValidChar('.'));
    EXPECT_TRUE(F("S")->IsValidChar('a'));
    // Even a string field, which takes letters, refuses a control character.
    EXPECT_FALSE(F("S")->IsValidChar('\x01'));
}

TEST_F(Fields, DisplayPropertiesAndTextEvents) {
    TField* Name = F("S");
    EXPECT_EQ(Name->DisplayLabel(), "S");
    Name->SetDisplayLabel("Surname");
    EXPECT_EQ(Name->DisplayName(), "Surname");
    EXPECT_EQ(Name->DisplayWidth(), 10);
    // The handler is called for both kinds of text, and the flag tells them apart. Text arrives
    // holding the value: "x" becomes "<x>" for display and stays "x" for editing.
    Name->OnGetText = [](TField*, String& Text, bool DisplayText) {
        if (DisplayText) Text = "<" + Text + ">";
    };
    Name->SetAsString("x");
    EXPECT_EQ(Name->DisplayText(), "<x>");
    EXPECT_EQ(Name->Text(), "x");
    // With this handler set, storing the text is its job. It calls SetAsString because SetText
    // would lead back into the handler.
    Name->OnSetText = [](TField* Sender, const String& Text) { Sender->SetAsString(UpperCase(Text)); };
    Name->SetText("abc");
    EXPECT_EQ(Name->AsString(), "ABC");
}
