// Property editors: which registration a property gets, what the standard editor of each
// property kind shows and accepts, and the editors of a selection of several objects.
#include "framework/designer/designer.h"

#include "framework/core/class_impl.h"
#include "framework/dbctrls/db_grid.h"
#include "framework/graphics/font.h"

#include <gtest/gtest.h>

#include <map>

using namespace fw;

namespace {

using Strings = std::vector<std::string>;

// ---- classes the registrations are made for -----------------------------------------------------

FW_ENUM(TShade, Byte, {shRed, shGreen})

class TTestBox : public TPersistent {
    // Empty on purpose: only its place as the ancestor of TTestBigBox matters when registrations
    // by class are compared.
    FW_CLASS(TTestBox, TPersistent)
};
class TTestBigBox : public TTestBox {
    FW_CLASS(TTestBigBox, TTestBox)
};
FW_IMPLEMENT_CLASS(TTestBox)
FW_IMPLEMENT_CLASS(TTestBigBox)

class TShadeHost : public TComponent {
    FW_CLASS(TShadeHost, TComponent)
public:
    using TComponent::TComponent;
    TShade Shade = shRed;
    TShade Tint = shRed;
    // Declared here but published only by TShadeChild, so it is a property of the child alone.
    TShade Glow = shRed;
    int Size = 0;
    TTestBox* Box() const { return FBox; }
    TTestBigBox* BigBox() const { return FBigBox; }
    static void Published(TPublisher<TShadeHost>& P) {
        P.Enum("Shade", &TShadeHost::Shade, &TShadeHost::Shade, shRed);
        P.Enum("Tint", &TShadeHost::Tint, &TShadeHost::Tint, shRed);
        P.Int("Size", &TShadeHost::Size, &TShadeHost::Size, 0);
        // The boxes have no setter. The host creates and deletes them, and a property editor can
        // only look at them.
        P.Object("Box", &TShadeHost::Box, nullptr);
        P.Object("BigBox", &TShadeHost::BigBox, nullptr);
    }

protected:
    ~TShadeHost() override {
        delete FBox;
        delete FBigBox;
    }

private:
    TTestBox* FBox = new TTestBox;
    TTestBigBox* FBigBox = new TTestBigBox;
};
class TShadeChild : public TShadeHost {
    FW_CLASS(TShadeChild, TShadeHost)
public:
    using TShadeHost::TShadeHost;
    static void Published(TPublisher<TShadeChild>& P) {
        P.Enum("Glow", &TShadeChild::Glow, &TShadeChild::Glow, shRed);
    }
};
// Publishes a Shade of the same enumeration but does not descend from TShadeHost, so registrations
// made for the host must not reach it.
class TShadeStranger : public TComponent {
    FW_CLASS(TShadeStranger, TComponent)
public:
    using TComponent::TComponent;
    TShade Shade = shRed;
    static void Published(TPublisher<TShadeStranger>& P) {
        P.Enum("Shade", &TShadeStranger::Shade, &TShadeStranger::Shade, shRed);
    }
};
FW_IMPLEMENT_CLASS(TShadeHost)
FW_IMPLEMENT_CLASS(TShadeChild)
FW_IMPLEMENT_CLASS(TShadeStranger)

// An editor that tells which registration made it.
class TTaggedEditor : public TPropertyEditor {
public:
    TTaggedEditor(TFormDesigner* D, const TPropInfo* P, const TPersistentList& C, std::string ATag)
        : TPropertyEditor(D, P, C), Tag(std::move(ATag)) {}
    std::string Tag;
};

// Makes the factory a registration takes. Tag is captured by value because the registry calls the
// factory long after this function has returned.
TPropertyEditorClass Tagged(const std::string& Tag) {
    return [Tag](TFormDesigner* D, const TPropInfo* P, const TPersistentList& C) {
        return std::unique_ptr<TPropertyEditor>(std::make_unique<TTaggedEditor>(D, P, C, Tag));
    };
}

// Asks for the property's editor as the inspector would, for a selection of one object, and tells
// which registration supplied it. An editor that is not a TTaggedEditor came from no registration
// of this test and reads as "standard".
std::string TagOf(TPersistent* Instance, const std::string& Property) {
    auto editor = GetPropertyEditor(nullptr, GetPropInfo(Instance->ClassType(), Property), {Instance});
    auto* tagged = dynamic_cast<TTaggedEditor*>(editor.get());
    return tagged ? tagged->Tag : "standard";
}

TEST(PropertyEditorRegistry, MostSpecificRegistrationWins) {
    // Registrations go into a registry that outlives the test, which is why they are made for an
    // enumeration and classes that the other tests here do not use. A null class means that any
    // component will do.
    RegisterPropertyEditor(TPropertyType::Of<TShade>(), nullptr, "", Tagged("shade"));
    RegisterPropertyEditor(TPropertyType::Of<TShade>(), TShadeHost::StaticClass(), "", Tagged("host shade"));
    RegisterPropertyEditor(TPropertyType::Of<TShade>(), nullptr, "tint", Tagged("tint"));
    RegisterPropertyEditor(TPropertyType::Of<TShade>(), TShadeChild::StaticClass(), "",
                           Tagged("child shade"));
    RegisterPropertyEditor(TPropertyType::Of<TShade>(), TShadeHost::StaticClass(), "Tint",
                           Tagged("host tint"));
    // Registered for enumerations of every kind, which is wider than TShade. It still wins for
    // Glow, where "child shade" matches the exact type, because a matching class and name outweigh
    // the closer type.
    RegisterPropertyEditor(TPropertyType::OfKind(tkEnumeration), TShadeChild::StaticClass(), "Glow",
                           Tagged("child glow"));
    RegisterPropertyEditor(TPropertyType::Of<TTestBox>(), TShadeHost::StaticClass(), "", Tagged("box"));
    RegisterPropertyEditor(TPropertyType::Of<TTestBigBox>(), TShadeHost::StaticClass(), "",
                           Tagged("big box"));
    // Same type, class and name as the "box" registration, so the later one replaces it for Box.
    // It also fits BigBox, since TTestBigBox descends from TTestBox, but there the exact class
    // wins although it was registered earlier.
    RegisterPropertyEditor(TPropertyType::Of<TTestBox>(), TShadeHost::StaticClass(), "", Tagged("box again"));

    TShadeHost* host = new TShadeHost(nullptr);
    TShadeChild* child = new TShadeChild(nullptr);
    TShadeStranger* stranger = new TShadeStranger(nullptr);
    const struct {
        TPersistent* Instance;
        const char* Property;
        const char* Expected;
    } cases[] = {
        {stranger, "Shade", "shade"},    // the type alone
        {host, "Shade", "host shade"},   // a component class over any class
        {child, "Shade", "child shade"}, // the nearer component class
        {host, "Tint", "host tint"},     // class and name over name alone
        {child, "Tint", "host tint"},    // a name over a nearer class without one
        {child, "Glow", "child glow"},   // class and name over a closer type
        {host, "Box", "box again"},      // equal rank: the later registration
        {host, "BigBox", "big box"},     // the nearer class type over a later ancestor's
        {host, "Size", "standard"},      // nothing registered for integers
    };
    for (const auto& c : cases) EXPECT_EQ(TagOf(c.Instance, c.Property), c.Expected) << c.Property;
    host->Free();
    child->Free();
    stranger->Free();
}

// ---- the standard editors ---------------------------------------------------------------------

FW_ENUM(TLevel, Byte, {lvLow, lvMid, lvHigh})
using TLevels = TSet<TLevel>;

// Has one property for each kind of standard editor. The starting values mostly differ from the
// declared defaults, so an editor showing a default in place of the value is noticed.
class TKindsHost : public TComponent {
    FW_CLASS(TKindsHost, TComponent)
public:
    using TComponent::TComponent;
    int Count = 7;
    std::string Caption = "hello";
    TLevel Level = lvHigh;
    bool Enabled = true;
    TLevels Levels{lvLow, lvHigh};
    // A reference and not ownership: the root owns both hosts, and the destructor leaves Buddy
    // alone.
    TKindsHost* Buddy = nullptr;
    TNotifyEvent OnChange;
    TFont* Font() const { return FFont; }
    // Copies the settings into the host's own font; the font passed in stays with the caller, and
    // FFont is never exchanged.
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    static void Published(TPublisher<TKindsHost>& P) {
        P.Int("Count", &TKindsHost::Count, &TKindsHost::Count, 0);
        P.String("Caption", &TKindsHost::Caption, &TKindsHost::Caption, "");
        P.Enum("Level", &TKindsHost::Level, &TKindsHost::Level, lvLow);
        P.Bool("Enabled", &TKindsHost::Enabled, &TKindsHost::Enabled, true);
        P.Set("Levels", &TKindsHost::Levels, &TKindsHost::Levels, TLevels{});
        P.Object("Font", &TKindsHost::Font, &TKindsHost::SetFont);
        P.Component("Buddy", &TKindsHost::Buddy, &TKindsHost::Buddy);
        P.Event("OnChange", &TKindsHost::OnChange);
    }

protected:
    ~TKindsHost() override { delete FFont; }

private:
    TFont* FFont = new TFont;
};

// The designed root: it publishes the handlers the hosts' events can bind to.
class TKindsRoot : public TComponent {
    // Publishes two methods of which only HostChange has the signature of TNotifyEvent. HostKey is
    // there to be left out of the choices for OnChange and refused when it is typed.
    FW_CLASS(TKindsRoot, TComponent)
public:
    using TComponent::TComponent;
    // Filled by the handlers, so a test can call an event and see which method it was bound to.
    Strings Calls;
    void HostChange(TObject*) { Calls.push_back("HostChange"); }
    void HostKey(TObject*, Word&, TShiftState) { Calls.push_back("HostKey"); }
    static void Published(TPublisher<TKindsRoot>& P) {
        P.Method("HostChange", &TKindsRoot::HostChange);
        P.Method("HostKey", &TKindsRoot::HostKey);
    }
};
FW_IMPLEMENT_CLASS(TKindsHost)
FW_IMPLEMENT_CLASS(TKindsRoot)

class StandardEditors : public ::testing::Test {
protected:
    StandardEditors() {
        Root->SetName("Root");
        First->SetName("First");
        Second->SetName("Second");
        // It must be missing from the choices for Buddy, which takes only a TKindsHost.
        new TShadeHost(Root); // a component of another class, unnamed
        First->Buddy = Second;
    }
    // Root owns the hosts, so freeing it frees them as well.
    ~StandardEditors() override { Root->Free(); }

    // Without objects the editor is made for First. The property is looked up in the class of the
    // first object, so the others need to have the same property.
    std::unique_ptr<TPropertyEditor> EditorOf(const std::string& Property, TPersistentList Objects = {}) {
        if (Objects.empty()) Objects = {First};
        return GetPropertyEditor(&Designer, GetPropInfo(Objects[0]->ClassType(), Property), Objects);
    }
    static Strings ValuesOf(TPropertyEditor& Editor) {
        Strings values;
        Editor.GetValues([&](const String& V) { values.push_back(V); });
        return values;
    }
    // Collects each part's name and value. The callback is handed ownership of every part's
    // editor, which is gone when the callback returns, so only strings are kept. The map sorts by
    // name, so the order of the parts is not tested.
    static std::map<std::string, std::string> PartsOf(TPropertyEditor& Editor) {
        std::map<std::string, std::string> parts;
        Editor.GetProperties(
            [&](std::unique_ptr<TPropertyEditor> E) { parts[E->GetName()] = E->GetValue(); });
        return parts;
    }

    // The order of these members matters: the designer and both hosts are constructed from Root,
    // so it has to be declared first.
    TKindsRoot* Root = new TKindsRoot(nullptr);
    TRootDesigner Designer{Root};
    TKindsHost* First = new TKindsHost(Root);
    TKindsHost* Second = new TKindsHost(Root);
};

TEST_F(StandardEditors, ShowTheValueAndTheChoicesOfEachKind) {
    // Buddy offers the two named hosts, First itself included, but neither the root nor the
    // TShadeHost. OnChange offers HostChange alone. Sets and fonts have no list of values, since
    // they are opened into sub-properties.
    const struct {
        const char* Property;
        const char* Value;
        bool ValueList;
        bool SubProperties;
        Strings Values;
    } cases[] = {
        {"Count", "7", false, false, {}},
        {"Caption", "hello", false, false, {}},
        {"Level", "lvHigh", true, false, {"lvLow", "lvMid", "lvHigh"}},
        {"Enabled", "True", true, false, {"False", "True"}},
        {"Levels", "[lvLow,lvHigh]", false, true, {}},
        {"Font", "(TFont)", false, true, {}},
        {"Buddy", "Second", true, false, {"First", "Second"}},
        {"OnChange", "", true, false, {"HostChange"}},
    };
    for (const auto& c : cases) {
        auto editor = EditorOf(c.Property);
        const TPropertyAttributes attributes = editor->GetAttributes();
        EXPECT_EQ(editor->GetValue(), c.Value) << c.Property;
        EXPECT_EQ(attributes.Contains(paValueList), c.ValueList) << c.Property;
        EXPECT_EQ(attributes.Contains(paSubProperties), c.SubProperties) << c.Property;
        EXPECT_EQ(ValuesOf(*editor), c.Values) << c.Property;
    }
    // Showing values and listing choices must not count as a change.
    EXPECT_EQ(Designer.ModifiedCount(), 0);
}

TEST_F(StandardEditors, SubPropertiesOpenSetsAndObjects) {
    // Levels starts as lvLow and lvHigh, so the three parts read True, False and True: each member
    // of the enumeration becomes a Boolean property of its own.
    auto levels = PartsOf(*EditorOf("Levels"));
    EXPECT_EQ(levels, (std::map<std::string, std::string>{
                          {"lvLow", "True"}, {"lvMid", "False"}, {"lvHigh", "True"}}));
    First->Font()->SetSize(12);
    EXPECT_EQ(PartsOf(*EditorOf("Font"))["Size"], "12");

    // A member's editor changes only its member.
    EditorOf("Levels")->GetProperties([](std::unique_ptr<TPropertyEditor> E) {
        // Of the three editors handed over only one is used. Taking lvLow out of lvLow and lvHigh
        // leaves lvHigh, and the single SetValue is one modification.
        if (E->GetName() == "lvLow") E->SetValue("False");
    });
    EXPECT_EQ(First->Levels, TLevels{lvHigh});
    EXPECT_EQ(Designer.ModifiedCount(), 1);
}

TEST_F(StandardEditors, SetValueChangesTheObjectAndTellsTheDesigner) {
    EditorOf("Level")->SetValue("lvMid");
    EXPECT_EQ(First->Level, lvMid);
    // A component may refer to itself, as First is among its own choices.
    EditorOf("Buddy")->SetValue("First");
    EXPECT_EQ(First->Buddy, First);
    EditorOf("Buddy")->SetValue("");
    EXPECT_EQ(First->Buddy, nullptr);
    EditorOf("OnChange")->SetValue("HostChange");
    // Calling the event shows that the name was resolved to a method bound to Root, and not merely
    // stored as text.
    First->OnChange(First);
    EXPECT_EQ(Root->Calls, Strings{"HostChange"});
    EXPECT_EQ(EditorOf("OnChange")->GetValue(), "HostChange");
    // Level, Buddy twice and OnChange: one for each SetValue, none for GetValue.
    EXPECT_EQ(Designer.ModifiedCount(), 4);

    // A double click on a value with a list moves on to the next value, round to the first.
    EditorOf("Level")->Edit();
    // Level stood at lvMid, so the first Edit() gives lvHigh, the last in the list, and the second
    // wraps to lvLow.
    EXPECT_EQ(First->Level, lvHigh);
    EditorOf("Level")->Edit();
    EXPECT_EQ(First->Level, lvLow);
}

TEST_F(StandardEditors, RejectedValuesChangeNothing) {
    const struct {
        const char* Property;
        const char* Value;
    } cases[] = {
        {"Buddy", "Root"},       // not a component the root owns
        {"Buddy", "second"},     // names are exact in the designer
        {"OnChange", "HostKey"}, // a handler of another signature
        {"Level", "lvTop"},      {"Count", "seven"},
    };
    // Accepts any exception type, because the point is what stays as it was: the checks below
    // compare every property tried with its starting value and expect no modification.
    for (const auto& c : cases) EXPECT_ANY_THROW(EditorOf(c.Property)->SetValue(c.Value)) << c.Property;
    EXPECT_EQ(First->Buddy, Second);
    EXPECT_FALSE(First->OnChange);
    EXPECT_EQ(First->Level, lvHigh);
    EXPECT_EQ(First->Count, 7);
    EXPECT_EQ(Designer.ModifiedCount(), 0);
}

TEST_F(StandardEditors, SeveralObjectsShowTheSharedValueAndTakeOneValueEach) {
    // First keeps 7, so the two values differ and the shared editor shows a blank.
    Second->Count = 9;
    auto count = EditorOf("Count", {First, Second});
    EXPECT_EQ(count->GetValue(), "");
    // One call writes 3 to both objects but is reported as one modification. The same editor then
    // shows the value, since the objects agree again.
    count->SetValue("3");
    EXPECT_EQ(First->Count, 3);
    EXPECT_EQ(Second->Count, 3);
    EXPECT_EQ(count->GetValue(), "3");
    EXPECT_EQ(Designer.ModifiedCount(), 1);

    // A host and a root share only what every component publishes, and one name cannot serve two.
    Strings shared;
    for (auto& editor : GetComponentProperties({First, Root}, &Designer)) shared.push_back(editor->GetName());
    EXPECT_EQ(shared, Strings{"Tag"});
}

TEST(GridProperties, ColumnsOpenTheCollectionEditorAndShowTheirClass) {
    TDBGrid* grid = new TDBGrid(nullptr);
    Strings names;
    for (auto& editor : GetComponentProperties({grid}, nullptr)) names.push_back(editor->GetName());
    // The position found here is used on the result of a second call below, which works because
    // the same grid gives its properties in the same order each time.
    auto columns = std::find(names.begin(), names.end(), "Columns");
    ASSERT_NE(columns, names.end());
    // Moves one editor out of the temporary vector; the others are destroyed at the end of the
    // statement.
    auto editor = std::move(GetComponentProperties({grid}, nullptr)[columns - names.begin()]);
    EXPECT_EQ(editor->GetValue(), "(TDBGridColumns)");
    // The text cannot be typed over; the property is edited through a dialog only.
    EXPECT_EQ(editor->GetAttributes(), (TPropertyAttributes{paDialog, paReadOnly}));
    EXPECT_NE(dynamic_cast<TDBGridColumnsProperty*>(editor.get()), nullptr);

    // A collection editor cannot serve several grids at once.
    TDBGrid* other = new TDBGrid(nullptr);
    // With two grids selected the property is left out altogether, and not shown with a blank
    // value.
    for (auto& e : GetComponentProperties({grid, other}, nullptr)) EXPECT_NE(e->GetName(), "Columns");
    grid->Free();
    other->Free();
}

} // namespace
