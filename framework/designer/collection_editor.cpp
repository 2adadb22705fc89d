/*
 * Runs the design-time windows that list and edit the items of a collection. Opening one first
 * searches a shared list of open windows, so a collection that already has a window gets that one
 * back. The button handlers alter the collection and then go through Changed, which records the
 * selected ID, tells the designer, rebuilds the list and shows the selection. Before they use the
 * collection, they check that the component's property still holds it; if not, the window lets go
 * and closes.
 */
#include "framework/designer/collection_editor.h"

#include "framework/core/class_impl.h"
#include "framework/core/sysutils.h"
#include "framework/forms/application.h"
#include "framework/stdctrls/button.h"
#include "framework/stdctrls/list_box.h"

#include <algorithm>
#include <vector>

namespace fw {

// ---- TCollectionProperty ----------------------------------------------------------------------

TPropertyAttributes TCollectionProperty::GetAttributes() {
    return {paDialog, paReadOnly};
}

void TCollectionProperty::Edit() {
    auto* collection = dynamic_cast<TCollection*>(Value());
    auto* component = dynamic_cast<TComponent*>(GetComponent(0));
    // A null value, or a collection whose owner is not a component, opens nothing.
    if (!collection || !component) return;
    ShowCollectionEditor(collection, [&] { return CreateEditorWindow(component, collection); });
}

TCollectionEditor* TCollectionProperty::CreateEditorWindow(TComponent* Component, TCollection* Collection) {
    return new TCollectionEditor(Designer(), Component, Collection, GetName());
}

TCollectionEditor* ShowCollectionEditor(TCollection* Collection,
                                        const std::function<TCollectionEditor*()>& Create) {
    TCollectionEditor* editor = TCollectionEditor::Find(Collection);
    if (!editor) {
        editor = Create();
        // The first fill waits until construction is over, because Refresh calls the virtual
        // UpdateButtons, and a call from the base constructor would not reach a derived window's
        // override.
        editor->Refresh();
        editor->SelectItem(-1);
    }
    editor->Show();
    return editor;
}

// ---- TCollectionEditor ------------------------------------------------------------------------

FW_IMPLEMENT_CLASS(TCollectionEditor)

namespace {

constexpr int Margin = 8;
constexpr int ListWidth = 200;
constexpr int ButtonWidth = 100;
constexpr int ButtonHeight = 25;
constexpr int ButtonGap = 6;

// Holds plain pointers and owns none of them: the constructor adds a window and Destroy takes it
// out.
std::vector<TCollectionEditor*>& OpenEditors() {
    static std::vector<TCollectionEditor*> editors;
    return editors;
}

} // namespace

TCollectionEditor::TCollectionEditor(TFormDesigner* ADesigner, TComponent* Component, TCollection* Collection,
                                     const String& PropertyName)
    : TDesignWindow(Application(), ADesigner), FComponent(Component), FCollection(Collection),
      FPropertyName(PropertyName) {
    OpenEditors().push_back(this);
    FreeNotification(FComponent);
    SetCaption("Editing " + FComponent->Name() + "." + FPropertyName);
    SetBorderStyle(bsSizeToolWin);
    SetClientSize(Margin + ListWidth + Margin + ButtonWidth + Margin, 240);
    // The list must exist before the first AddButton call, which may resize it.
    FItemList = new TListBox(this);
    FItemList->SetName("ItemList");
    FItemList->SetParent(this);
    FItemList->SetBounds(Margin, Margin, ListWidth, ClientHeight() - 2 * Margin);
    FItemList->OnClick = [this](TObject*) { SelectItem(FItemList->ItemIndex()); };
    AddButton("AddButton", "&Add", [this](TObject*) { AddClick(); });
    FDeleteButton = AddButton("DeleteButton", "&Delete", [this](TObject*) { DeleteClick(); });
    FMoveUpButton = AddButton("MoveUpButton", "Move &Up", [this](TObject*) { MoveBy(-1); });
    FMoveDownButton = AddButton("MoveDownButton", "Move Dow&n", [this](TObject*) { MoveBy(1); });
}

void TCollectionEditor::Destroy() {
    // Leaves the list before teardown, so Find cannot return a window that is being destroyed.
    std::erase(OpenEditors(), this);
    inherited::Destroy();
}

TCollectionEditor* TCollectionEditor::Find(const TCollection* Collection) {
    for (TCollectionEditor* e : OpenEditors())
        if (e->FCollection == Collection) return e;
    return nullptr;
}

TButton* TCollectionEditor::AddButton(const String& Name, const String& Caption, TNotifyEvent Action) {
    // Buttons stack downwards: the third starts at 8 + 2 * 31 = 70. Seven fit in the initial
    // height of 240; an eighth would start at 225 and need 225 + 25 + 8 = 258, so the window grows
    // to 258 and the list to 242.
    const int top = Margin + FButtonCount++ * (ButtonHeight + ButtonGap);
    auto* button = new TButton(this);
    button->SetName(Name);
    button->SetCaption(Caption);
    button->SetParent(this);
    button->SetBounds(Margin + ListWidth + Margin, top, ButtonWidth, ButtonHeight);
    button->OnClick = std::move(Action);
    if (top + ButtonHeight + Margin > ClientHeight()) {
        SetClientHeight(top + ButtonHeight + Margin);
        FItemList->SetHeight(ClientHeight() - 2 * Margin);
    }
    return button;
}

TCollectionItem* TCollectionEditor::Selected() const {
    // Looked up by ID each time instead of keeping a pointer, which would dangle if the item were
    // freed elsewhere.
    return FCollection ? FCollection->FindItemID(FSelectedID) : nullptr;
}

void TCollectionEditor::SelectItem(int Index) {
    if (!CollectionAlive()) return;
    FItemList->SetItemIndex(Index);
    // Read back from the list box, so the ID follows the line it really selected, not the one
    // asked for.
    const int index = FItemList->ItemIndex();
    FSelectedID = index >= 0 ? FCollection->Items(index)->ID() : -1;
    UpdateButtons();
    ShowSelection();
}

bool TCollectionEditor::CollectionAlive() {
    // This test also protects the component pointer: when the component is removed, Abandon clears
    // FCollection, so the property of a freed component is not read below.
    if (!FCollection) return false;
    const TPropInfo* prop = GetPropInfo(FComponent->ClassType(), FPropertyName);
    // Compares pointers only, since the collection may already have been freed when the property
    // holds another one.
    if (prop && std::get<TObject*>(prop->GetValue(FComponent)) == FCollection) return true;
    Abandon();
    return false;
}

void TCollectionEditor::Refresh() {
    if (!CollectionAlive()) return;
    TStrings* lines = FItemList->Items();
    lines->BeginUpdate();
    lines->Clear();
    for (int i = 0; i < FCollection->Count(); ++i)
        lines->Add(IntToStr(i) + " - " + FCollection->Items(i)->DisplayName());
    lines->EndUpdate();
    const TCollectionItem* selected = Selected();
    FItemList->SetItemIndex(selected ? selected->Index() : -1);
    if (!selected && FSelectedID >= 0) {
        // The selected item went elsewhere: the designer must not go on showing it.
        FSelectedID = -1;
        if (Designer() && Designer()->Selection() == FShown) ShowSelection();
    }
    UpdateButtons();
}

void TCollectionEditor::ShowSelection() {
    TCollectionItem* item = Selected();
    // The cast gives both branches a common type, as an item and a component are related only
    // through TPersistent.
    FShown = item ? static_cast<TPersistent*>(item) : FComponent;
    if (Designer()) Designer()->SelectComponent(FShown);
}

void TCollectionEditor::UpdateButtons() {
    const TCollectionItem* item = Selected();
    FDeleteButton->SetEnabled(item);
    FMoveUpButton->SetEnabled(item && item->Index() > 0);
    FMoveDownButton->SetEnabled(item && item->Index() < FCollection->Count() - 1);
}

TCollectionItem* TCollectionEditor::AddItem() {
    return FCollection->Add();
}

void TCollectionEditor::Changed(TCollectionItem* Item) {
    // Set before the designer is told, so that a Refresh set off by Modified already finds the new
    // selection.
    FSelectedID = Item ? Item->ID() : -1;
    if (Designer()) Designer()->Modified();
    Refresh();
    // Refresh may have found the collection gone and abandoned it, in which case there is nothing
    // left to show.
    if (FCollection) ShowSelection();
}

void TCollectionEditor::AddClick() {
    if (CollectionAlive()) Changed(AddItem());
}

void TCollectionEditor::DeleteClick() {
    TCollectionItem* item = CollectionAlive() ? Selected() : nullptr;
    if (!item) return;
    const int index = item->Index();
    // The designer must not go on showing the item while it is freed.
    FSelectedID = -1;
    ShowSelection();
    item->Free();
    // Selects the item that slid into the freed place, or the new last one: freeing index 2 of
    // three items leaves two, and min(2, 1) selects index 1.
    Changed(FCollection->Count() ? FCollection->Items(std::min(index, FCollection->Count() - 1)) : nullptr);
}

void TCollectionEditor::MoveBy(int Distance) {
    TCollectionItem* item = CollectionAlive() ? Selected() : nullptr;
    if (!item) return;
    const int index = item->Index() + Distance;
    // A step past either end is dropped, as when moving index 0 up gives -1.
    if (index < 0 || index >= FCollection->Count()) return;
    item->SetIndex(index);
    Changed(item);
}

void TCollectionEditor::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FComponent) Abandon();
}

void TCollectionEditor::DesignerClosed() {
    // With the collection cleared, a later Refresh, click or Abandon returns at once.
    FCollection = nullptr;
    inherited::DesignerClosed();
}

void TCollectionEditor::Abandon() {
    if (!FCollection) return;
    // Cleared before the designer is called, so a Refresh coming back from those calls cannot
    // abandon a second time.
    FCollection = nullptr;
    // The selection falls back to the designer's root, or to nothing when the root is the edited
    // component, which may be the one being freed.
    if (TFormDesigner* designer = Designer()) {
        // What this window selected may be gone already: compare it, never reach into it.
        if (designer->Selection() == FShown)
            designer->SelectComponent(designer->Root() == FComponent ? nullptr : designer->Root());
        designer->RemoveDesignWindow(this);
    }
    // The qualified call bypasses virtual dispatch and runs the base class's closing directly.
    TDesignWindow::DesignerClosed();
}

} // namespace fw
