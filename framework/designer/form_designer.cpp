/*
 * Implements the designer's bookkeeping around the component being designed: name lookups, the
 * list of open tool windows, the selection and change reports. Modified passes from TRootDesigner
 * to the base, which refreshes the windows, and then to OnModified. A window joins the list in its
 * constructor and leaves it in Destroy or when the list is closed. TRootDesigner owns neither the
 * root nor the selection, so a private TWatch component reports when either component is freed.
 */
#include "framework/designer/form_designer.h"

#include "framework/core/class_impl.h"
#include "framework/designer/component_editor.h"

#include <algorithm>

namespace fw {

// ---- TFormDesigner ----------------------------------------------------------------------------

TFormDesigner::~TFormDesigner() {
    CloseDesignWindows();
}

TCustomForm* TFormDesigner::Form() const {
    return dynamic_cast<TCustomForm*>(Root());
}

TComponent* TFormDesigner::GetComponent(const String& Name) const {
    TComponent* root = Root();
    if (!root || Name.empty()) return nullptr;
    for (int i = 0; i < root->ComponentCount(); ++i)
        if (root->Components(i)->Name() == Name) return root->Components(i);
    return nullptr;
}

std::vector<String> TFormDesigner::GetComponentNames(TClass Class) const {
    std::vector<String> names;
    if (TComponent* root = Root())
        for (int i = 0; i < root->ComponentCount(); ++i) {
            const TComponent* c = root->Components(i);
            if (c->InheritsFrom(Class) && !c->Name().empty()) names.push_back(c->Name());
        }
    return names;
}

// The copy keeps the loop valid, and the lookup in FWindows skips a window that an earlier one
// closed during this walk. A window opened meanwhile is not in the copy and gets no call.
void TFormDesigner::Modified() {
    // A window may close itself while refreshing, so walk a copy.
    const std::vector<TDesignWindow*> windows = FWindows;
    for (TDesignWindow* w : windows)
        if (std::find(FWindows.begin(), FWindows.end(), w) != FWindows.end()) w->DesignerModified();
}

void TFormDesigner::AddDesignWindow(TDesignWindow* Window) {
    if (std::find(FWindows.begin(), FWindows.end(), Window) == FWindows.end()) FWindows.push_back(Window);
}

void TFormDesigner::RemoveDesignWindow(TDesignWindow* Window) {
    std::erase(FWindows, Window);
}

void TFormDesigner::CloseDesignWindows() {
    while (!FWindows.empty()) {
        // Each window leaves the list before it is told, so the loop ends whatever DesignerClosed
        // does.
        TDesignWindow* w = FWindows.back();
        FWindows.pop_back();
        w->DesignerClosed();
    }
}

// ---- TDesignWindow ----------------------------------------------------------------------------

FW_IMPLEMENT_CLASS(TDesignWindow)

TDesignWindow::TDesignWindow(TComponent* AOwner, TFormDesigner* ADesigner)
    : TForm(AOwner), FDesigner(ADesigner) {
    if (FDesigner) FDesigner->AddDesignWindow(this);
}

void TDesignWindow::Destroy() {
    // A window still tied to a designer must leave its list before it goes, or the next Modified
    // would reach a freed window.
    if (FDesigner) FDesigner->RemoveDesignWindow(this);
    FDesigner = nullptr;
    inherited::Destroy();
}

void TDesignWindow::DesignerClosed() {
    // Cleared first, so Destroy will not call back into a designer that may be gone by then.
    FDesigner = nullptr;
    Hide();
    Release();
}

void TDesignWindow::DoClose(TCloseAction& Action) {
    // The inherited method receives caFree as its starting action and can still change it through
    // the reference.
    Action = caFree;
    inherited::DoClose(Action);
}

// ---- TRootDesigner ----------------------------------------------------------------------------

// Hears of the root's end and of the selected component's, without joining the root's owner tree.
class TRootDesigner::TWatch : public TComponent {
public:
    explicit TWatch(TRootDesigner* Designer) : TComponent(nullptr), FDesigner(Designer) {}
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove && FDesigner) FDesigner->Freed(AComponent);
    }
    void Detach() { FDesigner = nullptr; }

private:
    TRootDesigner* FDesigner;
};

TRootDesigner::TRootDesigner(TComponent* ARoot) : FWatch(new TWatch(this)), FRoot(ARoot) {
    FRoot->SetDesigning(true);
    FWatch->FreeNotification(FRoot);
}

TRootDesigner::~TRootDesigner() {
    CloseDesignWindows();
    // Detached before it is freed, so no late notification reaches a designer under destruction.
    FWatch->Detach();
    FWatch->Free();
}

TComponent* TRootDesigner::Root() const {
    return FRoot;
}

void TRootDesigner::Modified() {
    ++FModifiedCount;
    TFormDesigner::Modified();
    if (OnModified) OnModified(nullptr);
}

void TRootDesigner::SelectComponent(TPersistent* Instance) {
    if (Instance == FSelection) return;
    // The old selection may be an item freed already: only its watched component is reached.
    if (FWatched) FWatch->RemoveFreeNotification(FWatched);
    FSelection = Instance;
    FWatched = dynamic_cast<TComponent*>(Instance);
    // The constructor already watches the root. Tracking it here too would make the next selection
    // change remove that notification, and the end of the root would go unnoticed.
    if (FWatched == FRoot) FWatched = nullptr;
    if (FWatched) FWatch->FreeNotification(FWatched);
    if (OnSelectionChanged) OnSelectionChanged(nullptr);
}

void TRootDesigner::EditEvent(TPersistent* Instance, const TPropInfo* Event) {
    if (OnEditEvent) OnEditEvent(Instance, Event);
}

void TRootDesigner::Edit(TComponent* Component) {
    GetComponentEditor(Component, this)->Edit();
}

// The selection is cleared first, so OnSelectionChanged runs while Root still answers the old
// pointer. If the root itself was selected, both steps run: the selection empties, then the root
// is dropped and the windows close.
void TRootDesigner::Freed(TComponent* AComponent) {
    if (AComponent == FSelection) SelectComponent(nullptr);
    if (AComponent == FRoot) {
        FRoot = nullptr;
        CloseDesignWindows();
    }
}

} // namespace fw
