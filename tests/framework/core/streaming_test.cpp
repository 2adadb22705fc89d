/*
 * Checks that a component tree written as text reads back as an equal tree, and how the reader
 * treats references, events and bad input. BuildForm makes a tree in code, the writer turns it
 * into text, and ReadForm builds a new tree from text or fills an existing root. References within
 * a tree are set before Loaded runs; those into another root wait until that root has been read
 * and added with AddGlobalRoot. Two parameterised suites at the end list texts that must fail,
 * with the message or position expected.
 */
#include "tests/framework/core/model_fixture.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/core/global_roots.h"
#include "framework/core/reader.h"
#include "framework/core/streams.h"
#include "framework/core/writer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace fixture;

// Registers the fixture classes first because the reader finds classes by the names in the text.
// With no Root the reader creates the form, and the caller has to free it. The cast is unchecked,
// so the outermost object in the text has to be a TGadgetForm.
TGadgetForm* ReadForm(const std::string& Text, fw::TComponent* Root = nullptr) {
    RegisterFixtureClasses();
    return static_cast<TGadgetForm*>(fw::ReadComponentFromText(Text, Root));
}

// Looks among the components Root owns, so a gadget nested in another is found too. An unknown
// name gives null, and the cast is unchecked.
TGadget* Gadget(fw::TComponent* Root, const char* Name) {
    return static_cast<TGadget*>(Root->FindComponent(Name));
}

// A tree that uses every kind of value: nested gadgets, a sub-object, a collection whose item
// refers forward, forward and backward references, an event, a value list and binary data.
TGadgetForm* BuildForm() {
    auto* form = new TGadgetForm(nullptr);
    form->SetName("Form1");
    auto* g1 = new TGadget(form);
    g1->SetName("Gadget1");
    auto* g2 = new TGadget(form);
    g2->SetName("Gadget2");
    auto* g3 = new TGadget(form);
    g3->SetName("Gadget3");
    // The form still owns Gadget2 and only the parent changes. The writer therefore nests it
    // inside Gadget1, while FindComponent on the form still finds it.
    g2->SetParentGadget(g1);

    g1->Count = -5;
    g1->Big = fw::Int64(1) << 40;
    g1->Ratio = 2.5;
    g1->Active = false;
    g1->Caption = std::string("It's #1\r\n\xe9") + std::string(70, 'x');
    g1->Shade = shDark;
    g1->Shades = TShades{shMedium, shDark};
    g1->Color = clRed;
    g1->SetFlag(0, false);
    g1->SetFlag(1, true);
    g1->SetHint(shDark, "dark");
    g1->Look()->SetFontName("Courier New");
    g1->Look()->Style = TShades{shDark};
    auto* band = static_cast<TBand*>(g1->Bands()->Add());
    band->Caption = "First";
    band->Link = g3;
    static_cast<TBand*>(g1->Bands()->Add())->Width = 10;
    // Gadget3 comes after Gadget1 in the text, so this reference, like the band's Link above, has
    // to wait until the reader has met its target.
    g1->SetBuddy(g3);
    fw::SetPropText(g1, "OnPing", "GadgetPing");
    g1->Points = {{"a", 1, true}, {"b", -2, false}};
    // The length is given because the data starts with a zero byte, which would end a plain C
    // string at once.
    g1->Blob = std::string("\x00\x01\xff", 3);

    g2->SetBuddy(g1);
    g2->Color = 0x123456;
    g3->Separator = '|';
    return form;
}

// Comparing the two texts would miss a value the writer leaves out, since it would be absent from
// both. The fields of the copy are therefore checked as well.
TEST(Streaming, RoundTripGivesAnEqualTree) {
    RegisterFixtureClasses();
    TFreeOnExit original{BuildForm()};
    const std::string text = fw::WriteComponentToText(original.Component);

    TFreeOnExit copy{ReadForm(text)};
    EXPECT_EQ(fw::WriteComponentToText(copy.Component), text);

    auto* form = static_cast<TGadgetForm*>(copy.Component);
    TGadget* g1 = Gadget(form, "Gadget1");
    TGadget* g2 = Gadget(form, "Gadget2");
    TGadget* g3 = Gadget(form, "Gadget3");
    ASSERT_TRUE(g1 && g2 && g3);
    EXPECT_EQ(form->Gadget1, g1);
    EXPECT_EQ(g1->Count, -5);
    EXPECT_EQ(g1->Big, fw::Int64(1) << 40);
    EXPECT_EQ(g1->Ratio, 2.5);
    EXPECT_FALSE(g1->Active);
    EXPECT_EQ(g1->Caption, static_cast<TGadget*>(original.Component->FindComponent("Gadget1"))->Caption);
    EXPECT_EQ(g1->Shades, (TShades{shMedium, shDark}));
    EXPECT_EQ(g1->Color, clRed);
    EXPECT_FALSE(g1->GetFlag(0));
    EXPECT_TRUE(g1->GetFlag(1));
    EXPECT_EQ(g1->GetHint(shDark), "dark");
    EXPECT_EQ(g1->GetHint(shLight), "");
    EXPECT_EQ(g1->Look()->FontName(), "Courier New");
    ASSERT_EQ(g1->Bands()->Count(), 2);
    EXPECT_EQ(static_cast<TBand*>(g1->Bands()->Items(0))->Link, g3);
    EXPECT_EQ(static_cast<TBand*>(g1->Bands()->Items(1))->Width, 10);
    EXPECT_EQ(g1->Buddy(), g3);
    EXPECT_EQ(g2->Buddy(), g1);
    EXPECT_EQ(g2->ParentGadget(), g1);
    EXPECT_EQ(g3->Separator, '|');
    EXPECT_EQ(g1->Points, (std::vector<TPoint>{{"a", 1, true}, {"b", -2, false}}));
    EXPECT_EQ(g1->Blob, std::string("\x00\x01\xff", 3));
    // Calling the event shows that the name was bound to a handler of the new form, which records
    // the sender's name in Pings.
    ASSERT_TRUE(g1->OnPing);
    g1->OnPing(g1);
    EXPECT_EQ(form->Pings, std::vector<std::string>{"Gadget1"});
}

TEST(Streaming, StreamsCarryTheSameText) {
    RegisterFixtureClasses();
    TFreeOnExit original{BuildForm()};
    fw::TMemoryStream stream;
    // The extra byte puts the object at offset 1, which shows that writing and reading both start
    // at the current position rather than at 0.
    stream.WriteBuffer("#", 1);
    fw::WriteComponentToStream(original.Component, &stream);
    stream.SetPosition(1);
    TFreeOnExit copy{fw::ReadComponentFromStream(&stream, nullptr)};
    EXPECT_EQ(fw::WriteComponentToText(copy.Component), fw::WriteComponentToText(original.Component));
}

TEST(Streaming, WriterHonoursDefaultsStoredRulesAndNesting) {
    RegisterFixtureClasses();
    TFreeOnExit form{BuildForm()};
    const std::string text = fw::WriteComponentToText(form.Component);
    // The caption is split after 64 characters of its value: 7 in the first quotes, 3 character
    // codes and 54 of the x's, which leaves 16 of the 70 for the next line. Separator and Sticky
    // appear although Gadget2 never changed them from their constructor values. ShowFirst and
    // ShowLast are flags 0 and 1, and DarkHint is the hint for shDark.
    const std::string expectedStart = "object Form1: TGadgetForm\n"
                                      "  object Gadget1: TGadget\n"
                                      "    Count = -5\n"
                                      "    Big = 1099511627776\n"
                                      "    Ratio = 2.5\n"
                                      "    Active = False\n"
                                      "    Separator = '/'\n"
                                      "    Caption = 'It''s #1'#13#10#233'" +
                                      std::string(54, 'x') +
                                      "' +\n"
                                      "      '" +
                                      std::string(16, 'x') +
                                      "'\n"
                                      "    Shade = shDark\n"
                                      "    Shades = [shMedium, shDark]\n"
                                      "    Color = clRed\n"
                                      "    Sticky = False\n"
                                      "    ShowFirst = False\n"
                                      "    ShowLast = True\n"
                                      "    DarkHint = 'dark'\n"
                                      "    Look.Name = 'Courier New'\n"
                                      "    Look.Style = [shDark]\n"
                                      "    Bands = <\n"
                                      "      item\n"
                                      "        Caption = 'First'\n"
                                      "        Link = Gadget3\n"
                                      "      end\n"
                                      "      item\n"
                                      "        Width = 10\n"
                                      "      end>\n"
                                      "    Buddy = Gadget3\n"
                                      "    OnPing = GadgetPing\n"
                                      "    Points = (\n"
                                      "      'a'\n"
                                      "      1\n"
                                      "      True\n"
                                      "      'b'\n"
                                      "      -2\n"
                                      "      False)\n"
                                      "    Blob = {\n"
                                      "      0001FF}\n"
                                      "    object Gadget2: TGadget\n"
                                      "      Separator = '/'\n"
                                      "      Color = 1193046\n"
                                      "      Sticky = False\n"
                                      "      Bands = <>\n"
                                      "      Buddy = Gadget1\n"
                                      "    end\n"
                                      "  end\n";
    // Gadget3 and the end of the form follow, so just the beginning of the text is compared.
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    EXPECT_EQ(text.find("About"), std::string::npos);
}

TEST(Streaming, DeclaredDefaultIsNotWrittenAndRereadsAsTheConstructorValue) {
    RegisterFixtureClasses();
    TFreeOnExit form{new TGadgetForm(nullptr)};
    auto* g = new TGadget(form.Component);
    g->SetName("G");
    g->Sticky = true; // equals the declared default
    const std::string text = fw::WriteComponentToText(form.Component);
    EXPECT_EQ(text.find("Sticky"), std::string::npos);
    TFreeOnExit copy{ReadForm(text)};
    // The reader does not apply declared defaults. The true that was left out comes back as the
    // constructor's false, so a value is lost when the declared default differs from what the
    // constructor sets.
    EXPECT_FALSE(Gadget(copy.Component, "G")->Sticky);
}

TEST(Streaming, AbsentPropertiesKeepTheirConstructorValues) {
    TFreeOnExit form{ReadForm("object F: TGadgetForm\n  object G: TGadget\n    Caption = 'x'\n  end\nend\n")};
    TGadget* g = Gadget(form.Component, "G");
    EXPECT_EQ(g->Count, 0);
    EXPECT_TRUE(g->Active);
    EXPECT_EQ(g->Separator, '/');
    EXPECT_EQ(g->Color, clBtnFace);
    EXPECT_EQ(g->About, "Gadget 1.0");
}

TEST(Streaming, LoadedRunsOnceAfterTheFixupsRootFirst) {
    std::vector<std::string> order;
    // Names are added through this static pointer as components are loaded. It points at a local
    // vector, so it is reset once reading is done.
    TGadget::LoadedOrder = &order;
    // A refers forward to B and B back to A, so at least one reference cannot be set while its own
    // component is being read.
    TFreeOnExit form{ReadForm("object F: TGadgetForm\n"
                              "  object A: TGadget\n    Caption = 'a'\n    Buddy = B\n  end\n"
                              "  object B: TGadget\n    Buddy = A\n  end\n"
                              "end\n")};
    TGadget::LoadedOrder = nullptr;
    EXPECT_EQ(order, (std::vector<std::string>{"F", "A", "B"}));
    TGadget* a = Gadget(form.Component, "A");
    EXPECT_TRUE(a->BuddySetAtLoaded);
    EXPECT_TRUE(Gadget(form.Component, "B")->BuddySetAtLoaded);
    EXPECT_EQ(a->LoadedCalls, 1);
    EXPECT_TRUE(a->LoadingInSetter);
    EXPECT_FALSE(a->ComponentState().Contains(fw::csLoading));
    EXPECT_FALSE(form.Component->ComponentState().Contains(fw::csLoading));
}

// Frees the sibling named Victim when it is loaded, as a component that replaces another does.
class TReaper : public fw::TComponent {
    FW_CLASS(TReaper, fw::TComponent)
public:
    using fw::TComponent::TComponent;
    std::string Victim;
    static void Published(fw::TPublisher<TReaper>& P) {
        P.String("Victim", &TReaper::Victim, &TReaper::Victim, "");
    }

protected:
    // Runs while the reader may still have later siblings to load, so the freed component can be
    // one that is waiting for its turn. A name that matches nothing is ignored.
    void Loaded() override {
        inherited::Loaded();
        if (fw::TComponent* victim = Owner()->FindComponent(Victim)) victim->Free();
    }
};

FW_IMPLEMENT_CLASS(TReaper)

TEST(Streaming, AComponentFreedByAnotherOnesLoadedIsNotLoaded) {
    // ReadForm registers just the fixture classes, so TReaper has to be made known before the text
    // is read.
    fw::RegisterClass(TReaper::StaticClass());
    std::vector<std::string> order;
    TGadget::LoadedOrder = &order;
    TFreeOnExit form{ReadForm("object F: TGadgetForm\n"
                              "  object R: TReaper\n    Victim = 'B'\n  end\n"
                              "  object B: TGadget\n  end\n"
                              "  object C: TGadget\n  end\n"
                              "end\n")};
    TGadget::LoadedOrder = nullptr;
    // R is loaded first and frees B before B's turn. C must still be loaded, and R is absent
    // because TReaper adds nothing to the list.
    EXPECT_EQ(order, (std::vector<std::string>{"F", "C"}));
    EXPECT_EQ(form.Component->FindComponent("B"), nullptr);
}

TEST(Streaming, ReadingIntoAnExistingRootBindsFieldsAndEvents) {
    auto* form = new TGadgetForm(nullptr);
    TFreeOnExit guard{form};
    // The form takes its name from the text. The handler name matches in spite of its case, and
    // EventHandlerName then gives it as GadgetPing.
    ReadForm("object MyForm: TGadgetForm\n  object Gadget1: TGadget\n    OnPing = gadgetping\n  end\nend\n",
             form);
    EXPECT_EQ(form->Name(), "MyForm");
    // Reading sets the form's Gadget1 field because a component of that name was created. Freeing
    // the gadget below sets the field back to null.
    ASSERT_NE(form->Gadget1, nullptr);
    EXPECT_EQ(form->Gadget1->Owner(), form);
    EXPECT_EQ(form->Gadget1->EventHandlerName("OnPing"), "GadgetPing");
    form->Gadget1->OnPing(form->Gadget1);
    EXPECT_EQ(form->Pings.size(), 1u);
    form->Gadget1->Free();
    EXPECT_EQ(form->Gadget1, nullptr);
}

TEST(Streaming, ReferencesToOtherRootsWaitForThatRoot) {
    TFreeOnExit a{
        ReadForm("object FormA: TGadgetForm\n  object G: TGadget\n    Buddy = FormB.Target\n  end\nend\n")};
    TGadget* g = Gadget(a.Component, "G");
    // FormB does not exist yet, which is no error: the reference stays pending and Buddy is null
    // until FormB has been read and added as a global root.
    EXPECT_EQ(g->Buddy(), nullptr);

    auto* b = new TGadgetForm(nullptr);
    TFreeOnExit guardB{b};
    ReadForm("object FormB: TGadgetForm\n  object Target: TGadget\n  end\nend\n", b);
    fw::AddGlobalRoot(b);
    EXPECT_EQ(g->Buddy(), b->FindComponent("Target"));
    EXPECT_NE(fw::WriteComponentToText(a.Component).find("Buddy = FormB.Target"), std::string::npos);

    // The guard is emptied first because b is freed by hand; otherwise it would be freed twice.
    guardB.Component = nullptr;
    b->Free();
    EXPECT_EQ(g->Buddy(), nullptr);
}

TEST(Streaming, PendingReferencesGoWithTheirComponent) {
    {
        // The guard frees FormC at the end of this block while its reference to FormD.Target is
        // still pending.
        TFreeOnExit a{ReadForm(
            "object FormC: TGadgetForm\n  object G: TGadget\n    Buddy = FormD.Target\n  end\nend\n")};
    }
    auto* d = new TGadgetForm(nullptr);
    TFreeOnExit guard{d};
    ReadForm("object FormD: TGadgetForm\n  object Target: TGadget\n  end\nend\n", d);
    fw::AddGlobalRoot(d); // would write into the freed gadget if its reference were still pending
}

TEST(Streaming, ReferencesOfFreedCollectionItemsAreDropped) {
    // Found by the fuzzer: the second Bands frees the items whose Link was still to be set.
    TFreeOnExit form{ReadForm("object F: TGadgetForm\n  object G: TGadget\n"
                              "    Bands = <item Link = G end>\n    Bands = <item end>\n"
                              "    Look.Name = 'x'\n  end\nend\n")};
    TGadget* g = Gadget(form.Component, "G");
    // The second Bands replaces the first list rather than adding to it, so one item is left, and
    // that one was given no Link.
    ASSERT_EQ(g->Bands()->Count(), 1);
    EXPECT_EQ(static_cast<TBand*>(g->Bands()->Items(0))->Link, nullptr);

    // A reference to another root that waits in an item the program then deletes.
    TFreeOnExit a{ReadForm("object FormE: TGadgetForm\n  object G: TGadget\n"
                           "    Bands = <item Link = FormF.Target end>\n  end\nend\n")};
    // The item is deleted while G and its form live on, so dropping references when a component is
    // destroyed would not be enough.
    Gadget(a.Component, "G")->Bands()->Clear();
    auto* f = new TGadgetForm(nullptr);
    TFreeOnExit guard{f};
    ReadForm("object FormF: TGadgetForm\n  object Target: TGadget\n  end\nend\n", f);
    fw::AddGlobalRoot(f);
}

TEST(Streaming, SecondInstanceOfARootGetsAUniqueName) {
    auto* first = new TGadgetForm(nullptr);
    TFreeOnExit guard1{first};
    fw::AddGlobalRoot(first);
    const std::string text = "object Main: TGadgetForm\nend\n";
    ReadForm(text, first);
    auto* second = new TGadgetForm(nullptr);
    TFreeOnExit guard2{second};
    // Both forms are global roots when the second text is read, so the name Main is already taken
    // and gets the suffix _1.
    fw::AddGlobalRoot(second);
    ReadForm(text, second);
    EXPECT_EQ(first->Name(), "Main");
    EXPECT_EQ(second->Name(), "Main_1");
}

struct TReadErrorCase {
    const char* Body; // the lines inside "object F: TGadgetForm ... object G: TGadget ... end end"
    const char* Message;
};

// GoogleTest calls this to show a case in its output, and finds it because it is in the namespace
// of the type. Line breaks become spaces to keep a case on one line.
void PrintTo(const TReadErrorCase& Case, std::ostream* Out) {
    std::string body = Case.Body;
    std::replace(body.begin(), body.end(), '\n', ' ');
    *Out << body;
}

class StreamingReadError : public testing::TestWithParam<TReadErrorCase> {};

// The body goes inside G. One that starts with "end" closes G first, so the case with a second
// "object G: TGadget" gives the form two gadgets of that name. When reading fails no pointer
// reaches the test, so the reader has to free what it had built.
TEST_P(StreamingReadError, NamesThePropertyAndLeavesNothingBehind) {
    const std::string text =
        std::string("object F: TGadgetForm\n  object G: TGadget\n    ") + GetParam().Body + "\n  end\nend\n";
    try {
        ReadForm(text);
        FAIL() << "no error";
    } catch (const fw::Exception& e) {
        EXPECT_EQ(e.Message(), GetParam().Message);
    }
}

// A property error names the component and the property path; for an item in a collection it names
// the collection, as in G.Bands. The duplicate name and the unknown class have no such prefix. The
// number 99999999999 fits 64 bits, so it parses and is refused by Count. Points takes values in
// groups of three, so 2 or 4 values are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamingReadError,
    testing::Values(
        TReadErrorCase{"Colour = 1", "Error reading G.Colour: Property Colour does not exist"},
        TReadErrorCase{"Look.Bogus = 1", "Error reading G.Look.Bogus: Property Bogus does not exist"},
        TReadErrorCase{"Caption.Name = 1", "Error reading G.Caption.Name: Property Caption does not exist"},
        TReadErrorCase{"Count = 'x'", "Error reading G.Count: Invalid property value"},
        TReadErrorCase{"Count = 99999999999", "Error reading G.Count: Invalid property value"},
        TReadErrorCase{"Shade = shPurple", "Error reading G.Shade: Invalid property value"},
        TReadErrorCase{"Shades = [shLight, shPurple]", "Error reading G.Shades: Invalid property value"},
        TReadErrorCase{"Separator = 'ab'", "Error reading G.Separator: Invalid property value"},
        TReadErrorCase{"Color = clNoSuchColour", "Error reading G.Color: Invalid property value"},
        TReadErrorCase{"Look = <>", "Error reading G.Look: Invalid property value"},
        TReadErrorCase{"Points = ('a' 1)", "Error reading G.Points: Invalid property value"},
        TReadErrorCase{"Points = ('a' 1 True 2)", "Error reading G.Points: Invalid property value"},
        TReadErrorCase{"Blob = 'text'", "Error reading G.Blob: Invalid property value"},
        TReadErrorCase{"Bands = <item Wide = 1 end>", "Error reading G.Bands: Property Wide does not exist"},
        TReadErrorCase{"OnPing = NoSuchHandler",
                       "Error reading G.OnPing: Method NoSuchHandler not found in TGadgetForm"},
        TReadErrorCase{"OnPing = WrongSignature",
                       "Error reading G.OnPing: Method WrongSignature does not match the event's parameters"},
        TReadErrorCase{"Buddy = Owner", "Error reading G.Buddy: Invalid class typecast"},
        TReadErrorCase{"end\n  object G: TGadget", "A component named G already exists"},
        TReadErrorCase{"object H: TNoSuchClass\n    end", "Class TNoSuchClass not found"}));

struct TSyntaxCase {
    const char* Text;
    const char* What;
    int Line;
    int Column;
};

void PrintTo(const TSyntaxCase& Case, std::ostream* Out) {
    *Out << Case.What << " at " << Case.Line << ":" << Case.Column;
}

class StreamingSyntaxError : public testing::TestWithParam<TSyntaxCase> {};

TEST_P(StreamingSyntaxError, ReportsTheLineAndColumn) {
    try {
        ReadForm(GetParam().Text);
        FAIL() << "no error";
    } catch (const fw::EParserError& e) {
        // Just the start of the message is compared; on failure the whole message is printed.
        EXPECT_EQ(e.Message().substr(0, std::string(GetParam().What).size()), GetParam().What) << e.Message();
        EXPECT_EQ(e.Line(), GetParam().Line);
        EXPECT_EQ(e.Column(), GetParam().Column);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StreamingSyntaxError,
    testing::Values(
        TSyntaxCase{"", "'object' expected", 1, 1},
        TSyntaxCase{"objekt F: TGadgetForm\nend", "'object' expected", 1, 1},
        TSyntaxCase{"object F: TGadgetForm\n  Count = 1\n", "'end' expected", 3, 1},
        TSyntaxCase{"object F: 12\nend", "Identifier expected", 1, 11},
        TSyntaxCase{"object F: TGadgetForm\n  Count 1\nend", "'=' expected", 2, 9},
        TSyntaxCase{"object F: TGadgetForm\n  Caption = 'abc\nend", "Unterminated string", 2, 17},
        TSyntaxCase{"object F: TGadgetForm\n  Caption = 'a' +\nend", "String expected", 3, 1},
        TSyntaxCase{"object F: TGadgetForm\n  Caption = #300\nend", "Invalid character code", 2, 13},
        TSyntaxCase{"object F: TGadgetForm\n  Count = 99999999999999999999\nend", "Number out of range", 2,
                    11},
        TSyntaxCase{"object F: TGadgetForm\n  Count = 12ab\nend", "Invalid number", 2, 11},
        TSyntaxCase{"object F: TGadgetForm\n  Count = 1 @\nend", "Invalid character #64", 2, 13},
        TSyntaxCase{"object F: TGadgetForm\n  Shades = [shLight,]\nend", "Identifier expected", 2, 21},
        TSyntaxCase{"object F: TGadgetForm\n  Shades = [shLight\nend", "']' expected", 3, 1},
        TSyntaxCase{"object F: TGadgetForm\n  Blob = {0A1}\nend", "Odd number of hex digits", 2, 14},
        TSyntaxCase{"object F: TGadgetForm\n  Blob = {0G}\nend", "Invalid binary value", 2, 12},
        TSyntaxCase{"object F: TGadgetForm\n  Bands = <Caption = 'x'>\nend", "'item' expected", 2, 12},
        TSyntaxCase{"object F: TGadgetForm\n  Points = (1 2\n", "Value expected", 3, 1},
        TSyntaxCase{"object F: TGadgetForm\nend\nend", "End of text expected", 3, 1},
        TSyntaxCase{"object F: TGadgetForm\n  P = "
                    "((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((",
                    "Nesting too deep", 2, 71}));

} // namespace
