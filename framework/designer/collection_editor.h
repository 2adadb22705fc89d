// The collection editor: the tool window that lists the items of a component's collection
// property ("0 - Name" by DisplayName) and adds, deletes and moves them. Every change goes
// through the collection (Add, the item's Free, the item's SetIndex) and is reported to the
// designer; the selected item is the designer's selection, the component itself when no item is.
// There is one window per collection: opening it again brings that window to the front. It
// closes when the component is freed, when the property no longer answers that collection, and
// when the designer goes.
#pragma once

#include "framework/core/collection.h"
#include "framework/designer/form_designer.h"
#include "framework/designer/standard_editors.h"

namespace fw {

class TButton;
class TListBox;
class TCollectionEditor;

// A collection property: "(TClassName)", opening the collection editor.
class TCollectionProperty : public TClassProperty {
public:
    using TClassProperty::TClassProperty;
    TPropertyAttributes GetAttributes() override;
    void Edit() override;

protected:
    // The window Edit opens when the collection has none yet.
    virtual TCollectionEditor* CreateEditorWindow(TComponent* Component, TCollection* Collection);
};

class TCollectionEditor : public TDesignWindow {
    FW_CLASS(TCollectionEditor, TDesignWindow)

public:
    // Edits Collection, the value of Component's property PropertyName. The window is owned by
    // the application; call Refresh once it is built.
    TCollectionEditor(TFormDesigner* ADesigner, TComponent* Component, TCollection* Collection,
                      const String& PropertyName);
    void Destroy() override;

    TComponent* Component() const { return FComponent; }
    // nullptr once the window let go of it.
    TCollection* Collection() const { return FCollection; }
    TListBox* ItemList() const { return FItemList; }
    // The selected item, or nullptr.
    TCollectionItem* Selected() const;
    // Selects the item at Index (-1 for none), as a click on its line does, and gives it to the
    // designer to show.
    void SelectItem(int Index);
    // Lists the items again, keeping the selected item selected, and updates the buttons. The
    // designer's selection stays, unless it was an item that has left the collection.
    void Refresh();

    void DesignerModified() override { Refresh(); }
    void DesignerClosed() override;

    // The open editor of Collection, or nullptr.
    static TCollectionEditor* Find(const TCollection* Collection);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // A new item at the collection's end; editors of particular collections add theirs their way.
    virtual TCollectionItem* AddItem();
    // A button under the others, named Name, running Action.
    TButton* AddButton(const String& Name, const String& Caption, TNotifyEvent Action);
    // Tells the designer the collection changed, then shows it with Item (or none) selected.
    void Changed(TCollectionItem* Item);
    // Enables the buttons that can act on the collection and selection now.
    virtual void UpdateButtons();
    // False once the component's property no longer answers the collection (the component
    // replaced and freed it): the window then lets go of it and closes.
    bool CollectionAlive();

private:
    // Lets go of the collection and closes.
    void Abandon();
    void AddClick();
    void DeleteClick();
    void MoveBy(int Distance);
    // Gives the designer the selected item, or the component when none is.
    void ShowSelection();

    TComponent* FComponent;
    TCollection* FCollection;
    String FPropertyName;
    TListBox* FItemList;
    TButton* FDeleteButton;
    TButton* FMoveUpButton;
    TButton* FMoveDownButton;
    int FButtonCount = 0;
    // The selected item's ID, which survives the item's moves; -1 for none.
    int FSelectedID = -1;
    // What the window last gave the designer to show.
    TPersistent* FShown = nullptr;
};

// Brings the open editor of Collection to the front, or shows the one Create makes.
TCollectionEditor* ShowCollectionEditor(TCollection* Collection,
                                        const std::function<TCollectionEditor*()>& Create);

} // namespace fw
