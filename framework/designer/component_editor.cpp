/*
 * Chooses the editor for a component by walking up its class chain through a map of registrations,
 * and carries out the double click. When no class in the chain is registered, the default editor
 * takes over and opens the component's main event.
 */
#include "framework/designer/component_editor.h"

#include "framework/core/properties.h"
#include "framework/designer/framework_editors.h"
#include "framework/designer/property_registry.h"

#include <map>

namespace fw {

TComponentEditor::TComponentEditor(TComponent* AComponent, TFormDesigner* ADesigner)
    : FComponent(AComponent), FDesigner(ADesigner) {}

void TComponentEditor::Edit() {
    if (GetVerbCount() > 0) ExecuteVerb(0);
}

namespace {

const TPropInfo* MainEvent(TClass Class) {
    // Order decides: a class with both OnCreate and OnClick gets OnCreate. A property of that name
    // that is not an event is passed over.
    for (const char* name : {"OnCreate", "OnChange", "OnClick"})
        if (const TPropInfo* p = GetPropInfo(Class, name); p && p->Kind() == tkMethod) return p;
    for (const TPropInfo* p : GetPropList(Class))
        if (p->Kind() == tkMethod) return p;
    return nullptr;
}

} // namespace

void TDefaultEditor::Edit() {
    if (GetVerbCount() > 0)
        TComponentEditor::Edit();
    else if (const TPropInfo* event = MainEvent(Component()->ClassType()))
        GetPropertyEditor(Designer(), event, {Component()})->Edit();
}

namespace {

std::map<TClass, TComponentEditorClass>& Registrations() {
    static std::map<TClass, TComponentEditorClass> registrations;
    // Runs after the map is built, because a registration made from inside it comes back through
    // this function.
    EnsureFrameworkEditors();
    return registrations;
}

} // namespace

void RegisterComponentEditor(TClass ComponentClass, TComponentEditorClass EditorClass) {
    Registrations()[ComponentClass] = std::move(EditorClass);
}

std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component, TFormDesigner* Designer) {
    const auto& registrations = Registrations();
    // Starts at the component's own class, so its registration wins over one for an ancestor.
    for (TClass c = Component->ClassType(); c; c = c->Parent)
        if (const auto r = registrations.find(c); r != registrations.end())
            return r->second(Component, Designer);
    return std::make_unique<TDefaultEditor>(Component, Designer);
}

} // namespace fw
