/*
 * Checks property lookup, list order, conversion to and from text, enumeration tables and the
 * rules for what is written, using the fixture classes and two local ones. The text tests are
 * parameterised: PropertyText builds a form with two gadgets for each case, and PropertyBadText
 * reuses that setup for text that must be refused. Tests that need colour names call
 * RegisterFixtureClasses first, because the name map is filled there.
 */
#include "tests/framework/core/model_fixture.h"

#include "framework/core/class_impl.h"
#include "framework/core/writer.h"

#include <gtest/gtest.h>

namespace {

using namespace fixture;

// Re-publishes Count with another default and adds a stored function and a read-only property.
class TBigGadget : public TGadget {
    FW_CLASS(TBigGadget, TGadget)
public:
    // Sets the same 10 that Published declares as default, so an untouched gadget does not write
    // Count.
    explicit TBigGadget(fw::TComponent* AOwner) : TGadget(AOwner) { Count = 10; }
    int Limit = 0;
    bool KeepLimit = false;
    // Computed from Count and published without a setter, which makes it read-only and keeps it
    // out of the written text.
    int Total() const { return Count * 2; }
    // Asked through StoredIf: a Limit of 3 stays unwritten until KeepLimit is set.
    bool LimitStored() const { return KeepLimit; }
    static void Published(fw::TPublisher<TBigGadget>& P) {
        P.Int("Count", &TBigGadget::Count, &TBigGadget::Count, 10);
        P.Int("Limit", &TBigGadget::Limit, &TBigGadget::Limit, 0).StoredIf(&TBigGadget::LimitStored);
        P.Int("Total", &TBigGadget::Total, nullptr, 0);
    }

protected:
    ~TBigGadget() override = default;
};
FW_IMPLEMENT_CLASS(TBigGadget)

// Published declared in the private part FW_CLASS leaves open still counts.
class TQuiet : public fw::TPersistent {
    FW_CLASS(TQuiet, fw::TPersistent)
    static void Published(fw::TPublisher<TQuiet>& P) { P.Int("Level", &TQuiet::Level, &TQuiet::Level, 0); }

public:
    int Level = 0;
};
FW_IMPLEMENT_CLASS(TQuiet)

std::vector<std::string> Names(const std::vector<const fw::TPropInfo*>& List) {
    std::vector<std::string> names;
    for (const fw::TPropInfo* p : List) names.push_back(p->Name());
    return names;
}

TEST(Properties, LookupIgnoresCaseAndReachesAncestors) {
    const fw::TClass gadget = TGadget::StaticClass();
    ASSERT_NE(fw::GetPropInfo(gadget, "caption"), nullptr);
    EXPECT_EQ(fw::GetPropInfo(gadget, "caption")->Name(), "Caption");
    // TGadget does not publish Tag itself, so this lookup has to reach an ancestor. TLook descends
    // from TPersistent without passing through TComponent, and has no Tag.
    EXPECT_EQ(fw::GetPropInfo(gadget, "TAG")->Kind(), fw::tkInteger);
    EXPECT_EQ(fw::GetPropInfo(gadget, "Look")->PropClass(), TLook::StaticClass());
    EXPECT_EQ(fw::GetPropInfo(gadget, "Buddy")->PropClass(), TGadget::StaticClass());
    EXPECT_EQ(fw::GetPropInfo(gadget, "Colour"), nullptr);
    EXPECT_EQ(fw::GetPropInfo(TLook::StaticClass(), "Tag"), nullptr);
    EXPECT_NE(fw::GetPropInfo(TQuiet::StaticClass(), "Level"), nullptr);
    TLook look;
    // An unknown name gives null from GetPropInfo but an exception from GetPropText.
    EXPECT_THROW(fw::GetPropText(&look, "Colour"), fw::EPropertyError);
    EXPECT_EQ(fw::GetPropText(&look, "name"), "Arial");
}

TEST(Properties, ListIsInDeclarationOrderAncestorsFirst) {
    EXPECT_EQ(
        Names(fw::GetPropList(TGadget::StaticClass())),
        (std::vector<std::string>{"Name",     "Tag",      "Count",  "Big",   "Ratio",  "Active", "Separator",
                                  "Caption",  "Shade",    "Shades", "Color", "Sticky", "About",  "ShowFirst",
                                  "ShowLast", "DarkHint", "Look",   "Bands", "Buddy",  "OnPing"}));
    // The 20 entries of TGadget plus Limit and Total make 22. The re-published Count adds no
    // entry: it takes over its old place at index 2 with the new default, so Limit follows at
    // index 20.
    const auto big = fw::GetPropList(TBigGadget::StaticClass());
    ASSERT_EQ(big.size(), 22u);
    EXPECT_EQ(big[2], fw::GetPropInfo(TBigGadget::StaticClass(), "Count"));
    EXPECT_EQ(std::get<fw::Int64>(big[2]->Default()), 10);
    EXPECT_EQ(big[20]->Name(), "Limit");
}

struct TTextCase {
    const char* Property;
    const char* Text;
};

// GoogleTest finds this overload by the argument's type and uses it to show the parameter, which
// would otherwise appear as raw bytes.
void PrintTo(const TTextCase& Case, std::ostream* Out) {
    *Out << Case.Property << " = " << Case.Text;
}

class PropertyText : public testing::TestWithParam<TTextCase> {
protected:
    // Both gadgets belong to the same form, so "Other" can be found as a Buddy value and the
    // form's GadgetPing as an OnPing value.
    void SetUp() override {
        RegisterFixtureClasses();
        FForm = new TGadgetForm(nullptr);
        FGadget = new TGadget(FForm);
        FGadget->SetName("Gadget");
        (new TGadget(FForm))->SetName("Other");
    }
    // The form owns both gadgets, so they go with it and need no Free of their own.
    void TearDown() override { FForm->Free(); }
    TGadgetForm* FForm = nullptr;
    TGadget* FGadget = nullptr;
};

// Works only for text in the form the getter itself produces. For example, clRed comes back as a
// name because it is registered, while 12345 has no name and stays a number.
TEST_P(PropertyText, ReadsBackWhatWasSet) {
    fw::SetPropText(FGadget, GetParam().Property, GetParam().Text);
    EXPECT_EQ(fw::GetPropText(FGadget, GetParam().Property), GetParam().Text);
}

// Empty text for Buddy and OnPing stands for no link and no handler.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyText,
    testing::Values(TTextCase{"Count", "-7"}, TTextCase{"Big", "123456789012"}, TTextCase{"Ratio", "0.25"},
                    TTextCase{"Active", "False"}, TTextCase{"Separator", "|"}, TTextCase{"Caption", "it's"},
                    TTextCase{"Shade", "shMedium"}, TTextCase{"Shades", "[shLight,shDark]"},
                    TTextCase{"Shades", "[]"}, TTextCase{"Color", "clRed"}, TTextCase{"Color", "12345"},
                    TTextCase{"ShowLast", "True"}, TTextCase{"Buddy", "Other"}, TTextCase{"Buddy", ""},
                    TTextCase{"OnPing", "GadgetPing"}, TTextCase{"OnPing", ""}));

// A class of its own gives the refused texts a separate suite, so these cases do not also run
// through ReadsBackWhatWasSet.
class PropertyBadText : public PropertyText {};

TEST_P(PropertyBadText, IsRefused) {
    // Taken before the attempt, to show that refused text leaves the old value in place.
    const std::string before = fw::GetPropText(FGadget, GetParam().Property);
    EXPECT_THROW(fw::SetPropText(FGadget, GetParam().Property, GetParam().Text), fw::EPropertyError);
    EXPECT_EQ(fw::GetPropText(FGadget, GetParam().Property), before);
}

// Covers trailing characters, empty numbers, unknown names, a set without brackets, two characters
// for a Char, a handler with the wrong parameters and text for an object property.
INSTANTIATE_TEST_SUITE_P(Cases, PropertyBadText,
                         testing::Values(TTextCase{"Count", "12x"}, TTextCase{"Count", ""},
                                         TTextCase{"Shade", "shNone"}, TTextCase{"Active", "maybe"},
                                         TTextCase{"Separator", "ab"}, TTextCase{"Shades", "[shOdd]"},
                                         TTextCase{"Shades", "shLight"}, TTextCase{"Buddy", "Nobody"},
                                         TTextCase{"OnPing", "WrongSignature"},
                                         TTextCase{"Look", "(TLook)"}));

TEST(Properties, EnumerationNamesAndValues) {
    EXPECT_EQ(fw::GetEnumName(shDark), "shDark");
    // The last ordinal is 2, so 7 has no name and yields "?". In the other direction an unknown
    // name yields -1, and case is ignored.
    EXPECT_EQ(fw::GetEnumName(static_cast<TShade>(7)), "?");
    EXPECT_EQ(fw::GetEnumValue<TShade>("SHMEDIUM"), 1);
    EXPECT_EQ(fw::GetEnumValue<TShade>("shPurple"), -1);
    EXPECT_EQ(EnumInfo(TShade{}).TypeName(), "TShade");
}

// Comments between the members and a missing trailing comma leave the table in step with the ordinals.
FW_ENUM(TPitch, fw::Byte,
        {ptLow /* first */, ptMid, // second
         ptHigh})

TEST(Properties, EnumerationTableFollowsTheDeclaration) {
    const fw::TEnumInfo& info = EnumInfo(TPitch{});
    ASSERT_EQ(info.Count(), 3);
    EXPECT_EQ(info.Name(ptLow), "ptLow");
    EXPECT_EQ(info.Name(ptMid), "ptMid");
    EXPECT_EQ(info.Value("ptHigh"), ptHigh);
}

TEST(Properties, IntegerIdentifiersComeFromTheRegisteredMap) {
    RegisterFixtureClasses();
    std::string ident;
    fw::Int64 value = 0;
    EXPECT_TRUE(fw::IntToIdent("TColor", clBtnFace, ident));
    EXPECT_EQ(ident, "clBtnFace");
    EXPECT_TRUE(fw::IdentToInt("TColor", "CLRED", value));
    EXPECT_EQ(value, clRed);
    // Neither a number without a name nor an unknown type name raises; both just return false, so
    // callers must test the result before using the output.
    EXPECT_FALSE(fw::IntToIdent("TColor", 0x123456, ident));
    EXPECT_FALSE(fw::IdentToInt("TNoSuchType", "clRed", value));
}

TEST(Properties, StoredRulesDecideWhatIsWritten) {
    RegisterFixtureClasses();
    auto* form = new TGadgetForm(nullptr);
    // Frees the form, and the gadget it owns, even if an exception leaves the test early.
    TFreeOnExit guard{form};
    auto* g = new TBigGadget(form);
    g->SetName("G");
    const fw::TClass c = TBigGadget::StaticClass();
    EXPECT_FALSE(fw::GetPropInfo(c, "About")->ShouldWrite(g));    // never stored
    EXPECT_TRUE(fw::GetPropInfo(c, "Separator")->ShouldWrite(g)); // always, though equal to default
    EXPECT_FALSE(fw::GetPropInfo(c, "Count")->ShouldWrite(g));    // equal to the re-published default
    g->Limit = 3;
    // Limit is 3 and differs from its default 0, yet the stored function still says no.
    EXPECT_FALSE(fw::GetPropInfo(c, "Limit")->ShouldWrite(g));
    g->KeepLimit = true;
    EXPECT_TRUE(fw::GetPropInfo(c, "Limit")->ShouldWrite(g));
    EXPECT_TRUE(fw::GetPropInfo(c, "Total")->ReadOnly());
    g->OnPing = [](fw::TObject*) {};
    EXPECT_FALSE(fw::GetPropInfo(c, "OnPing")->ShouldWrite(g)); // assigned in code: no handler name
    // The searches below cover the text of the whole form, so the answers given property by
    // property are confirmed in real output. The short name G keeps the gadget's own name from
    // matching a searched word.
    const std::string text = fw::WriteComponentToText(form);
    EXPECT_NE(text.find("Limit = 3"), std::string::npos);
    EXPECT_EQ(text.find("Total"), std::string::npos);
    EXPECT_EQ(text.find("OnPing"), std::string::npos);
    EXPECT_EQ(text.find("Count"), std::string::npos);
}

} // namespace
