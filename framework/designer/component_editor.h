// TComponentEditor: what the designer offers for a component beyond its properties: the verbs
// of its context menu and what a double click does. RegisterComponentEditor gives a component
// class its editor; a component gets the editor of its nearest registered ancestor class, or
// TDefaultEditor when none is registered.
#pragma once

#include "framework/core/component.h"

#include <functional>
#include <memory>

namespace fw {

class TFormDesigner;

class TComponentEditor {
public:
    TComponentEditor(TComponent* AComponent, TFormDesigner* ADesigner);
    virtual ~TComponentEditor() = default;
    TComponentEditor(const TComponentEditor&) = delete;
    TComponentEditor& operator=(const TComponentEditor&) = delete;

    // A double click on the component: runs verb 0 when there are verbs.
    virtual void Edit();
    virtual void ExecuteVerb(int Index) {}
    virtual String GetVerb(int Index) { return {}; }
    virtual int GetVerbCount() { return 0; }

    TComponent* Component() const { return FComponent; }
    TFormDesigner* Designer() const { return FDesigner; }

private:
    TComponent* FComponent;
    TFormDesigner* FDesigner;
};

// The editor of components without their own: without verbs a double click edits the
// component's main event (OnCreate, OnChange, OnClick, else its first event).
class TDefaultEditor : public TComponentEditor {
public:
    using TComponentEditor::TComponentEditor;
    void Edit() override;
};

using TComponentEditorClass =
    std::function<std::unique_ptr<TComponentEditor>(TComponent* Component, TFormDesigner* Designer)>;

template <class E> TComponentEditorClass ComponentEditorClass() {
    return [](TComponent* Component, TFormDesigner* Designer) {
        return std::unique_ptr<TComponentEditor>(std::make_unique<E>(Component, Designer));
    };
}

// A later registration for the same class replaces the earlier one.
void RegisterComponentEditor(TClass ComponentClass, TComponentEditorClass EditorClass);
std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component, TFormDesigner* Designer);

} // namespace fw
