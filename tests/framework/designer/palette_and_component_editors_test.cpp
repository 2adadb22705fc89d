// The palette's pages and their order, and which component editor a component gets.
#include "framework/designer/designer.h"

#include "framework/core/class_impl.h"
#include "framework/core/class_registry.h"
#include "framework/dbctrls/db_grid.h"
#include "framework/stdctrls/button.h"

#include <gtest/gtest.h>

using namespace fw;

namespace {

// A, B and C form a chain of descent. The palette test lists them as unrelated entries, while the
// editor test depends on the chain to see what is inherited.
class TPaletteA : public TComponent {
    FW_CLASS(TPaletteA, TComponent)
public:
    using TComponent::TComponent;
};
class TPaletteB : public TPaletteA {
    FW_CLASS(TPaletteB, TPaletteA)
public:
    using TPaletteA::TPaletteA;
};
class TPaletteC : public TPaletteB {
    FW_CLASS(TPaletteC, TPaletteB)
public:
    using TPaletteB::TPaletteB;
};
// Named only in a registration that fails, so finding it afterwards would mean that part of the
// failed call had stuck.
class TUnlisted : public TComponent {
    FW_CLASS(TUnlisted, TComponent)
public:
    using TComponent::TComponent;
};
// Events in an order that is not the one a double click prefers.
class TEventful : public TComponent {
    FW_CLASS(TEventful, TComponent)
public:
    using TComponent::TComponent;
    TNotifyEvent OnEnter;
    TNotifyEvent OnClick;
    TNotifyEvent OnChange;
    // OnEnter is published first and OnChange last, so an editor that simply took the first event
    // would pick the wrong one.
    static void Published(TPublisher<TEventful>& P) {
        P.Event("OnEnter", &TEventful::OnEnter);
        P.Event("OnClick", &TEventful::OnClick);
        P.Event("OnChange", &TEventful::OnChange);
    }
};
// Has neither OnChange nor OnClick, which leaves the first published event as the one to take.
class TQuiet : public TComponent {
    FW_CLASS(TQuiet, TComponent)
public:
    using TComponent::TComponent;
    TNotifyEvent OnEnter;
    TNotifyEvent OnLeave;
    static void Published(TPublisher<TQuiet>& P) {
        P.Event("OnEnter", &TQuiet::OnEnter);
        P.Event("OnLeave", &TQuiet::OnLeave);
    }
};
FW_IMPLEMENT_CLASS(TPaletteA)
FW_IMPLEMENT_CLASS(TPaletteB)
FW_IMPLEMENT_CLASS(TPaletteC)
FW_IMPLEMENT_CLASS(TUnlisted)
FW_IMPLEMENT_CLASS(TEventful)
FW_IMPLEMENT_CLASS(TQuiet)

TEST(Palette, PagesKeepTheirClassesInRegistrationOrder) {
    RegisterComponents("Samples", {TPaletteB::StaticClass()});
    RegisterComponents("Other", {TPaletteC::StaticClass()});
    // The page name matches "Samples" without regard to case, so no third page appears. TPaletteB
    // is already on it and keeps its place; only TPaletteA is added, behind it.
    RegisterComponents("samples", {TPaletteA::StaticClass(), TPaletteB::StaticClass()});

    const std::vector<String> pages = PalettePages();
    // Only the last two pages are compared, as pages registered before this test come ahead of
    // them.
    EXPECT_EQ(std::vector<String>(pages.end() - 2, pages.end()), (std::vector<String>{"Samples", "Other"}));
    EXPECT_EQ(PaletteClasses("SAMPLES"),
              (std::vector<TClass>{TPaletteB::StaticClass(), TPaletteA::StaticClass()}));
    EXPECT_EQ(PaletteClasses("Other"), std::vector<TClass>{TPaletteC::StaticClass()});
    EXPECT_TRUE(PaletteClasses("Missing").empty());
    // Being put on a palette page also makes a class known by its name.
    EXPECT_EQ(FindClass("TPaletteA"), TPaletteA::StaticClass());

    // TCollection is no component, so the call throws. The acceptable TUnlisted stands before it
    // on purpose: the checks below show that neither the page nor that class was recorded.
    EXPECT_THROW(RegisterComponents("Broken", {TUnlisted::StaticClass(), TCollection::StaticClass()}),
                 EComponentError);
    EXPECT_EQ(PalettePages().size(), pages.size());
    EXPECT_EQ(GetClass("TUnlisted"), nullptr);
}

// A verb per editor, to see which one a component got.
template <int N> class TNumberedEditor : public TComponentEditor {
public:
    using TComponentEditor::TComponentEditor;
    void ExecuteVerb(int Index) override { Executed.push_back(Index); }
    String GetVerb(int Index) override {
        return "Editor " + std::to_string(N) + " verb " + std::to_string(Index);
    }
    // N is the number of verbs as well as the tag, so the count alone tells two editors apart.
    int GetVerbCount() override { return N; }
    // One list for each N, shared by all editors of that instantiation and still there when an
    // editor is gone.
    static inline std::vector<int> Executed;
};

TEST(ComponentEditors, TheNearestRegisteredAncestorsEditorWins) {
    RegisterComponentEditor(TPaletteA::StaticClass(), ComponentEditorClass<TNumberedEditor<1>>());
    RegisterComponentEditor(TPaletteB::StaticClass(), ComponentEditorClass<TNumberedEditor<3>>());
    RegisterComponentEditor(TPaletteB::StaticClass(), ComponentEditorClass<TNumberedEditor<2>>());
    auto* a = new TPaletteA(nullptr);
    // TPaletteC has no registration of its own. The search goes up its ancestors and stops at
    // TPaletteB, before it reaches TPaletteA.
    auto* c = new TPaletteC(nullptr);
    EXPECT_EQ(GetComponentEditor(a, nullptr)->GetVerb(0), "Editor 1 verb 0");
    // The later registration for TPaletteB replaced the earlier; TPaletteC inherits it.
    auto editor = GetComponentEditor(c, nullptr);
    // Two verbs mean the second registration for TPaletteB; the first would have given three.
    EXPECT_EQ(editor->GetVerbCount(), 2);
    EXPECT_EQ(editor->Component(), c);

    // A double click runs verb 0.
    editor->Edit();
    EXPECT_EQ(TNumberedEditor<2>::Executed, std::vector<int>{0});
    a->Free();
    c->Free();
}

TEST(ComponentEditors, WithoutVerbsADoubleClickEditsTheMainEvent) {
    auto* root = new TComponent(nullptr);
    TRootDesigner designer(root);
    std::vector<std::string> edited;
    // Notes "Component.Event" in place of opening a code editor. The cast holds because every
    // object edited below is a component.
    designer.OnEditEvent = [&](TPersistent* Instance, const TPropInfo* Event) {
        edited.push_back(static_cast<TComponent*>(Instance)->Name() + "." + Event->Name());
    };
    auto* button = new TButton(root);
    button->SetName("Button1");
    auto* eventful = new TEventful(root);
    eventful->SetName("Eventful1");
    auto* quiet = new TQuiet(root);
    quiet->SetName("Quiet1");
    auto* plain = new TComponent(root);
    plain->SetName("Plain1");
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (TComponent* c : {static_cast<TComponent*>(button), static_cast<TComponent*>(eventful),
                          static_cast<TComponent*>(quiet), plain}) {
        EXPECT_EQ(GetComponentEditor(c, &designer)->GetVerbCount(), 0);
        designer.Edit(c);
    }
    // OnChange is preferred to OnClick on Eventful1, and Quiet1 falls back to its first event.
    // Plain1 is edited too but publishes no event, so it leaves no entry.
    EXPECT_EQ(edited, (std::vector<std::string>{"Button1.OnClick", "Eventful1.OnChange", "Quiet1.OnEnter"}));
    root->Free();
}

TEST(ComponentEditors, TheGridsEditorOnADesignedGrid) {
    auto* grid = new TDBGrid(nullptr);
    auto editor = GetComponentEditor(grid, nullptr);
    // This test registers nothing: the grid's editor comes with the framework.
    EXPECT_NE(dynamic_cast<TDBGridEditor*>(editor.get()), nullptr);
    EXPECT_EQ(editor->GetVerb(0), "Columns Editor...");
    grid->Free();
}

} // namespace
